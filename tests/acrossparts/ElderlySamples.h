#pragma once
// An elder's examination, fitting and chart as a unit's nurse records them,
// for the tests that carry them through the unit's exports to the office.
#include "elderly/DentureRecords.h"
#include "elderly/ElderlyExamRecords.h"

#include <QDate>
#include <QString>

namespace acrossparts {

inline ElderlyExam sampleExamination(const QString& pid, const QString& name, const QString& age,
                                     const QString& artNo = QStringLiteral("12345"))
{
    ElderlyExam e;
    e.pid = pid;
    e.name = name;
    e.gender = 1;
    e.age = age;
    for (size_t i = 0; i < e.counts.size(); ++i)
        e.counts[i] = QString::number(i % 4);
    e.dentureType[1] = true;
    e.functionality = true;
    e.service[0] = true;
    e.examiner = QStringLiteral("ทพญ.สุดา ใจงาม");
    e.artNo = artNo;
    e.examDate = QDate(2026, 12, 10);
    return e;
}

inline DentureCase sampleFitting(const QString& pid, const QString& name, const QString& unit,
                                 const QString& disease = QStringLiteral("เบาหวาน"))
{
    DentureCase c;
    c.pid = pid;
    c.name = name;
    c.gender = 1;
    c.age = QStringLiteral("71");
    c.examDate = QDate(2026, 12, 10);
    c.disease = disease;
    c.dentureStatusUpper = QStringLiteral("0");
    c.dentureStatusLower = QStringLiteral("0");
    c.dentureNeedUpper = QStringLiteral("1");
    c.dentureNeedLower = QStringLiteral("1");
    c.dentureType[1] = true;
    c.refundType[1] = true;
    c.budget = QStringLiteral("UC");
    c.impressionDate = QDate(2026, 12, 10);
    c.insertDate = QDate(2026, 12, 11);
    c.dentistInsertCode = QStringLiteral("54321");
    c.dentistInsertName = QStringLiteral("ทพ.สมชาย");
    c.cupCodeInsert = unit;
    c.clinicNameInsert = QStringLiteral("รพ.ท่าศาลา");
    // The window's day picker always holds a day, and every save records it.
    c.recordDate = QDate(2026, 12, 11);
    return c;
}

// Every tooth root 0, crown 1, perio 2, but tooth 18's root.
inline DentureChart sampleChart(const QString& root18 = QStringLiteral("0"))
{
    DentureChart ch;
    for (int tooth : DentureChart::teeth()) {
        ch.setCode(tooth, DentureChart::Family::Root, QStringLiteral("0"));
        ch.setCode(tooth, DentureChart::Family::Crown, QStringLiteral("1"));
        ch.setCode(tooth, DentureChart::Family::Perio, QStringLiteral("2"));
    }
    ch.setCode(18, DentureChart::Family::Root, root18);
    return ch;
}

} // namespace acrossparts
