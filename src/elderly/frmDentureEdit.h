#pragma once
#include "elderly/frmDenture.h"

// The provincial office's denture correction window: the pages of the
// unit's denture window, over the fitting records the units sent. The
// office looks a record up, corrects it, withdraws it or adds a case of
// its own. Every chart box takes one character; the receipt-letter entries
// are not part of it.
class frmDentureEdit : public frmDenture {
    Q_OBJECT
public:
    explicit frmDentureEdit(QWidget* parent = nullptr);

private:
    // The red asterisks of the required entries, "Label6_<n>".
    void markRequiredEntries();
};
