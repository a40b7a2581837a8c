#pragma once
#include <QSqlDatabase>
#include <QStringList>

namespace review {

// The results per province for the national department (TargetByDetail):
// the current counts of grade-1 and grade-3 pupils, sealed cases and sealed
// teeth of each province's units, and the progress against the province's
// targets. Each total is set to the current count, so running it again
// without new records changes nothing.
class NationalResults {
public:
    struct Outcome {
        // Provinces that had records but no TargetByDetail row, each once.
        QStringList skipped;
    };

    // One transaction; throws Db::Error, nothing changed then. A province
    // that no pass returns keeps its values; a progress figure whose operand
    // is empty, or whose target is 0, is stored empty.
    static Outcome run(const QSqlDatabase& db);

    // The provinces' targets come from the national department and no
    // window of this program sets them, so a fresh installation has none.
    // One line per province that lacks a target, naming the targets
    // missing (empty or 0) and the progress figure each one leaves out;
    // none when every province has its targets.
    static QStringList missingTargets(const QSqlDatabase& db);
    // What the window says of those lines.
    static QString missingTargetsMessage(const QStringList& lines);
};

} // namespace review
