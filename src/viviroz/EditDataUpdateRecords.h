#pragma once
#include "viviroz/ExaminationEntry.h"
#include "viviroz/VivirozRecords.h"

#include <QSqlDatabase>
#include <QSqlRecord>
#include <QVariant>

#include <optional>

// The provincial correction window's save of a pupil not yet on file and
// the chart it shows. The other look-ups are VivirozRecords'; what differs
// from the sealant window's save is here: a pupil on file is never
// rewritten, only the first molars carry marks, and no school name is kept.
// No widgets here.
class EditDataUpdateRecords {
public:
    EditDataUpdateRecords();
    explicit EditDataUpdateRecords(const QSqlDatabase& db);

    // A pupil's chart for a grade: the live row of the grade; failing that
    // the pupil's live row that carries no grade, as the import stores the
    // units' examinations (their files have no grade). Its rowid names the
    // row that a correction rewrites.
    struct Chart {
        QVariant rowId;
        QSqlRecord row;
    };
    std::optional<Chart> liveChart(const QString& pid, const QString& grade) const;

    enum class Outcome {
        OnFile,    // a live general history exists: nothing written
        Added,     // general history and the grade's chart added
        ChartKept, // general history added; the chart on file kept as it was
    };
    // In one transaction: with no live general history of the ID, adds it
    // and, when the pupil has no chart of the grade yet (liveChart), the
    // chart of the grade.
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
