#include "review/frmRandomOne.h"
#include "ui_frmRandomOne.h"

#include "platform/Database.h"
#include "platform/MessageBox.h"
#include "review/CheckWindowSupport.h"
#include "review/RetentionTables.h"
#include "shell/EnterMovesFocus.h"
#include "shell/PeriodChoice.h"
#include "shell/SharedRoutines.h"
#include "shell/UnitPicker.h"

using namespace review;

namespace {

const QString kWarn = QStringLiteral("คำเตือน");
const QString kReportName = QStringLiteral("RandomOne");

frmRandomOne::SourceFactory& sourceFactory()
{
    static frmRandomOne::SourceFactory factory;
    return factory;
}

QString flagText(const QVariant& v)
{
    return v.isNull() ? QString() : v.toString();
}

} // namespace

void frmRandomOne::setSourceFactory(SourceFactory factory)
{
    sourceFactory() = std::move(factory);
}

frmRandomOne::frmRandomOne(QWidget* parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::frmRandomOne>())
{
    ui->setupUi(this);
    m_period = std::make_unique<PeriodChoice>(PeriodChoice::Controls{ui->cmbStartMonth, ui->cmbStartYear});
    for (QComboBox* box : {ui->cmbCUP, ui->cmbStartMonth, ui->cmbStartYear}) {
        box->setEditable(false);
        enterMovesFocus(box);
    }
    enterMovesFocus(ui->txtPercent);
    setTabChain({ui->cmbCUP, ui->cmbStartMonth, ui->cmbStartYear, ui->txtPercent, ui->cmdCheck, ui->cmdRandomSave,
                 ui->MSFlexGridRandom, ui->cmdRandom, ui->cmdExit});
    connect(ui->cmdCheck, &QPushButton::clicked, this, &frmRandomOne::cmdCheck_Click);
    connect(ui->cmdRandomSave, &QPushButton::clicked, this, &frmRandomOne::cmdRandomSave_Click);
    connect(ui->cmdRandom, &QPushButton::clicked, this, &frmRandomOne::cmdRandom_Click);
    connect(ui->cmdExit, &QPushButton::clicked, this, &frmRandomOne::cmdExit_Click);
    Form_Load();
}

frmRandomOne::~frmRandomOne() = default;

QSize frmRandomOne::sizeHint() const
{
    return {1000, 600};
}

void frmRandomOne::Form_Load()
{
    FillCupCombo();
    layOutGrid();
    ui->cmdRandomSave->setEnabled(false);
    ui->cmdRandom->setEnabled(false);
    ui->lblLeftOut->setHidden(true);
    RetentionTables::ensure();
}

void frmRandomOne::FillCupCombo()
{
    m_cupCodes = UnitPicker::fill(ui->cmbCUP, ProvinceCode);
    ui->cmbCUP->setCurrentIndex(-1);
}

void frmRandomOne::layOutGrid()
{
    const auto plain = [](const QString& header, int width) { return ReviewColumn{header, width, {}}; };
    QList<ReviewColumn> columns{
        {QStringLiteral("PID"), 1750, [](const QVariant& v) { return shownPid(v.toString()); }},
        plain(QStringLiteral("ชื่อนักเรียน"), 1500),
        plain(QStringLiteral("โรงเรียน"), 1400),
        plain(QStringLiteral("โทรศัพท์(โรงเรียน)"), 1300),
        plain(QStringLiteral("ผู้ปกครอง"), 1300),
        {QStringLiteral("โทรศัพท์"), 1300, [](const QVariant& v) { return shownPhone(v.toString()); }},
        plain(QStringLiteral("หน่วยบริการ"), 1300),
        {QStringLiteral("วันที่เคลือบ"), 1600, [](const QVariant& v) { return shownDate(v); }},
    };
    for (const char* tooth : {"16", "26", "36", "46", "17", "27", "37", "47"})
        columns.append(plain(QLatin1String(tooth), 300));
    ui->MSFlexGridRandom->setColumns(columns, 800);
}

void frmRandomOne::clearGrid()
{
    ui->MSFlexGridRandom->clearRows();
    m_draw.forget();
    ui->cmdRandomSave->setEnabled(false);
    ui->cmdRandom->setEnabled(false);
}

void frmRandomOne::cmdCheck_Click()
{
    const int unit = ui->cmbCUP->currentIndex();
    if (unit < 0 || unit >= m_cupCodes.size()) {
        ui->cmdRandomSave->setEnabled(false);
        refuse(QStringLiteral("กรุณาเลือก CUP ที่ต้องการสุ่มตัวอย่างข้อมูล                "));
        ui->cmbCUP->setFocus();
        return;
    }
    clearGrid();
    m_request = DrawKey{};
    m_request.cupCode = m_cupCodes.at(unit).CupCode;
    m_request.cupName = ui->cmbCUP->currentText();
    if (m_period->startMonth() == 0) {
        refuse(QStringLiteral("กรุณาเลือกเดือนเริ่มต้นที่ต้องการตรวจสอบข้อมูล        "));
        return;
    }
    if (m_period->startYear() == 0) {
        refuse(QStringLiteral("กรุณาเลือกปีเริ่มต้นที่ต้องการตรวจสอบข้อมูล        "));
        return;
    }
    m_request.month = m_period->startMonth();
    m_request.monthName = ui->cmbStartMonth->currentText();
    m_request.buddhistYear = ui->cmbStartYear->currentText();
    m_request.gregorianYear = m_period->startYear();
    RandomSample();
}

void frmRandomOne::RandomSample()
{
    const RandomDraw::Source source = [] {
        return sourceFactory() ? sourceFactory()() : RandomDraw::fresh();
    }();
    RetentionDraw::Outcome outcome;
    try {
        outcome = m_draw.request(m_request, ui->txtPercent->text(), source);
    } catch (const Db::Error& e) {
        m_draw.forget();
        reportDatabaseError(e.message());
        return;
    }
    switch (outcome) {
    case RetentionDraw::Outcome::PercentMissing:
        refuse(QStringLiteral("กรุณากรอกร้อยละของข้อมูลที่ต้องการสุ่มตรวจสอบ      "));
        ui->txtPercent->setFocus();
        return;
    case RetentionDraw::Outcome::PercentAbove100:
        refuse(RandomDraw::above100Message(), kWarn);
        ui->txtPercent->setFocus();
        return;
    case RetentionDraw::Outcome::NoPopulation: {
        showLeftOut();
        QString text = QStringLiteral("ไม่พบข้อมูลของการเคลือบหลุมร่องฟันในเดือนที่คุณเลือก กรุณาเลือกใหม่อีกครั้ง");
        if (m_draw.leftOutCount() > 0)
            text += QStringLiteral("\r\n") + m_draw.leftOutNote();
        Msg::box(text, Msg::OKOnly | Msg::Exclamation, QStringLiteral("ไม่พบข้อมูล"));
        return;
    }
    case RetentionDraw::Outcome::StoredShown:
    case RetentionDraw::Outcome::Drawn:
        break;
    }
    showLeftOut();
    ui->txtTotalTeeth->setText(QString::number(m_draw.populationCount()));
    ui->txtRandomCase->setText(QString::number(m_draw.sampleSize()));
    layOutGrid();
    if (outcome == RetentionDraw::Outcome::StoredShown)
        Msg::box(QStringLiteral("พบข้อมูลของการสุ่มที่ได้บันทึกไว้ก่อนแล้ว"), Msg::OKOnly | Msg::Information,
                 QStringLiteral("ข้อมูลการสุ่ม"));
    showListed();
    ui->cmdRandomSave->setEnabled(m_draw.canSave());
    ui->cmdRandom->setEnabled(m_draw.canPrint());
}

void frmRandomOne::showLeftOut()
{
    ui->lblLeftOut->setText(m_draw.leftOutNote());
    ui->lblLeftOut->setHidden(m_draw.leftOutCount() == 0);
}

void frmRandomOne::showListed()
{
    QList<QVariantList> rows;
    rows.reserve(m_draw.listed().size());
    for (const RetentionChild& c : m_draw.listed()) {
        QVariantList row{c.patientPid, c.patientName, c.school,     c.schoolPhone,
                         c.parentName, c.patientPhone, c.clinicName, c.sealingDate};
        for (const QVariant& flag : c.molars)
            row.append(flagText(flag));
        rows.append(row);
    }
    ui->MSFlexGridRandom->showRows(std::move(rows));
}

void frmRandomOne::cmdRandomSave_Click()
{
    if (!m_draw.canSave())
        return;
    RetentionDraw::SaveResult result;
    try {
        result = m_draw.save();
    } catch (const Db::Error& e) {
        reportSampleNotSaved(e.message());
        return;
    }
    if (result == RetentionDraw::SaveResult::NothingToSave)
        return;
    reportSampleSave(result == RetentionDraw::SaveResult::AlreadyStored ? SampleSave::AlreadyStored
                                                                        : SampleSave::Stored,
                     m_draw.key());
    ui->cmdRandom->setEnabled(true);
    ui->cmdRandomSave->setEnabled(false);
}

void frmRandomOne::cmdRandom_Click()
{
    if (!m_draw.canPrint())
        return;
    previewSample(kReportName, RetentionDraw::storedSampleSql(), RetentionDraw::storedSampleParams(m_draw.key()),
                  m_draw.key(), this);
}

void frmRandomOne::cmdExit_Click()
{
    unloadWindow(this);
}
