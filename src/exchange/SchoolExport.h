#pragma once
#include "exchange/DFile.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// A unit's export of its school-programme records: D1 general history,
// D2 tooth examinations, D3 sealed teeth, D4 treatment-plan items, written
// and marked as sent in one transaction.
namespace exchange {

const FileKind& schoolKindD1();
const FileKind& schoolKindD2();
const FileKind& schoolKindD3();
const FileKind& schoolKindD4();

// Which days make up a file's export date text: four-digit year, two-digit
// month and day, as its name and every ExportStamp carry it.
enum class ExportDateRule {
    D1,                   // the export date's year, today's day; the month
                          // today's from January to September, else the
                          // export date's
    Today,                // today
    ExportDateYearAndDay, // the export date's year and day, today's month
};
QString exportDateText(ExportDateRule rule, const QDate& exportDate, const QDate& today);

struct SchoolExportOptions {
    QString period;                  // the period number typed for the export
    QDate exportDate;                // the export date picker's day
    std::optional<QDate> chosenDate; // a past export day to send again
    QString programmeYear;
    // Progress text every 100 rows and after the last row of a step.
    std::function<void(const QString&)> progress;
    // Where tests stop the run around its commit.
    DFileRun::Hooks runHooks;
};

struct SchoolExportResult {
    QStringList fileNames; // D1..D4, empty where a step wrote no file
    QString summary;       // the run's closing message
};

class SchoolExport {
public:
    SchoolExport(QSqlDatabase db, QString exportFolder, QString historyFolder);

    // Checks the folders and the file names of a run starting now; throws
    // ExportRefused. run() checks the same first.
    void checkCanStart(const SchoolExportOptions& options) const;

    // The whole run. On any failure the marks are rolled back, the files
    // of this run are removed, and the error is thrown on. The files keep
    // temporary names until the marks are committed (DFileRun).
    SchoolExportResult run(const SchoolExportOptions& options);

    // Export folders of the program folder.
    static QString exportFolder();
    static QString historyFolder();

private:
    struct Step;
    QString runStep(const Step& step, const SchoolExportOptions& options, DFileRun& files);

    QSqlDatabase m_db;
    QString m_exportFolder;
    QString m_historyFolder;
};

} // namespace exchange
