#include "viviroz/ServicesTab.h"

#include "platform/MessageBox.h"
#include "shell/ProgramState.h"
#include "ui_ServicesTab.h"
#include "viviroz/ToothChart.h"
#include "viviroz/VivirozRecords.h"
#include "viviroz/VivirozWidgets.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

ServicesTab::ServicesTab(VivirozWindowHost* host, QWidget* parent)
    : QWidget(parent)
    , ui(new Ui::ServicesTab)
    , m_host(host)
{
    ui->setupUi(this);
    ui->S_MaskEdBoxPID->setMask(MaskEdBox::citizenIdMask());
    buildTeeth();
    ui->S_DTPickerCompleteCase->hide();

    connect(ui->S_MaskEdBoxPID, &MaskEdBox::enterPressed, this, &ServicesTab::S_MaskEdBoxPID_Enter);
    ui->S_MaskEdBoxPID->installEventFilter(this);
    connect(ui->S_cmdShowHistory, &QPushButton::clicked, this, &ServicesTab::S_cmdShowHistory_Click);
    connect(ui->S_cmdSaveOther, &QPushButton::clicked, this, &ServicesTab::S_cmdSaveOther_Click);
    connect(ui->S_chkCompleteCase, &QCheckBox::toggled, this, &ServicesTab::S_chkCompleteCase_Click);
}

ServicesTab::~ServicesTab()
{
    delete ui;
}

void ServicesTab::buildTeeth()
{
    auto* grid = ui->gridServiceTeeth;
    grid->setSpacing(2);
    for (int tooth : ToothChart::planTeeth()) {
        const int index = tooth * 10;
        const int quadrant = tooth / 10;
        const int row = (quadrant == 1 || quadrant == 2) ? 0 : (quadrant == 4 || quadrant == 3) ? 1
                        : (quadrant == 5 || quadrant == 6)                     ? 2
                                                                               : 3;
        auto* cell = new QWidget(ui->fraServiceTeeth);
        auto* v = new QVBoxLayout(cell);
        v->setContentsMargins(1, 1, 1, 1);
        v->setSpacing(0);
        auto* number = new QLabel(QString::number(tooth), cell);
        number->setAlignment(Qt::AlignCenter);
        v->addWidget(number);
        auto addBox = [&](const QString& name, const QString& caption, std::map<int, QCheckBox*>& array) {
            auto* box = new QCheckBox(caption, cell);
            box->setObjectName(name + QLatin1Char('_') + QString::number(index));
            array[index] = box;
            v->addWidget(box);
            return box;
        };
        QCheckBox* filling = addBox(QStringLiteral("chkFilling"), QStringLiteral("อ"), chkFilling);
        QCheckBox* extraction = addBox(QStringLiteral("chkExtraction"), QStringLiteral("ถ"), chkExtraction);
        if (ToothChart::isPrimary(tooth))
            addBox(QStringLiteral("chkPulp"), QStringLiteral("ร"), chkPulp);
        v->addStretch();
        connect(filling, &QCheckBox::toggled, this, [this, index] { chkFilling_Click(index); });
        connect(extraction, &QCheckBox::toggled, this, [this, index] { chkExtraction_Click(index); });
        grid->addWidget(cell, row, VivirozWidgets::chartColumn(tooth));
    }
}

bool ServicesTab::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ui->S_MaskEdBoxPID && VivirozWidgets::isLeaving(event))
        S_MaskEdBoxPID_LostFocus();
    return QWidget::eventFilter(watched, event);
}

void ServicesTab::S_MaskEdBoxPID_Enter()
{
    VivirozFormState& state = m_host->formState();
    state.ServicePID.clear();
    state.ServicePID = MaskEdBox::citizenIdDigits(ui->S_MaskEdBoxPID->maskText());
    m_host->setGeneralIdText(ui->S_MaskEdBoxPID->maskText());
    if (!VivirozRecords().anyGeneralHistory(state.ServicePID)) {
        MsgResult = QString::number(Msg::box(QStringLiteral("กรุณาบันทึกประวัติทั่วไปและประวัติการตรวจสุขภาพฟันก่อน        "),
                                             Msg::OKOnly | Msg::Information | Msg::Critical, QStringLiteral("คำเตือน")));
        m_host->selectTab(0);
        return;
    }
    m_host->FindPatient();
    S_cmdShowHistory_Click();
}

void ServicesTab::S_MaskEdBoxPID_LostFocus()
{
    m_host->formState().CurrentPID = MaskEdBox::citizenIdDigits(ui->S_MaskEdBoxPID->maskText());
}

void ServicesTab::S_cmdShowHistory_Click()
{
    // The services recorded for ServicePID are listed by the services tab's own display.
    m_host->showHint();
}

void ServicesTab::S_cmdSaveOther_Click()
{
    // The services' save writes its rows with the services themselves.
}

void ServicesTab::chkFilling_Click(int index)
{
    if (chkFilling.at(index)->isChecked())
        chkExtraction.at(index)->setChecked(false);
}

void ServicesTab::chkExtraction_Click(int index)
{
    if (chkExtraction.at(index)->isChecked())
        chkFilling.at(index)->setChecked(false);
}

void ServicesTab::S_chkCompleteCase_Click()
{
}
