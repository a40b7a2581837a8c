#pragma once
#include "review/AuditRecord.h"

#include <QList>
#include <QString>
#include <QStringList>

// A unit's audits month by month, with its totals: what the two audit
// summary windows show, read from one audit family. Reads only. Database
// errors throw Db::Error.
namespace review {

struct AuditSummary {
    bool found = false; // the unit has at least one monthly header
    // Grid columns 1 to 6 per month: number, month name, year, sampled,
    // passed, accuracy; empty cells where the header holds nothing.
    QList<QStringList> months;
    QString totalCase;  // "###,###"
    QString totalPass;  // "###,###"
    QString noPass;     // plain count of failed audit rows
    QString percent;    // "#0.0#", empty when nothing was sampled
    QString distribute; // "#0.0#", empty when nothing was sampled
};

class AuditSummaryFigures {
public:
    // The year column shows the Buddhist-era year of the stored Gregorian
    // one, in both families, as every window shows a year.
    explicit AuditSummaryFigures(AuditTables tables);

    // Headers ordered by year, then month as stored text ("1", "10", "2").
    AuditSummary of(const QString& cupCode) const;

private:
    AuditTables m_tables;
};

} // namespace review
