#include "review/RandomAudit.h"

#include "platform/Database.h"
#include "platform/NumberFormat.h"
#include "platform/ThaiDate.h"
#include "shell/PeriodChoice.h"
#include "shell/ProgramState.h"
#include "shell/StoredMarks.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

// The SQL text here reads live rows as FlagDelete = '1' (StoredMarks::FlagDelete::live).

namespace review {

namespace {

QSqlDatabase mainDb()
{
    return Db::connection(SystemConfigConnection);
}

const QString kColumns = QStringLiteral(
    "PatientPID, ToothNumber, ClinicName, PatientName, School, S_Tel, ParentName, PatientPhone, VivirozDate, Cup_Code");

// The unit's live rows of the draw's month.
QString monthCondition(const DrawKey& key)
{
    return QStringLiteral("Cup_Code = ? AND ") + Period::ofMonth(key.month, key.gregorianYear).condition(QStringLiteral("VivirozDate"))
        + QStringLiteral(" AND FlagDelete = '1'");
}

QVariantList monthParams(const DrawKey& key)
{
    return QVariantList{key.cupCode} + Period::ofMonth(key.month, key.gregorianYear).params();
}

QList<SealedTooth> readTeeth(const QString& sql, const QVariantList& params)
{
    QSqlQuery q(mainDb());
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        throw Db::Error(q.lastError().text());
    for (const QVariant& p : params)
        q.addBindValue(p);
    if (!q.exec())
        throw Db::Error(q.lastError().text());
    QList<SealedTooth> out;
    while (q.next()) {
        SealedTooth t;
        t.patientPid = q.value(0).toString();
        t.toothNumber = q.value(1).toString();
        t.clinicName = q.value(2).toString();
        t.patientName = q.value(3).toString();
        t.school = q.value(4).toString();
        t.schoolPhone = q.value(5).toString();
        t.parentName = q.value(6).toString();
        t.patientPhone = q.value(7).toString();
        t.sealingDate = q.value(8);
        t.cupCode = q.value(9).toString();
        if (q.record().count() > 10)
            t.patientGender = q.value(10).toString();
        out.append(std::move(t));
    }
    if (q.lastError().isValid())
        throw Db::Error(q.lastError().text());
    return out;
}

// The citizen ID as 13 digits: blanks and a mask's hyphens taken out.
QString pidDigits(const QString& pid)
{
    QString out = pid.trimmed();
    out.remove(QLatin1Char('-'));
    out.remove(QLatin1Char(' '));
    return out;
}

// The sealing day as a date, whatever time of day was stored with it.
QVariant sealingDay(const QVariant& stored)
{
    const QDateTime value = ThaiDate::fromStorage(stored);
    return value.isValid() ? QVariant(ThaiDate::toStorage(value.date())) : stored;
}

void execPrepared(QSqlQuery& q, const QVariantList& params)
{
    for (int i = 0; i < params.size(); ++i)
        q.bindValue(i, params.at(i));
    if (!q.exec())
        throw Db::Error(q.lastError().text());
}

QSqlQuery prepared(const QSqlDatabase& db, const QString& sql)
{
    QSqlQuery q(db);
    if (!q.prepare(sql))
        throw Db::Error(q.lastError().text());
    return q;
}

} // namespace

void ensureRandomCupTable()
{
    try {
        const QSqlDatabase db = mainDb();
        if (Db::tableExists(db, QStringLiteral("Random_Cup")))
            return;
        Db::tryExec(db, QStringLiteral("CREATE TABLE Random_Cup (ID INTEGER PRIMARY KEY AUTOINCREMENT, "
                                       "PatientPID TEXT COLLATE NOCASE, ToothNumber TEXT COLLATE NOCASE, "
                                       "ClinicName TEXT COLLATE NOCASE, PatientName TEXT COLLATE NOCASE, "
                                       "School TEXT COLLATE NOCASE, S_Tel TEXT COLLATE NOCASE, "
                                       "ParentName TEXT COLLATE NOCASE, PatientPhone TEXT COLLATE NOCASE, "
                                       "VivirozDate TEXT, Cup_Code TEXT COLLATE NOCASE, FlagDelete TEXT COLLATE NOCASE)"));
    } catch (const Db::Error&) {
        // The window opens all the same; the stored-draw look-up then finds nothing.
    }
}

QList<SealedTooth> population(const DrawKey& key)
{
    return readTeeth(QStringLiteral("SELECT ") + kColumns + QStringLiteral(" FROM Random WHERE ") + monthCondition(key)
                         + QStringLiteral(" ORDER BY VivirozDate DESC, SealingRowid"),
                     monthParams(key));
}

QString sampleAlreadyStoredMessage(const DrawKey& key)
{
    return QStringLiteral("ข้อมูลที่ได้จากการสุ่มตัวอย่างประจำเดือน") + key.monthName + QStringLiteral("ปี ")
        + key.buddhistYear + QStringLiteral(" มีในฐานข้อมูลแล้ว    ");
}

QString storedDrawSql()
{
    return QStringLiteral("SELECT * FROM Random_Cup WHERE Cup_Code = ? AND VivirozDate >= ? AND VivirozDate < ? "
                          "AND FlagDelete = '1' ORDER BY VivirozDate DESC, ID");
}

QVariantList storedDrawParams(const DrawKey& key)
{
    return monthParams(key);
}

QList<SealedTooth> storedDraw(const DrawKey& key)
{
    if (!Db::tableExists(mainDb(), QStringLiteral("Random_Cup")))
        return {};
    return readTeeth(QStringLiteral("SELECT ") + kColumns + QStringLiteral(" FROM Random_Cup WHERE ") + monthCondition(key)
                         + QStringLiteral(" ORDER BY VivirozDate DESC, ID"),
                     monthParams(key));
}

QList<SealedTooth> drawnTeeth(const QList<SealedTooth>& population, const std::vector<std::int64_t>& positions)
{
    QList<SealedTooth> out;
    out.reserve(qsizetype(positions.size()));
    for (const std::int64_t n : positions) {
        if (n < 0 || n >= population.size())
            continue;
        const SealedTooth& tooth = population.at(qsizetype(n));
        if (tooth.patientPid.trimmed().isEmpty())
            continue;
        out.append(tooth);
    }
    return out;
}

QString shownPid(const QString& pid)
{
    return NumberFormat::digitMask(pid, QStringLiteral("#-####-#####-##-#"));
}

QString shownPhone(const QString& phone)
{
    return NumberFormat::digitMask(phone, QStringLiteral("0-####-####"));
}

QString shownDate(const QVariant& stored)
{
    const QDateTime value = ThaiDate::fromStorage(stored);
    return value.isValid() ? ThaiDate::longDate(value.date()) : stored.toString();
}

SaveResult saveDraw(const DrawKey& key, const QList<SealedTooth>& drawn)
{
    QList<SealedTooth> rows = drawn;
    for (SealedTooth& t : rows)
        t.patientPhone = shownPhone(t.patientPhone);
    return storeSample(key, QStringLiteral("SELECT 1 FROM Random WHERE ") + monthCondition(key) + QStringLiteral(" LIMIT 1"),
                       monthParams(key), rows, true);
}

SaveResult storeSample(const DrawKey& key, const QString& populationSql, const QVariantList& populationParams,
                       const QList<SealedTooth>& rows, bool withSchoolPhone)
{
    ensureRandomCupTable();
    const QSqlDatabase db = mainDb();
    Db::Transaction transaction(db);
    if (!Db::exists(db, populationSql, populationParams))
        return SaveResult::NoPopulation;
    if (Db::exists(db, QStringLiteral("SELECT 1 FROM AuditCheck WHERE Cup_Code = ? AND Month_Audit = ? AND Year_Audit = ?"),
                   {key.cupCode, key.monthText(), key.yearText()}))
        return SaveResult::AlreadyStored;

    // A row without a citizen ID cannot be audited: it is neither listed
    // nor counted.
    QList<SealedTooth> kept;
    for (const SealedTooth& t : rows)
        if (!pidDigits(t.patientPid).isEmpty())
            kept.append(t);

    QSqlQuery audit = prepared(db, QStringLiteral("INSERT INTO AuditSummary (Cup_Code, PID, ToothNumber, month_Random, "
                                                  "year_Random) VALUES (?, ?, ?, ?, ?)"));
    for (const SealedTooth& t : kept)
        execPrepared(audit, {key.cupCode, pidDigits(t.patientPid), t.toothNumber.trimmed(), key.monthText(), key.yearText()});

    Db::exec(db,
             QStringLiteral("INSERT INTO AuditCheck (Cup_Code, Month_Audit, Month_Name, Year_Audit, TotalCase, TotalPass) "
                            "VALUES (?, ?, ?, ?, ?, NULL)"),
             {key.cupCode, key.monthText(), key.monthName, key.yearText(), qint64(kept.size())});

    QSqlQuery stored = prepared(db, QStringLiteral("INSERT INTO Random_Cup (Cup_Code, PatientPID, ToothNumber, ClinicName, "
                                                   "PatientName, School, S_Tel, ParentName, PatientPhone, VivirozDate, "
                                                   "FlagDelete) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, %1)")
                                           .arg(StoredMarks::sql(StoredMarks::FlagDelete::live())));
    for (const SealedTooth& t : kept)
        execPrepared(stored, {key.cupCode, pidDigits(t.patientPid), t.toothNumber.trimmed(), t.clinicName.trimmed(),
                              t.patientName.trimmed(), t.school.trimmed(),
                              withSchoolPhone ? QVariant(t.schoolPhone.trimmed()) : QVariant(),
                              t.parentName.trimmed(), t.patientPhone.trimmed(), sealingDay(t.sealingDate)});
    transaction.commit();
    return SaveResult::Saved;
}

namespace {

const QString kProvinceColumns = QStringLiteral("PatientPID, ToothNumber, ClinicName, PatientName, School, NULL, ParentName, "
                                                "PatientPhone, VivirozDate, Province_Code");

QString provinceCondition(const DrawKey& key)
{
    return QStringLiteral("Province_Code = ? AND ") + Period::ofMonth(key.month, key.gregorianYear).condition(QStringLiteral("VivirozDate"))
        + QStringLiteral(" AND FlagDelete = '1'");
}

} // namespace

QList<SealedTooth> provincePopulation(const DrawKey& key)
{
    return readTeeth(QStringLiteral("SELECT ") + kProvinceColumns + QStringLiteral(", PatientGender FROM GlobalRandom WHERE ")
                         + provinceCondition(key) + QStringLiteral(" ORDER BY VivirozDate DESC, SealingRowid"),
                     monthParams(key));
}

QList<SealedTooth> provinceKeptSample(const DrawKey& key)
{
    if (!Db::tableExists(mainDb(), QStringLiteral("Random_Cup")))
        return {};
    return readTeeth(QStringLiteral("SELECT ") + kProvinceColumns + QStringLiteral(" FROM GlobalRandom_cup WHERE ")
                         + provinceCondition(key) + QStringLiteral(" ORDER BY VivirozDate DESC, ID"),
                     monthParams(key));
}

QString prefixedName(const SealedTooth& tooth)
{
    const QString gender = tooth.patientGender.trimmed().toUpper();
    if (gender == QLatin1String("M"))
        return QStringLiteral("ดช.") + tooth.patientName;
    if (gender == QLatin1String("F"))
        return QStringLiteral("ดญ.") + tooth.patientName;
    return tooth.patientName;
}

SaveResult saveProvinceDraw(const DrawKey& key, const QList<SealedTooth>& shown)
{
    return storeSample(key, QStringLiteral("SELECT 1 FROM GlobalRandom WHERE ") + provinceCondition(key) + QStringLiteral(" LIMIT 1"),
                       monthParams(key), shown, false);
}

} // namespace review
