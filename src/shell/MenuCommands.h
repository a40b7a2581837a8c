#pragma once
#include <QString>

// What the main window's dispatcher does for a menu key, decided without
// windows so that the whole table can be checked in one place.
namespace MenuCommands {

enum class Kind {
    Nothing,
    Open,                // open the named window
    AdministratorGate,   // a fresh login of an administrator, then open
    OfficeOnlyMessage,   // keyExamination at a provincial office
    UnitMessage,         // keyMainCup at a unit
    Exit,
};

struct Action {
    Kind kind = Kind::Nothing;
    QString window;
};

// The action for a key at a unit (office false) or a provincial office.
Action resolve(const QString& key, bool office);

// The messages of the dispatcher.
QString examinationAtOfficeMessage();
QString mainCupAtUnitMessage();
QString gateWarning();
QString noRightMessage();
QString exitQuestion();

// Makes every row recorded during the run live: an empty or Null
// FlagDelete of the three pupil tables becomes "1". One transaction.
void makeRowsLive();

} // namespace MenuCommands
