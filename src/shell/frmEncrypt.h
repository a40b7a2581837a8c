#pragma once
#include <QWidget>

#include <memory>

namespace Ui {
class frmEncrypt;
}
class BuddhistDateEdit;

// Enciphers the citizen IDs of EncryptData.mdb for an outside agency and
// records each run; restores them with the same key.
class frmEncrypt : public QWidget {
    Q_OBJECT
public:
    explicit frmEncrypt(QWidget* parent = nullptr);
    ~frmEncrypt() override;

    void Form_Load();

    BuddhistDateEdit* DTPickerSendDate() const;
    BuddhistDateEdit* DTPickerEncryptDate() const;

public slots:
    void chkSendDate_Click();
    void chkEncryptDate_Click();
    void cmdEncrypt_Click();
    void cmdDecrypt_Click();
    void cmdPatientHistoryExit_Click();

private:
    void LoadAdministrators();
    void ClearEncryptForm();
    // Stores a message's answer as every box of this window does.
    void tell(const QString& text, int flags, const QString& title);

    std::unique_ptr<Ui::frmEncrypt> ui;
};
