/*
 * Reads and writes a person's oral examination as a row of GeneralHistory, found by PID. Saving
 * gathers column names and values in step, looks for an existing row, and then inserts or updates
 * it inside one transaction. A correction by the provincial office takes a path of its own that
 * keeps the examining unit and records which columns the office changed. Loading hands back mostly
 * raw column values, so Null stays distinct from zero. Groups of tick boxes are stored as strings
 * of digits, with a pair of functions converting each way.
 */
#include "elderly/ElderlyExamRecords.h"

#include "platform/Clock.h"
#include "platform/Database.h"
#include "shell/Installation.h"
#include "shell/OfficeEditMarks.h"
#include "shell/ProgramState.h"
#include "shell/StoredMarks.h"
#include "shell/UnitPicker.h"

#include <QSqlRecord>
#include <QStringList>

#include <stdexcept>

namespace {

// Examination rows live on this connection; the unit names are read from the SystemConfig one.
QSqlDatabase db()
{
    return Db::connection(SystemControlConnection);
}

bool isBlank(const QString& text)
{
    return text.trimmed().isEmpty();
}

// A number box's value: Null when blank (callers have checked the digits).
QVariant number(const QString& text)
{
    // An invalid QVariant is what Qt binds as Null.
    if (isBlank(text))
        return QVariant();
    // toLongLong gives 0 for text it cannot read, so without this check "1a" would be stored as a
    // count of 0. In save the throw comes before the transaction is opened.
    if (!ElderlyExamRecords::isNumberOrBlank(text))
        throw std::invalid_argument("not a number");
    return text.trimmed().toLongLong();
}

// Texts that are always written are stored as typed, an empty box as the
// empty text rather than Null.
QString always(const QString& text)
{
    // Qt binds a null QString as Null, hence the swap for an empty one. digitCode returns such a
    // null string when nothing is ticked.
    return text.isNull() ? QStringLiteral("") : text;
}

// Two lists in step: values[i] belongs to names[i], and the order also fixes the order of the
// placeholders in the SQL. Names go into the statement as plain text, so they must be fixed column
// names and never user input.
struct Columns {
    QStringList names;
    QVariantList values;
    void add(const char* name, const QVariant& value)
    {
        names.append(QLatin1String(name));
        values.append(value);
    }
};

} // namespace

// The order is a contract with the counts arrays of the examination and of the stored record:
// index 4, for instance, is LowerAnteriorDecay. Moving an entry would put numbers into the wrong
// columns without any error.
const std::array<const char*, 12>& ElderlyExamRecords::countColumns()
{
    static const std::array<const char*, 12> columns{
        "UpperAnteriorTotal",  "UpperAnteriorDecay",  "UpperAnteriorMobility",
        "LowerAnteriorTotal",  "LowerAnteriorDecay",  "LowerAnteriorMobility",
        "UpperPosteriorTotal", "UpperPosteriorDecay", "UpperPosteriorMobility",
        "LowerPosteriorTotal", "LowerPosteriorDecay", "LowerPosteriorMobility",
    };
    return columns;
}

// Ticks at positions 0 and 2 give "02"; no ticks give an empty code. The digits come out in
// ascending order.
QString ElderlyExamRecords::digitCode(const std::array<bool, 4>& ticked)
{
    QString code;
    for (int i = 0; i < 4; ++i)
        if (ticked[i])
            code += QChar(u'0' + i);
    return code;
}

// Only the presence of a digit counts, so "02" and "20" tick the same boxes, and characters other
// than 0 to 3 are ignored.
std::array<bool, 4> ElderlyExamRecords::ticksOf(const QString& code)
{
    std::array<bool, 4> ticks{};
    for (int i = 0; i < 4; ++i)
        ticks[i] = code.contains(QChar(u'0' + i));
    return ticks;
}

// Only the digits 0 to 9 pass. QChar::isDigit would also let Thai digits through. Signs, decimal
// points and inner blanks are refused; blanks at the ends are not.
bool ElderlyExamRecords::isNumberOrBlank(const QString& text)
{
    for (QChar c : text.trimmed())
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

std::optional<QString> ElderlyExamRecords::unitName(const QString& cupCode)
{
    const auto name = Db::scalar(Db::connection(SystemConfigConnection),
                                 QStringLiteral("SELECT Cup_Name FROM CupDetail WHERE Cup_Code = ? ORDER BY rowid"), {cupCode});
    if (!name)
        return std::nullopt;
    return name->toString();
}

// The office's own entry is the province code followed by X, "50X" for province "50", and is
// tested first, so it needs no row in CupDetail. A code without a name is shown as itself.
QString ElderlyExamRecords::unitText(const QString& cupCode, const QString& provinceCode)
{
    if (cupCode == provinceCode + QLatin1Char('X'))
        return UnitPicker::officeEntryName();
    return unitName(cupCode).value_or(cupCode);
}

// Should a PID have several rows, the lowest rowid wins, by the same rule as in save, so the row
// shown is the row a correction changes.
std::optional<StoredElderlyExam> ElderlyExamRecords::find(const QString& pid) const
{
    // No FlagDelete condition: a withdrawn row is offered like a live one.
    const auto found = Db::rows(db(), QStringLiteral("SELECT * FROM GeneralHistory WHERE PID = ? ORDER BY rowid LIMIT 1"),
                                {pid});
    if (found.isEmpty())
        return std::nullopt;
    const QSqlRecord& row = found.first();
    StoredElderlyExam stored;
    stored.name = row.value(QStringLiteral("Name"));
    stored.gender = row.value(QStringLiteral("Gender"));
    stored.age = row.value(QStringLiteral("Age"));
    for (size_t i = 0; i < stored.counts.size(); ++i)
        stored.counts[i] = row.value(QLatin1String(countColumns()[i]));
    stored.dentureType = row.value(QStringLiteral("DentureType"));
    stored.upperTP = row.value(QStringLiteral("UpperTP"));
    stored.lowerTP = row.value(QStringLiteral("LowerTP"));
    stored.workingDuration = row.value(QStringLiteral("WorkingDuration"));
    stored.functionality = row.value(QStringLiteral("Functionality"));
    stored.serviceAccessibility = row.value(QStringLiteral("ServiceAccessibility"));
    stored.examiner = row.value(QStringLiteral("Examiner"));
    stored.cupCode = row.value(QStringLiteral("CUP_Code"));
    stored.artNo = row.value(QStringLiteral("ArtNo"));
    const QVariant date = row.value(QStringLiteral("ExamDate"));
    // The first ten characters are the date part, so "2024-03-05T00:00:00" reads as 5 March 2024.
    // A Null or unreadable date leaves examDate unset.
    const QDate examDate = date.isNull() ? QDate() : QDate::fromString(date.toString().left(10), Qt::ISODate);
    if (examDate.isValid())
        stored.examDate = examDate;
    return stored;
}

// Returns Added after an insert and Corrected otherwise, including an office correction that
// changes nothing.
ElderlyExamRecords::Saved ElderlyExamRecords::save(const ElderlyExam& exam, const QString& cupCode) const
{
    Columns set;
    set.add("PID", exam.pid);
    set.add("Name", always(exam.name));
    if (exam.gender)
        set.add("Gender", *exam.gender == 0 ? QStringLiteral("0") : QStringLiteral("1"));
    set.add("Age", number(exam.age));
    // A blank count is left out of the statement: a new row gets the column's default and a
    // correction keeps the stored number. The same holds for the three numbers below, while Age is
    // always written, as Null when blank.
    for (size_t i = 0; i < exam.counts.size(); ++i)
        if (!isBlank(exam.counts[i]))
            set.add(countColumns()[i], number(exam.counts[i]));
    set.add("DentureType", always(digitCode(exam.dentureType)));
    if (!isBlank(exam.upperTP))
        set.add("UpperTP", number(exam.upperTP));
    if (!isBlank(exam.lowerTP))
        set.add("LowerTP", number(exam.lowerTP));
    if (!isBlank(exam.workingDuration))
        set.add("WorkingDuration", number(exam.workingDuration));
    // Functionality is a Yes/No value, which is never Null: an unanswered
    // chewing question goes out in F1 as False and the office stores 0, so
    // the unit stores 0 too (a correction keeps an answer stored before).
    if (exam.functionality)
        set.add("Functionality", *exam.functionality ? 1 : 0);
    set.add("ServiceAccessibility", always(digitCode(exam.service)));
    set.add("Examiner", always(exam.examiner));
    set.add("CUP_Code", cupCode);
    set.add("ArtNo", always(exam.artNo));
    set.add("ExamDate", exam.examDate.toString(Qt::ISODate));

    const QSqlDatabase conn = db();
    Db::Transaction transaction(conn);
    // The look-up shares the transaction with the write that depends on it.
    const auto rowid = Db::scalar(conn, QStringLiteral("SELECT rowid FROM GeneralHistory WHERE PID = ? ORDER BY rowid LIMIT 1"),
                                  {exam.pid});
    Saved saved;
    if (!rowid) {
        // Added only for an insert; in the common list it would overwrite an answer already stored
        // when a row is corrected. It must precede the building of the placeholders, which are
        // counted from the names.
        if (!exam.functionality)
            set.add("Functionality", 0);
        QStringList marks;
        for (int i = 0; i < set.names.size(); ++i)
            marks.append(QStringLiteral("?"));
        Db::exec(conn,
                 QStringLiteral("INSERT INTO GeneralHistory (%1) VALUES (%2)")
                     .arg(set.names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                 set.values);
        saved = Saved::Added;
    } else {
        const bool office = Installation::isOfficeCode(cupCode);
        if (office) {
            // The office corrects what the unit examined: the unit stays the
            // examining unit, and the row is the office's only where it
            // changes a value, in the columns it changed.
            const int unitColumn = set.names.indexOf(QStringLiteral("CUP_Code"));
            // Name and value leave at the same index, or every later value would shift to a
            // neighbouring column.
            set.names.removeAt(unitColumn);
            set.values.removeAt(unitColumn);
        }
        // Read before the update, since both the comparison and the merging of OfficeEditFields
        // need the old values.
        const QSqlRecord stored =
            Db::rows(conn, QStringLiteral("SELECT * FROM GeneralHistory WHERE rowid = ?"), {*rowid}).first();
        const QStringList changed = OfficeEditMarks::changedColumns(stored, set.names, set.values);
        // Leaving here keeps ExportFlag and the edit marks untouched, so an unchanged row is not
        // sent again. A unit's correction does not stop here and resets ExportFlag even when no
        // value differs.
        if (office && changed.isEmpty()) {
            transaction.commit();
            return Saved::Corrected;
        }
        QStringList assignments;
        for (const QString& name : set.names)
            assignments.append(name + QStringLiteral(" = ?"));
        // A stored 1 stays 1 and a Null becomes 0. This assignment has no placeholder, so no value
        // is added for it.
        if (!exam.functionality)
            assignments.append(QStringLiteral("Functionality = ifnull(Functionality, 0)"));
        // A correction after a send goes out again.
        assignments.append(QStringLiteral("ExportFlag = 0"));
        QVariantList values = set.values;
        // Corrected at the provincial office: its own version of the columns
        // it changed, signed by who corrected, waiting for the national send
        // ("0", as a corrected fitting).
        if (office) {
            const QString today = Clock::today().toString(Qt::ISODate);
            // FlagEdit is written into the SQL itself; the four question marks after it take the
            // four values below in the same order.
            assignments << QStringLiteral("FlagEdit = %1").arg(StoredMarks::sql(StoredMarks::FlagEdit::pending()))
                        << QStringLiteral("EditPerson = ?")
                        << QStringLiteral("EditDate = ?") << QStringLiteral("OfficeEditDate = ?")
                        << QStringLiteral("OfficeEditFields = ?");
            values << Installation::correctorName() << today << today
                   << OfficeEditMarks::mergedFields(stored.value(QStringLiteral("OfficeEditFields")).toString(), changed);
        }
        // The rowid must come last, after the office's values, because its placeholder stands in
        // the WHERE clause at the end.
        values.append(*rowid);
        Db::exec(conn, QStringLiteral("UPDATE GeneralHistory SET %1 WHERE rowid = ?").arg(assignments.join(QStringLiteral(", "))),
                 values);
        saved = Saved::Corrected;
    }
    transaction.commit();
    return saved;
}
