#pragma once
#include <QDate>
#include <QVariantList>
#include <QWidget>

#include <memory>

class PeriodChoice;
class QColor;
class ReviewGrid;

namespace Ui {
class frmOperate;
}

// Work results of the dental staff in a month or a range of months: pupils
// examined per examiner (left grid) and teeth sealed per dentist (right
// grid), each with its print.
class frmOperate : public QWidget {
    Q_OBJECT
public:
    explicit frmOperate(QWidget* parent = nullptr);
    ~frmOperate() override;

    QSize sizeHint() const override;

    static QString helpText();

public slots:
    void cmdCheck_Click();
    void cmdPrintD1_Click();
    void cmdPrintD3_Click();
    void chkDuration_Click();
    void chkHelp_Click();
    void cmdExit_Click();

private:
    // The check of the choice shared by the check and the two prints.
    bool choicePasses();
    // The window's period from the boxes: the first day, and in range mode
    // the last day.
    void storePeriod();
    void ShowExaminerSummary();
    void ShowDentistSummary();
    // The four print parameters: start month, start year, then the finish
    // month and year of a range.
    QVariantList printParameters() const;
    void layOutGrid(ReviewGrid* grid, const QString& countHeader);
    void showCounts(ReviewGrid* grid, const QList<QVariantList>& rows, const QColor& fixed);

    std::unique_ptr<Ui::frmOperate> ui;
    std::unique_ptr<PeriodChoice> m_period;
    QDate m_periodStart;
    QDate m_periodEnd;
};
