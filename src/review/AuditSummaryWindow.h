#pragma once
#include "review/AuditSummaryFigures.h"
#include "shell/ProgramState.h"

#include <QVector>
#include <QWidget>

#include <memory>

namespace Ui {
class AuditSummaryWindow;
}

// The layout and steps both audit summaries share: pick a unit, see its
// audited months with their accuracy and the unit's totals. The two windows
// differ only in what Kind says.
class AuditSummaryWindow : public QWidget {
    Q_OBJECT
public:
    ~AuditSummaryWindow() override;
    QSize sizeHint() const override;

public slots:
    void cmdCheck_Click();
    void cmdExit_Click();

protected:
    struct Kind {
        review::AuditTables tables;
        QString caption;
        QString caseHeader;
        int caseWidth = 2200;
        QString legend;
    };
    AuditSummaryWindow(const Kind& kind, QWidget* parent);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Form_Load();
    void layOutGrid();
    void clearFigures();

    Kind m_kind;
    review::AuditSummaryFigures m_figures;
    std::unique_ptr<Ui::AuditSummaryWindow> ui;
    QVector<ServicePointEntry> m_cupCodes;
};
