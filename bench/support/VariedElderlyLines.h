#pragma once
#include <QDate>
#include <QStringList>

#include <functional>
#include <vector>

// Lines of a unit's F1, F2 and F3 files of many elders whose values differ
// as people's do: citizen IDs scattered over the whole range (with their
// check digit), names, addresses, dentists, codes and days drawn anew for
// each elder. The next day's F2 holds every elder once more, as the unit's
// writer would after a day of work: 70 % corrected in one to three fields,
// 15 % the same values again, 7 % withdrawn, 8 % re-fitted (the old
// fitting's withdrawal, and the new fitting last in the file, where the
// unit's newer row stands). The same seed gives the same lines.
// A line is its fields, each followed by "@".
class VariedElderlyLines {
public:
    // Draws the elders; each file's lines are drawn when asked for, from
    // the seed again, so that a file of many elders is never held twice.
    VariedElderlyLines(int elders, quint64 seed);

    // The days the files are sent: the first three files, then the next F2.
    static QDate firstSendDay() { return QDate(2011, 5, 10); }
    static QDate nextSendDay() { return QDate(2011, 5, 11); }

    // Each file's lines in the order written, handed over one at a time.
    using Take = std::function<void(const QString& line)>;
    void f1(const Take& take) const;
    void f2(const Take& take) const;
    void f3(const Take& take) const;
    void nextF2(const Take& take) const;

    // How the next F2's elders are dealt out.
    struct Deal {
        int corrected = 0;
        int repeated = 0;
        int withdrawn = 0;
        int refitted = 0;
    };
    Deal deal() const;

    struct Person {
        QString pid;
        bool male = false;
        QString name;
        int age = 0;
        QDate examDay;
    };
    enum class Part : quint8 { Corrected, Repeated, Withdrawn, Refitted };

private:
    quint64 m_seed;
    std::vector<Person> m_people;
    std::vector<Part> m_parts; // per elder, in the next F2
};
