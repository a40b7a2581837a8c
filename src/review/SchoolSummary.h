#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

// A unit's pupils and sealings of the programme year, school by school.
// Every count is the unit's own: a school name that another unit also uses
// does not add that unit's pupils. Database errors throw Db::Error.
namespace review {

struct SchoolRow {
    QString school; // empty for pupils without a school name
    QVariant p1, p3, p6; // pupils examined in grade 1, 3, 6
    QVariant t1;         // pupils with teeth sealed in the year
    QVariant t2;         // teeth sealed in the year
};

// The schools of the unit's general histories of the year, in Thai order.
QList<SchoolRow> schoolSummary(const QString& cupCode, const QString& projectYear);

// Grid cells 2 to 7: the school, then the counts "###,###", "0" for none.
QStringList schoolCells(const SchoolRow& row);

} // namespace review
