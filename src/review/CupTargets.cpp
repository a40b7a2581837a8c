/*
 * Looks up, parses and stores a unit's target in CupTarget through the SystemConfigConnection
 * database. Reading and writing both settle on the row with the lowest rowid for a code, so where
 * a code has several rows, a saved target is the one found next time.
 */
#include "review/CupTargets.h"

#include "platform/Database.h"
#include "shell/ProgramState.h"

namespace review {

std::optional<StoredTarget> findTarget(const QString& cupCode)
{
    const auto rows = Db::rows(Db::connection(SystemConfigConnection),
                               QStringLiteral("SELECT Cup_Name, Target FROM CupTarget WHERE Cup_Code = ? "
                                              "ORDER BY rowid LIMIT 1"),
                               {cupCode});
    if (rows.isEmpty())
        return std::nullopt;
    return StoredTarget{rows.first().value(0).toString(), rows.first().value(1)};
}

std::optional<qint64> parseTarget(const QString& text)
{
    QString digits = text.trimmed();
    // Commas go wherever they stand, so " 1,234 " becomes "1234" and gives 1234, while "," alone
    // ends up empty and is refused.
    digits.remove(QLatin1Char(','));
    // Up to 15 digits: far beyond any target, and exact in every sum.
    if (digits.isEmpty() || digits.size() > 15)
        return std::nullopt;
    // A sign or decimal point fails here, so "-5" and "1.5" give no target.
    for (const QChar c : digits)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    return digits.toLongLong();
}

bool saveTarget(const QString& cupCode, const QString& cupName, qint64 target, const QDate& today)
{
    QSqlDatabase db = Db::connection(SystemConfigConnection);
    Db::Transaction tx(db);
    const auto rowid = Db::scalar(db, QStringLiteral("SELECT rowid FROM CupTarget WHERE Cup_Code = ? "
                                                     "ORDER BY rowid LIMIT 1"),
                                  {cupCode});
    const QString date = today.toString(QStringLiteral("yyyy-MM-dd"));
    // An existing row is rewritten by rowid, leaving later rows of the same code untouched.
    if (rowid) {
        Db::exec(db,
                 QStringLiteral("UPDATE CupTarget SET Cup_Code = ?, Cup_Name = ?, TargetDate = ?, Target = ? "
                                "WHERE rowid = ?"),
                 {cupCode, cupName, date, target, *rowid});
    } else {
        Db::exec(db,
                 QStringLiteral("INSERT INTO CupTarget (Cup_Code, Cup_Name, TargetDate, Target) VALUES (?, ?, ?, ?)"),
                 {cupCode, cupName, date, target});
    }
    tx.commit();
    return !rowid;
}

} // namespace review
