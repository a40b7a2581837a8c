/*
 * Each test builds the bytes of a unit's file, runs them through the fixture's import and then
 * compares what is left behind: the stored row, the ImportSummary log, the archive folder and the
 * source file. These four must agree. A finished import stores, logs, archives and removes the
 * source, while a stopped one leaves the tables and the source as they were. Most tests use the D1
 * reader. The last one plugs in a small F reader to show that the same import works from a
 * reader's settings and layouts alone.
 */
#include "ImportTestSupport.h"
#include "OfficeImportFixture.h"

#include "exchange/ImportDecision.h"
#include "exchange/ImportD1File.h"
#include "exchange/UnitFileImport.h"
#include "platform/Clock.h"
#include "platform/Database.h"
#include "shell/ProgramState.h"

#include <QDir>
#include <QFile>

using namespace exchange;
using namespace importtest;

namespace {

// The default source name for the D1 tests. The archive test relies on its ending, since a second
// copy gets its number just before "D1".
const QString kName = QStringLiteral("Viviroz107018000120115495D1");
const QString kCrLf = QStringLiteral("\r\n");

// Used both for the padding of expected messages and for runs of blanks inside fields, where the
// exact count decides the result.
QString blanks(int n)
{
    return QString(n, QLatin1Char(' '));
}

// A reader of the F side, as the elderly readers will plug in: its own
// table in SystemControl, the common cutting, the name as refused note.
class StubFReader : public ImportReader {
public:
    StubFReader()
    {
        m_info.skipRule = ImportReaderInfo::SkipRule::F;
        m_info.target = ImportReaderInfo::Target::SystemControl;
        m_info.onError = ImportReaderInfo::OnError::PassOver;
        m_info.table = QStringLiteral("StubElders");
        // PID alone is the key, so an existing row with the same PID holds a line back even when
        // its YEARS is Null.
        m_info.keyColumns = {QStringLiteral("PID")};
        m_info.yearColumn = QStringLiteral("YEARS");
        m_info.importType = QStringLiteral("3");
        m_info.archiveFolder = QStringLiteral("ImportDentureHistory");
        m_info.heading = QStringLiteral("นำเข้าข้อมูลทดสอบเรียบร้อย");
        m_info.b1 = 41;
        m_info.b2 = 49;
        m_info.b3 = 29;
        m_info.refusedLabel = QStringLiteral("ข้อมูลใช้ไม่ได้จำนวน ");
        m_info.unitWord = QStringLiteral(" ราย");
        m_info.errorCaption = QStringLiteral("รายชื่อที่นำเข้าไม่ได้");
        // The number beside each column is the zero-based place of its field in the line. Messages
        // count from one, so a bad Age, at place 2, is reported as field 3.
        m_layouts = {{4, 5,
                      {{"PID", 0, ColumnType::Text},
                       {"Name", 1, ColumnType::Text},
                       {"Age", 2, ColumnType::Integer},
                       {"ExamDate", 3, ColumnType::Date}}}};
    }
    const ImportReaderInfo& info() const override { return m_info; }
    const QVector<ImportLayout>& layouts() const override { return m_layouts; }
    // value(1) gives an empty string when the line has fewer than two fields, where at(1) would
    // assert or read out of range.
    QString refusedNote(const QVector<QString>& fields) const override { return fields.value(1); }

private:
    ImportReaderInfo m_info;
    QVector<ImportLayout> m_layouts;
};

} // namespace

class ImportFileTest : public OfficeImportFixture {
protected:
    // Puts a header before the records and a trailer after them that counts every record given. A
    // test whose lines include ones the import skips has to build its file by hand, because the
    // trailer would otherwise count too many.
    ImportOutcome importD1(const QStringList& records, const QString& name = kName, const QString& header = d1Header())
    {
        return import(ImportD1File(), name,
                      fileBytes(QStringList{header} + records + QStringList{d1Trailer(int(records.size()))}));
    }

    // Each column of a pupil's row as SQLite quotes it: 'text', 12, NULL.
    QString quoted(const QString& pid, const QString& column) const
    {
        // quote() keeps Null, '' and 0 apart, which a plain toString() would blur. The brackets
        // are needed because some columns are named 16 or 47, and without them SQLite would read a
        // number instead of a column.
        return value(QStringLiteral("SELECT quote([%1]) FROM GeneralHistory WHERE PID = ?").arg(column), {pid})
            .toString();
    }

    QVariant logCount() const { return value(QStringLiteral("SELECT count(*) FROM ImportSummary")); }
};

// Follows one ordinary import from end to end: two new pupils, and one whose PID is already in the
// table.
TEST_F(ImportFileTest, ThreePupilsOneHeldAddsTwoRefusesOneLogsAndArchives)
{
    // This row is of year 2553, so the file's line for the same PID is counted under the summary's
    // "other unit or year" and not as a duplicate. Its name, flag and year are all checked again
    // below to show that nothing was overwritten.
    sql(QStringLiteral("INSERT INTO GeneralHistory (PID, PatientName, ExportFlag, years) "
                       "VALUES ('1000000000003', 'เดิม', 5, '2553')"));
    QStringList second = d1Fields(QStringLiteral("1000000000002"));
    // Field 36 is the count as sent, and the row stores one more: 2 here becomes ExportFlag 3.
    second[36] = QStringLiteral("2");
    QStringList held = d1Fields(QStringLiteral("1000000000003"));
    held[2] = QStringLiteral("ชื่อใหม่");
    const QByteArray bytes = fileBytes({d1Header(), record(d1Fields(QStringLiteral("1000000000001"))), record(second),
                                        record(held), d1Trailer(3)});
    const ImportOutcome out = import(ImportD1File(), kName, bytes);

    EXPECT_EQ(out.added, 2);
    EXPECT_EQ(out.refused, 1);
    // The total is the sum of the next two lines, 3 = 2 + 1, and the last line gives the reason
    // for the refused one. The blanks before each line are part of the expected text.
    EXPECT_EQ(out.summary, summaryLines(QStringLiteral("นำเข้าข้อมูลประวัติทั่วไปเรียบร้อย") + blanks(25) + kCrLf + blanks(25)
                                        + QStringLiteral("จำนวนข้อมูลรวมทั้งสิ้น 3 ราย") + kCrLf + blanks(33)
                                        + QStringLiteral("ข้อมูลใช้ได้จำนวน 2 ราย") + kCrLf + blanks(29)
                                        + QStringLiteral("ข้อมูลใช้ไม่ได้จำนวน 1 ราย") + kCrLf + blanks(35)
                                        + QStringLiteral("ข้อมูลของหน่วยบริการอื่นหรือปีงบประมาณอื่นจำนวน 1 ราย")));
    // TotalA takes the added lines and TotalC the refused ones. The literal ImportDate can only
    // match because the import is given a fixed day.
    const QList<QSqlRecord> log = Db::rows(mainDb(), QStringLiteral("SELECT * FROM ImportSummary"));
    ASSERT_EQ(log.size(), 1);
    EXPECT_EQ(log[0].value("FileName"), kName);
    EXPECT_EQ(log[0].value("ImportType"), "0");
    EXPECT_EQ(log[0].value("Cup_Code"), "10701");
    EXPECT_EQ(log[0].value("TotalA"), 2);
    EXPECT_EQ(log[0].value("TotalC"), 1);
    EXPECT_EQ(log[0].value("ImportDate"), "2011-05-10");

    // The held pupil keeps the province's first row.
    EXPECT_EQ(value("SELECT count(*) FROM GeneralHistory WHERE PID = '1000000000003'"), 1);
    EXPECT_EQ(quoted("1000000000003", "PatientName"), "'เดิม'");
    EXPECT_EQ(quoted("1000000000003", "ExportFlag"), "5");
    EXPECT_EQ(quoted("1000000000003", "years"), "'2553'");
    EXPECT_EQ(quoted("1000000000002", "ExportFlag"), "3");

    // Every column of an added row, in its own type.
    const std::pair<const char*, const char*> columns[] = {
        {"PID", "'1000000000001'"}, {"RecordDate", "'2011-05-02'"}, {"PatientName", "'ด.ญ. สมใจ ใจดี'"},
        {"PatientAge", "7"}, {"BirthDate", "'2004-01-15'"}, {"PatientGender", "'F'"}, {"School", "'โรงเรียนบ้านนา'"},
        {"SchoolCode", "'101'"}, {"SchoolClass", "'1'"}, {"S_Tel", "''"}, {"P_Address", "'123'"}, {"P_Moo", "'4'"},
        {"P_Soi", "''"}, {"P_Road", "'ถนนสุข'"}, {"P_Tambon", "'ท่างิ้ว'"}, {"P_Amphur", "'เมือง'"},
        {"P_Province", "'นครศรีธรรมราช'"}, {"P_Zip", "'80000'"}, {"ExamDate", "'2011-05-02'"},
        {"ParentName", "'นาย ก'"}, {"PatientPhone", "'0-7531-1234'"}, {"16", "'2'"}, {"26", "'1'"}, {"36", "'0'"},
        {"46", "'2'"}, {"Scaling", "1"}, {"Filling", "0"}, {"Extraction", "0"}, {"Exam_Fname", "'สมชาย'"},
        {"Exam_Lname", "'ฟันดี'"}, {"CUP_ID", "'10701'"}, {"Dent_ID", "'ท.1234'"},
        {"Modify_Date", "'2011-05-02 10:15:30'"}, {"Modify_By", "'admin'"}, {"UserName", "'admin'"},
        {"Cup_Code", "'10701'"}, {"ExportFlag", "1"}, {"ExportDate", "'2011-05-04'"}, {"17", "'1'"}, {"27", "'2'"},
        {"37", "'0'"}, {"47", "'1'"}, {"years", "'2554'"}, {"FlagDelete", "'1'"}, {"FlagEdit", "NULL"},
        {"EditPerson", "NULL"}, {"EditDate", "NULL"}, {"ReportFlag", "NULL"}, {"ReportDate", "NULL"},
    };
    // Dates are stored in ISO form with the Buddhist year less 543, so 2554 becomes 2011. The
    // expected text goes through fromUtf8 because it holds Thai letters.
    for (const auto& [column, expected] : columns)
        EXPECT_EQ(quoted("1000000000001", column), QString::fromUtf8(expected)) << column;

    // Archived whole, the source gone, the message naming the copy.
    const QString copy = path(QStringLiteral("ImportHistory/") + kName);
    EXPECT_EQ(readAll(copy), bytes);
    EXPECT_FALSE(QFile::exists(importPath(kName)));
    EXPECT_TRUE(out.sourceRemoved);
    // The message shows the path with the platform's separators and ends in padding blanks, both
    // of which are compared.
    EXPECT_EQ(out.copyMessage, QStringLiteral("ระบบทำสำเนาแฟ้มข้อมูลที่ท่านนำเข้าไปยัง \r\n") + QDir::toNativeSeparators(copy)
                                   + QStringLiteral(" เรียบร้อยแล้ว       "));
}

// Each case changes a few fields of one valid line and checks the columns around them too, since a
// cutting mistake shows up as values moved into a neighbour's column.
TEST_F(ImportFileTest, FieldsLandInTheirOwnColumns)
{
    struct Case {
        const char* what;
        QMap<int, QString> fields;                  // changed fields of the line
        QList<std::pair<QString, QString>> stored;  // column, quoted value
    };
    // Once an empty field has occurred, blanks inside later fields are dropped nine at a time: 9
    // leave none, 10 leave one and 18 leave none. Before the first empty field they all stay. That
    // is why one case below fills fields 9 and 12, which are empty in the default line.
    const QString name9 = QStringLiteral("สม") + blanks(9) + QStringLiteral("ใจ");
    const QString name10 = QStringLiteral("สม") + blanks(10) + QStringLiteral("ใจ");
    const QString name18 = QStringLiteral("สม") + blanks(18) + QStringLiteral("ใจ");
    const QList<Case> cases = {
        {"empty SchoolCode", {{7, ""}}, {{"SchoolCode", "''"}, {"SchoolClass", "'1'"}, {"47", "'1'"}}},
        {"blank fields keep their places", {{7, "   "}, {10, blanks(12)}, {21, " "}},
         {{"SchoolCode", "''"}, {"P_Address", "''"}, {"16", "''"}, {"26", "'1'"}, {"47", "'1'"}}},
        {"nine blanks after an empty field vanish", {{9, ""}, {19, name9}}, {{"ParentName", "'สมใจ'"}}},
        {"ten blanks keep one", {{9, ""}, {19, name10}}, {{"ParentName", "'สม ใจ'"}}},
        {"eighteen vanish", {{9, ""}, {19, name18}}, {{"ParentName", "'สมใจ'"}}},
        {"blanks before the first empty field stay", {{2, name9}, {9, "x"}, {12, "y"}},
         {{"PatientName", "'" + name9 + "'"}}},
        {"an empty count is a first send", {{36, ""}}, {{"ExportFlag", "1"}}},
        {"a count of 0 becomes 1", {{36, "0"}}, {{"ExportFlag", "1"}}},
        {"empty dates and numbers are Null", {{4, ""}, {3, " "}, {25, ""}, {26, ""}, {32, ""}},
         {{"BirthDate", "NULL"}, {"PatientAge", "NULL"}, {"Scaling", "NULL"}, {"Filling", "NULL"},
          {"Modify_Date", "NULL"}, {"Extraction", "0"}}},
        {"trimmed columns, a code as its window stores it", {{6, " โรงเรียน "}, {21, " 2"}},
         {{"School", "'โรงเรียน'"}, {"16", "'2'"}}},
        {"False and a date with its time", {{25, "False"}, {1, "02/05/2554 8:05"}},
         {{"Scaling", "0"}, {"RecordDate", "'2011-05-02 08:05:00'"}}},
    };
    int n = 0;
    for (const Case& c : cases) {
        // All cases share one PID, so a row left from the case before would hold the next line
        // back and added would be 0.
        sql(QStringLiteral("DELETE FROM GeneralHistory"));
        QStringList f = d1Fields(QStringLiteral("1000000000009"));
        for (auto it = c.fields.begin(); it != c.fields.end(); ++it)
            f[it.key()] = it.value();
        // The running number gives each case a file name of its own, still ending in "D1", so no
        // case meets the archived copy of an earlier one.
        const ImportOutcome out = importD1({record(f)}, kName + QString::number(++n) + "D1");
        EXPECT_EQ(out.added, 1) << c.what;
        for (const auto& [column, expected] : c.stored)
            EXPECT_EQ(quoted("1000000000009", column), expected) << c.what << " " << column.toStdString();
    }
}

// The second line differs from the first only by blanks around the ID. It must be trimmed before
// the lookup, and the lookup must see the row added earlier in the same run. Otherwise the pupil
// would be stored twice.
TEST_F(ImportFileTest, TheIdIsLookedUpAsItIsStored)
{
    const ImportOutcome out = importD1({record(d1Fields(QStringLiteral("1000000000001"))),
                                        record(d1Fields(QStringLiteral(" 1000000000001  ")))});
    EXPECT_EQ(out.added, 1);
    EXPECT_EQ(out.refused, 1);
    EXPECT_EQ(value("SELECT count(*) FROM GeneralHistory"), 1);

    // Through the index of the key, not a scan of the table.
    const QList<QSqlRecord> plan = Db::rows(
        mainDb(), QStringLiteral("EXPLAIN QUERY PLAN ") + UnitFileImport::lookupSql(ImportD1File().info()),
        {QStringLiteral("1")});
    // last() needs a non-empty list, so this check has to stop the test first.
    ASSERT_FALSE(plan.isEmpty());
    // The text matches both "USING INDEX" and "USING COVERING INDEX" in SQLite's plan.
    EXPECT_TRUE(plan.last().value("detail").toString().contains("INDEX GeneralHistory_PID"))
        << plan.last().value("detail").toString().toStdString();
}

TEST_F(ImportFileTest, AProvincialLineOf39FieldsHasNoSecondMolars)
{
    // The first 36 fields are those of a unit's line. The count, date and stamp then follow at
    // once, where a unit's line has four molar fields between the date and the stamp, which gives
    // 39 fields instead of 43.
    QStringList f = d1Fields(QStringLiteral("1000000000005")).mid(0, 36);
    f << "1" << "4/5/2554" << "201105043";
    // The second line is the same pupil cut to 38 fields, so one line is added and one refused.
    const ImportOutcome out = importD1({record(f), record(f.mid(0, 38))},
                                       QStringLiteral("Viviroz8000X8000120115495D1"), dOfficeHeader(d1Header()));
    EXPECT_EQ(out.added, 1);
    EXPECT_EQ(out.refused, 1);
    EXPECT_EQ(quoted("1000000000005", "ExportFlag"), "2");
    EXPECT_EQ(quoted("1000000000005", "ExportDate"), "'2011-05-04'");
    EXPECT_EQ(quoted("1000000000005", "Cup_Code"), "'10701'");
    // Columns the layout does not have are stored as Null, not as an empty text, so "not sent" can
    // be told from "sent empty".
    for (const char* molar : {"17", "27", "37", "47"})
        EXPECT_EQ(quoted("1000000000005", molar), "NULL") << molar;
    // The log names the office that sent the file, while the row above keeps the pupil's own unit,
    // 10701.
    EXPECT_EQ(value("SELECT Cup_Code FROM ImportSummary"), "8000X");
}

// A line with a wrong number of fields has lost the link between place and column, so it is
// refused as a whole instead of being stored shifted.
TEST_F(ImportFileTest, LinesNoLayoutAllowsAreRefusedAndNeverStored)
{
    QStringList withAt = d1Fields(QStringLiteral("1000000000011"));
    withAt[2] = QStringLiteral("ด.ช. เอ@บี"); // an old writer's "@" inside a value: 44 fields
    // Keeps 41 of the 43 fields, so a molar is missing along with the stamp. The line of 42
    // further down lacks only the stamp and is accepted.
    QStringList lost = d1Fields(QStringLiteral("1000000000012")).mid(0, 41);
    const QStringList lines = {
        record(withAt),
        record(lost),
        record(d1Fields(QStringLiteral("1000000000013")).mid(0, 40)),
        QStringLiteral("1000000000014"),   // no "@" at all
        QStringLiteral("1000000000015@x"), // one field
        blanks(30),                         // blank: skipped, not counted
        QStringLiteral("Dear office"),      // starts with D: skipped
        QStringLiteral("สวัสดี@@@"),        // starts with ส: skipped
        record(d1Fields(QStringLiteral("1000000000016")).mid(0, 42)), // stamp lost: still whole
    };
    // The trailer counts the six record lines, whole or not.
    const ImportOutcome out =
        import(ImportD1File(), kName, fileBytes(QStringList{d1Header()} + lines + QStringList{d1Trailer(6)}));
    EXPECT_EQ(out.added, 1);
    EXPECT_EQ(out.refused, 5);
    // Equal to refused, so none of the five was turned away for another reason, such as an ID
    // already stored.
    EXPECT_EQ(out.malformed, 5);
    EXPECT_EQ(value("SELECT group_concat(PID) FROM GeneralHistory"), "1000000000016");
    EXPECT_EQ(value("SELECT TotalC FROM ImportSummary"), 5);
}

TEST_F(ImportFileTest, ABadValueRefusesItsLineNamingTheField)
{
    QStringList bad = d1Fields(QStringLiteral("1000000000022"));
    // The form is right but February has no 31st day, so the check has to look at the calendar and
    // not only at the pattern.
    bad[18] = QStringLiteral("31/2/2554");
    // A number the column cannot hold is refused the same way.
    QStringList age = d1Fields(QStringLiteral("1000000000023"));
    age[3] = QStringLiteral("7 ปี");
    const QByteArray bytes = fileBytes({d1Header(), record(d1Fields(QStringLiteral("1000000000021"))), record(bad),
                                        record(age), d1Trailer(3)});
    const ImportOutcome out = import(ImportD1File(), kName, bytes);
    EXPECT_EQ(out.added, 1);
    EXPECT_EQ(out.refused, 2);
    EXPECT_EQ(out.refusedNotes,
              QStringList({QStringLiteral("บรรทัดที่ 3: ข้อมูลช่องที่ 19 (วันที่มารับบริการ) ไม่ตรงตามรูปแบบของแฟ้ม: \"31/2/2554\""),
                           QStringLiteral("บรรทัดที่ 4: ข้อมูลช่องที่ 4 (อายุ) ไม่ตรงตามรูปแบบของแฟ้ม: \"7 ปี\"")}));
    // The bad lines do not stop the import, and the good line before them stays stored.
    EXPECT_EQ(value("SELECT group_concat(PID) FROM GeneralHistory"), "1000000000021");
}

TEST_F(ImportFileTest, ADatabaseFailureHalfWayStoresNothing)
{
    // RAISE(ABORT) undoes only the statement that fired it. The first pupil's row would therefore
    // survive unless the import rolls back its whole transaction, which is what the count of 0
    // below shows.
    sql(QStringLiteral("CREATE TRIGGER NoSecond BEFORE INSERT ON GeneralHistory WHEN NEW.PID = '1000000000032' "
                       "BEGIN SELECT RAISE(ABORT, 'ปฏิเสธ'); END"));
    EXPECT_THROW(importD1({record(d1Fields(QStringLiteral("1000000000031"))),
                           record(d1Fields(QStringLiteral("1000000000032")))}),
                 ImportError);
    EXPECT_EQ(value("SELECT count(*) FROM GeneralHistory"), 0);
    EXPECT_EQ(logCount(), 0);
    // The source has to stay, because after the rollback it is the only place that still holds the
    // records.
    EXPECT_TRUE(QFile::exists(importPath(kName)));
    EXPECT_TRUE(QDir(path("ImportHistory")).isEmpty());
}

// Covers two ways the archive can fail: the copy itself does not succeed, and the folder is not
// there. In both the message has to name the folder.
TEST_F(ImportFileTest, AFailedArchiveCopyStoresNothingAndSaysWhere)
{
    const QStringList one{record(d1Fields(QStringLiteral("1000000000041")))};
    // The copying step is replaced by one that returns a default CopyResult, which the import
    // takes as a failed copy. A try block is used instead of EXPECT_THROW so that the message can
    // be read.
    try {
        import(ImportD1File(), kName, fileBytes(QStringList{d1Header()} + one + QStringList{d1Trailer(1)}),
               [](const QString&, const QString&) { return UnitFileImport::CopyResult{}; });
        // FAIL() records the failure and returns from the test without throwing, so the catch
        // below does not swallow it.
        FAIL() << "not stopped";
    } catch (const ImportError& e) {
        EXPECT_TRUE(e.message().contains(QDir::toNativeSeparators(path("ImportHistory")))) << e.message().toStdString();
    }
    EXPECT_EQ(value("SELECT count(*) FROM GeneralHistory"), 0);
    EXPECT_EQ(logCount(), 0);
    EXPECT_TRUE(QFile::exists(importPath(kName)));

    // A missing archive folder is found before anything is read.
    ASSERT_TRUE(QDir(path("ImportHistory")).removeRecursively());
    // importExisting writes no file and uses the source the failed run left in place, so this part
    // depends on the check just before it.
    try {
        importExisting(ImportD1File(), kName);
        FAIL() << "not stopped";
    } catch (const ImportError& e) {
        EXPECT_TRUE(e.message().contains(QDir::toNativeSeparators(path("ImportHistory")))) << e.message().toStdString();
    }
    EXPECT_EQ(logCount(), 0);
    EXPECT_TRUE(QFile::exists(importPath(kName)));
}

// Imports three different files under one name. Each run removes its source and the next writes it
// again, so only the archive can collide.
TEST_F(ImportFileTest, AnArchivedCopyIsNeverReplaced)
{
    const QByteArray first = fileBytes({d1Header(), d1Trailer(0)});
    import(ImportD1File(), kName, first);
    const QByteArray second = fileBytes({d1Header(), record(d1Fields(QStringLiteral("1000000000051"))), d1Trailer(1)});
    const ImportOutcome out = import(ImportD1File(), kName, second);
    // The extra empty line makes these bytes differ from the first file's, which also has no
    // records. Without it the comparisons below could not tell the two copies apart.
    const QByteArray third = fileBytes({d1Header(), d1Trailer(0), QString()});
    const ImportOutcome out3 = import(ImportD1File(), kName, third);

    EXPECT_EQ(readAll(path("ImportHistory/" + kName)), first);
    EXPECT_EQ(readAll(path("ImportHistory/Viviroz107018000120115495(2)D1")), second);
    EXPECT_EQ(readAll(path("ImportHistory/Viviroz107018000120115495(3)D1")), third);
    EXPECT_EQ(out.archivedPath, path("ImportHistory/Viviroz107018000120115495(2)D1"));
    EXPECT_TRUE(out3.copyMessage.contains("(3)D1"));
    // The log keeps the name as chosen, twice on one day.
    EXPECT_EQ(value("SELECT count(*) FROM ImportSummary WHERE FileName = ? AND ImportDate = '2011-05-10'", {kName}), 3);
}

TEST_F(ImportFileTest, AFileWithoutRecordsIsLoggedAndArchivedWithoutSummary)
{
    // A header and a trailer of none (an empty file is cut before its
    // header, and refused).
    for (const QByteArray& bytes : {fileBytes({d1Header(), d1Trailer(0)}), fileBytes({d1Header(), "", d1Trailer(0)})}) {
        // The check below reads a single log row, so the row of the round before has to go.
        sql(QStringLiteral("DELETE FROM ImportSummary"));
        const ImportOutcome out = import(ImportD1File(), kName, bytes);
        EXPECT_TRUE(out.summary.isEmpty());
        EXPECT_EQ(value("SELECT TotalA || '/' || TotalC FROM ImportSummary"), "0/0");
        EXPECT_FALSE(QFile::exists(importPath(kName)));
        // Clears the archive so that the second round starts from the same state as the first.
        QFile::remove(out.archivedPath);
    }
}

// No file is written before the call, so opening the source fails. The message has to name both
// the file and the archive folder.
TEST_F(ImportFileTest, AFileThatCannotBeOpenedIsReportedAndNotLogged)
{
    try {
        importExisting(ImportD1File(), kName);
        FAIL() << "not stopped";
    } catch (const ImportError& e) {
        EXPECT_TRUE(e.message().contains(kName)) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains("ImportHistory"));
    }
    EXPECT_EQ(logCount(), 0);
}

// The rows go to the control database while the log stays in the main one, so each is checked in
// its own place. The lines cover each fate a record can meet: added, refused for a value, held,
// skipped and malformed.
TEST_F(ImportFileTest, AnFReaderStoresIntoSystemControlAndLogsIntoSystemConfig)
{
    Db::exec(controlDb(), QStringLiteral("CREATE TABLE StubElders (PID TEXT, Name TEXT, Age INTEGER, ExamDate TEXT, "
                                         "YEARS TEXT)"));
    Db::exec(controlDb(), QStringLiteral("CREATE INDEX StubElders_PID ON StubElders (PID)"));
    // YEARS is left Null here, so the query at the end can leave this row out and list only what
    // the import wrote.
    Db::exec(controlDb(), QStringLiteral("INSERT INTO StubElders (PID, Name) VALUES ('3', 'นางเดิม')"));
    const QString name = QStringLiteral("Denture1070180001201159F1");
    // The trailer says 4 because the skipped "Fine" line is not a record, while the damaged "4@@"
    // still counts as one.
    const QByteArray bytes = fileBytes({
        QStringLiteral("F1 10701||8000||หน่วย||จังหวัด||ผู้รับผิดชอบ||20110510GeneralHistoryDenture"),
        QStringLiteral("1@นายหนึ่ง@61@2/5/2554@"),
        QStringLiteral("2@นางสอง@อายุ@2/5/2554@"),   // no age: refused
        QStringLiteral("3@นางสาม@70@@"),              // held
        QStringLiteral("Fine@@@@"),                   // F: skipped
        QStringLiteral("4@@"),                        // malformed
        QStringLiteral("ส่งข้อมูลรวมทั้งสิ้น 4 ราย"),
    });
    StubFReader reader;
    const ImportOutcome out = import(reader, name, bytes);

    EXPECT_EQ(out.added, 1);
    EXPECT_EQ(out.refused, 3);
    EXPECT_TRUE(out.fFile);
    EXPECT_EQ(out.refusedNotes,
              QStringList({"บรรทัดที่ 3: ข้อมูลช่องที่ 3 (อายุ) ไม่ตรงตามรูปแบบของแฟ้ม: \"อายุ\"",
                           importNote(QStringLiteral("นางสาม"), ImportReason::HeldAlready),
                           "บรรทัดที่ 6: มีข้อมูล 2 ช่อง ไม่ตรงกับรายการอื่นของแฟ้มนี้ซึ่งมี 4 ช่อง (ข้อมูลขาดหรือเกินไป)"}));
    EXPECT_EQ(out.errorCaption, "รายชื่อที่นำเข้าไม่ได้");
    // The three refused lines are split by reason into 1 duplicate and 2 that do not fit the
    // format, and these parts have to add up to the refused count above them.
    EXPECT_EQ(out.summary, summaryLines(QStringLiteral("นำเข้าข้อมูลทดสอบเรียบร้อย") + blanks(25) + kCrLf + blanks(41)
                               + QStringLiteral("จำนวนข้อมูลรวมทั้งสิ้น 4 ราย") + kCrLf + blanks(49)
                               + QStringLiteral("ข้อมูลใช้ได้จำนวน 1 ราย") + kCrLf + blanks(29)
                               + QStringLiteral("ข้อมูลใช้ไม่ได้จำนวน 3 ราย") + kCrLf + blanks(35)
                               + QStringLiteral("ข้อมูลซ้ำกับที่มีอยู่แล้วจำนวน 1 ราย") + kCrLf + blanks(35)
                               + QStringLiteral("ข้อมูลไม่ตรงตามรูปแบบของแฟ้มจำนวน 2 ราย") + kCrLf + " " + kCrLf
                               // Explains the duplicate, not the damaged lines.
                               + QStringLiteral(" หมายเหตุ: ข้อมูลซ้ำคือข้อมูลที่มีอยู่แล้วในฐานข้อมูล "
                                                "ซึ่งหน่วยบริการอาจจะส่งมาแล้วก่อนหน้านี้")
                               + blanks(15)));
    // The layout has no field for YEARS, so the 2554 is filled in by the import through the
    // reader's yearColumn.
    EXPECT_EQ(Db::scalar(controlDb(), QStringLiteral("SELECT group_concat(PID || ':' || quote(Age) || ':' || YEARS, ' ') "
                                                     "FROM StubElders WHERE YEARS IS NOT NULL"))
                  ->toString(),
              "1:61:2554");
    // The four values run together: type 3, unit 10701, 1 added and 3 refused.
    EXPECT_EQ(value("SELECT ImportType || Cup_Code || TotalA || TotalC FROM ImportSummary"), "31070113");
    EXPECT_EQ(readAll(path("ImportDentureHistory/" + name)), bytes);
    // The archive folder comes from the reader's settings, so the one used for D1 files stays
    // empty.
    EXPECT_TRUE(QDir(path("ImportHistory")).isEmpty());
}
