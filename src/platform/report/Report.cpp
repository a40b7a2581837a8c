/*
 * Lays out a report definition and its rows as printable lines. Rows are held in memory or read
 * from a source in cached blocks, and rowAt() hides which. lines() first gathers group keys and
 * summed values into Facts, then builds small entries that name a row or a kept total; band() and
 * cell() make the text only when a line is asked for. A streaming report without groups or sums
 * starts empty in openLines() and is extended by growLines(). Rows must be in place before laying
 * out, and a Lines object is valid only for the rows it was built from.
 */
#include "platform/report/Report.h"

#include "platform/Database.h"
#include "platform/NumberFormat.h"
#include "platform/ThaiDate.h"
#include "platform/report/QueryRows.h"

#include <QHash>
#include <QSqlError>
#include <QSqlRecord>

#include <algorithm>
#include <cmath>
#include <vector>

namespace Rpt {

Report::Report(Definition definition)
    : m_def(std::move(definition))
{
}

std::shared_ptr<Report> Report::load(const QString& file)
{
    return std::make_shared<Report>(Definition::fromFile(file));
}

// Copies the rows into memory, from the query's current position to its end, so the query must
// already have been run and is not needed afterwards. Any earlier source and its cached blocks are
// dropped first, since rowAt() prefers a source to held rows.
void Report::setDataSource(QSqlQuery& query)
{
    m_fields.clear();
    m_rows.clear();
    m_source.reset();
    m_blocks.clear();
    const QSqlRecord record = query.record();
    for (int i = 0; i < record.count(); ++i)
        m_fields.append(record.fieldName(i));
    while (query.next()) {
        QVariantList row;
        row.reserve(m_fields.size());
        for (int i = 0; i < m_fields.size(); ++i)
            row.append(query.value(i));
        m_rows.append(row);
    }
    // Marks the rows as supplied, so that a later fetch() does not replace them with the
    // definition's own query.
    m_fetched = true;
}

void Report::setDataSource(const QSqlDatabase& db, const QString& sql, const QVariantList& params)
{
    QSqlQuery q = Db::exec(db, sql, params);
    setDataSource(q);
}

void Report::setRows(const QStringList& fields, const QList<QVariantList>& rows)
{
    m_fields = fields;
    m_rows = rows;
    m_source.reset();
    m_blocks.clear();
    m_fetched = true;
}

// A null source is accepted and leaves a report with no fields and no rows. The fields are taken
// before the pointer is moved from, and the old blocks must go because they are looked up by row
// number alone.
void Report::setSource(std::shared_ptr<const RowSource> source)
{
    m_fields = source ? source->fields() : QStringList();
    m_rows.clear();
    m_source = std::move(source);
    m_blocks.clear();
    m_fetched = true;
}

int Report::rowCount() const
{
    return m_source ? m_source->count() : int(m_rows.size());
}

// Gives a row from memory or from the block cache, which is kept with the most recently used block
// in front. For a source the reference lasts only until the next call that may reorder or evict
// blocks, so take what is needed before asking for another row. The row must lie within
// rowCount().
const QVariantList& Report::rowAt(int row) const
{
    if (!m_source)
        return m_rows.at(row);
    for (int b = 0; b < m_blocks.size(); ++b) {
        const Block& block = m_blocks.at(b);
        if (row >= block.first && row < block.first + block.rows.size()) {
            // The move shifts the list's elements, so the row is looked up again through the first
            // block and not through `block`.
            if (b > 0)
                m_blocks.move(b, 0);
            return m_blocks.first().rows.at(row - m_blocks.first().first);
        }
    }
    // A page's lines lie in one or two blocks; a few more keep leafing
    // back and forth from reading again.
    const int first = row - row % kBlockRows;
    // Blocks start at multiples of kBlockRows: row 300 gives 300 - 300 % 128 = 256, and is then
    // entry 44 of the block.
    Block block{first, {}};
    try {
        // A streaming source need not know its last row to read this block.
        block.rows = m_source->read(first, qMin(kBlockRows, m_source->knownRows(first + kBlockRows) - first));
    } catch (const Db::Error& e) {
        // Drawn while a page is painted, where nothing can be asked: the
        // lines print blank rather than end the program.
        qWarning("report rows %d-%d unreadable: %s", first + 1, first + kBlockRows, qPrintable(e.message()));
    }
    // After a failed or short read the block is padded with empty rows just as far as the row
    // asked for, so that the at() below is valid. A later row of the same block lies outside the
    // padded range and causes a new read.
    while (block.rows.size() <= row - first)
        block.rows.append(QVariantList());
    if (m_blocks.size() >= kBlocksHeld)
        m_blocks.removeLast();
    m_blocks.prepend(std::move(block));
    return m_blocks.first().rows.at(row - first);
}

// Held rows use their index as id, so id and place are the same; a source may number them
// otherwise.
int Report::rowPlace(int id) const
{
    return m_source ? m_source->place(id) : id;
}

int Report::rowsHeld() const
{
    int held = 0;
    for (const Block& block : m_blocks)
        held += int(block.rows.size());
    return held;
}

// An error in the source ends the scan early without telling the caller: rows already handed to
// `take` stay handled and the rest are not delivered. Held rows go out in index order.
void Report::scanRows(const std::function<void(int, const QVariantList&)>& take) const
{
    if (m_source) {
        try {
            m_source->scan(take);
        } catch (const Db::Error& e) {
            qWarning("report rows unreadable: %s", qPrintable(e.message()));
        }
        return;
    }
    for (int r = 0; r < m_rows.size(); ++r)
        take(r, m_rows.at(r));
}

// Only clears the fetched mark; rows already present stay until fetch() replaces them.
void Report::pointAtDatabase(const QString& file)
{
    m_database = file;
    m_fetched = false;
}

// Does nothing when rows were supplied, no database is set or the definition has no query. If
// building the QueryRows throws, setSource() is not reached, so the earlier rows remain and a
// later call tries again.
void Report::fetch()
{
    if (m_fetched || m_database.isEmpty() || m_def.query.isEmpty())
        return;
    // The query may use the report's parameters as bound values :p1, :p2 ...
    // Its rows wait in the database, a year's as a month's.
    QVariantMap named;
    // Only names that occur in the query text are bound. A parameter without a value is still
    // bound, as a string variant, so that its placeholder is not left out.
    for (int i = 1; i <= 9; ++i) {
        const QString name = QStringLiteral(":p%1").arg(i);
        if (m_def.query.contains(name))
            named.insert(name, parameter(i).isNull() ? QVariant(QString()) : parameter(i));
    }
    setSource(std::make_shared<QueryRows>(Db::connection(m_database), m_def.query, QVariantList(), named));
}

void Report::setParameter(int position, const QVariant& value)
{
    m_parameters.insert(position, value);
}

QVariant Report::parameter(int position) const
{
    return m_parameters.value(position);
}

// Parameter values are keyed from 1 while the definition's list counts from 0, hence parameter(i +
// 1). A parameter without a value still gives a line, with its label alone.
QStringList Report::parameterLines() const
{
    QStringList lines;
    for (int i = 0; i < m_def.parameters.size(); ++i) {
        const Parameter& p = m_def.parameters.at(i);
        const QString value = formatValue(parameter(i + 1), p.format);
        lines.append(p.label.isEmpty() ? value : p.label + QStringLiteral(": ") + value);
    }
    return lines;
}

int Report::fieldIndex(const QString& field) const
{
    // Field names compare case-insensitively, as the database's do.
    for (int i = 0; i < m_fields.size(); ++i)
        if (m_fields.at(i).compare(field, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// An out-of-range row or unknown field gives an invalid QVariant. The range is checked first
// because rowAt() does not check it; a blank row, being an empty list, also ends up invalid
// through QList::value().
QVariant Report::value(int row, const QString& field) const
{
    if (row < 0 || row >= rowCount())
        return {};
    const int i = fieldIndex(field);
    return i < 0 ? QVariant() : rowAt(row).value(i);
}

// The two date names are tested before number formats, as any other non-empty format is taken as a
// numeric pattern. A value that does not convert to a number falls through to its plain text, and
// an empty format prints the value unchanged.
QString Report::formatValue(const QVariant& value, const QString& format)
{
    if (value.isNull())
        return {};
    if (format == QLatin1String("date"))
        return ThaiDate::shortDate(ThaiDate::fromStorage(value).date());
    if (format == QLatin1String("datetime"))
        return ThaiDate::shortDateTime(ThaiDate::fromStorage(value));
    if (!format.isEmpty()) {
        bool ok = false;
        const double number = value.toDouble(&ok);
        if (ok)
            return NumberFormat::format(number, format);
    }
    return value.toString();
}

double Report::totalOver(const Column& column, const QList<int>& rows) const
{
    if (column.total == QLatin1String("count"))
        return rows.size();
    // Each value as it is printed, summed in whole units of its last
    // decimal place (satang for "#,##0.00"), so that a total always equals
    // the sum of the lines printed above it.
    const int places = NumberFormat::decimals(column.format);
    const int field = fieldIndex(column.field);
    if (field < 0)
        return 0;
    // With two decimals, 10.25 and 3.50 are added as 1025 + 350 = 1375 and returned as 13.75;
    // adding integers keeps binary fractions from piling up over many rows.
    qint64 units = 0;
    for (int r : rows)
        units += NumberFormat::scaledRound(rowAt(r).value(field).toDouble(), places);
    return double(units) / std::pow(10.0, places);
}

// The first column on this field that has a total decides how it is totalled, count included.
// Without one the values are summed under an empty format.
double Report::total(const QString& field) const
{
    QList<int> all;
    for (int i = 0; i < rowCount(); ++i)
        all.append(i);
    for (const Column& c : m_def.columns)
        if (c.field.compare(field, Qt::CaseInsensitive) == 0 && !c.total.isEmpty())
            return totalOver(c, all);
    Column sum;
    sum.field = field;
    sum.total = QStringLiteral("sum");
    return totalOver(sum, all);
}

// The outer lists run parallel to the definition's groups and columns, so they must be filled in
// that order. The inner vectors are indexed by row number.
struct Report::Facts {
    // Per group level: each row's key as a number, and the keys' texts.
    QList<std::vector<int>> keyOf;
    QList<QStringList> keys;
    // Per column with a sum: each row's value in whole units of its last
    // decimal place; empty for the other columns.
    QList<std::vector<qint64>> units;
};

// Reads the rows once, front to back, so that a source's blocks are loaded in sequence and totals
// need no second reading. Keys are numbered per level as they first appear: A, B, A gives keyOf 0,
// 1, 0 and keys [A, B]. The numbering spans the whole report; addLines() separates equal keys
// under different parents.
Report::Facts Report::readFacts() const
{
    const int rows = rowCount();
    Facts facts;
    QList<int> groupFields;
    QList<QHash<QString, int>> numbers;
    for (const Group& group : m_def.groups) {
        groupFields.append(fieldIndex(group.field));
        facts.keyOf.append(std::vector<int>(size_t(rows)));
        facts.keys.append(QStringList());
        numbers.append(QHash<QString, int>());
    }
    QList<int> sumFields;
    QList<int> places;
    for (const Column& c : m_def.columns) {
        const bool sums = !c.total.isEmpty() && c.total != QLatin1String("count") && fieldIndex(c.field) >= 0;
        sumFields.append(sums ? fieldIndex(c.field) : -1);
        places.append(NumberFormat::decimals(c.format));
        facts.units.append(sums ? std::vector<qint64>(size_t(rows)) : std::vector<qint64>());
    }
    // Rows in printing order, a block at a time; a report without groups or
    // sums (a count needs no row) reads none here.
    const bool anySum = std::any_of(sumFields.cbegin(), sumFields.cend(), [](int f) { return f >= 0; });
    if (groupFields.isEmpty() && !anySum)
        return facts;
    for (int r = 0; r < rows; ++r) {
        const QVariantList& row = rowAt(r);
        for (int l = 0; l < groupFields.size(); ++l) {
            // A group whose field is not among the rows gives each row the same empty key, so the
            // rows form one group at that level.
            const QString key = groupFields.at(l) < 0 ? QString() : row.value(groupFields.at(l)).toString();
            auto it = numbers[l].constFind(key);
            if (it == numbers[l].constEnd()) {
                it = numbers[l].insert(key, int(facts.keys[l].size()));
                facts.keys[l].append(key);
            }
            facts.keyOf[l][size_t(r)] = *it;
        }
        for (int c = 0; c < sumFields.size(); ++c)
            if (sumFields.at(c) >= 0)
                facts.units[c][size_t(r)] =
                    NumberFormat::scaledRound(row.value(sumFields.at(c)).toDouble(), places.at(c));
    }
    return facts;
}

// Works from the gathered units, without touching the rows again. An empty vector means a column
// that is not summed or whose field is absent, and gives 0.
double Report::totalOver(int column, const QList<int>& rows, const Facts& facts) const
{
    const Column& c = m_def.columns.at(column);
    if (c.total == QLatin1String("count"))
        return rows.size();
    const std::vector<qint64>& units = facts.units.at(column);
    if (units.empty())
        return 0;
    qint64 sum = 0;
    for (int r : rows)
        sum += units[size_t(r)];
    return double(sum) / std::pow(10.0, NumberFormat::decimals(c.format));
}

Band Report::totalBand(Band::Kind kind, int level, const QString& label, const QList<int>& rows,
                       const Facts& facts) const
{
    Band band{kind, level, label, {}};
    for (int i = 0; i < m_def.columns.size(); ++i) {
        const Column& c = m_def.columns.at(i);
        if (c.total.isEmpty())
            band.cells.append(QString());
        else
            band.cells.append(formatValue(totalOver(i, rows, facts),
                                          c.total == QLatin1String("count") ? QStringLiteral("#,##0") : c.format));
    }
    return band;
}

QString Report::groupHeading(int level, int row) const
{
    const Group& group = m_def.groups.at(level);
    const QString key = value(row, group.field).toString();
    return group.label.isEmpty() ? key : group.label + QStringLiteral(": ") + key;
}

// Recurses one group level at a time over the rows of the enclosing group; past the last level the
// rows become detail lines. Rows with keys A, B, A print as A (rows 0 and 2), then B (row 1), so
// equal keys need not be adjacent. An inner footer thus comes before the footer of the group
// around it.
void Report::addLines(Lines& out, int level, const QList<int>& rows, const Facts& facts) const
{
    if (level >= m_def.groups.size()) {
        for (int r : rows)
            out.entries.append({Band::Detail, level, r});
        return;
    }
    // Rows of one group are gathered in the order the groups first appear,
    // so that the query's own order decides the order of the groups.
    const std::vector<int>& keyOf = facts.keyOf.at(level);
    QList<int> order;
    QHash<int, QList<int>> members;
    for (int r : rows) {
        auto it = members.find(keyOf[size_t(r)]);
        if (it == members.end()) {
            order.append(keyOf[size_t(r)]);
            it = members.insert(keyOf[size_t(r)], {});
        }
        it->append(r);
    }
    for (const int key : order) {
        const QList<int> groupRows = members.take(key);
        // A heading's index is a row, the group's first, from which groupHeading() later reads the
        // key; a footer's index is a place in `kept`.
        out.entries.append({Band::GroupHeader, level, groupRows.first()});
        addLines(out, level + 1, groupRows, facts);
        if (m_def.hasTotals()) {
            // The entry takes kept.size() before the band is appended, which is the place the band
            // then gets; swapping the two statements would point one past it.
            out.entries.append({Band::GroupFooter, level, int(out.kept.size())});
            out.kept.append(totalBand(Band::GroupFooter, level, QStringLiteral("รวม ") + facts.keys.at(level).at(key),
                                      groupRows, facts));
        }
    }
}

// Resolves the column fields once, so that printing a cell needs no search by name. `dates` gets
// one cache per column because cell() indexes it by column.
Lines Report::cellFormats() const
{
    Lines out;
    for (const Column& c : m_def.columns)
        out.columnFields.append(fieldIndex(c.field));
    out.dates.resize(m_def.columns.size());
    return out;
}

// Builds the full list at once. Parameter-only and empty reports return early, so the facts are
// read only when there are rows to lay out.
Lines Report::lines() const
{
    Lines out = cellFormats();
    auto keep = [&out](const Band& band) {
        out.entries.append({band.kind, band.level, int(out.kept.size())});
        out.kept.append(band);
    };
    // A report of parameters only lists them, one a line.
    if (m_def.columns.isEmpty()) {
        for (const QString& line : parameterLines())
            keep(Band{Band::GroupHeader, 0, line, {}});
        return out;
    }
    const int rows = rowCount();
    if (rows == 0) {
        keep(Band{Band::NoData, 0, QStringLiteral("ไม่มีข้อมูล"), {}});
        return out;
    }
    QList<int> all(rows);
    for (int i = 0; i < all.size(); ++i)
        all[i] = i;
    out.entries.reserve(rows + 1);
    const Facts facts = readFacts();
    addLines(out, 0, all, facts);
    if (m_def.hasTotals())
        keep(totalBand(Band::GrandTotal, 0, m_def.totalLabel, all, facts));
    return out;
}

// Tells whether detail line i is simply row i and no total needs the rows' values, which
// growLines() relies on. Groups would reorder rows, and a report without columns has no detail
// lines.
bool Report::linesFollowRows() const
{
    if (!m_source || !m_source->streams() || !m_def.groups.isEmpty() || m_def.columns.isEmpty())
        return false;
    // A count is known at the last row; a sum would need every row first.
    for (const Column& c : m_def.columns)
        if (!c.total.isEmpty() && c.total != QLatin1String("count"))
            return false;
    return true;
}

Lines Report::openLines() const
{
    if (!linesFollowRows())
        return lines();
    Lines out = cellFormats();
    out.complete = false;
    return out;
}

// Incomplete lines come from openLines(), so a source is present here and must still be the same
// one.
bool Report::growLines(Lines& out, int size) const
{
    if (out.complete)
        return true;
    // One detail line per row, in row order; then, as lines() ends them,
    // the grand total or the line that says there are no rows.
    const int known = m_source->knownRows(size);
    // Until the closing line is added, entry r is row r, so out.size() is also the next row to
    // add. With 64 entries and 100 known rows, rows 64 to 99 are appended.
    for (int r = out.size(); r < known; ++r)
        out.entries.append({Band::Detail, 0, r});
    if (!m_source->allKnown())
        return false;
    const int rows = out.size();
    if (rows == 0) {
        out.entries.append({Band::NoData, 0, int(out.kept.size())});
        out.kept.append(Band{Band::NoData, 0, QStringLiteral("ไม่มีข้อมูล"), {}});
    } else if (m_def.hasTotals()) {
        QList<int> all(rows);
        for (int i = 0; i < rows; ++i)
            all[i] = i;
        out.entries.append({Band::GrandTotal, 0, int(out.kept.size())});
        // readFacts() reads no rows here, because linesFollowRows() has ruled out groups and sums.
        out.kept.append(totalBand(Band::GrandTotal, 0, m_def.totalLabel, all, readFacts()));
    }
    out.complete = true;
    return true;
}

Band Report::band(const Lines& lines, int i) const
{
    const Lines::Entry& e = lines.entries.at(i);
    if (e.kind == Band::Detail) {
        Band band{Band::Detail, e.level, {}, {}};
        band.cells.reserve(m_def.columns.size());
        for (int c = 0; c < m_def.columns.size(); ++c)
            band.cells.append(cell(lines, i, c));
        return band;
    }
    // Without columns the headings are parameter lines held in `kept`, and their index is not a
    // row; the test on columns keeps the two apart.
    if (e.kind == Band::GroupHeader && !m_def.columns.isEmpty())
        return Band{Band::GroupHeader, e.level, groupHeading(e.level, e.index), {}};
    return lines.kept.at(e.index);
}

QString Report::cell(const Lines& lines, int i, int column) const
{
    const Lines::Entry& e = lines.entries.at(i);
    if (e.kind != Band::Detail || lines.columnFields.value(column, -1) < 0)
        return {};
    return cell(lines, rowAt(e.index), column);
}

// Only dates stored as text go through the cache; other values are formatted directly. The prefix
// test covers both "date" and "datetime", and as each column has its own cache, one stored text
// can print differently under each.
QString Report::cell(const Lines& lines, const QVariantList& row, int column) const
{
    const int field = lines.columnFields.value(column, -1);
    if (field < 0)
        return {};
    const QVariant value = row.value(field);
    const QString& format = m_def.columns.at(column).format;
    if (value.typeId() != QMetaType::QString || !format.startsWith(QLatin1String("date")))
        return formatValue(value, format);
    QHash<QString, QString>& dates = lines.dates[column];
    const QString stored = value.toString();
    auto it = dates.constFind(stored);
    if (it != dates.constEnd())
        return *it;
    // Datetimes may hardly repeat, so the cache is emptied once it has grown past 4096 texts. This
    // comes before the insert, whose result is read at once.
    if (dates.size() > 4096)
        dates.clear();
    return *dates.insert(stored, formatValue(value, format));
}

QList<Band> Report::bands() const
{
    const Lines all = lines();
    QList<Band> out;
    out.reserve(all.size());
    for (int i = 0; i < all.size(); ++i)
        out.append(band(all, i));
    return out;
}

} // namespace Rpt
