/*
 * Reads and writes sealing rows, and converts totals between number and box text. Each query takes
 * its database from connection(), and the lookups use the lowest rowid when several rows match. A
 * save walks a fixed list of molars and for each ticked one either updates the sealing that
 * already counts or inserts a new one. The sealings, the marks in the general history and the kept
 * lists share one transaction, and the returned outcome tells first sealings from re-sealings.
 */
#include "viviroz/SealantRecords.h"

#include "platform/Database.h"
#include "platform/NumberFormat.h"
#include "platform/ThaiDate.h"
#include "shell/ProgramState.h"
#include "viviroz/VivirozLists.h"

// The SQL text here reads live rows as FlagDelete = '1' (StoredMarks::FlagDelete::live).

SealantRecords::SealantRecords() = default;

SealantRecords::SealantRecords(const QSqlDatabase& db)
    : m_db(db)
{
}

QSqlDatabase SealantRecords::connection() const
{
    // Without a database given to the constructor, the connection is asked for anew at each call
    // and not kept.
    return m_db ? *m_db : Db::connection(SystemConfigConnection);
}

QString SealantRecords::formatTotal(double total)
{
    // For example 0.5 becomes "0.50" and then ".50", -0.5 becomes "-.50", 0 becomes ".00", and 150
    // stays "150.00".
    QString text = NumberFormat::format(total, QStringLiteral("#0.00"));
    // "###.00" writes no zero before the point.
    if (text.startsWith(QLatin1String("0.")))
        text.remove(0, 1);
    else if (text.startsWith(QLatin1String("-0.")))
        text.remove(1, 1);
    return text;
}

double SealantRecords::parseTotal(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return 0;
    return t.toDouble();
}

const QList<int>& SealantRecords::saveOrder()
{
    // The save loops over this list and not over the ticked molars: {16, 47, 17} is written as 17,
    // 16, 47. A molar ticked twice is handled once, and one missing from this list is not written
    // at all.
    static const QList<int> order = {17, 16, 27, 26, 37, 36, 47, 46};
    return order;
}

std::optional<SealantRecords::Clinic> SealantRecords::installationClinic() const
{
    const auto rows = Db::rows(connection(), QStringLiteral("SELECT Cup_Name, Cup_Code FROM InitialSetup ORDER BY rowid LIMIT 1"));
    if (rows.isEmpty())
        return std::nullopt;
    return Clinic{rows.first().value(0), rows.first().value(1)};
}

std::optional<SealantRecords::Earlier> SealantRecords::earlierSealing(const QString& pid) const
{
    const auto rows = Db::rows(connection(),
                               QStringLiteral("SELECT ArtID, ClinicName, DentistName FROM VivirozHistory "
                                              "WHERE PatientPID = ? AND FlagDelete = '1' ORDER BY rowid LIMIT 1"),
                               {pid});
    if (rows.isEmpty())
        return std::nullopt;
    // All three values come from the same row, so licence, clinic and dentist belong to one
    // sealing.
    const QSqlRecord& r = rows.first();
    return Earlier{r.value(0), r.value(1), r.value(2)};
}

std::optional<QVariant> SealantRecords::dentistOfLicence(const QString& artId) const
{
    return Db::scalar(connection(),
                      QStringLiteral("SELECT DentistName FROM VivirozHistory WHERE ArtID = ? ORDER BY rowid LIMIT 1"), {artId});
}

SealantRecords::Outcome SealantRecords::save(const Service& s, const Stamp& stamp) const
{
    return save(s, stamp, Scope{});
}

SealantRecords::Outcome SealantRecords::save(const Service& s, const Stamp& stamp, const Scope& scope) const
{
    // Fetched once, so that the transaction and every statement below use the same connection.
    const QSqlDatabase db = connection();
    Outcome outcome;
    // Opened before the first read, and committed only at the very end: a Db::Error thrown on the
    // way skips the commit.
    Db::Transaction tx(db);
    for (int molar : saveOrder()) {
        if (!s.molars.contains(molar))
            continue;
        const QString tooth = QString::number(molar);
        // A withdrawn sealing ("3") or one without a value does not count.
        const auto counting = Db::scalar(db,
                                         QStringLiteral("SELECT rowid FROM VivirozHistory WHERE PatientPID = ? AND ToothNumber = ? "
                                                        "AND VivirozHistory <> '3' AND FlagDelete = '1' ORDER BY rowid LIMIT 1"),
                                         {s.pid, tooth});
        // A re-sealing changes only the state of the row found: its date, clinic and dentist stay
        // those of the earlier service, and the general history is not touched. A further
        // re-sealing finds the same row and leaves it at '2'.
        if (counting) {
            Db::exec(db, QStringLiteral("UPDATE VivirozHistory SET VivirozHistory = '2' WHERE rowid = ?"), {*counting});
            outcome.reSealings.append(molar);
            continue;
        }
        // Empty both when the scope leaves the general history alone and when the child has no
        // live one; the sealing is inserted in either case.
        const auto general = !scope.markGeneralHistory ? std::nullopt : Db::scalar(db,
                                        QStringLiteral("SELECT rowid FROM GeneralHistory WHERE PID = ? AND FlagDelete = '1' "
                                                       "ORDER BY rowid LIMIT 1"),
                                        {s.pid});
        // A column name cannot be bound as a parameter, so the tooth number is joined into the
        // SQL, as in [16]. It comes from saveOrder(), never from the caller's list.
        if (general)
            Db::exec(db, QStringLiteral("UPDATE GeneralHistory SET [") + tooth + QStringLiteral("] = '2' WHERE rowid = ?"),
                     {*general});
        // The licence number fills both ArtID and PermitNo; the lookups above read ArtID.
        // FlagDelete is not among the columns written, so its value comes from the table's
        // definition, and the live-row queries find the new row only if that is '1'.
        Db::exec(db,
                 QStringLiteral("INSERT INTO VivirozHistory (PatientPID, ArtID, ToothNumber, PermitNo, ClinicName, ClinicCode, "
                                "VivirozDate, VivirozHistory, UserName, Cup_Code, DentistName, RecordDate, years) "
                                "VALUES (?, ?, ?, ?, ?, ?, ?, '1', ?, ?, ?, ?, ?)"),
                 {s.pid, s.permitNo, tooth, s.permitNo, s.clinicName, s.clinicCode, ThaiDate::toStorage(s.serviceDate),
                  stamp.userName, stamp.cupCode, s.dentistName, ThaiDate::toStorage(stamp.today), stamp.projectYear});
        outcome.firstSealings.append(molar);
    }
    // Still inside the transaction: an error while keeping a list also leaves the sealings
    // unsaved.
    if (scope.keepLists) {
        VivirozLists::keepClinic(db, s.clinicCode, s.clinicName);
        VivirozLists::keepDentist(db, s.permitNo, s.dentistName);
    }
    tx.commit();
    return outcome;
}

QString SealantRecords::confirmation()
{
    return QStringLiteral("กรุณาตรวจสอบข้อมูลก่อนการบันทึกข้อมูล หากบันทึกแล้วจะไม่สามารถบันทึกหรือแก้ไขได้ ") + QStringLiteral("\r\n")
        + QString(20, QLatin1Char(' ')) + QStringLiteral("หากยืนยันว่าข้อมูลถูกต้องกด Yes และถ้าต้องการแก้ไขข้อมูลกรุณากด No ");
}

QString SealantRecords::otherChildMessage()
{
    return QStringLiteral("หมายเลขบัตรประชาชนไม่ตรงกับนักเรียนที่เปิดข้อมูลการเคลือบหลุมร่องฟันไว้ ระบบไม่ได้บันทึกข้อมูลครั้งนี้     \r\n")
        + QStringLiteral("กรุณายกเลิกแล้วเลือกช่อง \"กรอกข้อมูลการเคลือบหลุมร่องฟัน\" ใหม่ เพื่อเรียกข้อมูลของนักเรียนรายนี้");
}
