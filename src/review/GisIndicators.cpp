/*
 * Fills the fifteen indicator columns and the period of GisSummary. The rowids and unit codes are
 * read into a list first, then each row is updated by its rowid with its unit's figures, inside
 * one transaction.
 */
#include "review/GisIndicators.h"

#include "platform/Database.h"
#include "review/ExamIndicators.h"

#include <QHash>
#include <QSqlQuery>

namespace review {

int GisIndicators::run(const QSqlDatabase& db, int month, const QString& year)
{
    QList<std::pair<qint64, QVariant>> rows;
    {
        QSqlQuery q = Db::exec(db, QStringLiteral("SELECT rowid, Cup_Code FROM GisSummary ORDER BY rowid"));
        while (q.next())
            rows.append({q.value(0).toLongLong(), q.value(1)});
    }
    // A1 to A15 take the first fifteen parameters in the order ExamIndicators::texts gives them,
    // so that list must hold fifteen; month, year and rowid follow as the 16th to 18th.
    QStringList sets;
    for (int i = 1; i <= 15; ++i)
        sets << QStringLiteral("A%1 = ?").arg(i);
    const QString update =
        QStringLiteral("UPDATE GisSummary SET %1, Month = ?, Year = ? WHERE rowid = ?").arg(sets.join(QStringLiteral(", ")));

    Db::Transaction tx(db);
    // A unit listed twice is worked out once.
    QHash<QString, QStringList> done;
    for (const auto& [id, code] : rows) {
        const QString unit = code.toString();
        auto it = done.find(unit);
        if (it == done.end())
            it = done.insert(unit, ExamIndicators::texts(ExamIndicators::count(db, ExamIndicators::unitPopulation(unit))));
        QVariantList params;
        for (const QString& text : *it)
            params << text;
        params << month << year << id;
        Db::exec(db, update, params);
    }
    tx.commit();
    return int(rows.size());
}

} // namespace review
