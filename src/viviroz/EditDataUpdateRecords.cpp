#include "viviroz/EditDataUpdateRecords.h"

#include "platform/Database.h"
#include "platform/ThaiDate.h"
#include "shell/ProgramState.h"
#include "viviroz/ToothChart.h"

#include <QStringList>

namespace {

QString placeholders(qsizetype n)
{
    QStringList marks;
    for (qsizetype i = 0; i < n; ++i)
        marks.append(QStringLiteral("?"));
    return marks.join(QStringLiteral(", "));
}

std::optional<QSqlRecord> chartRow(const QSqlDatabase& db, const QString& pid, const QString& grade)
{
    const auto rows = Db::rows(db,
                               QStringLiteral("SELECT rowid AS ChartRowId, * FROM ToothExamination "
                                              "WHERE PID = ? AND FlagDelete = '1' "
                                              "AND (SchoolClass = ? OR SchoolClass IS NULL OR TRIM(SchoolClass) = '') "
                                              "ORDER BY CASE WHEN SchoolClass = ? THEN 0 ELSE 1 END, rowid LIMIT 1"),
                               {pid, grade, grade});
    if (rows.isEmpty())
        return std::nullopt;
    return rows.first();
}

void insert(const QSqlDatabase& db, const QString& table, const QStringList& columns, const QVariantList& values)
{
    Db::exec(db,
             QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (") + columns.join(QStringLiteral(", "))
                 + QStringLiteral(") VALUES (") + placeholders(columns.size()) + QStringLiteral(")"),
             values);
}

} // namespace

EditDataUpdateRecords::EditDataUpdateRecords() = default;

EditDataUpdateRecords::EditDataUpdateRecords(const QSqlDatabase& db)
    : m_db(db)
{
}

QSqlDatabase EditDataUpdateRecords::connection() const
{
    return m_db ? *m_db : Db::connection(SystemConfigConnection);
}

std::optional<EditDataUpdateRecords::Chart> EditDataUpdateRecords::liveChart(const QString& pid,
                                                                           const QString& grade) const
{
    const auto row = chartRow(connection(), pid, grade);
    if (!row)
        return std::nullopt;
    return Chart{row->value(QStringLiteral("ChartRowId")), *row};
}

QString EditDataUpdateRecords::storedToothCode(int tooth, const QString& boxText)
{
    const int position = tooth % 10;
    const bool trimmed = position <= 5 && tooth != 45;
    return trimmed ? boxText.trimmed() : boxText;
}

EditDataUpdateRecords::Outcome EditDataUpdateRecords::saveNewPupil(const ExaminationEntry& e, const QString& pid,
                                                                   const VivirozRecords::Stamp& stamp) const
{
    const QSqlDatabase db = connection();
    const QString schoolClass = e.schoolClass.trimmed();
    const QString examDate = ThaiDate::toStorage(e.examDate);
    const QString today = ThaiDate::toStorage(stamp.today);

    Db::Transaction tx(db);
    if (Db::exists(db, QStringLiteral("SELECT 1 FROM GeneralHistory WHERE PID = ? AND FlagDelete = '1'"), {pid}))
        return Outcome::OnFile;

    QStringList columns = {QStringLiteral("PID"),        QStringLiteral("PatientName"),   QStringLiteral("PatientAge"),
                           QStringLiteral("School"),     QStringLiteral("SchoolClass"),   QStringLiteral("ExamDate"),
                           QStringLiteral("BirthDate"),  QStringLiteral("PatientGender"), QStringLiteral("ParentName"),
                           QStringLiteral("PatientPhone")};
    QVariantList values = {pid,
                           e.name.trimmed(),
                           StoredValue::age(e.age),
                           e.school.trimmed(),
                           schoolClass,
                           examDate,
                           ThaiDate::toStorage(e.birthDate),
                           e.male ? QStringLiteral("M") : QStringLiteral("F"),
                           e.parentName.trimmed(),
                           phoneDigits(e.parentPhoneMaskText)};
    // Only the first molars are marked here; the second molars' columns
    // keep their defaults.
    for (int molar : {16, 26, 36, 46}) {
        columns.append(StoredValue::toothColumn(molar));
        const auto it = e.molarMarks.find(molar);
        values.append(it != e.molarMarks.end() && it->second ? QStringLiteral("1") : QStringLiteral("0"));
    }
    columns << QStringLiteral("Scaling") << QStringLiteral("Filling") << QStringLiteral("Extraction")
            << QStringLiteral("Exam_Fname") << QStringLiteral("Exam_Lname") << QStringLiteral("Dent_ID")
            << QStringLiteral("S_Tel") << QStringLiteral("P_Address") << QStringLiteral("P_Moo") << QStringLiteral("P_Soi")
            << QStringLiteral("P_Road") << QStringLiteral("P_Tambon") << QStringLiteral("P_Amphur")
            << QStringLiteral("P_Province") << QStringLiteral("P_Zip") << QStringLiteral("Modify_Date")
            << QStringLiteral("UserName") << QStringLiteral("Cup_Code") << QStringLiteral("RecordDate")
            << QStringLiteral("years");
    values << (e.scaling ? 1 : 0) << StoredValue::count(e.filling) << StoredValue::count(e.extraction)
           << StoredValue::asTypedOrEmpty(e.examFname) << StoredValue::asTypedOrEmpty(e.examLname)
           << StoredValue::asTypedOrEmpty(e.dentId) << phoneDigits(e.schoolPhoneMaskText)
           << StoredValue::asTypedOrEmpty(e.address) << StoredValue::asTypedOrEmpty(e.moo)
           << StoredValue::asTypedOrEmpty(e.soi) << StoredValue::asTypedOrEmpty(e.road)
           << StoredValue::asTypedOrEmpty(e.tambon) << StoredValue::asTypedOrEmpty(e.amphur)
           << StoredValue::asTypedOrEmpty(e.province) << StoredValue::asTypedOrEmpty(e.zip) << examDate
           << stamp.userName << stamp.cupCode << today << stamp.projectYear;
    insert(db, QStringLiteral("GeneralHistory"), columns, values);

    // A chart of the grade already on file stays as it is.
    const bool chartOnFile = chartRow(db, pid, schoolClass).has_value();
    if (!chartOnFile) {
        QStringList toothColumns = {QStringLiteral("PID"), QStringLiteral("ExamDate"), QStringLiteral("RecordDate")};
        QVariantList toothValues = {pid, examDate, today};
        for (int tooth : ToothChart::storedOrder()) {
            toothColumns.append(StoredValue::toothColumn(tooth));
            const auto it = e.teeth.find(tooth);
            const QString code = storedToothCode(tooth, it == e.teeth.end() ? QString() : it->second);
            // An empty box stores the empty text, never Null.
            toothValues.append(code.isEmpty() ? QString(QLatin1String("")) : code);
        }
        toothColumns << QStringLiteral("UserName") << QStringLiteral("Cup_Code") << QStringLiteral("SchoolClass")
                     << QStringLiteral("years");
        toothValues << stamp.userName << stamp.cupCode << schoolClass << stamp.projectYear;
        insert(db, QStringLiteral("ToothExamination"), toothColumns, toothValues);
    }
    tx.commit();
    return chartOnFile ? Outcome::ChartKept : Outcome::Added;
}
