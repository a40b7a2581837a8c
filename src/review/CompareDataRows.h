#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

// The older cross-check: a unit's general histories and tooth examinations
// not yet sent twice (ExportFlag other than 2; a row without a flag is not
// taken), of every year, each side listed where the other side has no row
// of the same PID. Database errors throw Db::Error.
namespace review {

struct ComparedRow {
    QString pid;
    QVariant examDate;
};

struct ProvinceUnit {
    QString code; // as stored: a leading zero or a letter stays
    QString name;
};

// The provinces of the unit table, each once, in Thai order.
QStringList comparedProvinces();
// The units of a province by name, in table order.
QList<ProvinceUnit> comparedUnits(const QString& provinceName);

// The unit's rows of one side, in the order they were recorded.
QList<ComparedRow> generalHistoriesToCompare(const QString& cupCode);
QList<ComparedRow> examinationsToCompare(const QString& cupCode);

// The entries of `rows` whose PID no row of `others` has:
// "n.PID " and the exam date as a short date, numbered from 1.
QStringList unmatchedEntries(const QList<ComparedRow>& rows, const QList<ComparedRow>& others);

} // namespace review
