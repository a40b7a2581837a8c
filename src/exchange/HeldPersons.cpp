#include "exchange/HeldPersons.h"

#include <algorithm>

namespace exchange {
namespace {

// The stretch's bounds, in rows: from about one person's rows to a few
// hundred pupils'; a stretch past a unit's last pupil is read for nothing.
constexpr int kFewestRows = 8;
constexpr int kMostRows = 256;

} // namespace

HeldPersons::HeldPersons(const QSqlDatabase& db, const QString& fromPidSql)
    : m_fromPid(db, fromPidSql)
{
}

QString HeldPersons::text(Text t) const
{
    return t.size < 0 ? QString() : QString::fromUtf8(view(t));
}

bool HeldPersons::covers(const QByteArray& pid) const
{
    return m_any && pid >= m_first && (m_toEnd || pid < m_last);
}

std::pair<size_t, size_t> HeldPersons::rowsOf(QStringView pid)
{
    if (pid.isEmpty())
        return {0, 0};
    const QByteArray key = pid.toUtf8();
    if (!covers(key))
        read(key);
    ++m_served;
    const auto less = [this](const Row& r, QByteArrayView k) { return view(r.pid) < k; };
    const auto first = std::lower_bound(m_rows.begin(), m_rows.end(), QByteArrayView(key), less);
    auto end = first;
    while (end != m_rows.end() && view(end->pid) == key)
        ++end;
    return {size_t(first - m_rows.begin()), size_t(end - m_rows.begin())};
}

HeldPerson HeldPersons::personOf(QStringView pid, const Row* row) const
{
    HeldPerson person;
    person.pid = pid.toString();
    if (!row)
        return person;
    person.found = true;
    person.withdrawn = row->withdrawn;
    person.unit = text(row->unit).trimmed();
    person.day = text(row->day);
    return person;
}

// The live examination stands for the person.
HeldPerson HeldPersons::personOf(QStringView pid, std::pair<size_t, size_t> rows) const
{
    if (rows.first == rows.second)
        return personOf(pid, nullptr);
    for (size_t i = rows.first; i < rows.second; ++i)
        if (!m_rows[i].withdrawn)
            return personOf(pid, &m_rows[i]);
    return personOf(pid, &m_rows[rows.second - 1]);
}

HeldPerson HeldPersons::find(QStringView pid)
{
    return personOf(pid, rowsOf(pid));
}

HeldPerson HeldPersons::examinationOn(QStringView pid, const QString& day, QString* grade)
{
    grade->clear();
    const std::pair<size_t, size_t> rows = rowsOf(pid);
    const QByteArray dayBytes = day.toUtf8();
    for (size_t i = rows.first; i < rows.second; ++i) {
        const Row& row = m_rows[i];
        if ((row.day.size < 0) != day.isNull() || view(row.day) != dayBytes)
            continue;
        *grade = text(row.grade).trimmed();
        return personOf(pid, &row);
    }
    return personOf(pid, rows);
}

HeldPersons::Text HeldPersons::keep(int column)
{
    Text t;
    if (m_fromPid.columnType(column) == Db::NativeStatement::Type::Null)
        return t;
    const QByteArrayView bytes = m_fromPid.columnUtf8(column);
    t.at = m_bytes.size();
    t.size = bytes.size();
    m_bytes.append(bytes);
    return t;
}

// The stretch that starts at an ID. Its last ID's rows may go on past the
// stretch: that ID is left out, unless it is the only one, when the
// stretch grows until it holds all of its rows.
void HeldPersons::read(const QByteArray& from)
{
    // A stretch that served many lines grows; one that served few shrinks.
    if (m_any) {
        if (m_served * 8 >= m_limit)
            m_limit = std::min(m_limit * 2, kMostRows);
        else if (m_served <= 2)
            m_limit = std::max(m_limit / 2, kFewestRows);
    }
    m_served = 0;
    for (int limit = m_limit;; limit *= 2) {
        m_rows.clear();
        m_bytes.resize(0);
        m_fromPid.bindText(1, QString::fromUtf8(from));
        m_fromPid.bindInt(2, limit);
        while (m_fromPid.step()) {
            Row row;
            row.pid = keep(0);
            row.unit = keep(1);
            row.withdrawn = m_fromPid.columnInt(2) != 0;
            row.day = keep(3);
            row.grade = keep(4);
            m_rows.push_back(row);
        }
        m_fromPid.reset();
        m_any = true;
        m_first = from;
        m_toEnd = m_rows.size() < size_t(limit);
        if (m_toEnd)
            return;
        // The last ID's rows go: they may go on past the stretch.
        const QByteArray last = view(m_rows.back().pid).toByteArray();
        while (!m_rows.empty() && view(m_rows.back().pid) == last)
            m_rows.pop_back();
        m_last = last;
        if (!m_rows.empty())
            return;
    }
}

} // namespace exchange
