#pragma once
#include "viviroz/ExaminationEntry.h"
#include "viviroz/VivirozRecords.h"

#include <QSqlDatabase>

#include <optional>

// The provincial correction window's save of a pupil not yet on file. The
// look-ups are VivirozRecords'; what differs from the sealant window's save
// is here: a pupil on file is never rewritten, only the first molars carry
// marks, and no school name is kept. No widgets here.
class EditDataUpdateRecords {
public:
    EditDataUpdateRecords();
    explicit EditDataUpdateRecords(const QSqlDatabase& db);

    enum class Outcome {
        OnFile, // a live general history exists: nothing written
        Added,  // general history added; the grade's chart added unless one existed
    };
    // In one transaction: with no live general history of the ID, adds it
    // and, when the grade has no live chart yet, the chart of the grade.
    // Throws Db::Error; nothing is stored then.
    Outcome saveNewPupil(const ExaminationEntry& entry, const QString& currentPid,
                         const VivirozRecords::Stamp& stamp) const;

    // The chart's stored text of a tooth: the save trims the boxes of the
    // teeth that a primary tooth can replace, the others go in as typed.
    static QString storedToothCode(int tooth, const QString& boxText);

private:
    QSqlDatabase connection() const;
    std::optional<QSqlDatabase> m_db;
};
