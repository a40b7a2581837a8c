/*
 * Builds rows in the fixture's database, runs the office's send, and compares the files, message
 * boxes and row marks with hand-built expectations. Where a test goes through the window,
 * openWindow fills in the period and clears the recorded boxes, press starts the run, and
 * deleteClosed followed by a look at the QPointer tells whether the window closed. Other tests
 * call runOfficeF1, runOfficeF2 and runOfficeF3 directly, to read the counts or to step in
 * mid-run. The rows have to be in place before the run starts. Expected values take today as 10
 * May 2011 unless a test sets the clock itself.
 */
#include "ElderlyExportSupport.h"
#include "ImportTestSupport.h"

#include "exchange/ElderlyExportLists.h"
#include "exchange/frmMainDentureExport.h"
#include "platform/BuddhistDateEdit.h"
#include "shell/ProgramState.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTableWidget>
#include <QTimer>

// A provincial office's one press that passes its examinations (F1),
// fittings (F2) and tooth charts (F3) on to the national level: the files
// byte for byte, what waits and how it is marked, a chosen day, what a
// failing kind leaves, and a run across midnight.
using namespace exchange;
using namespace elderlytest;
using importtest::fileBytes;

namespace {

// A file name is this stem, the day without leading zeros, then the kind: 10 May 2011 and F1 give
// "Denture8000X800012011510F1".
const QString kStem = QStringLiteral("Denture8000X80001");

// Builds the expected F1 line from the same Row that was put into the table. Dates are copied as
// they stand, so the caller has to turn them into the file's day/month/2554 form first.
QString examLine(const Row& r, const QString& stamp)
{
    // With the "@" that ends "70", these make 18 separators in a row, so 17 empty columns lie
    // between "70" and "False". One more or less would shift every later column.
    const QString blanks(17, QLatin1Char('@'));
    // QVariant::toString gives an empty string for a null value, so a null FlagEdit and an empty
    // one look the same in the file, although the table keeps them apart.
    return r.pid + "@นางมา ดี@@70@" + blanks + "False@@" + r.unit + "@@2/5/2554@" + r.exportFlag.toString() + "@"
        + r.exportDate.toString() + "@1@@@" + r.flagEdit.toString() + "@@" + r.editDate.toString() + "@10/5/2554@"
        + stamp + "@";
}

} // namespace

// Sets up an office installation for each test and keeps its record, since the expected headers
// repeat the names stored there.
class OfficeDentureExportTest : public ElderlyExportFixture {
protected:
    void SetUp() override
    {
        // The base fixture goes first and the installation second; only then can inst be read back
        // from the main database with the office's values in it.
        ElderlyExportFixture::SetUp();
        setUpInstallation(QStringLiteral("8000X"), QStringLiteral("8000"));
        inst = Installation::read(mainDb());
    }

    // The first line of an expected file. Its day is zero-padded, 20110510, unlike the 2011510 in
    // the file name, and it is fixed to 10 May 2011 even if a test moves the clock.
    QString header(const QString& kind, const QString& tag) const
    {
        return kind + "8000X||8000||" + inst.cupName + "||" + inst.provinceName + "||ผู้รับผิดชอบ||20110510" + tag;
    }

    // Returns a QPointer because the window can be deleted while the test still holds it; the
    // pointer then reads as null. A test can call this again for another press.
    QPointer<frmMainDentureExport> openWindow(const QString& period = QStringLiteral("3"))
    {
        QPointer<frmMainDentureExport> w =
            qobject_cast<frmMainDentureExport*>(WindowRegistry::instance().open("frmMainDentureExport"));
        EXPECT_TRUE(w);
        child<QLineEdit>(w, "txtDue")->setText(period);
        // Drops the boxes recorded so far, so that the counts and indexes a test checks begin with
        // its own press.
        boxes().clear();
        return w;
    }

    // FlagEdit and EditDate of every row of a table, in order.
    QString marks(const QString& table) const
    {
        // Null is spelled out, so an untouched row reads "null null" while an empty FlagEdit reads
        // " null". The rows come back as one string joined with commas.
        return column(table, "ifnull(FlagEdit, 'null') || ' ' || ifnull(EditDate, 'null')");
    }

    // Filled in by SetUp; header takes the unit and province names from it.
    Installation inst;
};

// The three examinations cover the marks that count as waiting: null, empty and "0". The first two
// end as "1" and the corrected one as "5".
TEST_F(OfficeDentureExportTest, OnePressPassesOnAllThreeKindsByteForByteUnderTheOfficesName)
{
    const Row exams[] = {{"1000000000001", 1, QVariant(), "1", "2011-04-01", QVariant(), "10701"},
                         {"1000000000002", 2, "", "1", "2011-04-02", QVariant(), "10702"},
                         {"1000000000003", 1, "0", "1", "2011-04-03", "2011-04-20", "10701"}};
    for (const Row& r : exams)
        elder(r);
    // The "9" is carried into column 5 of the fitting's line and makes the mark after the send "5"
    // instead of "1", even though FlagEdit was null.
    fitting({"3000000000001", 1, "9", QVariant(), "1", "2011-04-01", QVariant(), "10702"});
    chart({"1000000000001", 1, QVariant(), "1", "2011-04-01", QVariant(), "10702"});

    QPointer<frmMainDentureExport> w = openWindow();
    // While it runs: the label shows, the commands are off, closing is ignored.
    bool sawRun = false;
    // A zero timer can only fire once events are processed, which has to happen inside press. That
    // puts these checks in the middle of the run; sawRun catches the case where they never ran at
    // all.
    QTimer::singleShot(0, w, [&] {
        sawRun = true;
        EXPECT_FALSE(child<QLabel>(w, "lblWarning")->isHidden());
        for (const char* name : {"cmdExportGeneralHistory", "cmdExportHistory", "cmdChecking", "cmdPatientHistoryExit"})
            EXPECT_FALSE(child<QPushButton>(w, name)->isEnabled()) << name;
        // close returns false when the window ignores the close event, so the run can't lose its
        // window halfway.
        EXPECT_FALSE(w->close());
    });
    press(w);
    EXPECT_TRUE(sawRun);

    const QString f1 = kStem + "2011510F1";
    const QString f2 = kStem + "2011510F2";
    const QString f3 = kStem + "2011510F3";
    ASSERT_EQ(boxes().calls().size(), 3);
    // The boxes come in the order F1, F2, F3, one for each file, and each names the period and the
    // file.
    EXPECT_EQ(boxes().prompts(),
              QStringList({"ส่งออกข้อมูลตรวจสุขภาพช่องปากผู้สูงอายุ (ตรวจเชิงรุก) งวดที่ 3 ชื่อแฟ้ม " + f1
                               + " เรียบร้อยแล้ว (ชื่อไฟล์+ปี+เดือน+วัน)",
                           "ส่งออกข้อมูลการใส่ฟัน งวดที่ 3 ชื่อแฟ้ม " + f2
                               + " เรียบร้อยแล้ว (ชื่อไฟล์+ปี+เดือน+วันที่ส่งข้อมูล)",
                           "ส่งออกข้อมูลการตรวจเชิงรับ(ตรวจฟันผู้สูงอายุเพื่อใส่ฟัน)งวดที่ 3 ชื่อแฟ้ม " + f3
                               + " เรียบร้อยแล้ว (ชื่อไฟล์+ปี+เดือน+วันที่ส่งข้อมูล)"}));
    for (const Msg::Call& c : boxes().calls())
        EXPECT_EQ(c.title, "ส่งออกข้อมูล");

    // The lines carry the values from before the marks.
    auto dated = [](Row r) {
        // Works for these rows only because their export days are all in April 2011: 2011-04-02
        // becomes "2/4/2554", with 2011 + 543 = 2554 as the Buddhist year. The one EditDate
        // present is 20 April, hence the fixed text below.
        r.exportDate = QString::number(r.exportDate.toDate().day()) + "/4/2554";
        if (!r.editDate.isNull())
            r.editDate = QStringLiteral("20/4/2554");
        return r;
    };
    // The exams array still holds the values from before the send, so row 3 is expected with its
    // old "0" and 20/4/2554, not with the "5" and today's date that the table has afterwards.
    const QByteArray f1Bytes = fileBytes({header("F1", "GeneralHistoryDenture"), examLine(dated(exams[0]), "201105103"),
                                          examLine(dated(exams[1]), "201105103"), examLine(dated(exams[2]), "201105103"),
                                          "", "ส่งข้อมูลรวมทั้งสิ้น 3 ราย"});
    // Columns are set by position and the rest stay empty. 53 columns joined by 52 separators,
    // plus the closing one, split into 54 pieces, the last of them empty.
    QStringList fit(53);
    fit[0] = "3000000000001";
    fit[1] = "นายชม ดี";
    fit[5] = "9";
    fit[30] = "3/5/2554";
    fit[33] = "10702";
    fit[37] = "1";
    fit[38] = "1/4/2554";
    // Column 39 tells a live fitting, "1", from a withdrawn one, "0"; the list order test reads
    // the same column.
    fit[39] = "1";
    fit[51] = "10/5/2554";
    // The stamp is the padded day followed by the period: 20110510 and 3.
    fit[52] = "201105103";
    const QString fitLine = fit.join('@') + '@';
    EXPECT_EQ(fitLine.split('@').size(), 54);
    const QByteArray f2Bytes = fileBytes({header("F2", "InsertHistory"), fitLine, "", "ส่งข้อมูลทั้งสิ้น 1 ราย"});
    QStringList teeth(104);
    teeth[0] = "1000000000001";
    teeth[1] = "2/5/2554";
    teeth[2] = "admin";
    teeth[3] = "10702";
    teeth[11] = "1"; // 16C
    teeth[101] = "1";
    teeth[102] = "1/4/2554";
    // The chart's stamp leaves out the leading zeros: 2011, 5, 10 and the period 3 give
    // "20115103", one digit shorter than in F1 and F2.
    teeth[103] = "20115103";
    const QByteArray f3Bytes =
        fileBytes({header("F3", "VivirozHistory"), teeth.join('@') + '@', "", "ส่งข้อมูลรวมทั้งสิ้น 1 ราย"});
    // Each file has to be in both folders with the same bytes. The history copy matters later, as
    // the F2 send reads that folder to learn what the nation was told.
    for (const char* folder : {"ExportDenture", "ExportDentureHistory"}) {
        EXPECT_EQ(filesIn(path(folder)), QStringList({f1, f2, f3})) << folder;
        EXPECT_EQ(readAll(path(folder) + "/" + f1), f1Bytes) << folder;
        EXPECT_EQ(readAll(path(folder) + "/" + f2), f2Bytes) << folder;
        EXPECT_EQ(readAll(path(folder) + "/" + f3), f3Bytes) << folder;
    }
    EXPECT_EQ(marks("GeneralHistory"), "1 2011-05-10,1 2011-05-10,5 2011-05-10");
    EXPECT_EQ(marks("GeneralHistoryInsert"), "5 2011-05-10");
    EXPECT_EQ(marks("ToothExamination"), "1 2011-05-10");
    // What came from the units stays.
    EXPECT_EQ(column("GeneralHistory", "ExportFlag || ' ' || ExportDate"), "1 2011-04-01,2 2011-04-02,1 2011-04-03");
    // The window closes after a run, and the null pointer afterwards proves it.
    deleteClosed();
    EXPECT_FALSE(w);
}

// A table of cases: each row says what it holds, whether it goes, and what its mark reads
// afterwards. A row that isn't sent has to keep both its old mark and its old EditDate.
TEST_F(OfficeDentureExportTest, EachKindSendsWhatWaitsAndMarksItByItsTable)
{
    // The same rows are used as examinations and as charts, since both kinds choose what waits by
    // the same FlagEdit and FlagDelete values.
    struct Exam {
        Row row;
        bool sent;
        QString after;
    };
    const Exam exams[] = {
        {{"1000000000001", 1, QVariant(), "1", "2011-04-01"}, true, "1 2011-05-10"},
        {{"1000000000002", 1, "", "1", "2011-04-01"}, true, "1 2011-05-10"},
        {{"1000000000003", 1, "0", "1", "2011-04-01", "2011-04-20"}, true, "5 2011-05-10"},
        {{"1000000000004", 1, "1", "1", "2011-04-01", "2011-04-20"}, false, "1 2011-04-20"},
        {{"1000000000005", 1, "5", "1", "2011-04-01", "2011-04-20"}, false, "5 2011-04-20"},
        {{"1000000000006", 1, QVariant(), "0", "2011-04-01"}, false, "null null"},
    };
    for (const Exam& e : exams) {
        elder(e.row);
        chart(e.row);
    }
    struct Fit {
        Fitting row;
        bool sent;
        QString after;
    };
    // The order in a row is PID, export count, the value carried into column 5, FlagEdit,
    // FlagDelete, export day, EditDate. A live row with "9" goes until its mark is "5", so "9"
    // with "1" still goes, while a null with "1" does not. For a withdrawn row it matters whether
    // the nation ever had the fitting.
    const Fit fits[] = {
        {{"3000000000001", 1, QVariant(), QVariant(), "1"}, true, "1 2011-05-10"},
        {{"3000000000002", 1, "9", QVariant(), "1"}, true, "5 2011-05-10"},
        {{"3000000000003", 1, "", "", "1"}, true, "1 2011-05-10"},
        {{"3000000000004", 1, "9", "", "1"}, true, "5 2011-05-10"}, // an empty mark counts as Null
        {{"3000000000005", 1, "9", "0", "1", QVariant(), "2011-04-20"}, true, "5 2011-05-10"},
        {{"3000000000006", 1, "9", "1", "1", QVariant(), "2011-04-20"}, true, "5 2011-05-10"},
        {{"3000000000007", 1, "9", "5", "1", QVariant(), "2011-04-20"}, false, "5 2011-04-20"},
        // Withdrawn before it was passed on: the nation never had it.
        {{"3000000000008", 1, "9", QVariant(), "0"}, false, "null null"},
        {{"3000000000009", 1, QVariant(), QVariant(), "0"}, false, "null null"},
        {{"3000000000015", 1, QVariant(), "0", "0", QVariant(), "2011-04-20"}, false, "0 2011-04-20"}, // corrected here
        // Corrected here after it was passed on: goes again, as a correction.
        {{"3000000000010", 1, QVariant(), "0", "1", QVariant(), "2011-04-20"}, true, "5 2011-05-10"},
        {{"3000000000011", 1, QVariant(), "1", "1", QVariant(), "2011-04-20"}, false, "1 2011-04-20"},
        // Withdrawn after a national file carried it: the nation is told,
        // once, whatever mark the withdrawal left: "0" here or by the unit,
        // empty where an earlier build's import left it so, "5" where an
        // earlier build's withdrawal here kept it; "1" tells it without a file.
        {{"3000000000012", 1, QVariant(), "0", "0", QVariant(), "2011-04-20"}, true, "5 2011-05-10"},
        {{"3000000000016", 1, "9", QVariant(), "0"}, true, "5 2011-05-10"},
        {{"3000000000017", 1, QVariant(), "", "0"}, true, "5 2011-05-10"},
        {{"3000000000018", 1, "9", "5", "0", QVariant(), "2011-04-20"}, true, "5 2011-05-10"},
        {{"3000000000013", 1, QVariant(), "1", "0", QVariant(), "2011-04-20"}, true, "5 2011-05-10"},
        // Its withdrawal told already.
        {{"3000000000014", 1, QVariant(), "5", "0", QVariant(), "2011-04-20"}, false, "5 2011-04-20"},
    };
    // The rows as an earlier build left them, with no record of what the
    // nation holds: the send settles them once from their marks and the
    // national files.
    sqlc("DROP INDEX GeneralHistoryInsert_Undecided");
    sqlc("ALTER TABLE GeneralHistoryInsert DROP COLUMN NationalHeld");
    for (const Fit& f : fits)
        fitting(f.row);
    const QString history = path("ExportDentureHistory");
    // A "1" in these files means the fitting was passed on live. Rows 12, 16, 17 and 18 are known
    // to the nation only from here, so without this file their withdrawals would be held back like
    // those of rows 8, 9 and 15.
    nationalF2Sent(history, kStem + "2011420F2", QDate(2011, 4, 20),
                   {{"3000000000012", "1"}, {"3000000000014", "1"}, {"3000000000016", "1"}, {"3000000000017", "1"},
                    {"3000000000018", "1"}});
    // The later file tells the withdrawal of row 14, so its "5" stands. Row 18 has the same "5"
    // but no such line, and therefore still goes.
    nationalF2Sent(history, kStem + "2011425F2", QDate(2011, 4, 25), {{"3000000000014", "0"}});

    const ElderlyExportResult r1 = exporter().runOfficeF1(options(), "8000X");
    const ElderlyExportResult r2 = exporter().runOfficeF2(options(), "8000X");
    const ElderlyExportResult r3 = exporter().runOfficeF3(options(), "8000X");
    EXPECT_EQ(r1.count, 3);
    // Seven live fittings, rows 1 to 6 and 10, and five withdrawals, rows 12, 13, 16, 17 and 18.
    EXPECT_EQ(r2.count, 12);
    EXPECT_EQ(r3.count, 3);
    const QString f1 = exported(r1.fileName);
    const QString f2 = exported(r2.fileName);
    const QString f3 = exported(r3.fileName);
    for (const Exam& e : exams) {
        // With the separator after it, the PID is matched to its last digit as a whole column.
        EXPECT_EQ(f1.contains(e.row.pid + "@"), e.sent) << e.row.pid.toStdString();
        EXPECT_EQ(f3.contains(e.row.pid + "@"), e.sent) << e.row.pid.toStdString();
        const QVariantList pid{e.row.pid};
        const QString mark = "SELECT ifnull(FlagEdit, 'null') || ' ' || ifnull(EditDate, 'null') FROM %1 WHERE PID = ?";
        EXPECT_EQ(valuec(mark.arg("GeneralHistory"), pid).toString(), e.after) << e.row.pid.toStdString();
        // A chart passed on is "1" whatever it held.
        EXPECT_EQ(valuec(mark.arg("ToothExamination"), pid).toString(), e.after == "5 2011-05-10" ? "1 2011-05-10" : e.after)
            << e.row.pid.toStdString();
    }
    for (const Fit& f : fits) {
        EXPECT_EQ(f2.contains(f.row.pid + "@"), f.sent) << f.row.pid.toStdString();
        EXPECT_EQ(valuec("SELECT ifnull(FlagEdit, 'null') || ' ' || ifnull(EditDate, 'null') FROM GeneralHistoryInsert "
                         "WHERE PID = ?",
                         {f.row.pid})
                      .toString(),
                  f.after)
            << f.row.pid.toStdString();
    }
    // The units' counts and days stay.
    for (const char* table : {"GeneralHistory", "GeneralHistoryInsert", "ToothExamination"})
        EXPECT_EQ(valuec(QStringLiteral("SELECT count(*) FROM %1 WHERE ExportFlag <> 1 OR ifnull(ExportDate, '') "
                                        "NOT IN ('', '2011-04-01')")
                             .arg(table)),
                  0)
            << table;

    // Nothing of them is sent again.
    EXPECT_EQ(exporter().runOfficeF1(options(), "8000X").count, 0);
    // Twelve rows went before and none may go now, withdrawals included, so each of those marks
    // must have ended the waiting.
    EXPECT_EQ(exporter().runOfficeF2(options(), "8000X").count, 0);
    EXPECT_EQ(exporter().runOfficeF3(options(), "8000X").count, 0);
}

// An empty period stops the press before anything is written or marked. A single space is accepted
// and is carried unchanged into stamps and messages.
TEST_F(OfficeDentureExportTest, AnEmptyPeriodIsRefusedAndABlankOneEndsEveryStamp)
{
    elder({"1000000000001"});
    fitting({"3000000000001"});
    chart({"1000000000001"});
    QPointer<frmMainDentureExport> w = openWindow("");
    // Focus can only be tested in a shown, active window. It is put on another button first, so
    // that finding it in txtDue afterwards shows that the refusal moved it there.
    w->show();
    QApplication::setActiveWindow(w);
    child<QPushButton>(w, "cmdChecking")->setFocus();
    press(w);
    ASSERT_EQ(boxes().calls().size(), 1);
    EXPECT_EQ(boxes().last(), QStringLiteral("กรุณากรอกงวดที่ส่งรายงาน   "));
    EXPECT_EQ(boxes().calls()[0].title, "คำเตือน");
    EXPECT_TRUE(child<QLineEdit>(w, "txtDue")->hasFocus());
    EXPECT_TRUE(child<QLabel>(w, "lblWarning")->isHidden());
    EXPECT_TRUE(filesIn(path("ExportDenture")).isEmpty());
    // Three tables with one row each, joined without a separator, so "null null" appears three
    // times running.
    EXPECT_EQ(marks("GeneralHistory") + marks("GeneralHistoryInsert") + marks("ToothExamination"),
              "null nullnull nullnull null");
    deleteClosed();
    // After a refusal the window has to stay open; the same one is used for the second press.
    ASSERT_TRUE(w);

    child<QLineEdit>(w, "txtDue")->setText(" ");
    boxes().clear();
    press(w);
    ASSERT_EQ(boxes().calls().size(), 3);
    // The space stands where the period digit would be, just before the closing separator.
    EXPECT_TRUE(exported(kStem + "2011510F1").contains("@20110510 @\r\n"));
    EXPECT_TRUE(exported(kStem + "2011510F2").contains("@20110510 @\r\n"));
    EXPECT_TRUE(exported(kStem + "2011510F3").contains("@2011510 @\r\n"));
    // Three spaces: the blank period between the two that the message itself has around it.
    EXPECT_TRUE(boxes().last().contains(QStringLiteral("งวดที่   ชื่อแฟ้ม ")));
    deleteClosed();
    EXPECT_FALSE(w);
}

// The only examination is already marked "1", so F1 has nothing to send. That makes neither a file
// nor a message box, and the run goes on with the other two kinds.
TEST_F(OfficeDentureExportTest, NoWaitingExaminationsStillSendsTheFittingsAndCharts)
{
    elder({"1000000000001", 1, "1", "1", "2011-04-01", "2011-04-20"});
    fitting({"3000000000001"});
    chart({"1000000000001"});
    QPointer<frmMainDentureExport> w = openWindow();
    press(w);
    EXPECT_EQ(filesIn(path("ExportDenture")), QStringList({kStem + "2011510F2", kStem + "2011510F3"}));
    ASSERT_EQ(boxes().calls().size(), 2);
    EXPECT_TRUE(boxes().calls()[0].prompt.startsWith("ส่งออกข้อมูลการใส่ฟัน "));
    EXPECT_TRUE(boxes().calls()[1].prompt.startsWith("ส่งออกข้อมูลการตรวจเชิงรับ"));
    deleteClosed();
    EXPECT_FALSE(w);
}

// The chosen day is held against ExportDate, the day the unit sent the row, and not against
// EditDate.
TEST_F(OfficeDentureExportTest, AChosenDaySendsTheWaitingRowsOfThatExportDayAsTheListShows)
{
    // 1: of the day, waiting; 2: another export day, passed on that day
    // (its EditDate is the chosen day); 3: of the day, passed on; 4: of the
    // day, withdrawn.
    for (int i = 1; i <= 4; ++i) {
        // Row 2 has a null FlagEdit and would go on an ordinary press, so only the day keeps it
        // back. Its EditDate equals the chosen day to catch a filter on the wrong column.
        const Row r{QStringLiteral("100000000000%1").arg(i), 1, i == 3 ? QVariant("1") : QVariant(), i == 4 ? "0" : "1",
                    i == 2 ? "2011-04-02" : "2011-04-01", i == 2 ? QVariant("2011-04-01") : QVariant()};
        elder(r);
        chart(r);
        fitting({QStringLiteral("300000000000%1").arg(i), 1, QVariant(), r.flagEdit, r.flagDelete, r.exportDate,
                 r.editDate});
    }
    QPointer<frmMainDentureExport> w = openWindow();
    w->chooseExportDate(QDate(2011, 4, 1));
    // Read before the press, because the send marks row 1 and it would then no longer be waiting.
    QStringList listed;
    for (const QStringList& row : elderExamList(controlDb(), ElderlySide::Office, QDate(2011, 4, 1)))
        listed << row.at(0);
    press(w);

    for (const char* table : {"GeneralHistory", "GeneralHistoryInsert", "ToothExamination"})
        EXPECT_EQ(column(table, "ifnull(FlagEdit, 'null')"), "1,null,1,null") << table;
    for (const char* kind : {"F1", "F2", "F3"}) {
        const QString f = exported(kStem + "2011510" + kind);
        // Of the four rows only row 1 may be in the file: its export day is found once, and row
        // 2's day not at all.
        EXPECT_EQ(f.count("@1/4/2554@"), 1) << f.toStdString();
        EXPECT_FALSE(f.contains("@2/4/2554@")) << f.toStdString();
    }
    // The list of that day: the row sent, and the withdrawn one, which no
    // run sends.
    EXPECT_EQ(listed, QStringList({"1-0000-00000-00-1", "1-0000-00000-00-4"}));
    deleteClosed();
    // With the old window gone, the next one is a new object, and it has to start without a chosen
    // day.
    ASSERT_FALSE(w);
    EXPECT_FALSE(openWindow()->chosenExportDate().has_value());
}

// Each kind stands alone: when one fails, its marks stay as they were and the next kinds still
// run.
TEST_F(OfficeDentureExportTest, AFailingKindIsSaidAndLeftWaitingAndTheOthersGoOn)
{
    elder({"1000000000001"});
    fitting({"3000000000001"});
    chart({"1000000000001"});
    const QString f1 = kStem + "2011510F1";
    // A directory takes the name that F1 needs for its part file, so that file can't be written
    // and F1 fails while F2 and F3 are untouched.
    QDir().mkpath(path("ExportDenture/") + f1 + ".part");
    QPointer<frmMainDentureExport> w = openWindow();
    press(w);
    ASSERT_EQ(boxes().calls().size(), 3);
    EXPECT_TRUE(boxes().calls()[0].prompt.startsWith(QStringLiteral("มีข้อผิดพลาดเกิดขึ้น\r\n")))
        << boxes().calls()[0].prompt.toStdString();
    EXPECT_EQ(boxes().calls()[0].flags, Msg::OKOnly | Msg::Critical);
    EXPECT_TRUE(boxes().calls()[1].prompt.startsWith("ส่งออกข้อมูลการใส่ฟัน "));
    EXPECT_TRUE(boxes().calls()[2].prompt.startsWith("ส่งออกข้อมูลการตรวจเชิงรับ"));
    // A mark set before the file was finished would take the row out of the next send without its
    // ever having gone.
    EXPECT_EQ(marks("GeneralHistory"), "null null");
    EXPECT_EQ(marks("GeneralHistoryInsert"), "1 2011-05-10");
    EXPECT_EQ(marks("ToothExamination"), "1 2011-05-10");
    for (const char* folder : {"ExportDenture", "ExportDentureHistory"})
        EXPECT_EQ(filesIn(path(folder)), QStringList({kStem + "2011510F2", kStem + "2011510F3"})) << folder;
    deleteClosed();
    EXPECT_FALSE(w);

    // Still waiting: the next press sends it.
    QDir(path("ExportDenture/") + f1 + ".part").removeRecursively();
    // The failing run also closed the window, so a new one is needed. With the directory removed,
    // the untouched row goes.
    w = openWindow();
    press(w);
    EXPECT_EQ(marks("GeneralHistory"), "1 2011-05-10");
}

// The day is taken once, at the start of a kind. Name, header, stamp and EditDate all have to show
// 10 May although the clock reads 11 May before the file is done.
TEST_F(OfficeDentureExportTest, AKindThatPassesMidnightKeepsTheDayItStarted)
{
    elder({"1000000000001"});
    fitting({"3000000000001"});
    chart({"1000000000001"});
    using RunKind = ElderlyExportResult (ElderlyExport::*)(const ElderlyExportOptions&, const QString&);
    // Holding the method as a member pointer lets one loop put all three kinds through the same
    // midnight.
    struct Case {
        RunKind run;
        QString name;
        QString tail; // ExportDay (where the kind has one) and stamp
        QString table;
    };
    const Case cases[] = {
        {&ElderlyExport::runOfficeF1, kStem + "2011510F1", "@10/5/2554@201105103@\r\n", "GeneralHistory"},
        {&ElderlyExport::runOfficeF2, kStem + "2011510F2", "@10/5/2554@201105103@\r\n", "GeneralHistoryInsert"},
        {&ElderlyExport::runOfficeF3, kStem + "2011510F3", "@0@@2011510" "3@\r\n", "ToothExamination"},
    };
    for (const Case& c : cases) {
        // Set again in each round, since the round before left the clock on 11 May.
        Clock::setFixed(QDateTime(QDate(2011, 5, 10), QTime(23, 59, 59)));
        ElderlyExportOptions o = options();
        // The hook is called during the run, once the rows are found, and moves the clock two
        // seconds on, past midnight.
        o.rowsFound = [] { Clock::setFixed(QDateTime(QDate(2011, 5, 11), QTime(0, 0, 1))); };
        ElderlyExport e = exporter();
        const ElderlyExportResult r = (e.*c.run)(o, "8000X");
        EXPECT_EQ(r.fileName, c.name);
        const QString file = exported(c.name);
        EXPECT_TRUE(file.startsWith(file.left(2) + "8000X||")) << file.toStdString();
        EXPECT_TRUE(file.contains("||20110510")) << c.name.toStdString();
        EXPECT_TRUE(file.contains(c.tail)) << file.toStdString();
        EXPECT_EQ(marks(c.table), "1 2011-05-10") << c.name.toStdString();
    }
}

// To tell a withdrawal the send has to know whether the nation holds the fitting. When the file
// that would show it is cut short, it asks the officer instead of guessing.
TEST_F(OfficeDentureExportTest, AWithdrawalTheCutHistoryCannotTellWaitsUntilItIsWholeOrTheOfficerDecides)
{
    // The two flags follow one withdrawal over two presses. They are never both true, because it
    // may be told once only.
    struct Case {
        const char* what;
        int answer;         // to the window's question
        bool toldAtOnce;    // X's withdrawal in this press's file
        bool toldOnceWhole; // in the next press's, once the file is whole
    };
    const Case cases[] = {
        {"Cancel, the default: X waits for the file", Msg::Cancel, false, true},
        {"Yes: the nation holds X, its withdrawal goes now", Msg::Yes, true, false},
        {"No: the nation never had X, nothing goes", Msg::No, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // An earlier build's rows: X passed on, then withdrawn by the
        // unit's file ("0"); Y waiting. The national file that passed X on
        // is cut.
        sqlc("DELETE FROM GeneralHistoryInsert");
        // The settling is recorded as done in this table. Without clearing that, a later round
        // would skip it and never come to the question.
        sqlc("DELETE FROM StartupRepair WHERE Name = 'SettleNationalHoldings'");
        sqlc("DROP INDEX IF EXISTS GeneralHistoryInsert_Undecided");
        // Each round drops the column anew, so it relies on the round before having put it back.
        sqlc("ALTER TABLE GeneralHistoryInsert DROP COLUMN NationalHeld");
        fitting({"3000000000001", 1, QVariant(), "0", "0", QVariant(), "2011-04-20"});
        fitting({"3000000000002"});
        const QString history = path("ExportDentureHistory");
        QDir(history).removeRecursively();
        QDir().mkpath(history);
        QDir(path("ExportDenture")).removeRecursively();
        QDir().mkpath(path("ExportDenture"));
        const QString passedOn = kStem + "2011420F2";
        nationalF2Sent(history, passedOn, QDate(2011, 4, 20), {{"3000000000001", "1"}});
        const QByteArray whole = elderlytest::readAll(QDir(history).filePath(passedOn));
        QFile cut(QDir(history).filePath(passedOn));
        // ReadWrite keeps the contents, where WriteOnly alone would empty the file. Cutting 30
        // bytes off the end leaves it present but incomplete.
        ASSERT_TRUE(cut.open(QIODevice::ReadWrite));
        ASSERT_TRUE(cut.resize(whole.size() - 30));
        cut.close();

        // Y goes; the window says which file, what to do, and asks.
        Clock::setFixed(QDateTime(QDate(2011, 5, 10), QTime(14, 7, 30)));
        QPointer<frmMainDentureExport> w = openWindow();
        // The answer has to be waiting before the press, as the question comes up in the middle of
        // the run.
        boxes().queue(c.answer);
        press(w);
        const QString f2 = exported(kStem + "2011510F2");
        // Y isn't held up by the question about X: it goes in this file whichever answer is given.
        EXPECT_TRUE(f2.contains("3000000000002@"));
        EXPECT_EQ(f2.contains("3000000000001@"), c.toldAtOnce);
        // One question and one report. No examinations or charts were put in, so F1 and F3 add no
        // box.
        ASSERT_EQ(boxes().calls().size(), 2);
        const Msg::Call question = boxes().calls()[0];
        EXPECT_EQ(question.title, "คำเตือน");
        // The third button of Yes, No and Cancel is the default, so a mere Enter decides nothing
        // and leaves X waiting.
        EXPECT_EQ(question.flags, Msg::YesNoCancel | Msg::Exclamation | Msg::DefaultButton3);
        EXPECT_TRUE(question.prompt.contains(passedOn + " ไม่ครบ")) << question.prompt.toStdString();
        EXPECT_TRUE(question.prompt.contains("ข้อมูลสำรอง")) << question.prompt.toStdString();
        EXPECT_TRUE(question.prompt.contains("กด Yes")) << question.prompt.toStdString();
        EXPECT_TRUE(boxes().calls()[1].prompt.startsWith("ส่งออกข้อมูลการใส่ฟัน "));
        deleteClosed();

        // Put back whole: what still waits goes, once; no question.
        QFile back(QDir(history).filePath(passedOn));
        // WriteOnly empties the cut file first, so the whole contents take its place.
        ASSERT_TRUE(back.open(QIODevice::WriteOnly));
        back.write(whole);
        back.close();
        // A day later, so this press writes under another file name and can't be mistaken for the
        // first one's file.
        Clock::setFixed(QDateTime(QDate(2011, 5, 11), QTime(9, 0)));
        w = openWindow();
        press(w);
        // Only after Cancel is X still open here; the restored file then proves that the nation
        // had it, and its withdrawal goes. After Yes it has been told already, and after No there
        // is nothing to tell.
        EXPECT_EQ(exported(kStem + "2011511F2").contains("3000000000001@"), c.toldOnceWhole);
        for (const Msg::Call& call : boxes().calls())
            EXPECT_FALSE(call.prompt.contains("ข้อมูลสำรอง")) << call.prompt.toStdString();
        deleteClosed();
        EXPECT_EQ(exporter().runOfficeF2(options(), "8000X").count, 0);
    }
}

// An elder re-fitted at the unit: the office's row of the new fitting came
// before the row of the withdrawn one (a late file, a row built again). The
// window lists the fittings in the order the send writes them, each
// withdrawal before every live fitting, so the list is what the file says.
TEST_F(OfficeDentureExportTest, TheFittingListShowsTheLinesInTheOrderTheSendWritesThem)
{
    fitting({"3000000000001"});
    fitting({"3000000000002"});
    // Put in last although it is sent first, so the order of insertion can't pass for the right
    // order.
    fitting({"3000000000001", 1, QVariant(), "0", "0", QVariant(), "2011-04-20"});
    // States directly that the nation holds the withdrawn fitting. Its withdrawal then has to be
    // told, with no national file needed to show it.
    sqlc("UPDATE GeneralHistoryInsert SET NationalHeld = '1' WHERE FlagDelete = '0'");

    QPointer<frmMainDentureExport> w = openWindow();
    const QTableWidget* grid = child<QTableWidget>(w, "MSFlexGridAllDenture");
    // The grid is read before the press, since the run closes the window. Both lists are brought
    // to the form PID:flag, with 0 for a withdrawn fitting.
    QStringList listed;
    for (int r = 0; r < grid->rowCount(); ++r)
        listed << grid->item(r, 2)->text() + (grid->item(r, 5)->text().endsWith("(ยกเลิก)") ? ":0" : ":1");
    press(w);

    QStringList written;
    for (const QString& line : exported(kStem + "2011510F2").split("\r\n")) {
        const QStringList pieces = line.split('@');
        // Only fitting lines split into 54 pieces, so the header, the blank line and the total
        // drop out.
        if (pieces.size() == 54)
            written << pieces[0] + ":" + pieces[39];
    }
    // The elder's withdrawal comes before the new fitting, so a reader working from top to bottom
    // ends with the live one.
    EXPECT_EQ(written, QStringList({"3000000000001:0", "3000000000001:1", "3000000000002:1"}));
    EXPECT_EQ(listed, written);
    deleteClosed();
}
