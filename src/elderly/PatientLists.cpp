/*
 * Turns a list choice, a period and an optional unit into SQL over the screening or fitting table,
 * and stored values into the texts shown. sourceOf supplies what differs between the tables;
 * whereClause and whereParams build the shared filter and must stay in step. From there keys feeds
 * the grids with row keys, while printSource streams full rows into a Rpt::QueryRows for a report,
 * and printRows reads that source back into memory. Grid and printout share the same text
 * functions and the same order, so both show a row alike.
 */
#include "elderly/PatientLists.h"

#include "platform/Database.h"
#include "platform/NumberFormat.h"
#include "platform/SqliteNative.h"
#include "platform/ThaiDate.h"
#include "shell/ProgramState.h"

#include <QHash>
#include <QSet>

#include <vector>

// The SQL text here reads live rows as FlagDelete = '1' (StoredMarks::FlagDelete::live).

namespace PatientLists {

namespace {

// What tells the two lists apart: the table, its date and unit columns, the
// columns the grid shows from column 2 on.
struct Source {
    // The names in this struct are pasted into the SQL text, not bound, so they must stay fixed
    // names from the code and never come from input.
    QString table;
    QString dateColumn;
    QString unitColumn;
    // Order matters: these line up one by one with screeningColumns or fittingColumns. Insert is
    // an SQL keyword, hence its brackets.
    QStringList shown;
};

// The fitting list is filtered by InsertDate but shows ExamDate, so a date in the grid may lie
// outside the chosen period. Both sources are static, so the returned reference stays valid.
const Source& sourceOf(List list)
{
    static const Source screening{QStringLiteral("GeneralHistory"), QStringLiteral("ExamDate"),
                                  QStringLiteral("Cup_Code"),
                                  {QStringLiteral("PID"), QStringLiteral("ExamDate"), QStringLiteral("Name"),
                                   QStringLiteral("Age")}};
    static const Source fitting{QStringLiteral("GeneralHistoryInsert"), QStringLiteral("InsertDate"),
                                QStringLiteral("Cup_CodeInsert"),
                                {QStringLiteral("PID"), QStringLiteral("ExamDate"), QStringLiteral("Name"),
                                 QStringLiteral("RefundType"), QStringLiteral("[Insert]")}};
    return list == List::Screening ? screening : fitting;
}

// The live rows of the period, and of the unit when one is given.
QString whereClause(const Source& source, const Period& period, const std::optional<QString>& cupCode)
{
    // The period's placeholders come first and the unit's last; whereParams must add its values in
    // that order.
    QString where = QStringLiteral("FlagDelete = '1' AND ") + period.condition(source.dateColumn);
    if (cupCode)
        where += QStringLiteral(" AND %1 = ?").arg(source.unitColumn);
    return where;
}

QVariantList whereParams(const Period& period, const std::optional<QString>& cupCode)
{
    QVariantList params = period.params();
    if (cupCode)
        params << *cupCode;
    return params;
}

QStringList tableColumns(const QSqlDatabase& db, const QString& table)
{
    QStringList names;
    for (const QSqlRecord& row : Db::rows(db, QStringLiteral("PRAGMA table_info(%1)").arg(table)))
        names << row.value(QStringLiteral("name")).toString();
    return names;
}

QString textOf(const QVariant& stored, QString (*format)(const QVariant&))
{
    return stored.isNull() ? QString() : format(stored);
}

} // namespace

QString citizenIdText(const QVariant& stored)
{
    return NumberFormat::digitMask(stored, QStringLiteral("0-0000-#####-##-#"));
}

// Falls back in steps: the quick reading of ISO text, then the general parser, and at last the
// stored text itself, so an unreadable date is still shown instead of vanishing.
QString examDateText(const QVariant& stored)
{
    if (stored.isNull())
        return QString();
    // Stored days are ISO text: read the day at once, without the general
    // parser's time-zone work (a printout reads tens of thousands).
    const QString text = stored.toString();
    // The size test must stand first, as at() needs an index inside the text. "2010-03-05" and
    // "2010-03-05 08:30:00" pass; "2010-3-5" is too short and goes to the general parser.
    if (text.size() >= 10 && text.at(4) == QLatin1Char('-') && text.at(7) == QLatin1Char('-')
        && (text.size() == 10 || text.at(10) == QLatin1Char(' ') || text.at(10) == QLatin1Char('T'))) {
        // Three good numbers are not yet a day: "2010-02-30" converts but is not valid, so it goes
        // on to the general parser.
        bool y = false, m = false, d = false;
        const QDate day(QStringView(text).mid(0, 4).toInt(&y), QStringView(text).mid(5, 2).toInt(&m),
                        QStringView(text).mid(8, 2).toInt(&d));
        if (y && m && d && day.isValid())
            return ThaiDate::longDate(day);
    }
    const QDateTime date = ThaiDate::fromStorage(stored);
    return date.isValid() ? ThaiDate::longDate(date.date()) : text;
}

// The position in kinds is the digit looked for: code "02" names the first and third kind, joined
// by a comma. The result follows the order of kinds, not that of the code; a repeated digit is
// named once and other characters are ignored.
QString refundTypeText(const QVariant& stored)
{
    static const char* const kinds[] = {"CD", "SD", "TP >=16 ซี่", "TP<16 ซี่"};
    const QString code = stored.isNull() ? QString() : stored.toString();
    QStringList named;
    for (int digit = 0; digit < 4; ++digit)
        if (code.contains(QChar(u'0' + digit)))
            named << QString::fromUtf8(kinds[digit]);
    return named.join(QStringLiteral(", "));
}

// Only the stored value 9 is shown as inserted; Null and other values leave the cell empty.
QString insertText(const QVariant& stored)
{
    return !stored.isNull() && stored.toString() == QLatin1String("9") ? QStringLiteral("Insert") : QString();
}

// Must match the shown columns of the screening source in number and order: PID, ExamDate, Name,
// Age. An empty formatter is given where the column needs no text function of its own.
QList<ReviewColumn> screeningColumns()
{
    return {
        {QStringLiteral("หมายเลขบัตรประชาชน"), 1800, citizenIdText},
        {QStringLiteral("วันที่ตรวจ"), 1600, examDateText},
        {QStringLiteral("ชื่อผู้สูงอายุ"), 2000, {}},
        {QStringLiteral("อายุ"), 1600, {}},
    };
}

// Must match the shown columns of the fitting source in order. The office flag changes only the
// widths of the last two columns and the header of the last.
QList<ReviewColumn> fittingColumns(bool office)
{
    const int width = office ? 3000 : 1800;
    return {
        {QStringLiteral("หมายเลขบัตรประชาชน"), 1800, citizenIdText},
        {QStringLiteral("วันที่ตรวจ"), 1600, examDateText},
        {QStringLiteral("ชื่อผู้สูงอายุ"), 2000, {}},
        {QStringLiteral("ชนิดฟันเทียม"), width, refundTypeText},
        {office ? QStringLiteral("ผลการ Insert") : QStringLiteral("สถานะการ Insert"), width, insertText},
    };
}

// The statement has no ORDER BY; sorting is left to ReviewKeys::load, by Thai name and then by
// rowid as a number. That is why rowid is selected twice, first as the key and last as the
// tie-breaker. printSource must keep the same order.
ReviewKeys keys(List list, const Period& period, const std::optional<QString>& cupCode)
{
    const Source& source = sourceOf(list);
    const QString sql = QStringLiteral("SELECT rowid, PID, Name, rowid FROM %1 WHERE %2")
                            .arg(source.table, whereClause(source, period, cupCode));
    return ReviewKeys::load(SystemControlConnection, sql, whereParams(period, cupCode), source.table,
                            QStringLiteral("PID"), source.shown, {ReviewOrder::Thai, ReviewOrder::Integer});
}

// Each requested field is resolved once to a result column or to a computed cell, and the rows are
// then built from that plan. Field names match without regard to case, and a computed name wins
// over a table column of the same name.
std::shared_ptr<Rpt::QueryRows> printSource(List list, const Period& period, const std::optional<QString>& cupCode,
                                            const QStringList& fields)
{
    const Source& source = sourceOf(list);
    const QSqlDatabase db = Db::connection(SystemControlConnection);
    QHash<QString, QString> stored; // lower-case name -> the table's spelling
    for (const QString& column : tableColumns(db, source.table))
        stored.insert(column.toLower(), column);
    // Columns 1 to 4 feed the shown cells; the asked-for table columns follow.
    QStringList select = {QStringLiteral("rowid"), QStringLiteral("PID"), QStringLiteral("ExamDate"),
                          QStringLiteral("RefundType"), QStringLiteral("[Insert]")};
    // NULL takes the place of the two fitting columns, so positions 0 to 4 mean the same for both
    // lists. The denture kinds and insert status then come out as empty text.
    if (list == List::Screening) {
        select[3] = QStringLiteral("NULL");
        select[4] = QStringLiteral("NULL");
    }
    // Negative values cannot clash with result columns, which count from 0.
    enum Cell { RowNo = -1, PIDText = -2, ExamDateText = -3, DentureKinds = -4, InsertStatus = -5, Missing = -6 };
    std::vector<int> cells; // per field: a result column, or a Cell
    cells.reserve(size_t(fields.size()));
    for (const QString& field : fields) {
        static const QHash<QString, int> shown = {{QStringLiteral("rowno"), RowNo},
                                                  {QStringLiteral("pidtext"), PIDText},
                                                  {QStringLiteral("examdatetext"), ExamDateText},
                                                  {QStringLiteral("denturekinds"), DentureKinds},
                                                  {QStringLiteral("insertstatus"), InsertStatus}};
        const QString key = field.toLower();
        if (shown.contains(key)) {
            cells.push_back(shown.value(key));
        } else if (stored.contains(key)) {
            // The size before the append is the position the new column gets: with five fixed
            // columns, the first table field asked for becomes column 5.
            cells.push_back(int(select.size()));
            select << QStringLiteral("[%1]").arg(stored.value(key));
        } else {
            // An unknown field still takes its place as an empty value, so that the later cells
            // stay under their own fields.
            cells.push_back(Missing);
        }
    }

    // The list's own order (keys() sorts alike): Thai names, equal names as
    // recorded; each row goes to the database as it is read, so that a
    // year's list is not held.
    Db::NativeStatement statement(db, QStringLiteral("SELECT %1 FROM %2 WHERE %3 ORDER BY Name COLLATE THAI, rowid")
                                          .arg(select.join(QStringLiteral(", ")), source.table,
                                               whereClause(source, period, cupCode)));
    // SQL parameters count from 1, the list from 0. Values are bound as text here.
    const QVariantList params = whereParams(period, cupCode);
    for (int i = 0; i < params.size(); ++i)
        statement.bindText(i + 1, params.at(i).toString());
    // The same filter as the statement above, since QueryRows is told the number of rows before
    // the first is read. count(*) gives one row even for an empty table, which is what the
    // dereference relies on.
    const int count = Db::scalar(db, QStringLiteral("SELECT count(*) FROM %1 WHERE %2")
                                         .arg(source.table, whereClause(source, period, cupCode)),
                                 whereParams(period, cupCode))
                          ->toInt();
    // The callback holds the statement and the cell plan by reference, so it has to be finished
    // before this function returns; it must not be kept for later reading.
    return std::make_shared<Rpt::QueryRows>(db, fields, count, [&](const Rpt::QueryRows::Put& put) {
        QVariantList row;
        row.reserve(fields.size());
        for (int at = 0; statement.step(); ++at) {
            row.clear();
            for (const int cell : cells) {
                switch (cell) {
                case RowNo: row << at + 1; break;
                case PIDText: row << citizenIdText(statement.columnValue(1)); break;
                case ExamDateText: row << examDateText(statement.columnValue(2)); break;
                case DentureKinds: row << textOf(statement.columnValue(3), refundTypeText); break;
                case InsertStatus: row << textOf(statement.columnValue(4), insertText); break;
                case Missing: row << QVariant(); break;
                default: row << statement.columnValue(cell); break;
                }
            }
            put(at, row);
        }
    });
}

// Holds the whole list in memory, unlike printSource, which it uses for the reading.
PrintRows printRows(List list, const Period& period, const std::optional<QString>& cupCode, const QStringList& fields)
{
    const std::shared_ptr<Rpt::QueryRows> source = printSource(list, period, cupCode, fields);
    PrintRows out;
    out.fields = fields;
    // A row gone between the two reads leaves no line.
    for (const QVariantList& row : source->read(0, source->count()))
        if (!row.isEmpty())
            out.rows.append(row);
    return out;
}

// Months count from 1 and the items from 0, so March (3) takes item 2. The year is shifted by the
// era offset for display only. Without a range, the last day of the period is not looked at.
QString periodText(const Period& period)
{
    const auto monthYear = [](const QDate& day) {
        return PeriodChoice::monthItems().at(day.month() - 1) + QLatin1Char(' ')
            + QString::number(day.year() + ThaiDate::kEraOffset);
    };
    if (!period.range)
        return monthYear(period.first);
    return monthYear(period.first) + QStringLiteral(" - ") + monthYear(period.last);
}

} // namespace PatientLists
