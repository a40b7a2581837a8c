// The persons of chart, sealing and plan lines, read a stretch of IDs at a
// time, are the ones a look-up of each ID alone finds, whatever the order
// and spacing of the IDs the lines ask for.
#include "ProgramFolderFixture.h"

#include "exchange/HeldPersons.h"
#include "exchange/ImportD1File.h"
#include "platform/Database.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

using namespace exchange;

namespace {

class HeldPersonsTest : public ProgramFolderFixture {
protected:
    // Pupils 1000000000000 + 3i: some with no row, some withdrawn, some
    // with a withdrawn row beside a live one, some of another unit, some
    // with several live rows.
    void seed(int pupils)
    {
        const QSqlDatabase db = mainDb();
        Db::exec(db, QStringLiteral("BEGIN"));
        for (int i = 0; i < pupils; ++i) {
            const QString pid = QString::number(1000000000000LL + 3 * i);
            const auto add = [&](const QString& day, const QString& unit, const QString& flag) {
                Db::exec(db,
                         QStringLiteral("INSERT INTO GeneralHistory (PID, ExamDate, Cup_Code, FlagDelete, SchoolClass) "
                                        "VALUES (?, ?, ?, ?, ?)"),
                         {pid, day, unit, flag, QString::number(1 + i % 3) + QStringLiteral(" ")});
            };
            switch (i % 6) {
            case 0:
                break; // not held
            case 1:
                add(QStringLiteral("2011-01-0%1").arg(1 + i % 9), QStringLiteral("10701"), QStringLiteral("1"));
                break;
            case 2:
                add(QStringLiteral("2011-02-01"), QStringLiteral("10701"), QStringLiteral("0"));
                break;
            case 3:
                add(QStringLiteral("2011-02-01"), QStringLiteral("10702"), QStringLiteral("0"));
                add(QStringLiteral("2011-03-01"), QStringLiteral(" 10703 "), QStringLiteral("1"));
                add(QStringLiteral("2011-02-01"), QStringLiteral("10708"), QStringLiteral("1"));
                break;
            case 4:
                add(QStringLiteral("2010-02-01"), QStringLiteral("10704"), QStringLiteral("1"));
                add(QStringLiteral("2011-02-01"), QStringLiteral("10705"), QStringLiteral("1"));
                break;
            case 5:
                add(QStringLiteral("2011-02-01"), QStringLiteral("10706"), QStringLiteral("0"));
                add(QStringLiteral("2011-04-01"), QStringLiteral("10707"), QStringLiteral("0"));
                break;
            }
        }
        Db::exec(db, QStringLiteral("COMMIT"));
    }

    // One ID's person, read alone: the first live row, else the last.
    HeldPerson alone(const QString& pid) const
    {
        HeldPerson person;
        person.pid = pid;
        Db::NativeStatement st(mainDb(), kPupilsFromPid);
        st.bindText(1, pid);
        st.bindInt(2, 1000000);
        while (st.step()) {
            if (QString::fromUtf8(st.columnUtf8(0)) != pid)
                break;
            if (person.found && !person.withdrawn)
                continue;
            person.found = true;
            person.withdrawn = st.columnInt(2) != 0;
            person.unit = QString::fromUtf8(st.columnUtf8(1)).trimmed();
            person.day = QString::fromUtf8(st.columnUtf8(3));
        }
        return person;
    }
    // The row of one ID and day, read alone; without one, the person.
    HeldPerson examinationAlone(const QString& pid, const QString& day, QString* grade) const
    {
        const QList<QSqlRecord> rows =
            Db::rows(mainDb(),
                     QStringLiteral("SELECT trim(SchoolClass), trim(Cup_Code), coalesce(FlagDelete = '0', 0), ExamDate "
                                    "FROM GeneralHistory WHERE PID = ? AND ExamDate IS ? LIMIT 1"),
                     {pid, day});
        *grade = rows.isEmpty() ? QString() : rows[0].value(0).toString();
        if (rows.isEmpty())
            return alone(pid);
        HeldPerson person;
        person.pid = pid;
        person.found = true;
        person.unit = rows[0].value(1).toString();
        person.withdrawn = rows[0].value(2).toInt() != 0;
        person.day = rows[0].value(3).toString();
        return person;
    }
};

std::string describe(const HeldPerson& p)
{
    return QStringLiteral("%1 found %2 withdrawn %3 unit '%4' day %5")
        .arg(p.pid)
        .arg(p.found)
        .arg(p.withdrawn)
        .arg(p.unit, p.day)
        .toStdString();
}

} // namespace

TEST_F(HeldPersonsTest, EachIdFindsThePersonItsOwnLookUpFinds)
{
    constexpr int pupils = 1500;
    seed(pupils);
    // IDs in the order of a unit's file, IDs between the held ones, IDs
    // far apart, IDs before and after all, and the same ones at random.
    QList<QString> ascending;
    for (qint64 id = 999999999990LL; id < 1000000000000LL + 3 * pupils + 10; ++id)
        ascending << QString::number(id);
    QList<QString> apart;
    for (int i = 0; i < ascending.size(); i += 499)
        apart << ascending[i];
    QList<QString> shuffled = ascending;
    QRandomGenerator random(7);
    for (qsizetype i = shuffled.size() - 1; i > 0; --i)
        shuffled.swapItemsAt(i, random.bounded(int(i + 1)));
    shuffled.resize(1500);
    const struct {
        const char* order;
        QList<QString> ids;
    } cases[] = {{"ascending", ascending}, {"apart", apart}, {"shuffled", shuffled}, {"apart then ascending", apart + ascending}};
    for (const auto& c : cases) {
        HeldPersons persons(mainDb(), kPupilsFromPid);
        int mismatches = 0;
        for (const QString& id : c.ids) {
            const HeldPerson got = persons.find(id);
            const HeldPerson expected = alone(id);
            // A chart's pupil: the examination of the chart's day, with its grade.
            const QString day = id.endsWith(u'7') ? QStringLiteral("2011-03-01") : QStringLiteral("2011-02-01");
            QString grade, expectedGrade;
            const HeldPerson exam = persons.examinationOn(id, day, &grade);
            const HeldPerson expectedExam = examinationAlone(id, day, &expectedGrade);
            const auto same = [](const HeldPerson& a, const HeldPerson& b) {
                return a.pid == b.pid && a.found == b.found && a.withdrawn == b.withdrawn && a.unit == b.unit
                    && a.day == b.day;
            };
            const bool ok = same(got, expected) && same(exam, expectedExam) && grade == expectedGrade;
            EXPECT_TRUE(same(got, expected)) << c.order << ": " << describe(got) << " against " << describe(expected);
            EXPECT_TRUE(same(exam, expectedExam) && grade == expectedGrade)
                << c.order << " on " << day.toStdString() << ": " << describe(exam) << " grade '" << grade.toStdString()
                << "' against " << describe(expectedExam) << " grade '" << expectedGrade.toStdString() << "'";
            if (!ok && ++mismatches > 5)
                break;
        }
    }
    // The cases above do check something: every kind of person is there.
    EXPECT_FALSE(alone(QStringLiteral("1000000000000")).found);
    EXPECT_TRUE(alone(QStringLiteral("1000000000006")).withdrawn);
    EXPECT_EQ(alone(QStringLiteral("1000000000009")).unit, QStringLiteral("10708"));
}

TEST_F(HeldPersonsTest, APersonWithMoreRowsThanAStretchIsReadWhole)
{
    // One pupil's rows fill several stretches; the live one comes last.
    const QSqlDatabase db = mainDb();
    for (int i = 0; i < 100; ++i)
        Db::exec(db,
                 QStringLiteral("INSERT INTO GeneralHistory (PID, ExamDate, Cup_Code, FlagDelete) VALUES "
                                "('1000000000001', ?, '10701', ?)"),
                 {QStringLiteral("2011-%1").arg(1000 + i), i == 99 ? "1" : "0"});
    HeldPersons persons(db, kPupilsFromPid);
    const HeldPerson p = persons.find(QStringLiteral("1000000000001"));
    EXPECT_TRUE(p.found);
    EXPECT_FALSE(p.withdrawn);
    EXPECT_EQ(p.day, QStringLiteral("2011-1099"));
    EXPECT_FALSE(persons.find(QStringLiteral("1000000000002")).found);
    EXPECT_FALSE(persons.find(QString()).found);
}

TEST_F(HeldPersonsTest, TheStretchIsReadFromTheIndexThatHoldsItWithoutASort)
{
    const QList<QSqlRecord> plan = Db::rows(mainDb(), QStringLiteral("EXPLAIN QUERY PLAN ") + kPupilsFromPid,
                                            {QStringLiteral("1"), 10});
    QStringList details;
    for (const QSqlRecord& r : plan)
        details << r.value(QStringLiteral("detail")).toString();
    EXPECT_EQ(details.join(QStringLiteral("; ")),
              QStringLiteral("SEARCH GeneralHistory USING COVERING INDEX GeneralHistory_PID_ExamDate_Unit (PID>?)"));
}
