/*
 * Drives the F1, F2 and F3 importers with whole files built in memory and checks what each import
 * leaves behind. A test seeds any rows it wants already held, turns field lists into file bytes
 * with file(), passes them with a reader and a file name to the fixture's import(), and compares
 * the returned counts and notes. It then looks past the outcome at the stored columns, the newest
 * ImportSummary row and the archived copy. Seeding has to come before the import, because whether
 * an ID is already held decides between adding, rewriting and keeping. Tests that loop over cases
 * share one database across their rounds.
 */
#include "ImportCounts.h"
#include "ElderlyFileSupport.h"
#include "OfficeImportFixture.h"

#include "exchange/ImportDecision.h"
#include "exchange/ImportF1File.h"
#include "exchange/ImportF2File.h"
#include "exchange/ImportF3File.h"
#include "exchange/ImportReaders.h"
#include "exchange/ImportMessages.h"
#include "exchange/UnitFileImport.h"
#include "platform/Clock.h"
#include "platform/Database.h"

#include <QDir>
#include <QFile>

using namespace exchange;
using namespace importtest;

namespace {

const QString kCrLf = QStringLiteral("\r\n");
// The last two characters matter: readerForFileName() goes by them. The same string is expected
// unchanged in the log row and as the name of the copy under ImportDentureHistory.
const QString kF1Name = QStringLiteral("Denture10701800012011510F1");
const QString kF2Name = QStringLiteral("Denture10701800012011510F2");
const QString kF3Name = QStringLiteral("Denture1070180001201152F3");

// Expected summary text is matched with contains(), so the indent must have exactly as many spaces
// as the real message.
QString blanks(int n)
{
    return QString(n, QLatin1Char(' '));
}

} // namespace

// Adds access to the control database, where the elderly tables live. The helpers are not
// interchangeable with the fixture's: ImportSummary is read with value(), the elderly tables with
// valuec().
class ImportElderlyFileTest : public OfficeImportFixture {
protected:
    // The elderly tables are SystemControl's.
    void sqlc(const QString& statement, const QVariantList& params = {}) const
    {
        // A database error becomes a non-fatal failure, so the test runs on and its later
        // expectations may fail as a consequence; look at the first failure first.
        try {
            Db::exec(controlDb(), statement, params);
        } catch (const Db::Error& e) {
            ADD_FAILURE() << e.message().toStdString();
        }
    }
    QVariant valuec(const QString& query, const QVariantList& params = {}) const
    {
        try {
            // A query without a result and a failed one both give a null QVariant, but only the
            // failed one also records a test failure.
            const auto v = Db::scalar(controlDb(), query, params);
            return v ? *v : QVariant();
        } catch (const Db::Error& e) {
            ADD_FAILURE() << e.message().toStdString();
            return {};
        }
    }

    QByteArray file(const QString& kind, const QList<QStringList>& records, const QStringList& extra = {})
    {
        QStringList lines{fHeader(kind)};
        for (const QStringList& r : records)
            lines << record(r);
        lines << extra << QString() << fTrailer(kind, int(records.size()));
        return fileBytes(lines);
    }

    // A column of the first row of that ID (by rowid) as SQLite quotes it.
    QString quoted(const QString& table, const QString& pid, const QString& column) const
    {
        // quote() shows the storage type as well as the value: text comes back in single quotes,
        // numbers bare, and a null as the word NULL, so '' and NULL stay distinct. A missing row
        // gives an empty string, which equals none of these. The brackets are needed for column
        // names such as 18C, which starts with a digit, and Insert, which is an SQL keyword.
        return valuec(QStringLiteral("SELECT quote([%1]) FROM %2 WHERE PID = ? ORDER BY rowid LIMIT 1").arg(column, table),
                     {pid})
            .toString();
    }

    QString lastLog() const
    {
        // One NULL operand makes the whole concatenation NULL in SQLite, so a log row with any of
        // these columns unset reads as an empty string and fails the comparison. Only the newest
        // row is read, so call this right after the import it is meant to check.
        return value(QStringLiteral("SELECT FileName || '|' || ImportType || '|' || Cup_Code || '|' || TotalA || '|' "
                                    "|| TotalC || '|' || ImportDate FROM ImportSummary ORDER BY rowid DESC LIMIT 1"))
            .toString();
    }

    qint64 count(const QString& table) const
    {
        const QString q = QStringLiteral("SELECT count(*) FROM ") + table;
        return (table == "ImportSummary" ? value(q) : valuec(q)).toLongLong();
    }
};

TEST_F(ImportElderlyFileTest, F1StoresEachFieldInItsColumnAndRewritesHeldIds)
{
    // Withdrawn by the unit's own earlier line (it holds that file's version).
    sqlc(QStringLiteral("INSERT INTO GeneralHistory (PID, Name, FlagDelete, YEARS, ImportVersion) VALUES "
                       "('3000000000003', 'เดิม', '0', '2554', '20110501-0000-9999')"));
    // This record fills the optional fields at the end so that each one can be traced to its
    // column. Indexes count from 0, in the order of the column table below: 26 is ExportFlag, 27
    // ExportDate, 33 EditDate.
    QStringList first = f1Fields(QStringLiteral("1000000000001"));
    first[26] = QStringLiteral("2");
    first[27] = QStringLiteral("4/5/2554");
    first[29] = QStringLiteral("ผู้ลบ");
    first[30] = QStringLiteral("6/5/2554");
    first[31] = QStringLiteral("1");
    first[32] = QStringLiteral("ผู้แก้");
    first[33] = QStringLiteral("7/5/2554 9:05:00");
    // The word "False" has to arrive as the number 0 in Functionality; the record that leaves this
    // field alone is expected to store 1.
    first[21] = QStringLiteral("False");
    QStringList twice = f1Fields(QStringLiteral("1000000000002"));
    QStringList again = f1Fields(QStringLiteral("1000000000002"));
    again[1] = QStringLiteral("นางซ้ำ ในแฟ้ม");
    // The only ID here that is seeded beforehand, so this line must be rewritten rather than
    // added.
    QStringList heldNoName = f1Fields(QStringLiteral("3000000000003"));
    heldNoName[1] = QStringLiteral("นางใหม่ ชื่อใหม่");
    QStringList emptyFlag = f1Fields(QStringLiteral("1000000000004"));
    emptyFlag[26].clear();
    // The repeated ID is deliberately not adjacent to its first line: another record stands
    // between them, so detecting it takes more than a look at the previous line.
    const QByteArray bytes = file("F1", {first, twice, heldNoName, again, emptyFlag});
    const ImportOutcome out = import(ImportF1File(), kF1Name, bytes);

    // Five records: three new IDs are added, the held one is rewritten, and the second line of
    // 1000000000002 is refused. A rewrite counts neither as added nor as refused.
    EXPECT_EQ(out.added, 3);
    EXPECT_EQ(out.refused, 1);
    EXPECT_EQ(out.rewritten, 1);
    EXPECT_EQ(out.sameFile, 1);
    EXPECT_EQ(out.summary,
              ImportMessages::summaryText(ImportF1File().info(), importCounts({.added = 3, .sameFile = 1, .rewritten = 1})));
    // Rewritten records were imported: only the second line of one ID in
    // the file is listed.
    EXPECT_EQ(out.refusedNotes,
              QStringList{importNote(QStringLiteral("นางซ้ำ ในแฟ้ม"), ImportReason::SameFile)});
    EXPECT_EQ(out.errorCaption, QStringLiteral("ชื่อผู้สูงอายุที่นำข้อมูลเข้าไม่ได้"));
    // The log knows only two totals. TotalA is added plus rewritten, 3 + 1 = 4, and TotalC is the
    // 1 refused line.
    EXPECT_EQ(lastLog(), kF1Name + "|3|10701|4|1|2011-05-10");
    // The archive copy must match byte for byte, and the file must be gone from the import folder
    // afterwards.
    EXPECT_EQ(readAll(path("ImportDentureHistory/" + kF1Name)), bytes);
    EXPECT_FALSE(QFile::exists(importPath(kF1Name)));

    // Quotes in the expected values are part of the check: Age is a bare 67 and so stored as a
    // number, while Gender is the text '1'. Dates are written day first with a Buddhist Era year,
    // 543 ahead, so 4/5/2554 becomes 2011-05-04.
    const std::pair<const char*, const char*> columns[] = {
        {"PID", "'1000000000001'"}, {"Name", "'นางสมศรี มีสุข'"}, {"Gender", "'1'"}, {"Age", "67"},
        {"UpperAnteriorTotal", "6"}, {"UpperAnteriorDecay", "1"}, {"UpperAnteriorMobility", "0"},
        {"LowerAnteriorTotal", "6"}, {"LowerAnteriorDecay", "0"}, {"LowerAnteriorMobility", "1"},
        {"UpperPosteriorTotal", "8"}, {"UpperPosteriorDecay", "2"}, {"UpperPosteriorMobility", "0"},
        {"LowerPosteriorTotal", "8"}, {"LowerPosteriorDecay", "1"}, {"LowerPosteriorMobility", "0"},
        {"ServiceAccessibility", "'1'"}, {"DentureType", "'2'"}, {"UpperTP", "1"}, {"LowerTP", "0"},
        {"WorkingDuration", "3"}, {"Functionality", "0"}, {"Examiner", "'ทพญ. ฟันดี'"}, {"CUP_Code", "'10701'"},
        {"ArtNo", "'A12'"}, {"ExamDate", "'2011-05-02'"}, {"ExportFlag", "2"}, {"ExportDate", "'2011-05-04'"},
        {"FlagDelete", "'1'"}, {"DeletePerson", "'ผู้ลบ'"}, {"DeleteDate", "'2011-05-06'"}, {"FlagEdit", "'1'"},
        {"EditPerson", "'ผู้แก้'"}, {"EditDate", "'2011-05-07 09:05:00'"}, {"YEARS", "'2554'"},
    };
    for (const auto& [column, expected] : columns)
        EXPECT_EQ(quoted("GeneralHistory", "1000000000001", column), QString::fromUtf8(expected)) << column;

    // Empty dates stay Null; an empty count is one send.
    const std::pair<const char*, const char*> second[] = {
        {"ExamDate", "'2011-05-02'"}, {"ExportDate", "NULL"}, {"DeleteDate", "NULL"}, {"EditDate", "NULL"},
        {"ExportFlag", "1"},  {"DeletePerson", "''"}, {"Functionality", "1"},
    };
    for (const auto& [column, expected] : second)
        EXPECT_EQ(quoted("GeneralHistory", "1000000000004", column), QString::fromUtf8(expected)) << column;
    // Added by one line; the next line of the ID in the same file is no later version.
    EXPECT_EQ(quoted("GeneralHistory", "1000000000002", "Name"), "'นางสมศรี มีสุข'");
    // The first row alone could hide a second insert, so the number of rows is checked too.
    EXPECT_EQ(valuec("SELECT count(*) FROM GeneralHistory WHERE PID = '1000000000002'"), 1);
    // The held elder takes the unit's later values, its withdrawal mark included.
    EXPECT_EQ(quoted("GeneralHistory", "3000000000003", "Name"), "'นางใหม่ ชื่อใหม่'");
    // The row was seeded with '0', meaning withdrawn; '1' from the file puts it back in use.
    EXPECT_EQ(quoted("GeneralHistory", "3000000000003", "FlagDelete"), "'1'");
    EXPECT_EQ(quoted("GeneralHistory", "3000000000003", "YEARS"), "'2554'");
}

TEST_F(ImportElderlyFileTest, F2ReadsEachLayoutAtItsOwnPlaces)
{
    // All six values are filled in, yet two are expected nowhere: 1/6/2554 and 7 are given, while
    // DeleteDate and FlagEdit must be NULL below. The NULLs therefore show that these fields are
    // not taken over, not that the file left them empty.
    const F2Tail tail{"1", "ผู้ลบ", "1/6/2554", "7", "ผู้แก้", "2/6/2554"};
    struct Case {
        const char* pid;
        QStringList fields;
        // The one expectation that differs between layouts: the layout without that field must
        // leave the column NULL and still put all its neighbours in the right place.
        const char* insert;
    };
    // A file is one writer's: each layout comes in a file of its own, the
    // office's with the office's header.
    const Case cases[] = {
        {"1000000000047", f2OlderFields("1000000000047", tail), "'9'"},
        {"1000000000052", f2UnitFields("1000000000052", tail), "'9'"},
        {"1000000000053", f2NoInsertFields("1000000000053", tail), "NULL"},
        {"1000000000054", f2OfficeFields("1000000000054", tail), "'9'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pid);
        // The field count goes in front of the F2 suffix, giving each layout its own file name
        // while the ending that selects the reader stays intact.
        const QString name = QStringLiteral("Denture10701800012011510_%1F2").arg(c.fields.size());
        QByteArray bytes = file("F2", {c.fields});
        // Only the office layout has 53 fields. The swap works on finished bytes, so both headers
        // must be encoded as CP874 like the file itself; text that is not found would leave the
        // unit's header in place without any error.
        if (c.fields.size() == 53)
            bytes.replace(cp874::encode(fHeader("F2")), cp874::encode(fOfficeHeader("F2")));
        const ImportOutcome out = import(ImportF2File(), name, bytes);
        EXPECT_EQ(out.added, 1);
        EXPECT_EQ(out.refused, 0);
        EXPECT_EQ(out.malformed, 0);
        // One table serves all four layouts, so a field read one place off shows up as a wrong
        // value in a named column.
        const std::pair<const char*, const char*> columns[] = {
            {"Name", "'นายสมชาย ใจดี'"}, {"Sex", "'M'"}, {"Age", "'72'"}, {"ExamDate", "'2011-05-03'"},
            {"Insert", c.insert}, {"Disease", "'เบาหวาน'"}, {"AddressNo", "'12'"}, {"Moo", "'4'"}, {"Soi", "''"},
            {"Road", "'ถนนสุข'"}, {"Amphur", "'เมือง'"}, {"Tambon", "'ท่างิ้ว'"}, {"Province", "'นครศรีธรรมราช'"},
            {"PostCode", "'80000'"}, {"DentistName", "'ทพ. หนึ่ง'"}, {"DentistCode", "'ท.1111'"},
            {"DentureStatusUpper", "'0'"}, {"DentureStatusLower", "'3'"}, {"DentureDuration", "'5'"},
            {"DentureNeedUpper", "'0'"}, {"DentureNeedLower", "'3'"}, {"Scaling", "'1'"}, {"Filling", "'2'"},
            {"Extraction", "'1'"}, {"OralSurgery", "'0'"}, {"DentureType", "'03'"}, {"Advise", "'1'"},
            {"Budget", "'UC'"}, {"ImpressionDate", "'2011-05-05'"}, {"InsertDate", "'2011-05-20'"},
            {"DentistInsertCode", "'ท.2222'"}, {"DentistInsertName", "'ทพ. สอง'"}, {"Cup_CodeInsert", "'10701'"},
            {"ClinicNameInsert", "'รพ.บ้านนา'"}, {"RecordDate", "'2011-05-20 09:30:00'"}, {"RefundType", "'02'"},
            {"ExportFlag", "0"}, {"ExportDate", "NULL"}, {"FlagDelete", "'1'"}, {"DeletePerson", "'ผู้ลบ'"},
            {"DeleteDate", "NULL"}, {"FlagEdit", "NULL"}, {"EditPerson", "'ผู้แก้'"}, {"EditDate", "'2011-06-02'"},
            {"YEARS", "'2554'"},
        };
        for (const auto& [column, expected] : columns)
            EXPECT_EQ(quoted("GeneralHistoryInsert", c.pid, column), QString::fromUtf8(expected)) << column;
    }
}

TEST_F(ImportElderlyFileTest, F2RewritesTheLiveRowOfAHeldIdAndKeepsWhatItDoesNotCarry)
{
    // One elder withdrawn and fitted again; another only withdrawn, twice.
    sqlc(QStringLiteral("INSERT INTO GeneralHistoryInsert (PID, Name, FlagDelete, DeleteDate, FlagEdit, EditDate, "
                       "ImpressionDate, YEARS) VALUES ('1000000000001', 'ถอนแล้ว', '0', '2011-01-01', '2', "
                       "'2011-02-02', '2011-01-05', '2554')"));
    // The live row comes second on purpose: an importer that simply took the first row of the ID
    // would overwrite the withdrawn one. DeleteDate, EditDate and ImpressionDate are filled so
    // that keeping them can be told from clearing them.
    sqlc(QStringLiteral("INSERT INTO GeneralHistoryInsert (PID, Name, FlagDelete, DeleteDate, FlagEdit, EditDate, "
                       "ImpressionDate, YEARS) VALUES ('1000000000001', 'ยังอยู่', '1', '2011-03-03', '3', "
                       "'2011-04-04', '2011-04-01', '2554')"));
    sqlc(QStringLiteral("INSERT INTO GeneralHistoryInsert (PID, Name, FlagDelete) VALUES ('1000000000002', 'แรก', "
                       "'0'), ('1000000000002', 'สอง', '0')"));
    // The delete date, edit flag and edit date are empty here, while the editor's name is new, so
    // the same row shows both kept and replaced values.
    QStringList live = f2UnitFields("1000000000001", {"1", "", "", "", "ผู้แก้ใหม่", ""});
    live[1] = QStringLiteral("ชื่อใหม่");
    live[29].clear(); // ImpressionDate: kept
    QStringList withdrawn = f2UnitFields("1000000000002");
    withdrawn[1] = QStringLiteral("ชื่อจากแฟ้ม");
    // A line of a row the office holds carries the day the row was sent
    // before: a row never sent before would be a new fitting.
    withdrawn[38] = QStringLiteral("5/5/2554");
    QStringList fresh = f2UnitFields("1000000000003");
    QStringList freshAgain = f2UnitFields("1000000000003");
    // Name and one more field differ from the line before, yet it still counts as a repeat: the ID
    // decides, not the content.
    freshAgain[1] = QStringLiteral("ชื่อซ้ำ");
    freshAgain[37] = QStringLiteral("2");
    const QByteArray bytes = file("F2", {live, withdrawn, fresh, freshAgain});
    const ImportOutcome out = import(ImportF2File(), kF2Name, bytes);

    // Each of the four lines ends in its own way: added, refused as a repeat, rewritten, and kept
    // as withdrawn. A kept line is not part of refused.
    EXPECT_EQ(out.added, 1);
    EXPECT_EQ(out.refused, 1);
    EXPECT_EQ(out.rewritten, 1);
    EXPECT_EQ(out.kept, 1);
    EXPECT_EQ(out.sameFile, 1);
    EXPECT_EQ(out.summary, ImportMessages::summaryText(ImportF2File().info(),
                                                       importCounts({.added = 1, .sameFile = 1, .rewritten = 1, .kept = 1})));
    // The duplicates' line counts duplicates only, and without any there is
    // no footnote on them.
    EXPECT_TRUE(out.summary.contains(summaryLines(kCrLf + blanks(29) + QStringLiteral("ข้อมูลนำเข้าซ้ำจำนวน 0 ราย") + kCrLf
                                                  + blanks(29)
                                                  + QStringLiteral("ข้อมูลซ้ำกับรายการก่อนหน้าในแฟ้มเดียวกันจำนวน 1 ราย"))))
        << out.summary.toStdString();
    EXPECT_FALSE(out.summary.contains(QStringLiteral("หมายเหตุ")));
    // The rewrite (its row holds no version to order the file's against),
    // the kept one (with the same doubt) and the second line of one ID are
    // listed.
    EXPECT_EQ(out.refusedNotes,
              (QStringList{importNote(QStringLiteral("ชื่อใหม่"), ImportReason::Unordered, {}, kF2Run),
                           ImportMessages::keptNote(QStringLiteral("ชื่อจากแฟ้ม")),
                           importNote(QStringLiteral("ชื่อจากแฟ้ม"), ImportReason::Unordered, {}, kF2Run),
                           importNote(QStringLiteral("ชื่อซ้ำ"), ImportReason::SameFile)}));
    // Here TotalC is refused plus kept, 1 + 1 = 2, and TotalA is added plus rewritten, also 2.
    EXPECT_EQ(lastLog(), kF2Name + "|4|10701|2|2|2011-05-10");
    EXPECT_EQ(readAll(path("ImportDentureHistory/" + kF2Name)), bytes);

    // Columns that may be NULL go through quote(), since a bare NULL would blank the row's whole
    // text and group_concat() would then skip it. The inner ORDER BY fixes the order in which the
    // rows are joined.
    const QString rows = QStringLiteral(
        "SELECT group_concat(Name || ':' || FlagDelete || ':' || quote(DeleteDate) || ':' || quote(FlagEdit) || ':' || "
        "quote(EditDate) || ':' || quote(ImpressionDate) || ':' || quote(EditPerson) || ':' || quote(YEARS), ' | ') "
        "FROM (SELECT * FROM GeneralHistoryInsert WHERE PID = ? ORDER BY rowid)");
    // The live row takes the file's values; what the file does not carry,
    // and an empty date, stay as they were, but for the office's mark of
    // its run, which turns "changed since" ("0": it goes in the next run);
    // the withdrawn row is untouched.
    EXPECT_EQ(valuec(rows, {"1000000000001"}),
              "ถอนแล้ว:0:'2011-01-01':'2':'2011-02-02':'2011-01-05':NULL:'2554' | "
              "ชื่อใหม่:1:'2011-03-03':'0':'2011-04-04':'2011-04-01':'ผู้แก้ใหม่':'2554'");
    // No live row, withdrawn at the office by an earlier build (no
    // version): it stays withdrawn.
    EXPECT_EQ(valuec(rows, {"1000000000002"}),
              "แรก:0:NULL:NULL:NULL:NULL:NULL:NULL | สอง:0:NULL:NULL:NULL:NULL:NULL:NULL");
    // Added by the first line; the second of the file is no later version.
    EXPECT_EQ(valuec("SELECT count(*) || ':' || (Name <> '') FROM GeneralHistoryInsert WHERE PID = '1000000000003'"),
              "1:1");
}

TEST_F(ImportElderlyFileTest, F3StoresTheChartInToothOrderAndRewritesHeldIds)
{
    // Withdrawn by the unit's own earlier line (it holds that file's version).
    sqlc(QStringLiteral("INSERT INTO ToothExamination (PID, FlagDelete, YEARS, ImportVersion) VALUES ('3000000000003', "
                       "'0', '2554', '20110501-0000-9999')"));
    QStringList passed = f3Fields("1000000000002");
    passed[1] = QStringLiteral("31/2/2554"); // no such day: the line is refused
    passed[102] = QStringLiteral("4/5/2554");
    // Field 101 is the first one after the chart: 32 teeth with three codes each take up fields 5
    // to 100.
    QStringList emptyFlag = f3Fields("1000000000004");
    emptyFlag[101].clear();
    const QByteArray bytes =
        file("F3", {f3Fields("1000000000001"), f3Fields("3000000000003"), passed, f3Fields("1000000000001"), emptyFlag});
    const ImportOutcome out = import(ImportF3File(), kF3Name, bytes);

    // Two new IDs are added and one held chart is rewritten. The two refusals have different
    // causes, the impossible date and the repeated ID, and each has its own count besides refused.
    EXPECT_EQ(out.added, 2);
    EXPECT_EQ(out.refused, 2);
    EXPECT_EQ(out.rewritten, 1);
    EXPECT_EQ(out.malformed, 1);
    EXPECT_EQ(out.sameFile, 1);
    // C++ wants designated initialisers in the order the members are declared, so .malformed has
    // to stand between .sameFile and .rewritten.
    EXPECT_EQ(out.summary, ImportMessages::summaryText(
                               ImportF3File().info(), importCounts({.added = 2, .sameFile = 1, .malformed = 1, .rewritten = 1})));
    EXPECT_EQ(out.refusedNotes,
              (QStringList{QStringLiteral("บรรทัดที่ 4: ข้อมูลช่องที่ 2 (วันที่ตรวจ) ไม่ตรงตามรูปแบบของแฟ้ม: \"31/2/2554\""),
                           importNote(QStringLiteral("1000000000001"), ImportReason::SameFile)}));
    // The caption speaks of ID numbers where F1's speaks of names, matching the notes: a repeated
    // F3 line is listed by its ID.
    EXPECT_EQ(out.errorCaption, QStringLiteral("หมายเลขบัตรประชาชนที่นำเข้าไม่สำเร็จ"));
    EXPECT_EQ(lastLog(), kF3Name + "|5|10701|3|2|2011-05-10");
    EXPECT_EQ(readAll(path("ImportDentureHistory/" + kF3Name)), bytes);

    // Spot checks at the corners of the chart, independent of f3ToothOrder(). Tooth 18 starts at
    // field 5; 11 is seven teeth on, so 11C is field 5 + 7 * 3 = 26 and holds '6'. Likewise 28P is
    // field 52, 38C field 53 and 48P field 100.
    const std::pair<const char*, const char*> columns[] = {
        {"ExamDate", "'2011-05-02'"}, {"UserName", "'admin'"}, {"Cup_Code", "'10701'"},
        {"RecordDate", "'2011-05-02 08:00:00'"}, {"18C", "'5'"}, {"18R", "'6'"}, {"18P", "'7'"}, {"11C", "'6'"},
        {"11P", "'8'"}, {"21C", "'9'"}, {"21R", "'0'"}, {"28P", "'2'"}, {"38C", "'3'"}, {"31P", "'6'"},
        {"41C", "'7'"}, {"48C", "'8'"}, {"48R", "'9'"}, {"48P", "'0'"}, {"ExportFlag", "2"}, {"ExportDate", "NULL"},
        {"FlagDelete", "'1'"}, {"FlagEdit", "NULL"}, {"EditDate", "NULL"}, {"YEARS", "'2554'"},
    };
    for (const auto& [column, expected] : columns)
        EXPECT_EQ(quoted("ToothExamination", "1000000000001", column), QString::fromUtf8(expected)) << column;
    // Each chart field in its own column: field k holds k mod 10.
    int k = 5;
    // The order of both loops is the file's order: tooth by tooth, and C, R, P within a tooth. k
    // moves on once per code and must not be advanced elsewhere, or every later column would be
    // compared with the wrong field.
    for (int tooth : f3ToothOrder())
        for (const char* code : {"C", "R", "P"}) {
            EXPECT_EQ(quoted("ToothExamination", "1000000000001", QString::number(tooth) + code),
                      QStringLiteral("'%1'").arg(k % 10))
                << tooth << code;
            ++k;
        }
    // A value its column cannot take never reaches it: the line is refused.
    EXPECT_EQ(valuec("SELECT count(*) FROM ToothExamination WHERE PID = '1000000000002'"), 0);
    EXPECT_EQ(quoted("ToothExamination", "1000000000004", "ExportFlag"), "1");
    // The held chart takes the file's codes; F3 carries no withdrawal mark.
    EXPECT_EQ(quoted("ToothExamination", "3000000000003", "18C"), "'5'");
    EXPECT_EQ(quoted("ToothExamination", "3000000000003", "YEARS"), "'2554'");
    // The withdrawn chart stays withdrawn although its codes were rewritten; a newly added chart,
    // by contrast, is expected to start with '1'.
    EXPECT_EQ(quoted("ToothExamination", "3000000000003", "FlagDelete"), "'0'");
}

TEST_F(ImportElderlyFileTest, MalformedLinesAreRefusedListedAndNeverStored)
{
    struct Case {
        const char* kind;
        // A reference, so the readers have to be named objects that outlive the case table; a
        // temporary would leave it dangling.
        const ImportReader& reader;
        QString name;
        QStringList good;
        QStringList bad;
        const char* table;
    };
    const ImportF1File f1;
    const ImportF2File f2;
    const ImportF3File f3;
    // Covers lines that are too short and too long. The good line always comes first and has the
    // width that the message names as that of the file's other records.
    const Case cases[] = {
        {"F1", f1, kF1Name, f1Fields("1000000000001"), f1Fields("1000000000002").mid(0, 30), "GeneralHistory"},
        {"F1", f1, kF1Name, f1Fields("1000000000001"), f1Fields("1000000000002") << "x", "GeneralHistory"},
        {"F2", f2, kF2Name, f2UnitFields("1000000000001"), f2UnitFields("1000000000002") + QStringList{"x", "y", "z"},
         "GeneralHistoryInsert"},
        {"F2", f2, kF2Name, f2UnitFields("1000000000001"), f2Leading("1000000000002"), "GeneralHistoryInsert"},
        {"F3", f3, kF3Name, f3Fields("1000000000001"), f3Fields("1000000000002").mid(0, 100), "ToothExamination"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << " " << c.bad.size());
        // Cases reuse the same IDs. Without emptying the table, the second F1 case would find
        // 1000000000001 already held and could not count it as added.
        sqlc(QStringLiteral("DELETE FROM ") + c.table);
        const ImportOutcome out = import(c.reader, c.name, file(c.kind, {c.good, c.bad}));
        EXPECT_EQ(out.added, 1);
        EXPECT_EQ(out.refused, 1);
        EXPECT_EQ(out.malformed, 1);
        // Must be an ASSERT: the next check reads element 0, which does not exist in an empty
        // list.
        ASSERT_EQ(out.refusedNotes.size(), 1);
        // F2 lines are counted by their pieces, one after the last "@".
        const qsizetype extra = c.kind == QLatin1String("F2") ? 1 : 0;
        // The message gives the bad line's width first and the expected one second. For the F1
        // record cut to 30 fields it says 30; an F2 line is reported with one more than its list
        // holds.
        EXPECT_EQ(out.refusedNotes[0],
                  QStringLiteral("บรรทัดที่ 3: มีข้อมูล %1 ช่อง ไม่ตรงกับรายการอื่นของแฟ้มนี้ซึ่งมี %2 ช่อง "
                                 "(ข้อมูลขาดหรือเกินไป)")
                      .arg(c.bad.size() + extra)
                      .arg(c.good.size() + extra));
        // Joining all IDs checks two things at once: the good line was stored, and nothing of the
        // bad one was.
        EXPECT_EQ(valuec(QStringLiteral("SELECT group_concat(PID) FROM ") + c.table), "1000000000001");
        // The next case may use the same file name, so the archived copy is cleared away first.
        QFile::remove(path("ImportDentureHistory/" + c.name));
    }
}

TEST_F(ImportElderlyFileTest, AnUnreadableF1DateRefusesItsLineNamingTheField)
{
    QStringList bad = f1Fields("1000000000002");
    // Dates are read day first, which makes 13 the month and the date impossible. Read month first
    // it would be a valid 13 February, so this value also pins down the order.
    bad[25] = QStringLiteral("2/13/2554");
    const ImportOutcome out = import(ImportF1File(), kF1Name, file("F1", {f1Fields("1000000000001"), bad}));
    EXPECT_EQ(out.added, 1);
    EXPECT_EQ(out.refusedNotes,
              QStringList{QStringLiteral("บรรทัดที่ 3: ข้อมูลช่องที่ 26 (วันที่ตรวจ) ไม่ตรงตามรูปแบบของแฟ้ม: \"2/13/2554\"")});
    EXPECT_EQ(valuec("SELECT group_concat(PID) FROM GeneralHistory"), "1000000000001");
}

TEST_F(ImportElderlyFileTest, AFileOfHeaderAndTrailerOnlyIsLoggedAndArchived)
{
    const ImportF1File f1;
    const ImportF2File f2;
    const ImportF3File f3;
    const std::tuple<const ImportReader*, QString, QString> cases[] = {
        {&f1, kF1Name, "F1"}, {&f2, kF2Name, "F2"}, {&f3, kF3Name, "F3"}};
    for (const auto& [reader, name, kind] : cases) {
        // With no records the file is just header, empty line and a trailer stating 0, which is
        // still a valid file.
        const QByteArray bytes = file(kind, {});
        const ImportOutcome out = import(*reader, name, bytes);
        EXPECT_TRUE(out.summary.isEmpty());
        EXPECT_TRUE(out.refusedNotes.isEmpty());
        // The type and name in the row tie it to this round's import, so a row left by the
        // previous kind cannot pass. Both totals are 0, yet the log entry is still required.
        EXPECT_EQ(lastLog(), QStringLiteral("%1|%2|10701|0|0|2011-05-10").arg(name, reader->info().importType));
        EXPECT_EQ(readAll(path("ImportDentureHistory/" + name)), bytes);
    }
}

TEST_F(ImportElderlyFileTest, TheWindowPicksTheReaderByTheNamesLastTwoCharacters)
{
    for (const char* kind : {"F1", "F2", "F3"}) {
        const auto reader = readerForFileName(QStringLiteral("Denture10701800012011510") + kind);
        // Stops the test on a null reader, which the next line would dereference.
        ASSERT_NE(reader, nullptr) << kind;
        // Import types run two ahead of the digit in the name: F1 is "3", F2 is "4" and F3 is "5",
        // the same values the log rows carry.
        EXPECT_EQ(reader->info().importType, QString::number(kind[1] - '0' + 2));
    }
}
