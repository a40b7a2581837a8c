#pragma once
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

// What the office's national F2 files in its history folder tell of the
// elders' fittings, and which of them cannot be read as this office's
// whole files.
namespace exchange {

enum class NationalLine { None, Live, Withdrawn };

struct NationalFiles {
    struct Foreign {
        QString name;
        QString code; // the office its header names
    };
    bool folderFound = false;
    QStringList own;        // this office's whole files, by name
    QSet<QString> ownDays;  // their run days (yyyyMMdd)
    QStringList cut;        // files that end before their trailer (header only included)
    QList<Foreign> foreign; // files whose header names another office
    // The last line of each ID asked for across the office's whole files,
    // in the order they were sent: by the run day of their headers, and
    // within a day the files set aside under "_1", "_2" before the one
    // under the name as written. A line is live where its FlagDelete is
    // "1". An ID no file names is left out.
    QHash<QString, NationalLine> last;

    // Every file there is this office's and whole.
    bool allReadable() const { return folderFound && cut.isEmpty() && foreign.isEmpty(); }
};

// Reads the files named "Denture...F2" of the folder whose header is an F2
// header ("F2...InsertHistory"); a file whose first line is not whole
// counts as cut. officeCode: the set-up's own code, which the header of
// every national file it wrote carries.
NationalFiles readNationalFiles(const QString& historyFolder, const QString& officeCode, const QSet<QString>& pids);

} // namespace exchange
