/*
 * These tests run the school's export on a seeded database and compare the files, the marks left
 * on the rows and the summary text with values written out by hand. A run selects rows from four
 * tables, writes a D1 to D4 file for each table that has any into Export and ExportHistory, and
 * raises ExportFlag and sets ExportDate on what it wrote. The clock is fixed, because file names,
 * record stamps and marks are all built from it. The last two tests carry the files into a fresh
 * office folder, import them there and compare the rows column by column. For that they switch the
 * program folder, so everything needed from the unit is read into memory first.
 */
#include "ProgramFolderFixture.h"

#include "exchange/ImportD1File.h"
#include "exchange/ImportReaders.h"
#include "exchange/SchoolExport.h"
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

// 4 May 2011 (2554), 9:05 in the morning.
const QDateTime kNow(QDate(2011, 5, 4), QTime(9, 5, 30));
// The tail is year, month, day, hour and minute without leading zeros: 2011, 5, 4, 9 and 5 give
// 2011549 and then 5. The seconds of kNow do not appear, so two runs within one minute arrive at
// the same name.
const QString kBase = QStringLiteral("Viviroz10701800012011549" "5");
// Follows the two-character file kind in the header line and is followed by the table's name. The
// date here is padded, 20110504, unlike the one in the file name.
const QString kHeadRest = QStringLiteral("10701||8000||โรงพยาบาลบ้านนาเดิม||นครศรีธรรมราช||ผู้รับผิดชอบ||20110504");

// Every line, the last one included, ends in CR LF, and the text is in code page 874. An LF inside
// a value passes through as it is, which the D1 test relies on.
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
    // The closing sign makes the number of "@" equal to the number of fields: a and b become a@b@.
    // The tests that count signs or take the last field but one depend on this.
    return values.join(QLatin1Char('@')) + QLatin1Char('@');
}

// Stands for a run of empty fields: fields(blanks(2)) gives @@, so a long record can be written by
// the size of its gaps.
QStringList blanks(int n)
{
    return QStringList(n, QString());
}

// Compares as text first, for a readable failure, then byte for byte.
#define EXPECT_FILE(actualBytes, expectedBytes)                                                           \
    do {                                                                                                   \
        const QByteArray a_ = (actualBytes);                                                               \
        const QByteArray e_ = (expectedBytes);                                                             \
        EXPECT_EQ(cp874::decode(a_).toStdString(), cp874::decode(e_).toStdString());                       \
        EXPECT_EQ(a_, e_);                                                                                 \
    } while (0)

// A file that cannot be opened gives a text no export would write, so a missing file fails a
// comparison visibly instead of passing for an empty one.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

} // namespace

// Sets up a school's folder at the fixed time and offers helpers to seed rows, run an export and
// read the marks back. Tests that need another moment set the clock again before they run.
class SchoolExportTest : public ProgramFolderFixture {
protected:
    void SetUp() override
    {
        ProgramFolderFixture::SetUp();
        setUpInstallation();
        Clock::setFixed(kNow);
    }

    QString exportPath(const QString& name) const { return path(QStringLiteral("Export/") + name); }
    QString historyPath(const QString& name) const { return path(QStringLiteral("ExportHistory/") + name); }

    // Without a chosenDate the run is a new export. A test that sets chosenDate turns it into a
    // re-send of the rows last sent on that day. The period ends up as the tail of each record's
    // stamp: 3 gives 201105043.
    SchoolExportOptions options(const QString& period = QStringLiteral("3")) const
    {
        SchoolExportOptions o;
        o.period = period;
        o.exportDate = QDate(2011, 5, 4);
        o.programmeYear = QStringLiteral("2554");
        return o;
    }

    // A new exporter is made for each call, so what a later run knows of an earlier one comes from
    // the database and the two folders.
    SchoolExportResult run(const SchoolExportOptions& o)
    {
        SchoolExport exporter(mainDb(), SchoolExport::exportFolder(), SchoolExport::historyFolder());
        return exporter.run(o);
    }

    // A pupil's general history; the given columns override the defaults.
    void pupil(const QString& pid, const QString& columns = {}, const QVariantList& values = {})
    {
        // names and given run in parallel: position i of one belongs to position i of the other,
        // and both the override and the append below keep them in step.
        QStringList names{"PatientName", "School", "years", "ExportFlag", "FlagDelete"};
        QVariantList given{QStringLiteral("ด.ช. ทดสอบ"), QStringLiteral("โรงเรียนทดสอบ"), "2554", 0, "1"};
        // The split is on a comma and one space, so columns must be written exactly that way, with
        // one entry in values for each name.
        const QStringList extra = columns.isEmpty() ? QStringList() : columns.split(QStringLiteral(", "));
        for (int i = 0; i < extra.size(); ++i) {
            const int at = names.indexOf(extra.at(i));
            if (at >= 0) {
                given[at] = values.at(i);
            } else {
                names << extra.at(i);
                given << values.at(i);
            }
        }
        // PID has the first placeholder and each name adds one more: the five defaults alone make
        // six in all. The values are joined in the same order, PID first.
        sql(QStringLiteral("INSERT INTO GeneralHistory (PID, %1) VALUES (?%2)")
                .arg(names.join(QStringLiteral(", ")), QString(QStringLiteral(", ?")).repeated(names.size())),
            QVariantList{pid} + given);
    }

    // Fills the four tables with rows that should go out and rows that should not. A new export of
    // programme year 2554 is to write one general history, one examination, three teeth and two
    // treatment-plan items; each other row differs from a written one in its year, its flags or
    // its count.
    void seedNewExport()
    {
        // Written: trimmed values, Null fields, a time of day, CR LF, a lone CR
        // and TAB inside values (gone), a lone LF (kept).
        sql(QStringLiteral(
                "INSERT INTO GeneralHistory (PID, RecordDate, PatientName, PatientAge, BirthDate, PatientGender, School, "
                "SchoolCode, SchoolClass, S_Tel, P_Address, P_Moo, P_Soi, P_Road, P_Tambon, P_Amphur, P_Province, P_Zip, "
                "ExamDate, ParentName, PatientPhone, [16], [26], [36], [46], Scaling, Filling, Extraction, Exam_Fname, "
                "Exam_Lname, CUP_ID, Dent_ID, Modify_Date, Modify_By, UserName, Cup_Code, ExportFlag, ExportDate, [17], "
                "[27], [37], [47], years, FlagDelete) VALUES ('1234567890123', '2011-05-02', '  ด.ญ. สมใจ ใจดี ', 7, "
                "'2004-01-15', 'F', 'โรงเรียนบ้านนา', '101', '1', NULL, '12\r\n3', '4\r', 'ซอย\nหนึ่ง', 'ถนน\tสุข', 'ท่างิ้ว', "
                "'เมือง', 'นครศรีธรรมราช', '80000', '2011-05-02', 'นาย ก', '0-7531-1234', '2', '1', '0', '2', 1, 0, 0, "
                "'สมชาย', 'ฟันดี', '10701', 'ท.1234', '2011-05-02 10:15:30', 'admin', 'admin', '10701', 0, NULL, NULL, "
                "NULL, NULL, '1', '2554', '1')"));
        // Not written: withdrawn, another programme year, already sent.
        pupil(QStringLiteral("2000000000001"), QStringLiteral("FlagDelete"), {QStringLiteral("0")});
        pupil(QStringLiteral("2000000000002"), QStringLiteral("years"), {QStringLiteral("2553")});
        pupil(QStringLiteral("2000000000003"), QStringLiteral("ExportFlag, ExportDate"), {1, QStringLiteral("2011-04-01")});

        // Yes/No values 1, 0, Null (never stored, as OHI always is) and -1.
        sql(QStringLiteral(
            "INSERT INTO ToothExamination (PID, ExamDate, UserName, Cup_Code, RecordDate, [18], [17], [16], [15], [14], "
            "[13], [12], [11], [21], [22], [23], [24], [25], [26], [27], [28], [38], [37], [36], [35], [34], [33], [32], "
            "[31], [41], [42], [43], [44], [45], [46], [47], [48], TopicalFluoride, Food, CleanTooth, OHI, ExportFlag, "
            "years, FlagDelete) VALUES ('1234567890123', '2011-05-02', 'admin ', '10701', '2011-05-02 08:00:00', "
            "'0', '0', '2', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '1', '0', '0', '0', '0', '0', '0', '0', "
            "'0', '0', '0', '0', '0', '0', '0', '0', '0', '0', NULL, 1, 0, NULL, -1, 0, '2554', '1')"));
        // An examination of another programme year, which has to stay unsent with its count at 0.
        sql(QStringLiteral("INSERT INTO ToothExamination (PID, ExportFlag, years, FlagDelete) "
                           "VALUES ('2000000000002', 0, '2553', '1')"));

        // The six placeholders are the tooth number, VivirozHistory, ExportFlag, ExportDate, years
        // and FlagDelete. The rows below show that the year is handled differently by kind: a new
        // tooth goes out whatever its year, a re-sealed one only in the programme year and only
        // while its count is 1.
        const QString viviroz = QStringLiteral(
            "INSERT INTO VivirozHistory (PatientPID, ArtID, ToothNumber, DentistName, PermitNo, ClinicName, ClinicCode, "
            "VivirozDate, VivirozHistory, PayFlag, UserName, Cup_Code, ExportFlag, ExportDate, years, FlagDelete) "
            "VALUES ('1234567890123', 'ท.1234', ?, 'ทพ.สมชาย ', '1234', 'คลินิกโรงเรียน', '001', '2011-05-03', ?, NULL, "
            "'admin', '10701', ?, ?, ?, ?)");
        sql(viviroz, {"16", "1", 0, QVariant(), "2554", "1"}); // new
        sql(viviroz, {"26", "2", 1, "2011-04-01", "2554", "1"}); // re-sealed, sent once
        sql(viviroz, {"36", "1", 0, QVariant(), "2553", "1"}); // new, earlier year: sent as well
        sql(viviroz, {"46", "1", 0, QVariant(), "2554", "0"}); // withdrawn
        sql(viviroz, {"17", "2", 1, "2011-04-01", "2553", "1"}); // re-sealed of another year
        sql(viviroz, {"27", "2", 2, "2011-04-01", "2554", "1"}); // re-sealed, sent twice

        // The placeholders are the tooth, Scaling, CompleteCase, CompleteDate, Filling_History,
        // Years and ExportFlag. The rows get the IDs 1 to 4 in this order, and the check of their
        // marks lists them by ID.
        const QString filling = QStringLiteral(
            "INSERT INTO Filling_History (PID, Cup_Code, SchoolClass, Operate_Date, Operator, ToothNumber_Filling, "
            "Scaling, CompleteCase, CompleteDate, Filling_History, Years, ExportFlag) "
            "VALUES ('1234567890123', '10701', '1', '2011-05-03', 'admin', ?, ?, ?, ?, ?, ?, ?)");
        sql(filling, {"36", QVariant(), QVariant(), QVariant(), "1", "2554", 0});
        sql(filling, {QVariant(), "1", "1", "2011-05-03", QVariant(), "2554", 0});
        sql(filling, {"46", QVariant(), QVariant(), QVariant(), QVariant(), "2553", 0}); // another year
        sql(filling, {"16", QVariant(), QVariant(), QVariant(), QVariant(), "2554", 1}); // sent
    }

    // Returned as a QVariant, so that a Null count stays distinct from 0.
    QVariant flag(const QString& table, const QString& where) const
    {
        return value(QStringLiteral("SELECT ExportFlag FROM %1 WHERE %2").arg(table, where));
    }
    QVariant day(const QString& table, const QString& where) const
    {
        return value(QStringLiteral("SELECT ExportDate FROM %1 WHERE %2").arg(table, where));
    }
};

TEST_F(SchoolExportTest, NewExportWritesTheFourFilesByteForByteAndMarksWhatItWrote)
{
    seedNewExport();
    const SchoolExportResult result = run(options());

    // The names stand at fixed places, D1 to D4, and the place of a file that was not written
    // holds an empty string.
    EXPECT_EQ(result.fileNames, QStringList({kBase + "D1", kBase + "D2", kBase + "D3", kBase + "D4"}));

    // Dates are written without leading zeros in the Buddhist year, which is 543 ahead: 2011-05-02
    // becomes 2/5/2554. ExportFlag goes out as it stood before this run, 0, while the date beside
    // it is already the day of this export. The record closes with the stamp, 2011 05 04 and
    // period 3.
    const QByteArray d1 = fileBytes(
        {QStringLiteral("D1") + kHeadRest + QStringLiteral("GeneralHistory"),
         QStringLiteral("1234567890123@2/5/2554@ด.ญ. สมใจ ใจดี@7@15/1/2547@F@โรงเรียนบ้านนา@101@1@@123@4@ซอย\nหนึ่ง@ถนนสุข@"
                        "ท่างิ้ว@เมือง@นครศรีธรรมราช@80000@2/5/2554@นาย ก@0-7531-1234@2@1@0@2@True@0@0@สมชาย@ฟันดี@10701@"
                        "ท.1234@2/5/2554 10:15:30@admin@admin@10701@0@4/5/2554@@@@1@201105043@"),
         QStringLiteral("ส่งข้อมูลรวมทั้งสิ้น 1 ราย")});
    // Unlike D1, this file keeps the space at the end of "admin ". The four Yes/No values 1, 0,
    // Null and -1 come out as True, False, False and True, while the Null tooth 48 stays an empty
    // field. The trailer's wording is also slightly shorter than in the other three files.
    const QByteArray d2 = fileBytes(
        {QStringLiteral("D2") + kHeadRest + QStringLiteral("ToothExamination"),
         QStringLiteral("1234567890123@2/5/2554@admin @10701@2/5/2554 8:00:00@0@0@2@0@0@0@0@0@0@0@0@0@0@1@0@0@"
                        "0@0@0@0@0@0@0@0@0@0@0@0@0@0@0@@True@False@False@True@0@4/5/2554@201105043@"),
         QStringLiteral("ส่งข้อมูลทั้งสิ้น 1 ราย")});
    // The three gaps are the tooth number, VivirozHistory and the count before this run, which is
    // why tooth 26 shows 1 here although its row is marked 2 afterwards. The dentist's name keeps
    // its trailing space.
    const QString tooth = QStringLiteral("1234567890123@ท.1234@%1@ทพ.สมชาย @1234@คลินิกโรงเรียน@001@3/5/2554@%2@@admin@"
                                         "10701@%3@4/5/2554@201105043@");
    const QByteArray d3 = fileBytes({QStringLiteral("D3") + kHeadRest + QStringLiteral("VivirozHistory"),
                                     tooth.arg("16", "1", "0"), tooth.arg("26", "2", "1"), tooth.arg("36", "1", "0"),
                                     QStringLiteral("ส่งข้อมูลรวมทั้งสิ้น 3 ราย")});
    // Both records have 26 fields: 6 + 4 + 1 + 13 + 2 for the filled tooth and 10 + 14 + 2 for the
    // scaling. Scaling and CompleteCase are written here as stored, 1, and not as True the way
    // Scaling is in D1.
    const QByteArray d4 = fileBytes(
        {QStringLiteral("D4") + kHeadRest + QStringLiteral("FillingHistory"),
         fields(QStringList{"1234567890123", "10701", "1", "3/5/2554", "admin", "36"} + blanks(4) + QStringList{"1"}
                + blanks(13) + QStringList{"4/5/2554", "201105043"}),
         fields(QStringList{"1234567890123", "10701", "1", "3/5/2554", "admin", "", "", "1", "1", "3/5/2554"}
                + blanks(14) + QStringList{"4/5/2554", "201105043"}),
         QStringLiteral("ส่งข้อมูลรวมทั้งสิ้น 2 ราย")});
    const QByteArray expected[] = {d1, d2, d3, d4};
    // The copy in ExportHistory has to equal the file in Export byte for byte, as later runs treat
    // both under the same name.
    for (int i = 0; i < 4; ++i) {
        EXPECT_FILE(readAll(exportPath(result.fileNames[i])), expected[i]);
        EXPECT_EQ(readAll(historyPath(result.fileNames[i])), expected[i]) << i + 1;
    }
    // The code page itself, not only our codec: "ราย" and CR LF close the trailer.
    EXPECT_TRUE(readAll(exportPath(kBase + "D1")).endsWith(" 1 \xC3\xD2\xC2\r\n"));

    // Marks: written rows counted once more, with the program's local day.
    EXPECT_EQ(flag("GeneralHistory", "PID = '1234567890123'"), 1);
    // The date is stored in the ISO form of the common era, 2011-05-04, although the file shows
    // 4/5/2554.
    EXPECT_EQ(day("GeneralHistory", "PID = '1234567890123'"), "2011-05-04");
    EXPECT_EQ(flag("GeneralHistory", "PID = '2000000000001'"), 0);
    EXPECT_EQ(flag("GeneralHistory", "PID = '2000000000002'"), 0);
    EXPECT_EQ(flag("GeneralHistory", "PID = '2000000000003'"), 1);
    EXPECT_EQ(day("GeneralHistory", "PID = '2000000000003'"), "2011-04-01");
    EXPECT_EQ(flag("ToothExamination", "PID = '1234567890123'"), 1);
    EXPECT_EQ(flag("ToothExamination", "PID = '2000000000002'"), 0);
    // Teeth 16, 26 and 36 were written, so each count is one higher than it was seeded: 0 to 1, 1
    // to 2 and 0 to 1. The withdrawn 46, the 17 of another year and the 27 already sent twice keep
    // theirs.
    const std::pair<const char*, int> teeth[] = {{"16", 1}, {"26", 2}, {"36", 1}, {"46", 0}, {"17", 1}, {"27", 2}};
    for (const auto& [number, count] : teeth)
        EXPECT_EQ(flag("VivirozHistory", QStringLiteral("ToothNumber = '%1'").arg(number)), count) << number;
    EXPECT_EQ(day("VivirozHistory", "ToothNumber = '26'"), "2011-05-04");
    // In the order of the IDs: the two written items go from 0 to 1, the one of 2553 stays at 0,
    // and the one sent earlier stays at its old 1.
    EXPECT_EQ(value("SELECT group_concat(ExportFlag, ',') FROM (SELECT ExportFlag FROM Filling_History ORDER BY ID)"),
              "1,1,0,1");

    EXPECT_EQ(result.summary,
              QStringLiteral("ส่งออกข้อมูล\r\n1. Viviroz (ข้อมูลทั่วไป) งวดที่ 3 ชื่อแฟ้ม ") + kBase
                  + QStringLiteral("D1 เรียบร้อยแล้ว \r\n2. Viviroz (ข้อมูลการตรวจฟัน) งวดที่ 3 ชื่อแฟ้ม ") + kBase
                  + QStringLiteral("D2 เรียบร้อยแล้ว \r\n3. Viviroz งวดที่ 3 ชื่อแฟ้ม ") + kBase
                  + QStringLiteral("D3 เรียบร้อยแล้ว \r\n4. Viviroz (Filling) งวดที่ 3 ชื่อแฟ้ม ") + kBase
                  + QStringLiteral("D4 เรียบร้อยแล้ว \r\n(ชื่อไฟล์+ปี+เดือน+วันที่ส่งข้อมูล+เวลา(ชั่วโมง)+นาที)"));

    // A later new export (a minute on) finds nothing of these rows but the
    // re-sealed tooth of this year that has now gone out twice: nothing.
    Clock::setFixed(kNow.addSecs(60));
    const SchoolExportResult second = run(options());
    // The rows written before now have a count of 1 and are no longer new, and tooth 26 has
    // reached 2 like tooth 27. With no row left in any table, no file is named.
    EXPECT_EQ(second.fileNames, QStringList({"", "", "", ""}));
    // The D1 line stays in the summary with an empty name, which leaves two spaces before the next
    // word. The lines for D2 to D4 are left out when there is no such file.
    EXPECT_EQ(second.summary, QStringLiteral("ส่งออกข้อมูล\r\n1. Viviroz (ข้อมูลทั่วไป) งวดที่ 3 ชื่อแฟ้ม  เรียบร้อยแล้ว "
                                             "\r\n(ชื่อไฟล์+ปี+เดือน+วันที่ส่งข้อมูล+เวลา(ชั่วโมง)+นาที)"));
}

// In a re-send the rows are found by their ExportDate and the count does not decide, so a Null
// count goes along. The programme year and FlagDelete still apply: of the five pupils only the
// first two are written.
TEST_F(SchoolExportTest, ResendOfAPastDayWritesThatDaysRowsAndCountsNullAsNone)
{
    const QString past = QStringLiteral("2011-04-20");
    pupil(QStringLiteral("3000000000001"), QStringLiteral("ExportFlag, ExportDate"), {1, past});
    pupil(QStringLiteral("3000000000002"), QStringLiteral("ExportFlag, ExportDate"), {QVariant(), past});
    pupil(QStringLiteral("3000000000003"), QStringLiteral("ExportFlag, ExportDate, years"), {1, past, "2553"});
    pupil(QStringLiteral("3000000000004"), QStringLiteral("ExportFlag, ExportDate, FlagDelete"), {1, past, "0"});
    pupil(QStringLiteral("3000000000005"), QStringLiteral("ExportFlag"), {0}); // new, not part of a re-send
    // Only tooth 16 carries the chosen day. Tooth 26 has never been sent, so it must wait for a
    // new export even though it belongs to the same pupil and year.
    sql(QStringLiteral("INSERT INTO VivirozHistory (PatientPID, ToothNumber, VivirozHistory, ExportFlag, ExportDate, "
                       "years, FlagDelete) VALUES ('3000000000001', '16', '2', 1, ?, '2554', '1'), "
                       "('3000000000001', '26', '1', 0, NULL, '2554', '1')"),
        {past});
    // The first item has a Null count but the right day and year, so it goes out; the second fails
    // on its year alone.
    sql(QStringLiteral("INSERT INTO Filling_History (PID, ToothNumber_Filling, Years, ExportFlag, ExportDate) "
                       "VALUES ('3000000000002', '36', '2554', NULL, ?), ('3000000000002', '46', '2553', 1, ?)"),
        {past, past});

    SchoolExportOptions o = options(QStringLiteral("7"));
    o.chosenDate = QDate(2011, 4, 20);
    const SchoolExportResult result = run(o);
    // No examination was seeded, so the second place is empty while D3 and D4 keep theirs.
    EXPECT_EQ(result.fileNames, QStringList({kBase + "D1", "", kBase + "D3", kBase + "D4"}));

    // Builds a D1 record of 43 fields: 7 + 18 + 1 + 10 + 2 + 4 + 1. The caller varies only the PID
    // and the count, which stands just before the export date.
    auto line = [](const QString& pid, const QString& count) {
        // Scaling (field 25) is a Yes/No value: never stored here, so False.
        return fields(QStringList{pid, "", "ด.ช. ทดสอบ", "", "", "", "โรงเรียนทดสอบ"} + blanks(18)
                      + QStringList{"False"} + blanks(10) + QStringList{count, "4/5/2554"} + blanks(4)
                      + QStringList{"201105047"});
    };
    // The Null count of the second pupil is written as an empty field, not as 0, though marking
    // the row counts it as none.
    EXPECT_FILE(readAll(exportPath(kBase + "D1")),
              fileBytes({QStringLiteral("D1") + kHeadRest + QStringLiteral("GeneralHistory"),
                         line("3000000000001", "1"), line("3000000000002", ""),
                         QStringLiteral("ส่งข้อมูลรวมทั้งสิ้น 2 ราย")}));
    EXPECT_FILE(readAll(exportPath(kBase + "D3")),
              fileBytes({QStringLiteral("D3") + kHeadRest + QStringLiteral("VivirozHistory"),
                         fields(QStringList{"3000000000001", "", "16"} + blanks(5) + QStringList{"2"} + blanks(3)
                                + QStringList{"1", "4/5/2554", "201105047"}),
                         QStringLiteral("ส่งข้อมูลรวมทั้งสิ้น 1 ราย")}));
    EXPECT_FILE(readAll(exportPath(kBase + "D4")),
              fileBytes({QStringLiteral("D4") + kHeadRest + QStringLiteral("FillingHistory"),
                         fields(QStringList{"3000000000002"} + blanks(4) + QStringList{"36"} + blanks(18)
                                + QStringList{"4/5/2554", "201105047"}),
                         QStringLiteral("ส่งข้อมูลรวมทั้งสิ้น 1 ราย")}));

    // The count goes up by one from what was stored: 1 becomes 2, and Null is taken as 0 and
    // becomes 1. The pupils left out keep both their count and their old date.
    EXPECT_EQ(flag("GeneralHistory", "PID = '3000000000001'"), 2);
    EXPECT_EQ(flag("GeneralHistory", "PID = '3000000000002'"), 1);
    EXPECT_EQ(day("GeneralHistory", "PID = '3000000000002'"), "2011-05-04");
    EXPECT_EQ(flag("GeneralHistory", "PID = '3000000000003'"), 1);
    EXPECT_EQ(day("GeneralHistory", "PID = '3000000000003'"), past);
    EXPECT_EQ(flag("GeneralHistory", "PID = '3000000000004'"), 1);
    EXPECT_EQ(flag("GeneralHistory", "PID = '3000000000005'"), 0);
    EXPECT_EQ(flag("VivirozHistory", "ToothNumber = '16'"), 2);
    EXPECT_EQ(flag("VivirozHistory", "ToothNumber = '26'"), 0);
    EXPECT_EQ(flag("Filling_History", "ToothNumber_Filling = '36'"), 1);
    EXPECT_EQ(flag("Filling_History", "ToothNumber_Filling = '46'"), 1);
}

// Marking gives a row today's date, which here is also the day the rows are chosen by, so a marked
// row still fits the selection. Each must be counted once all the same: 2 becomes 3 and Null
// becomes 1, where a second pass would leave 4 and 2.
TEST_F(SchoolExportTest, ResendOfTodayMarksEachRowOnce)
{
    pupil(QStringLiteral("4000000000001"), QStringLiteral("ExportFlag, ExportDate"), {2, "2011-05-04"});
    pupil(QStringLiteral("4000000000002"), QStringLiteral("ExportFlag, ExportDate"), {QVariant(), "2011-05-04"});
    SchoolExportOptions o = options();
    o.chosenDate = QDate(2011, 5, 4);
    run(o);
    EXPECT_EQ(flag("GeneralHistory", "PID = '4000000000001'"), 3);
    EXPECT_EQ(flag("GeneralHistory", "PID = '4000000000002'"), 1);
}

TEST_F(SchoolExportTest, StampsAndNamesTakeTheirDatesAsEachFileKindDoes)
{
    // Run on 2 January 2012 with the export date still on 28 December 2011.
    Clock::setFixed(QDateTime(QDate(2012, 1, 2), QTime(14, 7)));
    // One new row in each of the four tables is enough to have all four files written.
    pupil(QStringLiteral("5000000000001"));
    sql(QStringLiteral("INSERT INTO ToothExamination (PID, ExportFlag, years, FlagDelete) VALUES ('5', 0, '2554', '1')"));
    sql(QStringLiteral("INSERT INTO VivirozHistory (PatientPID, ExportFlag, years, FlagDelete) VALUES ('5', 0, '2554', '1')"));
    sql(QStringLiteral("INSERT INTO Filling_History (PID, ExportFlag, Years) VALUES ('5', 0, '2554')"));
    SchoolExportOptions o = options(QStringLiteral("12"));
    o.exportDate = QDate(2011, 12, 28);
    const SchoolExportResult r = run(o);
    // The digits after 8000 and the 1 are year, month, day, hour and minute. All four names take 2
    // January, 14:07 from the clock, giving 1, 2, 14 and 7, but D1 takes its year from the export
    // date, 2011, and the others take today's, 2012.
    EXPECT_EQ(r.fileNames, QStringList({"Viviroz107018000120111214" "7D1", "Viviroz107018000120121214" "7D2",
                                        "Viviroz107018000120121214" "7D3", "Viviroz107018000120121214" "7D4"}));
    auto lastField = [&](int i) {
        const QStringList lines = cp874::decode(readAll(exportPath(r.fileNames[i]))).split("\r\n");
        return lines.at(1).section(QLatin1Char('@'), -2, -2);
    };
    EXPECT_EQ(lastField(0), "2011010212"); // export date's year, January below October, today's day
    EXPECT_EQ(lastField(1), "2012010212"); // today
    EXPECT_EQ(lastField(2), "2011012812"); // export date's year and day, today's month
    // D4 follows the same rule as D3: year 2011 and day 28 from the export date, month 01 from
    // today, then period 12.
    EXPECT_EQ(lastField(3), "2011012812");
}

// The "@" separates fields, so one inside the period would add a field to every record that
// carries the stamp. The typed 1@ has to arrive in the stamp as a plain 1.
TEST_F(SchoolExportTest, ATypedAtSignInThePeriodDoesNotSplitTheRecords)
{
    pupil(QStringLiteral("5000000000002"));
    sql(QStringLiteral("INSERT INTO VivirozHistory (PatientPID, ExportFlag, years, FlagDelete) VALUES ('5', 0, '2554', '1')"));
    const SchoolExportResult r = run(options(QStringLiteral("1@")));
    // Places 0 and 2 are D1 and D3, the two kinds seeded here.
    for (int i : {0, 2}) {
        const QString record = cp874::decode(readAll(exportPath(r.fileNames[i]))).split("\r\n").at(1);
        // One sign for each field: 43 in a D1 record and 15 in a D3 record. A sign let through
        // from the period would make it 44 or 16.
        EXPECT_EQ(record.count(QLatin1Char('@')), i == 0 ? 43 : 15) << record.toStdString();
        EXPECT_TRUE(record.endsWith(QStringLiteral("@201105041@"))) << record.toStdString();
    }
}

TEST_F(SchoolExportTest, ProgressEveryHundredRowsAndAfterTheLast)
{
    // With 250 rows the end does not fall on a full hundred, so the last caption can only come
    // from the report after the final row.
    for (int i = 0; i < 250; ++i)
        pupil(QStringLiteral("6%1").arg(i, 12, 10, QLatin1Char('0')));
    QStringList captions;
    SchoolExportOptions o = options();
    // The callback writes into captions by reference, so the list must outlive the run.
    o.progress = [&](const QString& text) { captions << text; };
    run(o);
    EXPECT_EQ(captions, QStringList({"ข้อมูลทั่วไป 100 จาก 250", "ข้อมูลทั่วไป 200 จาก 250", "ข้อมูลทั่วไป 250 จาก 250"}));
    // The trailer has to give the true number of records, not the last full hundred.
    EXPECT_TRUE(cp874::decode(readAll(exportPath(kBase + "D1"))).endsWith("ส่งข้อมูลรวมทั้งสิ้น 250 ราย\r\n"));
    EXPECT_EQ(value("SELECT count(*) FROM GeneralHistory WHERE ExportFlag = 1 AND ExportDate = '2011-05-04'"), 250);
}

TEST_F(SchoolExportTest, AFailedRunMarksNothingAndLeavesNoFileBehind)
{
    // The seed has rows for all four files, so the run gets through two tables before it reaches
    // the one that will refuse its marks.
    seedNewExport();
    // The D3 marking fails after D1 and D2 are complete and D3 is half written.
    sql(QStringLiteral("CREATE TRIGGER NoMark BEFORE UPDATE ON VivirozHistory BEGIN SELECT RAISE(ABORT, 'ล็อก'); END"));
    EXPECT_THROW(run(options()), Db::Error);

    // D1 and D2 were already complete when the run failed, yet they must go too, from both
    // folders. A file left behind would hold rows that the database still counts as unsent.
    EXPECT_TRUE(QDir(path("Export")).isEmpty());
    EXPECT_TRUE(QDir(path("ExportHistory")).isEmpty());
    // The marks of the earlier tables are undone together with the failed one: the count is back
    // at 0 and the date at Null, so the next new export picks the rows up again.
    EXPECT_EQ(flag("GeneralHistory", "PID = '1234567890123'"), 0);
    EXPECT_TRUE(day("GeneralHistory", "PID = '1234567890123'").isNull());
    EXPECT_EQ(flag("ToothExamination", "PID = '1234567890123'"), 0);

    // Nothing is held open: the same run succeeds at once, in the same minute.
    sql(QStringLiteral("DROP TRIGGER NoMark"));
    const SchoolExportResult r = run(options());
    // The plain name, with no number added, shows that the failed run left no file that would have
    // to be moved aside.
    EXPECT_EQ(r.fileNames.at(2), kBase + "D3");
    EXPECT_EQ(flag("GeneralHistory", "PID = '1234567890123'"), 1);
}

TEST_F(SchoolExportTest, AnEarlierFileOfTheSameNameIsKeptUnderANameOfItsOwnAndTheSummarySaysSo)
{
    // Names join month, day, hour and minute without leading zeros: 11
    // January and 1 November at 10:05 give one name, as does the same
    // minute twice.
    const QString base = QStringLiteral("Viviroz10701800012011111105");
    const QDateTime moments[] = {QDateTime(QDate(2011, 1, 11), QTime(10, 5)),
                                 QDateTime(QDate(2011, 11, 1), QTime(10, 5, 10)),
                                 QDateTime(QDate(2011, 11, 1), QTime(10, 5, 50))};
    // Holds what each run wrote, read before the next run can rename it, so that the contents can
    // be matched to the final names below.
    QList<QByteArray> sent;
    QStringList summaries;
    for (int i = 0; i < 3; ++i) {
        // Each run needs a pupil of its own: those of the earlier runs are marked as sent and
        // would leave a new export with nothing to write.
        pupil(QStringLiteral("700000000000%1").arg(i + 1));
        Clock::setFixed(moments[i]);
        SchoolExportOptions o = options();
        o.exportDate = moments[i].date();
        if (i == 2) // the earlier file already carried away from Export
            QFile::remove(exportPath(base + "D1"));
        const SchoolExportResult r = run(o);
        EXPECT_EQ(r.fileNames, QStringList({base + "D1", "", "", ""})) << i;
        sent << readAll(historyPath(base + "D1"));
        summaries << r.summary;
    }
    // The newest file always takes the plain name here and the older one moves aside. Export has
    // no _2D1, because the second run's file was removed from it before the third run.
    EXPECT_EQ(QDir(path("Export")).entryList(QDir::Files, QDir::Name), QStringList({base + "D1", base + "_1D1"}));
    EXPECT_EQ(QDir(path("ExportHistory")).entryList(QDir::Files, QDir::Name),
              QStringList({base + "D1", base + "_1D1", base + "_2D1"}));
    // The number follows the order of the renames: _1 is the first run's file in both folders, _2
    // is the second run's, and the plain name is left with the third.
    EXPECT_EQ(readAll(historyPath(base + "_1D1")), sent[0]);
    EXPECT_EQ(readAll(exportPath(base + "_1D1")), sent[0]);
    EXPECT_EQ(readAll(historyPath(base + "_2D1")), sent[1]);
    EXPECT_EQ(readAll(exportPath(base + "D1")), sent[2]);
    for (int i = 0; i < 3; ++i) {
        // The "@" after the number makes sure the PID fills its whole field.
        EXPECT_TRUE(cp874::decode(sent[i]).contains(QStringLiteral("700000000000%1@").arg(i + 1))) << i;
        // A count of 1 for each pupil shows that renaming a file does not touch the marks, nor
        // does a later run send its rows again.
        EXPECT_EQ(flag("GeneralHistory", QStringLiteral("PID = '700000000000%1'").arg(i + 1)), 1);
    }

    // All three summaries begin with this text, because every run writes its own file under the
    // same plain name.
    const QString head = QStringLiteral("ส่งออกข้อมูล\r\n1. Viviroz (ข้อมูลทั่วไป) งวดที่ 3 ชื่อแฟ้ม ") + base
        + QStringLiteral("D1 เรียบร้อยแล้ว \r\n(ชื่อไฟล์+ปี+เดือน+วันที่ส่งข้อมูล+เวลา(ชั่วโมง)+นาที)");
    const QString intro = QStringLiteral("\r\nแฟ้มชื่อเดียวกันที่ส่งออกไว้ก่อนหน้านี้ ได้เปลี่ยนชื่อเพื่อเก็บไว้ดังนี้");
    // This closing note matters because the rows in a renamed file are already marked: a new
    // export will not write them again, so that file has to be sent too if it has not gone yet.
    const QString outro =
        QStringLiteral("\r\nข้อมูลในแฟ้มที่เปลี่ยนชื่อบันทึกว่าส่งออกแล้ว หากยังไม่ได้ส่งแฟ้มนั้น กรุณาส่งแฟ้มนั้นไปด้วย");
    EXPECT_EQ(summaries[0], head);
    EXPECT_EQ(summaries[1], head + intro + QStringLiteral("\r\n- แฟ้ม ") + base + QStringLiteral("D1 เปลี่ยนชื่อเป็น ")
                                + base + QStringLiteral("_1D1 (โฟลเดอร์ Export และ ExportHistory)") + outro);
    // The third run found a file of that name only in ExportHistory, so only that folder is named.
    // The number is 2 because _1D1 is already taken there.
    EXPECT_EQ(summaries[2], head + intro + QStringLiteral("\r\n- แฟ้ม ") + base + QStringLiteral("D1 เปลี่ยนชื่อเป็น ")
                                + base + QStringLiteral("_2D1 (โฟลเดอร์ ExportHistory)") + outro);
}

// Both folders are needed, so each is taken away in turn while the other stays. The refusal has to
// come before the first file or mark.
TEST_F(SchoolExportTest, AMissingFolderIsRefusedBeforeAnythingIsWrittenOrMarked)
{
    for (const char* folder : {"Export", "ExportHistory"}) {
        pupil(QStringLiteral("8000000000001"));
        ASSERT_TRUE(QDir(path(folder)).removeRecursively());
        // The refusal is an ExportRefused with a message naming the folder, not a database error.
        // If run() returns normally, FAIL() ends the test at that point.
        try {
            run(options());
            FAIL() << "not refused";
        } catch (const ExportRefused& e) {
            EXPECT_TRUE(e.message().contains(folder)) << e.message().toStdString();
        }
        EXPECT_EQ(flag("GeneralHistory", "PID = '8000000000001'"), 0);
        // The folder that is still there must be empty, so the run did not start writing to one
        // before it noticed that the other was missing.
        const QString other = QLatin1String(folder) == QLatin1String("Export") ? "ExportHistory" : "Export";
        EXPECT_TRUE(QDir(path(other)).isEmpty());
        // Puts the folder back and then empties the table, so the second round starts from the
        // same state and can insert the same PID.
        ASSERT_TRUE(QDir().mkpath(path(folder)));
        sql(QStringLiteral("DELETE FROM GeneralHistory"));
    }
}

TEST_F(SchoolExportTest, AnOfficeReadsTheD1FileBackColumnByColumn)
{
    seedNewExport();
    // No box of the window holds a line break: the office refuses a value
    // with one, so this pupil's row is as the window would keep it.
    sql(QStringLiteral("UPDATE GeneralHistory SET P_Soi = 'ซอยหนึ่ง' WHERE PID = '1234567890123'"));
    const QString pid = QStringLiteral("1234567890123");
    QStringList columns;
    // The column names come from the database itself, so a column added to the table later is
    // compared as well without a change here.
    for (const QSqlRecord& c : Db::rows(mainDb(), QStringLiteral("PRAGMA table_info(GeneralHistory)")))
        columns << c.value(QStringLiteral("name")).toString();
    // Reads the pupil's row as SQL literals. quote() keeps apart what a plain text comparison
    // would merge: NULL and '', or the number 0 and the text '0'. It reads whichever main database
    // is open, so the same lambda serves the unit first and the office later.
    auto quotedRow = [&] {
        QMap<QString, QString> row;
        for (const QString& c : columns)
            row[c] = value(QStringLiteral("SELECT quote([%1]) FROM GeneralHistory WHERE PID = ?").arg(c), {pid}).toString();
        return row;
    };
    const QMap<QString, QString> unit = quotedRow(); // as it stood before the export
    const SchoolExportResult result = run(options());
    // Read into memory now, because after the switch of folders below path() and the databases no
    // longer serve the same side.
    const QByteArray d1 = readAll(exportPath(result.fileNames.at(0)));

    // A fresh office folder imports the file.
    QTemporaryDir office;
    // Untouched copies of the shipped databases, so that every pupil found afterwards came from
    // the file.
    for (const char* db : {"SystemConfig", "SystemControl"})
        ASSERT_TRUE(QFile::copy(shippedDatabase(QLatin1String(db)), QDir(office.path()).filePath(QLatin1String(db))));
    QDir(office.path()).mkpath(QStringLiteral("ImportHistory"));
    QDir(office.path()).mkpath(QStringLiteral("Import"));
    // The unit's connections are closed before the program folder changes. The folder is set first
    // and the connection strings after it; from then on mainDb() and controlDb() mean the office's
    // files.
    Db::closeAll();
    ProgramState::setProgramFolder(office.path());
    ProgramState::setConnectionStrings();
    setUpInstallation(QStringLiteral("8000X"), QStringLiteral("8000"));
    const QString chosen = QDir(office.path()).filePath(QStringLiteral("Import/") + result.fileNames.at(0));
    {
        // The inner block ends the QFile's life, which flushes and closes it, before the import
        // opens the same path.
        QFile f(chosen);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(d1);
    }
    ImportRequest request;
    request.path = chosen;
    request.fileName = result.fileNames.at(0);
    request.programFolder = office.path();
    request.programmeYear = QStringLiteral("2554");
    request.today = Clock::today();
    // The reader is a temporary and lives to the end of this whole statement, so it is still there
    // while run() uses it. Split into two statements, the reader would need a variable of its own.
    const ImportOutcome outcome = UnitFileImport(ImportD1File(), mainDb(), controlDb()).run(request);
    EXPECT_EQ(outcome.added, 1);
    EXPECT_EQ(outcome.refused, 0);

    // Every column comes back; these differ, and why.
    const QMap<QString, QString> back = quotedRow();
    // Maps a column to its value at the unit and its value at the office, and holds only the
    // columns where the two differ.
    QMap<QString, std::pair<QString, QString>> differences;
    // The version of the file a row came from is the import's own mark.
    for (const QString& c : columns)
        if (unit.value(c) != back.value(c) && c != QLatin1String("ImportVersion"))
            differences[c] = {unit.value(c), back.value(c)};
    // The unit's side was taken before the export, so its own marks are still missing there. The
    // file itself carries ExportFlag as 0, the count before the run, yet the office's row has to
    // hold 1.
    const QMap<QString, std::pair<QString, QString>> expected = {
        // The writer trims D1 values and leaves out CR LF, a lone CR and
        // TAB.
        {"PatientName", {"'  ด.ญ. สมใจ ใจดี '", "'ด.ญ. สมใจ ใจดี'"}},
        {"P_Address", {"'12\r\n3'", "'123'"}},
        {"P_Moo", {"'4\r'", "'4'"}},
        {"P_Road", {"'ถนน\tสุข'", "'ถนนสุข'"}},
        // An empty text field cannot say Null.
        {"S_Tel", {"NULL", "''"}},
        {"17", {"NULL", "''"}},
        {"27", {"NULL", "''"}},
        {"37", {"NULL", "''"}},
        // Sent once, on the day of the export.
        {"ExportFlag", {"0", "1"}},
        {"ExportDate", {"NULL", "'2011-05-04'"}},
    };
    // A column that is not expected looks up a pair of empty strings, so it fails here with its
    // name and both values in the message.
    for (auto it = differences.begin(); it != differences.end(); ++it)
        EXPECT_EQ(it.value(), expected.value(it.key()))
            << it.key().toStdString() << ": " << it.value().first.toStdString() << " -> "
            << it.value().second.toStdString();
    // The loop above cannot notice an expected difference that did not occur; comparing the keys
    // does.
    EXPECT_EQ(differences.keys(), expected.keys());
    // The office folder is a local and is deleted when the test's body ends, which is before
    // TearDown, so its databases have to be closed here.
    Db::closeAll();
}

TEST_F(SchoolExportTest, AnOfficeReadsTheD2ToD4FilesBackColumnByColumnAndACopyIsRefusedWhole)
{
    seedNewExport();
    // Columns no file carries, so that their loss shows.
    sql(QStringLiteral("UPDATE ToothExamination SET SchoolClass = '1', School = 'โรงเรียนบ้านนา'"));
    sql(QStringLiteral("UPDATE VivirozHistory SET RecordDate = '2011-05-03'"));
    // A longer clinic code on one tooth. It is not among the expected differences below, so it has
    // to come back whole.
    sql(QStringLiteral("UPDATE VivirozHistory SET ClinicCode = '1234567' WHERE ToothNumber = '16'"));
    sql(QStringLiteral("UPDATE GeneralHistory SET P_Soi = 'ซอยหนึ่ง' WHERE PID = '1234567890123'"));
    const SchoolExportResult result = run(options());

    // The rows as the unit holds them once sent, "row.column" -> quoted value.
    const std::tuple<const char*, const char*, const char*> tables[] = {
        {"ToothExamination", "PID", "PID = '1234567890123'"},
        {"VivirozHistory", "ToothNumber", "ToothNumber IN ('16', '26', '36') AND PatientPID = '1234567890123'"},
        {"Filling_History", "ID", "ExportDate = '2011-05-04'"},
    };
    // Turns the chosen rows of a table into one map, so that two databases can be compared key by
    // key. The key column must tell the chosen rows apart, or a later row would overwrite an
    // earlier one: a D3 row is known by its tooth, a plan item by its ID.
    auto snapshot = [&](const char* table, const char* key, const char* where) {
        QMap<QString, QString> out;
        QStringList columns;
        for (const QSqlRecord& c : Db::rows(mainDb(), QStringLiteral("PRAGMA table_info(%1)").arg(table)))
            columns << QStringLiteral("quote([%1])").arg(c.value(QStringLiteral("name")).toString());
        const QList<QSqlRecord> rows = Db::rows(
            mainDb(), QStringLiteral("SELECT [%1] AS k_, %2 FROM %3 WHERE %4 ORDER BY [%1]")
                          .arg(key, columns.join(QStringLiteral(", ")), table, where));
        // The first field is the row's key, so the values start at 1. Each of them is named after
        // its expression, such as quote([School]): mid(7) drops the opening quote([ and chopped(2)
        // the closing ]), which leaves School.
        for (const QSqlRecord& r : rows)
            for (int i = 1; i < r.count(); ++i)
                out[r.value(0).toString() + QLatin1Char('.') + r.fieldName(i).mid(7).chopped(2)] = r.value(i).toString();
        return out;
    };
    // Taken after the export, unlike in the D1 test, so the unit's side already has the new marks,
    // and a count that comes back equal needs no entry among the differences.
    QMap<QString, QString> unit[3];
    for (int t = 0; t < 3; ++t)
        unit[t] = snapshot(std::get<0>(tables[t]), std::get<1>(tables[t]), std::get<2>(tables[t]));
    QByteArray files[4];
    for (int i = 0; i < 4; ++i)
        files[i] = readAll(exportPath(result.fileNames.at(i)));

    // A fresh office folder imports the four files, one after another.
    QTemporaryDir office;
    for (const char* db : {"SystemConfig", "SystemControl"})
        ASSERT_TRUE(QFile::copy(shippedDatabase(QLatin1String(db)), QDir(office.path()).filePath(QLatin1String(db))));
    QDir(office.path()).mkpath(QStringLiteral("ImportHistory"));
    QDir(office.path()).mkpath(QStringLiteral("Import"));
    // Snapshots and files are in memory by now, so the unit's databases can be closed and the
    // program pointed at the office.
    Db::closeAll();
    ProgramState::setProgramFolder(office.path());
    ProgramState::setConnectionStrings();
    setUpInstallation(QStringLiteral("8000X"), QStringLiteral("8000"));
    // Writes the four files into the office's Import folder and imports them in the order D1 to
    // D4, giving one text for each: added/refused, or the reason it was turned away.
    auto importAll = [&](const QString& suffix) {
        QStringList counts;
        for (int i = 0; i < 4; ++i) {
            // The suffix goes in before the last two characters, so the name still ends in D1 to
            // D4. The reader is chosen from the name, and a suffix at the very end would hide the
            // kind.
            const QString name = result.fileNames.at(i).chopped(2) + suffix + result.fileNames.at(i).right(2);
            const QString chosen = QDir(office.path()).filePath(QStringLiteral("Import/") + name);
            QFile f(chosen);
            EXPECT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(files[i]);
            // Closed by hand, because f stays in scope for the rest of the round and the import
            // has to find all the bytes on disk.
            f.close();
            ImportRequest request;
            request.path = chosen;
            request.fileName = name;
            request.programFolder = office.path();
            request.programmeYear = QStringLiteral("2554");
            request.today = Clock::today();
            const std::unique_ptr<ImportReader> reader = readerForFileName(name);
            try {
                const ImportOutcome out = UnitFileImport(*reader, mainDb(), controlDb()).run(request);
                counts << QStringLiteral("%1/%2").arg(out.added).arg(out.refused);
            } catch (const ImportError& e) {
                // Only the message about a file imported before is shortened. Any other error goes
                // into the list in full, so the comparison that fails shows what went wrong.
                counts << (e.message().contains(QStringLiteral("เป็นแฟ้มเดียวกับที่นำเข้าไปแล้ว")) ? QStringLiteral("imported before")
                                                                                           : e.message());
            }
        }
        return counts;
    };
    // These match the record counts of the export: 1, 1, 3 and 2, none refused. D1 has to come
    // first, since the examination takes its grade from the pupil's general history.
    EXPECT_EQ(importAll(QString()), QStringList({"1/0", "1/0", "3/0", "2/0"}));

    // Every column comes back; these differ, and why.
    QMap<QString, std::pair<QString, QString>> expected = {
        // Not in a D2 file. (The grade is: the pupil's general history of
        // the examination's day gives it, so it comes back.)
        {"1234567890123.School", {"'โรงเรียนบ้านนา'", "NULL"}},
        // Yes/No: written True or False, so Null is No and any Yes is 1.
        {"1234567890123.CleanTooth", {"NULL", "0"}},
        {"1234567890123.OHI", {"-1", "1"}},
        // An office adds the teeth to its programme year.
        {"36.years", {"'2553'", "'2554'"}},
        // Treatment-plan items carry no export marks: the office's own start at none.
        {"1.ExportFlag", {"1", "0"}},
        {"1.ExportDate", {"'2011-05-04'", "NULL"}},
        {"2.ExportFlag", {"1", "0"}},
        {"2.ExportDate", {"'2011-05-04'", "NULL"}},
    };
    // An empty text field cannot say Null.
    QStringList nullText{"1234567890123.48", "16.PayFlag", "26.PayFlag", "36.PayFlag"};
    for (const char* tooth : {"16", "26", "36"})
        expected[QStringLiteral("%1.RecordDate").arg(tooth)] = {"'2011-05-03'", "NULL"}; // not in a D3 file
    // Columns that are Null in both treatment-plan items. The keys begin with the item's ID: 1 is
    // the filling of tooth 36 and 2 is the scaling.
    const QStringList plan{"Extraction_History", "Scaling_History", "Pulp_Treatment", "ToothNumber_PulpTreatment",
                           "Pulp_History", "TopicalFluoride", "TopicalFluoride_History", "Food", "Food_History",
                           "CleanTooth", "CleanTooth_History", "OHI", "OHI_History", "ToothNumber_Extraction"};
    // Item 1 has no Scaling or CompleteCase, and item 2 has no tooth and no Filling_History, so
    // each gets its own additions. CompleteDate is missing from the list on purpose of the
    // comparison: an empty date has to come back as NULL, not as an empty text.
    for (const QString& c : plan + QStringList{"Scaling", "CompleteCase"})
        nullText << "1." + c;
    for (const QString& c : plan + QStringList{"ToothNumber_Filling", "Filling_History"})
        nullText << "2." + c;
    for (const QString& c : nullText)
        expected[c] = {"NULL", "''"};

    QMap<QString, std::pair<QString, QString>> differences;
    // The plan items need another condition at the office: their ExportDate is NULL there, so the
    // unit's condition would find none of them.
    for (int t = 0; t < 3; ++t) {
        const QMap<QString, QString> back =
            snapshot(std::get<0>(tables[t]), std::get<1>(tables[t]),
                     t == 2 ? "1" : std::get<2>(tables[t])); // the office's own plan items: all of them
        // Equal keys mean the same rows and the same columns on both sides. Without this a row
        // that only the office has would go unnoticed, since the loop walks the unit's keys.
        EXPECT_EQ(back.keys(), unit[t].keys()) << std::get<0>(tables[t]);
        for (auto it = unit[t].begin(); it != unit[t].end(); ++it)
            if (it.value() != back.value(it.key()) && !it.key().endsWith(QLatin1String("ImportVersion")))
                differences[it.key()] = {it.value(), back.value(it.key())};
    }
    for (auto it = differences.begin(); it != differences.end(); ++it)
        EXPECT_EQ(it.value(), expected.value(it.key()))
            << it.key().toStdString() << ": " << it.value().first.toStdString() << " -> "
            << it.value().second.toStdString();
    // As in the D1 test, this catches an expected difference that did not appear.
    EXPECT_EQ(differences.keys(), expected.keys());

    // Copies of the same files, imported again: each refused whole, and
    // nothing logged.
    EXPECT_EQ(importAll(QStringLiteral("_copy")), QStringList(4, QStringLiteral("imported before")));
    // One line for each of the first four imports, with the same totals as above, and none for the
    // copies. D3 and D4 are both logged under type 2, so the order of the rows tells them apart.
    EXPECT_EQ(value("SELECT group_concat(ImportType || ':' || TotalA || '/' || TotalC, ',') FROM "
                    "(SELECT * FROM ImportSummary ORDER BY rowid)"),
              "0:1/0,1:1/0,2:3/0,2:2/0");
    // Closes the office's databases before its temporary folder is deleted at the end of the body.
    Db::closeAll();
}
