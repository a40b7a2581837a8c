#pragma once
#include "shell/ProgramState.h"

#include <QList>
#include <QString>
#include <QVector>

class QComboBox;

// The unit picker many windows share: a combo box listing a province's
// units in table order, then the provincial office itself, whose code is
// the province code followed by "X". Entry i of CupCodes holds the code of
// item i of the combo filled last.
namespace UnitPicker {

// The entry that ends every unit list.
QString officeEntryName();

struct Unit {
    QString code;
    QString name;
};

// The units of a province in table order, the provincial office last.
// Database errors are not caught (Db::Error).
QList<Unit> unitsOf(const QString& provinceCode);

// Empties the combo, fills it with unitsOf(provinceCode), puts the codes
// into CupCodes and returns them (a window that must not be disturbed by
// another window refilling CupCodes keeps this copy).
QVector<ServicePointEntry> fill(QComboBox* combo, const QString& provinceCode);

// The code behind item `index` of the combo filled last, or empty.
QString codeAt(int index);

// The item the combo's text is, or -1 when the text is not the current item
// (an editable combo keeps its old index while the user types).
int listIndex(const QComboBox* combo);

} // namespace UnitPicker
