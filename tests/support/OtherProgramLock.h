#pragma once
// Another program writing to a database file: a SQLite connection of its
// own, in a thread of its own, that holds the file's write lock from the
// constructor on, until the time given has passed (or, without one, until
// releaseIn() or the object goes). ok() is false where the lock could not
// be taken.
#include <QFile>
#include <QString>

#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <optional>
#include <thread>

class OtherProgramLock {
public:
    enum class Hold { Write, Commit };
    explicit OtherProgramLock(const QString& file, int releaseAfterMs = -1, Hold hold = Hold::Write)
    {
        if (releaseAfterMs >= 0)
            m_deadline = Clock::now() + std::chrono::milliseconds(releaseAfterMs);
        std::promise<bool> taken;
        std::future<bool> isTaken = taken.get_future();
        m_thread = std::thread([this, path = QFile::encodeName(file), hold, &taken] {
            sqlite3* db = nullptr;
            const char* begin = hold == Hold::Write ? "BEGIN IMMEDIATE" : "BEGIN EXCLUSIVE";
            const bool ok = sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK
                && sqlite3_exec(db, begin, nullptr, nullptr, nullptr) == SQLITE_OK;
            m_held = ok;
            taken.set_value(ok);
            {
                std::unique_lock<std::mutex> lock(m_mutex);
                while (!m_release) {
                    if (!m_deadline)
                        m_wake.wait(lock);
                    else if (m_wake.wait_until(lock, *m_deadline) == std::cv_status::timeout)
                        break;
                }
            }
            m_held = false;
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
    // The lock is still held (until its release begins).
    bool held() const { return m_held; }
    // Ends the write that long from now (from any thread): a test sets it
    // off as the program starts to wait, so that the program surely meets
    // the lock however slowly the test reached that point.
    void releaseIn(int ms)
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_deadline = Clock::now() + std::chrono::milliseconds(ms);
        }
        m_wake.notify_all();
    }

private:
    using Clock = std::chrono::steady_clock;

    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_release = false;
    std::optional<Clock::time_point> m_deadline;
    std::atomic<bool> m_held{false};
    bool m_ok = false;
    std::thread m_thread;
};
