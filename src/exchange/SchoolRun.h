#pragma once
#include "exchange/DFile.h"
#include "exchange/ExportRun.h"
#include "exchange/FileLayout.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// What a unit's school export and an office's send to the national level do
// alike: the options they take, the result they give, and the writing of
// one D-file with its progress texts and closing-message line.
namespace exchange {

struct SchoolRunOptions {
    QString period;                  // the period number as typed
    QDate exportDate;                // the export date picker's day
    std::optional<QDate> chosenDate; // the day of a past export to send again
    QString programmeYear;
    // Progress text every 100 rows and after the last row of a step.
    std::function<void(const QString&)> progress;
    // Where tests stop the run around its commit.
    DFileRun::Hooks runHooks;
};

struct SchoolRunResult {
    QStringList fileNames; // one per step, empty where a step wrote no file
    QString summary;       // the run's closing message
};

// One D-file of a run: its kind and table, and its texts.
struct DFileStep {
    const FileKind& kind;
    QString table;
    QString progressText; // before the counts in the progress text
    QString linePrefix;   // the file's line of the closing message, up to the period
    ExportDateRule dateRule;
};

// Names a step's file from its export date text and the run's moment.
using DFileNamer = std::function<QString(const QString& dateText, const QDateTime& moment)>;
// Marks the rows a step's file took, on the day given.
using DFileMarker = std::function<void(ExportRunFile& file, const QVariantList& day)>;

// Writes one step's file: the header, a record for each selected row (with
// progress), the marks, the trailer. Reads the clock once. Returns the
// file's name, or an empty one where the selection holds no rows (no file).
QString writeDFile(ExportRun& run, const DFileStep& step, const RowSelection& rows, const SchoolRunOptions& options,
                   const Installation& inst, const DFileNamer& fileName, const DFileMarker& mark);

// Whether a step that wrote no file leaves an empty line in the summary.
enum class StepWithoutFile { EmptyLine, NoLine };

// "ส่งออกข้อมูล", then a line per step (the first always, the others where
// they wrote a file), then the naming hint, then the earlier files the run
// moved aside (keptFilesNote).
QString dFilesSummary(const QStringList& linePrefixes, const QString& period, const QStringList& fileNames,
                      const QList<KeptFile>& kept, StepWithoutFile withoutFile = StepWithoutFile::EmptyLine);

} // namespace exchange
