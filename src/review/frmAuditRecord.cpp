/*
 * Shows one unit's stored audit draw for a month and writes the result of one drawn tooth at a
 * time. The steps meet in m_selectedAuditId: a click on the grid or a look-up by citizen ID and
 * tooth reads a row and calls showRow, which selects it; cmdSave_Click writes result and date to
 * that row and clears the selection. After a save the month in the lists is recounted and listed
 * again. The Settings given to the protected constructor choose tables, caption, PID width and
 * strictness, so a derived window reuses the same steps.
 */
#include "review/frmAuditRecord.h"
#include "ui_frmAuditRecord.h"

#include "platform/Clock.h"
#include "platform/Database.h"
#include "platform/MessageBox.h"
#include "platform/NumberFormat.h"
#include "review/CheckWindowSupport.h"
#include "shell/EnterMovesFocus.h"
#include "shell/GridColumnFit.h"
#include "shell/PeriodChoice.h"
#include "shell/SharedRoutines.h"
#include "shell/UnitPicker.h"

#include <QHeaderView>
#include <QMdiSubWindow>

using namespace review;

namespace {

const QString kWarn = QStringLiteral("คำเตือน");
const QString kNoUnit = QStringLiteral("กรุณาเลือก CUP ที่ต้องการบันทึกผลการ Audit        ");
const QString kNoMonth = QStringLiteral("กรุณาเลือกเดือนที่ต้องการบันทึกผลการ Audit        ");
const QString kNoYear = QStringLiteral("กรุณาเลือกปีที่ต้องการบันทึกผลการ Audit        ");
const QString kNoSample = QStringLiteral("ไม่พบข้อมูลการเคลือบหลุมร่องฟันในช่วงเวลาที่ท่านต้องการ     ");
const QString kNoTooth = QStringLiteral("กรุณากรอกหมายเลขซี่ฟันที่ต้องการบันทึกข้อมูล       ");
const QString kNoResult = QStringLiteral("กรุณาเลือกผลการ Audit    ");

// A null result becomes an empty text, which showRow matches with neither 1 nor 0, so a tooth not
// yet audited checks no option.
QString storedText(const QVariant& v)
{
    return v.isNull() ? QString() : v.toString();
}

} // namespace

QString frmAuditRecord::helpText()
{
    return QStringLiteral("1. เลือก CUP ที่ต้องการ\r\n"
                          "2. เลือกเดือนและปี ที่ต้องการนำข้อมูลที่เคยสุ่มไว้ก่อนหน้านี้มาบันทึกผล\r\n"
                          "3. จะเห็นข้อมูลปรากฎในช่องเรียงตามลำดับ\r\n"
                          "4. หากต้องการบันทึกผลรายใด ให้นำ pointer ไป Click บนแถวที่\r\n"
                          "    ปรากฎหมายเลขบัตรประชาชนนั้น\r\n"
                          "5. จะปรากฎหมายเลขบัตรประชาชนนั้นและหมายเลขซี่ฟันในกรอบ\r\n"
                          "    บันทึกผลการสุ่มตรวจ\r\n"
                          "6. หากจำนวนข้อมูลมีมาก ไม่สะดวกในการ Click เลือก ให้กรอกหมาย\r\n"
                          "    เลขบัตรประชาชนและหมายเลขซี่ฟัน พร้อมกดปุ่ม Enter หากมีข้อ\r\n"
                          "    มูลเดิม ระบบจะแสดงผลการตรวจสอบให้ทราบ\r\n"
                          "7. เลือกผลการตรวจสอบข้อมูล (ผ่าน/ไม่ผ่าน)\r\n"
                          "8. เลือกวันที่ตรวจสอบข้อมูล\r\n"
                          "9. กดปุ่มบันทึก\r\n");
}

frmAuditRecord::frmAuditRecord(QWidget* parent)
    : frmAuditRecord(Settings{}, parent)
{
}

frmAuditRecord::frmAuditRecord(const Settings& settings, QWidget* parent)
    : QWidget(parent)
    , m_settings(settings)
    , m_records(settings.tables)
    , ui(std::make_unique<Ui::frmAuditRecord>())
{
    ui->setupUi(this);
    GridColumnFit::attach(ui->MSFlexGridHistory)->setGridFollowsColumns(true);
    if (!m_settings.caption.isEmpty())
        setWindowTitle(m_settings.caption);
    if (m_settings.strictSelection) {
        // A changed ID or tooth no longer names the row that was chosen.
        connect(ui->MaskEdBoxID, &QLineEdit::textEdited, this, [this] { select(0); });
        // textEdited follows typing, not setText, so showRow can fill this box without losing the
        // row it has just selected.
        connect(ui->txtToothNumber, &QLineEdit::textEdited, this, [this] { select(0); });
    }
    // The text box shows lines, not carriage returns.
    ui->txtHelp->setPlainText(QString(helpText()).remove(QLatin1Char('\r')));
    ui->txtHelp->setHidden(true);
    m_period = std::make_unique<PeriodChoice>(PeriodChoice::Controls{ui->cmbStartMonth, ui->cmbStartYear});
    for (QComboBox* box : {ui->cmbCUP, ui->cmbStartMonth, ui->cmbStartYear}) {
        box->setEditable(false);
        enterMovesFocus(box);
    }
    ui->MaskEdBoxID->setMask(MaskEdBox::citizenIdMask());
    enterMovesFocus(ui->DTPickerDate);
    // From the period straight to the listing, then the entry in reading order.
    setTabChain({ui->cmbCUP, ui->cmbStartMonth, ui->cmbStartYear, ui->cmdCheck, ui->MSFlexGridHistory, ui->MaskEdBoxID,
                 ui->txtToothNumber, ui->cmdGoOn, ui->optResult_0, ui->optResult_1, ui->DTPickerDate, ui->cmdSave,
                 ui->cmdExit, ui->chkHelp});
    connect(ui->cmdCheck, &QPushButton::clicked, this, &frmAuditRecord::cmdCheck_Click);
    connect(ui->cmdGoOn, &QPushButton::clicked, this, &frmAuditRecord::cmdGoOn_Click);
    // Enter in the tooth box looks the tooth up; Enter in the ID box does nothing.
    connect(ui->txtToothNumber, &QLineEdit::returnPressed, this, &frmAuditRecord::cmdGoOn_Click);
    connect(ui->cmdSave, &QPushButton::clicked, this, &frmAuditRecord::cmdSave_Click);
    connect(ui->cmdExit, &QPushButton::clicked, this, &frmAuditRecord::cmdExit_Click);
    connect(ui->chkHelp, &QCheckBox::toggled, this, &frmAuditRecord::chkHelp_Click);
    // Grid rows count from 1 under a header row 0, while model rows count from 0: a click on the
    // first record, model row 0, arrives as 1. A header click, wired below, arrives as 0.
    connect(ui->MSFlexGridHistory, &QTableView::clicked, this,
            [this](const QModelIndex& index) { MSFlexGridHistory_Click(index.row() + 1); });
    connect(ui->MSFlexGridHistory->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this] { MSFlexGridHistory_Click(0); });
    Form_Load();
}

// Ui::frmAuditRecord and PeriodChoice are only declared in the header; their full types, needed to
// delete them, are known here.
frmAuditRecord::~frmAuditRecord() = default;

QSize frmAuditRecord::sizeHint() const
{
    return {720, 600};
}

void frmAuditRecord::Form_Load()
{
    // The date starts at today and is not reset after a save, so a series of results from one day
    // needs it picked only once.
    ui->DTPickerDate->setDate(Clock::today());
    FillCupCombo();
    layOutGrid();
    select(0);
}

// m_cupCodes runs parallel to the items of cmbCUP, as chosenKey looks the code up by the list's
// current index. The index -1 leaves no unit picked, which chosenKey refuses.
void frmAuditRecord::FillCupCombo()
{
    m_cupCodes = UnitPicker::fill(ui->cmbCUP, ProvinceCode);
    ui->cmbCUP->setCurrentIndex(-1);
}

void frmAuditRecord::layOutGrid()
{
    // The order of the columns must match the values showSample puts into a row: PID, tooth,
    // result, ID. Only the PID is reshaped for display.
    ui->MSFlexGridHistory->setColumns({
        {QStringLiteral("PID"), m_settings.pidWidth, [](const QVariant& v) { return shownPid(v.toString()); }},
        {QStringLiteral("ซี่ฟัน"), 450, {}},
        {QStringLiteral("ผลการสุ่ม"), 800, {}},
        {QStringLiteral("อ้างอิง"), 500, {}},
    });
}

void frmAuditRecord::chkHelp_Click()
{
    ui->txtHelp->setHidden(!ui->chkHelp->isChecked());
}

void frmAuditRecord::select(qint64 id)
{
    // A save needs a chosen row.
    m_selectedAuditId = id;
    ui->cmdSave->setEnabled(id != 0 || m_settings.strictSelection);
}

void frmAuditRecord::clearOptions()
{
    // An exclusive radio button cannot be unchecked while it is the checked one, so exclusiveness
    // is switched off around the change and back on afterwards.
    for (QRadioButton* option : {ui->optResult_0, ui->optResult_1}) {
        option->setAutoExclusive(false);
        option->setChecked(false);
        option->setAutoExclusive(true);
    }
}

// Fills the key step by step and stops at the first gap, so after a false return it may hold the
// unit alone. Without withPeriod the unit is enough, as for the look-up in cmdGoOn_Click; without
// report a gap is found silently, as cmdSave_Click needs it.
bool frmAuditRecord::chosenKey(DrawKey& key, bool withPeriod, bool report)
{
    const int unit = ui->cmbCUP->currentIndex();
    if (unit < 0 || unit >= m_cupCodes.size()) {
        if (report)
            refuse(kNoUnit);
        return false;
    }
    key.cupCode = m_cupCodes.at(unit).CupCode;
    if (!withPeriod)
        return true;
    if (m_period->startMonth() == 0) {
        if (report)
            refuse(kNoMonth);
        return false;
    }
    if (m_period->startYear() == 0) {
        if (report)
            refuse(kNoYear);
        return false;
    }
    key.month = m_period->startMonth();
    key.gregorianYear = m_period->startYear();
    return true;
}

void frmAuditRecord::cmdCheck_Click()
{
    showSample(false);
}

void frmAuditRecord::showSample(bool keepFigures)
{
    DrawKey key;
    if (!chosenKey(key, true))
        return;
    // Comes after chosenKey, so a listing refused for a missing unit, month or year leaves the
    // selected row alone.
    if (m_settings.strictSelection)
        select(0);
    if (!keepFigures) {
        // Another month's figures must not stay beside this month's list.
        ui->txtSample->clear();
        ui->txtPass->clear();
        ui->txtPercent->clear();
    }
    layOutGrid();
    // The show goes on past a failing query, as each of its parts stands alone.
    try {
        const QList<AuditRow> rows = m_records.sampleRows(key);
        if (rows.isEmpty()) {
            reportNothingFound(kNoSample);
        } else {
            QList<QVariantList> cells;
            for (const AuditRow& row : rows)
                cells.append(QVariantList{row.pid, row.toothNumber, row.result, row.id});
            ui->MSFlexGridHistory->showRows(std::move(cells));
        }
    } catch (const Db::Error&) {
    }
    try {
        const std::optional<AuditHeader> header = m_records.auditHeader(key);
        if (!header)
            return;
        if (!header->totalCase.isNull())
            ui->txtSample->setText(header->totalCase.toString());
        if (!header->totalPass.isNull())
            ui->txtPass->setText(header->totalPass.toString());
        // The percentage needs both totals. A header with 20 cases and 15 passes has it worked out
        // from 15 and 20; with the passes null, 20 is shown and no percentage is written.
        if (!header->totalCase.isNull() && !header->totalPass.isNull()) {
            const QString percent =
                passPercent(header->totalPass.toLongLong(), header->totalCase.toLongLong(), QStringLiteral("#0.0#"));
            if (!percent.isEmpty())
                ui->txtPercent->setText(percent);
        }
    } catch (const Db::Error&) {
    }
}

// Makes the row the one the next save writes and copies it into the entry boxes. clear tells
// whether an option set earlier is dropped first; without it, a row holding neither 1 nor 0 keeps
// the mark the user has already set.
void frmAuditRecord::showRow(const AuditRow& row, bool clear)
{
    if (clear)
        clearOptions();
    select(row.id);
    ui->MaskEdBoxID->setMaskText(row.pid);
    ui->txtToothNumber->setText(row.toothNumber);
    const QString result = storedText(row.result);
    if (result == QLatin1String("1"))
        ui->optResult_0->setChecked(true);
    else if (result == QLatin1String("0"))
        ui->optResult_1->setChecked(true);
}

void frmAuditRecord::MSFlexGridHistory_Click(int gridRow)
{
    // Done before the row is checked, so a click on the header clears the options too, while the
    // selected row stays.
    clearOptions();
    if (gridRow <= 0 || gridRow >= ui->MSFlexGridHistory->Rows())
        return;
    bool ok = false;
    const qint64 id = ui->MSFlexGridHistory->TextMatrix(gridRow, 5).trimmed().toLongLong(&ok);
    if (!ok || id == 0)
        return;
    try {
        // The row is read afresh, so the entry shows the stored result even if the listing is
        // older. If it is gone, the selection is dropped and a save cannot go to the row chosen
        // before.
        const std::optional<AuditRow> row = m_records.auditRow(id);
        if (row)
            showRow(*row, true);
        else
            select(0);
    } catch (const Db::Error& e) {
        reportDatabaseError(e.message());
    }
}

void frmAuditRecord::cmdGoOn_Click()
{
    if (ui->MaskEdBoxID->digits().isEmpty())
        return;
    const QString typedTooth = ui->txtToothNumber->text();
    if (typedTooth.trimmed().isEmpty()) {
        refuse(kNoTooth);
        return;
    }
    DrawKey key;
    // The look-up goes by unit, ID and tooth, so no month has to be picked.
    if (!chosenKey(key, false))
        return;
    const QString idText = ui->MaskEdBoxID->maskText();
    try {
        const std::optional<AuditRow> row =
            m_records.lookUpTooth(key.cupCode, MaskEdBox::citizenIdDigits(idText), typedTooth.trimmed());
        if (!row) {
            // Otherwise a save would still write to the row chosen earlier, although the boxes
            // name another tooth.
            select(0);
            MsgResult = QString::number(Msg::box(QStringLiteral("ไม่พบหมายเลขบัตรประชาชน ") + idText
                                                     + QStringLiteral(" สำหรับฟันซี่ #") + typedTooth
                                                     + QStringLiteral(" ในฐานข้อมูลการสุ่มตรวจสอบ"),
                                                 Msg::OKOnly | Msg::Critical, kWarn));
            return;
        }
        // Unlike the click, an unaudited tooth leaves the options as they were.
        showRow(*row, false);
    } catch (const Db::Error& e) {
        reportDatabaseError(e.message());
    }
}

void frmAuditRecord::cmdSave_Click()
{
    // In the default window the button is disabled without a selection, so the silent return is a
    // second guard; the strict window keeps it enabled and explains the refusal.
    if (m_selectedAuditId == 0) {
        if (m_settings.strictSelection)
            refuse(QStringLiteral("กรุณาเลือกรายการที่ต้องการบันทึกผลการ Audit จากตาราง "
                                  "หรือค้นหาด้วยหมายเลขบัตรประชาชนและซี่ฟันก่อน"));
        return;
    }
    if (!ui->optResult_0->isChecked() && !ui->optResult_1->isChecked()) {
        refuse(kNoResult);
        return;
    }
    try {
        // The check above ensures that an unchecked optResult_0 means failed and not undecided. A
        // false return drops the selection and leaves the entry on screen without the success
        // message.
        if (!m_records.saveResult(m_selectedAuditId, ui->optResult_0->isChecked(), ui->DTPickerDate->date())) {
            select(0);
            return;
        }
    } catch (const Db::Error& e) {
        reportDatabaseError(e.message());
        return;
    }
    // Shown before the boxes are cleared, because the text takes the ID from MaskEdBoxID.
    refuse(QStringLiteral("บันทึกผลการ Audit เรียบร้อยแล้วหมายเลขบัตรประชาชน = ") + ui->MaskEdBoxID->maskText()
               + QStringLiteral(" เรียบร้อยแล้ว"),
           QStringLiteral("บันทึกข้อมูล"));
    ui->MaskEdBoxID->clearDigits();
    ui->txtToothNumber->clear();
    clearOptions();
    select(0);

    // The lists' month is recounted and shown; without a full choice the
    // show below says what is missing.
    DrawKey key;
    // Asks without a message, since showSample at the end makes the same check and reports;
    // otherwise the user would see the refusal twice.
    if (chosenKey(key, true, false)) {
        try {
            // The audit result is already stored at this point, so a failure here concerns the
            // month's counts; the earlier listing then stays in view.
            const AuditCounts counts = m_records.recountMonth(key);
            ui->txtSample->setText(QString::number(counts.sample));
            ui->txtPass->setText(QString::number(counts.passed));
            ui->txtPercent->setText(passPercent(counts.passed, counts.sample, QStringLiteral("#0.#0")));
        } catch (const Db::Error& e) {
            reportDatabaseError(e.message());
            return;
        }
    }
    showSample(true);
}

void frmAuditRecord::cmdExit_Click()
{
    unloadWindow(this);
}
