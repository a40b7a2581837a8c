// A pupil's record changes after it was sent: the unit corrects it, or the
// provincial office deletes it after passing it on. The change must travel
// (the unit's correction) or hold (the office's withdrawal), with the clock
// in the current year.
#include "SchoolYearFixture.h"

#include "exchange/NationalExport.h"
#include "exchange/NationalExportList.h"
#include "exchange/SchoolExport.h"
#include "platform/Cp874.h"
#include "review/CheckQueries.h"
#include "review/ReportingPeriod.h"
#include "viviroz/VivirozDeletion.h"

using namespace SchoolYear;

namespace {

// Grade 1, nothing marked.
const Pupil kPupil{validPid(QStringLiteral("110170012345")), QStringLiteral("เด็กชายสมชาย ใจดี"), QStringLiteral("7"),
                   QStringLiteral("4/3/2562"), QStringLiteral(">>0ab000" "00000" "6>>" ">>1000a1" "1000" "00>"), {}};

} // namespace

class SchoolChangesAfterSendTest : public SchoolYearFixture {
protected:
    // The record lines of a unit's file naming the pupil, cut at "@".
    QList<QStringList> linesOf(const QString& name, const QString& pid) const
    {
        QFile f(QDir(unitFolder()).filePath(QStringLiteral("Export/") + name));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
        QList<QStringList> out;
        for (const QString& line : cp874::decode(f.readAll()).split(QStringLiteral("\r\n")))
            if (line.contains(pid))
                out << line.split(QLatin1Char('@'));
        return out;
    }
    static QString fileOfKind(const QStringList& files, const char* kind)
    {
        for (const QString& name : files)
            if (name.endsWith(QLatin1String(kind)))
                return name;
        return QString();
    }
    int count(const QString& query, const QVariantList& params = {}) const { return value(query, params).toInt(); }
};

TEST_F(SchoolChangesAfterSendTest, APupilCorrectedAtTheUnitAfterItsSendIsPendingAndGoesInTheNextExport)
{
    examineAtUnit(kPupil);
    ASSERT_FALSE(HasFatalFailure());
    const QStringList first = exportAtUnit();
    ASSERT_FALSE(fileOfKind(first, "D1").isEmpty());
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM GeneralHistory WHERE ExportFlag = 1")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM ToothExamination WHERE ExportFlag = 1")), 1);

    // The nurse corrects the gender, the house number and a tooth code
    // through "บันทึกการแก้ไขประวัติทั่วไป/ตรวจฟัน".
    correctAtUnit(kPupil.pid, QStringLiteral("14/7"), true, 15, QStringLiteral("b"));
    ASSERT_FALSE(HasFatalFailure());

    // Both rows are pending again, with what the nurse corrected.
    const QSqlRecord gh = onlyRow(QStringLiteral("GeneralHistory"), QStringLiteral("PID"), kPupil.pid);
    const QSqlRecord te = onlyRow(QStringLiteral("ToothExamination"), QStringLiteral("PID"), kPupil.pid);
    EXPECT_EQ(gh.value("ExportFlag").toInt(), 0);
    EXPECT_EQ(te.value("ExportFlag").toInt(), 0);
    EXPECT_EQ(gh.value("PatientGender").toString(), QStringLiteral("F"));
    EXPECT_EQ(gh.value("P_Address").toString(), QStringLiteral("14/7"));
    EXPECT_EQ(te.value("15").toString(), QStringLiteral("B"));

    // The next export, minutes later, sends the corrected pupil.
    Clock::setFixed(kToday.addSecs(10 * 60));
    const QStringList second = newExports(first);
    const QString d1 = fileOfKind(second, "D1");
    const QString d2 = fileOfKind(second, "D2");
    ASSERT_FALSE(d1.isEmpty()) << second.join(' ').toStdString();
    ASSERT_FALSE(d2.isEmpty()) << second.join(' ').toStdString();
    const QList<QStringList> history = linesOf(d1, kPupil.pid);
    ASSERT_EQ(history.size(), 1);
    EXPECT_TRUE(history.first().contains(QStringLiteral("F")));
    EXPECT_TRUE(history.first().contains(QStringLiteral("14/7")));
    const QList<QStringList> chart = linesOf(d2, kPupil.pid);
    ASSERT_EQ(chart.size(), 1);
    EXPECT_TRUE(chart.first().contains(QStringLiteral("B")));
    // Sent: nothing waits any more.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM GeneralHistory WHERE ExportFlag = 0")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM ToothExamination WHERE ExportFlag = 0")), 0);
}

TEST_F(SchoolChangesAfterSendTest, APupilTheOfficeDeletesAfterPassingItOnStaysWithdrawnAndCountsNowhere)
{
    examineAtUnit(kPupil);
    ASSERT_FALSE(HasFatalFailure());
    const QStringList files = exportAtUnit();
    asOffice();
    importAtOffice(files);
    ASSERT_EQ(count(QStringLiteral("SELECT count(*) FROM GeneralHistory WHERE FlagDelete = '1'")), 1);

    // Passed on to the nation.
    exchange::NationalExport nation(mainDb(), QDir(officeFolder()).filePath(QStringLiteral("Export")),
                                    QDir(officeFolder()).filePath(QStringLiteral("ExportHistory")));
    exchange::NationalExportOptions options;
    options.period = QStringLiteral("1");
    options.exportDate = kToday.date();
    options.programmeYear = ProjectYear;
    options.cupCode = kOffice;
    nation.run(options);
    ASSERT_EQ(value(QStringLiteral("SELECT FlagEdit FROM GeneralHistory")).toString(), QStringLiteral("1"));
    const review::ReportingPeriod::Totals before = review::ReportingPeriod::openCounts(mainDb());
    ASSERT_EQ(before.primary1, 1);

    // The office deletes the pupil; the question says the nation keeps it.
    frmEditDataUpdate* w = correctionOf(kPupil.pid);
    ASSERT_NE(w, nullptr);
    boxes().clear();
    boxes().queue(6);
    press(w, QStringLiteral("cmdDelete"));
    ASSERT_FALSE(boxes().prompts().isEmpty());
    const QString question = boxes().prompts().first();
    EXPECT_EQ(question, VivirozDeletion::question(dashed(kPupil.pid), true));
    EXPECT_TRUE(question.contains(QStringLiteral("ระดับประเทศ")));
    EXPECT_EQ(boxes().calls().first().flags, Msg::YesNo | Msg::Critical | Msg::DefaultButton2);

    // Kept, withdrawn, as the office's decision.
    for (const char* table : {"GeneralHistory", "ToothExamination"}) {
        const QSqlRecord row = onlyRow(QLatin1String(table), QStringLiteral("PID"), kPupil.pid);
        EXPECT_EQ(row.value("FlagDelete").toString(), QStringLiteral("0")) << table;
        EXPECT_EQ(row.value("OfficeEditDate").toString(), QStringLiteral("2026-12-12")) << table;
        EXPECT_EQ(row.value("OfficeEditFields").toString(), QStringLiteral("FlagDelete")) << table;
    }

    // Out of every send, count and look-up.
    const exchange::NationalSelection next = exchange::nationalSelection(ProjectYear, std::nullopt);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM GeneralHistory WHERE ") + next.where, next.params), 0);
    const review::ReportingPeriod::Totals after = review::ReportingPeriod::openCounts(mainDb());
    EXPECT_EQ(after.primary1, 0);
    EXPECT_EQ(review::countExamined(kUnit, ProjectYear), 0);
    for (const review::CupSummary& unit : review::allCupSummary(kProvince, ProjectYear))
        if (unit.code == kUnit) {
            EXPECT_EQ(review::summaryCells(unit).at(2), QStringLiteral("0"));
        }
    // The delete closed the window; it opens anew.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    auto* again = open<frmEditDataUpdate>("frmEditDataUpdate");
    ASSERT_NE(again, nullptr);
    boxes().clear();
    typeId(again, QStringLiteral("MaskEdBoxID"), kPupil.pid);
    EXPECT_FALSE(boxes().last().startsWith(kOnFile.arg(dashed(kPupil.pid))));

    // The unit's files of that examination again: imported before.
    refusedAtOffice(files);
    // The unit sends that day's records again, minutes later: the pupil
    // stays withdrawn, its lines counted as kept, and nothing counts it.
    leaveInstallation();
    asUnit();
    Clock::setFixed(kToday.addSecs(10 * 60));
    exchange::SchoolExport unit(mainDb(), exchange::SchoolExport::exportFolder(),
                                exchange::SchoolExport::historyFolder());
    exchange::SchoolExportOptions resend;
    resend.period = QStringLiteral("1");
    resend.exportDate = Clock::today();
    resend.chosenDate = kToday.date();
    resend.programmeYear = ProjectYear;
    QStringList resent;
    for (const QString& name : unit.run(resend).fileNames)
        if (!name.isEmpty())
            resent << name;
    ASSERT_EQ(resent.size(), files.size());
    asOffice();
    const QStringList summaries = importAtOffice(resent);
    ASSERT_FALSE(summaries.isEmpty());
    EXPECT_TRUE(summaries.first().contains(QStringLiteral("คงข้อมูลที่ สสจ. แก้ไขหรือยกเลิกไว้ 1\u00A0ราย")))
        << summaries.first().toStdString();
    for (const char* table : {"GeneralHistory", "ToothExamination"})
        EXPECT_EQ(onlyRow(QLatin1String(table), QStringLiteral("PID"), kPupil.pid).value("FlagDelete").toString(),
                  QStringLiteral("0"))
            << table;
    EXPECT_EQ(review::ReportingPeriod::openCounts(mainDb()).primary1, 0);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM GeneralHistory WHERE ") + next.where, next.params), 0);
}
