#pragma once
#include <QList>
#include <QStringList>
#include <QVector>

class QTableWidget;

// The grid of an export window's list: column 0 empty and narrow, column 1
// the running number, then the list's own columns.
namespace exchange {

// Lays the grid out afresh with `headers` from column 2 on, widths in
// twips; rows of an earlier fill are gone.
void layOutNumberedGrid(QTableWidget* grid, const QStringList& headers, const QList<int>& twips);

// One grid row per row, numbered from 1, its cells from column 2 on.
void fillNumberedGrid(QTableWidget* grid, const QVector<QStringList>& rows);

} // namespace exchange
