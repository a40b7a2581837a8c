/*
 * Sends denture fittings (F2) and tooth charts (F3) from test databases into test folders, partly
 * by pressing the window's button and partly by calling the exporter directly. Each test inserts
 * rows in chosen states, exports, and checks what the run left in the files, the message boxes or
 * the tables. The fixture's clock stands at 10 May 2011 unless a test moves it. F2 takes its dates
 * from that clock, while F3 takes its name, stamp and mark from the export date in the options or
 * the window. The last test resets the marks and sends again.
 */
#include "ElderlyExportSupport.h"
#include "ImportTestSupport.h"

#include "exchange/ElderlyExportLists.h"
#include "exchange/frmDentureExport.h"
#include "exchange/frmNewExport.h"
#include "platform/BuddhistDateEdit.h"
#include "platform/ThaiDate.h"
#include "shell/ProgramState.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>

// A unit's one press for its fittings (F2) and tooth charts (F3): the files
// byte for byte, which rows go and how they are marked, the dates each part
// takes, what a failure leaves, and the reset of the elderly export marks.
using namespace exchange;
using namespace elderlytest;
using importtest::fileBytes;

namespace {

// The name joins the unit code 10701, then 80001, then year, month and day without padding, then
// the part: 10 May 2011 gives 2011510.
const QString kF2 = QStringLiteral("Denture10701800012011510F2");
const QString kF3 = QStringLiteral("Denture10701800012011510F3");

// Builds the whole prompt so that it can be compared exactly. The name is the file name without
// its folder.
QString f2Message(const QString& period, const QString& name)
{
    return "ส่งออกข้อมูลการใส่ฟัน งวดที่ " + period + " ชื่อแฟ้ม " + name
        + " เรียบร้อยแล้ว (ชื่อไฟล์+ปี+เดือน+วันที่ส่งข้อมูล)";
}

// The wording differs from the fitting prompt, so two recorded boxes also show which part ran
// first.
QString f3Message(const QString& period, const QString& name)
{
    return "ส่งออกข้อมูลการตรวจเชิงรับ(ตรวจฟันผู้สูงอายุเพื่อใส่ฟัน)งวดที่ " + period + " ชื่อแฟ้ม " + name
        + " เรียบร้อยแล้ว (ชื่อไฟล์+ปี+เดือน+วันที่ส่งข้อมูล)";
}

} // namespace

class DentureExportTest : public ElderlyExportFixture {
protected:
    void SetUp() override
    {
        // The base fixture goes first because the following steps need its databases. The
        // installation is read after it has been set up, since header() builds on the codes and
        // names stored there.
        ElderlyExportFixture::SetUp();
        setUpInstallation();
        inst = Installation::read(mainDb());
    }

    // The date is the clock's 10 May 2011, padded to eight digits. It holds for F3 too when the
    // export date is another day.
    QString header(const QString& kind, const QString& tag) const
    {
        return kind + inst.cupCode + "||" + inst.provinceCode + "||" + inst.cupName + "||" + inst.provinceName
            + "||ผู้รับผิดชอบ||20110510" + tag;
    }

    // Opens the window through the registry and types the period. Boxes recorded so far are
    // dropped, so the counts a test checks begin at its own press. The QPointer turns null once
    // the window is deleted, which is how the tests tell a closed window from one left open.
    QPointer<frmDentureExport> openWindow(const QString& period = QStringLiteral("3"))
    {
        QPointer<frmDentureExport> w =
            qobject_cast<frmDentureExport*>(WindowRegistry::instance().open("frmDentureExport"));
        // EXPECT is used because a GoogleTest ASSERT cannot stand in a function that returns a
        // value.
        EXPECT_TRUE(w);
        child<QLineEdit>(w, "txtDue")->setText(period);
        boxes().clear();
        return w;
    }

    Installation inst;
};

TEST_F(DentureExportTest, OnePressWritesTheFittingsThenTheChartsByteForByteAndCloses)
{
    sqlc(QStringLiteral(
        "INSERT INTO GeneralHistoryInsert (PID, Name, Sex, Age, ExamDate, [Insert], Disease, AddressNo, Moo, Soi, "
        "Road, Amphur, Tambon, Province, PostCode, DentistName, DentistCode, DentureStatusUpper, DentureStatusLower, "
        "DentureDuration, DentureNeedUpper, DentureNeedLower, Scaling, Filling, Extraction, OralSurgery, DentureType, "
        "Advise, Budget, ImpressionDate, InsertDate, DentistInsertCode, DentistInsertName, Cup_CodeInsert, "
        "ClinicNameInsert, RecordDate, RefundType, ExportFlag, ExportDate, FlagDelete, DeletePerson, DeleteDate, "
        "EditPerson, EditDate, FlagEdit) VALUES ('3100000000001', 'นายสมชาย ใจดี', '1', '72', '2011-05-03', NULL, "
        "'เบาหวาน', '12/3', '4', NULL, 'ถนนราชดำเนิน', 'เมือง', 'ท่างิ้ว', 'นครศรีธรรมราช', '80000', 'ทพ. หนึ่ง', "
        "'ท.1111', '0', '3', '5', '0', '3', '1', '2', '1', '0', '03', '1', 'UC', '2011-05-05', NULL, NULL, NULL, "
        "'10701', 'รพ.บ้านนา', '2011-05-03 09:30:00', '02', 0, NULL, '1', NULL, NULL, NULL, NULL, NULL)"));
    // The pieces follow the column order of the insert, and a Null becomes an empty piece. Dates
    // are day/month/Buddhist year without padding: 2011-05-03 becomes 3/5/2554, since 2011 + 543 =
    // 2554. ExportFlag and ExportDate show 0 and empty, the state before this run marks the row.
    // The line closes with the run day and a stamp of the padded date plus the period, 20110510
    // and 3.
    const QString fittingLine = QStringLiteral(
        "3100000000001@นายสมชาย ใจดี@1@72@3/5/2554@@เบาหวาน@12/3@4@@ถนนราชดำเนิน@เมือง@ท่างิ้ว@นครศรีธรรมราช@80000@"
        "ทพ. หนึ่ง@ท.1111@0@3@5@0@3@1@2@1@0@03@1@UC@5/5/2554@@@@10701@รพ.บ้านนา@3/5/2554 9:30:00@02@0@@"
        "1@@@@@@@@@@10/5/2554@201105103@");
    // 51 fields, each closed by '@', split into 52 pieces, the last one empty.
    EXPECT_EQ(fittingLine.split('@').size(), 52);

    // A chart of codes, with a Null (18R) and an "X" (48P).
    QString columns;
    QString values;
    QStringList chartFields{"3100000000001", "2/5/2554", "admin", "10701", "2/5/2554 8:00:00"};
    int k = 0;
    // The chart line follows this tooth order, with C, R and P for each tooth. One loop builds
    // both the insert and the expected line, so the two cannot drift apart.
    for (int tooth : {18, 17, 16, 15, 14, 13, 12, 11, 21, 22, 23, 24, 25, 26, 27, 28,
                      38, 37, 36, 35, 34, 33, 32, 31, 41, 42, 43, 44, 45, 46, 47, 48})
        for (const char* code : {"C", "R", "P"}) {
            // k counts codes from 0, so 1 is 18R and 95 is 48P. The others cycle through 0 to 3,
            // which makes swapped neighbours show up in the comparison. The null QString becomes
            // NULL in the insert and an empty piece in the line.
            const QString value = k == 1 ? QString() : k == 95 ? QStringLiteral("X") : QString::number(k % 4);
            columns += QStringLiteral(", [%1%2]").arg(tooth).arg(QLatin1String(code));
            values += value.isNull() ? QStringLiteral(", NULL") : ", '" + value + "'";
            chartFields << value;
            ++k;
        }
    sqlc("INSERT INTO ToothExamination (PID, ExamDate, UserName, Cup_Code, RecordDate" + columns
         + ", ExportFlag, ExportDate, FlagDelete) VALUES ('3100000000001', '2011-05-02', 'admin', '10701', "
           "'2011-05-02 08:00:00'"
         + values + ", 0, NULL, '1')");
    // The chart stamp is not padded, unlike the fitting stamp: 2011, 5, 10 and period 3 give
    // 20115103.
    chartFields << "0" << "" << "20115103";
    const QString chartLine = chartFields.join('@') + '@';
    // Five leading fields, 32 teeth with three codes each and three closing fields make 5 + 96 + 3
    // = 104. The closing '@' adds the empty piece.
    EXPECT_EQ(chartLine.split('@').size(), 105);
    // 18C is 0, 18R is Null and 18P is 2: the Null keeps its empty place instead of shifting the
    // codes after it.
    EXPECT_TRUE(chartLine.contains("8:00:00@0@@2@")) << chartLine.toStdString();

    QPointer<frmDentureExport> w = openWindow();
    press(w);

    ASSERT_EQ(boxes().calls().size(), 2);
    EXPECT_EQ(boxes().calls()[0].prompt, f2Message("3", kF2));
    EXPECT_EQ(boxes().calls()[1].prompt, f3Message("3", kF3));
    for (const Msg::Call& c : boxes().calls()) {
        EXPECT_EQ(c.title, "ส่งออกข้อมูล");
        EXPECT_EQ(c.flags, Msg::OKOnly | Msg::Information);
    }
    const QByteArray f2 = fileBytes({header("F2", "InsertHistory"), fittingLine, "", "ส่งข้อมูลทั้งสิ้น 1 ราย"});
    const QByteArray f3 = fileBytes({header("F3", "VivirozHistory"), chartLine, "", "ส่งข้อมูลรวมทั้งสิ้น 1 ราย"});
    for (const char* folder : {"ExportDenture", "ExportDentureHistory"}) {
        EXPECT_EQ(filesIn(path(folder)), QStringList({kF2, kF3})) << folder;
        EXPECT_EQ(readAll(path(folder) + "/" + kF2), f2) << folder;
        EXPECT_EQ(readAll(path(folder) + "/" + kF3), f3) << folder;
    }
    // In SQL, || gives Null when one operand is Null, so ifnull keeps the rest readable. FlagEdit
    // stays Null because this row has no insertion.
    EXPECT_EQ(column("GeneralHistoryInsert", "ExportFlag || ' ' || ExportDate || ' ' || ifnull(FlagEdit, 'null')"),
              "1 2011-05-10 null");
    EXPECT_EQ(column("ToothExamination", "ExportFlag || ' ' || ExportDate"), "1 2011-05-10");
    // The window closes itself after a full success, but its deletion is merely posted. It has to
    // be carried out before w can read null.
    deleteClosed();
    EXPECT_FALSE(w);
}

// A live row goes when its ExportFlag is 0, or when Insert is "9" and FlagEdit is not yet "5". A
// withdrawn row goes when its ExportFlag is 0 and it has an ExportDate, the trace of an earlier
// send. Marking adds 1 to ExportFlag, counting Null as 0, and sets FlagEdit to "5" where Insert is
// "9", so that the insertion is not pending again.
TEST_F(DentureExportTest, FittingsGoWhenNewOrNewlyInsertedAndAreMarkedByTheirState)
{
    struct Case {
        const char* what;
        Fitting before;
        bool sent;
        QString after; // ExportFlag FlagEdit ExportDate
    };
    // Traced for the first row: ExportFlag 1 becomes 2, FlagEdit 0 becomes 5, and the run day
    // replaces 1 April. The second row already has FlagEdit 5 and a send count, so it keeps its
    // values.
    const Case cases[] = {
        {"sent, then inserted and corrected", {"3000000000001", 1, "9", "0", "1", "2011-04-01"}, true,
         "2 5 2011-05-10"},
        {"insertion already sent", {"3000000000002", 1, "9", "5", "1", "2011-04-01"}, false, "1 5 2011-04-01"},
        {"never sent, already inserted", {"3000000000003", 0, "9", QVariant(), "1"}, true, "1 5 2011-05-10"},
        {"inserted, no count, no mark", {"3000000000004", QVariant(), "9", QVariant(), "1"}, true, "1 5 2011-05-10"},
        {"inserted, empty mark", {"3000000000005", 1, "9", "", "1", "2011-04-01"}, true, "2 5 2011-05-10"},
        {"corrected without insertion", {"3000000000006", 1, QVariant(), "0", "1", "2011-04-01"}, false,
         "1 0 2011-04-01"},
        {"never sent, corrected", {"3000000000007", 0, "", "0", "1"}, true, "1 0 2011-05-10"},
        {"never sent, plain", {"3000000000008", 0, QVariant(), QVariant(), "1"}, true, "1 null 2011-05-10"},
        // Deleted at the unit after its send: the withdrawal goes, once.
        {"withdrawn, inserted", {"3000000000009", 0, "9", QVariant(), "0", "2011-04-01"}, true, "1 5 2011-05-10"},
        {"withdrawn, the withdrawal sent", {"3000000000010", 1, QVariant(), QVariant(), "0", "2011-04-01"}, false,
         "1 null 2011-04-01"},
        // Deleted by an earlier build before any send: the office never had it.
        {"withdrawn, never sent", {"3000000000011", 0, QVariant(), QVariant(), "0"}, false, "0 null null"},
    };
    for (const Case& c : cases)
        fitting(c.before);

    const ElderlyExportResult r = exporter().runUnitF2(options());
    EXPECT_EQ(r.fileName, kF2);
    const QString file = exported(kF2);
    int sent = 0;
    for (const Case& c : cases) {
        EXPECT_EQ(file.contains(c.before.pid + "@"), c.sent) << c.what;
        EXPECT_EQ(valuec("SELECT ifnull(ExportFlag, 'null') || ' ' || ifnull(FlagEdit, 'null') || ' ' || "
                         "ifnull(ExportDate, 'null') FROM GeneralHistoryInsert WHERE PID = ?",
                         {c.before.pid})
                      .toString(),
                  c.after)
            << c.what;
        // A bool adds as 0 or 1; seven of the eleven cases are sent.
        sent += c.sent;
    }
    EXPECT_EQ(r.count, sent);
    EXPECT_EQ(r.countText, exportCountText(sent));
    // The lines carry the values from before the marks.
    EXPECT_TRUE(file.contains("3000000000004@")) << file.toStdString();
    // These pieces are ExportFlag 0, an empty ExportDate and FlagDelete 1, as the live rows that
    // were never sent stood before the run.
    EXPECT_TRUE(file.contains("@0@@1@")) << file.toStdString();

    // A second press the same day sends none of them.
    EXPECT_TRUE(exporter().runUnitF2(options()).fileName.isEmpty());
    // A run that finds no rows returns an empty file name and adds nothing to the folder.
    EXPECT_EQ(filesIn(path("ExportDenture")), QStringList({kF2}));
}

TEST_F(DentureExportTest, FittingStampsAndNamesFollowToday)
{
    struct Case {
        QDate today;
        QString stamp;
        QString name;
    };
    // The name leaves month and day unpadded, while the stamp pads them and adds the period. 5
    // October with period 7 gives 2011105 in the name and 201110057 in the line; 9 March gives
    // 201139 and 201103097.
    for (const Case& c : {Case{{2011, 10, 5}, "@201110057@", "Denture1070180001" "2011105F2"},
                          Case{{2011, 3, 9}, "@201103097@", "Denture1070180001" "201139F2"}}) {
        // Each pass needs one fresh row: the row of the pass before is already marked, and the
        // last check reads a single value.
        sqlc("DELETE FROM GeneralHistoryInsert");
        fitting({"3000000000001"});
        Clock::setFixed(QDateTime(c.today, QTime(8, 0)));
        ElderlyExportOptions o = options("7");
        o.exportDate = QDate(2010, 1, 2); // plays no part
        const ElderlyExportResult r = exporter().runUnitF2(o);
        EXPECT_EQ(r.fileName, c.name);
        EXPECT_TRUE(exported(c.name).contains(c.stamp)) << exported(c.name).toStdString();
        EXPECT_EQ(valuec("SELECT ExportDate FROM GeneralHistoryInsert"), ThaiDate::toStorage(c.today));
    }
}

TEST_F(DentureExportTest, FittingsOfTwoUnitsGoIntoOneFileNamedAfterTheLastRow)
{
    fitting({"3000000000001", 0, QVariant(), QVariant(), "1", QVariant(), QVariant(), "10701"});
    fitting({"3000000000002", 0, QVariant(), QVariant(), "1", QVariant(), QVariant(), "10702"});
    QPointer<frmDentureExport> w = openWindow("4");
    press(w);
    const QString name = QStringLiteral("Denture10702800012011510F2");
    for (const char* folder : {"ExportDenture", "ExportDentureHistory"})
        EXPECT_EQ(filesIn(path(folder)), QStringList({name})) << folder;
    const QString file = exported(name);
    EXPECT_TRUE(file.contains("3000000000001@") && file.contains("3000000000002@")) << file.toStdString();
    EXPECT_TRUE(file.endsWith("ส่งข้อมูลทั้งสิ้น 2 ราย\r\n"));
    // No chart was inserted, so the F3 run has nothing to send and shows no box.
    ASSERT_EQ(boxes().calls().size(), 1);
    EXPECT_EQ(boxes().last(), f2Message("4", name));
}

TEST_F(DentureExportTest, ChartsTakeTheExportDateAndANullCountOnlyThroughAChosenDay)
{
    // Without a chosen day F3 takes rows whose ExportFlag is 0. The first chart has Null there, so
    // it is left out although it carries a date.
    chart({"1000000000001", QVariant(), QVariant(), "1", "2011-04-01"});
    chart({"1000000000002", 0});
    ElderlyExportOptions o = options();
    o.exportDate = QDate(2011, 3, 5);

    // Pending: the Null count is not waiting.
    ElderlyExportResult r = exporter().runUnitF3(o);
    const QString name = QStringLiteral("Denture1070180001" "201135F3");
    EXPECT_EQ(r.fileName, name);
    EXPECT_EQ(r.message, f3Message("3", name));
    QString file = exported(name);
    // The header keeps the clock's 10 May, while the file name and the stamp take the export date,
    // 5 March.
    EXPECT_TRUE(file.startsWith(header("F3", "VivirozHistory") + "\r\n")) << file.toStdString();
    EXPECT_TRUE(file.contains("1000000000002@")) << file.toStdString();
    EXPECT_FALSE(file.contains("1000000000001@"));
    EXPECT_TRUE(file.contains("@0@@20113" "53@\r\n")) << file.toStdString();
    // The untouched row still has Null in ExportFlag, which makes its whole joined value Null.
    EXPECT_EQ(column("ToothExamination", "ExportFlag || ' ' || ifnull(ExportDate, '')"), "null,1 2011-03-05");

    // Through its day: written with its empty count and marked 1.
    o.chosenDate = QDate(2011, 4, 1);
    // The two dates do different work: chosenDate picks rows by their stored ExportDate, and
    // exportDate is what the run writes. The row of 1 April goes out with 1/4/2554 in its line and
    // the stamp 2011423, and is then marked 2011-04-02.
    o.exportDate = QDate(2011, 4, 2);
    r = exporter().runUnitF3(o);
    EXPECT_EQ(r.count, 1);
    file = exported(r.fileName);
    EXPECT_TRUE(file.contains("@@1/4/2554@201142" "3@")) << file.toStdString();
    EXPECT_EQ(column("ToothExamination", "ExportFlag || ' ' || ExportDate"), "1 2011-04-02,1 2011-03-05");
}

TEST_F(DentureExportTest, AChosenDayIsSentAgainAndTheWindowOpensAfreshWithoutIt)
{
    fitting({"3000000000001", 1, QVariant(), QVariant(), "1", "2011-04-01"});
    fitting({"3000000000002", 1, QVariant(), QVariant(), "1", "2011-04-02"});
    chart({"1000000000001", 2, QVariant(), "1", "2011-04-01"});
    chart({"1000000000002", 0});
    QPointer<frmDentureExport> w = openWindow();
    w->chooseExportDate(QDate(2011, 4, 1));
    // The date picked here reaches the charts but not the fittings: the fitting is marked with the
    // clock's 10 May, the chart with 9 May.
    child<BuddhistDateEdit>(w, "DTPickerPayDate")->setDate(QDate(2011, 5, 9));
    press(w);
    EXPECT_EQ(column("GeneralHistoryInsert", "ExportFlag || ' ' || ExportDate"), "2 2011-05-10,1 2011-04-02");
    // A chosen day replaces the pending selection, so the second chart keeps its 0 and gets no
    // date, while the first goes from 2 to 3.
    EXPECT_EQ(column("ToothExamination", "ExportFlag || ' ' || ifnull(ExportDate, '')"), "3 2011-05-09,0 ");
    EXPECT_EQ(boxes().calls().size(), 2);
    deleteClosed();
    ASSERT_FALSE(w);
    QPointer<frmDentureExport> again = openWindow();
    EXPECT_FALSE(again->chosenExportDate().has_value());
}

TEST_F(DentureExportTest, APastDaySentAgainCarriesTheWithdrawalsSentThatDayInTheirPlaceAsTheListShows)
{
    // Of 1 April: A and E sent live, B's withdrawal sent; D sent live then,
    // deleted since, its withdrawal not sent yet. C is of another day.
    fitting({"3000000000001", 1, QVariant(), QVariant(), "1", "2011-04-01"});
    fitting({"3000000000002", 2, QVariant(), QVariant(), "0", "2011-04-01"});
    fitting({"3000000000003", 1, QVariant(), QVariant(), "1", "2011-04-02"});
    fitting({"3000000000004", 0, QVariant(), QVariant(), "0", "2011-04-01"});
    fitting({"3000000000005", 1, QVariant(), QVariant(), "1", "2011-04-01"});
    const QDate day(2011, 4, 1);
    QStringList listed;
    // Joins the last digit of the PID with column 3, which for these rows is blank or the
    // withdrawn mark. Row 4 is missing because its ExportFlag is 0: it still waits, although its
    // ExportDate is 1 April.
    for (const QStringList& row : elderFittingList(controlDb(), ElderlySide::Unit, day))
        listed << row.value(0).right(1) + QLatin1Char(' ') + row.value(3);
    EXPECT_EQ(listed, (QStringList{"1 ", "2  (ยกเลิก)", "5 "}));

    ElderlyExportOptions o = options();
    o.chosenDate = day;
    const ElderlyExportResult r = exporter().runUnitF2(o);
    EXPECT_EQ(r.count, 3);
    // The lines in the table's order, each with its FlagDelete.
    QStringList sent;
    for (const QString& line : exported(r.fileName).split(QStringLiteral("\r\n"))) {
        const QStringList pieces = line.split(QLatin1Char('@'));
        // The header, blank and trailer lines have no '@' and drop out here. Piece 39 of a record
        // line is FlagDelete.
        if (pieces.size() > 39)
            sent << pieces[0].right(1) + QLatin1Char(' ') + pieces[39];
    }
    EXPECT_EQ(sent, (QStringList{"1 1", "2 0", "5 1"}));
    // Rows 1 and 5 go from 1 to 2 and row 2 from 2 to 3. Rows 3 and 4 keep their count and date.
    EXPECT_EQ(column("GeneralHistoryInsert", "ExportFlag || ' ' || ExportDate"),
              "2 2011-05-10,3 2011-05-10,1 2011-04-02,0 2011-04-01,2 2011-05-10");
    // D's withdrawal goes with the next run of new rows, once.
    o.chosenDate.reset();
    // Row 4 is now picked by its ExportFlag 0 together with its old date, and becomes 1. Moving
    // the clock a day on gives this run a file name of its own.
    Clock::setFixed(QDateTime(QDate(2011, 5, 11), QTime(9, 0)));
    EXPECT_EQ(exporter().runUnitF2(o).count, 1);
    EXPECT_EQ(column("GeneralHistoryInsert", "ExportFlag"), "2,3,1,1,2");
}

TEST_F(DentureExportTest, NoFittingsStillRunsTheChartsAndNothingAtAllJustCloses)
{
    chart({"1000000000001", 0});
    QPointer<frmDentureExport> w = openWindow();
    press(w);
    ASSERT_EQ(boxes().calls().size(), 1);
    EXPECT_EQ(boxes().last(), f3Message("3", kF3));
    EXPECT_EQ(filesIn(path("ExportDenture")), QStringList({kF3}));
    deleteClosed();
    EXPECT_FALSE(w);

    // The first press has marked the chart, so nothing is pending now: no box, no new file, and
    // the window still closes.
    w = openWindow();
    press(w);
    EXPECT_TRUE(boxes().calls().isEmpty());
    EXPECT_EQ(filesIn(path("ExportDenture")), QStringList({kF3}));
    deleteClosed();
    EXPECT_FALSE(w);
}

TEST_F(DentureExportTest, AFailedPartIsTakenBackAndSaidAndAFailedFittingRunStopsThePress)
{
    fitting({"3000000000001"});
    chart({"1000000000001"});
    QPointer<frmDentureExport> w = openWindow();

    // The fittings fail: nothing of them stays, the charts do not start.
    sqlc("CREATE TRIGGER NoMark BEFORE UPDATE ON GeneralHistoryInsert BEGIN SELECT RAISE(ABORT, 'ล็อก'); END");
    // The trigger lets the rows be read but aborts the update that marks them. The run has to undo
    // its part, so ExportFlag stays 0 and neither folder keeps a file.
    press(w);
    ASSERT_EQ(boxes().calls().size(), 1);
    EXPECT_TRUE(boxes().last().startsWith(QStringLiteral("มีข้อผิดพลาดเกิดขึ้น\r\n")));
    EXPECT_TRUE(boxes().last().contains(QStringLiteral("ล็อก")));
    EXPECT_EQ(boxes().calls()[0].flags, Msg::OKOnly | Msg::Critical);
    EXPECT_EQ(column("GeneralHistoryInsert", "ExportFlag"), "0");
    EXPECT_EQ(column("ToothExamination", "ExportFlag"), "0");
    for (const char* folder : {"ExportDenture", "ExportDentureHistory"})
        EXPECT_TRUE(filesIn(path(folder)).isEmpty()) << folder;
    deleteClosed();
    // After a failure the window stays open with the button enabled, so the user can press again.
    // ASSERT is used because w is needed further down.
    ASSERT_TRUE(w);
    EXPECT_TRUE(child<QLabel>(w, "lblWarning")->isHidden());
    EXPECT_TRUE(child<QPushButton>(w, "cmdExportGeneralHistory")->isEnabled());

    // The charts fail: the fittings' file and marks stand.
    sqlc("DROP TRIGGER NoMark");
    // The trigger moves to the chart table. Each part is kept or undone on its own: the fittings
    // keep their file and their mark, the chart stays at 0 without a file.
    sqlc("CREATE TRIGGER NoMark BEFORE UPDATE ON ToothExamination BEGIN SELECT RAISE(ABORT, 'ล็อก'); END");
    boxes().clear();
    press(w);
    ASSERT_EQ(boxes().calls().size(), 2);
    EXPECT_EQ(boxes().calls()[0].prompt, f2Message("3", kF2));
    EXPECT_TRUE(boxes().last().startsWith(QStringLiteral("มีข้อผิดพลาดเกิดขึ้น\r\n")));
    EXPECT_EQ(column("GeneralHistoryInsert", "ExportFlag"), "1");
    EXPECT_EQ(column("ToothExamination", "ExportFlag"), "0");
    for (const char* folder : {"ExportDenture", "ExportDentureHistory"})
        EXPECT_EQ(filesIn(path(folder)), QStringList({kF2})) << folder;
    deleteClosed();
    ASSERT_TRUE(w);

    // A missing folder: refused before the fittings.
    sqlc("DROP TRIGGER NoMark");
    // The fitting is already marked and the chart alone is pending. Without the history folder the
    // press ends in one box, the chart stays at 0 and the window stays open.
    ASSERT_TRUE(QDir(path("ExportDentureHistory")).removeRecursively());
    boxes().clear();
    press(w);
    ASSERT_EQ(boxes().calls().size(), 1);
    EXPECT_TRUE(boxes().last().startsWith(QStringLiteral("ไม่พบโฟลเดอร์ "))) << boxes().last().toStdString();
    EXPECT_EQ(column("ToothExamination", "ExportFlag"), "0");
    deleteClosed();
    EXPECT_TRUE(w);
}

TEST_F(DentureExportTest, TheElderlyResetMarksEveryRowUnsentAllOrNothing)
{
    fitting({"3000000000001", 2, "9", "5", "1", "2011-04-01"});
    fitting({"3000000000002", 1, QVariant(), QVariant(), "0", "2011-04-02"});
    sqlc("UPDATE GeneralHistoryInsert SET EditPerson = 'ผู้แก้'");
    elder({"1000000000001", 3, QVariant(), "1", "2011-04-01"});
    chart({"1000000000001", 1, "1", "1", "2011-04-01", "2011-04-03"});
    // The snapshot joins the counts of the three tables with EditPerson. Comparing it after the
    // forced failure shows that no earlier update of the reset was kept.
    const QString before = column("GeneralHistoryInsert", "ExportFlag || EditPerson") + "|"
        + column("GeneralHistory", "ExportFlag") + "|" + column("ToothExamination", "ExportFlag");

    frmNewExport w;
    // Forced to fail in its last statement: nothing changes, no closing message.
    sqlc("CREATE TRIGGER NoReset BEFORE UPDATE ON ToothExamination BEGIN SELECT RAISE(ABORT, 'ล็อก'); END");
    w.cmdNewDentureExport_Click();
    ASSERT_EQ(boxes().calls().size(), 1);
    EXPECT_TRUE(boxes().last().startsWith(QStringLiteral("มีข้อผิดพลาดเกิดขึ้น\r\n")));
    EXPECT_EQ(column("GeneralHistoryInsert", "ExportFlag || EditPerson") + "|" + column("GeneralHistory", "ExportFlag")
                  + "|" + column("ToothExamination", "ExportFlag"),
              before);
    sqlc("DROP TRIGGER NoReset");

    boxes().clear();
    w.cmdNewDentureExport_Click();
    ASSERT_EQ(boxes().calls().size(), 1);
    EXPECT_EQ(boxes().last(),
              QStringLiteral("ปรับปรุงฐานข้อมูลเรียบร้อยแล้ว        \r\n"
                             "     หากต้องการส่งออกข้อมูลทั้งหมดใหม่ กรุณาไปที่เมนู ส่งออก และทำการส่งออกตามปกติ \r\n"
                             "     เมื่อได้แฟ้มส่งออก (F1, F2, F3 ให้ส่งไปยัง สสจ เพื่อนำเข้าฐานของ สสจ ต่อไป          "));
    EXPECT_EQ(boxes().calls()[0].title, Msg::programTitle());
    EXPECT_EQ(boxes().calls()[0].flags, Msg::OKOnly | Msg::Information);
    // Success leaves MsgResult at "1" and hides the button, so the reset cannot be clicked a
    // second time in this window.
    EXPECT_EQ(MsgResult, "1");
    EXPECT_TRUE(child<QPushButton>(&w, "cmdNewDentureExport")->isHidden());
    // The reset sets ExportFlag and EditPerson to 0 but keeps ExportDate and FlagEdit. The kept
    // date matters for the second fitting: F2 takes a withdrawn row with ExportFlag 0 when it
    // carries an earlier send date. The first goes by its ExportFlag 0, even with FlagEdit 5.
    EXPECT_EQ(column("GeneralHistoryInsert", "ExportFlag || ' ' || EditPerson || ' ' || ExportDate || ' ' || "
                                             "ifnull(FlagEdit, 'null')"),
              "0 0 2011-04-01 5,0 0 2011-04-02 null");
    EXPECT_EQ(column("GeneralHistory", "ExportFlag || ' ' || ExportDate"), "0 2011-04-01");
    EXPECT_EQ(column("ToothExamination", "ExportFlag || ' ' || ExportDate || ' ' || FlagEdit || ' ' || EditDate"),
              "0 2011-04-01 1 2011-04-03");

    // The next presses send every row again: the live ones, and the fitting
    // deleted after its send as withdrawn.
    EXPECT_EQ(exporter().runUnitF2(options()).count, 2);
    EXPECT_EQ(exporter().runUnitF3(options()).count, 1);
    EXPECT_EQ(exporter().runUnitF1(options()).count, 1);
}
