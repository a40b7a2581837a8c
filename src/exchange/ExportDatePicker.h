#pragma once
#include <QDate>
#include <QDialog>
#include <QSqlDatabase>
#include <QVector>

#include <functional>
#include <optional>

class QTableWidget;
class txtClass;

// What both export-date pickers share: the grid of days, the click that
// answers and closes, and the answer holders. Each picker lays out its own
// window and says which days it lists.
class ExportDatePicker : public QDialog {
    Q_OBJECT
public:
    ~ExportDatePicker() override;

    QSqlDatabase conn;                    // kept, not used
    txtClass* ServicePointCode = nullptr; // kept, not used
    txtClass* ServicePointName = nullptr; // receives the picked day

public slots:
    void MSFlexGridAll_Click(int row);

protected:
    explicit ExportDatePicker(QWidget* parent);

    // Takes over the window's grid and lists the days that `readDays`
    // returns (nullopt for a mode the picker does not list: nothing
    // shown). A database error is shown as a message.
    void listDays(QTableWidget* grid, const std::function<std::optional<QVector<QDate>>()>& readDays);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QTableWidget* m_grid = nullptr;
};
