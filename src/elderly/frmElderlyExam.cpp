/*
 * Entry window for the dental examination of one elderly person, keyed by a 13-digit citizen ID.
 * Leaving the ID box looks the person up, and if a row exists the user may have it shown on the
 * screen. The save runs its checks one after another, gathers the screen into an ElderlyExam,
 * hands that to ElderlyExamRecords and then clears for the next person. m_loadedPid remembers
 * whose stored row was last shown, m_currentPid the ID being saved. Database errors from look-up
 * and save end in a message, with the entries left in place.
 */
#include "elderly/frmElderlyExam.h"
#include "ui_frmElderlyExam.h"

#include "platform/Clock.h"
#include "platform/Database.h"
#include "platform/MaskEdBox.h"
#include "platform/MessageBox.h"
#include "shell/EnterMovesFocus.h"
#include "shell/FileSeparatorGuard.h"
#include "shell/TextBoxLimits.h"
#include "shell/ProgramState.h"
#include "shell/SharedRoutines.h"
#include "shell/UnitPicker.h"

#include <QFocusEvent>
#include <QMdiSubWindow>
#include <QScopedValueRollback>

namespace {

const QString kWarningTitle = QStringLiteral("คำเตือน");
// The save's own checks carry the title with a leading blank.
const QString kSaveCheckTitle = QStringLiteral(" คำเตือน");

// Compares with '0' to '9' rather than using QChar::isDigit, which would also accept Thai digits.
// A blank left in the mask fails too, so 13 characters with a gap are refused.
bool isThirteenDigits(const QString& id)
{
    if (id.size() != 13)
        return false;
    for (QChar c : id)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

// A focus-out caused by a message box, another window or a popup is no
// leaving of the box: checks would cascade.
bool isLeaving(const QEvent* event)
{
    // The cast holds only for focus events, so the caller must test the event type first.
    const auto reason = static_cast<const QFocusEvent*>(event)->reason();
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

void switchOff(QRadioButton* option)
{
    // An exclusive button cannot be switched off while it is the checked one.
    const bool exclusive = option->autoExclusive();
    option->setAutoExclusive(false);
    option->setChecked(false);
    // Back to the earlier setting, so that the buttons of the group exclude each other again.
    option->setAutoExclusive(exclusive);
}

} // namespace

frmElderlyExam::frmElderlyExam(QWidget* parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::frmElderlyExam>())
{
    ui->setupUi(this);
    // The form must hold txtExam_0 to txtExam_11: findChild gives null for a missing name, and the
    // loops over txtExam use the pointers without a test.
    for (int i = 0; i < 12; ++i)
        txtExam[i] = findChild<QLineEdit*>(QStringLiteral("txtExam_%1").arg(i));
    optGender = {ui->optGender_0, ui->optGender_1};
    optCanUse = {ui->optCanUse_0, ui->optCanUse_1};
    chkDentureType = {ui->chkDentureType_0, ui->chkDentureType_1, ui->chkDentureType_2, ui->chkDentureType_3};
    chkService = {ui->chkService_0, ui->chkService_1, ui->chkService_2, ui->chkService_3};

    ui->MaskEdBoxID->setMask(MaskEdBox::citizenIdMask());
    ui->DTPickerExamDate->setCalendarPopup(true);

    // Enter follows the tab order from these fields and does nothing in the
    // others. "หญิง" is reached from "ชาย" with the arrow keys, so that Enter
    // on either sex goes on to the age.
    ui->optGender_1->setFocusPolicy(Qt::ClickFocus);
    QList<QWidget*> entering{ui->MaskEdBoxID,      ui->txtName,          ui->optGender_0,     ui->optGender_1,
                             ui->txtAge,           ui->chkDentureType_2, ui->chkDentureType_3, ui->txtLowerNumber,
                             ui->txtDuration,      ui->txtPhysician,     ui->txtArtNo,        ui->cmbClinicName};
    for (QLineEdit* box : txtExam)
        entering.append(box);
    for (QWidget* field : entering)
        enterMovesFocus(field);
    // Enter leads into each group at its first button, whichever was chosen
    // for the person before.
    setGroupEntry(ui->optGender_0);
    setGroupEntry(ui->optCanUse_0);

    // Only these two boxes are watched; eventFilter turns their focus-out into the look-up and the
    // age check.
    ui->MaskEdBoxID->installEventFilter(this);
    ui->txtAge->installEventFilter(this);

    connect(ui->cmdSave, &QPushButton::clicked, this, &frmElderlyExam::cmdSave_Click);
    connect(ui->cmdExit, &QPushButton::clicked, this, &frmElderlyExam::cmdExit_Click);
    // What is typed here goes into the exchange files: no field separator.
    FileSeparatorGuard::guardAll(this);
    TextBoxLimits::limitAll(this);

    Form_Load();
    ui->MaskEdBoxID->setFocus(Qt::OtherFocusReason);
}

frmElderlyExam::~frmElderlyExam() = default;

QString frmElderlyExam::incompleteIdMessage()
{
    return QStringLiteral("กรุณากรอกหมายเลขบัตรประชาชนให้ครบ 13 หลัก      ");
}

// Takes the ID as the masked box shows it, while the two saved messages get the bare digits.
QString frmElderlyExam::alreadyRecordedQuestion(const QString& idAsShown)
{
    return QStringLiteral("มีข้อมูลผู้สูงอายุหมายเลขบัตรประชาชน ") + idAsShown + QStringLiteral(" แล้วในฐานข้อมูล  ")
           + QStringLiteral("\r\n")
           + QStringLiteral("     หากต้องการตรวจสอบข้อมูลเดิมให้กดปุ่ม Yes ถ้าไม่ต้องการให้กดปุ่ม No              ");
}

QString frmElderlyExam::savedMessage(const QString& pid)
{
    return QStringLiteral("บันทึกข้อมูลการตรวจฟัน ผู้สูงอายุหมายเลข ") + pid + QStringLiteral(" เรียบร้อยแล้ว");
}

QString frmElderlyExam::correctedMessage(const QString& pid)
{
    return QStringLiteral("บันทึกการแก้ไขข้อมูลการตรวจฟัน ผู้สูงอายุหมายเลข ") + pid + QStringLiteral(" เรียบร้อยแล้ว");
}

QString frmElderlyExam::ageWarning()
{
    return QStringLiteral("อายุน้อยกว่า 60 ปี กรุณาตรวจสอบอายุใหม่อีกครั้ง         ");
}

// Each message of this window goes through here, so MsgResult holds the latest answer as text,
// even after a box with OK alone. Callers test the returned number.
int frmElderlyExam::box(const QString& prompt, int flags, const QString& title)
{
    const int answer = Msg::box(prompt, flags, title);
    MsgResult = QString::number(answer);
    return answer;
}

// ---------------------------------------------------------------- opening

void frmElderlyExam::Form_Load()
{
    ui->DTPickerExamDate->setDate(Clock::today());
    FillCupCombo();
}

void frmElderlyExam::FillCupCombo()
{
    // Any number of units fits: the list grows with the province.
    UnitPicker::fill(ui->cmbClinicName, ProvinceCode);
    // Start with no unit chosen and no text, so that the box stays blank when CupCode has no name
    // and is not the office's code.
    ui->cmbClinicName->setCurrentIndex(-1);
    ui->cmbClinicName->setEditText(QString());
    if (const auto own = ElderlyExamRecords::unitName(CupCode))
        ui->cmbClinicName->setEditText(*own);
    // Tested last, so that the office entry replaces whatever name was found above. With
    // ProvinceCode "50", a CupCode of "50X" matches and "501" does not.
    if (ProvinceCode + QLatin1Char('X') == CupCode)
        ui->cmbClinicName->setEditText(UnitPicker::officeEntryName());
}

// ---------------------------------------------------------------- clearing

void frmElderlyExam::clearEntries()
{
    // Examiner, txtArtNo and clinic are read before the clearing and put back at the end, so they
    // carry over to the next person. The ID box and m_loadedPid are not touched here, which lets
    // the look-up clear the entries while the new ID stays on the screen.
    const QString physician = ui->txtPhysician->text();
    const QString artNo = ui->txtArtNo->text();
    const QString clinic = ui->cmbClinicName->currentText();

    // The date does not carry over: it returns to today, which makes the save ask about it unless
    // it is changed.
    ui->DTPickerExamDate->setDate(Clock::today());
    for (QCheckBox* box : chkDentureType)
        box->setChecked(false);
    for (QCheckBox* box : chkService)
        box->setChecked(false);
    for (QLineEdit* box : {ui->txtName, ui->txtAge, ui->txtUpperNumber, ui->txtLowerNumber, ui->txtDuration,
                           ui->txtPhysician, ui->txtArtNo})
        box->clear();
    for (QLineEdit* box : txtExam)
        box->clear();
    ui->cmbClinicName->setCurrentIndex(-1);
    for (QRadioButton* option : optGender)
        switchOff(option);
    for (QRadioButton* option : optCanUse)
        switchOff(option);
    ui->cmbClinicName->setEditText(QString());

    ui->txtPhysician->setText(physician);
    ui->txtArtNo->setText(artNo);
    ui->cmbClinicName->setEditText(clinic);
}

void frmElderlyExam::clearIdBox()
{
    // The input mask comes off first, because a QLineEdit under a mask keeps the mask's separators
    // when cleared. The citizen ID mask is then set anew on an empty box.
    ui->MaskEdBoxID->setInputMask(QString());
    ui->MaskEdBoxID->clear();
    ui->MaskEdBoxID->setMask(MaskEdBox::citizenIdMask());
}

void frmElderlyExam::ClearForm()
{
    clearEntries();
    clearIdBox();
    // With no loaded person remembered, the next look-up fills the window without clearing it
    // first.
    m_loadedPid.clear();
}

// ---------------------------------------------------------------- events

bool frmElderlyExam::eventFilter(QObject* watched, QEvent* event)
{
    // The check runs before the box itself handles the focus-out. The event is then passed on, so
    // the box still gets it.
    if (event->type() == QEvent::FocusOut && isLeaving(event)) {
        if (watched == ui->MaskEdBoxID)
            MaskEdBoxID_LostFocus();
        else if (watched == ui->txtAge)
            txtAge_LostFocus();
    }
    return QWidget::eventFilter(watched, event);
}

void frmElderlyExam::txtAge_LostFocus()
{
    // This only warns: the focus is not sent back and the value stays. "59" warns and "60" passes;
    // "60.5" warns as well, since toInt gives 0 for text that is not a whole number. An empty age
    // is left for the save to refuse.
    const QString age = ui->txtAge->text().trimmed();
    if (age.isEmpty())
        return;
    // A text that is no number gets the same warning as a young age.
    if (ElderlyExamRecords::isNumberOrBlank(age) && age.toInt() >= 60)
        return;
    box(ageWarning(), Msg::OKOnly | Msg::Critical, kWarningTitle);
}

void frmElderlyExam::cmdExit_Click()
{
    unloadWindow(this);
}

// ---------------------------------------------------------------- look-up

void frmElderlyExam::MaskEdBoxID_LostFocus()
{
    // Moving the focus inside the look-up must not start it again.
    if (m_lookingUp)
        return;
    // The rollback resets the flag on every way out, early returns included; a flag left set would
    // block all later look-ups.
    const QScopedValueRollback<bool> guard(m_lookingUp, true);

    const QString shown = ui->MaskEdBoxID->maskText();
    const QString id = MaskEdBox::citizenIdDigits(shown);
    // An empty ID is no error here, so the user can leave the box freely; the save insists on it.
    if (id.trimmed().isEmpty())
        return;
    if (!isThirteenDigits(id)) {
        box(incompleteIdMessage(), Msg::OKOnly | Msg::Critical, kWarningTitle);
        ui->MaskEdBoxID->setFocus(Qt::OtherFocusReason);
        return;
    }

    std::optional<StoredElderlyExam> stored;
    QString unitShown;
    // The row and its unit name are both read before anything is shown, so a failure in either
    // query leaves the screen unchanged.
    try {
        stored = ElderlyExamRecords().find(id);
        if (stored && !stored->cupCode.isNull())
            unitShown = ElderlyExamRecords::unitText(stored->cupCode.toString(), ProvinceCode);
    } catch (const Db::Error& error) {
        // Nothing is known about the person: say so rather than offer a row.
        box(QStringLiteral("ไม่สามารถค้นหาข้อมูลผู้สูงอายุรายนี้ได้ กรุณาลองใหม่อีกครั้ง\r\n") + error.message(),
            Msg::OKOnly | Msg::Critical, kWarningTitle);
        return;
    }
    // No row means a person not yet recorded: no message, and the entries stay for typing.
    if (!stored)
        return;

    // Yes shows the stored row; No empties only the ID box and returns to it, leaving the other
    // entries.
    if (box(alreadyRecordedQuestion(shown), Msg::YesNo | Msg::Information, kWarningTitle) == Msg::Yes) {
        // Another person's values must not survive where this row is empty.
        if (!m_loadedPid.isEmpty() && m_loadedPid != id)
            clearEntries();
        // Looking up the same ID again therefore skips the clearing: columns with a value
        // overwrite their entries, and text typed where the row is empty stays.
        m_loadedPid = id;
        LoadElderlyExam(*stored, unitShown);
    } else {
        clearIdBox();
        ui->MaskEdBoxID->setFocus(Qt::OtherFocusReason);
    }
}

// Fills the entries without clearing them; the caller must do that beforehand when another
// person's row was shown.
void frmElderlyExam::LoadElderlyExam(const StoredElderlyExam& stored, const QString& unitShown)
{
    // A column without a value leaves its control as it is; ticks and
    // choices are only ever switched on.
    auto put = [](QLineEdit* box, const QVariant& value) {
        if (!value.isNull())
            box->setText(value.toString());
    };
    put(ui->txtName, stored.name);
    // Compared as text because a null column gives an empty string and so selects neither button,
    // whereas toInt would turn it into 0 and choose the first.
    if (stored.gender.toString() == QLatin1String("0"))
        ui->optGender_0->setChecked(true);
    else if (stored.gender.toString() == QLatin1String("1"))
        ui->optGender_1->setChecked(true);
    put(ui->txtAge, stored.age);
    for (size_t i = 0; i < txtExam.size(); ++i)
        put(txtExam[i], stored.counts[i]);
    const auto dentures = ElderlyExamRecords::ticksOf(stored.dentureType.toString());
    // Flag i belongs to box i, the same order in which examOnScreen gathers the ticks.
    for (int i = 0; i < 4; ++i)
        if (dentures[i])
            chkDentureType[i]->setChecked(true);
    put(ui->txtUpperNumber, stored.upperTP);
    put(ui->txtLowerNumber, stored.lowerTP);
    put(ui->txtDuration, stored.workingDuration);
    // Any value but 0 selects optCanUse_0, matching the true that examOnScreen stores for that
    // button. Null is tested first, or it would read as 0 and select optCanUse_1.
    if (!stored.functionality.isNull())
        (stored.functionality.toInt() != 0 ? ui->optCanUse_0 : ui->optCanUse_1)->setChecked(true);
    const auto services = ElderlyExamRecords::ticksOf(stored.serviceAccessibility.toString());
    for (int i = 0; i < 4; ++i)
        if (services[i])
            chkService[i]->setChecked(true);
    put(ui->txtPhysician, stored.examiner);
    // The unit by name, as the list names it.
    if (!stored.cupCode.isNull())
        ui->cmbClinicName->setEditText(unitShown);
    put(ui->txtArtNo, stored.artNo);
    if (!stored.examDate.isNull())
        ui->DTPickerExamDate->setDate(stored.examDate.toDate());
}

// ---------------------------------------------------------------- save

QLineEdit* frmElderlyExam::firstNonNumberBox() const
{
    // The list order decides which box gets the focus when several are wrong: age, the txtExam
    // boxes, then upper, lower and duration. Blank boxes pass; null means that nothing is wrong.
    QList<QLineEdit*> boxes{ui->txtAge};
    for (QLineEdit* box : txtExam)
        boxes.append(box);
    boxes << ui->txtUpperNumber << ui->txtLowerNumber << ui->txtDuration;
    for (QLineEdit* box : boxes)
        if (!ElderlyExamRecords::isNumberOrBlank(box->text()))
            return box;
    return nullptr;
}

// Checks run in a fixed order and stop at the first refusal, which puts the focus on the entry
// concerned. SaveElderlyExam is reached only when all have passed.
void frmElderlyExam::cmdSave_Click()
{
    // Read from the box at each save and not taken from m_loadedPid, so the row is stored under
    // the ID now on the screen. The messages and examOnScreen use this copy.
    m_currentPid = MaskEdBox::citizenIdDigits(ui->MaskEdBoxID->maskText());

    if (ui->txtName->text().trimmed().isEmpty()) {
        box(QStringLiteral("กรุณากรอกชื่อผู้สูงอายุ        "), Msg::OKOnly | Msg::Information, kSaveCheckTitle);
        ui->txtName->setFocus(Qt::OtherFocusReason);
        return;
    }
    // Only an empty age stops the save here; a number below 60 is stored.
    if (ui->txtAge->text().trimmed().isEmpty()) {
        box(QStringLiteral("กรุณากรอกอายุผู้สูงอายุ        "), Msg::OKOnly | Msg::Information, kSaveCheckTitle);
        ui->txtAge->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (m_currentPid.trimmed().isEmpty()) {
        box(QStringLiteral("กรุณากรอกหมายเลขบัตรประชาชน        "), Msg::OKOnly | Msg::Information, kSaveCheckTitle);
        ui->MaskEdBoxID->setFocus(Qt::OtherFocusReason);
        return;
    }
    // An ID with gaps would become the key of a row nobody finds again.
    if (!isThirteenDigits(m_currentPid)) {
        box(incompleteIdMessage(), Msg::OKOnly | Msg::Critical, kWarningTitle);
        ui->MaskEdBoxID->setFocus(Qt::OtherFocusReason);
        return;
    }
    // A number column cannot take a letter: refuse rather than drop it.
    if (QLineEdit* wrong = firstNonNumberBox()) {
        box(QStringLiteral("กรอกเฉพาะตัวเลขเท่านั้น         "), Msg::OKOnly | Msg::Critical, kWarningTitle);
        wrong->setFocus(Qt::OtherFocusReason);
        return;
    }
    // Opening and clearing both set today, so an untouched date is caught here. Yes means the user
    // wants to change it and stops the save; No goes on to store.
    if (ui->DTPickerExamDate->date() == Clock::today()) {
        const int answer = box(QStringLiteral("วันที่ทำการตรวจฟันตรงกับวันปัจจุบัน หากต้องการแก้ไขวันที่กรุณากด Yes "
                                              "ถ้าวันที่ตรวจฟันถูกต้องแล้วกรุณากด No  "),
                               Msg::YesNo | Msg::Information, kWarningTitle);
        if (answer == Msg::Yes) {
            ui->DTPickerExamDate->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
    SaveElderlyExam();
}

// Needs m_currentPid set by cmdSave_Click beforehand. Texts are handed over as typed, untrimmed,
// numbers included.
ElderlyExam frmElderlyExam::examOnScreen() const
{
    ElderlyExam exam;
    exam.pid = m_currentPid;
    exam.name = ui->txtName->text();
    // 0 and 1 are the codes LoadElderlyExam reads back. The save does not demand a choice: with
    // neither button on, gender stays as constructed.
    if (ui->optGender_0->isChecked())
        exam.gender = 0;
    else if (ui->optGender_1->isChecked())
        exam.gender = 1;
    exam.age = ui->txtAge->text();
    for (size_t i = 0; i < txtExam.size(); ++i)
        exam.counts[i] = txtExam[i]->text();
    for (int i = 0; i < 4; ++i) {
        exam.dentureType[i] = chkDentureType[i]->isChecked();
        exam.service[i] = chkService[i]->isChecked();
    }
    exam.upperTP = ui->txtUpperNumber->text();
    exam.lowerTP = ui->txtLowerNumber->text();
    exam.workingDuration = ui->txtDuration->text();
    if (ui->optCanUse_0->isChecked())
        exam.functionality = true;
    else if (ui->optCanUse_1->isChecked())
        exam.functionality = false;
    exam.examiner = ui->txtPhysician->text();
    exam.artNo = ui->txtArtNo->text();
    exam.examDate = ui->DTPickerExamDate->date();
    return exam;
}

// Called at the end of cmdSave_Click and makes no checks of its own.
void frmElderlyExam::SaveElderlyExam()
{
    ElderlyExamRecords::Saved saved;
    try {
        // The clinic box is not read for the save; the unit goes in as CupCode.
        saved = ElderlyExamRecords().save(examOnScreen(), CupCode);
    } catch (const Db::Error& error) {
        // Nothing was stored: keep the entries and say so.
        box(QStringLiteral("บันทึกข้อมูลไม่สำเร็จ ข้อมูลการตรวจฟันของผู้สูงอายุรายนี้ยังไม่ถูกบันทึก กรุณาลองใหม่อีกครั้ง\r\n")
                + error.message(),
            Msg::OKOnly | Msg::Critical, kWarningTitle);
        return;
    }
    // The result of the save picks the message, not whether a row had been looked up: a known ID
    // typed without loading its row can still be reported as a correction.
    box(saved == ElderlyExamRecords::Saved::Added ? savedMessage(m_currentPid) : correctedMessage(m_currentPid),
        Msg::OKOnly | Msg::Information, QStringLiteral("Information"));
    // Reached only after a successful save, since the failure branch returns with the entries
    // intact.
    ClearForm();
    // The next person starts at the ID box.
    ui->MaskEdBoxID->setFocus(Qt::OtherFocusReason);
}
