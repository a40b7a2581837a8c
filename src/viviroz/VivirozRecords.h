#pragma once
#include "viviroz/ExaminationEntry.h"

#include <QList>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>
#include <QStringList>

#include <optional>

// Finding, loading and saving a schoolchild's records in SystemConfig.
// No widgets here: the window gathers the values and shows the messages.
class VivirozRecords {
public:
    // Uses the program's connection to SystemConfig.
    VivirozRecords();
    explicit VivirozRecords(const QSqlDatabase& db);

    // The first live general history of an ID (any year, any grade).
    std::optional<QSqlRecord> liveGeneralHistory(const QString& pid) const;
    // Whether any general history of the ID exists, live or not.
    bool anyGeneralHistory(const QString& pid) const;
    // The first live tooth examination of an ID in a grade.
    std::optional<QSqlRecord> liveToothExamination(const QString& pid, const QString& schoolClass) const;

    struct Sealing {
        QVariant toothNumber;
        QVariant value; // the VivirozHistory column
        // The tooth when the row records a sealing (a number other than 0),
        // else 0.
        int sealedTooth() const;
    };
    QList<Sealing> liveSealings(const QString& pid) const;
    // Whether a live sealing row of the molar exists, whatever its value.
    bool molarHasSealing(const QString& pid, int tooth) const;

    // The first row of InitialSetup's Province_Name, or empty.
    QString installationProvinceName() const;

    // The school list, sorted by name.
    QStringList schoolList() const;

    struct Stamp {
        QVariant userName;
        QString cupCode;
        QString projectYear;
        QDate today;
    };
    enum class SaveOutcome {
        Added,             // a new general history and examination
        Rewritten,         // a child on record: general history rewritten, examination added
        AlreadyExamined,   // a live examination of this grade exists: nothing written
    };
    // Stores a checked entry: the general history (added, or rewritten for
    // a child on record), the examination of the grade and the school
    // name, all in one transaction. Throws Db::Error; nothing is stored then.
    SaveOutcome saveNewExamination(const ExaminationEntry& entry, const Stamp& stamp) const;

    // Adds the general history of a new child from an entry, with the
    // to-be-sealed marks of `molars` (the other molars' columns keep their
    // defaults). Part of the caller's transaction.
    static void insertGeneralHistory(const QSqlDatabase& db, const ExaminationEntry& entry, const QString& pid,
                                     const QList<int>& molars, const Stamp& stamp);
    // One row of a table, every value bound.
    static void insertRow(const QSqlDatabase& db, const QString& table, const QStringList& columns,
                          const QVariantList& values);

private:
    QSqlDatabase connection() const;

    std::optional<QSqlDatabase> m_db;
};
