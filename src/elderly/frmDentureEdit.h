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

public slots:
    // Withdraws the shown person's live record: the row stays, marked
    // withdrawn by the office user today; the chart row is kept.
    void cmdDelete_Click() override;

protected:
    // A looked-up record keeps the unit it came from: the service-unit
    // boxes are locked until a correction or the next case.
    void recordLoading() override;
    bool showsReceiptLetter() const override { return false; }

private:
    // Each box's colour and hint.
    void setEntryLooks();
    // The red asterisks of the required entries, "Label6_<n>".
    void markRequiredEntries();
};
