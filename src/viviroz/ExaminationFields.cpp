/*
 * Carries one child's data between the tab's controls and the program: show fills the controls
 * from a stored row, gather reads them into an ExaminationEntry. Focus and key events come in
 * through route, which sends those of chart boxes to the ExaminationChart and the others to the
 * registered leave handlers or to keyPress. The controls must exist before setUpEnterChain and
 * onLeave are called, because both store the pointers they are given. Two members guard against
 * repeats: m_focused for leaving a field, m_finding for the look-up.
 */
#include "viviroz/ExaminationFields.h"

#include "platform/BuddhistDateEdit.h"
#include "platform/MaskEdBox.h"
#include "platform/MessageBox.h"
#include "platform/ThaiDate.h"
#include "shell/ComboTypeAhead.h"
#include "shell/EnterMovesFocus.h"
#include "shell/KeyKinds.h"
#include "shell/SharedRoutines.h"
#include "viviroz/ExaminationChart.h"
#include "viviroz/VivirozWidgets.h"
#include "viviroz/frmVivirozShared.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QSignalBlocker>

using KeyKinds::isDigitOrBackspace;
using KeyKinds::isEnter;
using KeyKinds::isTyped;
using VivirozShared::remember;

// Every field with a rule in keyPress or a key in enterChain is listed here; a field given a new
// rule needs a place in this list as well.
QList<QWidget*> ExaminationFields::watchedFields() const
{
    return {MaskEdBoxID,   txtAge,   txtClass,    txtName,     cmbSchool, DTPickerExamDate, txtParentName,
            txtAddress,    txtMoo,   txtSoi,      txtRoad,     txtTambon, txtAmphur,        txtProvince,
            txtZipCode,    txtArt,   txtExamName, txtPermanentFilling,    txtPermanentExtraction};
}

// Each pair is the field where Enter is pressed and the field that follows. keyPress bridges the
// gaps: txtAddress leads to txtMoo, whose own rule leads to txtSoi, where the chain resumes.
void ExaminationFields::setUpEnterChain()
{
    // The digit boxes, the school and the masked boxes have rules of their own.
    enterChain = {{txtName, cmbSchool},
                  {DTPickerExamDate, txtParentName},
                  {txtParentName, txtAddress},
                  {txtAddress, txtMoo},
                  {txtSoi, txtRoad},
                  {txtRoad, txtTambon},
                  {txtTambon, txtAmphur},
                  {txtAmphur, txtProvince},
                  {txtProvince, txtZipCode},
                  {txtExamName, txtExamLname},
                  {txtPermanentFilling, txtPermanentExtraction}};
}

// A field has one handler; registering again replaces the earlier one.
void ExaminationFields::onLeave(QObject* field, std::function<void()> handler)
{
    m_onLeave[field] = std::move(handler);
}

void ExaminationFields::onToothLeave(std::function<void(int)> handler)
{
    m_onToothLeave = std::move(handler);
}

void ExaminationFields::warnDigitsOnly()
{
    remember(Msg::box(ExaminationCheck::wrongDigitWarning(), Msg::OKOnly | Msg::Critical, VivirozShared::warningTitle()));
}

// The result is that of an event filter: true keeps the event from the control. Focus events are
// only observed and always passed on, so the control's own focus handling still runs; only key
// presses can be consumed.
bool ExaminationFields::route(QObject* watched, QEvent* event, ExaminationChart& chart)
{
    switch (event->type()) {
    case QEvent::FocusIn:
        m_focused = watched;
        return false;
    case QEvent::FocusOut: {
        // A leave counts once per FocusIn of the same control; a further FocusOut without a new
        // FocusIn is ignored.
        if (m_focused != watched)
            return false;
        // Cleared before the handler runs, because a message box opened by the handler can cause
        // more focus events while it is still showing.
        m_focused = nullptr;
        if (!VivirozWidgets::isLeaving(event))
            return false;
        if (const int tooth = chart.toothOf(watched)) {
            if (m_onToothLeave) {
                // Set only while the handler runs, so that the chart's notices can wait for this
                // button's click; a pointer kept longer would be taken for the press behind a
                // later leave.
                chart.setPressedButton(VivirozWidgets::pressedButton(event));
                m_onToothLeave(tooth);
                chart.setPressedButton(nullptr);
            }
        } else if (const auto it = m_onLeave.find(watched); it != m_onLeave.end()) {
            it->second();
        }
        return false;
    }
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        if (const int tooth = chart.toothOf(watched))
            return chart.keyPress(tooth, key);
        return keyPress(static_cast<QWidget*>(watched), key);
    }
    default:
        return false;
    }
}

bool ExaminationFields::keyPress(QWidget* field, QKeyEvent* e)
{
    const bool enter = isEnter(e);
    // Age and class only warn: the key still reaches the box, and firstProblem tests both values
    // at the save.
    if (field == txtAge) {
        // The first character of an empty box passes unchecked.
        if (enter)
            moveFocusTo(txtClass);
        else if (isTyped(e) && !txtAge->text().trimmed().isEmpty() && !isDigitOrBackspace(e))
            warnDigitsOnly();
    } else if (field == txtClass) {
        if (enter)
            moveFocusTo(txtName);
        else if (isTyped(e) && !isDigitOrBackspace(e))
            warnDigitsOnly();
    } else if (field == txtMoo || field == txtZipCode || field == txtArt) {
        auto* box = static_cast<QLineEdit*>(field);
        if (enter) {
            // Enter in an empty box leaves the focus where it is, yet the key is answered with
            // enterConsumed just as after a move.
            if (!box->text().trimmed().isEmpty())
                moveFocusTo(field == txtMoo       ? static_cast<QWidget*>(txtSoi)
                            : field == txtZipCode ? static_cast<QWidget*>(MaskEdBoxPhoneNumber)
                                                  : static_cast<QWidget*>(txtExamName));
            return enterConsumed;
        }
        // Refused, as the message says: a letter kept here would be stored
        // as the village number, postcode or licence.
        if (isTyped(e) && !isDigitOrBackspace(e)) {
            warnDigitsOnly();
            return true;
        }
    } else if (enter) {
        if (field == cmbSchool) {
            moveFocusTo(MaskEdBoxTel);
            // Enter is always consumed here, whatever enterConsumed says, so the combo box does
            // not act on it as well.
            return true;
        }
        if (const auto it = enterChain.find(field); it != enterChain.end()) {
            moveFocusTo(it->second);
            return enterConsumed;
        }
    }
    return false;
}

// Texts are taken untrimmed, since the checks and StoredValue do their own trimming.
// birthDateChanged, topicalFluoride, food and cleanTooth are not read here and stay false until
// the caller sets them. Each molar in the list must have its cell built, or at() throws.
ExaminationEntry ExaminationFields::gather(const ExaminationChartControls& chart, const QList<int>& molars) const
{
    ExaminationEntry e;
    e.idMaskText = MaskEdBoxID->maskText();
    e.age = txtAge->text();
    e.male = optGender_0->isChecked();
    e.female = optGender_1->isChecked();
    e.schoolClass = txtClass->text();
    e.name = txtName->text();
    e.birthDate = DTPickerBirthDate->date();
    e.school = cmbSchool->currentText();
    e.schoolPhoneMaskText = MaskEdBoxTel->maskText();
    e.examDate = DTPickerExamDate->date();
    e.parentName = txtParentName->text();
    e.address = txtAddress->text();
    e.moo = txtMoo->text();
    e.soi = txtSoi->text();
    e.road = txtRoad->text();
    e.tambon = txtTambon->text();
    e.amphur = txtAmphur->text();
    e.province = txtProvince->text();
    e.zip = txtZipCode->text();
    e.parentPhoneMaskText = MaskEdBoxPhoneNumber->maskText();
    e.dentId = txtArt->text();
    e.examFname = txtExamName->text();
    e.examLname = txtExamLname->text();
    for (const auto& [tooth, box] : chart.txtToothNumber)
        e.teeth[tooth] = box->text();
    // The marks are the pictures' own flags, read whichever tab is in front.
    for (int molar : molars)
        e.molarMarks[molar] = !chart.toothViviroz.at(molar)->isHidden();
    e.scaling = chkScaling->isChecked();
    e.filling = txtPermanentFilling->text();
    e.extraction = txtPermanentExtraction->text();
    return e;
}

bool ExaminationFields::isYes(const QVariant& v)
{
    // Compares the value as text, so 1 and -1 both count as yes, while null, 0 and an empty text
    // count as no.
    return !v.isNull() && v.toString() != QLatin1String("0") && !v.toString().isEmpty();
}

// Null columns are treated in two ways. Fields set through text() are emptied, whereas those set
// through setIfPresent, the dates and the phone boxes keep what they already show. A caller that
// shows one child after another has to reset those first, or the earlier child's values remain.
void ExaminationFields::show(const QSqlRecord& gh) const
{
    auto text = [&](const char* column) { return NullToEmpty(gh.value(QLatin1String(column))); };
    auto setIfPresent = [&](QLineEdit* box, const char* column) {
        if (!gh.value(QLatin1String(column)).isNull())
            box->setText(gh.value(QLatin1String(column)).toString());
    };
    auto setDateIfPresent = [&](QDateEdit* box, const char* column) {
        const QDateTime d = ThaiDate::fromStorage(gh.value(QLatin1String(column)));
        if (d.isValid())
            box->setDate(d.date());
    };

    MaskEdBoxID->setMaskText(gh.value(QStringLiteral("PID")).toString());
    txtName->setText(text("PatientName"));
    txtAge->setText(text("PatientAge"));
    const QString gender = text("PatientGender");
    // Any other stored value leaves both buttons as they were.
    if (gender == QLatin1String("M"))
        optGender_0->setChecked(true);
    else if (gender == QLatin1String("F"))
        optGender_1->setChecked(true);
    {
        // The stored name is shown as stored, not completed from the list.
        const QSignalBlocker block(cmbSchool);
        // The blocker lives only to the closing brace, so the combo box's signals work again for
        // the user's own typing.
        cmbSchool->setEditText(text("School"));
    }
    setDateIfPresent(DTPickerExamDate, "ExamDate");
    setDateIfPresent(DTPickerBirthDate, "BirthDate");
    txtParentName->setText(text("ParentName"));
    setIfPresent(txtClass, "SchoolClass");
    // phoneBoxText would turn a missing number into nine zeros, so a blank one is not passed on.
    if (!text("PatientPhone").trimmed().isEmpty())
        MaskEdBoxPhoneNumber->setMaskText(StoredValue::phoneBoxText(text("PatientPhone")));
    chkScaling->setChecked(isYes(gh.value(QStringLiteral("Scaling"))));
    setIfPresent(txtPermanentFilling, "Filling");
    setIfPresent(txtPermanentExtraction, "Extraction");
    txtExamName->setText(text("Exam_Fname"));
    txtExamLname->setText(text("Exam_Lname"));
    txtArt->setText(text("Dent_ID"));
    if (!text("S_Tel").trimmed().isEmpty())
        MaskEdBoxTel->setMaskText(StoredValue::phoneBoxText(text("S_Tel")));
    setIfPresent(txtAddress, "P_Address");
    setIfPresent(txtMoo, "P_Moo");
    setIfPresent(txtSoi, "P_Soi");
    setIfPresent(txtRoad, "P_Road");
    setIfPresent(txtTambon, "P_Tambon");
    setIfPresent(txtAmphur, "P_Amphur");
    setIfPresent(txtProvince, "P_Province");
    setIfPresent(txtZipCode, "P_Zip");
}

void ExaminationFields::lookUp(const std::function<void(const QString& id, const QString& idText)>& find)
{
    // A message or the find callback can move the focus and so start another look-up before this
    // one is done; the flag turns that inner call away. The rollback resets it on every way out,
    // an exception included.
    if (m_finding)
        return;
    const QScopedValueRollback<bool> guard(m_finding, true);
    // Taken before find runs, so the callback gets the text that was looked up even if it changes
    // the box.
    const QString idText = MaskEdBoxID->maskText();
    if (const auto id = idToLookUp())
        find(*id, idText);
}

std::optional<QString> ExaminationFields::idToLookUp() const
{
    const QString id = MaskEdBox::citizenIdDigits(MaskEdBoxID->maskText());
    const QString trimmed = id.trimmed();
    // An empty box is no error: the user may pass through it without a message.
    if (trimmed.isEmpty())
        return std::nullopt;
    // Only an incomplete ID takes the focus back; one that CheckPID refuses gets its message and
    // the focus stays where it went.
    if (trimmed.size() < 13) {
        remember(Msg::box(QStringLiteral("กรุณากรอกหมายเลขบัตรประชาชนให้ครบ 13 หลัก        "), Msg::OKOnly | Msg::Critical,
                          VivirozShared::warningTitle()));
        MaskEdBoxID->setFocus(Qt::OtherFocusReason);
        return std::nullopt;
    }
    if (!CheckPID(id)) {
        remember(Msg::box(QStringLiteral("หมายเลขบัตรประชาชนไม่พบในฐานทะเบียนราฎษร์     "), Msg::OKOnly | Msg::Critical,
                          QStringLiteral("Information")));
        return std::nullopt;
    }
    return id;
}

void ExaminationFields::clearGender() const
{
    // An exclusive group does not let its checked button be unchecked, so exclusivity is lifted
    // for the two calls and then restored; without the last line both genders could be chosen
    // together.
    optGender_0->group()->setExclusive(false);
    optGender_0->setChecked(false);
    optGender_1->setChecked(false);
    optGender_0->group()->setExclusive(true);
}
