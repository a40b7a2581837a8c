#pragma once
#include "exchange/DFile.h"
#include "exchange/SchoolRun.h"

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

struct NationalExportOptions : SchoolRunOptions {
    QString cupCode; // the installation's unit code as the program holds it
};

// fileNames: D1..D3.
struct NationalExportResult : SchoolRunResult {};

class NationalExport {
public:
    NationalExport(QSqlDatabase db, QString exportFolder, QString historyFolder);

    // Refuses (ExportRefused) a missing folder; run() checks the same first.
    void checkCanStart() const;

    // The whole run. On any failure the marks are rolled back, every file
    // of this run is removed from both folders, and the error is thrown on.
    // An earlier file of the same name keeps its rows under a name of its
    // own, which the closing message gives.
    NationalExportResult run(const NationalExportOptions& options);

private:
    struct Step;
    static const Step* steps(); // D1, D2, D3
    void checkCounts(const Step& step, const RowSelection& rows) const;
    QString runStep(const Step& step, const NationalExportOptions& options, const Installation& inst,
                    ExportRun& run);
    Installation installation(const NationalExportOptions& options) const;

    QSqlDatabase m_db;
    QString m_exportFolder;
    QString m_historyFolder;
};

} // namespace exchange
