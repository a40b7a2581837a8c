#pragma once
#include <QWidget>

#include <map>
#include <memory>

class QLabel;

namespace Ui {
class frmAbout;
}

// Which program and version this is; starts the system-information tool;
// two hidden entrances open the payment and city report windows.
class frmAbout : public QWidget {
    Q_OBJECT
public:
    explicit frmAbout(QWidget* parent = nullptr);
    ~frmAbout() override;

    static QString versionText();

    void Form_Load();

    // Finds the system-information tool through the registry and starts it;
    // shows the failure message when it cannot.
    void StartSysInfo();
    // Reads one registry value as text; false (KeyVal empty) when it cannot.
    static bool GetKeyValue(quintptr KeyRoot, const QString& KeyName, const QString& SubKeyRef, QString& KeyVal);

    // The payment list over VivirozPayDetail. No control of the box reaches it.
    void PrintTotalPayReport();

    std::map<int, QLabel*> lblDescription;

public slots:
    void cmdOK_Click();
    void cmdSysInfo_Click();
    void lblProvincePay_Click();
    void Picture3_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::unique_ptr<Ui::frmAbout> ui;
};
