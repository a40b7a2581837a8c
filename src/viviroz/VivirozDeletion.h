#pragma once
#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <optional>

// Removing a child from the four school-programme tables: for good at a
// unit, as a withdrawal at the provincial office. No widgets here.
class VivirozDeletion {
public:
    // The tables in the order they are cleared.
    enum class Table { GeneralHistory, ToothExamination, Sealing, Services };

    // Which rows a deletion removes. The sealant window clears every row of
    // the four tables; the provincial office removes live rows of the first
    // three and leaves the services alone.
    struct Scope {
        QList<Table> tables;
        bool liveRowsOnly = false;
        // The office keeps the rows withdrawn (FlagDelete '0', with
        // OfficeEditDate and "FlagDelete" among OfficeEditFields) instead of
        // removing them: a unit's re-send of the examination must not bring
        // the pupil back.
        bool withdraws = false;
        static Scope sealantWindow();
        static Scope provincialOffice();
    };

    VivirozDeletion();
    explicit VivirozDeletion(const QSqlDatabase& db);
    explicit VivirozDeletion(const Scope& scope);
    VivirozDeletion(const QSqlDatabase& db, const Scope& scope);

    // The tables of the scope whose look-up finds the child: a live row in
    // the first three, any row in the services table. Only these are cleared.
    QList<Table> tablesFound(const QString& pid) const;

    // Deletes (or withdraws, where the scope says so) every row of the ID,
    // only the live ones when the scope says so, from the tables given, in
    // one transaction. Throws Db::Error; nothing is deleted then.
    void deleteChild(const QString& pid, const QList<Table>& tables) const;

    // Whether the office has passed the child's live rows on to the
    // national level already (never at a unit).
    bool passedOn(const QString& pid) const;

    // The question before a deletion, naming the ID as the box shows it.
    // For a child already passed on it adds that the national level keeps
    // the record (the national files carry no withdrawal).
    static QString question(const QString& shownId, bool passedOn = false);

    // The completion message's label of a table.
    static QString label(Table table);

private:
    QSqlDatabase connection() const;
    std::optional<QSqlDatabase> m_db;
    Scope m_scope = Scope::sealantWindow();
};
