#include "review/frmHeadQuaterRandom.h"
#include "ui_frmHeadQuaterRandom.h"

#include "platform/Database.h"
#include "platform/MessageBox.h"
#include "platform/NumberFormat.h"
#include "review/CheckWindowSupport.h"
#include "shell/EnterMovesFocus.h"
#include "shell/PeriodChoice.h"
#include "shell/ProgramState.h"
#include "shell/SharedRoutines.h"

#include <QSqlError>
#include <QSqlQuery>

using namespace review;

namespace {

frmHeadQuaterRandom::SourceFactory& sourceFactory()
{
    static frmHeadQuaterRandom::SourceFactory factory;
    return factory;
}

} // namespace

void frmHeadQuaterRandom::setSourceFactory(SourceFactory factory)
{
    sourceFactory() = std::move(factory);
}

frmHeadQuaterRandom::frmHeadQuaterRandom(QWidget* parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::frmHeadQuaterRandom>())
{
    ui->setupUi(this);
    m_period = std::make_unique<PeriodChoice>(PeriodChoice::Controls{
        ui->cmbStartMonth, ui->cmbStartYear, ui->chkDuration, ui->fraToTime, ui->cmbFininshMonth, ui->cmbFinishYear});
    // The range is never offered here: the draw is of one month.
    ui->chkDuration->setHidden(true);
    ui->fraToTime->setHidden(true);
    for (QComboBox* box : {ui->cmbStartMonth, ui->cmbStartYear})
        preparePeriodCombo(box);
    // Every change of the typed text completes, a deletion included.
    ui->cmbCUP->setSkipAfterDeletion(false);
    enterMovesFocus(ui->cmbCUP);
    enterMovesFocus(ui->txtPercent);
    setTabChain({ui->cmbCUP, ui->cmbStartMonth, ui->cmbStartYear, ui->txtPercent, ui->cmdCheck, ui->cmdRandomSave,
                 ui->MSFlexGridRandom, ui->cmdRandom, ui->cmdExit});
    connect(ui->cmdCheck, &QPushButton::clicked, this, &frmHeadQuaterRandom::cmdCheck_Click);
    connect(ui->cmdRandomSave, &QPushButton::clicked, this, &frmHeadQuaterRandom::cmdRandomSave_Click);
    connect(ui->cmdRandom, &QPushButton::clicked, this, &frmHeadQuaterRandom::cmdRandom_Click);
    connect(ui->cmdExit, &QPushButton::clicked, this, &frmHeadQuaterRandom::cmdExit_Click);
    connect(ui->chkDuration, &QCheckBox::toggled, this, &frmHeadQuaterRandom::chkDuration_Click);
    Form_Load();
}

frmHeadQuaterRandom::~frmHeadQuaterRandom() = default;

QSize frmHeadQuaterRandom::sizeHint() const
{
    return {917, 600};
}

void frmHeadQuaterRandom::Form_Load()
{
    FillProvinceCombo();
    layOutGrid();
    ui->cmdRandomSave->setEnabled(false);
    ui->cmdRandom->setEnabled(false);
    ensureRandomCupTable();
}

void frmHeadQuaterRandom::FillProvinceCombo()
{
    ui->cmbCUP->clear();
    m_provinceCodes.clear();
    try {
        QSqlQuery q(Db::connection(SystemConfigConnection));
        if (!q.exec(QStringLiteral("SELECT DISTINCT Province, Province_Name FROM CupDetail "
                                   "ORDER BY Province_Name COLLATE THAI, Province")))
            throw Db::Error(q.lastError().text());
        QSignalBlocker block(ui->cmbCUP);
        while (q.next()) {
            ui->cmbCUP->addItem(q.value(1).toString());
            m_provinceCodes.append(q.value(0).toString().left(4));
        }
    } catch (const Db::Error& e) {
        reportDatabaseError(e.message());
    }
    ui->cmbCUP->setCurrentIndex(-1);
    ui->cmbCUP->setEditText(QString());
}

void frmHeadQuaterRandom::layOutGrid()
{
    const auto plain = [](const char* header, int width) { return ReviewColumn{QString::fromUtf8(header), width, {}}; };
    ui->MSFlexGridRandom->setColumns({
        plain("PID", 1750),
        plain("ชื่อนักเรียน", 1500),
        plain("ซี่ฟัน", 600),
        plain("โรงเรียน", 1400),
        plain("ผู้ปกครอง", 1300),
        plain("โทรศัพท์", 1200),
        plain("หน่วยบริการ", 1300),
        plain("วันที่เคลือบ", 1450),
    });
}

void frmHeadQuaterRandom::chkDuration_Click()
{
    m_period->chkDuration_Click();
}

void frmHeadQuaterRandom::forgetDraw()
{
    // The buttons follow the grid: a draw no longer on screen is neither
    // saved nor printed.
    ui->MSFlexGridRandom->clearRows();
    m_shown.clear();
    ui->cmdRandomSave->setEnabled(false);
    ui->cmdRandom->setEnabled(false);
}

void frmHeadQuaterRandom::cmdCheck_Click()
{
    const int province = ui->cmbCUP->currentIndex();
    if (province < 0 || province >= m_provinceCodes.size()
        || ui->cmbCUP->currentText() != ui->cmbCUP->itemText(province)) {
        refuse(QStringLiteral("กรุณาเลือกจังหวัดที่ต้องการสุ่มตัวอย่างข้อมูล                "));
        ui->cmbCUP->setFocus();
        return;
    }
    forgetDraw();
    // Without a month and a year there is nothing to select.
    if (m_period->startMonth() == 0) {
        refuse(QStringLiteral("กรุณาเลือกเดือนเริ่มต้นที่ต้องการตรวจสอบข้อมูล        "));
        return;
    }
    if (m_period->startYear() == 0) {
        refuse(QStringLiteral("กรุณาเลือกปีเริ่มต้นที่ต้องการตรวจสอบข้อมูล        "));
        return;
    }
    DrawKey key;
    key.cupCode = m_provinceCodes.at(province);
    key.cupName = ui->cmbCUP->itemText(province);
    key.month = m_period->startMonth();
    key.monthName = ui->cmbStartMonth->currentText();
    key.buddhistYear = ui->cmbStartYear->currentText();
    key.gregorianYear = m_period->startYear();
    m_key = key;
    RandomSample();
}

void frmHeadQuaterRandom::RandomSample()
{
    const std::optional<double> percent = drawPercent(ui->txtPercent);
    if (!percent)
        return;

    QList<SealedTooth> teeth;
    QList<SealedTooth> kept;
    try {
        teeth = provincePopulation(m_key);
        kept = provinceKeptSample(m_key);
    } catch (const Db::Error& e) {
        reportDatabaseError(e.message());
        return;
    }
    const auto total = std::int64_t(teeth.size());
    const std::int64_t size = RandomDraw::sampleSize(*percent, total);
    ui->txtTotalTeeth->setText(QString::number(total));
    ui->txtRandomCase->setText(QString::number(size));
    layOutGrid();

    if (!kept.isEmpty()) {
        refuse(QStringLiteral("พบข้อมูลของการสุ่มที่ได้บันทึกไว้ก่อนแล้ว"), QStringLiteral("ข้อมูลการสุ่ม"));
        // Kept names already carry their prefix; kept phones their dashes.
        for (SealedTooth& t : kept)
            t.patientPhone = NumberFormat::digitMask(t.patientPhone, QStringLiteral("#-####-####"));
        showRows(kept);
        ui->cmdRandom->setEnabled(true);
        ui->cmdRandomSave->setEnabled(false);
        return;
    }
    if (teeth.isEmpty()) {
        reportNothingFound(QStringLiteral("ไม่พบข้อมูลการเคลือบหลุมร่องฟันในช่วงเวลาที่ท่านต้องการ     "));
        return;
    }
    const RandomDraw::Source source = sourceFactory() ? sourceFactory()() : RandomDraw::fresh();
    QList<SealedTooth> drawn = drawnTeeth(teeth, RandomDraw::positions(total, size, source));
    for (SealedTooth& t : drawn) {
        t.patientName = prefixedName(t);
        t.patientPhone = NumberFormat::digitMask(t.patientPhone, QStringLiteral("0-0000-0000"));
    }
    showRows(drawn);
    // A draw of no teeth would only block its month for good.
    ui->cmdRandomSave->setEnabled(!m_shown.isEmpty());
    ui->cmdRandom->setEnabled(false);
}

void frmHeadQuaterRandom::showRows(const QList<SealedTooth>& rows)
{
    m_shown = rows;
    QList<QVariantList> cells;
    cells.reserve(rows.size());
    for (const SealedTooth& t : rows)
        cells.append(QVariantList{shownPid(t.patientPid), t.patientName, t.toothNumber, t.school, t.parentName,
                                  t.patientPhone, t.clinicName, shownDate(t.sealingDate)});
    ui->MSFlexGridRandom->showRows(std::move(cells));
}

void frmHeadQuaterRandom::cmdRandomSave_Click()
{
    if (m_shown.isEmpty())
        return;
    SaveResult result;
    try {
        result = saveProvinceDraw(m_key, m_shown);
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

void frmHeadQuaterRandom::cmdRandom_Click()
{
    // The stored rows of the drawn unit and month, whatever the lists show now.
    previewSample(QStringLiteral("RandomGlobalNew"), storedDrawSql(), storedDrawParams(m_key), m_key, this);
}

void frmHeadQuaterRandom::cmdExit_Click()
{
    unloadWindow(this);
}
