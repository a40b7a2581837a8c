#pragma once
#include <QDate>
#include <QSqlDatabase>
#include <QString>

// Fills SystemConfig with a year of the school programme for the
// benchmarks: per pupil one GeneralHistory and one ToothExamination row and
// three sealed teeth, optionally two Filling_History rows. Pupils are dealt
// in turn to the units, schools, grades 1/3/6 and days of the period.
struct PupilSet {
    int pupils = 100000;
    // One unit: the shipped unit 10701. More: units 99001.. of province
    // 9900, added to CupDetail.
    int units = 1;
    int schools = 1;
    QDate firstDay = QDate(2011, 5, 4);
    int days = 1;
    bool fillings = false;
    QString years = QStringLiteral("2554");
};

void generatePupils(const QSqlDatabase& db, const PupilSet& set);

// Adds the set's units to CupDetail (nothing for the one shipped unit).
void addBenchUnits(const QSqlDatabase& db, const PupilSet& set);

// The unit code of unit n (0-based) of a set.
QString benchUnitCode(const PupilSet& set, int n);
