// A file of a few hundred lines is decided line by line, as a file of one
// line would be: the held rows of many lines are looked up together, yet a
// line sees what the lines before it wrote, wherever they stand.
#include "ElderlyFileSupport.h"
#include "OfficeImportFixture.h"

#include "exchange/ImportDecision.h"
#include "exchange/ImportF2File.h"
#include "platform/Database.h"

#include <QSqlRecord>

using namespace exchange;
using namespace importtest;

namespace {

constexpr int kElders = 200;

QString pidOf(int i)
{
    return QString::number(3100000000000LL + i);
}

QString nameOf(int i)
{
    return QStringLiteral("นางสมศรี มีสุข %1").arg(i);
}

// Where a unit's fitting line holds its export day (empty keeps the held
// one) and its edit day (never compared).
constexpr int kExportDate = 38;
constexpr int kEditDate = 47;

// An elder's denture fitting.
QStringList fittingLine(int i, const QString& age)
{
    QStringList f = f2UnitFields(pidOf(i));
    f[1] = nameOf(i);
    f[3] = age;
    f[kExportDate] = QStringLiteral("10/5/2554");
    return f;
}

// A withdrawn row beside the live one: the live one is the record's.
bool heldTwice(int i)
{
    return i % 4 == 1;
}

} // namespace

class ImportLongFileTest : public OfficeImportFixture {
protected:
    int sends = 0;

    const ImportF2File reader;

    ImportOutcome importF2(const QList<QStringList>& records, const QString& day)
    {
        QStringList lines{fHeader(QStringLiteral("F2")).replace(QStringLiteral("20110510"), day)};
        for (const QStringList& r : records)
            lines << record(r);
        lines << fTrailer(QStringLiteral("F2"), int(records.size()));
        // Named as the unit names its run of that day.
        const QDate run = QDate::fromString(day, QStringLiteral("yyyyMMdd"));
        const QString name =
            QStringLiteral("Denture10701800%1%2%3%4F2").arg(++sends).arg(run.year()).arg(run.month()).arg(run.day());
        return import(reader, name, lines);
    }
    // How the list names an elder's line.
    QString who(int i) const { return reader.refusedNote(fittingLine(i, QStringLiteral("67"))); }

    // The record's live rows' ages, and its withdrawn rows'.
    QString ages(int i, const char* flag) const
    {
        QStringList out;
        for (const QSqlRecord& r : Db::rows(controlDb(),
                                            QStringLiteral("SELECT Age FROM GeneralHistoryInsert WHERE PID = ? AND "
                                                           "FlagDelete = ? ORDER BY rowid"),
                                            {pidOf(i), QString::fromLatin1(flag)}))
            out << r.value(0).toString();
        return out.join(QLatin1Char(','));
    }
};

TEST_F(ImportLongFileTest, EachLineSeesTheRowsTheLinesBeforeItWrote)
{
    for (int i = 0; i < kElders; ++i)
        if (heldTwice(i))
            Db::exec(controlDb(),
                     // The unit's withdrawal came with a version; the live row
                     // stored later has none.
                     QStringLiteral("INSERT INTO GeneralHistoryInsert (PID, Name, Age, FlagDelete, ImportVersion) "
                                    "VALUES (?, ?, '50', '0', '20110509'), (?, ?, '60', '1', NULL)"),
                     {pidOf(i), nameOf(i), pidOf(i), nameOf(i)});

    // Every elder once, and three sent twice in the file: within one run of
    // lines, on both sides of a run's end, and far apart.
    QList<QStringList> first;
    QList<int> elderOfLine;
    for (int i = 0; i < kElders; ++i) {
        first << fittingLine(i, QStringLiteral("67"));
        elderOfLine << i;
        if (i == 5 || i == 62) {
            first << fittingLine(i, QStringLiteral("70"));
            elderOfLine << i;
        }
    }
    first << fittingLine(10, QStringLiteral("70"));
    elderOfLine << 10;
    ASSERT_EQ(elderOfLine.indexOf(62), 63); // its second line opens the next run of 64

    const ImportOutcome one = importF2(first, QStringLiteral("20110510"));
    const int twice = kElders / 4;
    EXPECT_EQ(one.added, kElders - twice);
    EXPECT_EQ(one.rewritten, twice);
    EXPECT_EQ(one.sameFile, 3);
    EXPECT_EQ(one.refused, 3);
    // The list follows the file: a row without a version taken, or a second line.
    QStringList expected;
    QList<int> seen;
    for (int line = 0; line < elderOfLine.size(); ++line) {
        const int i = elderOfLine[line];
        if (seen.contains(i))
            expected << importNote(who(i), ImportReason::SameFile);
        else if (heldTwice(i))
            expected << importNote(who(i), ImportReason::Unordered, {}, kF2Run);
        seen << i;
    }
    EXPECT_EQ(one.refusedNotes, expected);
    for (int i = 0; i < kElders; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(ages(i, "1"), QStringLiteral("67"));
        EXPECT_EQ(ages(i, "0"), heldTwice(i) ? QStringLiteral("50") : QString());
    }

    // The next day's send: every third elder older by a year, the others as
    // held (some with an edit day), and two
    // damaged lines inside a run.
    QList<QStringList> second;
    expected.clear();
    for (int i = 0; i < kElders; ++i) {
        const bool changed = i % 3 == 0;
        QStringList line = fittingLine(i, changed ? QStringLiteral("68") : QStringLiteral("67"));
        if (i % 5 == 4)
            line[kEditDate] = QStringLiteral("12/5/2554");
        second << line;
        if (!changed)
            expected << importNote(who(i), ImportReason::Duplicate);
        if (i == 30 || i == 100) {
            QStringList damaged = fittingLine(i, QStringLiteral("67"));
            damaged[0] = QStringLiteral("31000");
            second << damaged;
            expected << QStringLiteral("บรรทัดที่ %1: ").arg(second.size() + 1); // after the header
        }
    }
    // Imported on the day it was sent, or later.
    Clock::setFixed(QDateTime(QDate(2011, 5, 11), QTime(9, 0)));
    const ImportOutcome two = importF2(second, QStringLiteral("20110511"));
    const int changed = (kElders + 2) / 3;
    EXPECT_EQ(two.added, 0);
    EXPECT_EQ(two.rewritten, changed);
    EXPECT_EQ(two.duplicate, kElders - changed);
    EXPECT_EQ(two.malformed, 2);
    ASSERT_EQ(two.refusedNotes.size(), expected.size());
    for (int n = 0; n < expected.size(); ++n)
        EXPECT_TRUE(two.refusedNotes[n].startsWith(expected[n])) << n << ": " << two.refusedNotes[n].toStdString();
    for (int i = 0; i < kElders; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(ages(i, "1"), i % 3 == 0 ? QStringLiteral("68") : QStringLiteral("67"));
        EXPECT_EQ(ages(i, "0"), heldTwice(i) ? QStringLiteral("50") : QString());
    }
}
