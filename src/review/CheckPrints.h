#pragma once
#include "review/CheckQueries.h"
#include "shell/PeriodChoice.h"

#include <QString>
#include <QVariantList>

#include <memory>

namespace Rpt {
class Report;
}

// The printed lists of the two sealant check windows: which rows each print
// lists and in which order. They differ from the grids on purpose: the unit
// window's prints keep to the programme year, the office window's range
// prints are ordered by citizen ID. Ties keep the order in which the rows
// were recorded.
namespace review {

enum class CheckPrint { General, ToothExam, Sealant };

// A report definition (reports/<report>.json) and the query that fills it.
struct PrintQuery {
    QString report;
    QString sql;
    QVariantList params;
    // What follows may be left out of an initializer: empty, it is unused.
    // A column whose Thai order goes before the query's own order (the
    // query's order then decides among rows of one value).
    QString thaiOrder{};
    // A year's rows are too many to hold: when set, the report reads them
    // a page at a time. keySql runs over the same rows in the same order
    // and selects keyCount rowids, then thaiOrder's column if any; rowSql
    // reads one row's columns by those rowids; orderedSql is keySql with
    // the columns after its own; scanSql reads the same rows unsorted, the
    // rowids before the columns.
    QString keySql{};
    int keyCount = 0;
    QString orderedSql{};
    QString rowSql{};
    QString scanSql{};
    // Optional: keySql's rows in printing order as an index gives them, so
    // that a preview's first page needs no sort of the whole print; with a
    // Thai order the rows of one of namesSql's values (see KeyedQuery).
    QString streamSql{};
    QString namesSql{};
    // Optional: keySql's rows unsorted, sorted in memory (see KeyedQuery).
    QString unsortedKeySql{};
    QList<ReviewOrder> sortOrder{};
};

// frmChecking: every unit's live rows of the programme year in the period,
// of the chosen class, by citizen ID or by school.
PrintQuery unitCheckPrint(CheckPrint print, const Period& period, const ClassAndOrder& choice,
                          const QString& projectYear);
// frmCupChecking: one unit's live rows in the period, newest first for a
// month, by citizen ID for a range; the tooth examinations of every
// programme year, the other two of the programme year only.
PrintQuery officeCheckPrint(CheckPrint print, const QString& cupCode, const Period& period,
                            const QString& projectYear);

// The report of a print with its rows, in query order. Throws Rpt::Error
// (definition missing or bad) or Db::Error.
std::shared_ptr<Rpt::Report> fillReport(const PrintQuery& print);

// The preview caption of the check windows' prints.
QString caseCaption();

} // namespace review
