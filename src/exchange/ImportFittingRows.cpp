// The steps of ImportLinePass for a person who holds several records (a
// re-fitted elder's fittings): which record a line belongs to, and the log
// of the lines received of each.
#include "exchange/ImportConverters.h"
#include "exchange/ImportFileName.h"
#include "exchange/ImportLinePass.h"


#include <algorithm>

namespace exchange {
namespace {

int versionOrder(const QString& a, const QString& b)
{
    return compareFittingVersions(a, b);
}

} // namespace

bool ImportLinePass::isRecordMark(const QString& column) const
{
    return m_info.recordMarks.contains(column, Qt::CaseInsensitive)
        || m_info.notCompared.contains(column, Qt::CaseInsensitive);
}

// What each column of the line's layout is to telling records apart
// (kMarkColumn, kIdentityColumn, else 0), worked out once a layout: every
// line asks.
const std::vector<char>& ImportLinePass::markColumns() const
{
    if (m_markColumns.size() != size_t(m_layouts.size()))
        m_markColumns.resize(size_t(m_layouts.size()));
    std::vector<char>& marks = m_markColumns[size_t(m_layout)];
    const ImportLayout& layout = m_layouts[m_layout];
    if (marks.size() != size_t(layout.columns.size())) {
        marks.resize(size_t(layout.columns.size()));
        for (int i = 0; i < layout.columns.size(); ++i) {
            const QString& column = layout.columns[i].column;
            marks[size_t(i)] = isRecordMark(column)                                         ? kMarkColumn
                : m_info.recordIdentity.contains(column, Qt::CaseInsensitive) ? kIdentityColumn
                                                                                : char(0);
        }
    }
    return marks;
}

// The line's values against the row's, the marks aside; on a row the
// office corrected, its changed columns aside.
bool ImportLinePass::sameFittingValues(const HeldRow& row) const
{
    const ImportLayout& layout = m_layouts[m_layout];
    if (row.values.size() != layout.columns.size())
        return false;
    const QStringList office = row.corrected ? row.officeFields.split(u',', Qt::SkipEmptyParts) : QStringList();
    const std::vector<char>& marks = markColumns();
    for (int i = 0; i < layout.columns.size(); ++i) {
        const ImportColumn& c = layout.columns[i];
        if (marks[size_t(i)] == kMarkColumn || comparedAway(m_layout, m_fields, i))
            continue;
        if (office.contains(c.column, Qt::CaseInsensitive))
            continue;
        if (!row.values.sameAs(i, m_values[size_t(i)]))
            return false;
    }
    return true;
}

// Whether the line names another fitting than the row: another fitting
// dentist or fitting day, where both give one.
bool ImportLinePass::namesOtherFitting(const HeldRow& row) const
{
    const ImportLayout& layout = m_layouts[m_layout];
    if (row.values.size() != layout.columns.size())
        return false;
    const std::vector<char>& marks = markColumns();
    for (int i = 0; i < layout.columns.size(); ++i) {
        if (marks[size_t(i)] != kIdentityColumn)
            continue;
        const QString held = row.values.text(i).trimmed();
        const QString given = importValueText(m_values[size_t(i)]).trimmed();
        if (!held.isEmpty() && !given.isEmpty() && !row.values.sameAs(i, m_values[size_t(i)]))
            return true;
    }
    return false;
}

// Whether the line is of the unit that holds the row. An earlier build's
// correction stored the office's code ("...X") as the record's unit: that
// row's unit is unknown, and counts as the line's.
bool ImportLinePass::lineOfRowsUnit(const HeldRow& row) const
{
    const int at = m_places[size_t(m_layout)].unit;
    if (at < 0 || row.unit.isEmpty() || row.unit.endsWith(u'X', Qt::CaseInsensitive))
        return true;
    QString lineUnit = textAt(at).trimmed();
    if (lineUnit.isEmpty())
        lineUnit = m_unitCode;
    return lineUnit.compare(row.unit, Qt::CaseInsensitive) == 0;
}

// A digest of what the line says of the fitting, the marks aside: a
// fitting's withdrawal carries the values of its last live line.
// FNV-1a over the values' UTF-16 units, a separator after each: stable
// across machines and builds (it is stored), and only ever compared among
// one elder's few lines.
QString ImportLinePass::fittingValuesKey() const
{
    const std::vector<char>& marks = markColumns();
    quint64 hash = 14695981039346656037ULL;
    const auto mix = [&hash](char16_t unit) {
        hash ^= unit;
        hash *= 1099511628211ULL;
    };
    const auto add = [&mix](QStringView text) {
        for (QChar c : text.trimmed())
            mix(c.unicode());
    };
    for (size_t i = 0; i < marks.size(); ++i) {
        if (marks[i] == kMarkColumn)
            continue;
        const ImportValue& v = m_values[i];
        if (v.kind == ImportValue::Kind::Text)
            add(v.text);
        else if (v.kind == ImportValue::Kind::Integer)
            add(QString::number(v.number));
        mix(u'\x1f');
    }
    return QStringLiteral("%1").arg(hash, 16, 16, QLatin1Char('0'));
}

// Picks, among the rows of the line's key, the one the line is decided
// against (none: a new record), splitting a row whose later lines turn out
// to be a later fitting. False: the database refused a step.
bool ImportLinePass::chooseFittingRow()
{
    const QString pid = lineKey();
    // In the order stored, however they were read.
    std::sort(m_personRows.begin(), m_personRows.end(),
              [](const HeldRow& a, const HeldRow& b) { return a.rowid < b.rowid; });
    // An elder the office holds no row of has no lines either.
    m_fittingEntries.clear();
    if (!m_personRows.empty())
        m_fittingEntries = m_fittingLog->linesOf(pid);
    const std::vector<FittingLog::Entry>& entries = m_fittingEntries;
    std::vector<FittingRow> rows;
    rows.reserve(m_personRows.size());
    for (const HeldRow& h : m_personRows) {
        FittingRow& f = rows.emplace_back();
        f.rowid = h.rowid;
        f.live = h.live;
        f.officeWithdrew = h.withdrawn;
        f.version = h.version;
        f.withdrawnByThisFile = m_fittingsWithdrawnByThisFile.contains(h.rowid);
        f.sameValues = sameFittingValues(h);
        f.otherFitting = namesOtherFitting(h);
        for (const FittingLog::Entry& e : entries)
            if (e.row == h.rowid)
                f.lines.push_back(e.line);
    }
    m_lineValuesKey = fittingValuesKey();
    const FittingLineFacts line{lineIsLive(), m_fileVersion, m_lineValuesKey, m_withdrawnByThisFile.contains(pid)};
    m_fitting = chooseFitting(line, rows, versionOrder);
    m_held = false;
    m_heldRow = nullptr;
    if (m_fitting.kind == FittingChoice::Kind::NewFitting)
        return true;
    const size_t at = size_t(m_fitting.row);
    m_ownRow = m_personRows[at];
    m_held = true;
    m_heldRow = &m_ownRow;
    // Only the fitting's own unit moves its lines: another unit's line is
    // refused against the row as it stands.
    if (m_fitting.kind == FittingChoice::Kind::Split && !lineOfRowsUnit(m_ownRow))
        m_fitting = {FittingChoice::Kind::Row, m_fitting.row, false, QString()};
    if (m_fitting.kind == FittingChoice::Kind::Split) {
        // The row keeps the earlier fitting, which the line withdraws; its
        // later lines and values go to a row of their own.
        const qint64 copy = m_fittingLog->splitRow(m_ownRow.rowid);
        m_splitRows.mark(copy);
        // What this file wrote of the row went with the later fitting.
        if (m_rowsOfThisFile.marked(m_ownRow.rowid)) {
            m_rowsOfThisFile.unmark(m_ownRow.rowid);
            m_rowsOfThisFile.mark(copy);
        }
        std::vector<qint64> moved;
        for (FittingLog::Entry& e : m_fittingEntries)
            if (e.row == m_ownRow.rowid && !staysWithWithdrawal(e.line, line, versionOrder)) {
                m_fittingLog->moveTo(e.counter, copy);
                moved.push_back(e.counter);
                e.row = copy;
            }
        m_fittingLog->giveBackHeldValues(copy, moved);
        m_ownRow.version = m_fitting.keptVersion;
    } else if (rows[at].lines.empty()) {
        // A row stored before its lines were kept: what it held is its
        // first line.
        m_fittingLog->append(pid, rows[at].rowid,
                             FittingLine{rows[at].version, unitHoldsLive(rows, at, versionOrder), QString()});
    }
    return true;
}

// The line, as one of the record's received lines: not where it repeats
// a withdrawn record (it is no line of it), was refused as older (it says
// nothing of where the record stands now) or for another unit's, year's
// or the file's earlier line.
void ImportLinePass::logFittingLine(const ImportVerdict& verdict)
{
    if (verdict.reason == ImportReason::OtherUnit || verdict.reason == ImportReason::OtherYear
        || verdict.reason == ImportReason::SameFile || verdict.reason == ImportReason::Older
        || m_fitting.kind == FittingChoice::Kind::RepeatsWithdrawn)
        return;
    qint64 row = 0;
    if (verdict.action == ImportAction::Add) {
        if (!m_lastInsert)
            m_lastInsert = std::make_unique<Db::NativeStatement>(m_target, QStringLiteral("SELECT last_insert_rowid()"));
        m_lastInsert->step();
        row = m_lastInsert->columnInt(0);
        m_lastInsert->reset();
        if (!lineIsLive())
            m_fittingsWithdrawnByThisFile.insert(row);
    } else if (m_heldRow) {
        row = m_heldRow->rowid;
    } else {
        return;
    }
    // The key chooseFittingRow worked out for this line.
    const FittingLine line{m_fileVersion, lineIsLive(), m_lineValuesKey};
    // A line the row received already (a file imported again) adds
    // nothing to what tells its fittings apart.
    const bool merged = verdict.action == ImportAction::Merge;
    if (!merged && std::any_of(m_fittingEntries.begin(), m_fittingEntries.end(), [&](const FittingLog::Entry& e) {
            return e.row == row && e.line.version == line.version && e.line.live == line.live
                && e.line.valuesKey == line.valuesKey;
        }))
        return;
    const qint64 counter = m_fittingLog->append(lineKey(), row, line);
    // The line's own values the office's correction held back.
    if (!merged || !m_heldRow)
        return;
    const ImportLayout& layout = m_layouts[m_layout];
    for (const QString& column : keptFields(verdict))
        for (int i = 0; i < layout.columns.size(); ++i)
            if (layout.columns[i].column.compare(column, Qt::CaseInsensitive) == 0)
                m_fittingLog->holdBack(counter, layout.columns[i].column, [this, i](Db::NativeStatement& st, int index) {
                    bindImportValue(st, index, m_values[size_t(i)]);
                });
}

} // namespace exchange
