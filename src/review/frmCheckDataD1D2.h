#pragma once
#include "shell/ProgramState.h"

#include <QVector>
#include <QWidget>

#include <memory>

namespace Ui {
class frmCheckDataD1D2;
}

// Lists a unit's pupils of the programme year that have a general history
// but no tooth examination, and the reverse; prints either list and deletes
// the unmatched rows.
class frmCheckDataD1D2 : public QWidget {
    Q_OBJECT
public:
    explicit frmCheckDataD1D2(QWidget* parent = nullptr);
    ~frmCheckDataD1D2() override;

    QSize sizeHint() const override;
    static QString helpText();

    // The unit of the last check; the prints and the deletion work on it.
    QString CheckedCupCode() const { return m_checkedCupCode; }

public slots:
    void Command1_Click();
    void cmdPrintD1_Click();
    void cmdPrintD2_Click();
    void cmdDelete_Click();
    void chkHelp_Click();
    void cmdExit_Click();

private:
    void Form_Load();
    void FillCupCombo();
    void setCommandsEnabled(bool printD1, bool printD2);
    void print(bool generalHistories);

    std::unique_ptr<Ui::frmCheckDataD1D2> ui;
    QVector<ServicePointEntry> m_cupCodes;
    QString m_checkedCupCode;
};
