/*
 * Looks up, records and changes the sealed-tooth target of one unit at a time. Leaving the unit
 * box looks up its stored target and switches between the record and the edit button; leaving the
 * target box regroups the typed number. Both buttons go through save(), which parses the text
 * again and writes it. Two flags travel with the text: one for a zero that the format shows as
 * empty, one for a number that came from a look-up and not from the user.
 */
#include "review/frmGoal.h"
#include "ui_frmGoal.h"

#include "platform/Clock.h"
#include "platform/Database.h"
#include "platform/NumberFormat.h"
#include "review/CheckWindowSupport.h"
#include "review/CupTargets.h"
#include "shell/EnterMovesFocus.h"
#include "shell/SharedRoutines.h"
#include "shell/UnitPicker.h"

#include <QFocusEvent>
#include <QKeyEvent>

using namespace review;

namespace {

const QString kTitle = QStringLiteral("บันทึกเป้าหมาย");

bool isEnter(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// A focus change caused by a message box or another window is no leaving.
bool leftByUser(QEvent* event)
{
    // Opening the unit box's own list takes the focus with the popup reason, and a message box
    // takes it with the window reason. Without this test either would start a look-up or a
    // reformat. The cast holds because the caller tests for FocusOut first.
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

} // namespace

QString frmGoal::badTargetMessage()
{
    return QStringLiteral("กรุณาระบุเป้าหมาย(ซี่) เป็นตัวเลขจำนวนเต็มตั้งแต่ 0 ขึ้นไป");
}

frmGoal::frmGoal(QWidget* parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::frmGoal>())
{
    ui->setupUi(this);
    ui->cmdRecord->raise();
    ui->cmbCUP->installEventFilter(this);
    ui->txtGoal->installEventFilter(this);
    setTabOrder(ui->cmbCUP, ui->txtGoal);
    setTabOrder(ui->txtGoal, ui->cmdRecord);
    setTabOrder(ui->cmdRecord, ui->cmdEdit);
    setTabOrder(ui->cmdEdit, ui->cmdExit);
    // textEdited fires for the user's typing but not for setText, so setGoalText can fill the box
    // without these flags being reset behind it.
    connect(ui->txtGoal, &QLineEdit::textEdited, this, [this] {
        m_zeroShownEmpty = false;
        m_fromLookup = false;
    });
    connect(ui->cmdRecord, &QPushButton::clicked, this, &frmGoal::cmdRecord_Click);
    connect(ui->cmdEdit, &QPushButton::clicked, this, &frmGoal::cmdEdit_Click);
    connect(ui->cmdExit, &QPushButton::clicked, this, &frmGoal::cmdExit_Click);
    Form_Load();
}

frmGoal::~frmGoal() = default;

void frmGoal::Form_Load()
{
    CenterForm(this);
    FillCupCombo();
    showRecord(true);
}

void frmGoal::FillCupCombo()
{
    m_cupCodes = UnitPicker::fill(ui->cmbCUP, ProvinceCode);
    // Starts with no unit chosen, so a target cannot be saved for the first unit of the list by
    // accident.
    ui->cmbCUP->setCurrentIndex(-1);
}

bool frmGoal::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (watched == ui->cmbCUP && cmbCUP_KeyPress(key))
            return true;
        if (watched == ui->txtGoal && txtGoal_KeyPress(key))
            return true;
    } else if (event->type() == QEvent::FocusOut && leftByUser(event)) {
        if (watched == ui->cmbCUP)
            cmbCUP_LostFocus();
        else if (watched == ui->txtGoal)
            txtGoal_LostFocus();
    }
    return QDialog::eventFilter(watched, event);
}

// Returns true to swallow Enter; passed on, it could also press the dialog's default button.
bool frmGoal::cmbCUP_KeyPress(int key)
{
    if (!isEnter(key))
        return false;
    moveFocusTo(ui->txtGoal);
    return true;
}

// Enter presses whichever button is showing. The focus has not left the box at that moment, so
// save() may get the text as typed, without grouping.
bool frmGoal::txtGoal_KeyPress(int key)
{
    if (!isEnter(key))
        return false;
    if (recordShown())
        cmdRecord_Click();
    else
        cmdEdit_Click();
    return true;
}

void frmGoal::showRecord(bool record)
{
    // "แก้ไข" lies under "บันทึก" and is reachable only while it shows.
    ui->cmdRecord->setHidden(!record);
    ui->cmdEdit->setHidden(record);
}

bool frmGoal::recordShown() const
{
    // isHidden tells what showRecord set, even while the window itself is not on screen; isVisible
    // would then be false for both buttons.
    return !ui->cmdRecord->isHidden();
}

// The text and its zero flag are set together, so that the flag cannot outlive the zero it
// describes. m_fromLookup is left to the callers.
void frmGoal::setGoalText(const QString& text, bool zeroShownEmpty)
{
    ui->txtGoal->setText(text);
    m_zeroShownEmpty = zeroShownEmpty;
}

void frmGoal::cmbCUP_LostFocus()
{
    if (ui->cmbCUP->currentText().isEmpty())
        return;
    const int unit = ui->cmbCUP->currentIndex();
    // The combo's position is the index into m_cupCodes, so the two must keep the same order and
    // length.
    if (unit < 0 || unit >= m_cupCodes.size())
        return;
    std::optional<StoredTarget> stored;
    try {
        stored = findTarget(m_cupCodes.at(unit).CupCode);
    } catch (const Db::Error& e) {
        // On a failed look-up the box, the flags and the buttons stay as they were.
        reportDatabaseError(e.message());
        return;
    }
    // For example, 500 looked up for one unit is cleared when the next unit has no target, while a
    // 300 typed by hand is kept for it.
    if (!stored) {
        // Another unit's target shown by an earlier look-up is not this
        // unit's; a target the user typed stays.
        if (m_fromLookup)
            setGoalText(QString(), false);
        m_fromLookup = false;
        showRecord(true);
        return;
    }
    // A stored target replaces whatever the box holds, typed text included. 12500 shows as 12,500;
    // 0 shows as nothing and sets the zero flag; null also shows as nothing but leaves the flag
    // off; text that is no number is shown unchanged.
    const QVariant& target = stored->target;
    bool number = false;
    const double value = target.toDouble(&number);
    if (target.isNull())
        setGoalText(QString(), false);
    else if (number)
        setGoalText(NumberFormat::format(value, QStringLiteral("###,###")), value == 0);
    else
        setGoalText(target.toString(), false);
    m_fromLookup = true;
    showRecord(false);
}

void frmGoal::txtGoal_LostFocus()
{
    const QString text = ui->txtGoal->text();
    // Returning here keeps the zero flag, so passing through a box that shows a stored 0 as empty
    // does not lose the 0.
    if (text.isEmpty())
        return;
    const std::optional<qint64> value = parseTarget(text);
    if (!value)
        return; // text that is not a number stays as typed
    // save() parses this grouped text again, so parseTarget has to accept the separators written
    // here.
    setGoalText(NumberFormat::format(double(*value), QStringLiteral("###,###")), *value == 0);
}

frmGoal::Saved frmGoal::save()
{
    const int unit = ui->cmbCUP->currentIndex();
    if (unit < 0 || unit >= m_cupCodes.size())
        return Saved::Nothing;
    QString text = ui->txtGoal->text();
    // An empty box counts as 0 when it stands for a zero; otherwise the empty text goes to
    // parseTarget as it is.
    if (text.isEmpty() && m_zeroShownEmpty)
        text = QStringLiteral("0");
    const std::optional<qint64> target = parseTarget(text);
    if (!target) {
        refuse(badTargetMessage());
        moveFocusTo(ui->txtGoal);
        return Saved::Nothing;
    }
    try {
        const bool added =
            saveTarget(m_cupCodes.at(unit).CupCode, ui->cmbCUP->currentText(), *target, Clock::today());
        return added ? Saved::Added : Saved::Changed;
    } catch (const Db::Error& e) {
        reportDatabaseError(e.message());
        return Saved::Nothing;
    }
}

void frmGoal::cmdRecord_Click()
{
    const QString name = ui->cmbCUP->currentText();
    const bool chosen = ui->cmbCUP->currentIndex() >= 0;
    // saveTarget, not the visible button, tells whether a target was added or changed, so the
    // record button can also report a change.
    const Saved saved = save();
    if (saved == Saved::Added)
        refuse(QStringLiteral("บันทึกเป้าหมาย CUP ") + name + QStringLiteral(" เรียบร้อยแล้ว"), kTitle);
    else if (saved == Saved::Changed)
        refuse(QStringLiteral("บันทึกการแก้ไขเป้าหมาย CUP ") + name + QStringLiteral(" เรียบร้อยแล้ว"), kTitle);
    // A refused target stays for correction; without a unit nothing was
    // typed for anyone and the window clears.
    if (saved != Saved::Nothing || !chosen) {
        ClearGoal();
        showRecord(true);
    }
}

// Works like cmdRecord_Click but gives the one message of a change for either successful result.
void frmGoal::cmdEdit_Click()
{
    const QString name = ui->cmbCUP->currentText();
    const bool chosen = ui->cmbCUP->currentIndex() >= 0;
    const Saved saved = save();
    if (saved != Saved::Nothing)
        refuse(QStringLiteral("บันทึกการแก้ไขเป้าหมาย CUP ") + name + QStringLiteral(" เรียบร้อยแล้ว"), kTitle);
    if (saved != Saved::Nothing || !chosen) {
        ClearGoal();
        showRecord(true);
    }
}

void frmGoal::ClearGoal()
{
    // Clearing through setGoalText also drops the zero flag; otherwise the empty box would be
    // saved as 0 for the next unit.
    setGoalText(QString(), false);
    m_fromLookup = false;
    ui->cmbCUP->setCurrentIndex(-1);
}

void frmGoal::cmdExit_Click()
{
    close();
}
