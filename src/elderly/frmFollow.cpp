/*
 * Gathers one follow-up visit from the screen and acts on what FollowUpRecords answers; whether it
 * is stored is decided there. The ID is first looked up when its box is left, which the event
 * filter notices, and the save then passes on all entries and branches on the kind of outcome.
 * Both paths read the ID through idAsRead(), and for a person without a fitting case both show a
 * message, empty the box and put the focus back in it. A database error ends either path with a
 * message and leaves the entries as they are.
 */
#include "elderly/frmFollow.h"
#include "ui_frmFollow.h"

#include "elderly/FollowUpRecords.h"
#include "platform/Clock.h"
#include "platform/Database.h"
#include "platform/MaskEdBox.h"
#include "platform/MessageBox.h"
#include "shell/EnterMovesFocus.h"
#include "shell/ProgramState.h"
#include "shell/SharedRoutines.h"

#include <QFocusEvent>
#include <QMdiSubWindow>
#include <QScopedValueRollback>
#include <QStyle>

namespace {

const QString kWarningTitle = QStringLiteral("คำเตือน");

// A focus-out caused by a message box, another window or a popup is no
// leaving of the box: checks would cascade.
bool isLeaving(const QEvent* event)
{
    // The cast holds only for focus events, so the caller must test the event type before calling
    // this.
    const auto reason = static_cast<const QFocusEvent*>(event)->reason();
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

} // namespace

frmFollow::frmFollow(QWidget* parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::frmFollow>())
{
    ui->setupUi(this);
    ui->MaskEdBoxVivirozPID->setMask(MaskEdBox::citizenIdMask());
    ui->DTPickerFollowDate->setCalendarPopup(true);
    ui->cmbType->setCurrentIndex(-1);
    ui->cmdRecord->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    ui->cmdExit->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));

    for (QWidget* field : std::initializer_list<QWidget*>{ui->MaskEdBoxVivirozPID, ui->txtVisit, ui->DTPickerFollowDate,
                                                          ui->chkProblem_0, ui->chkProblem_1, ui->cmbType,
                                                          ui->txtPhysician})
        enterMovesFocus(field);
    // eventFilter() sees only the objects it is installed on; without this line leaving the ID box
    // would start no look-up.
    ui->MaskEdBoxVivirozPID->installEventFilter(this);

    connect(ui->cmdRecord, &QPushButton::clicked, this, &frmFollow::cmdRecord_Click);
    connect(ui->cmdExit, &QPushButton::clicked, this, &frmFollow::cmdExit_Click);

    Form_Load();
    ui->MaskEdBoxVivirozPID->setFocus(Qt::OtherFocusReason);
}

// Defined here, where the Ui class is complete: unique_ptr cannot delete the type that the header
// merely declares.
frmFollow::~frmFollow() = default;

void frmFollow::Form_Load()
{
    CenterForm(this);
    // The visit is mostly recorded on the day it is made.
    ui->DTPickerFollowDate->setDate(Clock::today());
}

// MsgResult is declared outside this class, so each message shown here overwrites the answer an
// earlier one left there.
int frmFollow::box(const QString& prompt, int flags)
{
    const int answer = Msg::box(prompt, flags, kWarningTitle);
    MsgResult = QString::number(answer);
    return answer;
}

QString frmFollow::idAsRead() const
{
    return MaskEdBox::citizenIdDigits(ui->MaskEdBoxVivirozPID->maskText());
}

void frmFollow::clearIdBox()
{
    // Under an input mask a cleared line edit still holds the mask's separators. The mask
    // therefore comes off first and is put back last, ready for the next ID.
    ui->MaskEdBoxVivirozPID->setInputMask(QString());
    ui->MaskEdBoxVivirozPID->clear();
    ui->MaskEdBoxVivirozPID->setMask(MaskEdBox::citizenIdMask());
}

void frmFollow::ClearForm()
{
    ui->txtVisit->clear();
    clearIdBox();
    ui->chkProblem_0->setChecked(false);
    ui->chkProblem_1->setChecked(false);
    ui->cmbType->setCurrentIndex(-1);
    // The box also takes typed text that matches no item, so the text is emptied as well as the
    // index.
    ui->cmbType->setEditText(QString());
}

bool frmFollow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ui->MaskEdBoxVivirozPID && event->type() == QEvent::FocusOut && isLeaving(event))
        MaskEdBoxVivirozPID_LostFocus();
    // The event is passed on, not swallowed, so that the box still does its own focus-out work.
    return QWidget::eventFilter(watched, event);
}

void frmFollow::MaskEdBoxVivirozPID_LostFocus()
{
    // Putting the focus back must not start the check again.
    if (m_checkingId)
        return;
    // Resets the flag on every way out, the early returns included; a flag left set would switch
    // the check off for good.
    const QScopedValueRollback<bool> guard(m_checkingId, true);

    const QString id = idAsRead();
    // An untouched box may be left freely. A partly filled one goes on to the look-up with its
    // blanks.
    if (id.trimmed().isEmpty())
        return;
    bool fitted = false;
    try {
        fitted = FollowUpRecords::hasFittingCase(id);
    } catch (const Db::Error& error) {
        box(QStringLiteral("ไม่สามารถตรวจสอบข้อมูลการใส่ฟันได้ กรุณาลองใหม่อีกครั้ง\r\n") + error.message(),
            Msg::OKOnly | Msg::Critical);
        // A failed look-up proves nothing about the person, so the ID stays and the focus is not
        // pulled back.
        return;
    }
    if (fitted)
        return;
    box(FollowUpRecords::notFittedMessage(), Msg::OKOnly | Msg::Critical);
    clearIdBox();
    ui->MaskEdBoxVivirozPID->setFocus(Qt::OtherFocusReason);
}

void frmFollow::cmdRecord_Click()
{
    FollowUpEntry entry;
    entry.idAsRead = idAsRead();
    entry.visitText = ui->txtVisit->text();
    entry.followUpDate = ui->DTPickerFollowDate->date();
    entry.adjusted = ui->chkProblem_0->isChecked();
    entry.advised = ui->chkProblem_1->isChecked();
    // A blank is no service form. A text that is an item's, typed or
    // chosen, is that item; an item chosen and then typed over is not.
    entry.serviceText = ui->cmbType->currentText().trimmed();
    // The search ignores case and gives -1 when no item has this text.
    entry.serviceIndex = ui->cmbType->findText(ui->cmbType->currentText(), Qt::MatchFixedString);
    entry.dentist = ui->txtPhysician->text();

    FollowUpRecords::Outcome outcome;
    try {
        outcome = FollowUpRecords().record(entry, CupCode, Clock::today());
    } catch (const Db::Error& error) {
        // Nothing was stored: keep the entries and say so.
        box(QStringLiteral("บันทึกผลการ Follow up ไม่สำเร็จ ข้อมูลยังไม่ถูกบันทึก กรุณาลองใหม่อีกครั้ง\r\n") + error.message(),
            Msg::OKOnly | Msg::Critical);
        return;
    }

    using Kind = FollowUpRecords::Outcome::Kind;
    using Field = FollowUpRecords::Field;
    switch (outcome.kind) {
    // Ends without any message, and the entries stay on the screen.
    case Kind::Ignored:
        return;
    case Kind::NotFitted:
        box(outcome.message, Msg::OKOnly | Msg::Critical);
        clearIdBox();
        ui->MaskEdBoxVivirozPID->setFocus(Qt::OtherFocusReason);
        return;
    case Kind::Refused:
        box(outcome.message, Msg::OKOnly | Msg::Information);
        switch (outcome.focus) {
        case Field::Id:
            ui->MaskEdBoxVivirozPID->setFocus(Qt::OtherFocusReason);
            break;
        case Field::Visit:
            ui->txtVisit->setFocus(Qt::OtherFocusReason);
            // With the old text selected, the next key typed replaces it.
            ui->txtVisit->selectAll();
            break;
        case Field::ServiceType:
            ui->cmbType->setFocus(Qt::OtherFocusReason);
            break;
        case Field::Problem:
            // The focus stays where it is.
            break;
        }
        return;
    case Kind::Saved:
    // A duplicate ends like a saved visit: only the message differs, and the form is emptied for
    // the next person.
    case Kind::Duplicate:
        box(outcome.message, Msg::OKOnly | Msg::Information);
        ClearForm();
        // The next visit starts at the ID box: left on the button, the
        // digits typed next would go nowhere.
        ui->MaskEdBoxVivirozPID->setFocus(Qt::OtherFocusReason);
        return;
    }
}

void frmFollow::cmdExit_Click()
{
    unloadWindow(this);
}
