#pragma once
#include <QSqlDatabase>
#include <QString>

namespace review {

// The indicator table read by the map system (GisSummary): for every listed
// row, the fifteen examination indicators over all of its unit's records
// (every grade and programme year, tooth counts over all 32 teeth), with the
// month (1 to 12) and Buddhist-era year the run is labelled with. Each row
// is written by its own identity, so two rows of one unit both get their
// figures; other columns are left alone.
class GisIndicators {
public:
    // One transaction; throws Db::Error, nothing changed then. Returns the
    // number of rows written.
    static int run(const QSqlDatabase& db, int month, const QString& year);
};

} // namespace review
