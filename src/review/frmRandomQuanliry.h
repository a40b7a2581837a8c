#pragma once
#include "review/frmRandom.h"

// The quality (retention) check's draw of a unit's sealed teeth: the same
// window, controls and stored tables as the audit draw, under its own
// caption, so that both feed the one sealed-tooth audit.
class frmRandomQuanliry : public frmRandom {
    Q_OBJECT
public:
    explicit frmRandomQuanliry(QWidget* parent = nullptr);
};
