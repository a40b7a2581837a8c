/*
 * Reads a child's stored history, tooth charts and sealings, and saves a newly entered
 * examination. The readers that look for live rows take the lowest rowid when a single record is
 * wanted, and the save picks its general-history row by the same rule, so loading and saving meet
 * on the same row. The save runs its check and all its writes in one transaction: it refuses a
 * grade already charted, adds or updates the general history, adds the chart and refreshes the
 * school list. The two insert helpers open no transaction and rely on the caller's.
 */
#include "viviroz/VivirozRecords.h"

#include "platform/Database.h"
#include "platform/ThaiDate.h"
#include "shell/ProgramState.h"
#include "viviroz/ExaminationEntry.h"
#include "viviroz/ToothChart.h"

// The SQL text here reads live rows as FlagDelete = '1' (StoredMarks::FlagDelete::live).

VivirozRecords::VivirozRecords() = default;

VivirozRecords::VivirozRecords(const QSqlDatabase& db)
    : m_db(db)
{
}

QSqlDatabase VivirozRecords::connection() const
{
    // Without a database given at construction, the shared connection is looked up at each call
    // and not kept.
    return m_db ? *m_db : Db::connection(SystemConfigConnection);
}

std::optional<QSqlRecord> VivirozRecords::liveGeneralHistory(const QString& pid) const
{
    // All columns are selected, so callers can read the record by column name.
    const auto rows = Db::rows(connection(),
                               QStringLiteral("SELECT * FROM GeneralHistory WHERE PID = ? AND FlagDelete = '1' "
                                              "ORDER BY rowid LIMIT 1"),
                               {pid});
    if (rows.isEmpty())
        return std::nullopt;
    return rows.first();
}

bool VivirozRecords::anyGeneralHistory(const QString& pid) const
{
    // There is no FlagDelete condition here: a child whose rows are all withdrawn still gives
    // true, although liveGeneralHistory finds nothing.
    return Db::exists(connection(), QStringLiteral("SELECT 1 FROM GeneralHistory WHERE PID = ?"), {pid});
}

std::optional<QSqlRecord> VivirozRecords::liveToothExamination(const QString& pid, const QString& schoolClass) const
{
    // The grade is compared as passed. Charts are stored by saveNewExamination under the trimmed
    // grade, so a caller should pass it without surrounding blanks.
    const auto rows = Db::rows(connection(),
                               QStringLiteral("SELECT * FROM ToothExamination WHERE PID = ? AND FlagDelete = '1' "
                                              "AND SchoolClass = ? ORDER BY rowid LIMIT 1"),
                               {pid, schoolClass});
    if (rows.isEmpty())
        return std::nullopt;
    return rows.first();
}

QList<VivirozRecords::Sealing> VivirozRecords::liveSealings(const QString& pid) const
{
    QList<Sealing> out;
    const auto rows = Db::rows(connection(),
                               QStringLiteral("SELECT ToothNumber, VivirozHistory FROM VivirozHistory "
                                              "WHERE PatientPID = ? AND FlagDelete = '1' ORDER BY rowid"),
                               {pid});
    // Both values are kept as raw variants; sealedTooth interprets them later.
    for (const QSqlRecord& r : rows)
        out.append({r.value(0), r.value(1)});
    return out;
}

// Returns the tooth number of a row that records a sealing, or 0 when it does not. Both columns
// are parsed from text: tooth "16" with value "1" gives 16, while a value of "0", or text that is
// no number in either column, gives 0.
int VivirozRecords::Sealing::sealedTooth() const
{
    bool numberOk = false;
    const int tooth = toothNumber.toString().trimmed().toInt(&numberOk);
    bool valueOk = false;
    const double sealed = value.toString().trimmed().toDouble(&valueOk);
    return numberOk && valueOk && sealed != 0 ? tooth : 0;
}

bool VivirozRecords::molarHasSealing(const QString& pid, int tooth) const
{
    // The existence of a live row decides; its VivirozHistory value is not looked at. A row with
    // value "0" therefore counts here although sealedTooth gives 0 for it. The tooth number is
    // bound as text.
    return Db::exists(connection(),
                      QStringLiteral("SELECT 1 FROM VivirozHistory WHERE PatientPID = ? AND ToothNumber = ? "
                                     "AND FlagDelete = '1'"),
                      {pid, QString::number(tooth)});
}

QString VivirozRecords::installationProvinceName() const
{
    const auto v = Db::scalar(connection(), QStringLiteral("SELECT Province_Name FROM InitialSetup ORDER BY rowid LIMIT 1"));
    // An empty name is returned when InitialSetup has no row.
    return v ? v->toString() : QString();
}

QStringList VivirozRecords::schoolList() const
{
    QStringList out;
    // As with the clinic list, the THAI collation must be registered on the connection.
    for (const QSqlRecord& r : Db::rows(connection(), QStringLiteral("SELECT School FROM SchoolDetail ORDER BY School COLLATE THAI")))
        out.append(r.value(0).toString());
    return out;
}

VivirozRecords::SaveOutcome VivirozRecords::saveNewExamination(const ExaminationEntry& e, const Stamp& stamp) const
{
    // One connection is taken for the whole save, so that every statement runs inside the
    // transaction opened on it.
    const QSqlDatabase db = connection();
    const QString pid = e.pid();
    // The duplicate check and the chart both use the trimmed grade, so "P3 " is refused when a
    // live "P3" chart exists.
    const QString schoolClass = e.schoolClass.trimmed();
    const QString examDate = ThaiDate::toStorage(e.examDate);
    const QString today = ThaiDate::toStorage(stamp.today);

    // Opened before the check, so the check and the writes belong to one transaction. The refusal
    // and any exception leave without reaching the commit.
    Db::Transaction tx(db);

    // A second examination of the same grade would silently leave the
    // stored chart in place; refuse before anything is written.
    if (Db::exists(db,
                   QStringLiteral("SELECT 1 FROM ToothExamination WHERE PID = ? AND FlagDelete = '1' AND SchoolClass = ?"),
                   {pid, schoolClass}))
        return SaveOutcome::AlreadyExamined;

    // Only the first live row is fetched and later updated by its rowid; further live rows of the
    // same child would stay as they are.
    const auto rowid = Db::scalar(db,
                                  QStringLiteral("SELECT rowid FROM GeneralHistory WHERE PID = ? AND FlagDelete = '1' "
                                                 "ORDER BY rowid LIMIT 1"),
                                  {pid});
    // The outcome depends on the general history alone. The chart is inserted in either case,
    // because an existing live one for this grade has already ended the save.
    SaveOutcome outcome;
    // A withdrawn general history does not count, so such a child gets a new row beside the old
    // one.
    if (!rowid) {
        insertGeneralHistory(db, e, pid, ToothChart::sealableMolars(), stamp);
        outcome = SaveOutcome::Added;
    } else {
        // A child on record examined again: only the examination's own
        // columns change; name, school, address and marks stay.
        Db::exec(db,
                 QStringLiteral("UPDATE GeneralHistory SET SchoolClass = ?, ExamDate = ?, ExportFlag = 0, RecordDate = ?, "
                                "UserName = ?, Scaling = ?, Filling = ?, Extraction = ?, PatientAge = ?, years = ? "
                                "WHERE rowid = ?"),
                 {e.schoolClass, examDate, today, stamp.userName, e.scaling ? 1 : 0, StoredValue::count(e.filling),
                  StoredValue::count(e.extraction), StoredValue::age(e.age), stamp.projectYear, *rowid});
        outcome = SaveOutcome::Rewritten;
    }

    // The two lists run in parallel: entry i of the values belongs to column i. A column added to
    // one needs its value at the same place in the other.
    QStringList columns = {QStringLiteral("PID"), QStringLiteral("ExamDate"), QStringLiteral("RecordDate")};
    QVariantList values = {pid, examDate, today};
    for (int tooth : ToothChart::storedOrder()) {
        columns.append(StoredValue::toothColumn(tooth));
        const auto it = e.teeth.find(tooth);
        // A tooth not entered is stored as an empty text. The explicit "" makes a non-null
        // QString, where a default-constructed one would be bound as NULL.
        values.append(it == e.teeth.end() ? QString(QLatin1String("")) : it->second);
    }
    columns << QStringLiteral("UserName") << QStringLiteral("Cup_Code") << QStringLiteral("SchoolClass")
            << QStringLiteral("TopicalFluoride") << QStringLiteral("Food") << QStringLiteral("CleanTooth")
            << QStringLiteral("years");
    values << stamp.userName << stamp.cupCode << schoolClass << (e.topicalFluoride ? 1 : 0) << (e.food ? 1 : 0)
           << (e.cleanTooth ? 1 : 0) << stamp.projectYear;
    insertRow(db, QStringLiteral("ToothExamination"), columns, values);

    // The school list keeps each name once, as it was typed.
    Db::exec(db, QStringLiteral("DELETE FROM SchoolDetail WHERE School = ?"), {e.school});
    Db::exec(db, QStringLiteral("INSERT INTO SchoolDetail (School) VALUES (?)"), {e.school});

    // Nothing above is kept unless this line is reached.
    tx.commit();
    return outcome;
}

// Inserts the child's general history with a mark for each molar in `molars`; molar columns
// outside that list are not named in the insert. The ID is stored as passed, while the other
// personal texts are trimmed and the telephone numbers go through phoneDigits.
void VivirozRecords::insertGeneralHistory(const QSqlDatabase& db, const ExaminationEntry& e, const QString& pid,
                                          const QList<int>& molars, const Stamp& stamp)
{
    const QString examDate = ThaiDate::toStorage(e.examDate);
    QStringList columns = {QStringLiteral("PID"),        QStringLiteral("PatientName"),   QStringLiteral("PatientAge"),
                           QStringLiteral("School"),     QStringLiteral("SchoolClass"),   QStringLiteral("ExamDate"),
                           QStringLiteral("BirthDate"),  QStringLiteral("PatientGender"), QStringLiteral("ParentName"),
                           QStringLiteral("PatientPhone")};
    QVariantList values = {pid,
                           e.name.trimmed(),
                           StoredValue::age(e.age),
                           e.school.trimmed(),
                           e.schoolClass.trimmed(),
                           examDate,
                           ThaiDate::toStorage(e.birthDate),
                           e.male ? QStringLiteral("M") : QStringLiteral("F"),
                           e.parentName.trimmed(),
                           phoneDigits(e.parentPhoneMaskText)};
    for (int molar : molars) {
        columns.append(StoredValue::toothColumn(molar));
        const auto it = e.molarMarks.find(molar);
        // Marks are stored as text: a molar entered as true gives "1", and one entered as false or
        // not entered at all gives "0".
        values.append(it != e.molarMarks.end() && it->second ? QStringLiteral("1") : QStringLiteral("0"));
    }
    columns << QStringLiteral("Scaling") << QStringLiteral("Filling") << QStringLiteral("Extraction")
            << QStringLiteral("Exam_Fname") << QStringLiteral("Exam_Lname") << QStringLiteral("Dent_ID")
            << QStringLiteral("S_Tel") << QStringLiteral("P_Address") << QStringLiteral("P_Moo") << QStringLiteral("P_Soi")
            << QStringLiteral("P_Road") << QStringLiteral("P_Tambon") << QStringLiteral("P_Amphur")
            << QStringLiteral("P_Province") << QStringLiteral("P_Zip") << QStringLiteral("Modify_Date")
            << QStringLiteral("UserName") << QStringLiteral("Cup_Code") << QStringLiteral("RecordDate")
            << QStringLiteral("years");
    // The order must follow the column names just above. Note the dates: Modify_Date of a new row
    // takes the examination date, while RecordDate takes the day of saving.
    values << (e.scaling ? 1 : 0) << StoredValue::count(e.filling) << StoredValue::count(e.extraction)
           << StoredValue::trimmedOrEmpty(e.examFname) << StoredValue::trimmedOrEmpty(e.examLname)
           << StoredValue::trimmedOrEmpty(e.dentId) << phoneDigits(e.schoolPhoneMaskText)
           << StoredValue::trimmedOrEmpty(e.address) << StoredValue::trimmedOrEmpty(e.moo)
           << StoredValue::trimmedOrEmpty(e.soi) << StoredValue::trimmedOrEmpty(e.road)
           << StoredValue::trimmedOrEmpty(e.tambon) << StoredValue::trimmedOrEmpty(e.amphur)
           << StoredValue::trimmedOrEmpty(e.province) << StoredValue::trimmedOrEmpty(e.zip) << examDate
           << stamp.userName << stamp.cupCode << ThaiDate::toStorage(stamp.today) << stamp.projectYear;
    // FlagDelete is not among the columns, here or in the chart's insert, so the table itself has
    // to supply the live mark that the readers look for.
    insertRow(db, QStringLiteral("GeneralHistory"), columns, values);
}

// Builds the statement from the lists: columns PID and years give "(PID, years) VALUES (?, ?)".
// Table and column names become part of the SQL text and so must come from the program's own code;
// only the values are bound, and there must be as many as there are columns.
void VivirozRecords::insertRow(const QSqlDatabase& db, const QString& table, const QStringList& columns,
                               const QVariantList& values)
{
    QStringList marks;
    for (qsizetype i = 0; i < columns.size(); ++i)
        marks.append(QStringLiteral("?"));
    Db::exec(db,
             QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (") + columns.join(QStringLiteral(", "))
                 + QStringLiteral(") VALUES (") + marks.join(QStringLiteral(", ")) + QStringLiteral(")"),
             values);
}
