/*
 * Builds the cell texts for the elderly export windows' grids from the control database. A list
 * function picks an SQL condition from the side and the chosen day, runs a SELECT with it and
 * turns the values into strings, with dates in the long Thai form. The conditions for fittings
 * come from the export code itself, so the list and the send select by the same text. A condition
 * and its parameters belong together: a "?" in the text needs its value in the list that goes with
 * it.
 */
#include "exchange/ElderlyExportLists.h"

#include "exchange/ElderlyExport.h"
#include "exchange/NationalF2History.h"

#include "platform/Database.h"
#include "platform/NumberFormat.h"
#include "platform/ThaiDate.h"
#include "shell/ProgramState.h"
#include "shell/StoredMarks.h"

#include <QRegularExpression>
#include <QSqlQuery>

// The SQL text here reads live rows as FlagDelete = '1' (StoredMarks::FlagDelete::live).

namespace exchange {
namespace {

QString text(const QVariant& v)
{
    return v.isNull() ? QString() : v.toString();
}

// A value that does not read as a date is shown as it is stored, so a damaged entry stays visible
// in the list instead of looking empty.
QString longDateOf(const QVariant& v)
{
    if (v.isNull() || v.toString().isEmpty())
        return QString();
    const QDateTime d = ThaiDate::fromStorage(v);
    return d.isValid() ? ThaiDate::longDate(d.date()) : v.toString();
}

// The mask has places for exactly thirteen digits, so 1234567890123 becomes 1-2345-67890-12-3. A
// PID of another length or with other characters is shown unchanged.
QString maskedPid(const QVariant& v)
{
    static const QRegularExpression thirteen(QStringLiteral("^[0-9]{13}$"));
    if (v.isNull())
        return QString();
    const QString s = v.toString();
    return thirteen.match(s).hasMatch() ? NumberFormat::digitMask(s, QStringLiteral("#-####-#####-##-#")) : s;
}

QVariantList dayParam(const std::optional<QDate>& chosen)
{
    // Gives one value or none, so a condition passed along with it may hold a "?" exactly when a
    // day is chosen. The day goes in its storage form, because it is compared with the stored
    // column.
    return chosen ? QVariantList{ThaiDate::toStorage(*chosen)} : QVariantList{};
}

// The examinations of the selection: PID as `pid` shows it, exam day, name.
QVector<QStringList> examRows(const QSqlDatabase& control, const QString& where, const std::optional<QDate>& chosen,
                              QString (*pid)(const QVariant&))
{
    // The condition is spliced into the statement as text and the day alone is bound, so `where`
    // must stay SQL built by the program.
    QSqlQuery q = Db::exec(control,
                           QStringLiteral("SELECT PID, ExamDate, Name FROM GeneralHistory WHERE %1 ORDER BY rowid").arg(where),
                           dayParam(chosen));
    QVector<QStringList> rows;
    while (q.next())
        rows.push_back({pid(q.value(0)), longDateOf(q.value(1)), text(q.value(2))});
    return rows;
}

// The outer brackets matter: callers add " AND ExportDate = ?", and AND binds tighter than OR, so
// without them the day would narrow the last alternative alone. Null needs its own test because a
// comparison with it is never true.
const QString kOfficeNotPassed = QStringLiteral("(FlagEdit = '' OR FlagEdit = %1 OR FlagEdit IS NULL)")
                                     .arg(StoredMarks::sql(StoredMarks::FlagEdit::pending()));

} // namespace

QVector<QStringList> elderExamList(const QSqlDatabase& control, ElderlySide side, const std::optional<QDate>& chosen)
{
    // At the unit a chosen day replaces the "not sent" test, while at the office it is added to
    // the "not passed on" test. An office row already passed on therefore stays out even when its
    // day is chosen.
    QString where;
    if (side == ElderlySide::Unit)
        where = chosen ? QStringLiteral("ExportDate = ?") : QStringLiteral("ExportFlag = 0");
    else
        where = kOfficeNotPassed + (chosen ? QStringLiteral(" AND ExportDate = ?") : QString());
    return examRows(control, where, chosen, maskedPid);
}

// The office side ignores `chosen`. It also needs the config connection open, because the
// installation code for the settling is read from there.
QVector<QStringList> elderFittingList(const QSqlDatabase& control, ElderlySide side,
                                      const std::optional<QDate>& chosen)
{
    QString where;
    QVariantList params;
    QString order = QStringLiteral("rowid");
    if (side == ElderlySide::Unit && chosen) {
        // What the run of that day sends.
        where = unitFittingsOfDay();
        params = dayParam(chosen);
    } else if (side == ElderlySide::Unit) {
        where = QStringLiteral("(ExportFlag = 0 AND FlagDelete = '1') OR ")
            + liveInsertionsPending() + QStringLiteral(" OR ") + unitWithdrawalsPending();
    } else {
        // As the send would list them: an earlier build's rows settled
        // first where the files can tell; the send says what waits.
        settleNationalHoldings(control, ElderlyExport::historyFolder(),
                               installationCode(Db::connection(SystemConfigConnection)));
        // Has to come after the settling, since the pending selection reads no files and would
        // otherwise judge rows by their unsettled state.
        const RowSelection pending = officeFittingsPending(control);
        where = pending.where;
        // The number of parameters is the selection's own matter, so its condition, parameters and
        // order are taken over together.
        params = pending.params;
        // In the order the send writes them: withdrawals first.
        order = pending.order();
    }
    // The two-argument arg() fills both places in one pass, so a percent sign followed by a digit
    // inside the condition would not be taken for a place to fill.
    QSqlQuery q = Db::exec(
        control,
        QStringLiteral("SELECT PID, InsertDate, Name, DentureType, FlagDelete FROM GeneralHistoryInsert WHERE %1 "
                       "ORDER BY %2")
            .arg(where, order),
        params);
    QVector<QStringList> rows;
    while (q.next()) {
        // An elder may go with a withdrawn fitting and a new one: the list
        // says which line withdraws.
        QString kind = dentureTypeText(q.value(3));
        if (text(q.value(4)) != QLatin1String("1"))
            kind += QStringLiteral(" (ยกเลิก)");
        rows.push_back({text(q.value(0)), longDateOf(q.value(1)), text(q.value(2)), kind});
    }
    return rows;
}

// Looks for digits anywhere in the value, which may hold several: "02" first gives CD and then
// ends as TP>16 ซี่. Null or a value without these digits gives an empty text.
QString dentureTypeText(const QVariant& dentureType)
{
    const QString v = text(dentureType);
    QString result;
    // Each later match replaces an earlier one: the highest digit wins.
    if (v.contains(QLatin1Char('0')))
        result = QStringLiteral("CD");
    if (v.contains(QLatin1Char('1')))
        result = QStringLiteral("SD");
    if (v.contains(QLatin1Char('2')))
        result = QStringLiteral("TP>16 ซี่");
    if (v.contains(QLatin1Char('3')))
        result = QStringLiteral("TP<16 ซี่");
    return result;
}

QVector<QStringList> elderExamCheck(const QSqlDatabase& control, ElderlySide side, const std::optional<QDate>& chosen)
{
    // The same choice as in elderExamList, narrowed to live rows, so this list can be shorter than
    // the one in the window.
    QString where;
    if (side == ElderlySide::Unit)
        where = chosen ? QStringLiteral("FlagDelete = '1' AND ExportDate = ?")
                       : QStringLiteral("ExportFlag = 0 AND FlagDelete = '1'");
    else
        where = QStringLiteral("FlagDelete = '1' AND ") + kOfficeNotPassed
            + (chosen ? QStringLiteral(" AND ExportDate = ?") : QString());
    return examRows(control, where, chosen, text);
}

QVector<QStringList> elderToothCheck(const QSqlDatabase& control, const std::optional<QDate>& chosen)
{
    const QString where = chosen ? QStringLiteral("FlagDelete = '1' AND ExportDate = ?")
                                 : QStringLiteral("ExportFlag = 0 AND FlagDelete = '1'");
    const QStringList teeth{QStringLiteral("16"), QStringLiteral("26"), QStringLiteral("36"), QStringLiteral("46")};
    // The column names start with a digit, so SQL needs the square brackets around them.
    QString select = QStringLiteral("SELECT PID, ExamDate");
    for (const QString& t : teeth)
        select += QStringLiteral(", [%1C], [%1R], [%1P]").arg(t);
    QSqlQuery q = Db::exec(control, select + QStringLiteral(" FROM ToothExamination WHERE %1 ORDER BY rowid").arg(where),
                           dayParam(chosen));
    QVector<QStringList> rows;
    while (q.next()) {
        QStringList row{text(q.value(0)), longDateOf(q.value(1))};
        // Three columns per tooth follow PID and ExamDate: tooth 36 is t = 2 and reads columns 8,
        // 9 and 10. The order in `teeth` thus fixes both the SELECT and the cells. An empty code
        // keeps its slashes, so the others stay in their places.
        for (int t = 0; t < teeth.size(); ++t)
            row << text(q.value(2 + 3 * t)) + QLatin1Char('/') + text(q.value(3 + 3 * t)) + QLatin1Char('/')
                    + text(q.value(4 + 3 * t));
        rows.push_back(row);
    }
    return rows;
}

QString blankLeadingZeros(const QString& countText)
{
    QString s = countText;
    // Tries the longest run first; once it is blanked the text starts with a blank and no shorter
    // run matches. "000000000305.00" matches at k = 9 and keeps "305.00" behind nine blanks. The
    // total of 15 characters holds the width of the count text, and a count of zero leaves just
    // ".00" after the blanks.
    for (int k = 12; k >= 1; --k) {
        if (s.left(k) == QString(k, QLatin1Char('0')))
            s = QString(k, QLatin1Char(' ')) + s.mid(k, 15 - k);
    }
    return s;
}

} // namespace exchange
