#pragma once
#include <QDialog>
#include <QSqlDatabase>

#include <memory>

class txtClass;

namespace Ui {
class frmShowAllExport;
}

// The modal dialog shown before the national send: per unit of the province
// the rows not yet sent. "ยกเลิกการส่งออก" answers "1" in ServicePointCode;
// "ส่งออก" or closing the dialog otherwise answers nothing (proceed).
class frmShowAllExport : public QDialog {
    Q_OBJECT
public:
    explicit frmShowAllExport(QWidget* parent = nullptr);
    ~frmShowAllExport() override;

    QSqlDatabase conn;                    // kept, not used
    txtClass* ServicePointCode = nullptr; // receives "1" on cancel
    txtClass* ServicePointName = nullptr; // not used

public slots:
    void cmdRecord_Click();
    void cmdExit_Click();

private:
    void Form_Load();
    void ListCupPendingCounts();

    std::unique_ptr<Ui::frmShowAllExport> ui;
};
