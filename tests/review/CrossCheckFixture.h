#pragma once
// A unit's year with every kind of mismatch between general histories and
// tooth examinations, with matching rows of other years and units around.
#include "ReviewFixture.h"

namespace crosscheck {

inline const QString P2 = QStringLiteral("1000000000002");
inline const QString P3 = QStringLiteral("1000000000003");
inline const QString P4 = QStringLiteral("1000000000004");
inline const QString P7 = QStringLiteral("1000000000007");
inline const QString P8 = QStringLiteral("1000000000008");

} // namespace crosscheck

// Unit 10701's year 2554: P1 and P2 matched (P2 only by an examination of
// another year), P3 examined at another unit only, P4 examined twice without
// a general history, P5 and P6 unmatched in other years only, P7 with two
// general histories and no examination. Unit 10702 holds P8's general
// history alone; unit 10703 P3's examination alone.
class CrossCheckFixture : public ReviewFixture {
protected:
    void SetUp() override
    {
        ReviewFixture::SetUp();
        pupil("1000000000001", "10701", "2011-05-02", kTown, "1");
        exam("1000000000001", "10701", "2011-05-02");
        pupil("1000000000002", "10701", "2011-05-03", kTown, "1");
        exam("1000000000002", "10701", "2010-05-03", "2553");
        pupil("1000000000003", "10701", "2011-05-04", kTown, "1");
        exam("1000000000003", "10703", "2011-05-04");
        exam("1000000000004", "10701", "2011-05-05");
        pupil("1000000000005", "10701", "2010-05-06", kTown, "1", "2553");
        exam("1000000000006", "10701", "2011-05-07");
        pupil("1000000000006", "10701", "2009-05-07", kTown, "1", "2552");
        pupil("1000000000007", "10701", "2011-05-08", kTemple, "3");
        exam("1000000000004", "10701", "2011-05-09", "2554", "0"); // withdrawn rows count too
        pupil("1000000000007", "10701", "2011-05-10", kTemple, "3", "2554", "0");
        pupil("1000000000008", "10702", "2011-05-11", kTemple, "6");
    }

    int count(const char* table, const QString& pid, const char* cup = "10701")
    {
        return value(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE PID = ? AND Cup_Code = ?").arg(QLatin1String(table)),
                     {pid, QString::fromLatin1(cup)})
            .toInt();
    }
    int total(const char* table)
    {
        return value(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table))).toInt();
    }
};

