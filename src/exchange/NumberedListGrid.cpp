/*
 * Shows a list of string rows as a numbered table. The layout call must come first, as it sets the
 * columns the fill then writes into; both reserve columns 0 and 1, so a list's cell 0 lands in
 * column 2.
 */
#include "exchange/NumberedListGrid.h"

#include <QTableWidget>

namespace exchange {

void layOutNumberedGrid(QTableWidget* grid, const QStringList& headers, const QList<int>& twips)
{
    constexpr int kTwipsPerPixel = 15;
    grid->clear();
    grid->setRowCount(0);
    grid->setColumnCount(headers.size() + 2);
    grid->setHorizontalHeaderLabels(QStringList{QString(), QStringLiteral("ลำดับ")} + headers);
    // Integer division drops the rest: 100 twips give 6 pixels, 500 give 33.
    const QList<int> widths = QList<int>{100, 500} + twips;
    for (int c = 0; c < widths.size(); ++c)
        grid->setColumnWidth(c, widths.at(c) / kTwipsPerPixel);
}

void fillNumberedGrid(QTableWidget* grid, const QVector<QStringList>& rows)
{
    grid->setUpdatesEnabled(false);
    grid->setRowCount(rows.size());
    for (int r = 0; r < rows.size(); ++r) {
        grid->setItem(r, 1, new QTableWidgetItem(QString::number(r + 1)));
        const QStringList& cells = rows.at(r);
        for (int c = 0; c < cells.size(); ++c)
            grid->setItem(r, c + 2, new QTableWidgetItem(cells.at(c)));
    }
    grid->setUpdatesEnabled(true);
}

} // namespace exchange
