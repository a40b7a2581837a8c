#pragma once
#include "review/RandomAudit.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>

#include <optional>

class QSqlDatabase;

// The audit results of a stored draw: its rows, its monthly header, the
// look-up of one drawn tooth and the save of a result. Every value is bound,
// never written into the query text. Database errors throw Db::Error.
namespace review {

// One drawn tooth of the audit list.
struct AuditRow {
    qint64 id = 0;
    QString cupCode;
    QString pid; // 13 digits as stored
    QString toothNumber;
    QVariant result; // "1" passed, "0" failed, Null not yet audited
    QString month;   // "1".."12"
    QString year;    // Gregorian, four digits
};

// The monthly header's figures as stored (Null where empty).
struct AuditHeader {
    QVariant totalCase;
    QVariant totalPass;
};

// The month's recount: drawn teeth and those passed.
struct AuditCounts {
    qint64 sample = 0;
    qint64 passed = 0;
};

// The two audit families share their shape: an audit list (one row per
// audited tooth, Result and AuditDate filled in by the audit) and monthly
// headers (TotalCase, TotalPass) keyed by unit, month number and Gregorian
// year. Table names come from here only, never from the user.
struct AuditTables {
    QString summary; // the audit list
    QString header;  // the monthly headers
    // The tables appear only once a draw window made them; before that the
    // family reads as holding no audit.
    bool mayBeMissing = false;

    static AuditTables sealedTooth();
    static AuditTables retention();
};

// The audit results of stored draws of one family.
class AuditRecords {
public:
    explicit AuditRecords(AuditTables tables);

    const AuditTables& tables() const { return m_tables; }

    // The rows of one draw in the order they were stored.
    QList<AuditRow> sampleRows(const DrawKey& key) const;
    std::optional<AuditHeader> auditHeader(const DrawKey& key) const;
    std::optional<AuditRow> auditRow(qint64 id) const;
    // A tooth of the unit's whole audit list, of any month; the first stored
    // row when several match.
    std::optional<AuditRow> lookUpTooth(const QString& cupCode, const QString& pidDigits, const QString& tooth) const;

    // Writes a row's result and audit date and, in the same transaction,
    // recounts the passes of that row's own unit and month into its header.
    // False when the row no longer exists (nothing written).
    bool saveResult(qint64 id, bool passed, const QDate& auditDate) const;

    // Counts a month's drawn and passed teeth and stores the passes in its
    // header (when it has one), in one transaction.
    AuditCounts recountMonth(const DrawKey& key) const;

private:
    bool missing() const;
    QString rowColumns() const;
    AuditCounts recount(const QSqlDatabase& db, const QString& cupCode, const QString& month, const QString& year) const;

    AuditTables m_tables;
};

// "#0.0#" for the shown header, "#0.#0" after a save; empty when nothing
// was drawn.
QString passPercent(qint64 passed, qint64 sample, const QString& pattern);

} // namespace review
