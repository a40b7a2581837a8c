#pragma once
#include <QDialog>

#include <memory>

class PeriodChoice;

namespace review {
struct ReportPrint;
}

namespace Ui {
class frmReport;
}

// The payment window of the provincial office: closing a reporting period,
// the payment and summary reports, the national results per province, the
// two export resets and the way into the indicator table for the map system.
class frmReport : public QDialog {
    Q_OBJECT
public:
    explicit frmReport(QWidget* parent = nullptr);
    ~frmReport() override;

public slots:
    void cmdReport_Click();
    void cmdByClinic_Click();
    void cmdLetter_Click();
    void cmdRandom_Click();
    void cmdSummaryReport_Click();
    void cmdAdjust_Click();
    void cmdSummary_Click();
    void cmdReExport_Click();
    void Command2_Click();
    void cmdCalculate_Click();
    void cmdExit_Click();

private:
    void Form_Load();
    // The month and year check every report and the closing begin with:
    // false, after its message, when either list holds no choice.
    bool periodChosen();
    QString monthText() const;
    QString yearText() const;
    // A new modal preview of the report, or the reason there is none.
    void preview(const review::ReportPrint& print);
    // Names the national targets that are missing, and the progress
    // figures they leave out, when any are.
    void sayMissingTargets();

    std::unique_ptr<Ui::frmReport> ui;
    std::unique_ptr<PeriodChoice> m_period;
};
