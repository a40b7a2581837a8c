/*
 * Cuts SQL text into single statements and executes them, on a connection already open or on a
 * newly made SQLite file. split() walks the text once; run() executes the pieces in order and
 * commits only after the last one succeeds. createDatabase() lends run() a temporary connection
 * and deletes the new file if the script throws.
 */
#include "platform/SqlScript.h"

#include "platform/Database.h"
#include "platform/SqliteNative.h"

#include <QFile>
#include <QSqlError>
#include <QSqlQuery>

namespace SqlScript {

QStringList split(const QString& script)
{
    QStringList out;
    QString current;
    QChar quote; // ', " or [ while inside one
    const int n = script.size();
    for (int i = 0; i < n; ++i) {
        const QChar c = script.at(i);
        if (!quote.isNull()) {
            current.append(c);
            const QChar close = quote == QLatin1Char('[') ? QLatin1Char(']') : quote;
            // A doubled quote needs no case of its own: in 'it''s' the second quote closes and the
            // third reopens at once, so the text stays whole.
            if (c == close)
                quote = QChar();
            continue;
        }
        if (c == QLatin1Char('-') && i + 1 < n && script.at(i + 1) == QLatin1Char('-')) {
            while (i < n && script.at(i) != QLatin1Char('\n'))
                ++i;
            // The loop's ++i skips the line break itself; this one replaces it, so the words on
            // either side stay apart.
            current.append(QLatin1Char('\n'));
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('[')) {
            quote = c;
            current.append(c);
            continue;
        }
        if (c == QLatin1Char(';')) {
            if (!current.trimmed().isEmpty())
                out.append(current.trimmed());
            current.clear();
            continue;
        }
        current.append(c);
    }
    if (!current.trimmed().isEmpty())
        out.append(current.trimmed());
    return out;
}

void run(const QSqlDatabase& db, const QString& script)
{
    Db::Transaction tx(db);
    for (const QString& statement : split(script)) {
        QSqlQuery q(db);
        if (!q.exec(statement))
            throw Db::Error(QStringLiteral("%1\n%2").arg(q.lastError().text(), statement.left(200)));
    }
    tx.commit();
}

void createDatabase(const QString& path, const QString& script)
{
    if (QFile::exists(path))
        throw Db::Error(QStringLiteral("มีแฟ้ม %1 อยู่แล้ว").arg(path));
    const QString name = QStringLiteral("create:") + path;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        // Has to precede open(): SQLite accepts these settings only before it is initialized.
        Db::setUpSqliteLibrary();
        if (!db.open())
            throw Db::Error(db.lastError().text());
        try {
            run(db, script);
        } catch (...) {
            db.close();
            QSqlDatabase::removeDatabase(name);
            QFile::remove(path);
            throw;
        }
        db.close();
    }
    // Outside the block, since Qt wants no QSqlDatabase object left on a connection being removed.
    QSqlDatabase::removeDatabase(name);
}

} // namespace SqlScript
