#include "exchange/HeldPersons.h"

#include <algorithm>

namespace exchange {
namespace {

// The stretch's bounds, in rows: from about one person's rows to a few
// hundred pupils'.
constexpr int kFewestRows = 8;
constexpr int kMostRows = 1024;

} // namespace

HeldPersons::HeldPersons(const QSqlDatabase& db, const QString& fromPidSql)
    : m_fromPid(db, fromPidSql)
{
}

bool HeldPersons::covers(const QByteArray& pid) const
{
    return m_any && pid >= m_first && (m_toEnd || pid < m_last);
}

const HeldPersons::Entry* HeldPersons::entryOf(QStringView pid)
{
    if (pid.isEmpty())
        return nullptr;
    const QByteArray key = pid.toUtf8();
    if (!covers(key))
        read(key);
    ++m_served;
    const auto at = std::lower_bound(m_entries.begin(), m_entries.end(), key,
                                     [](const Entry& e, const QByteArray& k) { return e.pid < k; });
    return at != m_entries.end() && at->pid == key ? &*at : nullptr;
}

HeldPerson HeldPersons::none(QStringView pid)
{
    HeldPerson person;
    person.pid = pid.toString();
    return person;
}

HeldPerson HeldPersons::personOf(QStringView pid, const Row& row)
{
    HeldPerson person = none(pid);
    person.found = true;
    person.withdrawn = row.withdrawn;
    person.unit = row.unit;
    person.day = row.day;
    return person;
}

// The live examination stands for the person.
HeldPerson HeldPersons::personOf(QStringView pid, const Entry& entry)
{
    const auto live = std::find_if(entry.rows.begin(), entry.rows.end(), [](const Row& r) { return !r.withdrawn; });
    return personOf(pid, live != entry.rows.end() ? *live : entry.rows.back());
}

HeldPerson HeldPersons::find(QStringView pid)
{
    const Entry* entry = entryOf(pid);
    return entry ? personOf(pid, *entry) : none(pid);
}

HeldPerson HeldPersons::examinationOn(QStringView pid, const QString& day, QString* grade)
{
    grade->clear();
    const Entry* entry = entryOf(pid);
    if (!entry)
        return none(pid);
    for (const Row& row : entry->rows) {
        if (row.day.isNull() != day.isNull() || row.day != day)
            continue;
        *grade = row.grade;
        return personOf(pid, row);
    }
    return personOf(pid, *entry);
}

// The stretch that starts at an ID. Its last ID's rows may go on past the
// stretch: that ID is left out, unless it is the only one, when the
// stretch grows until it holds all of its rows.
void HeldPersons::read(const QByteArray& from)
{
    // A stretch that served many lines grows; one that served few shrinks.
    if (m_any) {
        if (m_served * 8 >= m_rows)
            m_rows = std::min(m_rows * 2, kMostRows);
        else if (m_served <= 2)
            m_rows = std::max(m_rows / 2, kFewestRows);
    }
    m_served = 0;
    for (;;) {
        m_entries.clear();
        m_fromPid.bindText(1, QString::fromUtf8(from));
        m_fromPid.bindInt(2, m_rows);
        int rows = 0;
        while (m_fromPid.step()) {
            ++rows;
            const QByteArrayView pid = m_fromPid.columnUtf8(0);
            if (m_entries.empty() || m_entries.back().pid != pid)
                m_entries.push_back(Entry{pid.toByteArray(), {}});
            Row row;
            row.withdrawn = m_fromPid.columnInt(2) != 0;
            row.unit = QString::fromUtf8(m_fromPid.columnUtf8(1)).trimmed();
            // A day that is not held stays null, as the line's missing one.
            if (m_fromPid.columnType(3) != Db::NativeStatement::Type::Null)
                row.day = QString::fromUtf8(m_fromPid.columnUtf8(3));
            row.grade = QString::fromUtf8(m_fromPid.columnUtf8(4)).trimmed();
            m_entries.back().rows.push_back(std::move(row));
        }
        m_fromPid.reset();
        m_any = true;
        m_first = from;
        m_toEnd = rows < m_rows;
        if (m_toEnd)
            return;
        m_last = m_entries.back().pid;
        m_entries.pop_back();
        if (!m_entries.empty())
            return;
        m_rows *= 2;
    }
}

} // namespace exchange
