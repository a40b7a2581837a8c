/*
 * Checks the elderly export from database row to finished file. Rows go into the control database,
 * then either through the line writer alone, which pins each layout, or through the whole unit F1
 * run, which also selects, marks and names. The results come back as raw bytes from the two export
 * folders and as ExportFlag and ExportDate in GeneralHistory. File names, headers and stamps
 * depend on the day, so the tests share one fixed clock and one installation record read at
 * set-up. A run marks what it sends, so the order of inserts and runs within a test decides which
 * rows a later run still finds.
 */
#include "ImportTestSupport.h"
#include "ProgramFolderFixture.h"

#include "exchange/ElderlyExport.h"
#include "platform/Clock.h"
#include "platform/Cp874.h"
#include "platform/Database.h"
#include "platform/SqliteNative.h"

#include <QDir>
#include <QFile>

// The elderly programme's files byte for byte, and the unit's F1 run:
// what it selects, writes and marks, and what a failure leaves.
using namespace exchange;
using importtest::fileBytes;

namespace {

// The expected names, header dates and "10/5/2554" all derive from this day: 2011 + 543 is the
// Buddhist year 2554. Changing it means changing those literals too.
const QDateTime kNow(QDate(2011, 5, 10), QTime(14, 7, 30));

// An absent file reads as "(missing)", so a comparison tells it apart from a file that exists but
// is empty.
QByteArray readAll(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
}

// Lists plain files, not directories, sorted by name. The folder checks compare whole lists, so a
// stray temporary or renamed file fails them as well as a missing one.
QStringList filesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

} // namespace

// Holds the installation read from the main database and the helpers that seed, run and read back.
// Tests that need one pending row rely on the defaults of elder(): flag 0, no export date, unit
// 10701, FlagDelete '1'.
class ElderlyExportTest : public ProgramFolderFixture {
protected:
    // The order matters: the base fixture comes first, the installation must be set up before
    // Installation::read can find it, and the clock is fixed before any test asks for a name or a
    // header.
    void SetUp() override
    {
        ProgramFolderFixture::SetUp();
        setUpInstallation();
        Clock::setFixed(kNow);
        inst = Installation::read(mainDb());
    }

    // A database error becomes a recorded test failure instead of an exception, so the test goes
    // on and its later checks still report. The tests that expect Db::Error get it from run(), not
    // from here.
    void sqlc(const QString& statement, const QVariantList& params = {}) const
    {
        try {
            Db::exec(controlDb(), statement, params);
        } catch (const Db::Error& e) {
            ADD_FAILURE() << e.message().toStdString();
        }
    }
    // A query that yields no value gives an invalid QVariant. Queries that join columns with ||
    // need ifnull wherever a column may be Null, because one Null makes the whole joined text
    // Null.
    QVariant valuec(const QString& query, const QVariantList& params = {}) const
    {
        const auto v = Db::scalar(controlDb(), query, params);
        return v ? *v : QVariant();
    }

    // Builds the expected first line from the same installation record the export uses, but with
    // the date written out as 20110510, so a wrong day in the header cannot pass unnoticed.
    QString header(const QString& kind, const QString& tag) const
    {
        return kind + inst.cupCode + "||" + inst.provinceCode + "||" + inst.cupName + "||" + inst.provinceName
            + "||ผู้รับผิดชอบ||20110510" + tag;
    }

    // An elder examined at the unit, not yet sent.
    void elder(const QString& pid, const QVariant& flag = 0, const QVariant& exportDate = QVariant(),
               const QString& unit = QStringLiteral("10701"), const QString& live = QStringLiteral("1"))
    {
        sqlc(QStringLiteral("INSERT INTO GeneralHistory (PID, Name, Age, CUP_Code, ExamDate, ExportFlag, ExportDate, "
                            "FlagDelete) VALUES (?, 'นางมา ดี', 70, ?, '2011-05-02', ?, ?, ?)"),
             {pid, unit, flag, exportDate, live});
    }

    // The lines of one row of a table in a kind's layout, through the run's
    // own writer.
    QByteArray writeOne(const FileKind& kind, const QString& table, const QString& stamp)
    {
        // Goes through begin, create, write, finish and commit as a real run does, but leaves out
        // row selection and marking. Only after commit is the file read under its final name. The
        // trailer is given a count of 1, so the table must hold exactly one row.
        DFileRun run(controlDb(), path("ExportDenture"), path("ExportDentureHistory"));
        run.begin();
        DFileWriter writer(run);
        writer.create(QStringLiteral("Layout") + kind.suffix);
        writer.writeLine(headerLine(kind, inst, Clock::today()));
        QString select = QStringLiteral("SELECT rowid");
        for (const QString& c : kind.columns())
            select += ", [" + c + "]";
        {
            // The inner scope ends the reading statement before the transaction below is opened on
            // the same database. Column 0 is the rowid, hence the 1 passed to writeRecord: the
            // layout's own columns start there.
            Db::NativeStatement rows(controlDb(), select + " FROM " + table + " ORDER BY rowid");
            const RecordLineBuilder builder(kind, QStringLiteral("10/5/2554"), stamp);
            while (rows.step())
                writer.writeRecord(builder, rows, 1);
        }
        writer.writeLine(QString());
        writer.writeLine(trailerLine(kind, 1));
        writer.finish();
        Db::Transaction tx(controlDb());
        run.commit(tx);
        return readAll(path("ExportDenture/Layout") + kind.suffix);
    }

    // The defaults agree with the fixed clock, so a test that changes the export date or the
    // period shows what follows that value and what follows today.
    ElderlyExportOptions options(const QString& period = QStringLiteral("3")) const
    {
        ElderlyExportOptions o;
        o.period = period;
        o.exportDate = QDate(2011, 5, 10);
        return o;
    }

    // Makes a new ElderlyExport for each call, so nothing passes from one run to the next except
    // through the databases and the two folders.
    ElderlyExportResult run(const ElderlyExportOptions& o)
    {
        return ElderlyExport(mainDb(), controlDb(), path("ExportDenture"), path("ExportDentureHistory")).runUnitF1(o);
    }

    Installation inst;
    // Made up of Denture, 10701, 8000, 1, then 2011, 5 and 10 without leading zeros, and the kind
    // F1.
    const QString kName = QStringLiteral("Denture10701800012011510F1");
};

TEST_F(ElderlyExportTest, EachLayoutIsWrittenByteForByte)
{
    // F1: a Thai name, Nulls, a date with a time, Functionality, a lone LF
    // kept, a TAB kept, "@" and a CR LF pair left out, blanks kept.
    sqlc(QStringLiteral(
        "INSERT INTO GeneralHistory (PID, Name, Gender, Age, UpperAnteriorTotal, UpperAnteriorDecay, "
        "UpperAnteriorMobility, LowerAnteriorTotal, LowerAnteriorDecay, LowerAnteriorMobility, UpperPosteriorTotal, "
        "UpperPosteriorDecay, UpperPosteriorMobility, LowerPosteriorTotal, LowerPosteriorDecay, "
        "LowerPosteriorMobility, ServiceAccessibility, DentureType, UpperTP, LowerTP, WorkingDuration, "
        "Functionality, Examiner, CUP_Code, ArtNo, ExamDate, ExportFlag, ExportDate, FlagDelete, DeletePerson, "
        "DeleteDate, FlagEdit, EditPerson, EditDate) VALUES ('1234567890123', ' นางสมศรี มีสุข ', '2', 67, 6, 1, 0, "
        "6, 0, 1, 8, 2, 0, 8, 1, 0, '1', '2', 1, 0, 3, 1, 'ทพญ.\nฟันดี', '10701', 'A\t1@2\r\n', "
        "'2011-05-02', 0, NULL, '1', NULL, NULL, NULL, 'แก้ไข', '2011-05-03 09:30:15')"));
    // Each field ends with "@", the last one too. A stored midnight date prints as a date alone,
    // while 09:30:15 prints with its time and an unpadded hour, 9:30:15. ArtNo goes in as "A TAB
    // 1@2 CR LF" and comes out as "A TAB 12".
    const QString f1 = QStringLiteral(
        "1234567890123@ นางสมศรี มีสุข @2@67@6@1@0@6@0@1@8@2@0@8@1@0@1@2@1@0@3@True@ทพญ.\nฟันดี@10701@A\t12@"
        "2/5/2554@0@@1@@@@แก้ไข@3/5/2554 9:30:15@10/5/2554@201105103@");
    EXPECT_EQ(writeOne(elderlyKindF1(), "GeneralHistory", "201105103"),
              fileBytes({header("F1", "GeneralHistoryDenture"), f1, "", "ส่งข้อมูลรวมทั้งสิ้น 1 ราย"}));
    // 36 fields, each ended by "@", split into 37 pieces, the last one empty.
    EXPECT_EQ(f1.split('@').size(), 37);

    // F2: the empty field after each of the trailing columns; an office's
    // file has FlagEdit at 45.
    sqlc(QStringLiteral("INSERT INTO GeneralHistoryInsert (PID, Name, ExamDate, [Insert], Cup_CodeInsert, ExportFlag, "
                        "FlagDelete, DeletePerson, DeleteDate, FlagEdit, EditPerson, EditDate) VALUES "
                        "('1234567890123', 'นายชาย', '2011-05-03', '9', '10701', 0, '1', 'ลบ', '2011-05-04', '0', "
                        "'แก้', '2011-05-05')"));
    // Starts with 51 empty fields and fills those that carry a value, so the gaps at 38, 40, 42
    // and so on are checked as well. The row's FlagEdit of '0' has no place in this layout:
    // position 45 already holds the editor's name.
    QStringList unit(51);
    unit[0] = "1234567890123";
    unit[1] = "นายชาย";
    unit[4] = "3/5/2554";
    unit[5] = "9";
    unit[33] = "10701";
    unit[37] = "0";
    unit[39] = "1";
    unit[41] = "ลบ";
    unit[43] = "4/5/2554";
    unit[45] = "แก้";
    unit[47] = "5/5/2554";
    unit[49] = "10/5/2554";
    unit[50] = "2011051003";
    const QString unitLine = unit.join('@') + '@';
    EXPECT_EQ(unitLine.split('@').size(), 52);
    EXPECT_EQ(writeOne(elderlyKindF2Unit(), "GeneralHistoryInsert", "2011051003"),
              fileBytes({header("F2", "InsertHistory"), unitLine, "", "ส่งข้อมูลทั้งสิ้น 1 ราย"}));

    // Both inserts go in at 45, so the second pushes the first along: "0" ends at 45, the empty
    // field at 46, and the editor's name moves from 45 to 47. That makes 53 fields and 54 pieces.
    QStringList office = unit;
    office.insert(45, "");
    office.insert(45, "0");
    const QString officeLine = office.join('@') + '@';
    EXPECT_EQ(officeLine.split('@').size(), 54);
    EXPECT_EQ(office[45], "0");
    // Both F2 kinds have the same suffix and so the same file name here. Removing the unit's file
    // from both folders frees the name, so what is read next is the office's layout written under
    // a name not yet taken.
    QFile::remove(path("ExportDenture/LayoutF2"));
    QFile::remove(path("ExportDentureHistory/LayoutF2"));
    EXPECT_EQ(writeOne(elderlyKindF2Office(), "GeneralHistoryInsert", "2011051003"),
              fileBytes({header("F2", "InsertHistory"), officeLine, "", "ส่งข้อมูลทั้งสิ้น 1 ราย"}));

    // F3: 18C at 5, 48P at 100.
    sqlc(QStringLiteral("INSERT INTO ToothExamination (PID, ExamDate, UserName, Cup_Code, RecordDate, [18C], [18R], "
                        "[48P], ExportFlag, FlagDelete) VALUES ('1234567890123', '2011-05-02', 'admin', '10701', "
                        "'2011-05-02 08:00:00', 'a', 'b', 'z', 0, '1')"));
    // Positions 5 to 100 are 96 fields, three for each of 32 teeth, so a value at both ends pins
    // the whole block. The date text handed to the builder does not appear in this layout: 102
    // stays empty and the stamp follows at 103.
    QStringList chart(104);
    chart[0] = "1234567890123";
    chart[1] = "2/5/2554";
    chart[2] = "admin";
    chart[3] = "10701";
    chart[4] = "2/5/2554 8:00:00";
    chart[5] = "a";
    chart[6] = "b";
    chart[100] = "z";
    chart[101] = "0";
    chart[103] = "2011553";
    const QString chartLine = chart.join('@') + '@';
    EXPECT_EQ(chartLine.split('@').size(), 105);
    EXPECT_EQ(writeOne(elderlyKindF3(), "ToothExamination", "2011553"),
              fileBytes({header("F3", "VivirozHistory"), chartLine, "", "ส่งข้อมูลรวมทั้งสิ้น 1 ราย"}));
}

// Names and stamps are pure functions of kind, dates and period, so they are checked without a
// run. Where the export date and today differ, the case shows which of the two supplies the year,
// the month and the day.
TEST_F(ElderlyExportTest, NamesAndStampsTakeTheirDaysAsEachKindDoes)
{
    struct Case {
        ElderlyKind kind;
        QDate exportDate;
        QDate today;
        QString period;
        QString name;  // without "Denture10701" + "8000" + "1"
        QString stamp;
    };
    // Names never pad: 5 October gives 2011105. The F2 and F1 stamps pad month and day, the F3
    // stamp does not. For F1 with export date 30 September 2011 and today 2 November 2011, the
    // name is 2011 + 11 + 2, but the stamp is 2011 + 09 + 02 + period 4: the month from the export
    // date and the day from today.
    const Case cases[] = {
        {ElderlyKind::F2, {2011, 10, 5}, {2011, 10, 5}, "1", "2011105F2", "201110051"},
        {ElderlyKind::F2, {2011, 3, 9}, {2011, 3, 9}, "1", "201139F2", "201103091"},
        {ElderlyKind::F3, {2011, 3, 5}, {2011, 6, 20}, "3", "201135F3", "201135" "3"},
        // F1: the export date's year; today's month and day.
        {ElderlyKind::F1, {2010, 9, 30}, {2011, 5, 10}, "4", "2010510F1", "201005104"},
        // From October on the stamp keeps the export date's month.
        {ElderlyKind::F1, {2011, 9, 30}, {2011, 11, 2}, "4", "2011112F1", "201109024"},
        // 1 December and 21 January give one name.
        {ElderlyKind::F1, {2011, 12, 1}, {2011, 12, 1}, "1", "2011121F1", "201112011"},
        {ElderlyKind::F1, {2011, 1, 21}, {2011, 1, 21}, "1", "2011121F1", "201101211"},
        // A typed "@" would split the record.
        {ElderlyKind::F2, {2011, 5, 10}, {2011, 5, 10}, "1@", "2011510F2", "201105101"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(elderlyFileName(c.kind, inst, "10701", c.exportDate, c.today), "Denture1070180001" + c.name)
            << c.name.toStdString();
        EXPECT_EQ(elderlyExportStamp(c.kind, c.exportDate, c.today, c.period), c.stamp) << c.name.toStdString();
    }
    // The count is padded to twelve digits and then given two decimals.
    EXPECT_EQ(exportCountText(3), "000000000003.00");
}

// Three rows, of which one qualifies: the second already has flag 1 and the third has FlagDelete
// '0'. The count, the file and the marks must all agree on that one row.
TEST_F(ElderlyExportTest, OnePendingRowGivesTheFourLineFileAndIsMarked)
{
    elder("1000000000001");
    elder("1000000000002", 1, "2011-04-01");            // sent before
    elder("1000000000003", 0, QVariant(), "10701", "0"); // withdrawn
    // A blank counts as a period. It ends the stamp, "20110510 ", and stands between two blanks in
    // the message, which is why three blanks follow each other there.
    ElderlyExportOptions o = options(" ");
    o.exportDate = QDate(2011, 4, 30); // the year and the marks follow it
    int found = 0;
    o.rowsFound = [&] { ++found; };
    const ElderlyExportResult r = run(o);

    EXPECT_EQ(found, 1);
    EXPECT_EQ(r.fileName, kName);
    EXPECT_EQ(r.count, 1);
    EXPECT_EQ(r.countText, "000000000001.00");
    EXPECT_EQ(r.message, "ส่งออกข้อมูลตรวจสุขภาพช่องปากผู้สูงอายุ (ตรวจเชิงรุก) งวดที่   ชื่อแฟ้ม " + kName
                             + " เรียบร้อยแล้ว (ชื่อไฟล์+ปี+เดือน+วัน)");
    // Export date and today part ways here: the record and its stamp carry 10 May, while the mark
    // below is 30 April. Functionality, which elder() never sets, is written as False, not as an
    // empty field.
    const QByteArray expected =
        fileBytes({header("F1", "GeneralHistoryDenture"),
                   "1000000000001@นางมา ดี@@70@@@@@@@@@@@@@@@@@@False@@10701@@2/5/2554@0@@1@@@@@@10/5/2554@20110510 @",
                   "", "ส่งข้อมูลรวมทั้งสิ้น 1 ราย"});
    EXPECT_EQ(readAll(path("ExportDenture/") + kName), expected);
    EXPECT_EQ(readAll(path("ExportDentureHistory/") + kName), expected);
    EXPECT_EQ(valuec("SELECT ExportFlag || ' ' || ExportDate FROM GeneralHistory WHERE PID = '1000000000001'"),
              "1 2011-04-30");
    // The row sent before keeps its old date, and the withdrawn one keeps flag 0: marking touches
    // the selected rows and no others.
    EXPECT_EQ(valuec("SELECT ExportFlag || ' ' || ExportDate FROM GeneralHistory WHERE PID = '1000000000002'"),
              "1 2011-04-01");
    EXPECT_EQ(valuec("SELECT ExportFlag FROM GeneralHistory WHERE PID = '1000000000003'"), 0);
}

// With no row to send the result stays empty, rowsFound is not called and no file appears, not
// even one with just a header and trailer. The caller can therefore take an empty fileName as
// "nothing sent".
TEST_F(ElderlyExportTest, NothingPendingWritesNothing)
{
    elder("1000000000002", 1, "2011-04-01");
    bool found = false;
    ElderlyExportOptions o = options();
    o.rowsFound = [&] { found = true; };
    const ElderlyExportResult r = run(o);
    EXPECT_TRUE(r.fileName.isEmpty());
    EXPECT_TRUE(r.message.isEmpty());
    EXPECT_FALSE(found);
    EXPECT_TRUE(filesIn(path("ExportDenture")).isEmpty());
    EXPECT_TRUE(filesIn(path("ExportDentureHistory")).isEmpty());
}

// With a day chosen, the rows last exported that day are selected whatever their flag, and rows
// still waiting are left out. The flag counts the sendings: 2 becomes 3, and Null counts as 0 and
// becomes 1.
TEST_F(ElderlyExportTest, AChosenDaySendsThatDaysRowsAgainAndCountsNullAsNone)
{
    elder("1000000000001", 2, "2011-04-01");
    elder("1000000000002", QVariant(), "2011-04-01");
    elder("1000000000003", 1, "2011-04-02");
    elder("1000000000004");
    ElderlyExportOptions o = options();
    o.chosenDate = QDate(2011, 4, 1);
    const ElderlyExportResult r = run(o);
    EXPECT_EQ(r.count, 2);
    // The records are written before the marking, so they still show the former state: an empty
    // flag and the old export date 1/4/2554, not the new one.
    const QString file = cp874::decode(readAll(path("ExportDenture/") + kName));
    EXPECT_TRUE(file.contains("1000000000001@")) << file.toStdString();
    EXPECT_TRUE(file.contains("2/5/2554@@1/4/2554@1@")) << file.toStdString(); // the Null flag as written
    EXPECT_FALSE(file.contains("1000000000003@"));
    EXPECT_FALSE(file.contains("1000000000004@"));
    // Indexed by row: entry 0 belongs to PID 1000000000001. The two rows outside the chosen day
    // stay as they were inserted.
    const QVariantList after{"3 2011-05-10", "1 2011-05-10", "1 2011-04-02", "0 "};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(valuec("SELECT ExportFlag || ' ' || ifnull(ExportDate, '') FROM GeneralHistory WHERE PID = ?",
                         {QStringLiteral("100000000000%1").arg(i + 1)}),
                  after[i])
            << i;
}

// The newest file always has the plain name; the one it replaces is renamed with the next free
// number before the kind, first _1F1, then _2F1. Each run finds one row, because the earlier ones
// are already marked, so the PID inside a file tells which run wrote it.
TEST_F(ElderlyExportTest, ASecondRunOfTheDayKeepsTheFirstFileUnderANumber)
{
    elder("1000000000001");
    run(options());
    elder("1000000000002");
    run(options());
    elder("1000000000003");
    const ElderlyExportResult third = run(options());
    EXPECT_EQ(third.fileName, kName);
    const QString stem = QStringLiteral("Denture10701800012011510");
    for (const char* folder : {"ExportDenture", "ExportDentureHistory"}) {
        // "F" sorts before "_", so the plain name comes first in the list. Both folders must have
        // the same renames, or the copies would no longer match by name.
        EXPECT_EQ(filesIn(path(folder)), QStringList({kName, stem + "_1F1", stem + "_2F1"})) << folder;
        // Each file still holds its own run's row.
        EXPECT_TRUE(cp874::decode(readAll(path(folder) + "/" + stem + "_1F1")).contains("1000000000001@"));
        EXPECT_TRUE(cp874::decode(readAll(path(folder) + "/" + stem + "_2F1")).contains("1000000000002@"));
        EXPECT_TRUE(cp874::decode(readAll(path(folder) + "/" + kName)).contains("1000000000003@"));
    }
    // The message names the file written and the earlier one moved aside.
    EXPECT_TRUE(third.message.contains(QStringLiteral(" ชื่อแฟ้ม ") + kName + QStringLiteral(" เรียบร้อยแล้ว ")));
    // Names just the rename made by this run, to _2F1; the move to _1F1 belonged to the second
    // run.
    EXPECT_TRUE(third.message.endsWith(
        QStringLiteral("(ชื่อไฟล์+ปี+เดือน+วัน)\r\nแฟ้มชื่อเดียวกันที่ส่งออกไว้ก่อนหน้านี้ ได้เปลี่ยนชื่อเพื่อเก็บไว้ดังนี้\r\n- แฟ้ม ")
        + kName + QStringLiteral(" เปลี่ยนชื่อเป็น ") + stem
        + QStringLiteral("_2F1 (โฟลเดอร์ ExportDenture และ ExportDentureHistory)\r\nข้อมูลในแฟ้มที่เปลี่ยนชื่อบันทึกว่าส่งออกแล้ว "
                         "หากยังไม่ได้ส่งแฟ้มนั้น กรุณาส่งแฟ้มนั้นไปด้วย")))
        << third.message.toStdString();
}

// Fails one run at four successive points: before writing, while creating the file, while marking,
// and just before the commit. Each failure is undone or lifted before the next, so that the
// following run gets as far as the point meant for it.
TEST_F(ElderlyExportTest, AFailedRunMarksNothingAndLeavesTheEarlierFileInPlace)
{
    const QByteArray earlier("earlier run\r\n");
    // Puts the same earlier file in both folders under the name the run wants, so a run that
    // overwrote, renamed or removed it would show.
    auto seedEarlier = [&] {
        for (const char* folder : {"ExportDenture", "ExportDentureHistory"})
            ASSERT_TRUE(importtest::writeFile(path(folder) + "/" + kName, earlier));
    };
    // The query has no WHERE because the test holds a single row. The folder must list kName
    // alone, which rules out both a leftover .part file and a numbered copy.
    auto nothingChanged = [&](const char* what) {
        EXPECT_EQ(valuec("SELECT ExportFlag || ' ' || ifnull(ExportDate, '') FROM GeneralHistory"), "0 ") << what;
        for (const char* folder : {"ExportDenture", "ExportDentureHistory"}) {
            EXPECT_EQ(filesIn(path(folder)), QStringList({kName})) << what << " " << folder;
            EXPECT_EQ(readAll(path(folder) + "/" + kName), earlier) << what << " " << folder;
        }
    };
    elder("1000000000001");
    seedEarlier();

    // A missing folder: refused before anything is written.
    ASSERT_TRUE(QDir(path("ExportDentureHistory")).removeRecursively());
    try {
        run(options());
        ADD_FAILURE() << "no refusal";
    } catch (const ExportRefused& e) {
        // The refusal names the folder that is gone. The other folder is checked below as well,
        // since a run that wrote there first would leave a file in just one of them.
        EXPECT_EQ(e.message(), DFileWriter::missingFolderMessage(path("ExportDentureHistory")));
    }
    EXPECT_EQ(valuec("SELECT ExportFlag FROM GeneralHistory"), 0);
    EXPECT_EQ(filesIn(path("ExportDenture")), QStringList({kName}));
    QDir().mkpath(path("ExportDentureHistory"));
    seedEarlier();

    // A file that cannot be made.
    QDir().mkpath(path("ExportDenture/") + kName + ".part");
    // The directory made above occupies the .part name, so a file of that name cannot be opened
    // for writing. It is removed right after, or the next run would stop here too and never reach
    // the marking.
    EXPECT_THROW(run(options()), ExportError);
    QDir(path("ExportDenture/") + kName + ".part").removeRecursively();
    nothingChanged("unwritable");

    // The marking fails.
    sqlc("CREATE TRIGGER NoMark BEFORE UPDATE ON GeneralHistory BEGIN SELECT RAISE(ABORT, 'ล็อก'); END");
    // The trigger aborts any update of GeneralHistory, so the run gets through its rows and fails
    // at the marks. The error arrives as Db::Error, not wrapped in an ExportError.
    EXPECT_THROW(run(options()), Db::Error);
    nothingChanged("marking");
    sqlc("DROP TRIGGER NoMark");

    // The commit fails after the earlier files were moved aside: they get
    // their names back.
    ElderlyExportOptions o = options();
    // The hook throws at the last moment, when the rows are marked and the files moved but nothing
    // is committed, so both the database and the folders have to be taken back.
    o.runHooks.beforeCommit = [] { throw ExportError("cut"); };
    EXPECT_THROW(run(o), ExportError);
    nothingChanged("commit");
}
