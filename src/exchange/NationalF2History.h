#pragma once
#include <QHash>
#include <QSet>
#include <QString>

// What the office's national F2 files, as its history folder keeps them,
// tell of an elder's fitting: whether the last line the office sent of the
// elder's ID was live, withdrawn, or there is none. The marks of a row
// cannot tell it alone: an earlier build's import of a unit's line left a
// passed-on fitting without its mark, and a correction here marks a row
// whether it was passed on or not.
namespace exchange {

enum class NationalLine { None, Live, Withdrawn };

// The last line of each ID asked for, across the national F2 files of the
// folder (the office's layout, header "F2...InsertHistory"), in the order
// they were sent: by the run day of their headers, and within a day the
// files set aside under "_1", "_2" before the one under the name as
// written. A line is live where its FlagDelete is "1". An ID no file names
// is left out. A file that cannot be read is left out.
QHash<QString, NationalLine> lastNationalLines(const QString& historyFolder, const QSet<QString>& pids);

} // namespace exchange
