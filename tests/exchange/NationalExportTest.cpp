/*
 * Exercises the export of pupil, tooth examination and sealant rows from the pending counts to the
 * files written. The fixture fills a test database under a fixed clock, and the helper openWindow
 * answers the modal dialog that stands before frmMainCupExport. The first tests call the query
 * functions and grids directly; the later ones click through the window and check message boxes,
 * the period counter, FlagEdit marks and the two output folders. A row's FlagEdit, EditDate, years
 * and FlagDelete decide where it appears, so most tests differ only in those values.
 */
#include "ProgramFolderFixture.h"
#include "StatementLog.h"
#include "TypeText.h"

#include "exchange/DFile.h"
#include "exchange/ExportDays.h"
#include "exchange/NationalExportList.h"
#include "exchange/RegisterExchangeWindows.h"
#include "exchange/frmMainCupExport.h"
#include "exchange/frmMainExportDate.h"
#include "exchange/frmShowAllExport.h"
#include "platform/BuddhistDateEdit.h"
#include "platform/Clock.h"
#include "platform/Database.h"
#include "shell/ProgramState.h"
#include "shell/ReviewGrid.h"
#include "shell/WindowRegistry.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace exchange;

namespace {

// The hour and minute reach the expected file names without padding: 9:05 becomes "95" in kBase.
// Changing this time or day means changing kBase and the dates expected further down.
const QDateTime kNow(QDate(2011, 5, 4), QTime(9, 5, 30));
// The trailing blanks belong to the message; boxes are compared for exact equality, so trimming
// them here fails the test.
const QString kNoPupils = QStringLiteral("ไม่พบข้อมูลประวัติทั่วไปและข้อมูลการตรวจฟันที่จะต้องทำการส่งออก     ");
const QString kNoRows = QStringLiteral("ไม่พบข้อมูลที่ท่านต้องการ     ");

// Finds a widget by its object name, so renaming a control in a window breaks these tests at run
// time, not when compiling.
template <typename T>
T* child(QWidget* w, const char* name)
{
    // EXPECT is used because a fatal ASSERT needs a function returning void. A missing widget is
    // reported by name and the caller still receives the null pointer.
    T* c = w->findChild<T*>(QLatin1String(name));
    EXPECT_NE(c, nullptr) << name;
    return c;
}

// Row 0 gives the headings and data starts at row 1. Column 0 is left out, so element 0 of the
// result is grid column 1, the running number.
QStringList gridRow(const ReviewGridModel& model, int row)
{
    QStringList out;
    for (int c = 1; c < model.columnCount(); ++c)
        out << model.text(row, c);
    return out;
}

// Runs `act` on the modal dialog of type T once it is shown.
template <typename T>
void onModal(bool& seen, std::function<void(T*)> act)
{
    // Queue this before the call that opens the dialog: that call blocks in the dialog's own event
    // loop, which is where the timer fires. `act` is copied into the timer, but `seen` is held by
    // reference and must still exist when it fires.
    QTimer::singleShot(0, [&seen, act] {
        auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
        // A failed ASSERT leaves only this lambda. `seen` then stays false, which is how the
        // caller learns that the expected dialog was not the active one.
        ASSERT_NE(dialog, nullptr);
        seen = true;
        act(dialog);
    });
}

} // namespace

// Shared ground for the tests: one office, four units of which three are in its province, and
// helpers that insert one row each. The helpers' defaults describe a row that is still to be sent:
// year 2554, unit 10701, no FlagEdit, FlagDelete "1".
class NationalExportTest : public ProgramFolderFixture {
protected:
    void SetUp() override
    {
        // The base fixture goes first because the installation and the SQL below work on what it
        // sets up.
        ProgramFolderFixture::SetUp();
        setUpInstallation(QStringLiteral("8000X"), QStringLiteral("8000"));
        Clock::setFixed(kNow);
        // Windows are opened by name through this registry, so it is emptied and then filled again
        // before a test asks for "frmMainCupExport".
        WindowRegistry::instance().clear();
        registerExchangeWindows();
        // Leaves only the four units below, so the counts per unit have a known number of lines.
        sql(QStringLiteral("DELETE FROM CupDetail"));
        // The codes are not in sorted order, and 10801 belongs to province 9000. Results are
        // expected as 10702, 10701, 10703, which is table order without the foreign unit.
        for (const auto& [code, name, province] : {std::tuple{"10702", "โรงพยาบาลเขาพนม", "8000"},
                                                   std::tuple{"10701", "โรงพยาบาลบ้านนาเดิม", "8000"},
                                                   std::tuple{"10801", "โรงพยาบาลอื่น", "9000"},
                                                   std::tuple{"10703", "โรงพยาบาลทุ่งใหญ่", "8000"}})
            sql(QStringLiteral("INSERT INTO CupDetail (Cup_Code, Cup_Name, Province_Code) VALUES (?, ?, ?)"),
                {code, name, province});
    }

    void TearDown() override
    {
        // Windows still open from a test go before the base fixture is torn down, the reverse of
        // the order in SetUp.
        WindowRegistry::instance().closeAll();
        ProgramFolderFixture::TearDown();
    }

    // Arguments are positional, so reaching a later one means spelling out those before it; a null
    // QVariant() stores NULL, which is not the same input as the empty string "". ExportFlag is 1
    // on each row and plays no part in the expected results.
    void pupil(const QString& pid, const QVariant& flagEdit = QVariant(), const QVariant& editDate = QVariant(),
               const QString& year = QStringLiteral("2554"), const QString& cup = QStringLiteral("10701"),
               const QVariant& flagDelete = QStringLiteral("1"))
    {
        // The values are bound in column order, with year and unit before the mark, which differs
        // from the order of the parameters. The examination day is the same for each pupil and
        // shows as 2 พฤษภาคม 2554.
        sql(QStringLiteral("INSERT INTO GeneralHistory (PID, ExamDate, PatientName, School, [16], [26], [36], [46], "
                           "years, Cup_Code, FlagEdit, EditDate, FlagDelete, ExportFlag) VALUES (?, '2011-05-02', "
                           "'ด.ช. หนึ่ง', 'โรงเรียนวัด', '2', '1', '0', '2', ?, ?, ?, ?, ?, 1)"),
            {pid, year, cup, flagEdit, editDate, flagDelete});
    }

    void exam(const QString& pid, const QVariant& flagEdit = QVariant(), const QString& year = QStringLiteral("2554"),
              const QString& cup = QStringLiteral("10701"), const QVariant& flagDelete = QStringLiteral("1"))
    {
        // [36] is NULL on purpose of the grid check: the check list has to show it as an empty
        // cell between "B" and "D".
        sql(QStringLiteral("INSERT INTO ToothExamination (PID, ExamDate, [16], [26], [36], [46], years, Cup_Code, "
                           "FlagEdit, FlagDelete) VALUES (?, '2011-05-03', 'A', 'B', NULL, 'D', ?, ?, ?, ?)"),
            {pid, year, cup, flagEdit, flagDelete});
    }

    void sealant(const QString& pid, const QVariant& flagEdit, const QString& cup)
    {
        // The pupil's number is in PatientPID here, not PID as in the other two tables, and
        // EditDate stays NULL until a send sets it.
        sql(QStringLiteral("INSERT INTO VivirozHistory (PatientPID, ToothNumber, years, Cup_Code, FlagEdit, FlagDelete) "
                           "VALUES (?, '16', '2554', ?, ?, '1')"),
            {pid, cup, flagEdit});
    }

    // The last period number drawn. Opening the window with pupils to list stores the next one, so
    // a test compares this value before and after.
    QVariant counter() const { return value(QStringLiteral("SELECT GeneralMaxNumber FROM MaxNumber")); }

    // Opens the window through the registry, answering the pending dialog
    // with `answer`: "record", "cancel" or "close" (its frame).
    frmMainCupExport* openWindow(const QString& answer, QStringList* dialogRows = nullptr)
    {
        // Lives on this stack frame while the timer holds a reference to it; that works because
        // open() does not return before the dialog has been answered.
        bool seen = false;
        onModal<frmShowAllExport>(seen, [answer, dialogRows](frmShowAllExport* d) {
            // The rows are read before any button is pressed, since the answer closes the dialog.
            // Column 0 is skipped, so a line reads number, unit, then the three counts, as in
            // "2|โรงพยาบาลบ้านนาเดิม|1|0|0".
            if (dialogRows) {
                auto* grid = d->findChild<QTableWidget*>("MSFlexGridRandom");
                for (int r = 0; r < grid->rowCount(); ++r) {
                    QStringList cells;
                    for (int c = 1; c < grid->columnCount(); ++c)
                        cells << grid->item(r, c)->text();
                    *dialogRows << cells.join(QLatin1Char('|'));
                }
            }
            if (answer == QLatin1String("record"))
                QTest::mouseClick(d->findChild<QPushButton*>("cmdRecord"), Qt::LeftButton);
            else if (answer == QLatin1String("cancel"))
                QTest::mouseClick(d->findChild<QPushButton*>("cmdExit"), Qt::LeftButton);
            else
                d->close();
        });
        // After "cancel" the registry opens nothing and the cast passes the null on. "record" and
        // "close" both lead to a window, so callers that expect one assert it first.
        auto* w = qobject_cast<frmMainCupExport*>(WindowRegistry::instance().open("frmMainCupExport"));
        EXPECT_TRUE(seen);
        return w;
    }
};

TEST_F(NationalExportTest, PendingCountsPerUnitOfTheProvince)
{
    // The per-unit counts take all years, unlike the pupil list, which is asked for a single year.
    pupil("1", QVariant(), QVariant(), "2550");  // an earlier year, never sent: counted
    pupil("2", "");
    pupil("3", "0");                             // corrected after a send: pending again
    pupil("4", "1", "2011-04-20");               // sent
    pupil("5", QVariant(), QVariant(), "2554", "10701", "0"); // withdrawn
    pupil("6", QVariant(), QVariant(), "2554", "8000X");      // the office's own code
    pupil("7", QVariant(), QVariant(), "2554", "10801");      // another province
    exam("1");
    // FlagEdit "2" marks a row already sent, so unit 10701 ends with one examination, not two. Its
    // pupils 1, 2 and 3 count: NULL, the empty string and "0" are all still to be sent.
    exam("2", "2");
    sealant("1", QVariant(), "10702");
    sealant("2", "0", "10702");

    const auto counts = cupPendingCounts(mainDb());
    // Three of the four units; 10801 is dropped for its province, while a unit with nothing
    // waiting keeps its line of zeros.
    ASSERT_EQ(counts.size(), 3);
    auto line = [](const CupPendingCount& c) {
        return QStringLiteral("%1 %2 %3 %4").arg(c.cupName).arg(c.generalHistory).arg(c.toothExamination).arg(c.viviroz);
    };
    EXPECT_EQ(line(counts[0]), QStringLiteral("โรงพยาบาลเขาพนม 0 0 2"));
    EXPECT_EQ(line(counts[1]), QStringLiteral("โรงพยาบาลบ้านนาเดิม 3 1 0"));
    EXPECT_EQ(line(counts[2]), QStringLiteral("โรงพยาบาลทุ่งใหญ่ 0 0 0"));

    // The office's own code counts once CupDetail lists it.
    sql(QStringLiteral("INSERT INTO CupDetail (Cup_Code, Cup_Name, Province_Code) VALUES ('8000x', 'สสจ.', '8000')"));
    // Pupil 6 was stored under '8000X' and the unit is listed as '8000x', so the codes match
    // without regard to case. The new unit is last because it was inserted last.
    EXPECT_EQ(line(cupPendingCounts(mainDb()).last()), QStringLiteral("สสจ. 1 0 0"));

    // No unit lies in province 7000, which gives an empty list and not lines of zeros.
    sql(QStringLiteral("UPDATE InitialSetup SET Province_Code = '7000'"));
    EXPECT_TRUE(cupPendingCounts(mainDb()).isEmpty());
}

TEST_F(NationalExportTest, PendingPupilsNewOrOfTheChosenDayInTableOrder)
{
    pupil("1000000000001");
    pupil("1000000000002", "1", "2011-04-20");
    pupil("1000000000003", "0");
    pupil("1000000000004", QVariant(), QVariant(), "2553");
    pupil("1000000000005", "2", "2011-04-20");
    pupil("1000000000006", "1", "2011-04-20", "2553");
    pupil("1000000000007", "1", "2011-04-21");
    // Only the key, year and FlagDelete are set, so the other columns the grid shows are NULL.
    sql(QStringLiteral("INSERT INTO GeneralHistory (PID, years, FlagDelete) VALUES ('1000000000008', '2554', '1')"));

    ReviewGridModel model;
    model.setColumns(pendingPupilColumns());
    // Without a day the list holds the unsent rows of 2554: numbers 1 (NULL), 3 ("0") and 8
    // (NULL). Number 4 is unsent too but belongs to 2553.
    model.setKeys(SystemConfigConnection, pendingPupils(SystemConfigConnection, "2554", std::nullopt));
    // The model's rowCount() leaves out the heading row, whereas Rows() of ReviewGrid, used
    // further down, includes it.
    ASSERT_EQ(model.rowCount(), 3);
    EXPECT_EQ(gridRow(model, 0), QStringList({"ลำดับ", "PID", "วันที่ตรวจ", "ชื่อนักเรียน", "โรงเรียน", "#16", "#26",
                                              "#36", "#46"}));
    EXPECT_EQ(gridRow(model, 1), QStringList({"1", "1000000000001", "2 พฤษภาคม 2554", "ด.ช. หนึ่ง", "โรงเรียนวัด", "2",
                                              "1", "0", "2"}));
    EXPECT_EQ(model.text(2, 2), "1000000000003");
    // Null values are empty cells, not the end of the list.
    EXPECT_EQ(gridRow(model, 3), QStringList({"3", "1000000000008", "", "", "", "", "", "", ""}));

    // With a day the list turns to rows carrying that EditDate. Numbers 2 and 5 match; 6 has the
    // day but the year 2553, and 7 was sent a day later.
    model.setKeys(SystemConfigConnection, pendingPupils(SystemConfigConnection, "2554", QDate(2011, 4, 20)));
    ASSERT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.text(1, 2), "1000000000002");
    EXPECT_EQ(model.text(2, 2), "1000000000005");
}

TEST_F(NationalExportTest, PickerDaysOfTheNationalMarks)
{
    pupil("1", "1", "2011-04-20");
    pupil("2", "2", "2011-04-20");
    pupil("3", "0", "2011-03-15");           // a mere correction is listed
    pupil("4", "1", QVariant());             // no day: not offered
    pupil("5", QVariant(), "2011-02-01");    // no mark
    pupil("6", "", "2011-02-02");            // empty mark
    pupil("7", "1", "2011-02-03", "2554", "10701", "0"); // withdrawn
    pupil("8", "1", "2010-12-31", "2553");   // an earlier year still listed
    sql(QStringLiteral("INSERT INTO VivirozHistory (PatientPID, FlagEdit, EditDate, FlagDelete) "
                       "VALUES ('1', '1', '2011-01-05', '1')"));

    // Days come once each and in ascending order: pupils 1 and 2 share 20 April and give one
    // entry. No year is applied, so the 2553 row still contributes 31 December 2010.
    EXPECT_EQ(nationalExportDays("1"),
              QVector<QDate>({QDate(2010, 12, 31), QDate(2011, 3, 15), QDate(2011, 4, 20)}));
    EXPECT_EQ(nationalExportDays("2"), QVector<QDate>({QDate(2011, 1, 5)}));
    // An empty list means a known mode without any days; the nullopt for "4" below means there is
    // no such mode. Callers have to keep the two apart.
    EXPECT_EQ(nationalExportDays("3"), QVector<QDate>());
    EXPECT_EQ(nationalExportDays("4"), std::nullopt);

    // Mode "3" on an elderly file without its table is a message.
    Db::exec(controlDb(), QStringLiteral("DROP TABLE GeneralHistory"));
    // The picker reads this global while it is being constructed, so it is set before the object
    // is made.
    ExportHistoryMode = QStringLiteral("3");
    {
        frmMainExportDate picker;
        // The failed query does not stop the picker: it still has its title and an empty grid, and
        // the error has gone to a message box.
        EXPECT_EQ(picker.windowTitle(), QStringLiteral("แสดงวันที่ สสจ. เคยส่งออกข้อมูล"));
        EXPECT_TRUE(boxes().last().startsWith(QStringLiteral("มีข้อผิดพลาดเกิดขึ้น\r\n")));
        EXPECT_EQ(child<QTableWidget>(&picker, "MSFlexGridAll")->rowCount(), 0);
    }

    ExportHistoryMode = QStringLiteral("1");
    // Row -1: Enter on the current day (the first) answers it.
    for (int row : {2, 0, -1}) {
        txtClass code;
        txtClass name;
        frmMainExportDate picker;
        // The picker writes its answer through these pointers, so the two objects are declared
        // before it and outlive it.
        picker.ServicePointCode = &code;
        picker.ServicePointName = &name;
        picker.resize(300, 400);
        picker.show();
        auto* grid = child<QTableWidget>(&picker, "MSFlexGridAll");
        ASSERT_EQ(grid->rowCount(), 3);
        // Years are shown in the Buddhist era, 543 ahead: 2011 becomes 2554. That is also why 31
        // December 2010 reads 2553 below.
        EXPECT_EQ(grid->item(2, 2)->text(), "20 เมษายน 2554");
        if (row > 0)
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualItemRect(grid->item(row - 1, 2)).center());
        else if (row < 0)
            QTest::keyClick(grid, Qt::Key_Return);
        else
            QTest::mouseClick(grid->horizontalHeader()->viewport(), Qt::LeftButton, {},
                              QPoint(grid->horizontalHeader()->sectionPosition(2) + 5, 5));
        // A click on the heading leaves the name empty. That empty text is how a caller tells a
        // closed picker from a chosen day, and the picker is gone from the screen either way.
        EXPECT_EQ(name.txt, row > 0   ? QStringLiteral("15 มีนาคม 2554")
                            : row < 0 ? QStringLiteral("31 ธันวาคม 2553")
                                      : QString())
            << row;
        EXPECT_FALSE(picker.isVisible());
    }
}

TEST_F(NationalExportTest, CheckListShowsTheUnsentExaminationsOfTheYear)
{
    exam("1000000000001");
    exam("1000000000002", "1");
    exam("1000000000003", "0");
    exam("1000000000004", QVariant(), "2553");
    exam("1000000000005", QVariant(), "2554", "10701", "0");

    ReviewGridModel model;
    model.setColumns(checkExaminationColumns());
    model.setKeys(SystemConfigConnection, checkExaminations(SystemConfigConnection, "2554"));
    // Numbers 1 (NULL) and 3 ("0") remain. Number 2 is sent, 4 is of another year and 5 has
    // FlagDelete "0".
    ASSERT_EQ(model.rowCount(), 2);
    EXPECT_EQ(gridRow(model, 0), QStringList({"ลำดับ", "PID", "วันที่ตรวจ", "#16", "#26", "#36", "#46"}));
    EXPECT_EQ(gridRow(model, 1), QStringList({"1", "1000000000001", "3 พฤษภาคม 2554", "A", "B", "", "D"}));
    EXPECT_EQ(model.text(2, 2), "1000000000003");
}

// "ยกเลิกการส่งออก" in the dialog that shows each unit's waiting rows
// cancels the send: no window opens and no period is booked.
TEST_F(NationalExportTest, CancelInTheDialogOpensNothing)
{
    sql(QStringLiteral("UPDATE MaxNumber SET GeneralMaxNumber = 7"));
    pupil("1000000000001");
    QStringList dialogRows;
    EXPECT_EQ(openWindow("cancel", &dialogRows), nullptr);
    // Units without waiting rows are listed too, so the dialog has one line per unit of the
    // province, numbered in table order.
    EXPECT_EQ(dialogRows, QStringList({"1|โรงพยาบาลเขาพนม|0|0|0", "2|โรงพยาบาลบ้านนาเดิม|1|0|0",
                                       "3|โรงพยาบาลทุ่งใหญ่|0|0|0"}));
    EXPECT_EQ(WindowRegistry::instance().find("frmMainCupExport"), nullptr);
    EXPECT_EQ(counter(), 7);
    EXPECT_TRUE(boxes().calls().isEmpty());
}

TEST_F(NationalExportTest, ProceedingListsThePupilsAndDrawsThePeriod)
{
    // Closing the dialog by its frame counts as going on; only its cancel button stops the
    // opening. The loop holds both answers to the same results.
    for (const char* answer : {"record", "close"}) {
        // Puts the counter back to 7 for the second pass, which would otherwise start from the 8
        // stored by the first. The pupils are cleared for the same reason.
        sql(QStringLiteral("UPDATE MaxNumber SET GeneralMaxNumber = 7, GeneralLastExportDate = NULL"));
        sql(QStringLiteral("DELETE FROM GeneralHistory"));
        pupil("1000000000001");
        pupil("1000000000002", "1", "2011-04-20");
        // A leftover mode from an earlier picker; the window has to empty it on opening, as
        // checked below.
        ExportHistoryMode = QStringLiteral("1");
        frmMainCupExport* w = openWindow(answer);
        ASSERT_NE(w, nullptr);
        auto* grid = child<ReviewGrid>(w, "MSFlexGridAll");
        // The heading plus one pupil. The second pupil carries mark "1" and is left out while no
        // past day is chosen.
        ASSERT_EQ(grid->Rows(), 2) << answer;
        EXPECT_EQ(grid->Cols(), 10);
        EXPECT_EQ(grid->TextMatrix(1, 2), "1000000000001");
        EXPECT_EQ(child<QLineEdit>(w, "txtDue")->text(), "8");
        EXPECT_EQ(child<BuddhistDateEdit>(w, "DTPickerPayDate")->date(), QDate(2011, 5, 4));
        EXPECT_EQ(ExportHistoryMode.toString(), "");
        EXPECT_FALSE(w->chosenExportDate());
        EXPECT_FALSE(child<QPushButton>(w, "cmdExportGeneralHistory")->isHidden());
        EXPECT_TRUE(child<QLabel>(w, "lblWarning")->isHidden());
        // Booked at once, kept when the window is closed without a send.
        QTest::mouseClick(child<QPushButton>(w, "cmdPatientHistoryExit"), Qt::LeftButton);
        // A widget released with deleteLater() waits for an event loop to return to. No loop runs
        // at this level, so the deletion is carried out by hand before the registry is asked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(WindowRegistry::instance().find("frmMainCupExport"), nullptr);
        EXPECT_EQ(counter(), 8);
        EXPECT_EQ(value("SELECT GeneralLastExportDate FROM MaxNumber"), "2011-05-04");
    }
    EXPECT_TRUE(boxes().calls().isEmpty());
}

TEST_F(NationalExportTest, NothingPendingOrNoCounterDrawsNothing)
{
    sql(QStringLiteral("UPDATE MaxNumber SET GeneralMaxNumber = 7"));
    pupil("1000000000001", "1", "2011-04-20");
    frmMainCupExport* w = openWindow("record");
    ASSERT_NE(w, nullptr);
    // The window opens even with nothing to list; the message takes the place of the rows and no
    // period number is used up.
    EXPECT_EQ(boxes().prompts(), QStringList({kNoPupils}));
    EXPECT_EQ(boxes().calls()[0].title, "ไม่พบข้อมูล");
    EXPECT_EQ(boxes().calls()[0].flags, Msg::OKOnly | Msg::Information);
    EXPECT_TRUE(child<QLineEdit>(w, "txtDue")->text().isEmpty());
    // Only the heading row is left, because Rows() counts it.
    EXPECT_EQ(child<ReviewGrid>(w, "MSFlexGridAll")->Rows(), 1);
    EXPECT_EQ(counter(), 7);
    WindowRegistry::instance().closeAll();

    // A counter at its 16-bit limit: the reason, an empty box, the list.
    sql(QStringLiteral("UPDATE MaxNumber SET GeneralMaxNumber = 32767"));
    pupil("1000000000002");
    boxes().clear();
    w = openWindow("record");
    ASSERT_EQ(boxes().calls().size(), 1);
    EXPECT_TRUE(boxes().last().contains(QStringLiteral("เกินค่าที่ระบบรองรับแล้ว"))) << boxes().last().toStdString();
    EXPECT_TRUE(child<QLineEdit>(w, "txtDue")->text().isEmpty());
    EXPECT_EQ(child<ReviewGrid>(w, "MSFlexGridAll")->Rows(), 2);
    // The next number would be 32768, which does not fit, and the refusal leaves the stored value
    // as it was. The pupil is still listed.
    EXPECT_EQ(counter(), 32767);
}

TEST_F(NationalExportTest, APickedPastDayListsItsPupilsAndTheCheckListSwapsColumns)
{
    sql(QStringLiteral("UPDATE MaxNumber SET GeneralMaxNumber = 1"));
    pupil("1000000000001", "1", "2011-04-20");
    pupil("1000000000002", "3", "2011-04-20");
    pupil("1000000000003");
    exam("1000000000003");
    frmMainCupExport* w = openWindow("record");
    ASSERT_NE(w, nullptr);
    auto* grid = child<ReviewGrid>(w, "MSFlexGridAll");
    auto* due = child<QLineEdit>(w, "txtDue");
    // Opening already drew a number, 1 + 1 = 2. Picking a day below draws another, which gives 3.
    EXPECT_EQ(due->text(), "2");

    // The check list: eight columns.
    QTest::mouseClick(child<QPushButton>(w, "cmdChecking"), Qt::LeftButton);
    // Seven columns from checkExaminationColumns() plus column 0. The pupil list has nine plus
    // column 0, hence the 10 after a day is picked.
    EXPECT_EQ(grid->Cols(), 8);
    EXPECT_EQ(grid->TextMatrix(0, 4), "#16");
    EXPECT_EQ(grid->TextMatrix(1, 3), "3 พฤษภาคม 2554");

    // A picker closed on its heading changes nothing.
    bool seen = false;
    // The timer is queued before the click because the button's handler stays inside the picker
    // until it closes. The click lands 5 pixels inside the header section of column 2.
    onModal<frmMainExportDate>(seen, [](frmMainExportDate* picker) {
        auto* days = picker->findChild<QTableWidget*>("MSFlexGridAll");
        QTest::mouseClick(days->horizontalHeader()->viewport(), Qt::LeftButton, {},
                          QPoint(days->horizontalHeader()->sectionPosition(2) + 5, 5));
    });
    QTest::mouseClick(child<QPushButton>(w, "cmdExportHistory"), Qt::LeftButton);
    ASSERT_TRUE(seen);
    EXPECT_FALSE(w->chosenExportDate());
    // The check list is still shown and the counter still stands at 2, so a picker left without a
    // day neither reloads the list nor draws a period.
    EXPECT_EQ(grid->Cols(), 8);
    EXPECT_EQ(counter(), 2);

    // The flag is used a second time and has to be false again, or the check after the click would
    // pass on the earlier picker.
    seen = false;
    onModal<frmMainExportDate>(seen, [](frmMainExportDate* picker) {
        auto* days = picker->findChild<QTableWidget*>("MSFlexGridAll");
        // Both marked pupils share 20 April, so there is one day to click. The unmarked pupil adds
        // none.
        ASSERT_EQ(days->rowCount(), 1);
        QTest::mouseClick(days->viewport(), Qt::LeftButton, {}, days->visualItemRect(days->item(0, 2)).center());
    });
    QTest::mouseClick(child<QPushButton>(w, "cmdExportHistory"), Qt::LeftButton);
    ASSERT_TRUE(seen);
    EXPECT_EQ(ExportHistoryMode.toString(), "1");
    EXPECT_EQ(boxes().last(), QStringLiteral("ระบบจะแสดงข้อมูลการส่งออก ณ วันที่ 20 เมษายน 2554 ให้ท่านทราบ       "));
    EXPECT_EQ(boxes().calls().last().title, "แสดงข้อมูลส่งออก");
    EXPECT_EQ(boxes().calls().last().flags, Msg::OKOnly | Msg::Information);
    EXPECT_EQ(w->chosenExportDate(), QDate(2011, 4, 20));
    ASSERT_EQ(grid->Cols(), 10);
    // The heading and two pupils: any mark of that day counts, "1" as well as "3", and the unsent
    // third pupil is not listed.
    ASSERT_EQ(grid->Rows(), 3);
    EXPECT_EQ(grid->TextMatrix(1, 2), "1000000000001");
    EXPECT_EQ(grid->TextMatrix(2, 2), "1000000000002");
    EXPECT_EQ(due->text(), "3");
    EXPECT_EQ(counter(), 3);

    // Two typed digits at most; a drawn number is shown whole.
    due->clear();
    typeText(due, QStringLiteral("a1๒34"));
    // The letter and the Thai digit ๒ are refused, 1 and 3 are taken, and 4 is one digit too many.
    EXPECT_EQ(due->text(), "13");
}

// A province's year opens with the work of a small one: the same
// statements (one for each unit's counts, one for the list's keys, one for
// the rows on screen), none per pupil and none for rows never shown. The
// time it takes is printed by NationalExportBench.
TEST_F(NationalExportTest, AProvincesYearOpensWithTheStatementsOfASmallOne)
{
    // Builds the rows inside SQLite with a recursive counter, which starts at 0 and stops at
    // pupils - 1, so exactly `pupils` rows result. Both tables are emptied first so the second
    // call does not add to the first.
    const auto fill = [this](int pupils) {
        sql(QStringLiteral("DELETE FROM GeneralHistory"));
        sql(QStringLiteral("DELETE FROM ToothExamination"));
        const QString numbers = QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n "
                                               "WHERE i < %1) ")
                                    .arg(pupils - 1);
        // Unit codes rotate over 10701, 10702 and 10703 through i % 3, and each PID is "1"
        // followed by twelve digits. FlagEdit is not set, so all rows are waiting to be sent.
        sql(numbers
            + QStringLiteral("INSERT INTO GeneralHistory (PID, ExamDate, PatientName, School, [16], years, Cup_Code, "
                             "FlagDelete) SELECT printf('1%012d', i), '2011-05-02', 'ด.ญ. ทดสอบ', 'โรงเรียน', '1', "
                             "'2554', '1070' || (1 + i % 3), '1' FROM n"));
        sql(numbers
            + QStringLiteral("INSERT INTO ToothExamination (PID, ExamDate, years, Cup_Code, FlagDelete) "
                             "SELECT printf('1%012d', i), '2011-05-02', '2554', '1070' || (1 + i % 3), '1' FROM n"));
    };
    struct Opening {
        QStringList dialogRows;
        int gridRows = 0;
        QStringList statements;
    };
    const auto open = [this](int pupils) {
        Opening o;
        // The log covers the opening only: its statements are copied out before the exit button is
        // clicked.
        const StatementLog log(mainDb());
        EXPECT_TRUE(log.ok());
        frmMainCupExport* w = openWindow("record", &o.dialogRows);
        // Returns with the defaults, 0 rows and no statements, so the comparisons at the end fail
        // without a null window being used.
        if (!w)
            return o;
        // The rows on screen are read when the grid is painted, so the window has to be shown and
        // its events processed before the statements are compared.
        w->show();
        QCoreApplication::processEvents();
        o.gridRows = child<ReviewGrid>(w, "MSFlexGridAll")->Rows();
        o.statements = log.statements();
        QTest::mouseClick(child<QPushButton>(w, "cmdPatientHistoryExit"), Qt::LeftButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The first window has to be gone before the second opening, or the two measurements would
        // not start alike.
        EXPECT_EQ(WindowRegistry::instance().find("frmMainCupExport"), nullptr) << pupils;
        return o;
    };

    fill(600);
    const Opening small = open(600);
    fill(100000);
    const Opening year = open(100000);
    // 600 rows over three units give 200 each. With 100000 rows the remainder 0 occurs once more
    // than the others, so 10701 gets 33334. value(1) yields an empty text, not a crash, if the
    // dialog listed too few lines.
    EXPECT_EQ(small.dialogRows.value(1), QStringLiteral("2|โรงพยาบาลบ้านนาเดิม|200|200|0"));
    EXPECT_EQ(year.dialogRows.value(1), QStringLiteral("2|โรงพยาบาลบ้านนาเดิม|33334|33334|0"));
    EXPECT_EQ(small.gridRows, 601);
    EXPECT_EQ(year.gridRows, 100001);
    // Two empty logs would also be equal, so this makes sure that statements were recorded at all.
    EXPECT_FALSE(year.statements.isEmpty());
    EXPECT_EQ(year.statements, small.statements);
}

namespace {

// The part shared by the three file names; D1, D2 or D3 is added for pupils, examinations and
// sealants. "20110504" is the day in kNow and "95" its hour and minute, 9 and 05.
const QString kBase = QStringLiteral("Viviroz8000X80001" "20110504" "95");
const QString kDone = QStringLiteral("ส่งออกข้อมูล\r\n");
const QString kFooter = QStringLiteral("(ชื่อไฟล์+ปี+เดือน+วันที่ส่งข้อมูล+เวลา(ชั่วโมง)+นาที)");

// Builds one line of the summary box. The trailing blank is part of the line, and an empty name
// leaves two blanks where the name would stand, the case when no D1 file was written.
QString sendLine(const char* prefix, const QString& period, const QString& name)
{
    return QString::fromUtf8(prefix) + QStringLiteral(" งวดที่ ") + period + QStringLiteral(" ชื่อแฟ้ม ") + name
        + QStringLiteral(" เรียบร้อยแล้ว ");
}

QString generalLine(const QString& period, const QString& name)
{
    return sendLine("1. Viviroz (ข้อมูลทั่วไป)", period, name);
}

} // namespace

TEST_F(NationalExportTest, AnEmptyPeriodIsRefusedThenTheSendSaysItsFiveLinesAndTheWindowGoes)
{
    sql(QStringLiteral("UPDATE MaxNumber SET GeneralMaxNumber = 4"));
    pupil("1000000000001");
    exam("1000000000001");
    sealant("1000000000001", QVariant(), "10701");
    // The window deletes itself after a successful send. QPointer turns null at that moment, which
    // the last check relies on; a plain pointer would dangle.
    QPointer<frmMainCupExport> w = openWindow("record");
    ASSERT_TRUE(w);
    w->show();
    auto* due = child<QLineEdit>(w, "txtDue");
    EXPECT_EQ(due->text(), "5");

    due->clear();
    // Emptied beforehand so that the "1" found after the click can only come from this message
    // box.
    MsgResult = QString();
    QTest::mouseClick(child<QPushButton>(w, "cmdExportGeneralHistory"), Qt::LeftButton);
    ASSERT_EQ(boxes().calls().size(), 1);
    EXPECT_EQ(boxes().last(), QStringLiteral("กรุณากรอกงวดที่ส่งรายงาน   "));
    EXPECT_EQ(boxes().calls()[0].title, "คำเตือน");
    EXPECT_EQ(boxes().calls()[0].flags, Msg::OKOnly | Msg::Information);
    EXPECT_EQ(MsgResult, "1");
    // The refusal happens before the run starts: the cursor is back in the empty box, no progress
    // label shows, no file exists and no row is marked.
    EXPECT_EQ(w->focusWidget(), due);
    EXPECT_TRUE(child<QLabel>(w, "lblWarning")->isHidden());
    EXPECT_TRUE(QDir(path("Export")).isEmpty());
    EXPECT_TRUE(value("SELECT FlagEdit FROM GeneralHistory").isNull());

    QTest::keyClicks(due, "12");
    boxes().clear();
    QTest::mouseClick(child<QPushButton>(w, "cmdExportGeneralHistory"), Qt::LeftButton);
    ASSERT_EQ(boxes().calls().size(), 1);
    EXPECT_EQ(boxes().calls()[0].title, "ส่งออกข้อมูล");
    EXPECT_EQ(boxes().calls()[0].flags, Msg::OKOnly | Msg::Information);
    // One box holds five lines: the heading, one line per file and the footer. The period is the
    // typed 12, not the drawn 5. Comparing as std::string makes a failure print readable Thai.
    EXPECT_EQ(boxes().last().toStdString(), (kDone + generalLine("12", kBase + "D1") + "\r\n"
                                  + sendLine("2. Viviroz (ข้อมูลการตรวจฟัน)", "12", kBase + "D2") + "\r\n"
                                  + sendLine("3. Viviroz (ข้อมูลการเคลือบหลุมร่องฟัน)", "12", kBase + "D3") + "\r\n"
                                  + kFooter).toStdString());
    const QStringList names{kBase + "D1", kBase + "D2", kBase + "D3"};
    EXPECT_EQ(QDir(path("Export")).entryList(QDir::Files), names);
    // Each file is written twice under the same name, once to Export and once to ExportHistory.
    EXPECT_EQ(QDir(path("ExportHistory")).entryList(QDir::Files), names);
    for (const char* table : {"GeneralHistory", "ToothExamination", "VivirozHistory"})
        EXPECT_EQ(value(QStringLiteral("SELECT FlagEdit || ' ' || EditDate FROM %1").arg(QLatin1String(table))),
                  "1 2011-05-04");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(w);
}

TEST_F(NationalExportTest, OnlyExaminationsSendOnlyAD2FileAndNothingToSendWritesNoFile)
{
    // The pass without data has to come first, since it expects both folders to be empty and the
    // second pass writes into them.
    for (const bool examinations : {false, true}) {
        if (examinations) {
            exam("1000000000001");
            exam("1000000000002", "0");
            exam("1000000000003", "1");
        }
        QPointer<frmMainCupExport> w = openWindow("record");
        ASSERT_TRUE(w);
        // This message concerns pupils only; waiting examinations do not suppress it, and they can
        // still be sent.
        EXPECT_EQ(boxes().prompts(), QStringList({kNoPupils}));
        // No pupil was listed, so no period was drawn and the box starts empty. The typed 7 is the
        // whole number.
        QTest::keyClicks(child<QLineEdit>(w, "txtDue"), "7");
        boxes().clear();
        QTest::mouseClick(child<QPushButton>(w, "cmdExportGeneralHistory"), Qt::LeftButton);
        ASSERT_EQ(boxes().calls().size(), 1);
        EXPECT_EQ(boxes().calls()[0].title, "ส่งออกข้อมูล");
        // The D1 line always, without a name; the others only with a file.
        const QString d2 = examinations ? sendLine("2. Viviroz (ข้อมูลการตรวจฟัน)", "7", kBase + "D2") : QString();
        // Lines for files that were not written stay as empty lines, so the footer keeps its
        // place. Even a run that sends nothing ends with this summary and closes the window.
        EXPECT_EQ(boxes().last().toStdString(), (kDone + generalLine("7", QString()) + "\r\n" + d2 + "\r\n\r\n" + kFooter).toStdString());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(w);
        boxes().clear();
        if (!examinations) {
            EXPECT_TRUE(QDir(path("Export")).isEmpty());
            EXPECT_TRUE(QDir(path("ExportHistory")).isEmpty());
            continue;
        }
        EXPECT_EQ(QDir(path("Export")).entryList(QDir::Files), QStringList({kBase + "D2"}));
        EXPECT_EQ(QDir(path("ExportHistory")).entryList(QDir::Files), QStringList({kBase + "D2"}));
        QFile file(path("Export/" + kBase + "D2"));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromLatin1(file.readAll()).split("\r\n");
        // Splitting after the final line break adds an empty fifth part. Two records went out: the
        // examination with NULL and the one with "0", not the one already marked "1".
        ASSERT_EQ(lines.size(), 5); // header, two records, trailer, the end
        // A record ends with the day of the send in Buddhist years, then 20110504 joined directly
        // to the period 7.
        for (int i : {1, 2})
            EXPECT_TRUE(lines.at(i).endsWith(QStringLiteral("@4/5/2554@201105047@"))) << lines.at(i).toStdString();
        // The first two marks became 1 with this send. The third was 1 before and would read 2 had
        // it been sent again.
        EXPECT_EQ(value("SELECT group_concat(FlagEdit, ',') FROM (SELECT FlagEdit FROM ToothExamination "
                        "ORDER BY rowid)"),
                  "1,1,1");
    }
}

TEST_F(NationalExportTest, AFailedOrRefusedSendKeepsTheWindowItsChosenDayAndEveryMark)
{
    // The second row has a day but no mark. It makes the window list a waiting pupil on opening,
    // and it shares the day that is picked later.
    for (const char* table : {"GeneralHistory", "ToothExamination"})
        sql(QStringLiteral("INSERT INTO %1 (PID, years, FlagDelete, FlagEdit, EditDate) VALUES "
                           "('1000000000001', '2554', '1', '1', '2011-04-20'), "
                           "('1000000000002', '2554', '1', NULL, '2011-04-20')")
                .arg(QLatin1String(table)));
    sql(QStringLiteral("INSERT INTO VivirozHistory (PatientPID, ToothNumber, years, FlagDelete, FlagEdit, EditDate) "
                       "VALUES ('1000000000001', '16', '2554', '1', '2', '2011-04-20')"));
    // An output file of the day before. It has to survive each failed run in both folders, and no
    // other file may appear beside it.
    const QString earlier = QStringLiteral("Viviroz8000X800012011050390D1");
    auto place = [this](const QString& folder, const QString& name) {
        QFile f(path(folder + QLatin1Char('/') + name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("earlier\r\n");
    };
    for (const char* folder : {"Export", "ExportHistory"})
        place(QLatin1String(folder), earlier);
    // Reads the marks and days of the three tables as one text. A NULL mark is shown as "-",
    // because joining with NULL gives NULL and group_concat would skip that row. The sealant's
    // mark is always set here, so it needs no such step.
    auto marks = [this] {
        return value("SELECT group_concat(m, ',') FROM (SELECT ifnull(FlagEdit, '-') || ' ' || EditDate AS m FROM "
                     "GeneralHistory UNION ALL SELECT ifnull(FlagEdit, '-') || ' ' || EditDate FROM ToothExamination "
                     "UNION ALL SELECT FlagEdit || ' ' || EditDate FROM VivirozHistory)")
            .toString();
    };
    const QString before = marks();

    frmMainCupExport* w = openWindow("record");
    ASSERT_NE(w, nullptr);
    bool seen = false;
    onModal<frmMainExportDate>(seen, [](frmMainExportDate* picker) {
        auto* days = picker->findChild<QTableWidget*>("MSFlexGridAll");
        ASSERT_EQ(days->rowCount(), 1);
        QTest::mouseClick(days->viewport(), Qt::LeftButton, {}, days->visualItemRect(days->item(0, 2)).center());
    });
    QTest::mouseClick(child<QPushButton>(w, "cmdExportHistory"), Qt::LeftButton);
    ASSERT_TRUE(seen);
    ASSERT_EQ(w->chosenExportDate(), QDate(2011, 4, 20));

    // Each case breaks one thing, expects one message and repairs it again. A message ending in a
    // line break is only the start of the text; the others are compared whole.
    const struct {
        const char* name;
        std::function<void()> prepare;
        std::function<void()> undo;
        int flags;
        QString title;
        QString message; // the whole text, or its start
    } cases[] = {
        {"missing ExportHistory", [this] { ASSERT_TRUE(QDir(path("ExportHistory")).removeRecursively()); },
         [this, &place, &earlier] {
             QDir().mkpath(path("ExportHistory"));
             place("ExportHistory", earlier);
         },
         Msg::OKOnly | Msg::Exclamation, "คำเตือน", DFileWriter::missingFolderMessage(path("ExportHistory"))},
        {"FlagEdit no whole number",
         [this] { sql(QStringLiteral("UPDATE VivirozHistory SET FlagEdit = 'สอง'")); },
         [this] { sql(QStringLiteral("UPDATE VivirozHistory SET FlagEdit = '2'")); }, Msg::OKOnly | Msg::Critical,
         Msg::programTitle(),
         QStringLiteral("มีข้อผิดพลาดเกิดขึ้น\r\nค่า FlagEdit \"สอง\" ของแถวที่ 1 ในตาราง VivirozHistory "
                        "(PatientPID 1000000000001) ไม่ใช่จำนวนเต็ม จึงนับการส่งซ้ำไม่ได้ "
                        "กรุณาแก้ไขค่านี้ก่อนส่งออกข้อมูล")},
        {"database error in the D3 step",
         [this] {
             // The trigger stops the marking of the sealant table, the last of the three. By then
             // the run has dealt with pupils and examinations, so unchanged marks show that the
             // earlier steps were taken back.
             sql(QStringLiteral("CREATE TRIGGER NoMark BEFORE UPDATE ON VivirozHistory "
                                "BEGIN SELECT RAISE(ABORT, 'ล็อก'); END"));
         },
         [this] { sql(QStringLiteral("DROP TRIGGER NoMark")); }, Msg::OKOnly | Msg::Critical, Msg::programTitle(),
         QStringLiteral("มีข้อผิดพลาดเกิดขึ้น\r\n")},
    };
    for (const auto& c : cases) {
        c.prepare();
        boxes().clear();
        QTest::mouseClick(child<QPushButton>(w, "cmdExportGeneralHistory"), Qt::LeftButton);
        ASSERT_EQ(boxes().calls().size(), 1) << c.name;
        if (c.message.endsWith(QStringLiteral("\r\n"))) {
            // What follows the line break comes from the database, so only the trigger's own word
            // is looked for in it.
            EXPECT_TRUE(boxes().last().startsWith(c.message) && boxes().last().contains(QStringLiteral("ล็อก")))
                << boxes().last().toStdString();
        } else {
            EXPECT_EQ(boxes().last(), c.message) << c.name;
        }
        EXPECT_EQ(boxes().calls()[0].flags, c.flags) << c.name;
        EXPECT_EQ(boxes().calls()[0].title, c.title) << c.name;
        // The same window object is still registered, with its chosen day and its button enabled,
        // so the user can repair the cause and send again.
        EXPECT_EQ(WindowRegistry::instance().find("frmMainCupExport"), w) << c.name;
        EXPECT_EQ(w->chosenExportDate(), QDate(2011, 4, 20)) << c.name;
        EXPECT_TRUE(child<QPushButton>(w, "cmdExportGeneralHistory")->isEnabled()) << c.name;
        // Repair comes before the comparisons: the folder has to exist again to be listed, and the
        // text "สอง" has to be "2" again for the marks to match.
        c.undo();
        for (const char* folder : {"Export", "ExportHistory"})
            EXPECT_EQ(QDir(path(folder)).entryList(QDir::Files), QStringList({earlier})) << c.name << " " << folder;
        EXPECT_EQ(marks().toStdString(), before.toStdString()) << c.name;
    }

    // The same day goes out once the cause is gone.
    boxes().clear();
    QTest::mouseClick(child<QPushButton>(w, "cmdExportGeneralHistory"), Qt::LeftButton);
    EXPECT_EQ(boxes().calls()[0].title, "ส่งออกข้อมูล");
    // Each mark goes up by one: "1" to 2, a missing one to 1, and the sealant's "2" to 3. None of
    // the failed attempts is counted, and all days become that of the send.
    EXPECT_EQ(marks().toStdString(), "2 2011-05-04,1 2011-05-04,2 2011-05-04,1 2011-05-04,3 2011-05-04");
}

TEST_F(NationalExportTest, DuringASendNothingCanStartASecondOneOrCloseTheWindow)
{
    // Progress pauses come every 100 rows, so 250 rows are enough for the run to stop in its
    // middle. The PIDs are "9" and twelve digits.
    for (int i = 0; i < 250; ++i)
        pupil(QStringLiteral("9%1").arg(i, 12, 10, QLatin1Char('0')));
    QPointer<frmMainCupExport> w = openWindow("record");
    ASSERT_TRUE(w);
    bool checked = false;
    // Fires in the run's first progress pause (after 100 rows).
    QTimer::singleShot(0, [&] {
        // Set first, so the check after the click can tell that the run really handled events on
        // its way. Without such a pause the timer would fire too late and `checked` would still be
        // false.
        checked = true;
        EXPECT_EQ(child<QLabel>(w, "lblWarning")->text(), QStringLiteral("ข้อมูลทั่วไป 100 จาก 250"));
        EXPECT_FALSE(child<QLabel>(w, "lblWarning")->isHidden());
        for (const char* name : {"cmdExportGeneralHistory", "cmdExportHistory", "cmdChecking", "cmdPatientHistoryExit"})
            EXPECT_FALSE(child<QPushButton>(w, name)->isEnabled()) << name;
        EXPECT_FALSE(child<QLineEdit>(w, "txtDue")->isEnabled());
        // Disabled buttons stop the mouse but not a direct call, so the handlers are called here
        // to show that they refuse by themselves during a run. close() has to return false for the
        // same period.
        w->cmdExportGeneralHistory_Click();
        w->cmdChecking_Click();
        EXPECT_FALSE(w->close());
    });
    QTest::mouseClick(child<QPushButton>(w, "cmdExportGeneralHistory"), Qt::LeftButton);
    EXPECT_TRUE(checked);
    // One run, one file, one summary.
    EXPECT_EQ(QDir(path("Export")).entryList(QDir::Files), QStringList({kBase + "D1"}));
    EXPECT_EQ(boxes().calls().size(), 1);
    // All 250 rows carry mark 1. A second run inside the first would have shown up as another
    // summary box or as higher marks.
    EXPECT_EQ(value("SELECT count(*) FROM GeneralHistory WHERE FlagEdit = '1'"), 250);
}
