#pragma once
#include "exchange/DFile.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QTime>

#include <functional>
#include <optional>

// The provincial office's send to the national level: D1 general history,
// D2 tooth examinations and D3 sealed teeth of the programme year, written
// and marked as sent there (FlagEdit, EditDate) in one transaction. The
// unit's own export marks (ExportFlag, ExportDate) are left as they are.
namespace exchange {

// The unit's first 36 general-history fields and its export count (PID and
// phone number without their outer blanks), no second molars.
const FileKind& nationalKindD1();
// The unit's first 37 tooth-examination fields and its export count, no
// care columns.
const FileKind& nationalKindD2();
// As the unit's.
const FileKind& nationalKindD3();

// "Viviroz", the unit code, the installation's province code and computer
// number, the export date text, hour and minute without leading zeros, the
// kind.
QString nationalFileName(const FileKind& kind, const QString& cupCode, const Installation& inst,
                         const QString& exportDateText, const QTime& time);

struct NationalExportOptions {
    QString period;                  // the period number as typed
    QDate exportDate;                // the export date picker's day
    std::optional<QDate> chosenDate; // the day of a past send to send again
    QString programmeYear;
    QString cupCode; // the installation's unit code as the program holds it
    // Progress text every 100 rows and after the last row of a step.
    std::function<void(const QString&)> progress;
    // Where tests stop the run around its commit.
    DFileRun::Hooks runHooks;
};

struct NationalExportResult {
    QStringList fileNames; // D1..D3, empty where a step selected nothing
    QString summary;       // the run's closing message
};

class NationalExport {
public:
    NationalExport(QSqlDatabase db, QString exportFolder, QString historyFolder);

    // Refuses (ExportRefused) a missing folder and a file name of this
    // minute already used by an earlier run; run() checks the same first.
    void checkCanStart(const NationalExportOptions& options) const;

    // The whole run. On any failure the marks are rolled back, every file
    // of this run is removed from both folders, and the error is thrown on.
    NationalExportResult run(const NationalExportOptions& options);

private:
    struct Step;
    static const Step* steps(); // D1, D2, D3
    void checkNames(const NationalExportOptions& options, const Installation& inst) const;
    QString runStep(const Step& step, const NationalExportOptions& options, const Installation& inst,
                    DFileRun& files);
    Installation installation(const NationalExportOptions& options) const;

    QSqlDatabase m_db;
    QString m_exportFolder;
    QString m_historyFolder;
};

} // namespace exchange
