/*
 * Fills two tables with one INSERT ... SELECT each, over a recursive series of row numbers i from
 * which a row's values follow by remainders. Nothing is random, so the same set gives the same
 * rows. The unit codes follow PupilGenerator's scheme, and both inserts stand in one transaction,
 * committed at the end.
 */
#include "ElderlyGenerator.h"

#include "PupilGenerator.h"
#include "platform/Database.h"

void generateElderly(const QSqlDatabase& control, const ElderlySet& set)
{
    PupilSet units;
    units.units = set.units;
    Db::Transaction tx(control);
    const auto series = [](int n) {
        return QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) ").arg(n);
    };
    // With 20 units, i = 1 gives 99002 and i = 20 gives 99001. The codes must stay those of
    // benchUnitCode.
    const QString unit = set.units == 1 ? QStringLiteral("'%1'").arg(benchUnitCode(units, 0))
                                        : QStringLiteral("printf('99%03d', i % %1 + 1)").arg(set.units);
    const QString day = QStringLiteral("date('%1', '+' || (i % %2) || ' days')")
                            .arg(set.firstDay.toString(Qt::ISODate))
                            .arg(set.days);
    // A title, a first name from a small pool and a number make names that
    // mostly differ, as people's names do; the pool mixes leading vowels.
    const QString name = QStringLiteral("substr('นางนายนาง', (i % 3) * 3 + 1, 3) || "
                                        "(SELECT p FROM (SELECT 0 AS k, 'สมศรี' AS p UNION ALL SELECT 1, 'เกศินี' "
                                        "UNION ALL SELECT 2, 'ขวัญใจ' UNION ALL SELECT 3, 'ไพโรจน์' UNION ALL SELECT 4, "
                                        "'บุญมี' UNION ALL SELECT 5, 'อำไพ' UNION ALL SELECT 6, 'แก้ว') WHERE k = i % 7) "
                                        "|| ' ทดสอบ' || ((i * 7919) % 100003)");
    // Thirteen digits, 3000000000001 for i = 1. Both tables use it, so fitting i belongs to the
    // person of screening i.
    const QString pid = QStringLiteral("printf('3%012d', i)");
    // One arg call fills the four places in a single pass; chained calls would take the %01 in the
    // PID's '%012d' for a place marker.
    Db::exec(control, series(set.screenings) + QStringLiteral(
        "INSERT INTO GeneralHistory (PID, Name, Gender, Age, UpperAnteriorTotal, LowerAnteriorTotal, "
        "DentureType, Examiner, CUP_Code, ArtNo, ExamDate, YEARS) "
        "SELECT %1, %2, '1', 60 + i % 30, 6, 6, '0', 'ทพญ. ฟันดี', %3, 'ท.1234', %4, '2554' FROM n")
        .arg(pid, name, unit, day));
    // Row i = 50 has a NULL Insert, DentureType '2', RefundType '12' and FlagDelete '0'. As 50 is
    // a multiple of 5, a withdrawn fitting also has no Insert.
    Db::exec(control, series(set.fittings) + QStringLiteral(
        "INSERT INTO GeneralHistoryInsert (PID, Name, Sex, Age, ExamDate, [Insert], Disease, AddressNo, Province, "
        "DentistName, DentistCode, DentureType, Budget, ImpressionDate, InsertDate, DentistInsertCode, "
        "DentistInsertName, Cup_CodeInsert, ClinicNameInsert, RecordDate, RefundType, FlagDelete, YEARS) "
        "SELECT %1, %2, 'F', 60 + i % 30, %3, CASE WHEN i % 5 = 0 THEN NULL ELSE '9' END, 'เบาหวาน', '12', "
        "'นครศรีธรรมราช', 'ทพ. หนึ่ง', 'ท.1111', substr('0123', i % 4 + 1, 1), 'UC', %3, %3, 'ท.2222', 'ทพ. สอง', "
        "%4, 'รพ.ทดสอบ', %3, CASE i % 4 WHEN 0 THEN '0' WHEN 1 THEN '1' WHEN 2 THEN '12' ELSE '13' END, "
        "CASE WHEN i % 50 = 0 THEN '0' ELSE '1' END, '2554' FROM n")
        .arg(pid, name, day, unit));
    tx.commit();
}
