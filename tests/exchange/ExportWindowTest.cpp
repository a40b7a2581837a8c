/*
 * Tests the school export window and the functions beneath it against a real database and real
 * folders: the period counter, the pending list, the reset of marks and the picker of past export
 * days. The window is opened through the WindowRegistry and driven by clicks and keys; results are
 * read from its widgets, the recorded message boxes, the tables and the files. The clock is fixed,
 * because file names, marks and the proposed date follow from it. The failure cases share one
 * rule: a run that does not complete leaves no marks and no files, and the window stays open for
 * another try.
 */
#include "OtherProgramLock.h"
#include "ProgramFolderFixture.h"
#include "ReadOnlyPath.h"
#include "SmallDisk.h"
#include "LockEndingAfterBegin.h"
#include "TypeText.h"

#include "exchange/DFile.h"
#include "exchange/ExportDays.h"
#include "exchange/ExportList.h"
#include "exchange/RegisterExchangeWindows.h"
#include "exchange/frmExport.h"
#include "exchange/frmExportDate.h"
#include "exchange/frmNewExport.h"
#include "platform/BuddhistDateEdit.h"
#include "platform/Clock.h"
#include "platform/Database.h"
#include "shell/ProgramState.h"
#include "shell/WindowRegistry.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

using namespace exchange;

namespace {

// In the Buddhist years the window shows, this day is 4/5/2554 (2011 + 543). Hour and minute are
// below ten, so the file names also show that no zeros are put in front.
const QDateTime kNow(QDate(2011, 5, 4), QTime(9, 5, 30));
const QString kNoRows = QStringLiteral("ไม่พบข้อมูลประวัติทั่วไปและข้อมูลการตรวจฟันที่จะต้องทำการส่งออก     ");

// Finds a child by object name and type. A missing one is reported under its name, which tells
// which lookup failed.
template <typename T>
T* child(QWidget* w, const char* name)
{
    T* c = w->findChild<T*>(QLatin1String(name));
    EXPECT_NE(c, nullptr) << name;
    return c;
}

// The marker keeps an absent file apart from an empty one.
QByteArray readAll(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

} // namespace

// Gives each test a fresh installation, the fixed clock and newly registered windows. The registry
// is shared by the whole process, so it is cleared first; otherwise a window of an earlier test
// could be handed out again.
class ExportWindowTest : public ProgramFolderFixture {
protected:
    void SetUp() override
    {
        ProgramFolderFixture::SetUp();
        setUpInstallation();
        Clock::setFixed(kNow);
        WindowRegistry::instance().clear();
        registerExchangeWindows();
    }

    // The defaults make a row that waits for export: flag 0, programme year 2554 and FlagDelete
    // '1'. Each test changes just the value that should take the row out of the list or put it
    // among the past ones. The values are bound in the order of the columns, year before flag, not
    // in the order of the parameters.
    void pupil(const QString& pid, const QVariant& flag = 0, const QVariant& exportDate = QVariant(),
               const QString& year = QStringLiteral("2554"), const QString& flagDelete = QStringLiteral("1"))
    {
        sql(QStringLiteral("INSERT INTO GeneralHistory (PID, ExamDate, PatientName, School, [16], [26], [36], [46], "
                           "years, ExportFlag, ExportDate, FlagDelete) VALUES (?, '2011-05-02', 'ด.ช. หนึ่ง', "
                           "'โรงเรียนวัด', '2', '1', '0', '2', ?, ?, ?, ?)"),
            {pid, year, flag, exportDate, flagDelete});
    }

    // The last number booked. Opening the window with waiting rows raises it at once, before
    // anything is exported.
    QVariant counter() const { return value(QStringLiteral("SELECT GeneralMaxNumber FROM MaxNumber")); }

    // Opens by name through the registry. While the window is still open, this gives back the same
    // window instead of a second one.
    frmExport* openExport() { return qobject_cast<frmExport*>(WindowRegistry::instance().open("frmExport")); }
};

TEST_F(ExportWindowTest, PeriodCounterBooksTheNextNumberOrRefusesClearly)
{
    struct Case {
        QVariant stored;
        QString next; // empty: refused, counter unchanged
    };
    // The number has to stay within 16 signed bits: 32766 still gives 32767, while 32767 has no
    // successor and is refused. Text that reads as a whole number counts, so "7" gives 8; null,
    // "abc" and 2.5 are refused.
    const Case cases[] = {
        {4, "5"}, {-32768, "-32767"}, {32766, "32767"}, {32767, ""}, {40000, ""},
        {QVariant(), ""}, {"abc", ""}, {"7", "8"}, {2.5, ""},
    };
    for (const Case& c : cases) {
        // The date is emptied for each case, so a refused booking can be seen to have written
        // none.
        sql(QStringLiteral("UPDATE MaxNumber SET GeneralMaxNumber = ?, GeneralLastExportDate = NULL"), {c.stored});
        if (c.next.isEmpty()) {
            EXPECT_THROW(PeriodCounter::bookNext(mainDb(), Clock::today()), ExportError) << c.stored.toString().toStdString();
            EXPECT_TRUE(value("SELECT GeneralLastExportDate FROM MaxNumber").isNull());
        } else {
            EXPECT_EQ(PeriodCounter::bookNext(mainDb(), Clock::today()), c.next);
            EXPECT_EQ(counter().toString(), c.next);
            EXPECT_EQ(value("SELECT GeneralLastExportDate FROM MaxNumber"), "2011-05-04");
        }
    }
    // With no row at all there is nothing to count on from, and the booking is refused in the same
    // way.
    sql(QStringLiteral("DELETE FROM MaxNumber"));
    EXPECT_THROW(PeriodCounter::bookNext(mainDb(), Clock::today()), ExportError);
}

TEST_F(ExportWindowTest, PendingListFollowsTheSelectionAndShowsNullAsEmpty)
{
    pupil("1000000000001");
    pupil("1000000000002", 1, "2011-04-20");
    pupil("1000000000003", 0, QVariant(), "2553");
    pupil("1000000000004", 0, QVariant(), "2554", "0");
    pupil("1000000000005", QVariant(), "2011-04-20");
    sql(QStringLiteral("INSERT INTO GeneralHistory (PID, PatientName, School, years, ExportFlag, FlagDelete) "
                       "VALUES (NULL, NULL, NULL, '2554', 0, '1')"));

    // Without a day the list holds what waits now. Of the six rows, the second has been sent, the
    // third is of another year, the fourth has FlagDelete '0' and the fifth has a null flag; the
    // first and the one full of nulls remain.
    const auto pending = pendingGeneralHistory(mainDb(), "2554", std::nullopt);
    ASSERT_EQ(pending.size(), 2);
    // Twelve texts for a pupil, with the examination date written out in the Buddhist year. The
    // window puts two columns of its own before them, so text 0 stands in grid column 2.
    EXPECT_EQ(pending[0], QStringList({"1000000000001", "2 พฤษภาคม 2554", "ด.ช. หนึ่ง", "โรงเรียนวัด", "2", "1", "0",
                                       "2", "", "", "", ""}));
    EXPECT_EQ(pending[1], QStringList(12, QString()));

    // With a day given, the export date decides: the row with flag 1 and the one with a null flag
    // both belong to that day.
    const auto past = pendingGeneralHistory(mainDb(), "2554", QDate(2011, 4, 20));
    ASSERT_EQ(past.size(), 2);
    EXPECT_EQ(past[0].at(0), "1000000000002");
    EXPECT_EQ(past[1].at(0), "1000000000005");
}

TEST_F(ExportWindowTest, ResetClearsOnlyTheProgrammeYearAndIsAllOrNothing)
{
    // Each of the four tables gets one row of the current programme year and one of the year
    // before, all with flag 3.
    for (const char* year : {"2554", "2553"}) {
        pupil(QStringLiteral("2%1").arg(QLatin1String(year)), 3, "2011-04-20", year);
        sql(QStringLiteral("INSERT INTO ToothExamination (PID, years, ExportFlag) VALUES ('x', ?, 3)"), {year});
        sql(QStringLiteral("INSERT INTO VivirozHistory (PatientPID, years, ExportFlag) VALUES ('x', ?, 3)"), {year});
        sql(QStringLiteral("INSERT INTO Filling_History (PID, Years, ExportFlag) VALUES ('x', ?, 3)"), {year});
    }
    // Puts the flags of all four tables into one text, with a slash between tables, so that one
    // comparison shows a partly done reset.
    auto flags = [&] {
        return value("SELECT (SELECT group_concat(ExportFlag) FROM GeneralHistory) || '/' || "
                     "(SELECT group_concat(ExportFlag) FROM ToothExamination) || '/' || "
                     "(SELECT group_concat(ExportFlag) FROM VivirozHistory) || '/' || "
                     "(SELECT group_concat(ExportFlag) FROM Filling_History)")
            .toString();
    };

    // A failure on the last table leaves the first three as they were.
    sql(QStringLiteral("CREATE TRIGGER NoReset BEFORE UPDATE ON Filling_History BEGIN SELECT RAISE(ABORT, 'x'); END"));
    // The trigger stops the update of Filling_History only. The other tables must show 3,3 as
    // well, which holds only if all four updates stand or fall together.
    EXPECT_THROW(resetSchoolExportMarks(mainDb(), "2554"), Db::Error);
    EXPECT_EQ(flags(), "3,3/3,3/3,3/3,3");
    sql(QStringLiteral("DROP TRIGGER NoReset"));

    frmNewExport w;
    EXPECT_TRUE(child<QPushButton>(&w, "cmdNewDentureExport")->isHidden());
    QTest::mouseClick(child<QPushButton>(&w, "cmdNewVivirozExport"), Qt::LeftButton);
    // In each table the row of 2554 goes to 0 and the row of 2553 keeps its 3.
    EXPECT_EQ(flags(), "0,3/0,3/0,3/0,3");
    // The reset clears the flag alone; the day of the earlier export stays in the row.
    EXPECT_EQ(value("SELECT ExportDate FROM GeneralHistory WHERE years = '2554'"), "2011-04-20");
    // One box tells beforehand which year is affected, the second reports that the work is done.
    ASSERT_EQ(boxes().calls().size(), 2);
    EXPECT_EQ(boxes().calls()[0].prompt, QStringLiteral("ระบบจะปรับข้อมูลเพื่อส่งออก เฉพาะปีข้อมูลในปีงบประมาณ 2554 เท่านั้น       "));
    EXPECT_EQ(boxes().calls()[0].title, "Information");
    EXPECT_EQ(boxes().calls()[1].prompt,
              QStringLiteral("ปรับปรุงฐานข้อมูลเรียบร้อยแล้ว        \r\n"
                             "     หากต้องการส่งออกข้อมูลทั้งหมดใหม่ กรุณาไปที่เมนู ส่งออก และทำการส่งออกตามปกติ \r\n"
                             "     เมื่อได้แฟ้มส่งออก (D1, D2, D3 ให้ส่งไปยัง สสจ เพื่อนำเข้าฐานของ สสจ ต่อไป          "));
    EXPECT_EQ(boxes().calls()[1].flags, Msg::OKOnly | Msg::Information);
    EXPECT_EQ(MsgResult, "1");
}

TEST_F(ExportWindowTest, DatePickerListsEachExportDayOnceAndAnswersTheClickedDay)
{
    // An unknown mode gives no list at all, which is something other than a list without days.
    EXPECT_EQ(exportDays("9"), std::nullopt);
    // Set before a picker is built, because the picker fills its list and reports an empty one
    // already in its constructor, without being shown.
    ExportHistoryMode = QStringLiteral("1");
    {
        frmExportDate empty;
        EXPECT_EQ(boxes().last(), QStringLiteral("ไม่พบข้อมูลที่ท่านต้องการ     "));
        EXPECT_EQ(child<QTableWidget>(&empty, "MSFlexGridAll")->rowCount(), 0);
    }
    pupil("1", 1, "2011-04-20");
    pupil("2", 2, "2011-04-20");
    pupil("3", 1, "2011-03-15", "2553");
    pupil("4", 0, "2011-02-01"); // reset rows: their day is gone
    pupil("5", 1, QVariant());   // a count without a day is not offered
    // The two rows of 20 April give one entry, the days come in ascending order, and the year 2553
    // counts too: the list is not limited to the current programme year.
    ASSERT_EQ(exportDays("1"), QVector<QDate>({QDate(2011, 3, 15), QDate(2011, 4, 20)}));

    struct Click {
        int row; // 0 = heading row, -1 = below the listed days
        QString answer;
    };
    for (const Click& c : {Click{2, "20 เมษายน 2554"}, Click{1, "15 มีนาคม 2554"}, Click{0, ""}, Click{-1, ""}}) {
        // The picker writes its answer through pointers to these two. They are declared before it
        // and so outlive it.
        txtClass code;
        txtClass name;
        frmExportDate picker;
        picker.ServicePointCode = &code;
        picker.ServicePointName = &name;
        // Tall enough to leave blank space below the two listed days, which the click with row -1
        // needs. The picker is shown before the clicks so that its rows have their places.
        picker.resize(300, 400);
        picker.show();
        auto* grid = child<QTableWidget>(&picker, "MSFlexGridAll");
        ASSERT_EQ(grid->rowCount(), 2);
        EXPECT_EQ(grid->item(0, 1)->text(), "1");
        if (c.row == 0) {
            QTest::mouseClick(grid->horizontalHeader()->viewport(), Qt::LeftButton, {},
                              QPoint(grid->horizontalHeader()->sectionPosition(2) + 5, 5));
        } else {
            // Row 0 stands for the heading, so listed day 1 is grid row 0. The other point lies
            // three pixels above the lower edge, below the last row.
            const QPoint at = c.row > 0 ? grid->visualItemRect(grid->item(c.row - 1, 2)).center()
                                        : QPoint(5, grid->viewport()->height() - 3);
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
        }
        EXPECT_EQ(name.txt, c.answer) << c.row;
        EXPECT_TRUE(code.txt.isEmpty());
        // A click beside the days closes the picker as well; the empty name is then the sign that
        // no day was chosen.
        EXPECT_FALSE(picker.isVisible()) << c.row;
    }
    // The day comes back as the long text the picker shows, so it has to be readable again: 2554 -
    // 543 = 2011. The short form is not accepted.
    EXPECT_EQ(parseLongDate("20 เมษายน 2554"), QDate(2011, 4, 20));
    EXPECT_FALSE(parseLongDate("20/4/2554").isValid());
}

TEST_F(ExportWindowTest, OpeningWithoutPendingRowsBooksNoPeriod)
{
    sql(QStringLiteral("UPDATE MaxNumber SET GeneralMaxNumber = 4"));
    // The only pupil is of another programme year, so nothing waits and the counter must stay at
    // 4.
    pupil("1", 0, QVariant(), "2553");
    frmExport* w = openExport();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(boxes().prompts(), QStringList({kNoRows}));
    EXPECT_EQ(boxes().calls()[0].title, "ไม่พบข้อมูล");
    EXPECT_EQ(child<QTableWidget>(w, "MSFlexGridAll")->rowCount(), 0);
    // Even an empty grid has its full set of columns: two of the window's own and twelve for the
    // list.
    EXPECT_EQ(child<QTableWidget>(w, "MSFlexGridAll")->columnCount(), 14);
    EXPECT_TRUE(child<QLineEdit>(w, "txtDue")->text().isEmpty());
    EXPECT_EQ(counter(), 4);
    EXPECT_TRUE(child<QLabel>(w, "lblWarning")->isHidden());
    EXPECT_EQ(child<BuddhistDateEdit>(w, "DTPickerPayDate")->date(), QDate(2011, 5, 4));
    EXPECT_EQ(child<BuddhistDateEdit>(w, "DTPickerPayDate")->text(), "4/5/2554");
    EXPECT_EQ(ExportHistoryMode.toString(), "");
}

// Opened while nothing waits, the window says so and stays open. A pupil
// corrected afterwards waits again; the export chosen once more from the
// menu lists the pupil and proposes the period, and the export sends it.
// Chosen yet again, it keeps the period it proposed and books no other.
TEST_F(ExportWindowTest, ChosenAgainFromTheMenuTheWindowListsWhatWaitsNow)
{
    sql(QStringLiteral("UPDATE MaxNumber SET GeneralMaxNumber = 4"));
    // Flag 1 marks the pupil as sent already, so the first opening finds nothing.
    pupil("1000000000001", 1, "2011-05-01");
    QPointer<frmExport> w = openExport();
    ASSERT_TRUE(w);
    EXPECT_EQ(boxes().prompts(), QStringList({kNoRows}));
    auto* grid = child<QTableWidget>(w, "MSFlexGridAll");
    auto* due = child<QLineEdit>(w, "txtDue");
    EXPECT_EQ(grid->rowCount(), 0);

    sql(QStringLiteral("UPDATE GeneralHistory SET ExportFlag = 0")); // the unit's correction saved
    boxes().clear();
    // The registry answers with the window already open, and that window has to read its list
    // anew.
    EXPECT_EQ(openExport(), w);
    EXPECT_TRUE(boxes().calls().isEmpty());
    ASSERT_EQ(grid->rowCount(), 1);
    EXPECT_EQ(grid->item(0, 2)->text(), "1000000000001");
    EXPECT_EQ(due->text(), "5");
    EXPECT_EQ(counter(), 5);

    // A date changed by hand must survive the next choice from the menu, as the proposed period
    // does.
    child<BuddhistDateEdit>(w, "DTPickerPayDate")->setDate(QDate(2011, 5, 3));
    EXPECT_EQ(openExport(), w);
    EXPECT_EQ(due->text(), "5");
    EXPECT_EQ(counter(), 5);
    EXPECT_EQ(child<BuddhistDateEdit>(w, "DTPickerPayDate")->date(), QDate(2011, 5, 3));
    EXPECT_EQ(grid->rowCount(), 1);

    QTest::mouseClick(child<QPushButton>(w, "cmdExportGeneralHistory"), Qt::LeftButton);
    ASSERT_EQ(boxes().calls().size(), 1);
    EXPECT_EQ(boxes().calls()[0].title, "ส่งออกข้อมูล");
    EXPECT_TRUE(boxes().last().contains(QStringLiteral("งวดที่ 5 ชื่อแฟ้ม "))) << boxes().last().toStdString();
    // The mark carries the clock's day, 4 May, although the date box says 3 May.
    EXPECT_EQ(value("SELECT ExportFlag || ' ' || ExportDate FROM GeneralHistory").toString(), "1 2011-05-04");
}

TEST_F(ExportWindowTest, WholeExportFromTheWindow)
{
    // With 4 as the last number, the first opening proposes 5 and the second 6.
    sql(QStringLiteral("UPDATE MaxNumber SET GeneralMaxNumber = 4"));
    pupil("1000000000001");
    // A pupil with nothing but nulls still waits; it must be listed with empty cells and be sent
    // and marked like the other.
    sql(QStringLiteral("INSERT INTO GeneralHistory (PID, PatientName, School, years, ExportFlag, FlagDelete) "
                       "VALUES (NULL, NULL, NULL, '2554', 0, '1')"));
    // There is a Viviroz row but no ToothExamination row, so the run makes D1 and D3 and no D2,
    // and the summary goes from 1 to 3.
    sql(QStringLiteral("INSERT INTO VivirozHistory (PatientPID, ToothNumber, ExportFlag, years, FlagDelete) "
                       "VALUES ('1000000000001', '16', 0, '2554', '1')"));

    QPointer<frmExport> w = openExport();
    ASSERT_TRUE(w);
    auto* grid = child<QTableWidget>(w, "MSFlexGridAll");
    ASSERT_EQ(grid->rowCount(), 2);
    EXPECT_EQ(grid->item(0, 1)->text(), "1");
    EXPECT_EQ(grid->item(0, 2)->text(), "1000000000001");
    EXPECT_EQ(grid->item(0, 3)->text(), "2 พฤษภาคม 2554");
    EXPECT_EQ(grid->item(1, 2)->text(), "");
    EXPECT_EQ(grid->item(1, 13)->text(), "");
    auto* due = child<QLineEdit>(w, "txtDue");
    EXPECT_EQ(due->text(), "5");
    EXPECT_EQ(counter(), 5);
    EXPECT_TRUE(boxes().calls().isEmpty());

    // Closing and reopening without an export books the next number.
    QTest::mouseClick(child<QPushButton>(w, "cmdPatientHistoryExit"), Qt::LeftButton);
    // Qt carries out a deferred delete only from the event loop, so the test delivers it by hand.
    // The QPointer then turns null, which shows that the window is really gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(w);
    w = openExport();
    due = child<QLineEdit>(w, "txtDue");
    // Number 5 was booked when the first window opened and is not given out again, though nothing
    // was sent under it.
    EXPECT_EQ(due->text(), "6");

    // An empty period is refused; two typed characters at most.
    due->clear();
    QTest::mouseClick(child<QPushButton>(w, "cmdExportGeneralHistory"), Qt::LeftButton);
    EXPECT_EQ(boxes().last(), QStringLiteral("กรุณากรอกงวดที่ส่งรายงาน   "));
    EXPECT_EQ(boxes().calls().last().title, "คำเตือน");
    EXPECT_TRUE(QDir(path("Export")).isEmpty());
    // Digits only: a letter, a blank or a Thai digit would go into every
    // record's stamp.
    typeText(due, QStringLiteral("a ๑-1x"));
    EXPECT_EQ(due->text(), "1");
    due->clear();
    QTest::keyClicks(due, "123");
    EXPECT_EQ(due->text(), "12");

    boxes().clear();
    QTest::mouseClick(child<QPushButton>(w, "cmdExportGeneralHistory"), Qt::LeftButton);
    // After the fixed part come year 2011, month 5, day 4, hour 9 and minute 5 from kNow; the kind
    // of file, D1 or D3, is added at the end.
    const QString base = QStringLiteral("Viviroz10701800012011549" "5");
    ASSERT_EQ(boxes().calls().size(), 1);
    EXPECT_EQ(boxes().calls()[0].title, "ส่งออกข้อมูล");
    EXPECT_EQ(boxes().calls()[0].flags, Msg::OKOnly | Msg::Information);
    EXPECT_EQ(boxes().last(),
              QStringLiteral("ส่งออกข้อมูล\r\n1. Viviroz (ข้อมูลทั่วไป) งวดที่ 12 ชื่อแฟ้ม ") + base
                  + QStringLiteral("D1 เรียบร้อยแล้ว \r\n3. Viviroz งวดที่ 12 ชื่อแฟ้ม ") + base
                  + QStringLiteral("D3 เรียบร้อยแล้ว \r\n(ชื่อไฟล์+ปี+เดือน+วันที่ส่งข้อมูล+เวลา(ชั่วโมง)+นาที)"));
    EXPECT_EQ(QDir(path("Export")).entryList(QDir::Files), QStringList({base + "D1", base + "D3"}));
    EXPECT_EQ(QDir(path("ExportHistory")).entryList(QDir::Files), QStringList({base + "D1", base + "D3"}));
    // Both pupils are marked, the one without a PID included.
    EXPECT_EQ(value("SELECT count(*) FROM GeneralHistory WHERE ExportFlag = 1 AND ExportDate = '2011-05-04'"), 2);
    // A completed run closes the window by itself, so no click on the exit button is needed here.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(w);
}

TEST_F(ExportWindowTest, ARefusedOrFailedRunKeepsTheWindowAndItsState)
{
    pupil("1000000000001");
    frmExport* w = openExport();
    ASSERT_NE(w, nullptr);
    // Nothing runs after a run that did not complete: the waiting text is
    // hidden, back to its first words for the next run.
    auto* warning = child<QLabel>(w, "lblWarning");
    const QString waiting = QStringLiteral("โปรดรอสักครู่... กำลังส่งออกข้อมูล");
    ASSERT_EQ(warning->text(), waiting);
    // Used after every run that did not complete: the label must be hidden and hold its first text
    // again, not the last progress count.
    const auto expectNoWaitingText = [&] {
        EXPECT_TRUE(warning->isHidden());
        EXPECT_EQ(warning->text(), waiting);
    };
    // Without the history folder the run is refused. The export folder exists but must stay empty
    // too, as a file goes to both or to neither.
    ASSERT_TRUE(QDir(path("ExportHistory")).removeRecursively());
    boxes().clear();
    QTest::mouseClick(child<QPushButton>(w, "cmdExportGeneralHistory"), Qt::LeftButton);
    ASSERT_EQ(boxes().calls().size(), 1);
    EXPECT_TRUE(boxes().last().startsWith(QStringLiteral("ไม่พบโฟลเดอร์ "))) << boxes().last().toStdString();
    EXPECT_TRUE(QDir(path("Export")).isEmpty());
    EXPECT_EQ(value("SELECT ExportFlag FROM GeneralHistory"), 0);
    // The button must work again at once, because the user is expected to put the folder right and
    // try from the same window.
    EXPECT_TRUE(child<QPushButton>(w, "cmdExportGeneralHistory")->isEnabled());
    EXPECT_EQ(WindowRegistry::instance().find("frmExport"), w);
    expectNoWaitingText();

    // Refused once the run has started: the export folder is read-only.
    QDir().mkpath(path("ExportHistory"));
    {
        // Lives only to the end of this block, so that the next case fails on its trigger and not
        // on the folder.
        const ReadOnlyPath readOnly(path("Export"));
        ASSERT_TRUE(readOnly.ok());
        boxes().clear();
        QTest::mouseClick(child<QPushButton>(w, "cmdExportGeneralHistory"), Qt::LeftButton);
        ASSERT_EQ(boxes().calls().size(), 1);
        EXPECT_TRUE(boxes().last().contains(QStringLiteral("อ่านได้อย่างเดียว"))) << boxes().last().toStdString();
        EXPECT_EQ(value("SELECT ExportFlag FROM GeneralHistory"), 0);
        EXPECT_EQ(WindowRegistry::instance().find("frmExport"), w);
        expectNoWaitingText();
    }

    // Any update of GeneralHistory now fails, so the run breaks off when it sets its marks.
    // Neither folder may hold anything afterwards, not even an unfinished file, and the database's
    // own words must appear in the message.
    sql(QStringLiteral("CREATE TRIGGER NoMark BEFORE UPDATE ON GeneralHistory BEGIN SELECT RAISE(ABORT, 'ล็อก'); END"));
    boxes().clear();
    QTest::mouseClick(child<QPushButton>(w, "cmdExportGeneralHistory"), Qt::LeftButton);
    ASSERT_EQ(boxes().calls().size(), 1);
    EXPECT_TRUE(boxes().last().startsWith(QStringLiteral("มีข้อผิดพลาดเกิดขึ้น\r\n")));
    EXPECT_TRUE(boxes().last().contains(QStringLiteral("ล็อก")));
    EXPECT_EQ(boxes().calls()[0].flags, Msg::OKOnly | Msg::Critical);
    EXPECT_TRUE(QDir(path("Export")).isEmpty());
    EXPECT_TRUE(QDir(path("ExportHistory")).isEmpty());
    EXPECT_EQ(WindowRegistry::instance().find("frmExport"), w);
    expectNoWaitingText();
    EXPECT_TRUE(child<QPushButton>(w, "cmdPatientHistoryExit")->isEnabled());
}

// Faults of the disk rather than of the rows: another program's write
// that does not end, and a full disk under the database or the files. Each is told in Thai with what
// to do; nothing is marked and no file is left.
TEST_F(ExportWindowTest, AnotherProgramsWriteOrAFullDiskIsToldInThaiAndNothingIsSent)
{
    // Counts i from 0 to 1999 and so makes 2000 pupils with PIDs of 13 digits. The number matters:
    // marks and files must be large enough to outgrow the room left to them below.
    sql(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 1999) "
                       "INSERT INTO GeneralHistory (PID, ExamDate, PatientName, years, ExportFlag, FlagDelete) "
                       "SELECT printf('1%012d', i), '2011-05-02', 'ด.ช. ทดสอบ ' || i, '2554', 0, '1' FROM n"));
    QPointer<frmExport> w = openExport();
    ASSERT_TRUE(w);
    const QString nothingSent = QStringLiteral("ระบบยังไม่ได้บันทึกว่าข้อมูลใดส่งออกแล้ว และไม่ได้สร้างแฟ้มส่งออกใหม่");
    // Checks what the failures have in common: one critical box that names the cause, says that
    // nothing was marked or created and ends with the request to export again. It also checks that
    // folders, marks and window are as before. The text passed in names the failed case in the
    // test's output.
    const auto expectNothingSent = [&](const char* fault) {
        SCOPED_TRACE(fault);
        ASSERT_EQ(boxes().calls().size(), 1);
        EXPECT_EQ(boxes().calls()[0].flags, Msg::OKOnly | Msg::Critical);
        const QString said = boxes().last();
        EXPECT_TRUE(said.startsWith(QStringLiteral("มีข้อผิดพลาดเกิดขึ้น\r\nส่งออกข้อมูลไม่สำเร็จ เนื่องจาก")))
            << said.toStdString();
        EXPECT_TRUE(said.contains(nothingSent)) << said.toStdString();
        EXPECT_TRUE(said.endsWith(QStringLiteral(" แล้วจึงส่งออกข้อมูลอีกครั้ง"))) << said.toStdString();
        // SQLite words its errors in English, such as "database is locked"; such text must not
        // reach the user here.
        EXPECT_FALSE(said.contains(QStringLiteral("database"))) << said.toStdString();
        for (const char* folder : {"Export", "ExportHistory"})
            EXPECT_EQ(QDir(path(QLatin1String(folder))).entryList(QDir::Files), QStringList()) << folder;
        EXPECT_EQ(value("SELECT count(*) FROM GeneralHistory WHERE ExportFlag <> 0"), 0);
        EXPECT_EQ(WindowRegistry::instance().find("frmExport"), w.data());
        EXPECT_TRUE(child<QPushButton>(w, "cmdExportGeneralHistory")->isEnabled());
    };

    // Another program holds its write past the wait (shortened here).
    {
        const OtherProgramLock other(path("SystemConfig"));
        ASSERT_TRUE(other.ok());
        // The timeout belongs to the connection, which the window's run shares. It is put back
        // right after the click, since the last case of this test relies on the full wait.
        sql(QStringLiteral("PRAGMA busy_timeout = 300"));
        boxes().clear();
        QTest::mouseClick(child<QPushButton>(w, "cmdExportGeneralHistory"), Qt::LeftButton);
        sql(QStringLiteral("PRAGMA busy_timeout = %1").arg(Db::kBusyTimeoutMs));
        expectNothingSent("locked");
        EXPECT_TRUE(boxes().last().contains(QStringLiteral("กรุณาปิดโปรแกรมอื่นที่เปิดฐานข้อมูลนี้อยู่")));
    }

    // The marks need pages the disk has no room for.
    sql(QStringLiteral("VACUUM"));
    // VACUUM has just removed the free pages, so a limit equal to the present page count leaves no
    // page to grow into.
    const qint64 pages = value("PRAGMA page_count").toLongLong();
    sql(QStringLiteral("PRAGMA max_page_count = %1").arg(pages));
    boxes().clear();
    QTest::mouseClick(child<QPushButton>(w, "cmdExportGeneralHistory"), Qt::LeftButton);
    // Lifted before anything else is done, or the later runs would fail for the same reason.
    sql(QStringLiteral("PRAGMA max_page_count = 1073741823"));
    expectNothingSent("disk full");
    EXPECT_TRUE(boxes().last().contains(QStringLiteral("พื้นที่ว่างบนดิสก์ไม่พอ (ดิสก์เต็ม)")));

    // The files need more room than the disk of the export folder has.
    {
        // Where such a disk cannot be set up, this case is left out and the test goes on.
        const SmallDisk disk(path("Export"), 16);
        if (disk.ok()) {
            boxes().clear();
            QTest::mouseClick(child<QPushButton>(w, "cmdExportGeneralHistory"), Qt::LeftButton);
            expectNothingSent("export folder full");
            EXPECT_TRUE(boxes().last().contains(QStringLiteral("พื้นที่ว่างบนดิสก์ไม่พอ (ดิสก์เต็ม)")));
        }
    }

    // A write of another program that ends within the wait only delays the run.
    // Its write ends shortly after the run has begun its own.
    const LockEndingAfterBegin brief(path("SystemConfig"), mainDb());
    ASSERT_TRUE(brief.ok());
    boxes().clear();
    QTest::mouseClick(child<QPushButton>(w, "cmdExportGeneralHistory"), Qt::LeftButton);
    // Shows that the run really came upon the lock. Without this, a lock that ended too early
    // would let the test pass without any waiting.
    EXPECT_TRUE(brief.metTheLock());
    ASSERT_EQ(boxes().calls().size(), 1);
    EXPECT_EQ(boxes().calls()[0].title, "ส่งออกข้อมูล");
    EXPECT_EQ(value("SELECT count(*) FROM GeneralHistory WHERE ExportFlag = 1"), 2000);
}

TEST_F(ExportWindowTest, PickingAPastDayListsItAndTheNextRunSendsItAgain)
{
    // The fourth pupil waits, so opening books a number: 1 becomes 2.
    sql(QStringLiteral("UPDATE MaxNumber SET GeneralMaxNumber = 1"));
    pupil("1000000000001", 1, "2011-04-20");
    pupil("1000000000002", QVariant(), "2011-04-20");
    pupil("1000000000003", 1, "2011-04-20", "2553");
    pupil("1000000000004", 0);

    frmExport* w = openExport();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(child<QLineEdit>(w, "txtDue")->text(), "2");
    bool picked = false;
    // The click on cmdExportHistory does not return while the picker is open. The timer is
    // therefore set beforehand and fires inside the picker's own event loop, where it makes the
    // choice.
    QTimer::singleShot(0, [&] {
        auto* picker = qobject_cast<frmExportDate*>(QApplication::activeModalWidget());
        ASSERT_NE(picker, nullptr);
        auto* grid = picker->findChild<QTableWidget*>("MSFlexGridAll");
        // Three pupils were sent on 20 April, yet the day is offered once.
        ASSERT_EQ(grid->rowCount(), 1);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualItemRect(grid->item(0, 2)).center());
        picked = true;
    });
    QTest::mouseClick(child<QPushButton>(w, "cmdExportHistory"), Qt::LeftButton);
    // A failed ASSERT inside the lambda leaves only the lambda, so the outer test has to check
    // that the choice was made.
    ASSERT_TRUE(picked);
    EXPECT_EQ(ExportHistoryMode.toString(), "1");
    EXPECT_EQ(boxes().last(), QStringLiteral("ระบบจะแสดงข้อมูลการส่งออก ณ วันที่ 20 เมษายน 2554 ให้ท่านทราบ       "));
    EXPECT_EQ(boxes().calls().last().title, "แสดงข้อมูลส่งออก");
    EXPECT_EQ(w->chosenExportDate(), QDate(2011, 4, 20));
    auto* grid = child<QTableWidget>(w, "MSFlexGridAll");
    // The third pupil was sent on the same day but is of year 2553, and the fourth has no export
    // date; two remain.
    ASSERT_EQ(grid->rowCount(), 2);
    EXPECT_EQ(grid->item(1, 2)->text(), "1000000000002");
    // Sending a past day again counts as a new period, so the choice books the next number, 3
    // after 2.
    EXPECT_EQ(child<QLineEdit>(w, "txtDue")->text(), "3");

    // A failed run keeps the chosen day for the next try.
    sql(QStringLiteral("CREATE TRIGGER NoMark BEFORE UPDATE ON GeneralHistory BEGIN SELECT RAISE(ABORT, 'x'); END"));
    QTest::mouseClick(child<QPushButton>(w, "cmdExportGeneralHistory"), Qt::LeftButton);
    EXPECT_TRUE(boxes().last().startsWith(QStringLiteral("มีข้อผิดพลาดเกิดขึ้น")));
    EXPECT_EQ(w->chosenExportDate(), QDate(2011, 4, 20));
    sql(QStringLiteral("DROP TRIGGER NoMark"));

    QTest::mouseClick(child<QPushButton>(w, "cmdExportGeneralHistory"), Qt::LeftButton);
    // In row order: the first pupil's flag rises from 1 to 2, the second's null becomes 1, and
    // both get the new day. The third is of another year and keeps its old mark. The fourth, still
    // waiting, is not sent with a past day and stays at 0 without a date.
    EXPECT_EQ(value("SELECT group_concat(ExportFlag || ' ' || ifnull(ExportDate, ''), ',') FROM "
                    "(SELECT ExportFlag, ExportDate FROM GeneralHistory ORDER BY rowid)"),
              "2 2011-05-04,1 2011-05-04,1 2011-04-20,0 ");
}

TEST_F(ExportWindowTest, DuringARunNothingCanStartASecondRunOrCloseTheWindow)
{
    // More than 100 rows, so that the run reaches a progress pause in which the waiting timer can
    // fire.
    for (int i = 0; i < 150; ++i)
        pupil(QStringLiteral("9%1").arg(i, 12, 10, QLatin1Char('0')));
    QPointer<frmExport> w = openExport();
    ASSERT_TRUE(w);
    bool checked = false;
    // Fires in the run's first progress pause (after 100 rows).
    QTimer::singleShot(0, [&] {
        checked = true;
        EXPECT_EQ(child<QLabel>(w, "lblWarning")->text(), QStringLiteral("ข้อมูลทั่วไป 100 จาก 150"));
        for (const char* name : {"cmdExportGeneralHistory", "cmdExportHistory", "cmdPatientHistoryExit"})
            EXPECT_FALSE(child<QPushButton>(w, name)->isEnabled()) << name;
        // Called directly, since a click on a disabled button would do nothing anyway. The window
        // itself must turn away a second start.
        w->cmdExportGeneralHistory_Click();
        // Closing has to be refused too: the run is still working with this window and its label.
        EXPECT_FALSE(w->close());
    });
    QTest::mouseClick(child<QPushButton>(w, "cmdExportGeneralHistory"), Qt::LeftButton);
    EXPECT_TRUE(checked);
    // One run, one set of files, one summary.
    EXPECT_EQ(QDir(path("Export")).entryList(QDir::Files).size(), 1);
    EXPECT_EQ(boxes().calls().size(), 1);
    EXPECT_EQ(value("SELECT count(*) FROM GeneralHistory WHERE ExportFlag = 1"), 150);
}

TEST_F(ExportWindowTest, AMissingPeriodCounterIsReportedAndTheListStillShows)
{
    // The missing counter must not keep the export from being used: the box asks for the period to
    // be typed, the field stays empty and the waiting pupil is listed.
    sql(QStringLiteral("DELETE FROM MaxNumber"));
    pupil("1000000000001");
    frmExport* w = openExport();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(boxes().calls().size(), 1);
    EXPECT_EQ(boxes().last(), QStringLiteral("ไม่พบเลขงวดล่าสุดในตาราง MaxNumber\r\nกรุณากรอกงวดที่ส่งรายงานเอง"));
    EXPECT_EQ(boxes().calls()[0].title, "คำเตือน");
    EXPECT_TRUE(child<QLineEdit>(w, "txtDue")->text().isEmpty());
    EXPECT_EQ(child<QTableWidget>(w, "MSFlexGridAll")->rowCount(), 1);
}

TEST_F(ExportWindowTest, ASendUnderAnEarlierFilesNameKeepsThatFileAndTheSummaryNamesBoth)
{
    // Month, day, hour and minute without leading zeros: 11 January and
    // 1 November at 10:05 both give "1111105".
    const QString base = QStringLiteral("Viviroz10701800012011111105");
    // The second moment is months later but leads to the same name, so the second run meets the
    // first run's files in both folders.
    const QDateTime moments[] = {QDateTime(QDate(2011, 1, 11), QTime(10, 5)),
                                 QDateTime(QDate(2011, 11, 1), QTime(10, 5))};
    QByteArray first;
    for (int i = 0; i < 2; ++i) {
        Clock::setFixed(moments[i]);
        pupil(QStringLiteral("100000000000%1").arg(i + 1));
        QPointer<frmExport> w = openExport();
        ASSERT_TRUE(w);
        auto* due = child<QLineEdit>(w, "txtDue");
        // The period is typed over, so the expected summary does not depend on what the counter
        // proposed.
        due->clear();
        QTest::keyClicks(due, QString::number(i + 1));
        boxes().clear();
        QTest::mouseClick(child<QPushButton>(w, "cmdExportGeneralHistory"), Qt::LeftButton);
        ASSERT_EQ(boxes().calls().size(), 1);
        const QString said = QStringLiteral("ส่งออกข้อมูล\r\n1. Viviroz (ข้อมูลทั่วไป) งวดที่ %1 ชื่อแฟ้ม ").arg(i + 1)
            + base + QStringLiteral("D1 เรียบร้อยแล้ว \r\n(ชื่อไฟล์+ปี+เดือน+วันที่ส่งข้อมูล+เวลา(ชั่วโมง)+นาที)");
        if (i == 0) {
            EXPECT_EQ(boxes().last(), said);
            // Kept to compare with the renamed file, whose content must not change.
            first = readAll(path("Export/" + base + "D1"));
        } else {
            // The new file takes the plain name, and the earlier one gets _1 before its ending: D1
            // becomes _1D1. The summary names both and reminds the user that the rows of the
            // renamed file count as sent.
            EXPECT_EQ(boxes().last(),
                      said + QStringLiteral("\r\nแฟ้มชื่อเดียวกันที่ส่งออกไว้ก่อนหน้านี้ ได้เปลี่ยนชื่อเพื่อเก็บไว้ดังนี้\r\n- แฟ้ม ")
                          + base + QStringLiteral("D1 เปลี่ยนชื่อเป็น ") + base
                          + QStringLiteral("_1D1 (โฟลเดอร์ Export และ ExportHistory)\r\nข้อมูลในแฟ้มที่เปลี่ยนชื่อบันทึกว่า"
                                           "ส่งออกแล้ว หากยังไม่ได้ส่งแฟ้มนั้น กรุณาส่งแฟ้มนั้นไปด้วย"));
        }
        // The window of this pass must be gone before the next one, which then opens a new window
        // under the changed clock.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(w);
    }
    for (const char* folder : {"Export/", "ExportHistory/"}) {
        EXPECT_EQ(QDir(path(folder)).entryList(QDir::Files, QDir::Name), QStringList({base + "D1", base + "_1D1"}));
        EXPECT_EQ(readAll(path(folder + base + "_1D1")), first) << folder;
        // The second file holds only the second pupil, as the first was marked in the run before.
        const QString latest = QString::fromLatin1(readAll(path(folder + base + "D1")));
        EXPECT_TRUE(latest.contains("\r\n1000000000002@")) << folder;
        EXPECT_FALSE(latest.contains("1000000000001@")) << folder;
    }
    // Renaming the earlier file does not touch its rows: each pupil keeps the day of the run that
    // sent it.
    EXPECT_EQ(value("SELECT group_concat(ExportFlag || ' ' || ExportDate, ',') FROM GeneralHistory"),
              "1 2011-01-11,1 2011-11-01");
}
