#pragma once
#include <QDialog>
#include <QSqlDatabase>

#include <memory>

class txtClass;

namespace Ui {
class frmExportDate;
}

// The modal export-date picker: lists the days of past exports of the table
// that ExportHistoryMode names; a click on a day hands it back, as its long
// date text, in ServicePointName.
class frmExportDate : public QDialog {
    Q_OBJECT
public:
    explicit frmExportDate(QWidget* parent = nullptr);
    ~frmExportDate() override;

    QSqlDatabase conn;                    // kept, not used
    txtClass* ServicePointCode = nullptr; // kept, not used
    txtClass* ServicePointName = nullptr; // receives the picked day

public slots:
    void MSFlexGridAll_Click(int row);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Form_Load();

    std::unique_ptr<Ui::frmExportDate> ui;
};
