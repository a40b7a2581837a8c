// A text a unit's window takes reaches the office as it was typed, also
// one that reads as a date: the pupil's boxes of the examination window,
// typed there, sent by the export window and imported through the office's
// import window, first as examined and then as corrected; and a unit's F2
// whose six fittings carry house numbers that read as dates.
#include "ElderlySamples.h"
#include "SchoolYearFixture.h"

#include "exchange/ElderlyExport.h"
#include "exchange/ImportD1File.h"
#include "exchange/ImportD2File.h"
#include "exchange/ImportF2File.h"
#include "exchange/ImportMessages.h"
#include "exchange/UnitFileImport.h"
#include "elderly/DentureRecords.h"

using namespace SchoolYear;

namespace {

// Grade 1, nothing marked.
const Pupil kPupil{validPid(QStringLiteral("110170077777")), QStringLiteral("เด็กหญิงวันดี ปีใหม่"), QStringLiteral("7"),
                   QStringLiteral("4/3/2562"), QStringLiteral(">>1a0000" "0a000" "1>>" ">>0000a0" "0000" "10>"), {}};

// Each free-text box of the pupil and its examiner, and what is typed
// there: texts that read as dates, with and without a time of day.
const QList<std::pair<QString, QString>> kTyped{
    {QStringLiteral("txtParentName"), QStringLiteral("12/12/2554")},
    {QStringLiteral("txtAddress"), QStringLiteral("1/1/2554")},
    {QStringLiteral("txtSoi"), QStringLiteral("12/12/2554")},
    {QStringLiteral("txtRoad"), QStringLiteral("2/5/2554 10:15:30")},
    {QStringLiteral("txtTambon"), QStringLiteral("1/1/2554")},
    {QStringLiteral("txtAmphur"), QStringLiteral("12/12/2554")},
    {QStringLiteral("txtProvince"), QStringLiteral("1/1/2554")},
    {QStringLiteral("txtExamName"), QStringLiteral("12/12/2554")},
    {QStringLiteral("txtExamLname"), QStringLiteral("1/1/2554")},
};

// The column each box is stored in.
QString columnOf(const QString& box)
{
    static const QMap<QString, QString> columns{
        {QStringLiteral("txtParentName"), QStringLiteral("ParentName")},
        {QStringLiteral("txtAddress"), QStringLiteral("P_Address")},
        {QStringLiteral("txtSoi"), QStringLiteral("P_Soi")},
        {QStringLiteral("txtRoad"), QStringLiteral("P_Road")},
        {QStringLiteral("txtTambon"), QStringLiteral("P_Tambon")},
        {QStringLiteral("txtAmphur"), QStringLiteral("P_Amphur")},
        {QStringLiteral("txtProvince"), QStringLiteral("P_Province")},
        {QStringLiteral("txtExamName"), QStringLiteral("Exam_Fname")},
        {QStringLiteral("txtExamLname"), QStringLiteral("Exam_Lname")},
    };
    return columns.value(box);
}

} // namespace

class TextsThatReadAsDatesTest : public SchoolYearFixture {
protected:
    // The nurse examines the pupil, typing kTyped into its boxes, and the
    // licence as its box takes it: digits only.
    void examineTyping(const Pupil& p)
    {
        auto* w = open<frmViviroz>("frmViviroz");
        ASSERT_NE(w, nullptr);
        boxes().clear();
        typeId(w, QStringLiteral("MaskEdBoxID"), p.pid);
        ASSERT_TRUE(boxes().calls().isEmpty()) << boxes().last().toStdString();
        tab();
        ASSERT_EQ(focusName(), QStringLiteral("txtAge"));
        type(p.age);
        tab();
        ASSERT_EQ(focusName(), QStringLiteral("optGender_0"));
        space();
        focus(w, QStringLiteral("txtAge"));
        enter();
        ASSERT_EQ(focusName(), QStringLiteral("txtClass"));
        enter();
        ASSERT_EQ(focusName(), QStringLiteral("txtName"));
        type(p.name);
        tab();
        ASSERT_EQ(focusName(), QStringLiteral("DTPickerBirthDate"));
        type(p.birthDate);
        tab();
        ASSERT_EQ(focusName(), QStringLiteral("cmbSchool"));
        type(QStringLiteral("โรงเรียนวัดใหม่"));
        enter();
        ASSERT_EQ(focusName(), QStringLiteral("MaskEdBoxTel"));
        type(QStringLiteral("075123456"));
        enter();
        ASSERT_EQ(focusName(), QStringLiteral("txtParentName"));
        for (const auto& [box, text] : kTyped) {
            // Over what the box holds (the province the installation proposes).
            focus(w, box);
            c<QLineEdit>(w, box)->selectAll();
            type(text);
            ASSERT_EQ(c<QLineEdit>(w, box)->text(), text) << box.toStdString();
        }
        focus(w, QStringLiteral("txtMoo"));
        type(QStringLiteral("3"));
        // A licence box takes digits only: the window refuses each "/" as
        // it is typed, and keeps five digits.
        focus(w, QStringLiteral("txtArt"));
        type(QStringLiteral("1/1/2554"));
        EXPECT_EQ(boxes().calls().size(), 2);
        ASSERT_EQ(c<QLineEdit>(w, QStringLiteral("txtArt"))->text(), QStringLiteral("11255"));
        boxes().clear();
        press(w, QStringLiteral("cmdTurn"));
        ASSERT_EQ(focusName(), QStringLiteral("txtToothNumber_18"));
        typeChart(p.chart);
        ASSERT_TRUE(boxes().calls().isEmpty()) << boxes().last().toStdString();
        press(w, QStringLiteral("cmdSave"));
        ASSERT_EQ(boxes().prompts(), QStringList{kExamSaved});
    }

    // What the pupil's general history holds in each typed box's column.
    QStringList typedColumns() const
    {
        QStringList out;
        const QSqlRecord gh = onlyRow(QStringLiteral("GeneralHistory"), QStringLiteral("PID"), kPupil.pid);
        for (const auto& [box, text] : kTyped)
            out << columnOf(box) + QLatin1Char('=') + gh.value(columnOf(box)).toString();
        return out;
    }
};

TEST_F(TextsThatReadAsDatesTest, ThePupilsBoxesTypedAsDatesReachTheOfficeAsTypedAndSoDoesTheirCorrection)
{
    QStringList expected;
    for (const auto& [box, text] : kTyped)
        expected << columnOf(box) + QLatin1Char('=') + text;

    examineTyping(kPupil);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(typedColumns(), expected);
    const QStringList first = exportAtUnit();
    ASSERT_EQ(first.size(), 2) << first.join(' ').toStdString();

    // Ten minutes later the nurse corrects the house number to another
    // text that reads as a date, with the gender and a tooth code, and
    // sends again.
    Clock::setFixed(kToday.addSecs(10 * 60));
    correctAtUnit(kPupil.pid, QStringLiteral("9/9/2554"), true, 15, QStringLiteral("b"));
    ASSERT_FALSE(HasFatalFailure());
    const QStringList second = newExports(first);
    ASSERT_EQ(second.size(), 2) << second.join(' ').toStdString();
    leaveInstallation();

    asOffice();
    const exchange::ImportReaderInfo& d1 = exchange::ImportD1File().info();
    const exchange::ImportReaderInfo& d2 = exchange::ImportD2File().info();
    using exchange::ImportMessages::summaryText;
    EXPECT_EQ(importAtOffice(first), (QStringList{summaryText(d1, 1, 0), summaryText(d2, 1, 0)}));
    EXPECT_EQ(listedInImportWindow(), QString());
    // As the unit typed it; the chart has the pupil's grade.
    EXPECT_EQ(typedColumns(), expected);
    const QSqlRecord gh = onlyRow(QStringLiteral("GeneralHistory"), QStringLiteral("PID"), kPupil.pid);
    EXPECT_EQ(gh.value("Dent_ID").toString(), QStringLiteral("11255"));
    EXPECT_EQ(gh.value("P_Moo").toString(), QStringLiteral("3"));
    EXPECT_EQ(onlyRow(QStringLiteral("ToothExamination"), QStringLiteral("PID"), kPupil.pid).value("SchoolClass"),
              QStringLiteral("1"));

    EXPECT_EQ(importAtOffice(second), (QStringList{summaryText(d1, 0, 0, 1), summaryText(d2, 0, 0, 1)}));
    EXPECT_EQ(listedInImportWindow(), QString());
    expected[1] = QStringLiteral("P_Address=9/9/2554");
    EXPECT_EQ(typedColumns(), expected);
    EXPECT_EQ(value(QStringLiteral("SELECT PatientGender || [15] FROM GeneralHistory JOIN ToothExamination USING (PID) "
                                   "WHERE PID = ?"),
                    {kPupil.pid})
                  .toString(),
              QStringLiteral("FB"));
}

// A unit's F2 of six fittings whose house numbers, moo, soi and roads read
// as dates, with the optional dates of a first send empty (deleted, edited)
// and filled (impression, insertion): every line is taken, whole, as stored
// at the unit.
TEST_F(TextsThatReadAsDatesTest, AUnitsF2OfSixHouseNumbersThatReadAsDatesIsTakenWhole)
{
    const QStringList numbers{QStringLiteral("1/1/2554"),   QStringLiteral("12/12/2554"), QStringLiteral("2/5/2554"),
                              QStringLiteral("31/12/2553"), QStringLiteral("5/5/2555"),  QStringLiteral("1/10/2554 8:00:00")};
    QStringList pids;
    for (int i = 0; i < numbers.size(); ++i) {
        pids << validPid(QStringLiteral("31001007770%1").arg(i + 1));
        DentureCase fitting = acrossparts::sampleFitting(pids.last(), QStringLiteral("นางสาย ดีงาม %1").arg(i + 1), kUnit);
        fitting.addressNo = numbers[i];
        fitting.moo = numbers[(i + 1) % numbers.size()];
        fitting.soi = numbers[(i + 2) % numbers.size()];
        fitting.road = numbers[(i + 3) % numbers.size()];
        // The window's record-day picker always holds a day.
        fitting.recordDate = Clock::today();
        ASSERT_EQ(DentureRecords().add(fitting, acrossparts::sampleChart(), DentureRecords::current()),
                  DentureRecords::Outcome::Stored)
            << i;
    }
    QString name;
    {
        exchange::ElderlyExport run(mainDb(), controlDb(), path(QStringLiteral("ExportDenture")),
                                    path(QStringLiteral("ExportDentureHistory")));
        exchange::ElderlyExportOptions o;
        o.period = QStringLiteral("1");
        o.exportDate = Clock::today();
        name = run.runUnitF2(o).fileName;
    }
    ASSERT_FALSE(name.isEmpty());
    leaveInstallation();

    asOffice();
    const QString target = QDir(officeFolder()).filePath(QStringLiteral("Import/") + name);
    QDir(officeFolder()).mkpath(QStringLiteral("Import"));
    ASSERT_TRUE(QFile::copy(QDir(unitFolder()).filePath(QStringLiteral("ExportDenture/") + name), target));
    const exchange::ImportF2File f2;
    exchange::UnitFileImport import(f2, mainDb(), controlDb());
    exchange::ImportRequest r;
    r.path = target;
    r.fileName = name;
    r.programFolder = officeFolder();
    r.programmeYear = ProjectYear;
    r.today = Clock::today();
    exchange::ImportOutcome out;
    ASSERT_NO_THROW(out = import.run(r));
    EXPECT_EQ(out.added, 6);
    EXPECT_EQ(out.refused, 0);
    EXPECT_EQ(out.refusedNotes, QStringList());
    for (int i = 0; i < numbers.size(); ++i) {
        const auto rows = Db::rows(controlDb(),
                                   QStringLiteral("SELECT AddressNo, Moo, Soi, Road FROM GeneralHistoryInsert "
                                                  "WHERE PID = ?"),
                                   {pids[i]});
        ASSERT_EQ(rows.size(), 1) << i;
        EXPECT_EQ((QStringList{rows[0].value(0).toString(), rows[0].value(1).toString(), rows[0].value(2).toString(),
                               rows[0].value(3).toString()}),
                  (QStringList{numbers[i], numbers[(i + 1) % 6], numbers[(i + 2) % 6], numbers[(i + 3) % 6]}))
            << i;
    }
}
