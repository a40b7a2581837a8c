#pragma once
// The statements the program runs on a connection while the object lives,
// each as SQLite starts it (a trigger's own statements apart), with its
// SQL text: what a test asserts instead of a time, such as one query for a
// list rather than one per row.
#include "platform/SqliteNative.h"

#include <QSqlDatabase>
#include <QStringList>

#include <sqlite3.h>

#include <functional>

class StatementLog {
public:
    // `started`, when given, hears each statement as it starts, before
    // SQLite does any of its work (a lock it waits for included).
    explicit StatementLog(const QSqlDatabase& db, std::function<void(const QString&)> started = {})
        : m_handle(Db::nativeHandle(db))
        , m_started(std::move(started))
    {
        if (m_handle)
            sqlite3_trace_v2(m_handle, SQLITE_TRACE_STMT, &StatementLog::note, this);
    }
    ~StatementLog()
    {
        if (m_handle)
            sqlite3_trace_v2(m_handle, 0, nullptr, nullptr);
    }
    StatementLog(const StatementLog&) = delete;
    StatementLog& operator=(const StatementLog&) = delete;

    bool ok() const { return m_handle != nullptr; }
    const QStringList& statements() const { return m_statements; }
    void clear() { m_statements.clear(); }

private:
    static int note(unsigned, void* self, void*, void* text)
    {
        const QString sql = QString::fromUtf8(static_cast<const char*>(text));
        if (sql.startsWith(QLatin1String("--")))
            return 0;
        auto* log = static_cast<StatementLog*>(self);
        log->m_statements.append(sql);
        if (log->m_started)
            log->m_started(sql);
        return 0;
    }

    sqlite3* m_handle = nullptr;
    std::function<void(const QString&)> m_started;
    QStringList m_statements;
};
