// The steps of ImportLinePass for a person who holds several records (a
// re-fitted elder's fittings): every line received of the person is kept,
// and the person's rows are derived by replaying them in one order. Here
// what a line says of its fitting, what a row holds, and the writes that
// follow; the decision of a line and the derivation of the rows stand in
// files of their own.
#include "exchange/ImportFittingParts.h"
#include "exchange/ImportConverters.h"
#include "exchange/ImportF2File.h"
#include "exchange/ImportFileName.h"
#include "exchange/LiveLinesReplay.h"
#include "shell/StoredMarks.h"

#include <QSet>
#include <QVarLengthArray>

#include <algorithm>
#include <bit>
#include <cstring>
#include <iterator>
#include <map>
#include <set>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace exchange {
namespace {

constexpr char kMarkColumn = 1;

// FNV-1a over the values' UTF-16 units, a separator after each: stable
// across machines and builds (it is stored), and only ever compared among
// one elder's few lines.
class ValuesDigest {
public:
    // Inlined: it runs for every value of every line.
    Q_ALWAYS_INLINE void add(QStringView text)
    {
        // Trimmed as QStringView::trimmed() trims, without the call: every
        // line's every value passes here.
        const char16_t* begin = text.utf16();
        const char16_t* end = begin + text.size();
        while (begin < end && blank(*begin))
            ++begin;
        while (end > begin && blank(end[-1]))
            --end;
        // Four units a step: the same digest, fewer turns of the loop.
        quint64 h = m_hash;
        for (; end - begin >= 4; begin += 4) {
            h = (h ^ begin[0]) * kPrime;
            h = (h ^ begin[1]) * kPrime;
            h = (h ^ begin[2]) * kPrime;
            h = (h ^ begin[3]) * kPrime;
        }
        switch (end - begin) {
        case 3:
            h = (h ^ *begin++) * kPrime;
            [[fallthrough]];
        case 2:
            h = (h ^ *begin++) * kPrime;
            [[fallthrough]];
        case 1:
            h = (h ^ *begin) * kPrime;
            break;
        default:
            break;
        }
        m_hash = (h ^ u'\x1f') * kPrime;
    }
    // A whole number as its decimal digits, as QString::number writes them,
    // without making that text.
    void add(qint64 n)
    {
        char16_t digits[20];
        char16_t* at = std::end(digits);
        quint64 rest = n < 0 ? 0 - quint64(n) : quint64(n);
        do {
            *--at = char16_t(u'0' + rest % 10);
            rest /= 10;
        } while (rest != 0);
        quint64 h = m_hash;
        if (n < 0)
            h = (h ^ u'-') * kPrime;
        for (; at != std::end(digits); ++at)
            h = (h ^ *at) * kPrime;
        m_hash = (h ^ u'\x1f') * kPrime;
    }
    QString text() const
    {
        QString out(16, Qt::Uninitialized);
        char16_t* to = reinterpret_cast<char16_t*>(out.data());
        quint64 h = m_hash;
        for (qsizetype i = 15; i >= 0; --i, h >>= 4)
            to[i] = char16_t("0123456789abcdef"[h & 15]);
        return out;
    }

private:
    // As QChar::isSpace, which calls out of line for every unit past Latin-1:
    // the Thai block, most values' letters, holds no blank.
    static bool blank(char16_t c)
    {
        if (c > u' ' && (c < 0x7f || (c >= 0x0e00 && c <= 0x0e7f)))
            return false;
        return QChar::isSpace(c);
    }

    static constexpr quint64 kPrime = 1099511628211ULL;
    quint64 m_hash = 14695981039346656037ULL;
};

} // namespace

void ImportLinePass::DeleteReplayed::operator()(Replayed* r) const
{
    delete r;
}

bool ImportLinePass::isRecordMark(const QString& column) const
{
    return m_info.recordMarks.contains(column, Qt::CaseInsensitive)
        || m_info.notCompared.contains(column, Qt::CaseInsensitive);
}

// Which columns of the line's layout are marks, not values of the record,
// worked out once a layout: every line asks.
const std::vector<char>& ImportLinePass::markColumns() const
{
    if (m_markColumns.size() != size_t(m_layouts.size()))
        m_markColumns.resize(size_t(m_layouts.size()));
    std::vector<char>& marks = m_markColumns[size_t(m_layout)];
    const ImportLayout& layout = m_layouts[m_layout];
    if (marks.size() != size_t(layout.columns.size())) {
        marks.resize(size_t(layout.columns.size()));
        for (int i = 0; i < layout.columns.size(); ++i)
            marks[size_t(i)] = isRecordMark(layout.columns[i].column) ? kMarkColumn : char(0);
    }
    return marks;
}

// Whether the line is of the unit that holds the row. An earlier build's
// correction stored the office's code ("...X") as the record's unit: that
// row's unit is unknown, and counts as the line's.
bool ImportLinePass::lineOfRowsUnit(const HeldRow& row) const
{
    const int at = m_places[size_t(m_layout)].unit;
    if (at < 0 || row.unit.isEmpty() || row.unit.endsWith(u'X', Qt::CaseInsensitive))
        return true;
    // A text value is read where it stands, not copied: every line asks.
    const ImportValue& v = m_values[size_t(at)];
    const QString number = v.kind == ImportValue::Kind::Integer ? QString::number(v.number) : QString();
    QStringView lineUnit = v.kind == ImportValue::Kind::Text ? v.text.trimmed() : QStringView(number);
    if (lineUnit.isEmpty())
        lineUnit = m_unitCode;
    // The same case, as units mostly write it, needs no folding.
    return lineUnit == row.unit || lineUnit.compare(row.unit, Qt::CaseInsensitive) == 0;
}

// A digest of what the line says of the fitting, the marks aside.
QString ImportLinePass::fittingValuesKey() const
{
    const std::vector<char>& marks = markColumns();
    ValuesDigest d;
    for (size_t i = 0; i < marks.size(); ++i) {
        if (marks[i] == kMarkColumn)
            continue;
        const ImportValue& v = m_values[i];
        if (v.kind == ImportValue::Kind::Text)
            d.add(v.text);
        else if (v.kind == ImportValue::Kind::Integer)
            d.add(v.number);
        else
            d.add(QStringView());
    }
    return d.text();
}

// The same digest of what a row holds (a row an earlier build stored).
QString ImportLinePass::rowValuesKey(const HeldRow& row) const
{
    const std::vector<char>& marks = markColumns();
    ValuesDigest d;
    for (size_t i = 0; i < marks.size(); ++i)
        if (marks[i] != kMarkColumn)
            d.add(int(i) < row.values.size() ? row.values.text(int(i)) : QString());
    return d.text();
}

// The row's columns, where its look-up found the line's likeness to it
// and kept none: only a row no line stands for needs them.
void ImportLinePass::readHeldValues(HeldRow& row)
{
    const int columns = m_layouts[m_layout].columns.size();
    if (row.values.size() == columns)
        return;
    Db::NativeStatement& lookup = lookupStatement();
    bindLookup(lookup);
    try {
        while (lookup.step())
            if (lookup.columnInt(0) == row.rowid)
                row.values.read(lookup, HeldRow::kFacts, columns);
    } catch (...) {
        lookup.reset();
        throw;
    }
    lookup.reset();
}

// Whether the line holds what the row holds in every column but those the
// office's correction changed (a row the office corrected, its values
// read): the row is then of the line's values as the unit sent them.
bool ImportLinePass::sameOutsideOfficeColumns(const HeldRow& row) const
{
    QStringList office;
    for (const QString& name : row.officeFields.split(u',', Qt::SkipEmptyParts))
        if (name.trimmed().compare(QLatin1String("FlagDelete"), Qt::CaseInsensitive) != 0)
            office << name.trimmed();
    const std::vector<char>& marks = markColumns();
    if (office.isEmpty() || row.values.size() < int(marks.size()))
        return false;
    const ImportLayout& layout = m_layouts[m_layout];
    for (size_t i = 0; i < marks.size(); ++i) {
        if (marks[i] == kMarkColumn || office.contains(layout.columns[int(i)].column, Qt::CaseInsensitive))
            continue;
        const ImportValue& v = m_values[i];
        const QString text = v.kind == ImportValue::Kind::Text      ? v.text.trimmed().toString()
                           : v.kind == ImportValue::Kind::Integer ? QString::number(v.number)
                                                                  : QString();
        if (row.values.text(int(i)).trimmed() != text)
            return false;
    }
    return true;
}

// The import's place among the imports that brought F2 lines.
qint64 ImportLinePass::arrival()
{
    if (m_arrival == 0)
        m_arrival = m_fittingLog->nextArrival();
    return m_arrival;
}

qint64 ImportLinePass::lastInsertedRow()
{
    // Asked of the connection, not by running the statement: a new row of
    // every line asks.
    if (!m_lastInsert)
        m_lastInsert = std::make_unique<Db::NativeStatement>(m_target, QStringLiteral("SELECT last_insert_rowid()"));
    return m_lastInsert->lastInsertRowid();
}

// What the nation holds of the row's fitting, recorded on the line the row
// holds while the nation holds it as it is (passed on, not changed since):
// the mark then follows that line to whichever fitting later replays give
// it. Returns the row's NationalHeld.
QString ImportLinePass::captureNation(std::vector<ReceivedLine>& lines, std::vector<bool>& changed, const HeldRow& heldRow,
                                      bool* waiting)
{
    // As read with the row: nothing of the elder's rows changed since.
    const qint64 row = heldRow.rowid;
    const QString& held = heldRow.nationHeld;
    const QString& flag = heldRow.editFlag;
    const bool corrected = heldRow.officeEdited;
    // The office corrected the fitting whose line the row holds now.
    if (corrected && std::none_of(lines.begin(), lines.end(), [&](const ReceivedLine& l) { return l.row == row && l.office; }))
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i].row == row && lines[i].held) {
                lines[i].office = true;
                changed[i] = true;
            }
    using namespace StoredMarks;
    // Undecided is said of the fitting the row held when the start could
    // not tell: the line it held then carries it, so that it goes with that
    // fitting to whichever row later replays give it. A row settled since
    // as never sent leaves no such mark behind.
    const QString undecided = NationalHeld::undecided();
    if (held.isEmpty() || held == undecided) {
        const bool markedUndecided = std::any_of(lines.begin(), lines.end(), [&](const ReceivedLine& l) {
            return l.row == row && l.nation == undecided;
        });
        // A line marked already keeps the mark: it is the line the row held
        // when the start could not tell, and a later line of the row may
        // yet prove another fitting's.
        if (held == undecided && markedUndecided)
            return held;
        for (size_t i = 0; i < lines.size(); ++i) {
            ReceivedLine& l = lines[i];
            const QString want = l.held ? held : QString();
            if (l.row == row && (l.nation == undecided || want == undecided) && l.nation != want) {
                l.nation = want;
                changed[i] = true;
            }
        }
        return held;
    }
    // A line that carries what the nation holds now was marked when it was
    // told; a row whose line changed since (a withdrawal the office had
    // made already) does not tell it again.
    const bool asSent = flag == FlagEdit::sent() || flag == FlagEdit::done();
    // A corrected row that stands passed on was told with the office's
    // correction; a live one waiting holds a correction not told yet. A row
    // an import withdrew waits for the withdrawal, not for the correction.
    if (corrected && (asSent || heldRow.live))
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i].row == row && lines[i].held && lines[i].office && lines[i].officeTold != asSent) {
                lines[i].officeTold = asSent;
                changed[i] = true;
            }
    const bool anyMark =
        std::any_of(lines.begin(), lines.end(), [&](const ReceivedLine& l) { return l.row == row && !l.nation.isEmpty(); });
    if (waiting)
        *waiting = !asSent;
    // A row the office did not correct, passed on live as it stands, holds
    // what the nation holds: a mark on a line of other values was told
    // before a later national run sent the row's line. (A line that differs
    // only in the columns the office corrected leaves the row as it was.)
    const auto heldLine = std::find_if(lines.begin(), lines.end(), [&](const ReceivedLine& l) { return l.row == row && l.held; });
    const auto toldBefore = [&](const ReceivedLine& l) {
        return asSent && !corrected && held == NationalHeld::live() && heldLine != lines.end() && !l.held
            && (l.at.valuesKey != heldLine->at.valuesKey || l.at.live != heldLine->at.live);
    };
    const bool markedAsHeld = std::any_of(lines.begin(), lines.end(),
                                          [&](const ReceivedLine& l) { return l.row == row && l.nation == held && !toldBefore(l); });
    if ((!asSent && anyMark) || markedAsHeld)
        return held;
    for (size_t i = 0; i < lines.size(); ++i) {
        ReceivedLine& l = lines[i];
        if (l.row != row)
            continue;
        const QString want = l.held ? held : QString();
        if (l.nation != want) {
            l.nation = want;
            changed[i] = true;
        }
    }
    return held;
}

// Moves the office's correction (its columns' values and its marks) from
// one row to another; the row it leaves is the unit's again.
void ImportLinePass::moveOfficeCorrection(qint64 from, qint64 to, bool whole)
{
    QStringList fields;
    {
        Db::NativeStatement st(m_target, QStringLiteral("SELECT coalesce(OfficeEditFields, '') FROM GeneralHistoryInsert "
                                                        "WHERE rowid = ?"));
        st.bindInt(1, from);
        if (st.step())
            fields = st.columnValue(0).toString().split(u',', Qt::SkipEmptyParts);
    }
    QStringList known;
    for (const ImportColumn& c : m_layouts[m_layout].columns)
        known << c.column;
    // The office's signature of its correction goes with it.
    QString sets = QStringLiteral("OfficeEditFields = s.OfficeEditFields, OfficeEditDate = s.OfficeEditDate, "
                                  "EditPerson = s.EditPerson");
    // A row the office withdrew stays whole as the office had it, with the
    // day it withdrew it.
    if (whole) {
        fields = known;
        sets += QStringLiteral(", DeleteDate = s.DeleteDate");
    }
    for (const QString& f : fields) {
        const QString name = f.trimmed();
        // Only the record's own columns: a name is never taken from the data.
        if ((!known.contains(name, Qt::CaseInsensitive) && name.compare(QLatin1String("FlagDelete"), Qt::CaseInsensitive) != 0)
            || name.compare(QLatin1String("EditPerson"), Qt::CaseInsensitive) == 0)
            continue;
        sets += QStringLiteral(", [%1] = s.[%1]").arg(name);
    }
    Db::NativeStatement move(m_target, QStringLiteral("UPDATE GeneralHistoryInsert SET %1 FROM (SELECT * FROM "
                                                      "GeneralHistoryInsert WHERE rowid = ?) AS s WHERE "
                                                      "GeneralHistoryInsert.rowid = ?")
                                           .arg(sets));
    move.bindInt(1, from);
    move.bindInt(2, to);
    move.step();
    Db::NativeStatement clear(m_target, QStringLiteral("UPDATE GeneralHistoryInsert SET OfficeEditFields = NULL, "
                                                       "OfficeEditDate = NULL%1 WHERE rowid = ?")
                                            .arg(whole ? QStringLiteral(", DeleteDate = NULL") : QString()));
    clear.bindInt(1, from);
    clear.step();
}

// Whether two lines carry the same record marks (who withdrew it): a row
// that holds one holds the other. A row an earlier build stored is taken
// to.
bool ImportLinePass::sameMarks(ReceivedLine& a, ReceivedLine& b)
{
    if (!a.hasLine || !b.hasLine)
        return true;
    const QString pid = lineKey();
    return sameRecordMarks(m_fittingLog->text(pid, a), m_fittingLog->text(pid, b), m_layouts, m_info.recordMarks);
}

// Sets the columns a line may leave empty back to their defaults, so that
// lines written next build the row afresh.
void ImportLinePass::resetRow(qint64 row)
{
    const ImportLayout& layout = m_layouts[m_layout];
    QStringList sets;
    std::vector<int> columns;
    for (int i = 0; i < layout.columns.size(); ++i)
        if (layout.columns[i].onlyWhenNotEmpty) {
            sets << QStringLiteral("[%1] = ?").arg(layout.columns[i].column);
            columns.push_back(i);
        }
    if (sets.isEmpty())
        return;
    Db::NativeStatement st(m_target, QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?").arg(m_info.table, sets.join(u',')));
    int index = 1;
    for (int i : columns)
        bindVariant(st, index++, m_defaults[size_t(m_layout)][size_t(i)]);
    st.bindInt(index, row);
    st.step();
}

// Runs a statement of one row, prepared the first time.
void ImportLinePass::runOnRow(std::unique_ptr<Db::NativeStatement>& st, const char* sql, qint64 row)
{
    if (!st)
        st = std::make_unique<Db::NativeStatement>(m_target, QString::fromLatin1(sql));
    st->bindInt(1, row);
    st->step();
    st->reset();
}

void ImportLinePass::moveRowVersion(qint64 row, const QString& version)
{
    if (!m_moveVersion)
        m_moveVersion = std::make_unique<Db::NativeStatement>(
            m_target, QStringLiteral("UPDATE %1 SET [%2] = ? WHERE rowid = ?").arg(m_info.table, m_info.versionColumn));
    m_moveVersion->bindText(1, version);
    m_moveVersion->bindInt(2, row);
    m_moveVersion->step();
    m_moveVersion->reset();
}

// What the nation holds of a fitting goes with it to its row; so does
// whether the row is passed on: never where the nation holds nothing of
// it, for good where it heard the withdrawal, and else at least changed
// after a send (a row made for the fitting starts unmarked; a start that
// cannot read the national files goes by that mark alone).
void ImportLinePass::setNation(qint64 row, const QString& nation)
{
    if (!m_writeNation)
        m_writeNation = std::make_unique<Db::NativeStatement>(
            m_target,
            QStringLiteral("UPDATE GeneralHistoryInsert SET NationalHeld = ?1, FlagEdit = CASE WHEN ?1 IS NULL THEN NULL "
                           "WHEN ?1 = %1 THEN %2 WHEN coalesce(FlagEdit, '') = '' THEN %3 ELSE FlagEdit END "
                           "WHERE rowid = ?2")
                .arg(StoredMarks::sql(StoredMarks::NationalHeld::withdrawn()), StoredMarks::sql(StoredMarks::FlagEdit::done()),
                     StoredMarks::sql(StoredMarks::FlagEdit::pending())));
    Db::NativeStatement& st = *m_writeNation;
    if (nation.isEmpty())
        st.bindNull(1);
    else
        st.bindText(1, nation);
    st.bindInt(2, row);
    st.step();
    st.reset();
}

// Where the fitting's row holds the values of the line the nation was
// told last of it, live as it was, the row is passed on again: a late line
// the import took between them reopened it, or the fitting took a row of
// its own, and the nation holds it as it is. A row the office corrected
// stays waiting, unless the nation was told it with that correction; so
// does one the office reopened itself. A withdrawn fitting whose
// withdrawal the nation holds has nothing left to tell, whatever its row
// took since: the rewrite that reopened the row is undone for good.
void ImportLinePass::passOnAsTold(const Replayed& r, std::vector<ReceivedLine>& lines, size_t f, qint64 row,
                                  const QString& mark)
{
    const FittingReplay& rp = r.replay;
    const ReplayFitting& fitting = rp.fittings[f];
    if (!fitting.live && mark == StoredMarks::NationalHeld::withdrawn()) {
        setNation(row, mark);
        return;
    }
    if (!fitting.live || mark != StoredMarks::NationalHeld::live())
        return;
    size_t told = r.lines.size();
    for (size_t k = 0; k < r.lines.size(); ++k)
        if (rp.fittingOf[k] == int(f) && !r.isRepeat[k] && !lines[r.entryOf[k]].nation.isEmpty()
            && (told == r.lines.size() || rp.rank[k] > rp.rank[told]))
            told = k;
    const size_t last = fitting.last();
    if (told == r.lines.size() || r.lines[told].valuesKey != r.lines[last].valuesKey || !r.lines[told].live
        || !r.lines[last].live || !sameMarks(lines[r.entryOf[told]], lines[r.entryOf[last]]))
        return;
    if (!m_passOnAsTold)
        m_passOnAsTold = std::make_unique<Db::NativeStatement>(
            m_target, QStringLiteral("UPDATE GeneralHistoryInsert SET FlagEdit = CASE WHEN [Insert] = '9' THEN %1 ELSE %2 "
                                     "END WHERE rowid = ?1 AND coalesce(FlagEdit, '') IN ('', %3) "
                                     "AND (OfficeEditDate IS NULL OR ?2) AND NationalHeld = %4")
                          .arg(StoredMarks::sql(StoredMarks::FlagEdit::done()), StoredMarks::sql(StoredMarks::FlagEdit::sent()),
                               StoredMarks::sql(StoredMarks::FlagEdit::pending()),
                               StoredMarks::sql(StoredMarks::NationalHeld::live())));
    m_passOnAsTold->bindInt(1, row);
    m_passOnAsTold->bindInt(2, lines[r.entryOf[told]].officeTold ? 1 : 0);
    m_passOnAsTold->step();
    m_passOnAsTold->reset();
}

// The line at hand, the last of its fitting: decided against the fitting's
// row (none: a new row), and counted.
void ImportLinePass::decideFreshLine(const Replayed& r, const HeldRow* row, bool rebuilt)
{
    if (!row) {
        m_held = false;
        m_heldRow = nullptr;
        m_officeFields.clear();
        write({ImportAction::Add, r.guessed ? ImportReason::Unordered : ImportReason::None});
        if (r.guessed) {
            ++m_out.takenWithNote;
            note(ImportReason::Unordered);
        }
        return;
    }
    // The row as read stays put while the line is decided.
    m_held = true;
    m_heldRow = row;
    HeldFacts held;
    LineFacts facts;
    gatherFacts(held, facts);
    facts.versionOrder = r.guessed ? 0 : 1;
    // A row built again from its fitting's earlier lines holds none of the
    // line's values yet.
    if (rebuilt)
        held.identical = false;
    const ImportVerdict verdict = decideImport(m_policy, held, facts);
    if (isTaken(verdict.action)) {
        write(verdict);
        return;
    }
    // The line at hand is the last replayed.
    if (verdict.action == ImportAction::Keep && waitsForFile(r.lines.back(), row)) {
        noteWaiting();
    } else {
        if (verdict.action == ImportAction::Keep)
            ++m_out.kept;
        else
            countRefusal(m_out, verdict.reason);
        note(verdict.reason);
    }
    // Kept out over a place arrival gave it: the officer hears that too.
    if (r.guessed && verdict.reason != ImportReason::Unordered)
        note(ImportReason::Unordered);
}

// A row takes the values of another line than the one at hand: what a
// late line showed of the fitting's order. Not counted. False: nothing
// could be written (a row an earlier build stored stands for the line and
// a row of its own takes it over).
bool ImportLinePass::writeFittingFrom(ReceivedLine& line, const HeldRow* row)
{
    if (!line.hasLine) {
        // Its row holds its values unless another line was written over
        // them; those it keeps then are its values.
        if (row)
            return textlessValues().restore(line.counter, row->rowid, officeColumnsOf(*row));
        return textlessValues().newRowFrom(line.counter, line.row) != 0;
    }
    QVector<QString> fields;
    splitF2Line(m_fittingLog->text(lineKey(), line), fields);
    int layout = -1;
    for (int l = 0; l < m_layouts.size(); ++l)
        if (m_layouts[l].minFields == fields.size())
            layout = l;
    LineFault fault;
    std::vector<ImportValue> values;
    if (layout < 0 || !lineFits(m_layouts[layout], fields, fault, &values))
        return false;
    std::swap(m_fields, fields);
    std::swap(m_values, values);
    std::swap(m_layout, layout);
    QString version = line.at.version;
    std::swap(m_fileVersion, version);
    const bool held = m_held;
    const HeldRow* heldRow = m_heldRow;
    m_silent = true;
    m_officeFields.clear();
    ImportAction action = ImportAction::Add;
    if (row) {
        m_held = true;
        m_heldRow = row;
        m_officeFields = officeColumnsOf(*row);
        action = m_officeFields.isEmpty() ? ImportAction::Rewrite : ImportAction::Merge;
    } else {
        m_held = false;
        m_heldRow = nullptr;
    }
    write({action, ImportReason::None});
    m_silent = false;
    m_held = held;
    m_heldRow = heldRow;
    std::swap(m_fields, fields);
    std::swap(m_values, values);
    std::swap(m_layout, layout);
    std::swap(m_fileVersion, version);
    return true;
}

// The columns an F2 line writes of its row: every layout's, the programme
// year and the version of the file that wrote it.
TextlessRowValues& ImportLinePass::textlessValues()
{
    if (!m_textless) {
        QStringList columns;
        const auto add = [&](const QString& c) {
            if (!c.isEmpty() && !columns.contains(c, Qt::CaseInsensitive))
                columns << c;
        };
        for (const ImportLayout& layout : m_layouts)
            for (const ImportColumn& c : layout.columns)
                add(c.column);
        add(m_info.yearColumn);
        add(m_info.versionColumn);
        m_textless = std::make_unique<TextlessRowValues>(m_target, m_info.table, columns);
    }
    return *m_textless;
}

// Where a kept line stands in the replay as a line, not as a kept copy
// (r.lines.size(): nowhere).
size_t ImportLinePass::replayedLineOf(const Replayed& r, size_t entry)
{
    size_t at = r.lines.size();
    for (size_t k = 0; k < r.lines.size(); ++k)
        if (r.entryOf[k] == entry && !r.isRepeat[k])
            at = k;
    return at;
}

// Of the line at hand that repeats its fitting's line just before it: the
// line whose latest copy it becomes, where it is the same unit row sent
// again (the day it says its row went is the day of the copy it follows).
// lines.size(): none.
size_t ImportLinePass::sentAgainOf(const Replayed& r, const std::vector<ReceivedLine>& lines, size_t fresh) const
{
    const FittingReplay& rp = r.replay;
    const size_t freshLine = replayedLineOf(r, fresh);
    if (freshLine == r.lines.size() || !rp.repeats[freshLine])
        return lines.size();
    const size_t repeated = rp.repeatOf[freshLine];
    const size_t e = r.entryOf[repeated];
    size_t copy = repeated;
    for (size_t k = 0; k < r.lines.size(); ++k)
        if (r.entryOf[k] == e && rp.rank[k] > rp.rank[copy])
            copy = k;
    // A file holds each of the unit's rows once: a copy in the file of the
    // copy it follows is another row of the same values. A row is deleted
    // once and each send counts: a withdrawal whose count shows it goes for
    // the first time is no copy of one sent before.
    const QString& sent = lines[fresh].at.sentBefore;
    const bool firstWithdrawal = !lines[fresh].at.live && lines[fresh].at.send == ReplayLine::Send::First;
    // A withdrawal's copy with the marks of everything sent anew says the
    // reset came after its row's last change, which a later replay asks to
    // tell which fitting the withdrawal repeats: a later copy without them
    // takes no place of it, and is a line of its own.
    const bool keepsResetCopy = !lines[fresh].at.live && r.isRepeat[copy] && r.lines[copy].sentAnew
        && !lines[fresh].at.sentAnew;
    const bool sentAgain = lines[e].hasLine && !firstWithdrawal && !keepsResetCopy && rp.rank[freshLine] > rp.rank[copy]
        && !sent.isEmpty() && sent == QStringView(r.lines[copy].version).left(8)
        && r.lines[copy].arrival != lines[fresh].at.arrival;
    return sentAgain ? e : lines.size();
}

// Whether the line at hand is the same unit row sent again that stands
// between a line and the later copy of it kept already, within their
// fitting: that copy came first, and had the line at hand come before it,
// the copy would have taken its place. The kept copy spans its place, so
// it adds nothing, and what is stored does not hang on which came first.
bool ImportLinePass::keptCopySpans(const Replayed& r, const std::vector<ReceivedLine>& lines, size_t fresh) const
{
    const FittingReplay& rp = r.replay;
    const size_t freshLine = replayedLineOf(r, fresh);
    if (freshLine == r.lines.size() || !rp.repeats[freshLine])
        return false;
    const size_t repeated = rp.repeatOf[freshLine];
    const size_t e = r.entryOf[repeated];
    if (!lines[e].hasLine || !lines[e].repeated)
        return false;
    size_t copy = r.lines.size();
    for (size_t k = 0; k < r.lines.size(); ++k)
        if (r.entryOf[k] == e && r.isRepeat[k])
            copy = k;
    const int fitting = rp.fittingOf[freshLine];
    if (copy == r.lines.size() || rp.fittingOf[copy] != fitting || rp.rank[copy] < rp.rank[freshLine])
        return false;
    // Nothing of the fitting but repeats stands between the two.
    for (size_t k = 0; k < r.lines.size(); ++k)
        if (rp.fittingOf[k] == fitting && rp.rank[k] > rp.rank[freshLine] && rp.rank[k] <= rp.rank[copy]
            && !rp.repeats[k])
            return false;
    // Each is the copy of the line before it: the line at hand says its
    // row went the day of the line it repeats, the kept copy the day of
    // the line at hand. Both live: the row stood live and unchanged from
    // the one to the other. A withdrawal is not: which fitting's it is
    // may rest on lines still to come, and it stays a line of its own.
    // A copy of the kept copy's own day stays a line of its own, as it
    // would had it come first (keepsCopyBeside).
    const ReplayLine& at = lines[fresh].at;
    const ReplayLine& kept = r.lines[copy];
    const QString& sent = at.sentBefore;
    if (!at.live || !kept.live || sent.isEmpty() || sent != QStringView(r.lines[repeated].version).left(8)
        || r.lines[repeated].arrival == at.arrival || kept.arrival == at.arrival
        || kept.sentBefore != QStringView(at.version).left(8)
        || QStringView(kept.version).left(8) == QStringView(at.version).left(8))
        return false;
    // The kept copy says all the line at hand says of its row's sends: one
    // that went after everything was sent anew tells what a later copy
    // does not, and stays a line of its own.
    return kept.send == at.send && kept.sentAnew == at.sentAnew && kept.changedSinceReset == at.changedSinceReset
        && kept.deletedOn == at.deletedOn;
}

} // namespace exchange

namespace exchange {

// Where each person's last line that stands for a later fitting is in the
// file, read before its lines are decided. A unit writes an elder's
// fittings in the order it made them, withdrawn ones before the live one,
// and one withdrawal at a time of the fitting the office holds live: a
// withdrawal followed in its file by another withdrawal, or by a live
// fitting sent before (everything sent anew, a day sent again), repeats an
// earlier fitting's; one followed by nothing, or by a fitting sent for the
// first time (its send day empty), withdraws the live one. The bytes are enough: the code page's "@", CR and LF are single
// bytes, and a citizen ID, a live mark and a day are ASCII.
void ImportLinePass::readLiveLines(QIODevice& device)
{
    if (!m_severalRecords)
        return;
    // By number of fields: the places of the live mark and of the day the
    // row was last sent (empty: sent now for the first time).
    QHash<int, int> liveField;
    QHash<int, int> sentField;
    for (const ImportLayout& layout : m_layouts)
        for (const ImportColumn& c : layout.columns) {
            if (c.column == m_info.liveColumn)
                liveField.insert(layout.minFields, c.field);
            if (c.column == QLatin1String("ExportDate"))
                sentField.insert(layout.minFields, c.field);
        }
    // Only a withdrawal asks what follows it: a person's later lines are
    // noted once a withdrawal of theirs has been seen.
    QSet<QByteArray> withdrawn;
    QByteArray pending;
    qint64 number = 0;
    // In place, field by field with memchr: a file of many thousand lines
    // is read twice.
    const auto lookAt = [&](QByteArrayView line) {
        ++number;
        const QByteArrayView trimmed = line.trimmed();
        const char* const begin = trimmed.data();
        const char* const end = begin + trimmed.size();
        // Where each '@' stands, found in one look at the line: their
        // number picks the layout, and the fields read are cut at them.
        constexpr int kPlaces = 128;
        const char* separators[kPlaces];
        int count = 0;
        const char* p = begin;
#if defined(__SSE2__)
        // Sixteen bytes a step: a line is a few hundred.
        const __m128i atSign = _mm_set1_epi8('@');
        for (; end - p >= 16; p += 16) {
            unsigned mask = unsigned(_mm_movemask_epi8(
                _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), atSign)));
            for (; mask != 0; mask &= mask - 1) {
                if (count < kPlaces)
                    separators[count] = p + std::countr_zero(mask);
                ++count;
            }
        }
#endif
        for (; p != end; ++p) {
            if (*p != '@')
                continue;
            if (count < kPlaces)
                separators[count] = p;
            ++count;
        }
        const int fields = count + 1;
        const auto at = liveField.constFind(fields);
        if (at == liveField.constEnd())
            return;
        const int sentAt = sentField.value(fields, -1);
        const auto separatorAt = [&](int i) {
            if (i < kPlaces)
                return separators[i];
            const char* p = separators[kPlaces - 1];
            for (int k = kPlaces - 1; k < i; ++k)
                p = static_cast<const char*>(std::memchr(p + 1, '@', size_t(end - p - 1)));
            return p;
        };
        // A field of the line, trimmed (one past its last: none).
        const auto fieldAt = [&](int field, bool& held) {
            held = field >= 0 && field <= count;
            if (!held)
                return QByteArrayView();
            const char* from = field == 0 ? begin : separatorAt(field - 1) + 1;
            const char* stop = field < count ? separatorAt(field) : end;
            return QByteArrayView(from, stop - from).trimmed();
        };
        bool held = false;
        const QByteArrayView pid = fieldAt(m_pidField, held);
        const QByteArrayView liveValue = fieldAt(*at, held);
        const bool live = held && liveValue == "1";
        const QByteArrayView sentValue = fieldAt(sentAt, held);
        const bool sentBefore = held && !sentValue.isEmpty();
        if (pid.isEmpty())
            return;
        // A withdrawal, or a live fitting sent before, stands for a fitting
        // the unit holds after the ones it wrote before it. Most lines are
        // live ones of persons without a withdrawal.
        if (live && (!sentBefore || withdrawn.isEmpty()))
            return;
        const QByteArray key = pid.toByteArray();
        if (!live)
            withdrawn.insert(key);
        else if (!sentBefore || !withdrawn.contains(key))
            return;
        m_lastLiveLine.insert(QString::fromLatin1(key), number);
    };
    while (!device.atEnd()) {
        pending += device.read(1 << 16);
        const char* const data = pending.constData();
        const qsizetype size = pending.size();
        qsizetype from = 0;
        // Lines end in CR LF; a lone CR stays in its line.
        for (qsizetype look = 0;;) {
            const void* cr = std::memchr(data + look, '\r', size_t(size - look));
            if (!cr)
                break;
            const qsizetype end = static_cast<const char*>(cr) - data;
            if (end + 1 >= size)
                break;
            look = end + 1;
            if (data[end + 1] != '\n')
                continue;
            lookAt(QByteArrayView(data + from, end - from));
            from = look = end + 2;
        }
        pending.remove(0, from);
    }
    if (!pending.isEmpty())
        lookAt(pending);
}

} // namespace exchange
