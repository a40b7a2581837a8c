#include "review/RetentionDraw.h"

#include "platform/Database.h"
#include "review/RetentionTables.h"
#include "shell/PeriodChoice.h"
#include "shell/ProgramState.h"

#include <QSet>
#include <QSqlError>
#include <QSqlRecord>

// The SQL text here reads live rows as FlagDelete = '1' (StoredMarks::FlagDelete::live).

namespace review {

namespace {

QSqlDatabase mainDb()
{
    return Db::connection(SystemConfigConnection);
}

Period monthOf(const DrawKey& key)
{
    return Period::ofMonth(key.month, key.gregorianYear);
}

QVariantList unitAndMonth(const DrawKey& key)
{
    return QVariantList{key.cupCode} + monthOf(key).params();
}

const QString kGrouping = QStringLiteral("S.PatientPID, G.PatientName, G.School, G.S_Tel, G.ParentName, G.PatientPhone, "
                                         "S.Cup_Code, C.Cup_Name, S.VivirozDate");

QString flagKey(const QString& pid, const QString& tooth)
{
    return pid + QLatin1Char('|') + tooth;
}

// The molars of 16, 26, 36, 46 the unit sealed in the month, per child.
QSet<QString> sealedMolars(const DrawKey& key)
{
    QSet<QString> out;
    const QList<QSqlRecord> found =
        Db::rows(mainDb(),
                 QStringLiteral("SELECT DISTINCT PatientPID, ToothNumber FROM VivirozHistory WHERE Cup_Code = ? AND ")
                     + monthOf(key).condition(QStringLiteral("VivirozDate"))
                     + QStringLiteral(" AND FlagDelete = '1' AND ToothNumber IN ('16', '26', '36', '46')"),
                 unitAndMonth(key));
    for (const QSqlRecord& r : found)
        out.insert(flagKey(r.value(0).toString(), r.value(1).toString()));
    return out;
}

QString text(const QVariant& v)
{
    return v.isNull() ? QString() : v.toString().trimmed();
}

} // namespace

const std::array<QString, 4>& RetentionDraw::molarNumbers()
{
    static const std::array<QString, 4> numbers{QStringLiteral("16"), QStringLiteral("26"), QStringLiteral("36"),
                                                QStringLiteral("46")};
    return numbers;
}

QList<RetentionChild> RetentionDraw::population(const DrawKey& key, qint64* leftOut)
{
    if (leftOut)
        *leftOut = 0;
    const QList<QSqlRecord> found = Db::rows(
        mainDb(),
        QStringLiteral("SELECT ") + kGrouping
            + QStringLiteral(" FROM GeneralHistory G, VivirozHistory S, CupDetail C "
                             "WHERE S.Cup_Code = C.Cup_Code AND G.PID = S.PatientPID AND S.Cup_Code = ? AND ")
            + monthOf(key).condition(QStringLiteral("S.VivirozDate"))
            + QStringLiteral(" AND S.FlagDelete = '1' AND G.years = ? GROUP BY ") + kGrouping + QStringLiteral(" ORDER BY ")
            + kGrouping,
        unitAndMonth(key) + QVariantList{ProjectYear});
    const QSet<QString> sealed = found.isEmpty() ? QSet<QString>{} : sealedMolars(key);
    QList<RetentionChild> out;
    out.reserve(found.size());
    QSet<QString> withoutFirstMolar;
    for (const QSqlRecord& r : found) {
        RetentionChild c;
        c.patientPid = r.value(0).toString();
        c.patientName = r.value(1);
        c.school = r.value(2);
        c.schoolPhone = r.value(3);
        c.parentName = r.value(4);
        c.patientPhone = r.value(5);
        c.cupCode = r.value(6).toString();
        c.clinicName = r.value(7);
        c.sealingDate = r.value(8);
        for (size_t m = 0; m < c.molars.size(); ++m)
            c.molars[m] = sealed.contains(flagKey(c.patientPid, molarNumbers()[m])) ? QStringLiteral("1")
                                                                                     : QStringLiteral("0");
        if (auditedMolar(c).isEmpty()) {
            withoutFirstMolar.insert(c.patientPid);
            continue;
        }
        out.append(std::move(c));
    }
    if (leftOut)
        *leftOut = withoutFirstMolar.size();
    return out;
}

QString RetentionDraw::leftOutNote() const
{
    if (m_leftOut == 0)
        return {};
    return QStringLiteral("ไม่นับนักเรียน %1 คนที่ไม่ได้เคลือบฟันกรามแท้ซี่ที่หนึ่ง (16, 26, 36, 46) ในเดือนนี้ "
                          "เพราะการตรวจการติดแน่นตรวจเฉพาะฟันซี่นี้")
        .arg(m_leftOut);
}

QString RetentionDraw::storedSampleSql()
{
    return QStringLiteral("SELECT * FROM Random_Cup_One WHERE Cup_Code = ? AND VivirozDate >= ? AND VivirozDate < ? "
                          "ORDER BY VivirozDate DESC, ID");
}

QVariantList RetentionDraw::storedSampleParams(const DrawKey& key)
{
    return unitAndMonth(key);
}

QList<RetentionChild> RetentionDraw::storedSample(const DrawKey& key)
{
    const QSqlDatabase db = mainDb();
    if (!Db::tableExists(db, QStringLiteral("Random_Cup_One")))
        return {};
    const QList<QSqlRecord> found = Db::rows(db, storedSampleSql(), storedSampleParams(key));
    QList<RetentionChild> out;
    out.reserve(found.size());
    for (const QSqlRecord& r : found) {
        RetentionChild c;
        c.patientPid = r.value(QStringLiteral("PatientPID")).toString();
        c.patientName = r.value(QStringLiteral("PatientName"));
        c.school = r.value(QStringLiteral("School"));
        c.schoolPhone = r.value(QStringLiteral("S_Tel"));
        c.parentName = r.value(QStringLiteral("ParentName"));
        c.patientPhone = r.value(QStringLiteral("PatientPhone"));
        c.cupCode = r.value(QStringLiteral("Cup_Code")).toString();
        c.clinicName = r.value(QStringLiteral("ClinicName"));
        c.sealingDate = r.value(QStringLiteral("VivirozDate"));
        for (size_t m = 0; m < c.molars.size(); ++m)
            c.molars[m] = r.value(QStringLiteral("t") + molarNumbers()[m]);
        out.append(std::move(c));
    }
    return out;
}

QList<RetentionChild> RetentionDraw::pick(const QList<RetentionChild>& population,
                                          const std::vector<std::int64_t>& positions)
{
    QList<RetentionChild> out;
    for (const std::int64_t p : positions) {
        if (p < 0 || p >= population.size())
            continue;
        const RetentionChild& child = population.at(qsizetype(p));
        if (child.patientPid.trimmed().isEmpty())
            continue;
        out.append(child);
    }
    return out;
}

QString RetentionDraw::auditedMolar(const RetentionChild& child)
{
    for (size_t m = 0; m < child.molars.size(); ++m)
        if (text(child.molars[m]) == QLatin1String("1"))
            return molarNumbers()[m];
    return {};
}

void RetentionDraw::forget()
{
    m_state = State::None;
    m_positions.clear();
    m_listed.clear();
}

RetentionDraw::Outcome RetentionDraw::request(const DrawKey& key, const QString& percentText,
                                              const RandomDraw::Source& source)
{
    forget();
    m_key = key;
    m_leftOut = 0;
    const RandomDraw::Percent percent = RandomDraw::readPercent(percentText);
    if (percent.status == RandomDraw::Percent::Empty || percent.status == RandomDraw::Percent::NotPositive)
        return Outcome::PercentMissing;
    if (percent.status == RandomDraw::Percent::Above100)
        return Outcome::PercentAbove100;

    const QList<RetentionChild> children = population(key, &m_leftOut);
    if (children.isEmpty())
        return Outcome::NoPopulation;
    m_populationCount = children.size();
    m_sampleSize = RandomDraw::sampleSize(percent.value, m_populationCount);

    QList<RetentionChild> stored = storedSample(key);
    if (!stored.isEmpty()) {
        m_listed = std::move(stored);
        m_state = State::Stored;
        return Outcome::StoredShown;
    }
    m_positions = RandomDraw::positions(m_populationCount, m_sampleSize, source);
    m_listed = pick(children, m_positions);
    m_state = State::Fresh;
    return Outcome::Drawn;
}

QString RetentionDraw::alreadyStoredMessage() const
{
    return sampleAlreadyStoredMessage(m_key);
}

RetentionDraw::SaveResult RetentionDraw::save()
{
    if (!canSave())
        return SaveResult::NothingToSave;
    RetentionTables::ensure();
    const QSqlDatabase db = mainDb();
    Db::Transaction transaction(db);
    const QString month = m_key.monthText();
    const QString year = m_key.yearText();
    if (Db::exists(db,
                   QStringLiteral("SELECT 1 FROM Random_Cup_One WHERE Cup_Code = ? AND ")
                       + monthOf(m_key).condition(QStringLiteral("VivirozDate")) + QStringLiteral(" LIMIT 1"),
                   unitAndMonth(m_key))
        || Db::exists(db,
                      QStringLiteral("SELECT 1 FROM AuditCheckOne WHERE Cup_Code = ? AND Month_Audit = ? AND "
                                     "Year_Audit = ? LIMIT 1"),
                      {m_key.cupCode, month, year})) {
        // Shown as stored from now on: the draw cannot be saved a second time.
        m_state = State::Stored;
        return SaveResult::AlreadyStored;
    }

    Db::exec(db,
             QStringLiteral("INSERT INTO AuditCheckOne (Cup_Code, Month_Audit, Month_Name, Year_Audit, TotalCase, "
                            "TotalPass) VALUES (?, ?, ?, ?, ?, NULL)"),
             {m_key.cupCode, month, m_key.monthName, year, qint64(m_sampleSize)});
    QSqlQuery audit(db);
    QSqlQuery sample(db);
    if (!audit.prepare(QStringLiteral("INSERT INTO AuditSummaryOne (Cup_Code, PID, ToothNumber, Result, AuditDate, "
                                      "Month_Random, Year_Random) VALUES (?, ?, ?, NULL, NULL, ?, ?)"))
        || !sample.prepare(QStringLiteral("INSERT INTO Random_Cup_One (PatientPID, ClinicName, PatientName, School, "
                                          "S_Tel, ParentName, PatientPhone, VivirozDate, Cup_Code, t16, t26, t36, t46) "
                                          "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")))
        throw Db::Error(audit.lastError().isValid() ? audit.lastError().text() : sample.lastError().text());
    const auto run = [](QSqlQuery& q, const QVariantList& values) {
        for (int i = 0; i < values.size(); ++i)
            q.bindValue(i, values.at(i));
        if (!q.exec())
            throw Db::Error(q.lastError().text());
    };
    for (const RetentionChild& c : m_listed) {
        const QString pid = c.patientPid.trimmed();
        const QString molar = auditedMolar(c);
        if (!molar.isEmpty())
            run(audit, {m_key.cupCode, pid, molar, month, year});
        QVariantList values{pid,
                            text(c.clinicName),
                            text(c.patientName),
                            text(c.school),
                            text(c.schoolPhone),
                            text(c.parentName),
                            shownPhone(c.patientPhone.isNull() ? QString() : c.patientPhone.toString()).trimmed(),
                            c.sealingDate,
                            m_key.cupCode};
        for (const QVariant& flag : c.molars)
            values.append(text(flag) == QLatin1String("1") ? QStringLiteral("1") : QStringLiteral("0"));
        run(sample, values);
    }
    transaction.commit();
    m_state = State::Stored;
    return SaveResult::Saved;
}

} // namespace review
