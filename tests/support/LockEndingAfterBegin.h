#pragma once
// Another program's write that the run meets and waits out: the lock is
// held until the run's own BEGIN starts, then ends shortly after, so that
// the run must wait whatever the machine's load. metTheLock() tells
// whether the lock was still held when the run began.
#include "OtherProgramLock.h"
#include "StatementLog.h"

class LockEndingAfterBegin {
public:
    LockEndingAfterBegin(const QString& file, const QSqlDatabase& db)
        : m_lock(file)
        , m_log(db, [this](const QString& sql) {
            if (!m_met && !m_seen && sql.startsWith(QLatin1String("BEGIN"))) {
                m_seen = true;
                m_met = m_lock.held();
                m_lock.releaseIn(300);
            }
        })
    {
    }
    bool ok() const { return m_lock.ok() && m_log.ok(); }
    bool metTheLock() const { return m_met; }

private:
    OtherProgramLock m_lock;
    bool m_seen = false;
    bool m_met = false;
    StatementLog m_log;
};
