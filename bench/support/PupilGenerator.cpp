/*
 * Fills the school tables with one INSERT ... SELECT per table over a recursive series of pupil
 * numbers i, after adding the units those rows refer to. The same SQL fragments, worked out from
 * i, serve several tables, so a pupil's PID, unit, grade and day agree between them. The whole
 * fill is one transaction.
 */
#include "PupilGenerator.h"

#include "platform/Database.h"

QString benchUnitCode(const PupilSet& set, int n)
{
    // Pads n + 1 to three digits: n = 0 gives 99001 and n = 11 gives 99012. The printf fragments
    // in generatePupils and generateElderly build the same codes in SQL, so these forms must
    // change together.
    return set.units == 1 ? QStringLiteral("10701") : QStringLiteral("99%1").arg(n + 1, 3, 10, QLatin1Char('0'));
}

void addBenchUnits(const QSqlDatabase& db, const PupilSet& set)
{
    if (set.units > 1)
        for (int u = 0; u < set.units; ++u)
            Db::exec(db, QStringLiteral("INSERT INTO CupDetail (Cup_Code, Cup_Name, Province_Code, Province_Name) "
                                        "VALUES (?, ?, '9900', 'จังหวัดทดสอบ')"),
                     {benchUnitCode(set, u), QStringLiteral("โรงพยาบาลทดสอบ %1").arg(u + 1)});
}

void generatePupils(const QSqlDatabase& db, const PupilSet& set)
{
    Db::Transaction tx(db);
    addBenchUnits(db, set);
    // The pupil's unit, school, grade and day follow from its number i, in
    // SQL so that the rows go in with one statement per table.
    const QString series = QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) ")
                               .arg(set.pupils);
    const QString unit = set.units == 1 ? QStringLiteral("'10701'")
                                        : QStringLiteral("printf('99%03d', i % %1 + 1)").arg(set.units);
    const QString school = QStringLiteral("'โรงเรียนบ้านนา ' || (i % %1 + 1)").arg(set.schools);
    // i = 1, 2, 3 give grades 3, 6, 1.
    const QString grade = QStringLiteral("substr('136', i % 3 + 1, 1)");
    const QString day = QStringLiteral("date('%1', '+' || (i % %2) || ' days')")
                            .arg(set.firstDay.toString(Qt::ISODate))
                            .arg(set.days);
    const QString pid = QStringLiteral("printf('1%012d', i)");
    // %2 serves both RecordDate and ExamDate, which thus fall on the same day. The fragments go in
    // by one arg call, so that the %01 inside the PID's '%012d' is not taken for a place marker.
    Db::exec(db, series + QStringLiteral(
        "INSERT INTO GeneralHistory (PID, RecordDate, PatientName, PatientAge, BirthDate, PatientGender, School, "
        "SchoolClass, ExamDate, [16], [26], [36], [46], Scaling, Filling, Extraction, UserName, Cup_Code, years) "
        "SELECT %1, %2, 'ด.ช.ทดสอบ ' || i, 7, '2004-01-01', 'M', %3, %4, %2, '1', '1', '2', '0', 0, 1, 0, "
        "'admin', %5, ? FROM n").arg(pid, day, school, grade, unit), {set.years});
    Db::exec(db, series + QStringLiteral(
        "INSERT INTO ToothExamination (PID, ExamDate, UserName, Cup_Code, RecordDate, [16], [26], [36], [46], "
        "[11], [21], [31], [41], SchoolClass, years) "
        "SELECT %1, %2, 'admin', %3, %2, '0', '1', '5', '0', '0', '0', '0', '0', %4, ? FROM n")
        .arg(pid, day, unit, grade), {set.years});
    // The join with the three-row tooth list has no condition, so each pupil gets a row for 16, 26
    // and 36: 100000 pupils make 300000 rows.
    Db::exec(db, series + QStringLiteral(
        "INSERT INTO VivirozHistory (PatientPID, ArtID, ToothNumber, DentistName, PermitNo, ClinicName, ClinicCode, "
        "VivirozDate, VivirozHistory, UserName, Cup_Code, RecordDate, years) "
        "SELECT %1, 'ท.1234', t.tooth, 'ทพ.ทดสอบ', 'ท.1234', 'คลินิก', 'C1', %2, '1', "
        "'admin', %3, %2, ? FROM n, (SELECT '16' AS tooth UNION ALL SELECT '26' UNION ALL "
        "SELECT '36') t").arg(pid, day, unit), {set.years});
    if (set.fillings)
        Db::exec(db, series + QStringLiteral(
            "INSERT INTO Filling_History (PID, Cup_Code, SchoolClass, Operate_Date, ToothNumber_Filling, Years) "
            "SELECT %1, %2, %3, %4, t.tooth, ? FROM n, "
            "(SELECT '46' AS tooth UNION ALL SELECT '36') t").arg(pid, unit, grade, day), {set.years});
    tx.commit();
}
