#pragma once
#include <QWidget>

#include <memory>

namespace Ui {
class frmChangePassword;
}

// Any user replaces a password after proving the current one.
class frmChangePassword : public QWidget {
    Q_OBJECT
public:
    explicit frmChangePassword(QWidget* parent = nullptr);
    ~frmChangePassword() override;

public slots:
    void cmdChangePasswordOK_Click();
    void cmdChangePasswordCancel_Click();

private:
    void Form_Load();
    void LoadUserNames();
    void closeWindow();

    std::unique_ptr<Ui::frmChangePassword> ui;
};
