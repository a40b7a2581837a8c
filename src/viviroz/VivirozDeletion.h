#pragma once
#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <optional>

// Removing a child from the four school-programme tables for good.
// No widgets here.
class VivirozDeletion {
public:
    VivirozDeletion();
    explicit VivirozDeletion(const QSqlDatabase& db);

    // The tables in the order they are cleared.
    enum class Table { GeneralHistory, ToothExamination, Sealing, Services };

    // The tables whose look-up finds the child: a live row in the first
    // three, any row in the services table. Only these are cleared.
    QList<Table> tablesFound(const QString& pid) const;

    // Deletes every row of the ID, live or not, from the tables given, in
    // one transaction. Throws Db::Error; nothing is deleted then.
    void deleteChild(const QString& pid, const QList<Table>& tables) const;

    // The completion message's label of a table.
    static QString label(Table table);

private:
    QSqlDatabase connection() const;
    std::optional<QSqlDatabase> m_db;
};
