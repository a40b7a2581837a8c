/*
 * Splits an SQL script into statements labelled by kind and lower-case name, compares the CREATE
 * names with those in a database's sqlite_master, and runs the ones that are absent. The parsed
 * list is cached per script text and serves both the look-up of one statement and the creation
 * pass. That pass relies on script order: rows go into a table only after its CREATE has succeeded
 * in the same call.
 */
#include "shell/ShippedSchema.h"

#include "platform/Database.h"
#include "platform/SqlScript.h"
#include "shell/ProgramState.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>

namespace ShippedSchema {
namespace {

struct Statement {
    enum Kind { Create, Insert, Other } kind = Other;
    QString name; // the object created, or the table filled (lower case)
    QString sql;
};

// Parsed once per script: every start runs this, so it must stay cheap.
const QList<Statement>& statementsOf(const QString& script)
{
    static QHash<QString, QList<Statement>> cache;
    auto it = cache.find(script);
    if (it != cache.end())
        return it.value();
    // A name as SQL writes it: in brackets, double quotes or back quotes,
    // or bare.
    const QString name = QStringLiteral("(?:\\[([^\\]]+)\\]|\"([^\"]+)\"|`([^`]+)`|([^\\s(]+))");
    // Each way of quoting has its own capture group, so a match fills just one of the four.
    static const QRegularExpression create(
        QStringLiteral("^CREATE\\s+(?:UNIQUE\\s+)?(?:TABLE|VIEW|INDEX)\\s+(?:IF\\s+NOT\\s+EXISTS\\s+)?") + name,
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression insert(QStringLiteral("^INSERT\\s+INTO\\s+") + name,
                                           QRegularExpression::CaseInsensitiveOption);
    const auto nameOf = [](const QRegularExpressionMatch& m) {
        // For CREATE TABLE [CupDetail] group 1 took part and gives "cupdetail"; for a bare name
        // groups 1 to 3 are skipped and group 4 gives it.
        for (int i = 1; i <= 4; ++i)
            if (m.hasCaptured(i))
                return m.captured(i).toLower();
        return QString();
    };
    QList<Statement> list;
    for (const QString& sql : SqlScript::split(script)) {
        Statement s;
        s.sql = sql;
        if (const auto m = create.match(sql); m.hasMatch()) {
            s.kind = Statement::Create;
            s.name = nameOf(m);
        } else if (const auto m = insert.match(sql); m.hasMatch()) {
            s.kind = Statement::Insert;
            s.name = nameOf(m);
        }
        list.append(s);
    }
    // The reference points into the cache: finish with it before another script is parsed, as an
    // insertion may move the entries.
    return cache.insert(script, list).value();
}

} // namespace

QString script(const QString& database)
{
    QFile file(QStringLiteral(":/schema/") + database + QStringLiteral(".sql"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

QString createStatement(const QString& script, const QString& name)
{
    // Stored names are lower case, so the wanted one is lowered too; the first match in script
    // order wins.
    for (const Statement& s : statementsOf(script))
        if (s.kind == Statement::Create && s.name == name.toLower())
            return s.sql;
    return {};
}

QStringList createMissing(const QSqlDatabase& db, const QString& script)
{
    QSet<QString> existing;
    for (const auto& r : Db::rows(db, QStringLiteral("SELECT lower(name) FROM sqlite_master")))
        existing.insert(r.value(0).toString());
    const QList<Statement>& statements = statementsOf(script);
    bool anyMissing = false;
    // Lets a start with nothing to add return before it opens a transaction.
    for (const Statement& s : statements)
        anyMissing = anyMissing || (s.kind == Statement::Create && !existing.contains(s.name));
    if (!anyMissing)
        return {};

    QStringList created;
    QSet<QString> newTables;
    // An index new to a large file reads its whole table once: through the
    // windows' mapping and large cache the process would grow by the file.
    const Db::LeanWhileAlive lean(db);
    Db::Transaction tx(db);
    for (const Statement& s : statements) {
        if (s.kind == Statement::Create && !existing.contains(s.name)) {
            if (Db::tryExec(db, s.sql)) {
                // Recorded only on success: after a failed CREATE the table's INSERTs are passed
                // over as well.
                existing.insert(s.name);
                created.append(s.name);
                newTables.insert(s.name);
            }
        } else if (s.kind == Statement::Insert && newTables.contains(s.name)) {
            Db::tryExec(db, s.sql);
        }
    }
    tx.commit();
    return created;
}

void createMissingInProgramDatabases()
{
    const std::pair<QString, QString> databases[] = {
        {SystemConfigConnection, QStringLiteral("SystemConfig")},
        {SystemControlConnection, QStringLiteral("SystemControl")},
    };
    for (const auto& [connection, name] : databases) {
        // Caught per database, so a Db::Error from the first does not keep the second from its
        // turn.
        try {
            createMissing(Db::connection(connection), script(name));
        } catch (const Db::Error&) {
        }
    }
}

} // namespace ShippedSchema
