/*
 * Drives the export windows through the window registry as a menu would: seed rows, open a window,
 * press its buttons, then look at the grid, the recorded message boxes, the files and the marks.
 * Opening fills the list and proposes a period number taken from a counter in the main database.
 * Pressing export runs with the period, date and chosen day the window holds, and a finished run
 * closes it. Closed windows are destroyed by a deferred delete, so the tests flush those events
 * and use a QPointer to see whether a window has gone.
 */
#include "ProgramFolderFixture.h"

#include "exchange/RegisterExchangeWindows.h"
#include "exchange/frmDentureExport.h"
#include "exchange/frmElderExamExport.h"
#include "exchange/frmMainDentureExport.h"
#include "platform/BuddhistDateEdit.h"
#include "platform/Clock.h"
#include "platform/Cp874.h"
#include "platform/Database.h"
#include "shell/MenuCommands.h"
#include "shell/ProgramState.h"
#include "shell/WindowRegistry.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

// The elderly export windows as the user meets them: opening by key, the
// examination export button, and what a refused or failed run leaves.
namespace {

const QDateTime kNow(QDate(2011, 5, 10), QTime(14, 7, 30));
// The name for the day in kNow, with month 5 and day 10 unpadded; the two constants have to change
// together.
const QString kName = QStringLiteral("Denture10701800012011510F1");

// Searches all levels below the widget by object name, so the names used in these tests are part
// of what the windows must keep. A missing child is reported by name before null is returned.
template <typename T>
T* child(QWidget* w, const char* name)
{
    T* c = w->findChild<T*>(QLatin1String(name));
    EXPECT_NE(c, nullptr) << name;
    return c;
}

QStringList filesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

} // namespace

// Works on windows that live in a registry shared by the whole process, so set-up starts each test
// with no window left open and the exchange windows registered again.
class ElderlyExportWindowTest : public ProgramFolderFixture {
protected:
    // The registry outlives a single test, hence clear() before registering. The clock is fixed
    // before any window opens, because the date box takes its first value from today.
    void SetUp() override
    {
        ProgramFolderFixture::SetUp();
        setUpInstallation();
        Clock::setFixed(kNow);
        WindowRegistry::instance().clear();
        registerExchangeWindows();
    }

    // Names neither Age nor FlagDelete, so those columns get whatever the table gives them. Errors
    // leave here as exceptions and end the test.
    void elder(const QString& pid, const QVariant& flag = 0, const QVariant& exportDate = QVariant())
    {
        Db::exec(controlDb(),
                 QStringLiteral("INSERT INTO GeneralHistory (PID, Name, CUP_Code, ExamDate, ExportFlag, ExportDate) "
                                "VALUES (?, 'นางมา ดี', '10701', '2011-05-02', ?, ?)"),
                 {pid, flag, exportDate});
    }
    QVariant valuec(const QString& query) const
    {
        const auto v = Db::scalar(controlDb(), query);
        return v ? *v : QVariant();
    }

    // The window a menu key opens at this installation, or null.
    QWidget* openByKey(const QString& key, bool office)
    {
        // The same key may resolve differently at a unit and at the office. A key that resolves to
        // anything but Open never reaches the registry, so no window is created for it.
        const MenuCommands::Action a = MenuCommands::resolve(key, office);
        if (a.kind != MenuCommands::Kind::Open)
            return nullptr;
        return WindowRegistry::instance().open(a.window);
    }

    // Gives the window already open if there is one, otherwise a new one; the cast gives null if
    // the registry returns another type.
    frmElderExamExport* openExam()
    {
        return qobject_cast<frmElderExamExport*>(WindowRegistry::instance().open("frmElderExamExport"));
    }
    // Both unit windows give their export button this same object name, so the helper serves
    // either.
    void press(QWidget* w) { QTest::mouseClick(child<QPushButton>(w, "cmdExportGeneralHistory"), Qt::LeftButton); }
    // A test body does not return to an event loop, so a closed window would linger. Delivering
    // the deferred deletes here is what turns a QPointer null, and calling it after a refused run
    // proves that the window was not closed.
    void deleteClosed() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
};

// The main window belongs to the office alone, and the refused key must leave no window behind in
// the registry. The two others open at both places.
TEST_F(ElderlyExportWindowTest, KeysOpenTheirWindowsWhereTheyBelongAndReuseAnOpenOne)
{
    EXPECT_EQ(openByKey("keyMainDentureExport", false), nullptr);
    EXPECT_EQ(WindowRegistry::instance().find("frmMainDentureExport"), nullptr);
    for (bool office : {false, true}) {
        EXPECT_NE(qobject_cast<frmElderExamExport*>(openByKey("keyElderExamExport", office)), nullptr);
        EXPECT_NE(qobject_cast<frmDentureExport*>(openByKey("keyDentureExport", office)), nullptr);
    }
    auto* main = qobject_cast<frmMainDentureExport*>(openByKey("keyMainDentureExport", true));
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->windowTitle(), "ส่งออกข้อมูลการตรวจเชิงรุกให้Olvane");
    auto* tabs = child<QTabWidget>(main, "SSTab1");
    EXPECT_EQ(tabs->tabText(0), "ตรวจเชิงรุก");
    EXPECT_EQ(tabs->tabText(1), "ตรวจเชิงรับ");
    // Three steps up from the grid: the tab's page, the stacked widget inside QTabWidget, then the
    // tab widget itself. This holds only while the grid lies directly on its page.
    EXPECT_EQ(child<QTableWidget>(tabs->widget(0), "MSFlexGridAll")->parentWidget()->parentWidget()->parentWidget(),
              tabs);
    EXPECT_NE(child<QTableWidget>(tabs->widget(1), "MSFlexGridAllDenture"), nullptr);

    // Opened: today's date, no day chosen, the label hidden; used again
    // the key shows the same window as it was.
    QWidget* w = openByKey("keyElderExamExport", false);
    EXPECT_EQ(w->windowTitle(), "ส่งออกข้อมูลการตรวจสุขภาพช่องปากผู้สูงอายุ(ตรวจเชิงรุก)");
    EXPECT_EQ(child<QPushButton>(w, "cmdExportGeneralHistory")->text(), "ส่งออกข้อมูลการตรวจฟัน");
    EXPECT_TRUE(child<QLabel>(w, "lblWarning")->isHidden());
    auto* date = child<BuddhistDateEdit>(w, "DTPickerPayDate");
    EXPECT_EQ(date->date(), QDate(2011, 5, 10));
    // Values that a freshly opened window would not show, so finding them again after the second
    // open proves that the window was reused and not reset.
    date->setDate(QDate(2011, 4, 1));
    child<QLineEdit>(w, "txtDue")->setText("7");
    EXPECT_EQ(openByKey("keyElderExamExport", false), w);
    EXPECT_EQ(date->date(), QDate(2011, 4, 1));
    EXPECT_EQ(child<QLineEdit>(w, "txtDue")->text(), "7");
    EXPECT_EQ(child<QPushButton>(openByKey("keyDentureExport", false), "cmdExportGeneralHistory")->text(),
              "ส่งออกข้อมูลการใส่ฟัน");
}

// Each unit window opened while nothing waits says so and stays open; once
// a record waits again (a correction saved), the window chosen again from
// the menu lists it with a period, and its export sends it.
TEST_F(ElderlyExportWindowTest, ChosenAgainFromTheMenuAWindowListsWhatWaitsNow)
{
    struct Case {
        const char* window;
        const char* table;
    };
    // Both tables start with one row already sent, flag 1, so the first opening of either window
    // finds nothing. The dates of 1 May let the final check see that the new export date replaced
    // them.
    Db::exec(controlDb(), "INSERT INTO GeneralHistoryInsert (PID, Name, InsertDate, ExportFlag, ExportDate, "
                          "FlagDelete, DentureType) VALUES ('3000000000001', 'นายชม ดี', '2011-05-03', 1, "
                          "'2011-05-01', '1', '02')");
    elder("1000000000001", 1, "2011-05-01");
    for (const Case& c : {Case{"frmElderExamExport", "GeneralHistory"}, Case{"frmDentureExport", "GeneralHistoryInsert"}}) {
        SCOPED_TRACE(c.window);
        boxes().clear();
        // The QPointer serves twice: the second open must return this same object, and after the
        // export it must turn null.
        QPointer<QWidget> w = WindowRegistry::instance().open(c.window);
        ASSERT_TRUE(w);
        ASSERT_EQ(boxes().calls().size(), 1);
        EXPECT_EQ(boxes().calls()[0].title, "ไม่พบข้อมูล");
        auto* grid = child<QTableWidget>(w, "MSFlexGridAll");
        auto* due = child<QLineEdit>(w, "txtDue");
        EXPECT_EQ(grid->rowCount(), 0);
        EXPECT_TRUE(due->text().isEmpty());

        // Flag 0 makes the row wait again, while its old export date stays. Selection must
        // therefore go by the flag and not by an empty date.
        Db::exec(controlDb(), QStringLiteral("UPDATE %1 SET ExportFlag = 0").arg(QLatin1String(c.table)));
        boxes().clear();
        // Opening a window that is already open lists the rows afresh, and since there is now one,
        // no box appears. Only at this point is a number proposed: each of the two windows has its
        // own counter, so both go from 0 to 1.
        EXPECT_EQ(WindowRegistry::instance().open(c.window), w);
        EXPECT_TRUE(boxes().calls().isEmpty());
        ASSERT_EQ(grid->rowCount(), 1);
        EXPECT_EQ(due->text(), "1");

        press(w);
        ASSERT_FALSE(boxes().calls().isEmpty());
        EXPECT_EQ(boxes().calls()[0].title, "ส่งออกข้อมูล");
        EXPECT_TRUE(boxes().calls()[0].prompt.contains(QStringLiteral("งวดที่ 1 ชื่อแฟ้ม ")))
            << boxes().calls()[0].prompt.toStdString();
        // The flag went from 0 to 1 again and the date moved from 1 May to the day of this run.
        EXPECT_EQ(valuec(QStringLiteral("SELECT ExportFlag || ' ' || ExportDate FROM %1").arg(QLatin1String(c.table))),
                  "1 2011-05-10");
        deleteClosed();
        EXPECT_FALSE(w);
    }
}

// An empty period stops the export before anything is written or marked and leaves the window open
// for another try; a single blank is accepted.
TEST_F(ElderlyExportWindowTest, AnEmptyPeriodIsRefusedAndABlankPasses)
{
    elder("1000000000001");
    QPointer<frmElderExamExport> w = openExam();
    ASSERT_TRUE(w);
    w->show();
    // hasFocus() needs an active window, so the window is shown and activated first. Focus then
    // goes to another button, so that finding it in the period box afterwards shows the refusal
    // put it there.
    QApplication::setActiveWindow(w);
    auto* due = child<QLineEdit>(w, "txtDue");
    due->clear();
    child<QPushButton>(w, "cmdChecking")->setFocus();
    press(w);
    ASSERT_EQ(boxes().calls().size(), 1);
    EXPECT_EQ(boxes().last(), QStringLiteral("กรุณากรอกงวดที่ส่งรายงาน   "));
    EXPECT_EQ(boxes().calls()[0].title, "คำเตือน");
    EXPECT_EQ(boxes().calls()[0].flags, Msg::OKOnly | Msg::Information);
    // The answer to the box is also left in this global, as text.
    EXPECT_EQ(MsgResult, "1");
    EXPECT_TRUE(due->hasFocus());
    EXPECT_TRUE(filesIn(path("ExportDenture")).isEmpty());
    EXPECT_EQ(valuec("SELECT ExportFlag FROM GeneralHistory"), 0);
    deleteClosed();
    EXPECT_TRUE(w);

    // Two characters typed at most; a blank is a period.
    QTest::keyClicks(due, "123");
    // The limit of two applies to typing only. A number proposed by the program may be longer, as
    // when 99 is followed by 100.
    EXPECT_EQ(due->text(), "12");
    due->clear();
    QTest::keyClicks(due, " ");
    boxes().clear();
    press(w);
    ASSERT_EQ(boxes().calls().size(), 1);
    // The period is the blank itself, set between two blanks of the message, so three stand in a
    // row.
    EXPECT_TRUE(boxes().last().contains(QStringLiteral("งวดที่   ชื่อแฟ้ม ") + kName)) << boxes().last().toStdString();
}

// The whole path of one successful export: the state during the run, the box, both files, the
// marks and the closing. The second row, sent in April, must come through unchanged.
TEST_F(ElderlyExportWindowTest, OnePendingRowIsSentMarkedAndTheWindowCloses)
{
    elder("1000000000001");
    elder("1000000000002", 1, "2011-04-01");
    QPointer<frmElderExamExport> w = openExam();
    ASSERT_TRUE(w);
    child<QLineEdit>(w, "txtDue")->setText("3");
    // A day other than today, to keep the two apart: 9 May goes into the marks, while the file
    // name and the record still carry 10 May.
    child<BuddhistDateEdit>(w, "DTPickerPayDate")->setDate(QDate(2011, 5, 9));
    // During the run (the window repaints once rows are found): the label
    // shows, the commands are off and closing is ignored.
    bool sawRun = false;
    // The timer fires only when events are processed, so it can run its checks only from inside
    // the export. Without sawRun, a run that never processed events would skip them all and still
    // pass.
    QTimer::singleShot(0, w, [&] {
        sawRun = true;
        EXPECT_FALSE(child<QLabel>(w, "lblWarning")->isHidden());
        for (const char* name : {"cmdExportGeneralHistory", "cmdExportHistory", "cmdChecking", "cmdPatientHistoryExit"})
            EXPECT_FALSE(child<QPushButton>(w, name)->isEnabled()) << name;
        EXPECT_FALSE(w->close());
    });
    press(w);
    EXPECT_TRUE(sawRun);
    ASSERT_EQ(boxes().calls().size(), 1);
    EXPECT_EQ(boxes().last(), "ส่งออกข้อมูลตรวจสุขภาพช่องปากผู้สูงอายุ (ตรวจเชิงรุก) งวดที่ 3 ชื่อแฟ้ม " + kName
                                  + " เรียบร้อยแล้ว (ชื่อไฟล์+ปี+เดือน+วัน)");
    EXPECT_EQ(boxes().calls()[0].title, "ส่งออกข้อมูล");
    EXPECT_EQ(boxes().calls()[0].flags, Msg::OKOnly | Msg::Information);
    for (const char* folder : {"ExportDenture", "ExportDentureHistory"}) {
        QFile f(path(folder) + "/" + kName);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << folder;
        const QStringList lines = cp874::decode(f.readAll()).split("\r\n");
        // Each of the four lines ends in CR LF, so the split gives a fifth, empty piece.
        ASSERT_EQ(lines.size(), 5) << folder; // four lines, each ended
        EXPECT_TRUE(lines[1].startsWith("1000000000001@")) << lines[1].toStdString();
        // The stamp is 2011, 05, 10 and period 3. The flag is 0 and the old export date empty, as
        // they were before the marking.
        EXPECT_TRUE(lines[1].endsWith("@2/5/2554@0@@1@@@@@@10/5/2554@201105103@")) << lines[1].toStdString();
        EXPECT_EQ(lines[2], "");
        EXPECT_EQ(lines[3], "ส่งข้อมูลรวมทั้งสิ้น 1 ราย");
    }
    // One row has the chosen 9 May, the other its old date of 1 April.
    EXPECT_EQ(valuec("SELECT group_concat(ExportFlag || ' ' || ExportDate, ', ') FROM GeneralHistory"),
              "1 2011-05-09, 1 2011-04-01");
    deleteClosed();
    EXPECT_FALSE(w);
}

TEST_F(ElderlyExportWindowTest, NothingPendingClosesTheWindowWithoutAFile)
{
    elder("1000000000002", 1, "2011-04-01");
    QPointer<frmElderExamExport> w = openExam();
    // Opening said that nothing waits; the press says nothing more.
    ASSERT_EQ(boxes().calls().size(), 1);
    boxes().clear();
    // Nothing was proposed at opening, so the box is filled by hand; otherwise the press would end
    // in the refusal of an empty period instead of reaching the search for rows.
    child<QLineEdit>(w, "txtDue")->setText("3");
    press(w);
    EXPECT_TRUE(boxes().calls().isEmpty());
    EXPECT_TRUE(filesIn(path("ExportDenture")).isEmpty());
    deleteClosed();
    EXPECT_FALSE(w);
}

// With a day chosen the waiting row is not sent: the first row goes from Null to 1 and the second
// stays at 0. The day is set directly here, without the picker.
TEST_F(ElderlyExportWindowTest, AChosenDayIsSentAgain)
{
    elder("1000000000001", QVariant(), "2011-04-01");
    elder("1000000000002");
    QPointer<frmElderExamExport> w = openExam();
    w->chooseExportDate(QDate(2011, 4, 1));
    child<QLineEdit>(w, "txtDue")->setText("3");
    press(w);
    // group_concat leaves out Nulls, so ifnull keeps an unmarked row visible in the result.
    EXPECT_EQ(valuec("SELECT group_concat(ifnull(ExportFlag, 'null'), ', ') FROM GeneralHistory"), "1, 0");
    deleteClosed();
    // The window has to be gone before the next open, because the registry would otherwise hand
    // back the same one with its day still chosen.
    EXPECT_FALSE(w);
    // Opened afresh: no day chosen.
    EXPECT_FALSE(openExam()->chosenExportDate().has_value());
}

// Two failures in the same window, one from the database and one from a missing folder. Each must
// show one box, leave the row at flag 0 and keep the window usable, which the second press relies
// on.
TEST_F(ElderlyExportWindowTest, AFailedRunShowsTheErrorAndKeepsTheWindowAndTheEarlierFile)
{
    elder("1000000000001");
    for (const char* folder : {"ExportDenture", "ExportDentureHistory"}) {
        QFile f(path(folder) + "/" + kName);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("earlier\r\n");
    }
    QPointer<frmElderExamExport> w = openExam();
    child<QLineEdit>(w, "txtDue")->setText("3");

    // Created after the window is open, so the failure can come only from the export's own update.
    // The text raised by the trigger must reach the user inside the error box.
    Db::exec(controlDb(), "CREATE TRIGGER NoMark BEFORE UPDATE ON GeneralHistory BEGIN SELECT RAISE(ABORT, 'ล็อก'); END");
    press(w);
    ASSERT_EQ(boxes().calls().size(), 1);
    EXPECT_TRUE(boxes().last().startsWith(QStringLiteral("มีข้อผิดพลาดเกิดขึ้น\r\n")));
    EXPECT_TRUE(boxes().last().contains(QStringLiteral("ล็อก")));
    EXPECT_EQ(boxes().calls()[0].flags, Msg::OKOnly | Msg::Critical);
    EXPECT_EQ(valuec("SELECT ExportFlag FROM GeneralHistory"), 0);
    // No numbered copy and no temporary file may remain beside the earlier one.
    for (const char* folder : {"ExportDenture", "ExportDentureHistory"})
        EXPECT_EQ(filesIn(path(folder)), QStringList({kName})) << folder;
    deleteClosed();
    ASSERT_TRUE(w);
    // The run disables the commands while it works, so a failure has to enable them again, or the
    // user could neither retry nor leave.
    EXPECT_TRUE(child<QPushButton>(w, "cmdPatientHistoryExit")->isEnabled());
    EXPECT_TRUE(child<QPushButton>(w, "cmdExportGeneralHistory")->isEnabled());

    // A missing folder: refused with its message.
    Db::exec(controlDb(), "DROP TRIGGER NoMark");
    // The period box still holds 3 and the trigger is gone, so the missing folder is the one thing
    // left to stop this press.
    ASSERT_TRUE(QDir(path("ExportDenture")).removeRecursively());
    boxes().clear();
    press(w);
    ASSERT_EQ(boxes().calls().size(), 1);
    EXPECT_TRUE(boxes().last().startsWith(QStringLiteral("ไม่พบโฟลเดอร์ "))) << boxes().last().toStdString();
    EXPECT_EQ(valuec("SELECT ExportFlag FROM GeneralHistory"), 0);
    deleteClosed();
    EXPECT_TRUE(w);

    // The close button closes it.
    QTest::mouseClick(child<QPushButton>(w, "cmdPatientHistoryExit"), Qt::LeftButton);
    deleteClosed();
    EXPECT_FALSE(w);
}

namespace {

// A cell without an item counts as empty text, so the list always has one entry per row and its
// length checks the row count too.
QStringList gridColumn(QTableWidget* grid, int c)
{
    QStringList out;
    for (int r = 0; r < grid->rowCount(); ++r)
        out << (grid->item(r, c) ? grid->item(r, c)->text() : QString());
    return out;
}

// Columns without a header item give an empty text, which keeps the positions in the list equal to
// the column numbers.
QStringList headings(QTableWidget* grid)
{
    QStringList out;
    for (int c = 0; c < grid->columnCount(); ++c)
        out << (grid->horizontalHeaderItem(c) ? grid->horizontalHeaderItem(c)->text() : QString());
    return out;
}

// Clicks the first offered day of the modal picker, or closes it unpicked.
void answerPicker(bool pick, bool* answered)
{
    // Must be called before the click that opens the picker. The modal dialog holds that click
    // until it is closed, and the timer fires within the dialog's own event loop. The flag is set
    // through a pointer, so it has to outlive the dialog; it stays false if no dialog was found.
    QTimer::singleShot(0, [=] {
        auto* picker = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(picker, nullptr);
        auto* grid = picker->findChild<QTableWidget*>("MSFlexGridAll");
        // With no day on offer the picker is rejected even when a pick was asked for, so the
        // dialog cannot stay open and hang the test.
        if (pick && grid->rowCount() > 0)
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                              grid->visualItemRect(grid->item(0, 2)).center());
        else
            picker->reject();
        *answered = true;
    });
}

} // namespace

// With nothing waiting, each window reports it in its own words, shows an empty list that still
// has headings, and leaves the period empty. Neither counter may move, or numbers would be used up
// by just opening a window.
TEST_F(ElderlyExportWindowTest, OpeningWithNothingPendingSaysSoAndProposesNoNumber)
{
    for (const char* name : {"frmElderExamExport", "frmDentureExport"}) {
        boxes().clear();
        QWidget* w = WindowRegistry::instance().open(name);
        ASSERT_EQ(boxes().calls().size(), 1) << name;
        EXPECT_EQ(boxes().calls().at(0).title, "ไม่พบข้อมูล");
        EXPECT_EQ(boxes().last(), QString(name) == "frmDentureExport"
                                      ? QStringLiteral("ไม่พบข้อมูลการใส่ฟันที่จะต้องทำการส่งออก     ")
                                      : QStringLiteral("ไม่พบข้อมูลการตรวจฟัน(เชิงรุก)ที่จะต้องทำการส่งออก     "));
        auto* grid = child<QTableWidget>(w, "MSFlexGridAll");
        EXPECT_EQ(grid->rowCount(), 0);
        EXPECT_EQ(headings(grid).at(1), "ลำดับ");
        EXPECT_TRUE(child<QLineEdit>(w, "txtDue")->text().isEmpty());
    }
    EXPECT_EQ(Db::scalar(mainDb(), "SELECT GeneralDentureMaxNumber || '/' || GeneralMaxNumber FROM MaxNumber")->toString(),
              "0/0");
}

TEST_F(ElderlyExportWindowTest, OpeningListsTheWaitingRowsAndProposesTheNextNumber)
{
    // Two different starting values show which counter each window uses: the examination window
    // goes from 99 to 100, the denture window from 5 to 6.
    Db::exec(mainDb(), "UPDATE MaxNumber SET GeneralDentureMaxNumber = 99, GeneralMaxNumber = 5");
    elder("1000000000001");
    elder("1000000000002", 1, "2011-04-01");
    Db::exec(controlDb(), "INSERT INTO GeneralHistoryInsert (PID, Name, InsertDate, ExportFlag, FlagDelete, "
                          "DentureType) VALUES ('3000000000001', 'นายชม ดี', '2011-05-03', 0, '1', '02')");
    frmElderExamExport* w = openExam();
    auto* grid = child<QTableWidget>(w, "MSFlexGridAll");
    EXPECT_EQ(headings(grid), QStringList({"", "ลำดับ", "PID", "วันที่ตรวจ", "ชื่อผู้สูงอายุ"}));
    // 1800 / 15 is 120 pixels. The check button lists with a narrower column of 100, so the width
    // also tells which of the two listings filled the grid.
    EXPECT_EQ(grid->columnWidth(2), 1800 / 15);
    ASSERT_EQ(grid->rowCount(), 1);
    EXPECT_EQ(grid->item(0, 1)->text(), "1");
    // The examination list groups the 13 digits as 1-4-5-2-1; the denture list below shows its PID
    // as stored.
    EXPECT_EQ(grid->item(0, 2)->text(), "1-0000-00000-00-1");
    EXPECT_EQ(grid->item(0, 4)->text(), "นางมา ดี");
    EXPECT_EQ(child<QLineEdit>(w, "txtDue")->text(), "100");
    // The number is stored at opening, not at export: it is used up even if the window is closed
    // without sending.
    EXPECT_EQ(Db::scalar(mainDb(), "SELECT GeneralDentureMaxNumber FROM MaxNumber")->toInt(), 100);

    QWidget* d = WindowRegistry::instance().open("frmDentureExport");
    auto* fit = child<QTableWidget>(d, "MSFlexGridAll");
    EXPECT_EQ(headings(fit), QStringList({"", "ลำดับ", "PID", "วันที่ใส่ฟัน", "ชื่อผู้ป่วย", "ชนิดฟันเทียม"}));
    ASSERT_EQ(fit->rowCount(), 1);
    EXPECT_EQ(fit->item(0, 2)->text(), "3000000000001");
    // The stored code '02' is shown as its description.
    EXPECT_EQ(fit->item(0, 5)->text(), "TP>16 ซี่");
    // The denture window advances the school window's pair.
    EXPECT_EQ(child<QLineEdit>(d, "txtDue")->text(), "6");
    EXPECT_EQ(Db::scalar(mainDb(), "SELECT GeneralMaxNumber || '/' || GeneralDentureMaxNumber FROM MaxNumber")->toString(),
              "6/100");
}

TEST_F(ElderlyExportWindowTest, ARefusedCounterIsReportedAndLeavesTheBoxAndTheRow)
{
    // A text that cannot be counted up. The error is reported and the value left as it was, but
    // the list is still filled, so a broken counter does not hide the waiting rows.
    Db::exec(mainDb(), "UPDATE MaxNumber SET GeneralDentureMaxNumber = 'x'");
    elder("1000000000001");
    frmElderExamExport* w = openExam();
    ASSERT_FALSE(boxes().calls().isEmpty());
    EXPECT_TRUE(boxes().last().startsWith(QStringLiteral("มีข้อผิดพลาดเกิดขึ้น")));
    EXPECT_TRUE(child<QLineEdit>(w, "txtDue")->text().isEmpty());
    EXPECT_EQ(child<QTableWidget>(w, "MSFlexGridAll")->rowCount(), 1);
    EXPECT_EQ(Db::scalar(mainDb(), "SELECT GeneralDentureMaxNumber FROM MaxNumber")->toString(), "x");
}

TEST_F(ElderlyExportWindowTest, TheOfficeWindowAdvancesTwiceAndChecksOnTheFirstTabOnly)
{
    // One row has an empty FlagEdit and the other a Null, and both must be listed. Neither row
    // sets ExportFlag, and the first is listed although it has an export date.
    Db::exec(controlDb(), "INSERT INTO GeneralHistory (PID, Name, ExamDate, FlagDelete, FlagEdit, ExportDate) "
                          "VALUES ('1000000000001', 'นางมา ดี', '2011-05-02', '1', '', '2011-04-01')");
    Db::exec(controlDb(), "INSERT INTO GeneralHistoryInsert (PID, Name, InsertDate, FlagDelete, FlagEdit) "
                          "VALUES ('3000000000001', 'นายชม ดี', '2011-05-03', '1', NULL)");
    auto* w = qobject_cast<frmMainDentureExport*>(WindowRegistry::instance().open("frmMainDentureExport"));
    ASSERT_NE(w, nullptr);
    // From 0 the counter advances twice during a single opening, so the box ends at 2.
    EXPECT_EQ(child<QLineEdit>(w, "txtDue")->text(), "2");
    auto* exams = child<QTableWidget>(w, "MSFlexGridAll");
    auto* fits = child<QTableWidget>(w, "MSFlexGridAllDenture");
    EXPECT_EQ(gridColumn(exams, 2), QStringList({"1-0000-00000-00-1"}));
    EXPECT_EQ(gridColumn(fits, 2), QStringList({"3000000000001"}));

    // Pressed twice to show that the check replaces the list instead of adding to it. The change
    // from the grouped PID to the plain one proves that the grid was filled again.
    for (int press = 0; press < 2; ++press) {
        QTest::mouseClick(child<QPushButton>(w, "cmdChecking"), Qt::LeftButton);
        EXPECT_EQ(gridColumn(exams, 1), QStringList({"1"}));
        EXPECT_EQ(gridColumn(exams, 2), QStringList({"1000000000001"}));
        EXPECT_EQ(headings(exams).at(3), "วันที่ตรวจ");
        EXPECT_EQ(exams->columnWidth(2), 1500 / 15);
    }
    // The second tab keeps its list, the first stays in front, and a check uses up no number.
    EXPECT_EQ(gridColumn(fits, 2), QStringList({"3000000000001"}));
    EXPECT_EQ(child<QTabWidget>(w, "SSTab1")->currentIndex(), 0);
    EXPECT_EQ(child<QLineEdit>(w, "txtDue")->text(), "2");
}

TEST_F(ElderlyExportWindowTest, APickedDayIsListedAndSentAndAnUnpickedPickerChangesNothing)
{
    // FlagDelete is set before the second row exists, so the update reaches only the first. The
    // two rows then differ in purpose: one sent on 1 April for the picker to offer, one still
    // waiting.
    elder("1000000000001", 1, "2011-04-01");
    Db::exec(controlDb(), "UPDATE GeneralHistory SET FlagDelete = '1'");
    elder("1000000000002");
    QPointer<frmElderExamExport> w = openExam();
    auto* grid = child<QTableWidget>(w, "MSFlexGridAll");
    EXPECT_EQ(gridColumn(grid, 2), QStringList({"1-0000-00000-00-2"}));
    EXPECT_EQ(child<QLineEdit>(w, "txtDue")->text(), "1");

    bool answered = false;
    // Counted before the picker opens, so that a cancelled pick can be shown to add no box; the
    // list and the chosen day must stay as well.
    const int before = boxes().calls().size();
    answerPicker(false, &answered);
    QTest::mouseClick(child<QPushButton>(w, "cmdExportHistory"), Qt::LeftButton);
    ASSERT_TRUE(answered);
    EXPECT_EQ(boxes().calls().size(), before);
    EXPECT_FALSE(w->chosenExportDate().has_value());
    EXPECT_EQ(gridColumn(grid, 2), QStringList({"1-0000-00000-00-2"}));

    answered = false;
    answerPicker(true, &answered);
    QTest::mouseClick(child<QPushButton>(w, "cmdExportHistory"), Qt::LeftButton);
    ASSERT_TRUE(answered);
    // The picker's mode is passed in a global, which still holds the value after the dialog has
    // closed.
    EXPECT_EQ(ExportHistoryMode.toString(), "3");
    EXPECT_EQ(boxes().last(), QStringLiteral("ระบบจะแสดงข้อมูลการส่งออก ณ วันที่ 1 เมษายน 2554 ให้ท่านทราบ       "));
    EXPECT_EQ(boxes().calls().last().title, "แสดงข้อมูลส่งออก");
    // The picked day's row replaces the waiting one in the list, and listing it proposes a new
    // number, so the period goes from 1 to 2.
    EXPECT_EQ(gridColumn(grid, 2), QStringList({"1-0000-00000-00-1"}));
    EXPECT_EQ(child<QLineEdit>(w, "txtDue")->text(), "2");
    // The check lists what the press sends: that day's row.
    QTest::mouseClick(child<QPushButton>(w, "cmdChecking"), Qt::LeftButton);
    EXPECT_EQ(gridColumn(grid, 2), QStringList({"1000000000001"}));

    press(w);
    // The row sent again goes from flag 1 to 2 and gets today's date; the waiting row is neither
    // sent nor marked.
    EXPECT_EQ(valuec("SELECT group_concat(ExportFlag || ':' || ifnull(ExportDate, ''), ', ') FROM GeneralHistory").toString(),
              "2:2011-05-10, 0:");
    deleteClosed();
    ASSERT_FALSE(w);
    EXPECT_FALSE(openExam()->chosenExportDate().has_value());
}

// The check in the denture window reads the tooth charts, not the denture rows it listed at
// opening, so the headings change even when no chart is found.
TEST_F(ElderlyExportWindowTest, TheDentureCheckListsTheToothChartsOrSaysNone)
{
    QWidget* w = WindowRegistry::instance().open("frmDentureExport");
    const QPoint where(40, 30);
    // A position set by hand, to show that the check leaves the window where the user put it.
    w->move(where);
    boxes().clear();
    QTest::mouseClick(child<QPushButton>(w, "cmdChecking"), Qt::LeftButton);
    EXPECT_EQ(boxes().last(), QStringLiteral("ไม่พบข้อมูลที่ท่านต้องการ     "));
    EXPECT_EQ(w->pos(), where);
    auto* grid = child<QTableWidget>(w, "MSFlexGridAll");
    EXPECT_EQ(headings(grid), QStringList({"", "ลำดับ", "PID", "วันที่ตรวจ", "#16", "#26", "#36", "#46"}));
    EXPECT_EQ(grid->rowCount(), 0);

    Db::exec(controlDb(), "INSERT INTO ToothExamination (PID, ExamDate, ExportFlag, FlagDelete, [16C], [16R], [16P]) "
                          "VALUES ('1000000000001', '2011-05-02', 0, '1', '1', '2', '3')");
    QTest::mouseClick(child<QPushButton>(w, "cmdChecking"), Qt::LeftButton);
    ASSERT_EQ(grid->rowCount(), 1);
    EXPECT_EQ(grid->item(0, 2)->text(), "1000000000001");
    // The three columns of tooth 16, C, R and P, share one cell, joined by slashes: 1, 2 and 3
    // give 1/2/3.
    EXPECT_EQ(grid->item(0, 4)->text(), "1/2/3");
}
