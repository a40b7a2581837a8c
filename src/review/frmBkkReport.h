#pragma once
#include <QWidget>

#include <memory>

class PeriodChoice;

namespace Ui {
class frmBkkReport;
}

namespace review {
struct ReportPrint;
}

// The city's sealant payments: closes a period on the sealings and prints
// the summary and the per-person report of a period.
class frmBkkReport : public QWidget {
    Q_OBJECT
public:
    explicit frmBkkReport(QWidget* parent = nullptr);
    ~frmBkkReport() override;

public slots:
    void cmdAdjust_Click();
    void cmdReport_Click();
    void cmdDetail_Click();
    void cmdExit_Click();

private:
    void printReport(const QString& file);

    std::unique_ptr<Ui::frmBkkReport> ui;
    std::unique_ptr<PeriodChoice> m_period;
};
