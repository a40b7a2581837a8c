#include "ImportTestSupport.h"
#include "OfficeImportFixture.h"

#include "exchange/ImportD2File.h"
#include "exchange/ImportD3File.h"
#include "exchange/ImportD4File.h"
#include "exchange/ImportReaders.h"
#include "exchange/ImportFileName.h"
#include "exchange/ImportMessages.h"
#include "exchange/UnitFileImport.h"
#include "platform/Clock.h"
#include "platform/Database.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

// The readers of D2, D3 and D4 files: golden files built byte by byte,
// rows read back column by column.
using namespace exchange;
using namespace importtest;

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kBase = QStringLiteral("Viviroz1070180001201154105");

QString blanks(int n)
{
    return QString(n, QLatin1Char(' '));
}

QString summary(const QString& heading, int b1, int b2, int b3, const QString& unit, int added, int refused)
{
    return summaryLines(heading + blanks(25) + kCrLf + blanks(b1)
                        + QStringLiteral("จำนวนข้อมูลรวมทั้งสิ้น %1").arg(added + refused) + unit + kCrLf + blanks(b2)
                        + QStringLiteral("ข้อมูลใช้ได้จำนวน %1").arg(added) + unit + kCrLf + blanks(b3)
                        + QStringLiteral("ข้อมูลใช้ไม่ได้จำนวน %1").arg(refused) + unit);
}

// A row as "column=value" lines, for a readable failure.
std::string show(const QMap<QString, QString>& row)
{
    QString out;
    for (auto it = row.begin(); it != row.end(); ++it)
        out += it.key() + QLatin1Char('=') + it.value() + QLatin1Char('\n');
    return out.toStdString();
}

QString teethSummary(int added, int refused)
{
    return summary(QStringLiteral("นำเข้าข้อมูลการเคลือบหลุมร่องฟันเรียบร้อย"), 41, 49, 45, QStringLiteral(" ซี่"), added,
                   refused);
}

// Plan items are named and counted as the import history lists them.
QString planSummary(int added, int refused)
{
    return summary(QStringLiteral("นำเข้าข้อมูลแผนการรักษาและการให้บริการเรียบร้อย"), 41, 49, 45, QStringLiteral(" รายการ"),
                   added, refused);
}

} // namespace

class ImportToothFilesTest : public OfficeImportFixture {
protected:
    // Each column of one row as SQLite quotes it: 'text', 12, NULL.
    QMap<QString, QString> row(const QString& table, const QString& where, const QVariantList& params = {}) const
    {
        QMap<QString, QString> out;
        for (const QSqlRecord& c : Db::rows(mainDb(), QStringLiteral("PRAGMA table_info(%1)").arg(table))) {
            const QString column = c.value(QStringLiteral("name")).toString();
            out[column] =
                value(QStringLiteral("SELECT quote([%1]) FROM %2 WHERE %3").arg(column, table, where), params).toString();
        }
        return out;
    }

    QString lastLog() const
    {
        return value(QStringLiteral("SELECT FileName || '|' || ImportType || '|' || Cup_Code || '|' || TotalA || '|' || "
                                    "TotalC || '|' || ImportDate FROM ImportSummary ORDER BY rowid DESC LIMIT 1"))
            .toString();
    }
    QVariant count(const QString& table) const { return value(QStringLiteral("SELECT count(*) FROM ") + table); }
};

TEST_F(ImportToothFilesTest, D2ColumnsYesNoAndExportCountAndTheExaminationAsKey)
{
    // A pupil whose grade-1 examination the office holds from last year;
    // no general history tells the grade of the charts sent now.
    sql(QStringLiteral("INSERT INTO ToothExamination (PID, SchoolClass, years, [16]) VALUES ('3000000000003', '1', "
                       "'2553', '2')"));
    QStringList second = d2Fields(QStringLiteral("1000000000002"));
    second[37] = "False";
    second[38] = "True";
    second[39] = "-1";
    second[40] = "";
    second[41] = "";
    // A provincial office's line: 40 fields, the count at 37, the day at 38.
    QStringList office = d2Fields(QStringLiteral("1000000000005")).mid(0, 37);
    office << "2" << "6/5/2554" << "201105063";
    // An office's file is its own: one writer, one layout.
    const QString officeName = QString(kBase).replace(QStringLiteral("10701"), QStringLiteral("8000X")) + "D2";
    const ImportOutcome fromOffice =
        import(ImportD2File(), officeName,
               {dOfficeHeader(dHeader("D2", "ToothExamination")), record(office),
                QStringLiteral("ส่งข้อมูลทั้งสิ้น 1 ราย")});
    EXPECT_EQ(fromOffice.added, 1);
    const QString name = kBase + "D2";
    const ImportOutcome out =
        import(ImportD2File(), name,
               {dHeader("D2", "ToothExamination"), record(d2Fields(QStringLiteral("1000000000001"))), record(second),
                record(d2Fields(QStringLiteral("3000000000003"))),
                record(d2Fields(QStringLiteral("1000000000001"))), QStringLiteral("ส่งข้อมูลทั้งสิ้น 4 ราย")});

    // The second line of the same pupil and day is the one refused.
    EXPECT_EQ(out.added, 3);
    EXPECT_EQ(out.refused, 1);
    EXPECT_EQ(out.summary, summary(QStringLiteral("นำเข้าข้อมูลการตรวจฟันเรียบร้อย"), 30, 38, 34, QStringLiteral(" ราย"), 3, 1)
                               + QStringLiteral("\r\n") + QString(40, u' ')
                               + summaryLines(QStringLiteral("ข้อมูลซ้ำกับรายการก่อนหน้าในแฟ้มเดียวกันจำนวน 1 ราย")));
    EXPECT_EQ(lastLog(), name + "|1|10701|3|1|2011-05-10");
    EXPECT_TRUE(QFile::exists(path("ImportHistory/" + name)));
    EXPECT_FALSE(QFile::exists(importPath(name)));

    QMap<QString, QString> expected = row("ToothExamination", "0");
    for (auto it = expected.begin(); it != expected.end(); ++it)
        it.value() = QStringLiteral("NULL");
    expected["PID"] = "'1000000000001'";
    expected["ExamDate"] = "'2011-05-02'";
    expected["UserName"] = "'admin '";
    expected["Cup_Code"] = "'10701'";
    expected["RecordDate"] = "'2011-05-02 08:00:00'";
    const int teeth[] = {18, 17, 16, 15, 14, 13, 12, 11, 21, 22, 23, 24, 25, 26, 27, 28,
                         38, 37, 36, 35, 34, 33, 32, 31, 41, 42, 43, 44, 45, 46, 47, 48};
    for (int i = 0; i < 32; ++i)
        expected[QString::number(teeth[i])] = QStringLiteral("'%1'").arg(QChar(i < 26 ? u'A' + i : u'a' + (i - 26)));
    expected["TopicalFluoride"] = "1";
    expected["Food"] = "NULL";
    expected["CleanTooth"] = "0";
    expected["OHI"] = "0";
    expected["ExportFlag"] = "1";
    expected["ExportDate"] = "'2011-05-04'";
    expected["years"] = "'2554'";
    expected["FlagDelete"] = "'1'";
    // The file's run day, the run's time, the name as written and its key.
    expected["ImportVersion"] = "'20110504-1005-9999-9fe50240'";
    EXPECT_EQ(show(row("ToothExamination", "PID = '1000000000001'")), show(expected));

    const QMap<QString, QString> two = row("ToothExamination", "PID = '1000000000002'");
    EXPECT_EQ(QStringList({two["TopicalFluoride"], two["Food"], two["CleanTooth"], two["OHI"], two["ExportFlag"]}),
              QStringList({"0", "1", "1", "NULL", "1"}));

    expected["PID"] = "'1000000000005'";
    for (const char* care : {"TopicalFluoride", "Food", "CleanTooth", "OHI"})
        expected[care] = "NULL";
    expected["ExportFlag"] = "3";
    expected["ExportDate"] = "'2011-05-06'";
    // The office's file: its own name's key.
    expected["ImportVersion"] =
        QStringLiteral("'%1'").arg(importFileVersion(dOfficeHeader(dHeader("D2", "ToothExamination")), officeName, true));
    EXPECT_EQ(show(row("ToothExamination", "PID = '1000000000005'")), show(expected));

    // The held pupil keeps the office's row; the examination of another
    // day stands beside it, without a grade until its general history comes.
    EXPECT_EQ(value("SELECT group_concat(coalesce(SchoolClass, '-') || years || [16], ' ') FROM (SELECT * FROM "
                    "ToothExamination WHERE PID = '3000000000003' ORDER BY rowid)"),
              "125532 -2554C");
    EXPECT_EQ(count("ToothExamination"), 5);
}

TEST_F(ImportToothFilesTest, D2RefusesALineWithAValueItCannotStoreNamingTheField)
{
    QStringList bad = d2Fields(QStringLiteral("1000000000002"));
    bad[38] = "Maybe";
    const QString name = kBase + "D2";
    const ImportOutcome out =
        import(ImportD2File(), name,
               {dHeader("D2", "ToothExamination"), record(d2Fields(QStringLiteral("1000000000001"))), record(bad),
                QStringLiteral("ส่งข้อมูลทั้งสิ้น 2 ราย")});
    EXPECT_EQ(out.added, 1);
    EXPECT_EQ(out.refusedNotes,
              QStringList{QStringLiteral("บรรทัดที่ 3: ข้อมูลช่องที่ 39 (อาหารว่าง) ไม่ตรงตามรูปแบบของแฟ้ม: \"Maybe\"")});
    EXPECT_EQ(value("SELECT group_concat(PID) FROM ToothExamination"), "1000000000001");
}

TEST_F(ImportToothFilesTest, AFileOfHeaderAndTrailerOnlyIsLoggedAndArchivedWithoutSummary)
{
    struct Case {
        std::unique_ptr<ImportReader> reader;
        QString kind, header, trailer, type;
    };
    Case cases[] = {
        {std::make_unique<ImportD2File>(), "D2", dHeader("D2", "ToothExamination"), "ส่งข้อมูลทั้งสิ้น 0 ราย", "1"},
        {std::make_unique<ImportD3File>(), "D3", dHeader("D3", "VivirozHistory"), "ส่งข้อมูลรวมทั้งสิ้น 0 ราย", "2"},
        // A D4 file's header may begin "D3" or "D4".
        {std::make_unique<ImportD4File>(), "D4", dHeader("D3", "FillingHistory"), "ส่งข้อมูลรวมทั้งสิ้น 0 ราย", "2"},
        {std::make_unique<ImportD4File>(), "D4", dHeader("D4", "FillingHistory"), "ส่งข้อมูลรวมทั้งสิ้น 0 ราย", "2"},
    };
    int n = 0;
    for (Case& c : cases) {
        const QString name = QStringLiteral("Viviroz1070180001201154%1%2").arg(++n).arg(c.kind);
        const ImportOutcome out = import(*c.reader, name, {c.header, c.trailer});
        EXPECT_EQ(out.added + out.refused, 0) << n;
        EXPECT_TRUE(out.summary.isEmpty()) << n;
        EXPECT_EQ(lastLog(), name + "|" + c.type + "|10701|0|0|2011-05-10");
        EXPECT_TRUE(QFile::exists(path("ImportHistory/" + name))) << n;
        EXPECT_EQ(out.copyMessage, ImportMessages::copyMessageText(path("ImportHistory/" + name)));
    }
    EXPECT_EQ(count("ImportSummary"), 4);
}

TEST_F(ImportToothFilesTest, TheFileKindsFindTheirReadersAndLookUpThroughAnIndex)
{
    const std::pair<const char*, const char*> kinds[] = {
        {"D2", "ToothExamination_PID"}, {"D3", "VivirozHistory_PatientPID_Dated"}, {"D4", "Filling_History_PID"}};
    for (const auto& [kind, index] : kinds) {
        const std::unique_ptr<ImportReader> reader = readerForFileName(kBase + kind);
        ASSERT_NE(reader, nullptr) << kind;
        // Qt binds no numbered parameters: the plan is the same with values.
        const QString lookup =
            UnitFileImport::lookupSql(reader->info(), &reader->layouts().front())
                .replace(QRegularExpression(QStringLiteral("\\?\\d+")), "'1'");
        const QList<QSqlRecord> plan = Db::rows(mainDb(), QStringLiteral("EXPLAIN QUERY PLAN ") + lookup);
        ASSERT_FALSE(plan.isEmpty());
        QStringList steps;
        for (const QSqlRecord& step : plan)
            steps << step.value("detail").toString();
        EXPECT_TRUE(steps.join(QLatin1Char('\n')).contains(QLatin1String("INDEX ") + index)) << steps.join(' ').toStdString();
        // A look-up per line sorts nothing.
        EXPECT_FALSE(steps.join(QLatin1Char('\n')).contains(QLatin1String("TEMP B-TREE"))) << steps.join(' ').toStdString();
    }
}

TEST_F(ImportToothFilesTest, D3KeyIsPupilAndToothWhateverTheHeldRowsKindOrYear)
{
    sql(QStringLiteral("INSERT INTO VivirozHistory (PatientPID, ToothNumber, VivirozHistory, years, FlagDelete) "
                       "VALUES ('1000000000001', '16', '3', '2553', '0'), ('1000000000002', '26', '1', '2553', '1')"));
    QStringList withdrawn = d3Fields(QStringLiteral("1000000000001"), "16");
    QStringList resealed = d3Fields(QStringLiteral("1000000000002"), "26");
    resealed[8] = "2";
    QStringList first = d3Fields(QStringLiteral("1000000000003"), "36");
    first[6] = "1234567";
    first[12] = "";
    QStringList other = d3Fields(QStringLiteral("1000000000003"), "46");
    other[12] = "1";
    const QString name = kBase + "D3";
    const ImportOutcome out = import(ImportD3File(), name,
                                     {dHeader("D3", "VivirozHistory"), record(withdrawn), record(resealed),
                                      record(first), record(other), record(first),
                                      QStringLiteral("ส่งข้อมูลรวมทั้งสิ้น 5 ราย")});

    EXPECT_EQ(out.added, 2);
    EXPECT_EQ(out.refused, 3);
    EXPECT_EQ(out.summary, teethSummary(2, 3));
    EXPECT_EQ(lastLog(), name + "|2|10701|2|3|2011-05-10");

    const QMap<QString, QString> expected = {
        {"PatientPID", "'1000000000003'"}, {"ArtID", "'ท.1234'"}, {"ToothNumber", "'36'"},
        {"DentistName", "'ทพ.สมชาย '"}, {"PermitNo", "'1234'"}, {"ClinicName", "'คลินิกโรงเรียน'"},
        {"ClinicCode", "'1234567'"}, {"VivirozDate", "'2011-05-03'"}, {"VivirozHistory", "'1'"},
        {"PayFlag", "''"}, {"UserName", "'admin'"}, {"Cup_Code", "'10701'"}, {"ExportFlag", "1"},
        {"ExportDate", "'2011-05-04'"}, {"RecordDate", "NULL"}, {"years", "'2554'"}, {"FlagDelete", "'1'"},
        {"FlagEdit", "NULL"}, {"EditDate", "NULL"}, {"ReportFlag", "NULL"}, {"ReportDate", "NULL"},
        {"ReportPeriod", "NULL"}, {"OfficeEditDate", "NULL"}, {"OfficeEditFields", "NULL"}};
    EXPECT_EQ(show(row("VivirozHistory", "PatientPID = '1000000000003' AND ToothNumber = '36'")), show(expected));
    EXPECT_EQ(value("SELECT ClinicCode || '|' || ExportFlag FROM VivirozHistory WHERE ToothNumber = '46'"), "001|2");
    // The held teeth keep the office's rows.
    EXPECT_EQ(value("SELECT group_concat(VivirozHistory || years, ',') FROM (SELECT * FROM VivirozHistory "
                    "WHERE PatientPID IN ('1000000000001', '1000000000002') ORDER BY rowid)"),
              "32553,12553");
}

TEST_F(ImportToothFilesTest, D4DuplicateRuleComparesTheGivenPlanAndDoneColumnsOnly)
{
    sql(QStringLiteral("INSERT INTO Filling_History (PID, Cup_Code, SchoolClass, ToothNumber_Filling, CompleteCase, "
                       "Filling_History, Years) VALUES ('1000000000001', '10701', '1', '36', 'done', NULL, '2553')"));
    auto item = [](const QString& pid) {
        QStringList f = d4Fields(pid);
        for (int i = 5; i <= 23; ++i)
            if (i != 9)
                f[i] = QString();
        return f;
    };
    QStringList doneNow = item("1000000000001"); // the same plan item, now marked done
    doneNow[5] = "36";
    doneNow[10] = "1";
    QStringList onlyOther = item("1000000000001"); // differs in uncompared columns only
    onlyOther[1] = "10702";
    onlyOther[2] = "3";
    onlyOther[3] = "1/6/2554";
    onlyOther[4] = "คนอื่น";
    onlyOther[5] = "36";
    onlyOther[8] = "DONE"; // compared without regard to case
    onlyOther[9] = "2/6/2554";
    QStringList noDate = d4Fields("1000000000003");
    noDate[9] = "";
    QStringList apostrophe = d4Fields("1000000000004");
    apostrophe[13] = "ฟัน'ผุ";
    const QString name = kBase + "D4";
    const ImportOutcome out = import(
        ImportD4File(), name,
        {dHeader("D4", "FillingHistory"), record(doneNow), record(item("1000000000001")),
         record(item("1000000000002")), record(onlyOther), record(noDate), record(apostrophe), record(apostrophe),
         QStringLiteral("ส่งข้อมูลรวมทั้งสิ้น 7 ราย")});

    EXPECT_EQ(out.added, 4);
    EXPECT_EQ(out.refused, 3);
    EXPECT_EQ(out.summary, planSummary(4, 3));
    // A pupil holds many plan items: each refused line is named by its
    // line and by the plan fields it filled.
    const QString pupil = QStringLiteral("(ไม่มีชื่อ) เลขบัตรประชาชน ");
    ASSERT_EQ(out.refusedNotes.size(), 3);
    EXPECT_EQ(out.refusedNotes[0], QStringLiteral("บรรทัดที่ 3: ") + pupil + QStringLiteral("1000000000001 (ซ้ำกับข้อมูลที่มีอยู่แล้ว)"));
    EXPECT_EQ(out.refusedNotes[1], QStringLiteral("บรรทัดที่ 5: ") + pupil
                                       + QStringLiteral("1000000000001 (ซ้ำกับข้อมูลที่มีอยู่แล้ว: ฟันที่ควรได้รับการอุดฟัน "
                                                        "\"36\", Complete Case \"DONE\")"));
    EXPECT_TRUE(out.refusedNotes[2].startsWith(QStringLiteral("บรรทัดที่ 8: ") + pupil
                                               + QStringLiteral("1000000000004 (ซ้ำกับข้อมูลที่มีอยู่แล้ว: "
                                                                "ฟันที่ควรได้รับการอุดฟัน \"36\", ฟันที่ควรได้รับการถอนฟัน \"46\"")))
        << out.refusedNotes[2].toStdString();
    EXPECT_EQ(lastLog(), name + "|2|10701|4|3|2011-05-10");
    // Beside the held row, which keeps its values.
    EXPECT_EQ(value("SELECT group_concat(quote(Filling_History) || Years, ',') FROM (SELECT * FROM Filling_History "
                    "WHERE PID = '1000000000001' ORDER BY ID)"),
              "NULL2553,'1'2554");
    EXPECT_EQ(count("Filling_History WHERE PID = '1000000000002'"), 1);

    const QMap<QString, QString> expected = {
        {"ID", "4"}, {"PID", "'1000000000003'"}, {"Cup_Code", "'10701'"}, {"SchoolClass", "'1'"},
        {"Operate_Date", "'2011-05-03'"}, {"Operator", "'admin'"}, {"ToothNumber_Filling", "'36'"},
        {"ToothNumber_Extraction", "'46'"}, {"Scaling", "'S'"}, {"CompleteCase", "'C'"}, {"Years", "'2554'"},
        {"ExportFlag", "0"}, {"ExportDate", "NULL"}, {"CompleteDate", "NULL"}, {"Filling_History", "'F1'"},
        {"Extraction_History", "'E1'"}, {"Scaling_History", "'S1'"}, {"Pulp_Treatment", "'รักษาราก'"},
        {"ToothNumber_PulpTreatment", "'16'"}, {"Pulp_History", "'P1'"}, {"TopicalFluoride", "'T'"},
        {"TopicalFluoride_History", "'T1'"}, {"Food", "'O'"}, {"Food_History", "'O1'"}, {"CleanTooth", "'B'"},
        {"CleanTooth_History", "'B1'"}, {"OHI", "'H'"}, {"OHI_History", "'H1'"}};
    EXPECT_EQ(show(row("Filling_History", "PID = '1000000000003'")), show(expected));
    EXPECT_EQ(value("SELECT Pulp_Treatment || CompleteDate FROM Filling_History WHERE PID = '1000000000004'"),
              "ฟัน'ผุ2011-05-04");
}

TEST_F(ImportToothFilesTest, D3AndD4RefuseABadDatePassOverARefusedRowAndGoOn)
{
    struct Case {
        std::unique_ptr<ImportReader> reader;
        QString table, pidColumn, dateColumn;
        QStringList (*fields)(const QString&);
        int dateField;
        QString tag; // the header's
    };
    Case cases[] = {
        {std::make_unique<ImportD3File>(), "VivirozHistory", "PatientPID", "VivirozDate",
         [](const QString& pid) { return d3Fields(pid, "16"); }, 7, "VivirozHistory"},
        {std::make_unique<ImportD4File>(), "Filling_History", "PID", "Operate_Date", &d4Fields, 3, "FillingHistory"},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.table.toStdString());
        sql(QStringLiteral("CREATE TRIGGER Refuse BEFORE INSERT ON %1 WHEN NEW.%2 = '1000000000002' "
                           "BEGIN SELECT RAISE(ABORT, 'ไม่รับ'); END")
                .arg(c.table, c.pidColumn));
        QStringList badDate = c.fields("1000000000001");
        badDate[c.dateField] = "31/2/2554";
        const QString name = kBase + c.table.left(2);
        const ImportOutcome out = import(*c.reader, name,
                                         {dHeader("D3", c.tag), record(badDate), record(c.fields("1000000000002")),
                                          record(c.fields("1000000000003")), QStringLiteral("ส่งข้อมูลรวมทั้งสิ้น 3 ราย")});
        // The bad date never reaches its column: its line is refused.
        EXPECT_EQ(out.added, 1);
        EXPECT_EQ(out.refused, 2);
        EXPECT_EQ(out.malformed, 1);
        EXPECT_EQ(lastLog(), name + "|2|10701|1|2|2011-05-10");
        EXPECT_EQ(value(QStringLiteral("SELECT group_concat(%1 || '=' || quote(%2), ',') FROM (SELECT * FROM %3 "
                                       "ORDER BY rowid)")
                            .arg(c.pidColumn, c.dateColumn, c.table)),
                  "1000000000003='2011-05-03'");

        // A failure that ends the transaction fails the whole file.
        sql(QStringLiteral("DROP TRIGGER Refuse"));
        sql(QStringLiteral("CREATE TRIGGER Refuse BEFORE INSERT ON %1 WHEN NEW.%2 = '1000000000005' "
                           "BEGIN SELECT RAISE(ROLLBACK, 'ไม่รับ'); END")
                .arg(c.table, c.pidColumn));
        const QString second = kBase + "9" + c.table.left(2);
        EXPECT_THROW(import(*c.reader, second,
                            {dHeader("D3", c.tag), record(c.fields("1000000000004")),
                             record(c.fields("1000000000005")), record(c.fields("1000000000006")),
                             QStringLiteral("ส่งข้อมูลรวมทั้งสิ้น 3 ราย")}),
                     ImportError);
        EXPECT_EQ(count(c.table), 1);
        EXPECT_EQ(count("ImportSummary"), 1);
        EXPECT_TRUE(QFile::exists(importPath(second)));
        // Nothing is left open: the next import of the file goes through.
        sql(QStringLiteral("DROP TRIGGER Refuse"));
        EXPECT_EQ(import(*c.reader, second,
                         {dHeader("D3", c.tag), record(c.fields("1000000000004")),
                          QStringLiteral("ส่งข้อมูลรวมทั้งสิ้น 1 ราย")})
                      .added,
                  1);
        sql(QStringLiteral("DELETE FROM %1").arg(c.table));
        sql(QStringLiteral("DELETE FROM ImportSummary"));
    }
}

TEST_F(ImportToothFilesTest, D3AndD4LinesOfTooManyOrTooFewFieldsAreRefusedAndTheFileEnds)
{
    QStringList longD3 = d3Fields(QStringLiteral("1000000000001"), "16");
    while (longD3.size() < 60)
        longD3 << "x";
    QStringList longD4 = d4Fields(QStringLiteral("1000000000001"));
    while (longD4.size() < 60)
        longD4 << "x";
    const ImportOutcome d3 = import(ImportD3File(), kBase + "D3",
                                    {dHeader("D3", "VivirozHistory"), record(longD3),
                                     record(d3Fields("1000000000001", "16").mid(0, 10)),
                                     record(d3Fields("1000000000001", "16")),
                                     QStringLiteral("ส่งข้อมูลรวมทั้งสิ้น 3 ราย")});
    EXPECT_EQ(d3.added, 1);
    EXPECT_EQ(d3.refused, 2);
    EXPECT_EQ(d3.malformed, 2);
    const ImportOutcome d4 =
        import(ImportD4File(), kBase + "D4",
               {dHeader("D3", "FillingHistory"), record(longD4), record(d4Fields("1000000000001").mid(0, 20)),
                QStringLiteral("ส่งข้อมูลรวมทั้งสิ้น 2 ราย")});
    EXPECT_EQ(d4.added, 0);
    EXPECT_EQ(d4.refused, 2);
    EXPECT_EQ(count("Filling_History"), 0);
}
