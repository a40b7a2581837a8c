#include "review/frmRandom.h"
#include "ui_frmRandom.h"

#include "platform/Database.h"
#include "platform/MessageBox.h"
#include "review/CheckWindowSupport.h"
#include "shell/EnterMovesFocus.h"
#include "shell/PeriodChoice.h"
#include "shell/SharedRoutines.h"
#include "shell/UnitPicker.h"

#include <QMdiSubWindow>

using namespace review;

namespace {

frmRandom::SourceFactory& sourceFactory()
{
    static frmRandom::SourceFactory factory;
    return factory;
}

} // namespace

void frmRandom::setSourceFactory(SourceFactory factory)
{
    sourceFactory() = std::move(factory);
}

frmRandom::frmRandom(QWidget* parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::frmRandom>())
{
    ui->setupUi(this);
    m_period = std::make_unique<PeriodChoice>(PeriodChoice::Controls{
        ui->cmbStartMonth, ui->cmbStartYear, ui->chkDuration, ui->fraToTime, ui->cmbFininshMonth, ui->cmbFinishYear});
    // The range is never offered here: the draw is of one month.
    ui->chkDuration->setHidden(true);
    ui->fraToTime->setHidden(true);
    for (QComboBox* box : {ui->cmbStartMonth, ui->cmbStartYear, ui->cmbFininshMonth, ui->cmbFinishYear})
        preparePeriodCombo(box);
    enterMovesFocus(ui->cmbCUP);
    enterMovesFocus(ui->txtPercent);
    setTabChain({ui->cmbCUP, ui->cmbStartMonth, ui->cmbStartYear, ui->txtPercent, ui->cmdCheck, ui->cmdRandomSave,
                 ui->MSFlexGridRandom, ui->cmdRandom, ui->cmdExit});
    connect(ui->cmdCheck, &QPushButton::clicked, this, &frmRandom::cmdCheck_Click);
    connect(ui->cmdRandomSave, &QPushButton::clicked, this, &frmRandom::cmdRandomSave_Click);
    connect(ui->cmdRandom, &QPushButton::clicked, this, &frmRandom::cmdRandom_Click);
    connect(ui->cmdExit, &QPushButton::clicked, this, &frmRandom::cmdExit_Click);
    connect(ui->chkDuration, &QCheckBox::toggled, this, &frmRandom::chkDuration_Click);
    Form_Load();
}

frmRandom::~frmRandom() = default;

QSize frmRandom::sizeHint() const
{
    return {917, 600};
}

void frmRandom::Form_Load()
{
    FillCupCombo();
    layOutGrid();
    ui->cmdRandomSave->setEnabled(false);
    ui->cmdRandom->setEnabled(false);
    ensureRandomCupTable();
}

void frmRandom::FillCupCombo()
{
    m_cupCodes = UnitPicker::fill(ui->cmbCUP, ProvinceCode);
    ui->cmbCUP->setCurrentIndex(-1);
}

void frmRandom::layOutGrid()
{
    const auto plain = [](const char* header, int width) { return ReviewColumn{QString::fromUtf8(header), width, {}}; };
    ui->MSFlexGridRandom->setColumns({
        plain("PID", 1750),
        plain("ชื่อนักเรียน", 1500),
        plain("ซี่ฟัน", 800),
        plain("โรงเรียน", 1400),
        plain("โทรศัพท์(โรงเรียน)", 1300),
        plain("ผู้ปกครอง", 1300),
        plain("โทรศัพท์", 1300),
        plain("หน่วยบริการ", 1300),
        plain("วันที่เคลือบ", 1600),
    });
}

void frmRandom::chkDuration_Click()
{
    m_period->chkDuration_Click();
}

void frmRandom::forgetDraw()
{
    // The buttons follow the grid: a draw no longer on screen is neither
    // saved nor printed.
    ui->MSFlexGridRandom->clearRows();
    m_drawn.clear();
    m_positions.clear();
    ui->cmdRandomSave->setEnabled(false);
    ui->cmdRandom->setEnabled(false);
}

void frmRandom::cmdCheck_Click()
{
    const int unit = ui->cmbCUP->currentIndex();
    if (unit < 0 || unit >= m_cupCodes.size()) {
        refuse(QStringLiteral("กรุณาเลือก CUP ที่ต้องการสุ่มตัวอย่างข้อมูล                "));
        ui->cmbCUP->setFocus();
        return;
    }
    forgetDraw();
    DrawKey key;
    key.cupCode = m_cupCodes.at(unit).CupCode;
    key.cupName = ui->cmbCUP->currentText();
    if (m_period->startMonth() == 0) {
        refuse(QStringLiteral("กรุณาเลือกเดือนเริ่มต้นที่ต้องการตรวจสอบข้อมูล        "));
        return;
    }
    if (m_period->startYear() == 0) {
        refuse(QStringLiteral("กรุณาเลือกปีเริ่มต้นที่ต้องการตรวจสอบข้อมูล        "));
        return;
    }
    key.month = m_period->startMonth();
    key.monthName = ui->cmbStartMonth->currentText();
    key.buddhistYear = ui->cmbStartYear->currentText();
    key.gregorianYear = m_period->startYear();
    m_key = key;
    RandomSample();
}

void frmRandom::RandomSample()
{
    m_positions.clear();
    const std::optional<double> percent = drawPercent(ui->txtPercent);
    if (!percent)
        return;

    QList<SealedTooth> teeth;
    QList<SealedTooth> stored;
    try {
        teeth = population(m_key);
        stored = storedDraw(m_key);
    } catch (const Db::Error& e) {
        reportDatabaseError(e.message());
        return;
    }
    const auto total = std::int64_t(teeth.size());
    const std::int64_t size = RandomDraw::sampleSize(*percent, total);
    ui->txtTotalTeeth->setText(QString::number(total));
    ui->txtRandomCase->setText(QString::number(size));
    layOutGrid();

    if (!stored.isEmpty()) {
        refuse(QStringLiteral("พบข้อมูลของการสุ่มที่ได้บันทึกไว้ก่อนแล้ว"), QStringLiteral("ข้อมูลการสุ่ม"));
        showTeeth(stored);
        ui->cmdRandom->setEnabled(true);
        ui->cmdRandomSave->setEnabled(false);
        return;
    }
    if (teeth.isEmpty()) {
        reportNothingFound(QStringLiteral("ไม่พบข้อมูลการเคลือบหลุมร่องฟันในช่วงเวลาที่ท่านต้องการ     "));
        ui->cmdRandomSave->setEnabled(false);
        ui->cmdRandom->setEnabled(false);
        return;
    }
    const RandomDraw::Source source = sourceFactory() ? sourceFactory()() : RandomDraw::fresh();
    m_positions = RandomDraw::positions(total, size, source);
    m_drawn = drawnTeeth(teeth, m_positions);
    showTeeth(m_drawn);
    // A draw of no teeth would only block its month for good.
    ui->cmdRandomSave->setEnabled(!m_drawn.isEmpty());
    ui->cmdRandom->setEnabled(false);
}

void frmRandom::showTeeth(const QList<SealedTooth>& teeth)
{
    QList<QVariantList> rows;
    rows.reserve(teeth.size());
    for (const SealedTooth& t : teeth)
        rows.append(QVariantList{shownPid(t.patientPid), t.patientName, t.toothNumber, t.school, t.schoolPhone,
                                 t.parentName, shownPhone(t.patientPhone), t.clinicName, shownDate(t.sealingDate)});
    ui->MSFlexGridRandom->showRows(std::move(rows));
}

void frmRandom::cmdRandomSave_Click()
{
    if (m_drawn.isEmpty())
        return;
    SaveResult result;
    try {
        result = saveDraw(m_key, m_drawn);
    } catch (const Db::Error& e) {
        reportSampleNotSaved(e.message());
        return;
    }
    if (result == SaveResult::NoPopulation)
        return;
    reportSampleSave(result == SaveResult::AlreadyStored ? SampleSave::AlreadyStored : SampleSave::Stored, m_key);
    ui->cmdRandom->setEnabled(true);
    ui->cmdRandomSave->setEnabled(false);
}

void frmRandom::cmdRandom_Click()
{
    // The stored rows of the drawn unit and month, whatever the lists show now.
    previewSample(QStringLiteral("Random"), storedDrawSql(), storedDrawParams(m_key), m_key, this);
}

void frmRandom::cmdExit_Click()
{
    unloadWindow(this);
}
