#pragma once
#include <QList>
#include <QString>

#include <optional>

// The one row of InitialSetup: which unit (or provincial office) this
// installation works for.
namespace Installation {

struct Row {
    QString Province_Code;
    QString Cup_Code;
    QString Cup_Name;
    QString ComputerNumber;
    QString Province_Name;
    QString UserName;
    QString UserNo;
};

// The first row, or nothing when the installation is not set up yet.
// Database errors are not caught (Db::Error).
std::optional<Row> read();

// A provincial office's unit code ends in "X".
bool isOfficeCode(const QString& cupCode);
// Re-read from the database each time, so that a change of the
// installation counts at once. False when no row exists.
bool isProvincialOffice();

// Who corrects or withdraws a record here: the logged-in user, or, in a
// session without login (the first one after the set-up), the set-up's
// responsible person, so that a correction never goes unsigned.
QString correctorName();

// "โปรแกรมบันทึกข้อมูลโครงการYorvent สำหรับ CUP <unit> จังหวัด<province>"
QString mainCaption(const Row& row);

struct Province {
    QString code;
    QString name;
};
// One entry per province of the unit table, ordered by name. A failing
// query gives a short or empty list.
QList<Province> provinces();

// Adds the row when the table is empty, otherwise overwrites the first row.
// Returns true when a row was added.
bool save(const Row& row);

// The provincial-office access code of the set-up.
QString officeAccessCode();

} // namespace Installation
