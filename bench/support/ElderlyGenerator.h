#pragma once
#include <QDate>
#include <QSqlDatabase>
#include <QString>

// Fills SystemControl with a province's year of the elderly programme for
// the benchmarks: screenings (GeneralHistory) and denture fittings
// (GeneralHistoryInsert) dealt in turn to the units and the days of the
// period, with Thai names that are nearly all different. One fitting in
// fifty is withdrawn; the units are those of PupilSet (benchUnitCode).
struct ElderlySet {
    int screenings = 50000;
    int fittings = 20000;
    int units = 20;
    QDate firstDay = QDate(2010, 10, 1);
    int days = 365;
};

void generateElderly(const QSqlDatabase& control, const ElderlySet& set);
