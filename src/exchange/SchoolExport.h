#pragma once
#include "exchange/DFile.h"
#include "exchange/FileLayout.h"
#include "exchange/SchoolRun.h"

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

struct SchoolExportOptions : SchoolRunOptions {};

// fileNames: D1..D4.
struct SchoolExportResult : SchoolRunResult {};

class SchoolExport {
public:
    SchoolExport(QSqlDatabase db, QString exportFolder, QString historyFolder);

    // Checks the folders; throws ExportRefused. run() checks the same first.
    void checkCanStart() const;

    // The whole run. On any failure the marks are rolled back, the files
    // of this run are removed, and the error is thrown on. The files keep
    // temporary names until the marks are committed (DFileRun); an earlier
    // file of the same name then keeps its rows under a name of its own,
    // which the closing message gives.
    SchoolExportResult run(const SchoolExportOptions& options);

    // Export folders of the program folder.
    static QString exportFolder();
    static QString historyFolder();

private:
    struct Step;
    QString runStep(const Step& step, const SchoolExportOptions& options, const Installation& inst, ExportRun& run);

    QSqlDatabase m_db;
    QString m_exportFolder;
    QString m_historyFolder;
};

} // namespace exchange
