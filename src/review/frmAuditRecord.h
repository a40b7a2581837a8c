#pragma once
#include "review/AuditRecord.h"
#include "shell/ProgramState.h"

#include <QVector>
#include <QWidget>

#include <memory>

class PeriodChoice;

namespace Ui {
class frmAuditRecord;
}

// The provincial office's entry of audit results: lists a unit's stored
// draw of a month, lets the auditor pick a drawn tooth (by a click or by
// citizen ID and tooth number), marks it passed or failed with the audit
// date, and keeps the month's number of passes.
class frmAuditRecord : public QWidget {
    Q_OBJECT
public:
    explicit frmAuditRecord(QWidget* parent = nullptr);
    ~frmAuditRecord() override;

    QSize sizeHint() const override;
    static QString helpText();

    // The audit-list row the next save writes; 0 while none is chosen.
    qint64 SelectedAuditID() const { return m_selectedAuditId; }

public slots:
    void cmdCheck_Click();
    void MSFlexGridHistory_Click(int gridRow);
    void cmdGoOn_Click();
    void cmdSave_Click();
    void cmdExit_Click();
    void chkHelp_Click();

protected:
    // What sets the retention audit's window apart from the sealed-tooth one.
    struct Settings {
        review::AuditTables tables = review::AuditTables::sealedTooth();
        QString caption; // empty: the layout's own
        int pidWidth = 1500;
        // A save without a chosen row is refused with a message (the button
        // stays enabled), and each listing or an edit of the ID or tooth box
        // drops the chosen row.
        bool strictSelection = false;
    };
    frmAuditRecord(const Settings& settings, QWidget* parent);

private:
    void Form_Load();
    void FillCupCombo();
    void layOutGrid();
    // The chosen unit, month and year; reports the first one missing.
    bool chosenKey(review::DrawKey& key, bool withPeriod, bool report = true);
    // The show; a save's own figures stay where no header refills them.
    void showSample(bool keepFigures);
    void showRow(const review::AuditRow& row, bool clearOptions);
    void clearOptions();
    void select(qint64 id);

    Settings m_settings;
    review::AuditRecords m_records;
    std::unique_ptr<Ui::frmAuditRecord> ui;
    std::unique_ptr<PeriodChoice> m_period;
    QVector<ServicePointEntry> m_cupCodes;
    qint64 m_selectedAuditId = 0;
};
