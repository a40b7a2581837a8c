#include "viviroz/SealantTab.h"

#include "ui_SealantTab.h"
#include "viviroz/ToothChart.h"

#include <QCheckBox>
#include <QPushButton>
#include <QVBoxLayout>

SealantTab::SealantTab(VivirozWindowHost* host, QWidget* parent)
    : QWidget(parent)
    , ui(new Ui::SealantTab)
    , m_host(host)
{
    ui->setupUi(this);
    ui->MaskEdBoxVivirozPID->setMask(MaskEdBox::citizenIdMask());
    for (int molar : ToothChart::sealableMolars()) {
        QWidget* frame = ToothChart::isFirstMolar(molar) ? ui->fraToothDetail : ui->fraToothDetail_7;
        auto* cell = new QWidget(frame);
        auto* v = new QVBoxLayout(cell);
        v->setContentsMargins(2, 2, 2, 2);
        auto* pass = new QCheckBox(QString::number(molar), cell);
        pass->setObjectName(QStringLiteral("chkToothPass_%1").arg(molar));
        auto* repair = new QPushButton(QStringLiteral("ซ่อม"), cell);
        repair->setObjectName(QStringLiteral("cmdRepair_%1").arg(molar));
        repair->hide();
        v->addWidget(pass);
        v->addWidget(repair);
        frame->layout()->addWidget(cell);
        chkToothPass[molar] = pass;
        cmdRepair[molar] = repair;
    }
    // Closed until a child's sealant entry is opened.
    ui->lblWarning->hide();
    ui->fraDentistDetail->hide();
    ui->fraToothDetail->hide();
    ui->fraToothDetail_7->hide();
    ui->txtTotalPay->hide();
    ui->lblbl_0->hide();
    ui->lblbl_1->hide();
    ui->cmdVivirozSave->hide();

    connect(ui->chkVivirozDetail, &QCheckBox::toggled, this, &SealantTab::chkVivirozDetail_Click);
}

SealantTab::~SealantTab()
{
    delete ui;
}

void SealantTab::ClearTreatment()
{
    ui->txtPermitNo->clear();
    ui->cmbDentistName->setEditText(QString());
    ui->txtClinicNo->clear();
    for (int molar : ToothChart::sealableMolars())
        chkToothPass.at(molar)->setChecked(false);
    ui->txtTotalPay->clear();
    ui->chkVivirozDetail->setChecked(false);
    for (int molar : ToothChart::sealableMolars())
        cmdRepair.at(molar)->hide();
}

void SealantTab::chkVivirozDetail_Click()
{
    if (ui->chkVivirozDetail->isChecked())
        return; // opening the entry is the sealant entry's own work
    ui->fraDentistDetail->hide();
    ui->fraToothDetail->hide();
    for (int molar : {16, 26, 36, 46})
        cmdRepair.at(molar)->hide();
}
