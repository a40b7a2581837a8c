#pragma once
#include "review/AuditSummaryWindow.h"

// The retention audit summary of a unit, month by month.
class frmAuditResultOne : public AuditSummaryWindow {
    Q_OBJECT
public:
    explicit frmAuditResultOne(QWidget* parent = nullptr);
};
