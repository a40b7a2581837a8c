#pragma once
#include "platform/SqliteNative.h"

#include <QByteArray>
#include <QString>

#include <vector>

// The persons the lines of a child table belong to (a pupil's chart,
// sealings and plans), as the office holds them. A unit's file names its
// own pupils, whose citizen IDs lie close together in the index of the
// IDs: the persons are read a stretch of IDs at a time, so that one seek
// into the index serves many lines. Where the IDs lie apart the stretch
// shrinks to a few rows, about the cost of one look-up per person.
namespace exchange {

struct HeldPerson {
    QString pid;
    bool found = false;
    bool withdrawn = false;
    QString unit;
    QString day;
};

class HeldPersons {
public:
    // fromPidSql, bound with a citizen ID and a count, gives at most that
    // many rows of that ID and the following ones in the order of the IDs
    // (each ID's rows together): ID, unit, withdrawn (1 or 0), day, grade.
    HeldPersons(const QSqlDatabase& db, const QString& fromPidSql);

    // The person of a citizen ID: of its rows the first live one, else
    // the last (found false: none).
    HeldPerson find(QStringView pid);
    // The person's first row of a day (a null day: of no day), with its
    // grade; without one, the person as find() gives it, and no grade.
    HeldPerson examinationOn(QStringView pid, const QString& day, QString* grade);

private:
    struct Row {
        bool withdrawn = false;
        QString unit;
        QString day;
        QString grade;
    };
    struct Entry {
        QByteArray pid;
        std::vector<Row> rows;
    };
    const Entry* entryOf(QStringView pid);
    static HeldPerson none(QStringView pid);
    static HeldPerson personOf(QStringView pid, const Row& row);
    static HeldPerson personOf(QStringView pid, const Entry& entry);
    bool covers(const QByteArray& pid) const;
    void read(const QByteArray& from);

    Db::NativeStatement m_fromPid;
    // The stretch read last: every ID from m_first up to m_last (or, when
    // m_toEnd, every later one) is either listed or not held.
    std::vector<Entry> m_entries;
    QByteArray m_first;
    QByteArray m_last;
    bool m_toEnd = false;
    bool m_any = false;
    int m_rows = 64;
    int m_served = 0;
};

} // namespace exchange
