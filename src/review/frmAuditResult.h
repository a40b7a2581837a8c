#pragma once
#include "review/AuditSummaryWindow.h"

// The sealed-tooth audit summary of a unit, month by month.
class frmAuditResult : public AuditSummaryWindow {
    Q_OBJECT
public:
    explicit frmAuditResult(QWidget* parent = nullptr);
};
