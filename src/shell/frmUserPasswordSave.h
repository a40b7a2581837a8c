#pragma once
#include <QDialog>

#include <memory>

namespace Ui {
class frmUserPasswordSave;
}
class ComboTypeAhead;
class QLineEdit;

// The login: picks a user and checks the typed password against the
// enciphered one. Callers show it modally and read LoginStatus afterwards
// (1 accepted); it also sets RecorderName, UserAdminRight, UserStockRight.
class frmUserPasswordSave : public QDialog {
    Q_OBJECT
public:
    explicit frmUserPasswordSave(QWidget* parent = nullptr);
    ~frmUserPasswordSave() override;

public slots:
    void frmUserPasswordSave_Click();
    void cmdRiskRecordCancle_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Form_Load();
    void cmbRiskRecorderName_GotFocus();
    void txtRiskRecorderPassword_GotFocus();
    void noSelection();

    std::unique_ptr<Ui::frmUserPasswordSave> ui;
    // The answers of this window's boxes; MsgResult is left alone.
    QString m_answer;
};
