#pragma once
// Another program writing to a database file: a SQLite connection of its
// own, in a thread of its own, that holds the file's write lock from the
// constructor on, until the time given has passed (or, without one, until
// the object goes). ok() is false where the lock could not be taken.
#include <QFile>
#include <QString>

#include <sqlite3.h>

#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <thread>

class OtherProgramLock {
public:
    enum class Hold { Write, Commit };
    explicit OtherProgramLock(const QString& file, int releaseAfterMs = -1, Hold hold = Hold::Write)
    {
        std::promise<bool> taken;
        std::future<bool> isTaken = taken.get_future();
        m_thread = std::thread([this, path = QFile::encodeName(file), releaseAfterMs, hold, &taken] {
            sqlite3* db = nullptr;
            const char* begin = hold == Hold::Write ? "BEGIN IMMEDIATE" : "BEGIN EXCLUSIVE";
            const bool ok = sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK
                && sqlite3_exec(db, begin, nullptr, nullptr, nullptr) == SQLITE_OK;
            taken.set_value(ok);
            {
                std::unique_lock<std::mutex> lock(m_mutex);
                if (releaseAfterMs < 0)
                    m_wake.wait(lock, [this] { return m_release; });
                else
                    m_wake.wait_for(lock, std::chrono::milliseconds(releaseAfterMs), [this] { return m_release; });
            }
            if (ok)
                sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            sqlite3_close(db);
        });
        m_ok = isTaken.get();
    }
    ~OtherProgramLock()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_release = true;
        }
        m_wake.notify_all();
        m_thread.join();
    }
    OtherProgramLock(const OtherProgramLock&) = delete;
    OtherProgramLock& operator=(const OtherProgramLock&) = delete;

    bool ok() const { return m_ok; }

private:
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_release = false;
    bool m_ok = false;
    std::thread m_thread;
};
