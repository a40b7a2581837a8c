#pragma once
#include "shell/ProgramState.h"

#include <QVector>
#include <QWidget>

#include <memory>

class QTableWidget;

namespace Ui {
class frmImportHistory;
}

// The provincial office's import log: the files of all units or of one
// unit, newest import first, with the number of files, of import days and
// of records per kind of file.
class frmImportHistory : public QWidget {
    Q_OBJECT
public:
    explicit frmImportHistory(QWidget* parent = nullptr);
    ~frmImportHistory() override;

    // The grid of a page (0-based); pages beyond the fifth exist only while
    // a listing needs them.
    QTableWidget* grid(int page) const;
    int pageCount() const;

public slots:
    void cmdCheck_Click();
    void cmdExit_Click();

private:
    void Form_Load();
    void FillCupCombo();
    void resetGrids(int pages);
    void setUpGrid(QTableWidget* grid);
    void showError(const QString& description);

    std::unique_ptr<Ui::frmImportHistory> ui;
    QVector<QTableWidget*> m_grids;
    // The codes behind cmbCUP's items as this window filled them; another
    // window may refill the program-wide list meanwhile.
    QVector<ServicePointEntry> m_unitCodes;
};
