/*
 * Reads and rewrites the lists of schools, clinics and dentists that the sealant window offers.
 * The static keep functions hold the actual writes and work on a connection the caller supplies,
 * while the save methods wrap the same functions in a transaction of their own. Look-ups by code
 * or licence number trim the key they are given; the writes store text exactly as received, so
 * tidying and the length check with tooLong belong before them.
 */
#include "viviroz/VivirozLists.h"

#include "platform/Database.h"
#include "shell/ProgramState.h"

VivirozLists::VivirozLists() = default;

VivirozLists::VivirozLists(const QSqlDatabase& db)
    : m_db(db)
{
}

QSqlDatabase VivirozLists::connection() const
{
    return m_db ? *m_db : Db::connection(SystemConfigConnection);
}

QList<VivirozLists::Clinic> VivirozLists::clinics() const
{
    QList<Clinic> out;
    // THAI is not one of SQLite's built-in collations, so the connection must have it registered
    // or the query fails. The rowid settles ties between clinics of the same name, which keeps the
    // item positions stable from one load to the next.
    for (const QSqlRecord& r :
         Db::rows(connection(), QStringLiteral("SELECT ClinicCode, ClinicName FROM ClinicDetail ORDER BY ClinicName COLLATE THAI, rowid")))
        out.append({r.value(0).toString(), r.value(1).toString()});
    return out;
}

QList<VivirozLists::Dentist> VivirozLists::dentists() const
{
    QList<Dentist> out;
    for (const QSqlRecord& r :
         Db::rows(connection(), QStringLiteral("SELECT PermitNo, DentistName FROM DentistDetail ORDER BY PermitNo")))
        out.append({r.value(0).toString(), r.value(1).toString()});
    return out;
}

std::optional<QString> VivirozLists::clinicNameByCode(const QString& code) const
{
    // Only the argument is trimmed, not the stored code: " 01 " finds a clinic stored as "01".
    const auto rows = Db::rows(connection(),
                               QStringLiteral("SELECT ClinicName FROM ClinicDetail WHERE ClinicCode = ? ORDER BY rowid LIMIT 1"),
                               {code.trimmed()});
    // An unknown code gives no value, whereas a clinic stored without a name gives an empty
    // string; callers can tell the two apart.
    if (rows.isEmpty())
        return std::nullopt;
    return rows.first().value(0).toString();
}

std::optional<QString> VivirozLists::dentistNameByPermit(const QString& permitNo) const
{
    const auto rows = Db::rows(connection(),
                               QStringLiteral("SELECT DentistName FROM DentistDetail WHERE PermitNo = ? ORDER BY rowid LIMIT 1"),
                               {permitNo.trimmed()});
    if (rows.isEmpty())
        return std::nullopt;
    return rows.first().value(0).toString();
}

void VivirozLists::keepSchool(const QSqlDatabase& db, const QString& school)
{
    // The delete clears however many rows the school has, so exactly one remains after the insert.
    // Both statements need the caller's open transaction: without it, a failing insert would leave
    // the school missing from the list.
    Db::exec(db, QStringLiteral("DELETE FROM SchoolDetail WHERE School = ?"), {school});
    Db::exec(db, QStringLiteral("INSERT INTO SchoolDetail (School) VALUES (?)"), {school});
}

void VivirozLists::keepClinic(const QSqlDatabase& db, const QString& code, const QString& name)
{
    // The code alone is the key, so saving a known code under a new name replaces the old name.
    Db::exec(db, QStringLiteral("DELETE FROM ClinicDetail WHERE ClinicCode = ?"), {code});
    Db::exec(db, QStringLiteral("INSERT INTO ClinicDetail (ClinicCode, ClinicName) VALUES (?, ?)"), {code, name});
}

void VivirozLists::keepDentist(const QSqlDatabase& db, const QString& permitNo, const QString& name)
{
    Db::exec(db, QStringLiteral("DELETE FROM DentistDetail WHERE PermitNo = ?"), {permitNo});
    Db::exec(db, QStringLiteral("INSERT INTO DentistDetail (PermitNo, DentistName) VALUES (?, ?)"), {permitNo, name});
}

void VivirozLists::saveSchool(const QString& school) const
{
    const QSqlDatabase db = connection();
    Db::Transaction tx(db);
    keepSchool(db, school);
    tx.commit();
}

void VivirozLists::saveClinic(const QString& code, const QString& name) const
{
    const QSqlDatabase db = connection();
    Db::Transaction tx(db);
    keepClinic(db, code, name);
    tx.commit();
}

void VivirozLists::saveDentist(const QString& permitNo, const QString& name) const
{
    const QSqlDatabase db = connection();
    Db::Transaction tx(db);
    keepDentist(db, permitNo, name);
    tx.commit();
}

std::optional<QString> VivirozLists::tooLong(const QString& text, int width, const QString& what)
{
    // The limit is inclusive: at a width of 50, a text of 50 passes and one of 51 is refused.
    // QString counts UTF-16 units, so each Thai vowel sign or tone mark counts as one of its own.
    if (text.size() <= width)
        return std::nullopt;
    return what + QStringLiteral("ยาวเกิน ") + QString::number(width)
        + QStringLiteral(" ตัวอักษร กรุณาแก้ไขให้สั้นลงก่อนบันทึกข้อมูล     ");
}
