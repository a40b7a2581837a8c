#pragma once
#include "elderly/DentureToothCodes.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

#include <array>
#include <map>

class LeaveChecks;
class QKeyEvent;
class QLineEdit;
class QTabWidget;

// The elderly tooth chart: for each of the 32 permanent teeth a root box
// (txtToothNumber_<tooth>), a crown box (txtCrownNumber_<tooth>) and a
// periodontal box (txtPerio_<tooth>), laid out in six rows of sixteen as
// the examiner faces the person, with the code legend SSTabDescribe beside
// them. The denture window and the provincial denture correction window
// both use it.
//
// Entry rules, all inside the widget:
// - a box getting the focus turns the legend to its row's tab;
// - Enter, and a character typed into a box, move the focus one box on in
//   grid order (root row, crown row, periodontal row). Nothing is selected
//   on entry, and a box that holds a code takes no typed character: the
//   character only moves on, so that a row typed straight through keeps the
//   codes already there (an extracted tooth's crown "5" and periodontal
//   "X"). To change a code the user deletes it first. Keys that move the
//   caret, select or delete never move on;
// - Enter in the last periodontal box goes to the field after the grid;
//   typing there keeps the focus;
// - leaving a box checks its code: "x" in a periodontal box becomes "X", a
//   blank box passes, a code not of the row is emptied with the row's
//   message and the focus put back; a root "5" makes the tooth's crown "5"
//   and periodontal "X".
// Texts set from code (a loaded record, the clearing) run none of this.
class DentureToothGrid : public QWidget {
    Q_OBJECT
public:
    using Row = DentureToothCodes::Row;

    explicit DentureToothGrid(QWidget* parent = nullptr);
    ~DentureToothGrid() override;

    QLineEdit* box(Row row, int tooth) const;
    const std::map<int, QLineEdit*>& boxes(Row row) const;
    QTabWidget* legend() const { return SSTabDescribe; }

    // Where Enter in the last periodontal box leads.
    void setFieldAfterGrid(QWidget* field) { m_afterGrid = field; }
    // The 96 boxes in grid order, root row first: the window's tab order.
    QList<QWidget*> boxesInTabOrder() const;

    // Gives a box the focus, nothing selected.
    void focusBox(Row row, int tooth);
    // Empties every box; no check runs.
    void clear();
    // Every box takes one character, the first molars' root boxes too (the
    // provincial correction window's chart).
    void setSingleCharacterBoxes();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Place {
        Row row;
        int tooth;
    };

    void buildBoxes();
    QWidget* buildLegend();

    void Box_GotFocus(Row row);
    // True when the key was handled here.
    bool Box_KeyPress(Row row, int tooth, QKeyEvent* key);
    void Box_LostFocus(Row row, int tooth);
    void moveOn(Row row, int tooth, bool byEnter);

    std::array<std::map<int, QLineEdit*>, 3> m_boxes;
    QHash<QObject*, Place> m_placeOf;
    QTabWidget* SSTabDescribe = nullptr;
    QPointer<QWidget> m_afterGrid;
    LeaveChecks* m_leaving = nullptr;
};
