// The run day a file's first line gives, whatever the names before it
// hold: an earlier build's set-up stored the person responsible as typed,
// "|" and "||" included, and its export wrote the name as stored.
#include "ElderlyFileSupport.h"
#include "OfficeImportFixture.h"

#include "exchange/DFile.h"
#include "exchange/ElderlyExport.h"
#include "exchange/FileLayout.h"
#include "exchange/ImportD1File.h"
#include "exchange/ImportD2File.h"
#include "exchange/ImportD3File.h"
#include "exchange/ImportD4File.h"
#include "exchange/ImportF1File.h"
#include "exchange/ImportF2File.h"
#include "exchange/ImportF3File.h"
#include "exchange/ImportFileName.h"
#include "exchange/NationalExport.h"
#include "exchange/SchoolExport.h"
#include "platform/Database.h"

#include <gtest/gtest.h>

#include <memory>

using namespace exchange;
using namespace importtest;

namespace {

// A unit's first line up to the person responsible.
const QString kUnitNames = QStringLiteral("D110701||8000||โรงพยาบาลบ้านนาเดิม||นครศรีธรรมราช||");

} // namespace

TEST(ImportFileNameTest, TheRunDayIsReadBeforeTheKindsTagWhateverTheNamesHold)
{
    struct Row {
        const char* what;
        QString header;
        const char* day; // "": the header gives none, and the file is refused as cut short
        // The kind the header's tag names where a file named D1 holds it:
        // the file is refused as of that kind.
        const char* otherKind = "";
    };
    const QString u = kUnitNames;
    const Row rows[] = {
        {"clean names", u + "ผู้รับผิดชอบ||20110504GeneralHistory", "20110504"},
        {"a name ending in |", u + "ผู้รับผิดชอบ|||20110504GeneralHistory", "20110504"},
        {"a name ending in ||", u + "ผู้รับผิดชอบ||||20110504GeneralHistory", "20110504"},
        {"a name holding |", u + "ผู้|รับผิดชอบ||20110504GeneralHistory", "20110504"},
        {"a name holding ||", u + "ผู้||รับผิดชอบ||20110504GeneralHistory", "20110504"},
        {"a name holding ||| and ending in |", u + "ผู้|||รับ|||20110504GeneralHistory", "20110504"},
        {"a name of one |", u + "|||20110504GeneralHistory", "20110504"},
        {"an empty name", u + "||20110504GeneralHistory", "20110504"},
        {"a name holding a day and tag of its own", u + "ผู้||20990101InsertHistory||20110504GeneralHistory",
         "20110504"},
        {"a name ending in eight digits", u + "ผู้รับผิดชอบ 12345678||20110504GeneralHistory", "20110504"},
        {"a unit name holding ||", "D110701||8000||รพ.||บ้านนา||นครศรีธรรมราช||ผู้รับผิดชอบ||20110504GeneralHistory",
         "20110504"},
        {"a province name ending in |", "D110701||8000||รพ.||นครศรีธรรมราช|||ผู้รับผิดชอบ||20110504GeneralHistory",
         "20110504"},
        {"an office's first line", "D18000X||8000||สสจ.||นครศรีธรรมราช||หัวหน้า|||20270102GeneralHistory", "20270102"},
        {"D2's tag", "D210701||8000||รพ.||จังหวัด||ผู้|||20110504ToothExamination", "20110504", "D2"},
        {"D4's tag", "D410701||8000||รพ.||จังหวัด||ผู้|||20110504FillingHistory", "20110504", "D4"},
        {"F1's tag", "F110701||8000||รพ.||จังหวัด||ผู้||รับ||20110510GeneralHistoryDenture", "20110510", "F1"},
        {"F2's tag", "F210701||8000||รพ.||จังหวัด||ผู้|||20110510InsertHistory", "20110510", "F2"},
        // D3 and F3 share their tag: the header's programme tells which.
        {"F3's tag", "F310701||8000||รพ.||จังหวัด||||||20110510VivirozHistory", "20110510", "F3"},
        {"D3's tag", "D310701||8000||รพ.||จังหวัด||||||20110504VivirozHistory", "20110504", "D3"},
        {"a D4 file's header begun D3, as an earlier build wrote it", "D310701||8000||รพ.||จังหวัด||ผู้||20110504FillingHistory",
         "20110504", "D4"},
        {"a blank after the tag", u + "ผู้รับผิดชอบ||20110504GeneralHistory ", "20110504"},
        {"cut inside the day", u + "ผู้รับผิดชอบ||201105", ""},
        {"a year alone", u + "ผู้รับผิดชอบ||2011GeneralHistory", ""},
        {"a letter in the day", u + "ผู้รับผิดชอบ||2011O504GeneralHistory", ""},
        {"the day not after ||", u + "ผู้รับผิดชอบ 20110504GeneralHistory", ""},
        {"cut after a name of eight digits", u + "12345678||", ""},
        // A header ends in its kind's tag: one cut before or inside it, or
        // ending in another's, carries no run day, whatever a name holds.
        {"no tag", "F110701||80||a||b||c||20261213", ""},
        {"cut after a name holding || and a day", u + "ผู้||20110101", ""},
        {"cut inside a name holding || and a day", u + "ผู้||20110101รับผิดชอบ", ""},
        {"cut after a name holding || and a day and a kind", u + "ผู้||20261214F2", ""},
        {"cut inside the tag", u + "ผู้รับผิดชอบ||20110504General", ""},
        {"another kind's tag", u + "ผู้รับผิดชอบ||20110504InsertHistory", "", "F2"},
        {"a D1 header with a D4 file's tag", u + "ผู้รับผิดชอบ||20110504FillingHistory", "", "D4"},
        {"an F2 header with F1's tag", "F210701||8000||รพ.||จังหวัด||ผู้|||20110510GeneralHistoryDenture", "", "F1"},
        {"an F1 header with F3's tag", "F110701||8000||รพ.||จังหวัด||ผู้|||20110510VivirozHistory", "", "F3"},
        // Another kind's tag without a whole run day before it is a cut
        // header, of no kind that can be told.
        {"another kind's tag after a year alone", u + "ผู้รับผิดชอบ||2011InsertHistory", ""},
        {"another kind's tag after too few names", "D110701||8000||20110504InsertHistory", ""},
        // Eight digits that are no day of the calendar are no run day.
        {"a thirteenth month", u + "ผู้รับผิดชอบ||20111304GeneralHistory", ""},
        {"the thirtieth of February", u + "ผู้รับผิดชอบ||20110230GeneralHistory", ""},
        {"a day 00", u + "ผู้รับผิดชอบ||20110500GeneralHistory", ""},
        {"a name's day before a day that is none", u + "ผู้||20110101||20119999GeneralHistory", ""},
        {"cut after the province", "D110701||8000||รพ.||นครศรีธรรมราช", ""},
        {"the kind alone", "D1", ""},
        {"nothing", "", ""},
    };
    const QString d1Name = QStringLiteral("Viviroz10701800012011541430D1");
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        EXPECT_EQ(headerRunDay(r.header), QLatin1String(r.day)) << r.header.toStdString();
        const QString version = importFileVersion(r.header, d1Name, true);
        EXPECT_EQ(version.left(8), QLatin1String(r.day));
        EXPECT_EQ(version.isEmpty(), !*r.day);
        const QString other = QLatin1String(r.otherKind);
        EXPECT_EQ(headerOfAnotherKind(r.header, d1Name), other);
        // Named as its kind, or in no kind, the file is of no other kind.
        if (!other.isEmpty()) {
            EXPECT_EQ(headerOfAnotherKind(r.header, QStringLiteral("Denture10701800012011510") + other), QString());
        }
        EXPECT_EQ(headerOfAnotherKind(r.header, QStringLiteral("Viviroz10701800012011541430.txt")), QString());
    }
}

namespace {

// The name as a unit sets an earlier file of it aside ("_3").
QString setAside(const QString& name)
{
    return name.left(name.size() - 2) + QStringLiteral("_3") + name.right(2);
}

} // namespace

// Every name the program's writers give a file, at a unit and at an
// office, agrees with the run day its header carries: whatever the export
// date (the year of D1 and F1 names, all of F3's, parts of the national
// D1 and D3 texts), the computer number, the minute, a set-aside place or
// an archive copy's mark. A genuine file is never refused for its name.
TEST(ImportFileNameTest, EveryNameTheWritersGiveAgreesWithTheirRunDay)
{
    const QDate runDays[] = {QDate(2011, 5, 4), QDate(2011, 1, 1), QDate(2011, 10, 15), QDate(2011, 12, 31),
                             QDate(2012, 2, 29), QDate(2011, 11, 9)};
    const QTime times[] = {QTime(0, 0), QTime(9, 5), QTime(11, 5), QTime(23, 59), QTime(14, 30)};
    const QString computers[] = {QStringLiteral("1"), QStringLiteral("12"), QStringLiteral("0")};
    int checked = 0;
    for (const QDate& runDay : runDays)
        for (const QDate& exportDate : {runDay, runDay.addDays(-1), runDay.addDays(-40), runDay.addYears(-1),
                                        QDate(runDay.year() - 1, 12, 31), QDate(2009, 10, 28)})
            for (const QString& computer : computers) {
                const Installation unit{QStringLiteral("10701"), QStringLiteral("8000"), {}, {}, {}, computer};
                const Installation office{QStringLiteral("8000X"), QStringLiteral("8000"), {}, {}, {}, computer};
                QStringList names;
                for (const QTime& time : times) {
                    const QDateTime moment(runDay, time);
                    names << exportFileName(schoolKindD1(), unit, exportDate.year(), moment);
                    for (const FileKind* k : {&schoolKindD2(), &schoolKindD3(), &schoolKindD4()})
                        names << exportFileName(*k, unit, runDay.year(), moment);
                    names << nationalFileName(nationalKindD1(), office.cupCode, office,
                                              exportDateText(ExportDateRule::D1, exportDate, runDay), time)
                          << nationalFileName(nationalKindD2(), office.cupCode, office,
                                              exportDateText(ExportDateRule::Today, exportDate, runDay), time)
                          << nationalFileName(nationalKindD3(), office.cupCode, office,
                                              exportDateText(ExportDateRule::ExportDateYearAndDay, exportDate, runDay),
                                              time);
                }
                for (const ElderlyKind k : {ElderlyKind::F1, ElderlyKind::F2, ElderlyKind::F3})
                    names << elderlyFileName(k, unit, unit.cupCode, exportDate, runDay)
                          << elderlyFileName(k, office, office.cupCode, exportDate, runDay);
                for (const QString& name : names)
                    for (const QString& given : {name, archiveCopyName(name, 2), setAside(name)}) {
                        EXPECT_EQ(runDayFault(runDay.toString(QStringLiteral("yyyyMMdd")), given, runDay),
                                  RunDayFault::None)
                            << given.toStdString() << " run " << runDay.toString(Qt::ISODate).toStdString()
                            << " export " << exportDate.toString(Qt::ISODate).toStdString();
                        ++checked;
                    }
            }
    EXPECT_GT(checked, 1000);
}

// A header's run day versions every line of its file, so a day the unit
// could not have run on is refused: one after the office's today (a unit
// clock set ahead, a Buddhist-era year taken for the Christian era's), or
// one the file's name says otherwise of, where the name carries the run
// day. A name that reads as no day says nothing; an F3 name carries the
// export date, which a past day's send may have, and says nothing either.
TEST(ImportFileNameTest, ARunDayAfterTodayOrOtherThanTheNamesIsRefused)
{
    const QDate today(2011, 5, 10);
    const auto none = RunDayFault::None;
    const auto ahead = RunDayFault::AfterToday;
    const auto other = RunDayFault::NotTheNamesDay;
    const struct {
        const char* what;
        const char* day;
        const char* name;
        RunDayFault fault;
    } rows[] = {
        {"D1 of its day", "20110504", "Viviroz107018000120115495D1", none},
        {"D1 of today", "20110510", "Viviroz1070180001201151014D1", none},
        {"D1 named the day before: a run across midnight", "20110505", "Viviroz1070180001201154235D1", none},
        {"D1 a Buddhist-era year", "25540504", "Viviroz107018000120115495D1", ahead},
        {"D1 a clock years ahead, its name too", "20160504", "Viviroz107018000120165495D1", ahead},
        {"D1 tomorrow", "20110511", "Viviroz1070180001201151195D1", ahead},
        {"D1 of another day than its name's", "20110420", "Viviroz107018000120115495D1", other},
        {"D1 of another month", "20110404", "Viviroz107018000120115495D1", other},
        {"D1 of the export date's year in its name", "20110104", "Viviroz10701800012010149 5D1", none},
        {"D2 of another year than its name's", "20100504", "Viviroz107018000120115495D2", other},
        {"D2 a Buddhist-era year", "25540504", "Viviroz107018000120115495D2", ahead},
        {"D3 of another day", "20110420", "Viviroz107018000120115495D3", other},
        {"D4 of another day", "20110420", "Viviroz107018000120115495D4", other},
        {"D4 set aside and copied into the archive", "20110420", "Viviroz107018000120115495_2(3)D4", other},
        {"a national D1 of its day", "20110504", "Viviroz8000X80001201105049 5D1", none},
        {"a national D1 of another day", "20110420", "Viviroz8000X80001201105049 5D1", other},
        {"F1 of its day", "20110510", "Denture10701800012011510F1", none},
        {"F1 of the export date's year", "20110110", "Denture10701800012010110F1", none},
        {"F1 of another day", "20110505", "Denture10701800012011510F1", other},
        {"F1 a Buddhist-era year", "25540510", "Denture10701800012011510F1", ahead},
        {"F2 of another year", "20100510", "Denture10701800012011510F2", other},
        {"F2 tomorrow, its name too", "20110511", "Denture10701800012011511F2", ahead},
        {"F3 of another day: its name carries the export date", "20110509", "Denture10701800012011422F3", none},
        {"F3 a Buddhist-era year", "25540510", "Denture10701800012011510F3", ahead},
        {"a renamed file", "20110420", "Viviroz_from_unit_D1", none},
        {"a renamed F2", "20100101", "DentureOfBanNaF2", none},
    };
    for (const auto& r : rows) {
        const QString name = QString::fromUtf8(r.name).remove(QLatin1Char(' '));
        EXPECT_EQ(runDayFault(QLatin1String(r.day), name, today), r.fault) << r.what;
    }
}

TEST(ImportFileNameTest, OneFileBearsTwoNamesOnlyWhereItsFolderCouldHaveSetItAsideBetween)
{
    const struct {
        const char* what;
        const char* one;
        const char* other;
        bool oneFile;
    } rows[] = {
        {"the same name", "Denture10701800012026121F2", "Denture10701800012026121F2", true},
        {"the day's name, then set aside", "Denture10701800012026121F2", "Denture10701800012026121_2F2", true},
        {"one set-aside place twice", "Denture10701800012026121_1F2", "Denture10701800012026121_1F2", true},
        {"an archive copy of a set-aside name", "Denture10701800012026121_1(2)F2", "Denture10701800012026121_1F2", true},
        {"a set-aside place, then the day's name", "Denture10701800012026121_1F2", "Denture10701800012026121F2", true},
        {"two set-aside places", "Denture10701800012026121_1F2", "Denture10701800012026121_3F2", false},
        {"the later place first", "Denture10701800012026121_3F2", "Denture10701800012026121_1F2", false},
        {"a name given by hand", "Denture10701800012026121_1F2", "DentureOfBanNaF2", true},
    };
    for (const auto& r : rows)
        EXPECT_EQ(oneFileCouldBear(QString::fromUtf8(r.one), QString::fromUtf8(r.other)), r.oneFile) << r.what;
}

class ImportFileNameImportTest : public OfficeImportFixture {
};

// Files of every kind whose first line names the person responsible with
// "|" in it, as an earlier build wrote them: each is imported, its lines
// versioned by its run day.
TEST_F(ImportFileNameImportTest, AFileOfEveryKindIsImportedWithItsRunDayWhateverBarsItsNamesHold)
{
    struct Kind {
        std::shared_ptr<ImportReader> reader;
        const char* kind;
        QString header;  // with the person responsible as "ผู้รับผิดชอบ"
        QString trailer; // of no records
    };
    const Kind kinds[] = {
        {std::make_shared<ImportD1File>(), "D1", d1Header(), d1Trailer(0)},
        {std::make_shared<ImportD2File>(), "D2", dHeader("D2", "ToothExamination"),
         QStringLiteral("ส่งข้อมูลทั้งสิ้น 0 ราย")},
        {std::make_shared<ImportD3File>(), "D3", dHeader("D3", "VivirozHistory"), d1Trailer(0)},
        {std::make_shared<ImportD4File>(), "D4", dHeader("D4", "FillingHistory"), d1Trailer(0)},
        {std::make_shared<ImportF1File>(), "F1", fHeader("F1"), fTrailer("F1", 0)},
        {std::make_shared<ImportF2File>(), "F2", fHeader("F2"), fTrailer("F2", 0)},
        {std::make_shared<ImportF3File>(), "F3", fHeader("F3"), fTrailer("F3", 0)},
    };
    const QString names[] = {QStringLiteral("ผู้รับผิดชอบ|"), QStringLiteral("ผู้||รับผิดชอบ"),
                             QStringLiteral("ผู้รับผิดชอบ||")};
    int n = 0;
    for (const Kind& k : kinds)
        for (const QString& name : names) {
            SCOPED_TRACE(testing::Message() << k.kind << " " << name.toStdString());
            const QString header = QString(k.header).replace(QStringLiteral("||ผู้รับผิดชอบ||"),
                                                             QStringLiteral("||%1||").arg(name));
            // Each under a set-aside name of its own.
            const QString stem = k.kind[0] == 'D' ? QStringLiteral("Viviroz107018000120115495")
                                                  : QStringLiteral("Denture10701800012011510");
            const QString file = stem + QStringLiteral("_%1").arg(++n) + QLatin1String(k.kind);
            try {
                import(*k.reader, file, QStringList{header, k.trailer});
            } catch (const ImportError& e) {
                ADD_FAILURE() << "refused: " << e.message().toStdString();
            }
        }
    EXPECT_EQ(value("SELECT count(*) FROM ImportSummary").toInt(), n);

    // Lines of such files carry the run day into the rows they write.
    const QString d1Named = QString(d1Header()).replace("||ผู้รับผิดชอบ||", "||ผู้รับผิดชอบ|||");
    const QString pid = QStringLiteral("3100100555121");
    import(ImportD1File(), QStringLiteral("Viviroz107018000120115495D1"),
           QStringList{d1Named, record(d1Fields(pid)), d1Trailer(1)});
    EXPECT_TRUE(value("SELECT ImportVersion FROM GeneralHistory WHERE PID = ?", {pid}).toString().startsWith("20110504"));
    const QString f1Named = QString(fHeader("F1")).replace("||ผู้รับผิดชอบ||", "||ผู้||รับผิดชอบ||");
    import(ImportF1File(), QStringLiteral("Denture10701800012011510F1"),
           QStringList{f1Named, record(f1Fields(pid)), fTrailer("F1", 1)});
    EXPECT_TRUE(Db::scalar(controlDb(), "SELECT ImportVersion FROM GeneralHistory WHERE PID = ?", {pid})
                    ->toString()
                    .startsWith("20110510"));
}
