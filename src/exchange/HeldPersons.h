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
    // A held row's texts, as UTF-8 in m_bytes.
    struct Text {
        qsizetype at = 0;
        qsizetype size = -1; // -1: null
    };
    struct Row {
        Text pid;
        Text unit;
        Text day;
        Text grade;
        bool withdrawn = false;
    };
    QByteArrayView view(Text t) const { return QByteArrayView(m_bytes.constData() + t.at, t.size < 0 ? 0 : t.size); }
    QString text(Text t) const;
    Text keep(int column);
    // The rows of an ID: [first, end) of m_rows (empty: not held).
    std::pair<size_t, size_t> rowsOf(QStringView pid);
    bool covers(const QByteArray& pid) const;
    void read(const QByteArray& from);
    HeldPerson personOf(QStringView pid, const Row* row) const;
    HeldPerson personOf(QStringView pid, std::pair<size_t, size_t> rows) const;

    Db::NativeStatement m_fromPid;
    // The stretch read last: every ID from m_first up to m_last (or, when
    // m_toEnd, every later one) has its rows here or is not held.
    QByteArray m_bytes;
    std::vector<Row> m_rows;
    QByteArray m_first;
    QByteArray m_last;
    bool m_toEnd = false;
    bool m_any = false;
    int m_limit = 64;
    int m_served = 0;
};

} // namespace exchange
