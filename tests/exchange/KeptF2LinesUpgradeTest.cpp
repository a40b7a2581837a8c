// An office folder whose F2 lines an earlier build kept keyed by citizen ID
// and counter: the start moves them to the table keyed by the counter,
// every row and column as it was, and the next import goes on from them.
// Where the move cannot be made the lines stay as they were and the import
// works on them.
#include "ElderlyFileSupport.h"
#include "OfficeImportFixture.h"

#include "exchange/FittingLog.h"
#include "exchange/ImportF2File.h"
#include "platform/Database.h"
#include "shell/ShippedSchema.h"
#include "shell/Startup.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace exchange;
using namespace importtest;

namespace {

const QString kLive = QStringLiteral("3100000000001");
const QString kWithdrawn = QStringLiteral("3100000000002");
const QString kBare = QStringLiteral("3100000000003");

// The columns an earlier build's table lacked until the start added them.
const QStringList kLaterColumns{"SentBefore", "RepeatSentBefore", "SentAgain",
                                "SentAnew",   "RepeatSentAnew",   "RepeatSentAgain"};

enum class Form {
    Own,                 // the table as this build makes it
    Earlier,             // keyed by ID and counter, every column
    EarlierFewerColumns, // keyed by ID and counter, before the later columns
    EarlierSharedCounter // keyed by ID and counter, two IDs sharing one counter
};

struct Case {
    const char* name;
    Form form;
};

} // namespace

class KeptF2LinesUpgradeTest : public OfficeImportFixture, public ::testing::WithParamInterface<Case> {
protected:
    int sends = 0;

    ImportOutcome importF2(const QList<QStringList>& records)
    {
        QStringList lines{fHeader(QStringLiteral("F2"))};
        // A file of its own bytes each time.
        lines[0].replace(QStringLiteral("||ผู้รับผิดชอบ||"), QStringLiteral("||ผู้รับผิดชอบ %1||").arg(++sends));
        for (const QStringList& r : records)
            lines << record(r);
        lines << fTrailer(QStringLiteral("F2"), int(records.size()));
        return import(ImportF2File(), QStringLiteral("Denture10701800%1").arg(sends) + QStringLiteral("2011510F2"), lines);
    }

    QVariant valuec(const QString& query, const QVariantList& params = {}) const
    {
        return Db::scalar(controlDb(), query, params).value_or(QVariant());
    }

    QStringList columns() const
    {
        QStringList out;
        for (const auto& r : Db::rows(controlDb(), QStringLiteral("SELECT name FROM pragma_table_info('FittingReceived') "
                                                                  "ORDER BY cid")))
            out << r.value(0).toString();
        return out;
    }

    // Every kept line, every column as SQLite quotes it (Null apart from
    // an empty text), by name.
    QStringList keptRows() const
    {
        QStringList parts;
        for (const QString& c : columns())
            parts << QStringLiteral("'%1=' || quote([%1])").arg(c);
        QStringList out;
        for (const auto& r : Db::rows(controlDb(), QStringLiteral("SELECT %1 FROM FittingReceived ORDER BY PID, Counter")
                                                       .arg(parts.join(QStringLiteral(" || ' ' || ")))))
            out << r.value(0).toString();
        return out;
    }

    bool keyedByIdAndCounter() const
    {
        return Db::exists(controlDb(), QStringLiteral("SELECT 1 FROM pragma_table_info('FittingReceived') WHERE "
                                                      "name = 'PID' AND pk > 0"));
    }

    // The lines as an earlier build's table held them.
    void toEarlierForm(bool laterColumns)
    {
        QStringList kept;
        // No build of that form kept a row's values: the start adds them.
        for (const QString& c : columns())
            if (c != QLatin1String("RowValues") && (laterColumns || !kLaterColumns.contains(c)))
                kept << c;
        const QString list = kept.join(QStringLiteral(", "));
        Db::exec(controlDb(), QStringLiteral("CREATE TABLE Earlier (PID TEXT NOT NULL, Counter INTEGER NOT NULL, "
                                             "FittingRow INTEGER, Held INTEGER, Arrival INTEGER, Place INTEGER, "
                                             "Version TEXT, Period INTEGER, Live INTEGER, LiveLater INTEGER, "
                                             "ValuesKey TEXT, Pieces INTEGER, Line TEXT, RepeatArrival INTEGER, "
                                             "RepeatPlace INTEGER, RepeatVersion TEXT, RepeatPeriod INTEGER, "
                                             "RepeatLiveLater INTEGER, Nation TEXT, Office INTEGER, %1"
                                             "PRIMARY KEY (PID, Counter)) WITHOUT ROWID")
                                  .arg(laterColumns ? QStringLiteral("SentBefore TEXT, RepeatSentBefore TEXT, SentAgain "
                                                                     "INTEGER, SentAnew INTEGER, RepeatSentAnew INTEGER, "
                                                                     "RepeatSentAgain INTEGER, ")
                                                    : QString()));
        Db::exec(controlDb(), QStringLiteral("INSERT INTO Earlier (%1) SELECT %1 FROM FittingReceived").arg(list));
        Db::exec(controlDb(), QStringLiteral("DROP TABLE FittingReceived"));
        Db::exec(controlDb(), QStringLiteral("ALTER TABLE Earlier RENAME TO FittingReceived"));
        // Nor did it keep where the imports stood: the lines tell.
        Db::exec(controlDb(), QStringLiteral("DROP TABLE FittingArrival"));
    }
};

TEST_P(KeptF2LinesUpgradeTest, KeptLinesComeThroughTheStartWholeAndTheImportGoesOnFromThem)
{
    const Case c = GetParam();
    QStringList live = f2UnitFields(kLive);
    QStringList withdrawn = f2UnitFields(kWithdrawn);
    ASSERT_EQ(importF2({live, withdrawn}).added, 2);
    F2Tail gone;
    gone.flagDelete = QStringLiteral("0");
    gone.deletePerson = QStringLiteral("ผู้ลบ");
    gone.deleteDate = QStringLiteral("11/5/2554");
    withdrawn = f2UnitFields(kWithdrawn, gone);
    withdrawn.last() = QStringLiteral("2011051101");
    importF2({withdrawn});
    ASSERT_EQ(valuec(QStringLiteral("SELECT count(*) FROM FittingReceived WHERE Live = 0 AND Line IS NOT NULL")).toInt(), 1)
        << "a withdrawal's text is kept";
    // A line whose columns are all Null but its key, an empty text apart
    // from a Null.
    Db::exec(controlDb(), QStringLiteral("INSERT INTO FittingReceived (PID, Counter, Version) SELECT ?, max(Counter) + 1, '' "
                                         "FROM FittingReceived"),
             {kBare});
    QStringList before = keptRows();
    const qint64 lastCounter = valuec(QStringLiteral("SELECT max(Counter) FROM FittingReceived")).toLongLong();
    const qint64 lastArrival = valuec(QStringLiteral("SELECT max(Arrival) FROM FittingReceived")).toLongLong();

    switch (c.form) {
    case Form::Own:
        break;
    case Form::Earlier:
        toEarlierForm(true);
        break;
    case Form::EarlierFewerColumns:
        toEarlierForm(false);
        // The start adds them, Null.
        for (QString& row : before)
            for (const QString& column : kLaterColumns)
                row.replace(QRegularExpression(QStringLiteral("\\b%1=\\S+").arg(column)), column + QStringLiteral("=NULL"));
        break;
    case Form::EarlierSharedCounter:
        toEarlierForm(true);
        // Counted per elder: the counter alone cannot key them.
        Db::exec(controlDb(), QStringLiteral("INSERT INTO FittingReceived (PID, Counter, Line) VALUES (?, 1, 'x')"),
                 {kBare});
        // The start adds the kept values, Null.
        before.clear();
        for (const QString& row : keptRows())
            before << row + QStringLiteral(" RowValues=NULL");
        break;
    }
    const bool earlier = c.form != Form::Own;
    const bool movable = earlier && c.form != Form::EarlierSharedCounter;
    EXPECT_EQ(keyedByIdAndCounter(), earlier);
    Db::closeAll();

    Startup::Main();
    EXPECT_EQ(keptRows(), before);
    EXPECT_EQ(keyedByIdAndCounter(), earlier && !movable);
    EXPECT_FALSE(Db::tableExists(controlDb(), QStringLiteral("FittingReceived_Earlier")));
    if (!earlier || movable) {
        // The table as this build makes it, with its index.
        const QString script = ShippedSchema::script(QStringLiteral("SystemControl"));
        for (const char* object : {"FittingReceived", "FittingReceived_PID"})
            EXPECT_EQ(valuec(QStringLiteral("SELECT sql FROM sqlite_master WHERE name = ?"), {QLatin1String(object)})
                          .toString(),
                      ShippedSchema::createStatement(script, QLatin1String(object)))
                << object;
        EXPECT_EQ(valuec(QStringLiteral("SELECT count(*) FROM FittingReceived WHERE rowid = Counter")).toLongLong(),
                  before.size());
    }
    // Once: a second start finds nothing to move, nor tries again lines
    // that cannot be moved.
    EXPECT_EQ(valuec(QStringLiteral("SELECT count(*) FROM StartupRepair WHERE Name = 'RebuildKeptF2Lines'")).toInt(),
              earlier && !movable ? 1 : 0);
    EXPECT_FALSE(Startup::RebuildKeptF2Lines());
    EXPECT_EQ(keptRows(), before);

    // The next day's correction of the live elder's fitting: it says the
    // day its row went before.
    live[6] = QStringLiteral("ความดัน");
    live[38] = QStringLiteral("10/5/2554");
    live.last() = QStringLiteral("2011051201");
    const ImportOutcome out = importF2({live});
    EXPECT_EQ(out.rewritten, 1);
    EXPECT_EQ(out.added, 0);
    EXPECT_EQ(valuec(QStringLiteral("SELECT group_concat(Disease) FROM GeneralHistoryInsert WHERE PID = ?"), {kLive})
                  .toString(),
              QStringLiteral("ความดัน"));
    // Its line follows every line kept, of a later import.
    const auto kept = Db::rows(controlDb(), QStringLiteral("SELECT Counter, Arrival, Held FROM FittingReceived WHERE PID = ? "
                                                           "ORDER BY Counter"),
                               {kLive});
    ASSERT_EQ(kept.size(), 2);
    EXPECT_EQ(kept[1].value(0).toLongLong(), lastCounter + 1);
    EXPECT_GT(kept[1].value(1).toLongLong(), lastArrival);
    // The row's line: its latest stored as held.
    EXPECT_EQ(kept[1].value(2).toInt(), 1);
    FittingLog log(controlDb());
    std::vector<ReceivedLine> lines = log.linesOf(kLive);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_FALSE(lines[0].held);
    EXPECT_TRUE(lines[1].held);
    EXPECT_EQ(log.text(kLive, lines[1]).section(QLatin1Char('@'), 6, 6), QStringLiteral("ความดัน"));
}

INSTANTIATE_TEST_SUITE_P(Forms, KeptF2LinesUpgradeTest,
                         ::testing::Values(Case{"Own", Form::Own}, Case{"Earlier", Form::Earlier},
                                           Case{"EarlierFewerColumns", Form::EarlierFewerColumns},
                                           Case{"EarlierSharedCounter", Form::EarlierSharedCounter}),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });
