// What becomes of a line against the row held for its record, case by case.
#include "exchange/ImportDecision.h"

#include <gtest/gtest.h>

using namespace exchange;

namespace {

struct Row {
    const char* what;
    HeldPolicy policy;
    HeldFacts held;
    LineFacts line;
    ImportVerdict expected;
};

HeldFacts heldRow()
{
    HeldFacts h;
    h.found = true;
    return h;
}

HeldFacts with(HeldFacts h, void (*change)(HeldFacts&))
{
    change(h);
    return h;
}

LineFacts later() { return {1, -1}; }
LineFacts sameVersion() { return {0, -1}; }
LineFacts older() { return {-1, -1}; }
LineFacts grade(int g, int order = 1) { return {order, g}; }

} // namespace

TEST(ImportDecisionTest, EveryCaseOfAHeldRowAndALine)
{
    using A = ImportAction;
    using R = ImportReason;
    const auto L = HeldPolicy::LaterVersion;
    const Row rows[] = {
        {"new record", L, HeldFacts{}, older(), {A::Add, R::None}},
        {"new record, refusing kind", HeldPolicy::Refuse, HeldFacts{}, later(), {A::Add, R::None}},
        {"held, refusing kind", HeldPolicy::Refuse, heldRow(), later(), {A::Refuse, R::HeldAlready}},
        {"later version", L, heldRow(), later(), {A::Rewrite, R::None}},
        {"same version, other values (unordered files)", L, heldRow(), sameVersion(), {A::Rewrite, R::None}},
        {"older version", L, heldRow(), older(), {A::Refuse, R::Older}},
        {"identical later line", L, with(heldRow(), [](HeldFacts& h) { h.identical = true; }), later(),
         {A::Refuse, R::Duplicate}},
        {"identical older line is a duplicate", L, with(heldRow(), [](HeldFacts& h) { h.identical = true; }), older(),
         {A::Refuse, R::Duplicate}},
        {"another unit", L, with(heldRow(), [](HeldFacts& h) { h.sameUnit = false; }), later(),
         {A::Refuse, R::OtherUnit}},
        {"another year", L, with(heldRow(), [](HeldFacts& h) { h.sameYear = false; }), later(),
         {A::Refuse, R::OtherYear}},
        {"office withdrew, later version", L, with(heldRow(), [](HeldFacts& h) { h.officeWithdrew = true; }), later(),
         {A::Keep, R::OfficeWithdrew}},
        {"office withdrew, line repeats the row", L, with(heldRow(), [](HeldFacts& h) {
             h.officeWithdrew = true;
             h.identical = true;
         }),
         later(), {A::Keep, R::OfficeWithdrew}},
        {"office withdrew, older line", L, with(heldRow(), [](HeldFacts& h) { h.officeWithdrew = true; }), older(),
         {A::Refuse, R::Older}},
        {"office corrected, columns known", L, with(heldRow(), [](HeldFacts& h) {
             h.officeCorrected = true;
             h.officeFieldsKnown = true;
         }),
         later(), {A::Merge, R::FieldsKept}},
        {"office corrected by an earlier build", L, with(heldRow(), [](HeldFacts& h) { h.officeCorrected = true; }),
         later(), {A::Keep, R::OfficeCorrected}},
        {"office corrected, identical line", L, with(heldRow(), [](HeldFacts& h) {
             h.officeCorrected = true;
             h.officeFieldsKnown = true;
             h.identical = true;
         }),
         later(), {A::Refuse, R::Duplicate}},
        {"later grade", L, with(heldRow(), [](HeldFacts& h) { h.grade = 1; }), grade(3),
         {A::NewExamination, R::LaterGrade}},
        {"later grade of another unit and year, from an older file", L, with(heldRow(), [](HeldFacts& h) {
             h.grade = 1;
             h.sameUnit = false;
             h.sameYear = false;
         }),
         grade(3, -1), {A::NewExamination, R::LaterGrade}},
        {"later grade over a withdrawn pupil", L, with(heldRow(), [](HeldFacts& h) {
             h.grade = 1;
             h.officeWithdrew = true;
         }),
         grade(3), {A::NewExamination, R::LaterGrade}},
        {"earlier grade", L, with(heldRow(), [](HeldFacts& h) { h.grade = 3; }), grade(1),
         {A::Refuse, R::Older}},
        {"same grade corrected by the unit", L, with(heldRow(), [](HeldFacts& h) { h.grade = 3; }), grade(3),
         {A::Rewrite, R::None}},
        {"same grade, another unit", L, with(heldRow(), [](HeldFacts& h) {
             h.grade = 3;
             h.sameUnit = false;
         }),
         grade(3), {A::Refuse, R::OtherUnit}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        const ImportVerdict v = decideImport(r.policy, r.held, r.line);
        EXPECT_EQ(v.action, r.expected.action);
        EXPECT_EQ(v.reason, r.expected.reason);
    }
}

TEST(ImportDecisionTest, AFilesVersionIsItsRunDayThenItsPlaceAmongFilesOfOneName)
{
    const QString header = QStringLiteral("F110701||80||รพ.ท่าศาลา||นครศรีธรรมราช||nurse1||20261212");
    const QString latest = importFileVersion(header, QStringLiteral("Denture1070180012026121212F1"));
    const QString first = importFileVersion(header, QStringLiteral("Denture1070180012026121212_1F1"));
    const QString second = importFileVersion(header, QStringLiteral("Denture1070180012026121212_2F1"));
    const QString nextDay = importFileVersion(QStringLiteral("F110701||80||a||b||c||20261213"),
                                              QStringLiteral("Denture1070180012026121213_1F1"));
    EXPECT_LT(compareImportVersions(first, second), 0);
    EXPECT_LT(compareImportVersions(second, latest), 0);
    EXPECT_GT(compareImportVersions(nextDay, latest), 0);
    EXPECT_EQ(compareImportVersions(latest, latest), 0);
    // A header without a day orders against nothing, nor does a row an
    // earlier build wrote.
    const QString none = importFileVersion(QStringLiteral("F110701"), QStringLiteral("x_1F1"));
    EXPECT_EQ(none, QString());
    EXPECT_EQ(compareImportVersions(QStringLiteral("?"), latest), 0);
    EXPECT_EQ(compareImportVersions(QString(), latest), 0);
}

TEST(ImportDecisionTest, SchoolFilesOfOneDayAreOrderedByTheRunsMinuteInTheirNames)
{
    // Names carry the day and the run's hour and minute unpadded: a send of
    // the afternoon is listed above one of the morning and must still win.
    const QString header = QStringLiteral("D110701||8000||รพ.||จังหวัด||ผู้รับผิดชอบ||20110504GeneralHistory");
    const auto version = [&](const char* name) { return importFileVersion(header, QLatin1String(name), true); };
    struct Row {
        const char* earlier;
        const char* later;
    };
    const Row rows[] = {
        {"Viviroz107018000120115496D1", "Viviroz10701800012011541430D1"},     // 9:06, 14:30
        {"Viviroz10701800012011541430_1D1", "Viviroz10701800012011541430D1"}, // set aside in one minute
        {"Viviroz107018000120115496D1", "Viviroz10701800012011541430_1D1"},
        {"Viviroz1070180001201154959D1", "Viviroz1070180001201154115D1"},    // 9:59, 11:05
        {"Viviroz1070180001201154115D1", "Viviroz1070180001201154130D1"},    // 11:05, 13:00
        {"Viviroz1070180001201154105D2", "Viviroz10701800012011541010D2"},   // 10:05, 10:10
    };
    for (const Row& r : rows)
        EXPECT_LT(compareImportVersions(version(r.earlier), version(r.later)), 0) << r.earlier << " " << r.later;
    EXPECT_EQ(version("Viviroz10701800012011541430D1"), QStringLiteral("20110504-1430-9999"));
    // A copy in the import archive reads as the file it copies, never as
    // one set aside earlier.
    for (const char* name : {"Viviroz10701800012011541430D1", "Viviroz10701800012011541430_1D1", "other_2D1"}) {
        const QString copy = archiveCopyName(QLatin1String(name), 2);
        EXPECT_EQ(withoutArchiveMark(copy), QLatin1String(name));
        EXPECT_EQ(version(copy.toLatin1().constData()), version(name)) << copy.toStdString();
    }
    // A name without a readable time orders by day and place only.
    EXPECT_EQ(version("other_2D1"), QStringLiteral("20110504-0000-0002"));
    EXPECT_EQ(importFileVersion(header, QStringLiteral("Viviroz10701800012011541430D1")),
              QStringLiteral("20110504-0000-9999"));
}
