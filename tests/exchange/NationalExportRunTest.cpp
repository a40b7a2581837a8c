// The provincial office's send to the national level, without its window:
// the files byte for byte, the marks of every starting state, refusals and
// failures that leave nothing behind, and the files read back by an office.
#include "ProgramFolderFixture.h"

#include "exchange/NationalExport.h"
#include "exchange/SchoolExport.h"
#include "exchange/ImportReaders.h"
#include "exchange/UnitFileImport.h"
#include "platform/Clock.h"
#include "platform/Cp874.h"
#include "platform/Database.h"
#include "shell/ProgramState.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace exchange;

namespace {

// 9 March 2011 (2554), 14:07: a month of two digits, hour and minute "147".
const QDateTime kNow(QDate(2011, 3, 9), QTime(14, 7, 30));
// Adjoining literals make one string: the stem with the office's codes, the day, then the time
// with neither hour nor minute padded, so 14:07 gives "14" and "7". A file's name is this and its
// kind, D1 to D3.
const QString kBase = QStringLiteral("Viviroz8000X80001" "20110309" "147");
// The header after its leading "D1", "D2" or "D3". No separator stands between the day and the
// table's name, so a header ends in "20110309GeneralHistory". The names in it are those SetUp puts
// into InitialSetup; change both together.
const QString kHeadRest =
    QStringLiteral("8000X||8000||สำนักงานสาธารณสุขจังหวัดนครศรีธรรมราช||นครศรีธรรมราช||ผู้รับผิดชอบ||20110309");
// The closing line of the summary. It has no line break of its own: the summary ends with it,
// unless a note on renamed files follows.
const QString kFooter = QStringLiteral("(ชื่อไฟล์+ปี+เดือน+วันที่ส่งข้อมูล+เวลา(ชั่วโมง)+นาที)");

// The expected file: each line in code page 874, ended by CR LF, the last one too. The line end is
// added after the encoding, so a lone LF inside a value stays a single byte within its record.
QByteArray fileBytes(const QStringList& lines)
{
    QByteArray out;
    for (const QString& l : lines)
        out += cp874::encode(l) + "\r\n";
    return out;
}

// A record line: every field followed by "@".
QString fields(const QStringList& values)
{
    // As many "@" as there are fields: join puts them between the values and the last is added, so
    // {"a", "", ""} gives "a@@@". Counting "@" in a record therefore counts its fields.
    return values.join(QLatin1Char('@')) + QLatin1Char('@');
}

// Fields of columns left Null, which the files carry as nothing between two "@".
QStringList blanks(int n)
{
    return QStringList(n, QString());
}

QByteArray readAll(const QString& path)
{
    QFile f(path);
    // A file that cannot be opened must not pass for an empty one, so it reads as a text that
    // matches no expected file and shows in the failure.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Compares as text first, for a readable failure, then byte for byte.
#define EXPECT_FILE(actualBytes, expectedBytes)                                                           \
    do {                                                                                                   \
        const QByteArray a_ = (actualBytes);                                                               \
        const QByteArray e_ = (expectedBytes);                                                             \
        EXPECT_EQ(cp874::decode(a_).toStdString(), cp874::decode(e_).toStdString());                       \
        EXPECT_EQ(a_, e_);                                                                                 \
    } while (0)

// In the order of the files D1, D2 and D3. The failure test joins the marks of the tables in this
// order, before and after a run, to compare them as one text.
const char* const kTables[] = {"GeneralHistory", "ToothExamination", "VivirozHistory"};

} // namespace

// Sends from a program folder set up as the provincial office 8000X, under a fixed clock. Tests
// fill the tables with seedNewSend or row, send with run, then compare the files in both folders
// and read the national marks back with marks.
class NationalExportRunTest : public ProgramFolderFixture {
protected:
    void SetUp() override
    {
        ProgramFolderFixture::SetUp();
        setUpInstallation(QStringLiteral("8000X"), QStringLiteral("8000"));
        // An UPDATE changes only rows that are there, so it comes after setUpInstallation. The two
        // names are those kHeadRest expects in the headers.
        sql(QStringLiteral("UPDATE InitialSetup SET Cup_Name = 'สำนักงานสาธารณสุขจังหวัดนครศรีธรรมราช', "
                           "Province_Name = 'นครศรีธรรมราช'"));
        // File names, headers, records and marks all take the day or the time from the clock. A
        // test that needs another moment sets it again before its run.
        Clock::setFixed(kNow);
    }

    QString exportPath(const QString& name) const { return path(QStringLiteral("Export/") + name); }
    QString historyPath(const QString& name) const { return path(QStringLiteral("ExportHistory/") + name); }

    // A new send: chosenDate stays unset, and a test that wants a re-send sets it to the day whose
    // rows should go again. The period is text, since what a user types there ends up in the last
    // field of the records.
    NationalExportOptions options(const QString& period = QStringLiteral("3")) const
    {
        NationalExportOptions o;
        o.period = period;
        o.exportDate = kNow.date();
        o.programmeYear = QStringLiteral("2554");
        o.cupCode = QStringLiteral("8000X");
        return o;
    }

    // A new exporter for each run, so what one run hands to the next is what the database and the
    // two folders hold.
    NationalExportResult run(const NationalExportOptions& o)
    {
        NationalExport exporter(mainDb(), SchoolExport::exportFolder(), SchoolExport::historyFolder());
        return exporter.run(o);
    }

    // One row of a table with the national mark given; sent twice by its
    // unit on 10 January.
    void row(const char* table, const QString& pid, const QVariant& flagEdit, const QVariant& editDate,
             const QString& year = QStringLiteral("2554"), const QString& flagDelete = QStringLiteral("1"))
    {
        // The sealings' table names its ID PatientPID and takes a tooth number as well. The
        // statement then has six placeholders in place of five: the extra "?, " goes in front, and
        // "16" stands second in the values to match the column order.
        const bool sealed = QLatin1String(table) == QLatin1String("VivirozHistory");
        sql(QStringLiteral("INSERT INTO %1 (%2, years, FlagDelete, FlagEdit, EditDate, ExportFlag, ExportDate) "
                           "VALUES (%3?, ?, ?, ?, ?, 2, '2011-01-10')")
                .arg(QLatin1String(table), sealed ? QStringLiteral("PatientPID, ToothNumber") : QStringLiteral("PID"),
                     sealed ? QStringLiteral("?, ") : QString()),
            sealed ? QVariantList{pid, "16", year, flagDelete, flagEdit, editDate}
                   : QVariantList{pid, year, flagDelete, flagEdit, editDate});
    }

    // "FlagEdit EditDate" of every row of a table, in table order; the
    // unit's marks must stay as they were.
    QString marks(const char* table) const
    {
        // A Null date compared by <> gives Null, not true, so it needs a test of its own. This is
        // an EXPECT because an ASSERT cannot stand in a function that returns a value.
        EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM %1 WHERE ExportFlag <> 2 OR ExportDate <> '2011-01-10' "
                                       "OR ExportDate IS NULL")
                            .arg(QLatin1String(table))),
                  0)
            << table;
        // Null is spelt out so that it stays apart from an empty text: a Null mark without a date
        // reads "null -", an empty one " -". With rows from row() the order by rowid is the order
        // they were inserted in, which the expected texts follow.
        return value(QStringLiteral("SELECT group_concat(m, ',') FROM (SELECT ifnull(FlagEdit, 'null') || ' ' || "
                                    "ifnull(EditDate, '-') AS m FROM %1 ORDER BY rowid)")
                         .arg(QLatin1String(table)))
            .toString();
    }

    // Rows on both sides of the choice a new send makes. Of the six pupils three go out: the full
    // row (Null mark), ...001 (empty mark) and ...003 (mark "0"). Of the charts one goes, of the
    // sealings two. The rows dated 20 February serve the re-send, which picks by that day.
    void seedNewSend()
    {
        // Trimmed: the ID and the phone number only. Kept: the blanks of
        // other values, a lone LF; gone: CR LF, a lone CR, TAB, "@".
        sql(QStringLiteral(
            "INSERT INTO GeneralHistory (PID, RecordDate, PatientName, PatientAge, BirthDate, PatientGender, School, "
            "SchoolCode, SchoolClass, S_Tel, P_Address, P_Moo, P_Soi, P_Road, P_Tambon, P_Amphur, P_Province, P_Zip, "
            "ExamDate, ParentName, PatientPhone, [16], [26], [36], [46], Scaling, Filling, Extraction, Exam_Fname, "
            "Exam_Lname, CUP_ID, Dent_ID, Modify_Date, Modify_By, UserName, Cup_Code, ExportFlag, ExportDate, [17], "
            "[27], [37], [47], years, FlagDelete, FlagEdit) VALUES ('1234567890123  ', '2011-05-02', "
            "'  ด.ญ. สมใจ ใจดี ', 7, '2004-01-15', 'F', 'โรงเรียนบ้านนา', '101', '1', NULL, '12\r\n3', '4\r', "
            "'ซอย\nหนึ่ง', 'ถนน\tสุข', 'ท่า@งิ้ว', 'เมือง', 'นครศรีธรรมราช', '80000', '2011-05-02', 'นาย ก ', "
            "' 0-7531-1234 ', '2', '1', '0', '2', 1, 0, 0, 'สมชาย', 'ฟันดี', '10701', 'ท.1234', "
            "'2011-05-02 10:15:30', 'admin', 'admin', '10701', 2, '2011-01-10', '1', '2', '1', '2', '2554', '1', "
            "NULL)"));
        // An empty mark counts as not yet sent, just as a Null one does.
        row("GeneralHistory", QStringLiteral("2000000000001"), "", QVariant());
        row("GeneralHistory", QStringLiteral("2000000000002"), "1", "2011-02-20");        // sent
        row("GeneralHistory", QStringLiteral("2000000000003"), "0", "2011-02-21");        // corrected: again
        // Unsent, but of another programme year than the options name, so no send takes it and its
        // mark stays Null.
        row("GeneralHistory", QStringLiteral("2000000000004"), QVariant(), QVariant(), "2553");
        // Unsent and of the right year, but FlagDelete "0" keeps it out of the files.
        row("GeneralHistory", QStringLiteral("2000000000005"), QVariant(), QVariant(), "2554", "0");

        // The chart's columns in the order D2 writes them, upper jaw from 18 to 28, then 38 down
        // to 31 and 41 to 48. Each tooth holds a code naming itself, "c18" in [18], so two columns
        // changed about would show in the file.
        QString teeth;
        QString codes;
        for (const int t : {18, 17, 16, 15, 14, 13, 12, 11, 21, 22, 23, 24, 25, 26, 27, 28, 38, 37, 36, 35, 34, 33, 32,
                            31, 41, 42, 43, 44, 45, 46, 47, 48}) {
            teeth += QStringLiteral(", [%1]").arg(t);
            codes += QStringLiteral(", 'c%1'").arg(t);
        }
        // The blank before the ID and the one after the user name are there to be kept: D2, unlike
        // D1, writes the ID as it is stored. The mark "0" makes this the one chart of a new send.
        sql(QStringLiteral("INSERT INTO ToothExamination (PID, ExamDate, UserName, Cup_Code, RecordDate%1, "
                           "TopicalFluoride, Food, CleanTooth, OHI, ExportFlag, ExportDate, years, FlagDelete, "
                           "FlagEdit) VALUES (' 1234567890123', '2011-05-02', 'admin ', '10701', "
                           "'2011-05-02 08:00:00'%2, 1, 1, 1, 1, 2, '2011-01-10', '2554', '1', '0')")
                .arg(teeth, codes));
        // Sent twice already, so a new send passes it by; a re-send of 20 February takes it and
        // raises the mark to 3.
        row("ToothExamination", QStringLiteral("2000000000002"), "2", "2011-02-20");

        // The Null PayFlag must come out as an empty field, and the blanks after the ID and the
        // dentist's name must stay, as D3 does not trim them.
        sql(QStringLiteral(
            "INSERT INTO VivirozHistory (PatientPID, ArtID, ToothNumber, DentistName, PermitNo, ClinicName, "
            "ClinicCode, VivirozDate, VivirozHistory, PayFlag, UserName, Cup_Code, ExportFlag, ExportDate, years, "
            "FlagDelete, FlagEdit) VALUES ('1234567890123 ', 'ท.1234', '16', 'ทพ.สมชาย ', '1234', 'คลินิกโรงเรียน', "
            "'001', '2011-05-03', '1', NULL, 'admin', '10701', 2, '2011-01-10', '2554', '1', '')"));
        row("VivirozHistory", QStringLiteral("2000000000001"), QVariant(), QVariant());
        row("VivirozHistory", QStringLiteral("2000000000002"), "1", "2011-02-20");
    }
};

TEST_F(NationalExportRunTest, ANewSendWritesTheThreeFilesByteForByteAndMarksWhatItWrote)
{
    seedNewSend();
    const NationalExportResult result = run(options());
    // An ASSERT, since the loop below indexes three names and would read past the end of a shorter
    // list.
    ASSERT_EQ(result.fileNames, QStringList({kBase + "D1", kBase + "D2", kBase + "D3"}));

    // The last two fields of a record: the day of the send in the Buddhist year without leading
    // zeros (2011 + 543 = 2554), then the export day and the period run together, "20110309" and
    // "3".
    const QString tail = QStringLiteral("9/3/2554@201103093@");
    // The full row shows the conversions: birth date 2004-01-15 becomes 15/1/2547, Scaling 1
    // becomes True while Filling and Extraction stay 0. A nearly empty row has the ID, 24 blanks,
    // False for the Null Scaling, 10 blanks and the unit's count 2: 37 fields, and 39 with the
    // tail.
    const QByteArray d1 = fileBytes(
        {QStringLiteral("D1") + kHeadRest + QStringLiteral("GeneralHistory"),
         QStringLiteral("1234567890123@2/5/2554@  ด.ญ. สมใจ ใจดี @7@15/1/2547@F@โรงเรียนบ้านนา@101@1@@123@4@ซอย\nหนึ่ง@"
                        "ถนนสุข@ท่างิ้ว@เมือง@นครศรีธรรมราช@80000@2/5/2554@นาย ก @0-7531-1234@2@1@0@2@True@0@0@สมชาย@"
                        "ฟันดี@10701@ท.1234@2/5/2554 10:15:30@admin@admin@10701@2@")
             + tail,
         fields(QStringList{"2000000000001"} + blanks(24) + QStringList{"False"} + blanks(10) + QStringList{"2"})
             + tail,
         fields(QStringList{"2000000000003"} + blanks(24) + QStringList{"False"} + blanks(10) + QStringList{"2"})
             + tail,
         QStringLiteral("ส่งข้อมูลรวมทั้งสิ้น 3 ราย")});
    // The same order as in seedNewSend. Written out again here, it pins the order of the file
    // rather than repeating whatever the seed did.
    QString chart;
    for (const int t : {18, 17, 16, 15, 14, 13, 12, 11, 21, 22, 23, 24, 25, 26, 27, 28, 38, 37, 36, 35, 34, 33, 32, 31,
                        41, 42, 43, 44, 45, 46, 47, 48})
        chart += QStringLiteral("c%1@").arg(t);
    // Five fields, 32 teeth, the unit's count and the two of the tail make 40. The hour has no
    // leading zero (8:00:00), and the closing line words its total differently from those of D1
    // and D3.
    const QByteArray d2 =
        fileBytes({QStringLiteral("D2") + kHeadRest + QStringLiteral("ToothExamination"),
                   QStringLiteral(" 1234567890123@2/5/2554@admin @10701@2/5/2554 8:00:00@") + chart + "2@" + tail,
                   QStringLiteral("ส่งข้อมูลทั้งสิ้น 1 ราย")});
    // Twelve columns, the unit's count and the tail make 15 fields. The "@@" before the user name
    // is the Null PayFlag; the bare row has its ID, an empty ArtID and tooth 16, then nine blanks.
    const QByteArray d3 = fileBytes(
        {QStringLiteral("D3") + kHeadRest + QStringLiteral("VivirozHistory"),
         QStringLiteral("1234567890123 @ท.1234@16@ทพ.สมชาย @1234@คลินิกโรงเรียน@001@3/5/2554@1@@admin@10701@2@") + tail,
         fields(QStringList{"2000000000001", "", "16"} + blanks(9) + QStringList{"2"}) + tail,
         QStringLiteral("ส่งข้อมูลรวมทั้งสิ้น 2 ราย")});
    const QByteArray expected[] = {d1, d2, d3};
    // The copy kept in ExportHistory must be the same bytes as the file in Export.
    for (int i = 0; i < 3; ++i) {
        EXPECT_FILE(readAll(exportPath(result.fileNames[i])), expected[i]);
        EXPECT_EQ(readAll(historyPath(result.fileNames[i])), expected[i]);
    }
    // The first record's field count, apart from the comparison above, so that a slip shared by
    // the expected text and the writer still shows. The split is at CR LF, so the lone LF in the
    // soi does not cut the record in two.
    EXPECT_EQ(cp874::decode(d1).split("\r\n").at(1).count(QLatin1Char('@')), 39);
    EXPECT_EQ(cp874::decode(d2).split("\r\n").at(1).count(QLatin1Char('@')), 40);
    EXPECT_EQ(cp874::decode(d3).split("\r\n").at(1).count(QLatin1Char('@')), 15);

    // Rows in the order seeded: the three sent now carry 1 and today; the one sent on 20 February
    // keeps its day, and the rows of the other year and with FlagDelete "0" stay unmarked.
    EXPECT_EQ(marks("GeneralHistory").toStdString(),
              "1 2011-03-09,1 2011-03-09,1 2011-02-20,1 2011-03-09,null -,null -");
    EXPECT_EQ(marks("ToothExamination").toStdString(), "1 2011-03-09,2 2011-02-20");
    EXPECT_EQ(marks("VivirozHistory").toStdString(), "1 2011-03-09,1 2011-03-09,1 2011-02-20");

    EXPECT_EQ(result.summary,
              QStringLiteral("ส่งออกข้อมูล\r\n1. Viviroz (ข้อมูลทั่วไป) งวดที่ 3 ชื่อแฟ้ม ") + kBase
                  + QStringLiteral("D1 เรียบร้อยแล้ว \r\n2. Viviroz (ข้อมูลการตรวจฟัน) งวดที่ 3 ชื่อแฟ้ม ") + kBase
                  + QStringLiteral("D2 เรียบร้อยแล้ว \r\n3. Viviroz (ข้อมูลการเคลือบหลุมร่องฟัน) งวดที่ 3 ชื่อแฟ้ม ")
                  + kBase + QStringLiteral("D3 เรียบร้อยแล้ว \r\n") + kFooter);
}

// Today, the export date picked and the day chosen for the re-send are three different dates here,
// so each part of a name or record shows which of them it came from.
TEST_F(NationalExportRunTest, AResendOfAChosenDayWritesThatDaysRowsWithItsOwnDates)
{
    seedNewSend();
    // Brings the full row into the chosen day with a mark of 4, so the count must go on to 5
    // rather than start again. LIKE is used because the stored ID has blanks after it.
    sql(QStringLiteral("UPDATE GeneralHistory SET FlagEdit = '4', EditDate = '2011-02-20' WHERE PID LIKE '1234%'"));
    // 5 November 2011, 9:05; the export date picker set to 31 December 2010.
    Clock::setFixed(QDateTime(QDate(2011, 11, 5), QTime(9, 5)));
    // A period of two digits follows the date in the last field without a separator: "20101205"
    // and "12" give 2010120512 in D1.
    NationalExportOptions o = options(QStringLiteral("12"));
    o.exportDate = QDate(2010, 12, 31);
    o.chosenDate = QDate(2011, 2, 20);
    const NationalExportResult result = run(o);

    // D1: the picker's year and month (October or later), today's day; D2:
    // today; D3: the picker's year and day, today's month.
    const QString stem = QStringLiteral("Viviroz8000X80001");
    ASSERT_EQ(result.fileNames, QStringList({stem + "2010120595D1", stem + "2011110595D2", stem + "2010113195D3"}));
    // The header carries today's date in all three files, whatever the picker says, and so does
    // the day field of the records, 5/11/2554.
    const QString head = QStringLiteral("8000X||8000||สำนักงานสาธารณสุขจังหวัดนครศรีธรรมราช||นครศรีธรรมราช||ผู้รับผิดชอบ||20111105");
    EXPECT_FILE(readAll(exportPath(result.fileNames[0])),
                fileBytes({QStringLiteral("D1") + head + QStringLiteral("GeneralHistory"),
                           QStringLiteral("1234567890123@2/5/2554@  ด.ญ. สมใจ ใจดี @7@15/1/2547@F@โรงเรียนบ้านนา@101@1@@123@"
                                          "4@ซอย\nหนึ่ง@ถนนสุข@ท่างิ้ว@เมือง@นครศรีธรรมราช@80000@2/5/2554@นาย ก @"
                                          "0-7531-1234@2@1@0@2@True@0@0@สมชาย@ฟันดี@10701@ท.1234@2/5/2554 10:15:30@"
                                          "admin@admin@10701@2@5/11/2554@20101205" "12@"),
                           fields(QStringList{"2000000000002"} + blanks(24) + QStringList{"False"} + blanks(10)
                                  + QStringList{"2", "5/11/2554", "2010120512"}),
                           QStringLiteral("ส่งข้อมูลรวมทั้งสิ้น 2 ราย")}));
    // One ID and 36 blanks: four fields before the teeth and the 32 teeth. The chart marked "0"
    // has no EditDate, so it is not of the chosen day and stays out.
    EXPECT_FILE(readAll(exportPath(result.fileNames[1])),
                fileBytes({QStringLiteral("D2") + head + QStringLiteral("ToothExamination"),
                           fields(QStringList{"2000000000002"} + blanks(36) + QStringList{"2", "5/11/2554", "2011110512"}),
                           QStringLiteral("ส่งข้อมูลทั้งสิ้น 1 ราย")}));
    EXPECT_FILE(readAll(exportPath(result.fileNames[2])),
                fileBytes({QStringLiteral("D3") + head + QStringLiteral("VivirozHistory"),
                           fields(QStringList{"2000000000002", "", "16"} + blanks(9)
                                  + QStringList{"2", "5/11/2554", "2010113112"}),
                           QStringLiteral("ส่งข้อมูลรวมทั้งสิ้น 1 ราย")}));
    // The rows sent again now belong to today's send.
    EXPECT_EQ(marks("GeneralHistory").toStdString(), "5 2011-11-05, -,2 2011-11-05,0 2011-02-21,null -,null -");
    // The chart that was not sent again keeps its mark and its missing date; the other goes from 2
    // to 3.
    EXPECT_EQ(marks("ToothExamination").toStdString(), "0 -,3 2011-11-05");
}

TEST_F(NationalExportRunTest, MarksOfEveryStartingStateInEachTable)
{
    // FlagEdit, EditDate, year, FlagDelete; then the mark after a new send
    // and after a re-send of 20 February.
    const struct {
        // A QVariant, because Null and an empty text are both starting states and a plain string
        // would make them one.
        QVariant flagEdit;
        QVariant editDate;
        const char* year;
        const char* flagDelete;
        // A new send takes the rows whose mark is Null, empty or "0", if the year and FlagDelete
        // allow it, and sets them to 1 with today's date. Any other row must come out exactly as
        // it went in, the blank in " 12" included.
        const char* afterNew;
        // A re-send goes by EditDate and counts the mark as a number: Null, empty and "0" become
        // 1, "9" becomes 10, and " 12" becomes 13 without its blank. A mark dated 21 February
        // stays, as does a row of another year or with FlagDelete "0".
        const char* afterResend;
    } cases[] = {
        {QVariant(), QVariant(), "2554", "1", "1 2011-03-09", "null -"},
        {"", "2011-02-20", "2554", "1", "1 2011-03-09", "1 2011-03-09"},
        {QVariant(), "2011-02-20", "2554", "1", "1 2011-03-09", "1 2011-03-09"},
        {"0", "2011-02-20", "2554", "1", "1 2011-03-09", "1 2011-03-09"},
        {"1", "2011-02-20", "2554", "1", "1 2011-02-20", "2 2011-03-09"},
        {"9", "2011-02-20", "2554", "1", "9 2011-02-20", "10 2011-03-09"},
        {" 12", "2011-02-20", "2554", "1", " 12 2011-02-20", "13 2011-03-09"},
        {"1", "2011-02-21", "2554", "1", "1 2011-02-21", "1 2011-02-21"},
        {QVariant(), "2011-02-20", "2553", "1", "null 2011-02-20", "null 2011-02-20"},
        {"1", "2011-02-20", "2553", "1", "1 2011-02-20", "1 2011-02-20"},
        {QVariant(), "2011-02-20", "2554", "0", "null 2011-02-20", "null 2011-02-20"},
        {"1", "2011-02-20", "2554", "0", "1 2011-02-20", "1 2011-02-20"},
    };
    // Both kinds of send start from the same rows, put in afresh, since the first pass changes the
    // marks.
    for (const bool resend : {false, true}) {
        QStringList expected;
        for (const char* table : kTables) {
            sql(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
            // The rows share one ID, so a mark set by ID instead of by row would spread to the
            // others and show.
            for (const auto& c : cases)
                row(table, QStringLiteral("3000000000001"), c.flagEdit, c.editDate, QLatin1String(c.year),
                    QLatin1String(c.flagDelete));
        }
        for (const auto& c : cases)
            expected << QLatin1String(resend ? c.afterResend : c.afterNew);
        // A minute later the name ends in 148 instead of 147, so the files of the second pass do
        // not meet those of the first. The day is the same, so the expected dates hold for both.
        Clock::setFixed(kNow.addSecs(resend ? 60 : 0));
        NationalExportOptions o = options();
        if (resend)
            o.chosenDate = QDate(2011, 2, 20);
        run(o);
        for (const char* table : kTables)
            EXPECT_EQ(marks(table).toStdString(), expected.join(QLatin1Char(',')).toStdString()) << table << (resend ? " re-send" : " new");
    }
}

TEST_F(NationalExportRunTest, ProgressEveryHundredRowsAndAfterTheLastOfEachStep)
{
    // 250 is no multiple of a hundred: calls come at 100 and 200, and once more after the last
    // row.
    for (int i = 0; i < 250; ++i)
        row("GeneralHistory", QStringLiteral("6%1").arg(i, 12, 10, QLatin1Char('0')), QVariant(), QVariant());
    // Exactly a hundred rows: the call for the hundredth and the one after the last both come, so
    // the same caption is expected twice.
    for (int i = 0; i < 100; ++i)
        row("ToothExamination", QStringLiteral("6%1").arg(i, 12, 10, QLatin1Char('0')), "0", QVariant());
    row("VivirozHistory", QStringLiteral("6000000000001"), "", QVariant());
    QStringList captions;
    NationalExportOptions o = options();
    // The callback runs inside run and writes to a local list by reference, which is enough as the
    // list outlives the call.
    o.progress = [&](const QString& text) { captions << text; };
    run(o);
    EXPECT_EQ(captions, QStringList({"ข้อมูลทั่วไป 100 จาก 250", "ข้อมูลทั่วไป 200 จาก 250", "ข้อมูลทั่วไป 250 จาก 250",
                                     "ข้อมูลการตรวจฟัน 100 จาก 100", "ข้อมูลการตรวจฟัน 100 จาก 100",
                                     "ข้อมูล Viviroz 1 จาก 1"}));
}

TEST_F(NationalExportRunTest, ATypedAtSignInThePeriodDoesNotSplitTheRecords)
{
    // No chart is seeded, so D1 and D3 are the files to look at; D3 keeps its place as the third
    // name even so.
    row("GeneralHistory", QStringLiteral("5000000000001"), QVariant(), QVariant());
    row("VivirozHistory", QStringLiteral("5000000000001"), QVariant(), QVariant());
    const NationalExportResult r = run(options(QStringLiteral("1@")));
    for (int i : {0, 2}) {
        // The "@" typed after the 1 must be gone: the last field reads "20110309" and "1", and the
        // record still has its 39 or 15 fields. Left in, it would add an empty field at the end.
        const QString record = cp874::decode(readAll(exportPath(r.fileNames[i]))).split("\r\n").at(1);
        EXPECT_EQ(record.count(QLatin1Char('@')), i == 0 ? 39 : 15) << record.toStdString();
        EXPECT_TRUE(record.endsWith(QStringLiteral("@201103091@"))) << record.toStdString();
    }
}

TEST_F(NationalExportRunTest, AnEarlierFileOfTheSameNameIsKeptUnderANameOfItsOwnAndTheSummarySaysSo)
{
    // The same minute, and 1:15 against 11:05 (both "115").
    const std::pair<QTime, QTime> runs[] = {{QTime(14, 7, 1), QTime(14, 7, 59)}, {QTime(1, 15), QTime(11, 5)}};
    // The time in a name is not padded, so 1:15 ("1", "15") and 11:05 ("11", "5") give one name
    // for two different hours. Tables and folders are emptied for each pair, or the listings below
    // would hold the files of the pair before.
    for (const auto& [first, second] : runs) {
        for (const char* table : kTables)
            sql(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
        for (const QString& folder : {QStringLiteral("Export"), QStringLiteral("ExportHistory")})
            for (const QString& f : QDir(path(folder)).entryList(QDir::Files))
                QFile::remove(path(folder + QLatin1Char('/') + f));
        row("GeneralHistory", QStringLiteral("7000000000001"), QVariant(), QVariant());
        Clock::setFixed(QDateTime(kNow.date(), first));
        const QString sent = run(options()).fileNames.at(0);
        // Read before the second run, which gives this file another name; afterwards the bytes
        // under the new name are compared with these.
        const QByteArray bytes = readAll(exportPath(sent));

        // The first pupil is marked 1 by now, so the second D1 holds this one alone. The sealing
        // adds a D3, for which the first run left no file of the same name.
        row("GeneralHistory", QStringLiteral("7000000000002"), QVariant(), QVariant());
        row("VivirozHistory", QStringLiteral("7000000000002"), QVariant(), QVariant());
        Clock::setFixed(QDateTime(kNow.date(), second));
        NationalExport exporter(mainDb(), SchoolExport::exportFolder(), SchoolExport::historyFolder());
        // The check before a run must let it through too: an earlier file of the same name is no
        // reason to refuse.
        exporter.checkCanStart();
        const NationalExportResult r = exporter.run(options());
        ASSERT_EQ(r.fileNames.at(0), sent);
        // The number goes before the kind, so the name still ends in D1: ...147D1 becomes
        // ...147_1D1.
        const QString kept = sent.chopped(2) + QStringLiteral("_1D1");
        const QString d3 = r.fileNames.at(2);
        // No D2 among them, as a table without rows to send leaves no file. Both folders must hold
        // the same three names, so the copy in ExportHistory was renamed along with the file in
        // Export.
        QStringList all{sent, kept, d3};
        all.sort();
        EXPECT_EQ(QDir(path("Export")).entryList(QDir::Files, QDir::Name), all);
        EXPECT_EQ(QDir(path("ExportHistory")).entryList(QDir::Files, QDir::Name), all);
        EXPECT_EQ(readAll(exportPath(kept)), bytes);
        EXPECT_EQ(readAll(historyPath(kept)), bytes);
        // The line break before the ID pins it to the start of a record. The first pupil must not
        // be in the new file: that row is in the renamed one, which is why the summary asks for
        // that file to be sent too.
        EXPECT_TRUE(cp874::decode(readAll(exportPath(sent))).contains(QStringLiteral("\r\n7000000000002@")));
        EXPECT_FALSE(cp874::decode(readAll(exportPath(sent))).contains(QStringLiteral("7000000000001@")));
        EXPECT_TRUE(r.summary.endsWith(
            kFooter + QStringLiteral("\r\nแฟ้มชื่อเดียวกันที่ส่งออกไว้ก่อนหน้านี้ ได้เปลี่ยนชื่อเพื่อเก็บไว้ดังนี้\r\n- แฟ้ม ")
            + sent + QStringLiteral(" เปลี่ยนชื่อเป็น ") + kept
            + QStringLiteral(" (โฟลเดอร์ Export และ ExportHistory)\r\nข้อมูลในแฟ้มที่เปลี่ยนชื่อบันทึกว่าส่งออกแล้ว "
                             "หากยังไม่ได้ส่งแฟ้มนั้น กรุณาส่งแฟ้มนั้นไปด้วย")))
            << r.summary.toStdString();
        // The first pupil stays at 1: keeping the earlier file under another name does not count
        // as sending its rows again.
        EXPECT_EQ(marks("GeneralHistory").toStdString(), "1 2011-03-09,1 2011-03-09");
        EXPECT_EQ(marks("VivirozHistory").toStdString(), "1 2011-03-09");
    }
}

TEST_F(NationalExportRunTest, FailuresMarkNothingAndLeaveNoFileOfTheRun)
{
    // An earlier send's files stay as they are.
    const QString earlier = QStringLiteral("Viviroz8000X8000120110308100D1");
    for (const QString& p : {exportPath(earlier), historyPath(earlier)}) {
        QFile f(p);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("earlier\r\n");
    }
    seedNewSend();
    // With this date on every pupil, a re-send of 20 February has D1 rows to write and mark before
    // it comes to the bad chart, and that work has to be undone.
    sql(QStringLiteral("UPDATE GeneralHistory SET EditDate = '2011-02-20'"));
    QStringList before;
    for (const char* table : kTables)
        before << marks(table);

    const struct {
        const char* name;
        // Brings the failure about; undo takes it away again before the folders and marks are
        // compared, so that the comparison sees what the run did and not what the case prepared.
        std::function<void()> prepare;
        std::function<void()> undo;
        bool resend;
        std::function<void(const QString&)> checkMessage;
    } cases[] = {
        {"missing ExportHistory",
         [this] { ASSERT_TRUE(QDir(path("ExportHistory")).removeRecursively()); },
         [this] { QDir().mkpath(path("ExportHistory")); }, false,
         [this](const QString& m) { EXPECT_EQ(m, DFileWriter::missingFolderMessage(path("ExportHistory"))); }},
        {"FlagEdit no whole number",
         [this] {
             // The bad mark sits on a row of the chosen day, as a re-send has to add one to it.
             // The new sends in the other cases never count this row up.
             sql(QStringLiteral("UPDATE ToothExamination SET FlagEdit = '1a', EditDate = '2011-02-20' "
                                  "WHERE PID = '2000000000002'"));
         },
         [this] { sql(QStringLiteral("UPDATE ToothExamination SET FlagEdit = '2' WHERE FlagEdit = '1a'")); }, true,
         [](const QString& m) {
             // The row number is the place in the table: this chart is the second there, though it
             // is the only one of the chosen day.
             EXPECT_EQ(m, QStringLiteral("ค่า FlagEdit \"1a\" ของแถวที่ 2 ในตาราง ToothExamination (PID 2000000000002) "
                                         "ไม่ใช่จำนวนเต็ม จึงนับการส่งซ้ำไม่ได้ กรุณาแก้ไขค่านี้ก่อนส่งออกข้อมูล"));
         }},
        {"database error in the D3 step",
         [this] {
             // Stops the run at its last step, when the rows of D1 and D2 have been dealt with, so
             // their files and marks must go back as well. The trigger's text has to reach the
             // user's message.
             sql(QStringLiteral("CREATE TRIGGER NoMark BEFORE UPDATE ON VivirozHistory "
                                  "BEGIN SELECT RAISE(ABORT, 'ล็อก'); END"));
         },
         [this] { sql(QStringLiteral("DROP TRIGGER NoMark")); }, false, [](const QString& m) { EXPECT_TRUE(m.contains(QStringLiteral("ล็อก"))) << m.toStdString(); }},
    };
    for (const auto& c : cases) {
        c.prepare();
        NationalExportOptions o = options();
        if (c.resend)
            o.chosenDate = QDate(2011, 2, 20);
        // runExport hands back the failure instead of letting it through; an empty result would
        // mean the run succeeded, which the ASSERT rules out before the message is read.
        const auto failure = runExport([&] { run(o); });
        ASSERT_TRUE(failure) << c.name;
        c.checkMessage(failure->message);
        // A missing folder is a refusal; a bad mark or a database error is a failure met while the
        // run was under way.
        EXPECT_EQ(failure->refused, QLatin1String(c.name) == QLatin1String("missing ExportHistory")) << c.name;

        // Before the comparisons: the folder has to be there to be listed, and the chart's mark
        // has to be "2" again to match the marks taken at the start.
        c.undo();
        EXPECT_EQ(QDir(path("Export")).entryList(QDir::Files), QStringList({earlier})) << c.name;
        EXPECT_TRUE(QDir(path("ExportHistory")).entryList(QDir::Files).isEmpty()) << c.name;
        EXPECT_EQ(readAll(exportPath(earlier)), "earlier\r\n");
        QStringList after;
        for (const char* table : kTables)
            after << marks(table);
        EXPECT_EQ(after.join("|").toStdString(), before.join("|").toStdString()) << c.name;
    }

    // Nothing is held open: the run goes through at once, in the same minute.
    EXPECT_EQ(run(options()).fileNames, QStringList({kBase + "D1", kBase + "D2", kBase + "D3"}));
}

TEST_F(NationalExportRunTest, AnOfficeReadsTheThreeFilesBackColumnByColumn)
{
    seedNewSend();
    // Columns no file carries, so that their loss shows.
    sql(QStringLiteral("UPDATE ToothExamination SET SchoolClass = '1', School = 'โรงเรียนบ้านนา'"));
    sql(QStringLiteral("UPDATE VivirozHistory SET RecordDate = '2011-05-03'"));
    // Leaves what this send will write, so that both offices should end with the same rows. A Null
    // mark is not deleted, since comparing it gives Null. Three pupils, one chart and two sealings
    // remain, the counts expected from the imports.
    sql(QStringLiteral("DELETE FROM %1 WHERE FlagEdit = '1' OR FlagEdit = '2' OR years <> '2554' OR FlagDelete <> '1'")
            .arg("GeneralHistory"));
    for (const char* table : {"ToothExamination", "VivirozHistory"})
        sql(QStringLiteral("DELETE FROM %1 WHERE FlagEdit = '1' OR FlagEdit = '2'").arg(QLatin1String(table)));
    // The office's rows as its windows and its imports keep them: what a
    // window requires is there, an ID is 13 digits, no text holds a line
    // break. A row that is not so is refused where the file comes in.
    sql(QStringLiteral("UPDATE GeneralHistory SET P_Soi = 'ซอยหนึ่ง' WHERE P_Soi IS NOT NULL"));
    // Fills the two bare pupils, ...001 and ...003. Columns not set here stay Null and show below
    // what a Null turns into on the way.
    sql(QStringLiteral("UPDATE GeneralHistory SET RecordDate = '2011-05-02', ExamDate = '2011-05-02', "
                       "PatientName = 'ด.ช. ทดสอบ', PatientGender = 'M', School = 'โรงเรียนทดสอบ', SchoolClass = '1' "
                       "WHERE PatientName IS NULL"));
    // D2 and D3 write an ID with its blanks, so these are trimmed in the table before the send.
    // The pupil's own ID keeps its blanks, as D1 trims it.
    sql(QStringLiteral("UPDATE ToothExamination SET PID = trim(PID)"));
    sql(QStringLiteral("UPDATE VivirozHistory SET PatientPID = trim(PatientPID)"));
    sql(QStringLiteral("UPDATE VivirozHistory SET PermitNo = '1234', ClinicName = 'คลินิก', ClinicCode = '001', "
                       "VivirozDate = '2011-05-03' WHERE PermitNo IS NULL"));
    // Every window stamps the unit's code.
    for (const char* table : {"GeneralHistory", "VivirozHistory"})
        sql(QStringLiteral("UPDATE %1 SET Cup_Code = '10701' WHERE Cup_Code IS NULL").arg(QLatin1String(table)));

    const std::pair<const char*, const char*> tables[] = {
        {"GeneralHistory", "PID"}, {"ToothExamination", "PID"}, {"VivirozHistory", "PatientPID"}};
    // "table.id.column" -> quoted value.
    auto snapshot = [&] {
        // Asks for mainDb() at each call, so the same function reads the sending office first and
        // the receiving one after the change of folder. The columns come from the table itself, so
        // a new column is compared without a change here.
        QMap<QString, QString> out;
        for (const auto& [table, key] : tables) {
            QStringList columns;
            for (const QSqlRecord& c : Db::rows(mainDb(), QStringLiteral("PRAGMA table_info(%1)").arg(table)))
                columns << QStringLiteral("quote([%1])").arg(c.value(QStringLiteral("name")).toString());
            // The ID is trimmed for the key alone, so that a row stored with blanks meets its
            // imported copy. Field 0 is that ID; the others are named "quote([X])", from which 7
            // characters in front and 2 behind are cut to leave X. One row per ID and table is
            // assumed: a second would overwrite the first.
            for (const QSqlRecord& r :
                 Db::rows(mainDb(), QStringLiteral("SELECT trim([%1]) AS k_, %2 FROM %3")
                                        .arg(key, columns.join(QStringLiteral(", ")), table)))
                for (int i = 1; i < r.count(); ++i)
                    out[QStringLiteral("%1.%2.%3").arg(table, r.value(0).toString(),
                                                       r.fieldName(i).mid(7).chopped(2))] = r.value(i).toString();
        }
        return out;
    };
    const NationalExportResult result = run(options());
    // Taken after the run, so the marks the send set are in it.
    const QMap<QString, QString> office = snapshot(); // as this office holds the rows once sent
    QByteArray files[3];
    for (int i = 0; i < 3; ++i)
        files[i] = readAll(exportPath(result.fileNames.at(i)));

    // A fresh office folder imports the three files.
    QTemporaryDir other;
    for (const char* db : {"SystemConfig", "SystemControl"})
        ASSERT_TRUE(QFile::copy(shippedDatabase(QLatin1String(db)), QDir(other.path()).filePath(QLatin1String(db))));
    QDir(other.path()).mkpath(QStringLiteral("ImportHistory"));
    QDir(other.path()).mkpath(QStringLiteral("Import"));
    // Connections to the first office's databases are closed before the program folder changes,
    // and the connection strings are set once the new folder is known.
    Db::closeAll();
    ProgramState::setProgramFolder(other.path());
    ProgramState::setConnectionStrings();
    setUpInstallation(QStringLiteral("9000X"), QStringLiteral("9000"));
    QStringList counts;
    // D1 goes in first: D2 carries no grade, and the chart's comes from the pupil's row, which has
    // to be there by then.
    for (int i = 0; i < 3; ++i) {
        const QString name = result.fileNames.at(i);
        const QString chosen = QDir(other.path()).filePath(QStringLiteral("Import/") + name);
        QFile f(chosen);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(files[i]);
        // Closed before the import opens it by its path, so that the bytes are on the disk.
        f.close();
        ImportRequest request;
        request.path = chosen;
        request.fileName = name;
        request.programFolder = other.path();
        request.programmeYear = QStringLiteral("2554");
        request.today = Clock::today();
        // The reader is picked by the name, so the file must keep the name the send gave it.
        // UnitFileImport works on the reader by reference; it has to live until run returns.
        const std::unique_ptr<ImportReader> reader = readerForFileName(name);
        const ImportOutcome out = UnitFileImport(*reader, mainDb(), controlDb()).run(request);
        counts << QStringLiteral("%1/%2").arg(out.added).arg(out.refused);
    }
    EXPECT_EQ(counts, QStringList({"3/0", "1/0", "2/0"}));

    // Every column comes back; these differ, and why.
    QMap<QString, std::pair<QString, QString>> expected = {
        // The ID loses its blanks in D1 (the writer) and at the office (the
        // D1 reader trims every text, the name too).
        {"GeneralHistory.1234567890123.PID", {"'1234567890123  '", "'1234567890123'"}},
        {"GeneralHistory.1234567890123.PatientName", {"'  ด.ญ. สมใจ ใจดี '", "'ด.ญ. สมใจ ใจดี'"}},
        {"GeneralHistory.1234567890123.ParentName", {"'นาย ก '", "'นาย ก'"}},
        {"GeneralHistory.1234567890123.PatientPhone", {"' 0-7531-1234 '", "'0-7531-1234'"}},
        // CR LF, a lone CR, TAB and "@" cannot travel in a line.
        {"GeneralHistory.1234567890123.P_Address", {"'12\r\n3'", "'123'"}},
        {"GeneralHistory.1234567890123.P_Moo", {"'4\r'", "'4'"}},
        {"GeneralHistory.1234567890123.P_Road", {"'ถนน\tสุข'", "'ถนนสุข'"}},
        {"GeneralHistory.1234567890123.P_Tambon", {"'ท่า@งิ้ว'", "'ท่างิ้ว'"}},
        // Teeth 17, 27, 37 and 47 are not in a provincial D1; the care
        // columns not in its D2; neither is the school of a chart, nor the
        // record date of a sealing. The chart's grade is its pupil's.
        {"GeneralHistory.1234567890123.17", {"'1'", "NULL"}},
        {"GeneralHistory.1234567890123.27", {"'2'", "NULL"}},
        {"GeneralHistory.1234567890123.37", {"'1'", "NULL"}},
        {"GeneralHistory.1234567890123.47", {"'2'", "NULL"}},
        {"ToothExamination.1234567890123.TopicalFluoride", {"1", "NULL"}},
        {"ToothExamination.1234567890123.Food", {"1", "NULL"}},
        {"ToothExamination.1234567890123.CleanTooth", {"1", "NULL"}},
        {"ToothExamination.1234567890123.OHI", {"1", "NULL"}},
        {"ToothExamination.1234567890123.School", {"'โรงเรียนบ้านนา'", "NULL"}},
    };
    for (const char* pid : {"1234567890123", "2000000000001"})
        expected[QStringLiteral("VivirozHistory.%1.RecordDate").arg(pid)] = {"'2011-05-03'", "NULL"};
    // An empty text field cannot say Null.
    QStringList nullText{"GeneralHistory.1234567890123.S_Tel", "VivirozHistory.1234567890123.PayFlag"};
    // The text columns left Null in the two bare pupils. Those filled above are absent, and so are
    // dates and numbers such as BirthDate and PatientAge: an empty field there comes back as Null
    // and makes no difference.
    const QStringList pupilText{"SchoolCode", "S_Tel", "P_Address",
                                "P_Moo", "P_Soi", "P_Road", "P_Tambon", "P_Amphur", "P_Province", "P_Zip",
                                "ParentName", "PatientPhone", "16", "26", "36", "46", "Exam_Fname", "Exam_Lname",
                                "CUP_ID", "Dent_ID", "Modify_By", "UserName"};
    for (const char* pid : {"2000000000001", "2000000000003"})
        for (const QString& c : pupilText)
            nullText << QStringLiteral("GeneralHistory.%1.%2").arg(pid, c);
    for (const QString& c : QStringList{"ArtID", "DentistName", "VivirozHistory",
                             "PayFlag", "UserName"})
        nullText << "VivirozHistory.2000000000001." + c;
    for (const QString& c : nullText)
        expected[c] = {"NULL", "''"};
    // Yes/No: a Null is written False.
    for (const char* pid : {"2000000000001", "2000000000003"})
        expected[QStringLiteral("GeneralHistory.%1.Scaling").arg(pid)] = {"NULL", "0"};
    // The unit's count of sends goes up by the office's import, the day of
    // this send standing as its export day.
    for (const QString& k : QStringList{"GeneralHistory.1234567890123", "GeneralHistory.2000000000001",
                             "GeneralHistory.2000000000003", "ToothExamination.1234567890123",
                             "VivirozHistory.1234567890123", "VivirozHistory.2000000000001"}) {
        // For the six rows that travelled: the unit's count 2 becomes 3, and 10 January gives way
        // to the day of this send.
        expected[k + ".ExportFlag"] = {"2", "3"};
        expected[k + ".ExportDate"] = {"'2011-01-10'", "'2011-03-09'"};
    }
    // The national marks are this office's own: the receiving office has
    // none yet.
    for (const QString& k : QStringList{"GeneralHistory.1234567890123", "GeneralHistory.2000000000001",
                             "GeneralHistory.2000000000003", "ToothExamination.1234567890123",
                             "VivirozHistory.1234567890123", "VivirozHistory.2000000000001"}) {
        expected[k + ".FlagEdit"] = {"'1'", "NULL"};
        expected[k + ".EditDate"] = {"'2011-03-09'", "NULL"};
    }

    const QMap<QString, QString> back = snapshot();
    // The same tables, IDs and columns on both sides: no row lost on the way and none added.
    EXPECT_EQ(back.keys(), office.keys());
    QMap<QString, std::pair<QString, QString>> differences;
    // The version of the file a row came from is the import's own mark.
    for (auto it = office.begin(); it != office.end(); ++it)
        if (it.value() != back.value(it.key()) && !it.key().endsWith(QLatin1String("ImportVersion")))
            differences[it.key()] = {it.value(), back.value(it.key())};
    // A difference nobody listed finds a pair of empty strings in expected and fails, with its
    // column and both values in the message.
    for (auto it = differences.begin(); it != differences.end(); ++it)
        EXPECT_EQ(it.value(), expected.value(it.key()))
            << it.key().toStdString() << ": " << it.value().first.toStdString() << " -> "
            << it.value().second.toStdString();
    // The other way round: a listed difference that no longer occurs fails too, so the list cannot
    // outlive a change in what the files carry.
    for (auto it = expected.begin(); it != expected.end(); ++it)
        EXPECT_TRUE(differences.contains(it.key())) << "no difference in " << it.key().toStdString();
    // The second office's folder is deleted when the test ends; its databases are closed first, as
    // an open file can keep a folder from being removed.
    Db::closeAll();
}
