#pragma once
#include "shell/BasicDataRowSet.h"

#include <QWidget>

#include <memory>

namespace Ui {
class frmBasicData;
}
class QAction;
class QToolBar;

// User administration: browses the users one at a time, adds, changes and
// deletes them; passwords are stored enciphered.
class frmBasicData : public QWidget {
    Q_OBJECT
public:
    explicit frmBasicData(QWidget* parent = nullptr);
    ~frmBasicData() override;

    const BasicDataRowSet& rows() const { return m_rows; }

public slots:
    // The toolbar: the key of the clicked button decides.
    void Toolbar1_ButtonClick(const QString& key);
    void optBasicDataPrevious_Click();
    void optBasicDataNext_Click();
    void optBasicDataAddNew_Click();
    void optBasicDataSave_Click();
    void optBasicDataEdit_Click();
    void optBasicDataClose_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Form_Load();
    void buildToolbar();
    void ShowCurrentUser();
    void showBrowsedUser();
    void clearInputs();
    void LockUserFields();
    void UnlockUserFields();
    void DeleteCurrentUser();
    int selectedRight() const;
    // A box for the user-administration window ("DC"); the answer is kept.
    void dcBox(const QString& text);

    std::unique_ptr<Ui::frmBasicData> ui;
    QToolBar* m_toolbar = nullptr;
    BasicDataRowSet m_rows;
};
