#include "viviroz/TreatmentPlanTab.h"

#include "platform/Clock.h"
#include "platform/Database.h"
#include "platform/MessageBox.h"
#include "shell/ProgramState.h"
#include "ui_TreatmentPlanTab.h"
#include "viviroz/ToothChart.h"
#include "viviroz/VivirozRecords.h"
#include "viviroz/VivirozWidgets.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TreatmentPlanTab::TreatmentPlanTab(VivirozWindowHost* host, QWidget* parent)
    : QWidget(parent)
    , ui(new Ui::TreatmentPlanTab)
    , m_host(host)
{
    ui->setupUi(this);
    ui->MaskEdBoxPIDD->setMask(MaskEdBox::citizenIdMask());
    buildTeeth();
    ui->cmdHistoryCompleteCase->hide();
    ui->cmdHistoryScaling->hide();

    connect(ui->MaskEdBoxPIDD, &MaskEdBox::enterPressed, this, &TreatmentPlanTab::MaskEdBoxPIDD_Enter);
    ui->MaskEdBoxPIDD->installEventFilter(this);
    connect(ui->cmdShowHistory, &QPushButton::clicked, this, &TreatmentPlanTab::cmdShowHistory_Click);
    connect(ui->cmdSaveOther, &QPushButton::clicked, this, &TreatmentPlanTab::cmdSaveOther_Click);
    connect(ui->chkCompleteCase, &QCheckBox::toggled, this, &TreatmentPlanTab::chkCompleteCase_Click);
    connect(ui->CheckFillAll, &QCheckBox::toggled, this, &TreatmentPlanTab::CheckFillAll_Click);
    connect(ui->CheckExtractAll, &QCheckBox::toggled, this, &TreatmentPlanTab::CheckExtractAll_Click);
    connect(ui->chkPulpAll, &QCheckBox::toggled, this, &TreatmentPlanTab::chkPulpAll_Click);
}

TreatmentPlanTab::~TreatmentPlanTab()
{
    delete ui;
}

void TreatmentPlanTab::buildTeeth()
{
    auto* grid = ui->gridPlanTeeth;
    grid->setSpacing(2);
    for (int tooth : ToothChart::planTeeth()) {
        const int quadrant = tooth / 10;
        const int row = (quadrant == 1 || quadrant == 2) ? 0 : (quadrant == 4 || quadrant == 3) ? 1
                        : (quadrant == 5 || quadrant == 6)                     ? 2
                                                                               : 3;
        auto* cell = new QWidget(ui->fraPlanTeeth);
        auto* v = new QVBoxLayout(cell);
        v->setContentsMargins(1, 1, 1, 1);
        v->setSpacing(0);
        auto* number = new QLabel(QString::number(tooth), cell);
        number->setAlignment(Qt::AlignCenter);
        v->addWidget(number);

        auto addBox = [&](const QString& name, const QString& caption, std::map<int, QCheckBox*>& array) {
            auto* box = new QCheckBox(caption, cell);
            box->setObjectName(name + QLatin1Char('_') + QString::number(tooth));
            array[tooth] = box;
            v->addWidget(box);
            return box;
        };
        auto addDelete = [&](const QString& name, std::map<int, QPushButton*>& array) {
            auto* button = new QPushButton(QStringLiteral("ลบ"), cell);
            button->setObjectName(name + QLatin1Char('_') + QString::number(tooth));
            VivirozWidgets::setBackground(button, 255, 0, 0);
            button->hide();
            array[tooth] = button;
            v->addWidget(button);
        };
        QCheckBox* filling = addBox(QStringLiteral("chkFilling"), QStringLiteral("อ"), chkFilling);
        QCheckBox* extraction = addBox(QStringLiteral("chkExtraction"), QStringLiteral("ถ"), chkExtraction);
        if (ToothChart::isPrimary(tooth))
            addBox(QStringLiteral("chkPulp"), QStringLiteral("ร"), chkPulp);
        addDelete(QStringLiteral("cmdHistoryDelete"), cmdHistoryDelete);
        addDelete(QStringLiteral("cmdHistoryExtractiionDelete"), cmdHistoryExtractiionDelete);
        if (ToothChart::isPrimary(tooth))
            addDelete(QStringLiteral("cmdHistoryPulpDelete"), cmdHistoryPulpDelete);
        v->addStretch();
        connect(filling, &QCheckBox::toggled, this, [this, tooth] { chkFilling_Click(tooth); });
        connect(extraction, &QCheckBox::toggled, this, [this, tooth] { chkExtraction_Click(tooth); });
        grid->addWidget(cell, row, VivirozWidgets::chartColumn(tooth));
    }
}

bool TreatmentPlanTab::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ui->MaskEdBoxPIDD && VivirozWidgets::isLeaving(event))
        MaskEdBoxPIDD_LostFocus();
    return QWidget::eventFilter(watched, event);
}

void TreatmentPlanTab::MaskEdBoxPIDD_Enter()
{
    VivirozFormState& state = m_host->formState();
    state.PlanPID.clear();
    state.PlanPID = MaskEdBox::citizenIdDigits(ui->MaskEdBoxPIDD->maskText());
    m_host->setGeneralIdText(ui->MaskEdBoxPIDD->maskText());
    if (!VivirozRecords().anyGeneralHistory(state.PlanPID)) {
        MsgResult = QString::number(Msg::box(QStringLiteral("กรุณาบันทึกประวัติทั่วไปและประวัติการตรวจสุขภาพฟันก่อน "),
                                             Msg::OKOnly | Msg::Information | Msg::Critical, QStringLiteral("คำเตือน")));
        m_host->selectTab(0);
        return;
    }
    m_host->FindPatient();
    cmdShowHistory_Click();
}

void TreatmentPlanTab::MaskEdBoxPIDD_LostFocus()
{
    m_host->formState().CurrentPID = MaskEdBox::citizenIdDigits(ui->MaskEdBoxPIDD->maskText());
}

void TreatmentPlanTab::cmdShowHistory_Click()
{
    // The stored plan of PlanPID is listed by the plan's own display.
    m_host->showHint();
}

void TreatmentPlanTab::cmdSaveOther_Click()
{
    // The plan's save writes its rows with the plan itself.
}

void TreatmentPlanTab::chkFilling_Click(int index)
{
    if (chkFilling.at(index)->isChecked())
        chkExtraction.at(index)->setChecked(false);
}

void TreatmentPlanTab::chkExtraction_Click(int index)
{
    if (chkExtraction.at(index)->isChecked())
        chkFilling.at(index)->setChecked(false);
}

void TreatmentPlanTab::chkCompleteCase_Click()
{
}

void TreatmentPlanTab::CheckFillAll_Click()
{
}

void TreatmentPlanTab::CheckExtractAll_Click()
{
}

void TreatmentPlanTab::chkPulpAll_Click()
{
}
