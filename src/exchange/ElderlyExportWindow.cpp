#include "exchange/ElderlyExportWindow.h"

#include "platform/BuddhistDateEdit.h"
#include "platform/Clock.h"
#include "platform/MessageBox.h"
#include "shell/EnterMovesFocus.h"
#include "shell/ProgramState.h"
#include "shell/SharedRoutines.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRegularExpressionValidator>

ElderlyExportWindow::ElderlyExportWindow(QWidget* parent)
    : QWidget(parent)
{
}

void ElderlyExportWindow::remember(int answer)
{
    MsgResult = QString::number(answer);
}

void ElderlyExportWindow::setUpControls()
{
    txtDue = findChild<QLineEdit*>(QStringLiteral("txtDue"));
    DTPickerPayDate = findChild<BuddhistDateEdit*>(QStringLiteral("DTPickerPayDate"));
    lblWarning = findChild<QLabel*>(QStringLiteral("lblWarning"));
    cmdExportGeneralHistory = findChild<QPushButton*>(QStringLiteral("cmdExportGeneralHistory"));
    cmdExportHistory = findChild<QPushButton*>(QStringLiteral("cmdExportHistory"));
    cmdChecking = findChild<QPushButton*>(QStringLiteral("cmdChecking"));
    cmdPatientHistoryExit = findChild<QPushButton*>(QStringLiteral("cmdPatientHistoryExit"));

    // The label keeps its room while hidden: showing it moves nothing.
    QSizePolicy keepRoom = lblWarning->sizePolicy();
    keepRoom.setRetainSizeWhenHidden(true);
    lblWarning->setSizePolicy(keepRoom);
    lblWarning->hide();
    // Two characters typed; a longer proposed period number is still shown
    // and taken whole (a length limit would cut it).
    txtDue->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("^.{0,2}$")), txtDue));
    enterMovesFocus(txtDue);
    enterMovesFocus(DTPickerPayDate);
    connect(cmdPatientHistoryExit, &QPushButton::clicked, this, &ElderlyExportWindow::cmdPatientHistoryExit_Click);
}

void ElderlyExportWindow::Form_Load()
{
    m_chosenDate.reset();
    CenterForm(this);
    fillLists();
    DTPickerPayDate->setDate(Clock::today());
    ExportHistoryMode = QString();
}

void ElderlyExportWindow::cmdPatientHistoryExit_Click()
{
    if (m_running)
        return;
    closeWindow();
}

void ElderlyExportWindow::closeWindow()
{
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->close();
    else
        close();
}

void ElderlyExportWindow::closeEvent(QCloseEvent* event)
{
    // A run in progress holds the export's transaction: it ends it itself.
    if (m_running) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

void ElderlyExportWindow::setRunning(bool running)
{
    m_running = running;
    for (QWidget* w : {static_cast<QWidget*>(cmdExportGeneralHistory), static_cast<QWidget*>(cmdExportHistory),
                       static_cast<QWidget*>(cmdChecking), static_cast<QWidget*>(cmdPatientHistoryExit),
                       static_cast<QWidget*>(txtDue), static_cast<QWidget*>(DTPickerPayDate)})
        w->setEnabled(!running);
}

void ElderlyExportWindow::repaintDuringRun()
{
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void ElderlyExportWindow::showError(const QString& description)
{
    remember(Msg::box(QStringLiteral("มีข้อผิดพลาดเกิดขึ้น") + QStringLiteral("\r\n") + description,
                      Msg::OKOnly | Msg::Critical));
}
