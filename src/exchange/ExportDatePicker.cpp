/*
 * Lets the user pick the day of a past export from a grid, by click or with Enter. listDays()
 * fills the grid handed in by the dialog and watches its events; eventFilter() turns them into a
 * row number for MSFlexGridAll_Click(), which writes the day's text through ServicePointName and
 * closes the dialog. The dialog is accepted even when no day was hit, so the written text, not the
 * dialog's result, tells whether a day was chosen.
 */
#include "exchange/ExportDatePicker.h"

#include "platform/Database.h"
#include "platform/MessageBox.h"
#include "platform/ThaiDate.h"
#include "shell/ProgramState.h"
#include "shell/SharedRoutines.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTableWidget>

ExportDatePicker::ExportDatePicker(QWidget* parent)
    : QDialog(parent)
{
}

ExportDatePicker::~ExportDatePicker() = default;

// Meant to be called once per dialog, as a further call would connect the heading again. No value
// from readDays ends quietly, while an empty list is reported to the user.
void ExportDatePicker::listDays(QTableWidget* grid, const std::function<std::optional<QVector<QDate>>()>& readDays)
{
    m_grid = grid;
    grid->verticalHeader()->hide();
    // Mouse events arrive at the table's viewport but key events at the table itself, so both need
    // the filter.
    grid->viewport()->installEventFilter(this);
    grid->installEventFilter(this);
    // The heading row answers nothing and closes the picker.
    connect(grid->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int) { MSFlexGridAll_Click(0); });

    grid->setColumnCount(3);
    grid->setRowCount(0);
    grid->setHorizontalHeaderLabels({QString(), QStringLiteral("ลำดับ"), QStringLiteral("วันที่ส่งออก")});
    // Whole-number division gives widths of 6, 33 and 100 pixels.
    grid->setColumnWidth(0, 100 / 15);
    grid->setColumnWidth(1, 500 / 15);
    grid->setColumnWidth(2, 1500 / 15);

    std::optional<QVector<QDate>> days;
    try {
        days = readDays();
    } catch (const Db::Error& e) {
        MsgResult = QString::number(
            Msg::box(QStringLiteral("มีข้อผิดพลาดเกิดขึ้น\r\n") + e.message(), Msg::OKOnly | Msg::Critical));
        return;
    }
    if (!days)
        return;
    if (days->isEmpty()) {
        MsgResult = QString::number(Msg::box(QStringLiteral("ไม่พบข้อมูลที่ท่านต้องการ     "),
                                             Msg::OKOnly | Msg::Information, QStringLiteral("ไม่พบข้อมูล")));
        return;
    }
    CenterForm(this);
    grid->setRowCount(days->size());
    for (int r = 0; r < days->size(); ++r) {
        grid->setItem(r, 1, new QTableWidgetItem(QString::number(r + 1)));
        grid->setItem(r, 2, new QTableWidgetItem(ThaiDate::longDate(days->at(r))));
    }
    // Makes Enter answer the first day at once; without the focus the key would not reach the
    // grid's filter.
    grid->setCurrentCell(0, 2);
    grid->setFocus();
}

// Row 0 is the heading row; listed days are rows 1 and up.
void ExportDatePicker::MSFlexGridAll_Click(int row)
{
    // The table does not count its heading as a row, hence row - 1. With no ServicePointName the
    // dialog closes without writing anything.
    if (row > 0 && ServicePointName && m_grid) {
        if (QTableWidgetItem* item = m_grid->item(row - 1, 2))
            ServicePointName->txt = item->text().trimmed();
    }
    accept();
}

bool ExportDatePicker::eventFilter(QObject* watched, QEvent* event)
{
    if (m_grid && watched == m_grid->viewport() && event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // Table rows start at 0 and the handler's at 1: a click on the third day has index 2, is
        // passed as 3 and reads item 2 again.
        const QModelIndex index = m_grid->indexAt(mouse->position().toPoint());
        // A click below the listed days answers nothing, as on the heading.
        MSFlexGridAll_Click(index.isValid() ? index.row() + 1 : 0);
        return true;
    }
    // Enter answers the current day, as a click on it does.
    if (m_grid && watched == m_grid && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            const QModelIndex current = m_grid->currentIndex();
            MSFlexGridAll_Click(current.isValid() ? current.row() + 1 : 0);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
