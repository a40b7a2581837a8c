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
};

} // namespace review
