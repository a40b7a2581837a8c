/*
 * Runs the shared part of an export window: filling its lists, picking a past export day, and
 * locking the controls while a run goes on. open() keeps the window's fill function, and the event
 * filter calls it again when the window is chosen from the menu. m_running is the state most paths
 * consult: picking, listing again and closing all do nothing while it is set. Message box answers
 * go through remember() into the program-wide MsgResult.
 */
#include "exchange/ExportWindowCore.h"

#include "exchange/DFile.h"
#include "exchange/ExportDatePicker.h"
#include "exchange/ExportDays.h"
#include "platform/BuddhistDateEdit.h"
#include "platform/Clock.h"
#include "platform/Database.h"
#include "platform/MessageBox.h"
#include "platform/ThaiDate.h"
#include "shell/EnterMovesFocus.h"
#include "shell/ProgramState.h"
#include "shell/SharedRoutines.h"
#include "shell/WindowRegistry.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScopedValueRollback>

namespace exchange {

ExportWindowCore::ExportWindowCore(const Controls& controls)
    : m_controls(controls)
{
    QLabel* warning = m_controls.lblWarning;
    QFont warningFont = warning->font();
    warningFont.setPointSizeF(14.25);
    warning->setFont(warningFont);
    // The label keeps its room while hidden: showing it moves nothing.
    QSizePolicy keepRoom = warning->sizePolicy();
    keepRoom.setRetainSizeWhenHidden(true);
    warning->setSizePolicy(keepRoom);
    warning->hide();
    // Kept because sayProgress() overwrites the label; setRunning(false) puts this text back.
    m_warningCaption = warning->text();
    enterMovesFocus(m_controls.txtDue);
    enterMovesFocus(m_controls.DTPickerPayDate);
    m_controls.window->installEventFilter(this);
}

void ExportWindowCore::remember(int answer)
{
    MsgResult = QString::number(answer);
}

void ExportWindowCore::open(const std::function<void()>& fillLists)
{
    m_fillLists = fillLists;
    // Cleared before the lists are filled, so that a fill function asking chosenDate() gets new
    // rows and not an earlier day's.
    m_chosenDate.reset();
    CenterForm(m_controls.window);
    fillLists();
    m_controls.DTPickerPayDate->setDate(Clock::today());
    ExportHistoryMode = QString();
}

void ExportWindowCore::listAgain()
{
    // Before open() there is no fill function, and calling an empty std::function throws.
    if (m_running || !m_fillLists)
        return;
    // Tells proposePeriod() that this is a repeat; the flag falls back even if filling throws.
    const QScopedValueRollback<bool> again(m_listingAgain, true);
    m_fillLists();
}

void ExportWindowCore::proposePeriod(const std::function<void()>& draw)
{
    // Where `draw` books through PeriodCounter::bookNext, each call uses up a number, so a repeat
    // draws only for an empty box.
    if (m_listingAgain && !period().isEmpty())
        return;
    draw();
}

bool ExportWindowCore::beginPick(const QString& mode)
{
    if (m_running)
        return false;
    // Set before pickPastExport builds the picker, and kept even if no day is picked.
    ExportHistoryMode = mode;
    return true;
}

bool ExportWindowCore::takePick(ExportDatePicker& picker)
{
    // The picker holds pointers to these two locals, so it must not be used after this method
    // returns; pickPastExport destroys it straight away.
    txtClass code;
    txtClass name;
    picker.ServicePointCode = &code;
    picker.ServicePointName = &name;
    picker.conn = m_conn;
    picker.exec();
    if (name.txt.isEmpty())
        return false;
    // The day comes back as long-date text and is parsed again. If that fails, the day chosen
    // before stays.
    const QDate picked = parseLongDate(name.txt);
    if (!picked.isValid())
        return false;
    m_chosenDate = picked;
    remember(Msg::box(QStringLiteral("ระบบจะแสดงข้อมูลการส่งออก ณ วันที่ ") + ThaiDate::longDate(picked)
                          + QStringLiteral(" ให้ท่านทราบ       "),
                      Msg::OKOnly | Msg::Information, QStringLiteral("แสดงข้อมูลส่งออก")));
    return true;
}

bool ExportWindowCore::readList(const std::function<qsizetype()>& read, const QString& emptyMessage)
{
    qsizetype count = 0;
    // Only database errors become a message here; any other exception passes on to the caller.
    try {
        count = read();
    } catch (const Db::Error& e) {
        showError(e.message());
        return false;
    }
    if (count > 0)
        return true;
    remember(Msg::box(emptyMessage, Msg::OKOnly | Msg::Information, QStringLiteral("ไม่พบข้อมูล")));
    return false;
}

QString ExportWindowCore::period() const
{
    return m_controls.txtDue->text();
}

QDate ExportWindowCore::exportDate() const
{
    return m_controls.DTPickerPayDate->date();
}

bool ExportWindowCore::periodGiven()
{
    if (!period().isEmpty())
        return true;
    remember(Msg::box(QStringLiteral("กรุณากรอกงวดที่ส่งรายงาน   "), Msg::OKOnly | Msg::Information,
                      QStringLiteral("คำเตือน")));
    m_controls.txtDue->setFocus();
    return false;
}

void ExportWindowCore::setRunning(bool running)
{
    m_running = running;
    // A copy, so that adding the two boxes does not lengthen the stored command list at each run.
    QList<QWidget*> controls = m_controls.commands;
    controls << m_controls.txtDue << m_controls.DTPickerPayDate;
    // The end of a run enables every one of these, including a command that was disabled for
    // another reason before it.
    for (QWidget* w : controls)
        w->setEnabled(!running);
    // The run is over, whichever way it ended: the waiting text goes, and
    // the next run starts with it as designed rather than with this run's
    // last count.
    if (!running) {
        m_controls.lblWarning->hide();
        m_controls.lblWarning->setText(m_warningCaption);
    }
}

bool ExportWindowCore::run(const std::function<void()>& run)
{
    setRunning(true);
    const auto failure = runExport(run);
    // Unlocked before the failure is said, so the waiting text is already gone when the message
    // box appears.
    setRunning(false);
    if (failure)
        sayFailure(*failure);
    return !failure;
}

void ExportWindowCore::showWarning()
{
    m_controls.lblWarning->show();
    // show() alone would paint only once the event loop runs, which the coming work holds up.
    m_controls.lblWarning->repaint();
}

void ExportWindowCore::sayProgress(const QString& text)
{
    m_controls.lblWarning->setText(text);
    repaintDuringRun();
}

void ExportWindowCore::repaintDuringRun()
{
    // Qt keeps the held-back clicks and keys and delivers them later. Other events still run here,
    // a close request among them, which is why eventFilter() refuses it.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void ExportWindowCore::sayFailure(const ExportFailure& failure)
{
    if (failure.refused)
        remember(Msg::box(failure.message, Msg::OKOnly | Msg::Exclamation, QStringLiteral("คำเตือน")));
    else
        showError(failure.message);
}

void ExportWindowCore::showError(const QString& description)
{
    remember(Msg::box(QStringLiteral("มีข้อผิดพลาดเกิดขึ้น") + QStringLiteral("\r\n") + description,
                      Msg::OKOnly | Msg::Critical));
}

void ExportWindowCore::close()
{
    if (!m_running)
        unloadWindow(m_controls.window);
}

bool ExportWindowCore::eventFilter(QObject* watched, QEvent* event)
{
    // A run in progress holds the export's transaction: it ends it itself.
    if (watched == m_controls.window && event->type() == QEvent::Close && m_running) {
        // Close events start out accepted, so swallowing the event is not enough: without ignore()
        // Qt would still close the window.
        event->ignore();
        return true;
    }
    if (watched == m_controls.window && event->type() == WindowRegistry::chosenAgainEvent()) {
        // Handled even during a run, when listAgain() returns without doing anything.
        listAgain();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace exchange
