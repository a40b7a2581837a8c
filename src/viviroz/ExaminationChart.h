#pragma once
#include "viviroz/ToothChart.h"

#include <QList>
#include <QString>

#include <map>

class QAbstractButton;
class QCheckBox;
class QFrame;
class QGridLayout;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QObject;
class QWidget;

// The control arrays of an examination tab, indexed by tooth number: the
// chart's code boxes, and the pictures and check boxes of the molars that
// can be marked to be sealed.
struct ExaminationChartControls {
    std::map<int, QLineEdit*> txtToothNumber;
    std::map<int, QLabel*> Tooth;
    std::map<int, QLabel*> toothViviroz;
    std::map<int, QLabel*> toothCheck;
    std::map<int, QCheckBox*> chkTooth;
};

// The 32-box examination chart and the molar marks beneath it, as the
// sealant window and the provincial correction window both build and drive
// them: the boxes and their order, the keys that move through them, the
// code check when a box is left and the first-molar guard. Which molars a
// window marks and how it words a failed look-up stay with the window.
class ExaminationChart {
public:
    explicit ExaminationChart(ExaminationChartControls& controls);

    // The code boxes and the tooth numbers, into `grid` on `frame`; `filter`
    // watches every box, and the boxes follow `tabAfter` in chart order.
    void buildBoxes(QWidget* frame, QGridLayout* grid, QObject* filter, QWidget* tabAfter);
    // A molar's cell on `frame`: the molar picture (indexed `pictureIndex`),
    // the mark and the sealed tick (both hidden) and the molar's check box.
    // The caller places the cell.
    QFrame* buildMolarCell(int molar, int pictureIndex, QWidget* frame);
    // The code legend beside the chart, the same in both windows: the
    // frame's caption and nine lines (lblLegend_1 to _9) into its layout.
    static void buildLegend(QGroupBox* frame);
    // Tab order from the last box through the molars' check boxes to `next`.
    void chainMolarBoxes(const QList<int>& molars, QWidget* next);

    // The tooth of a chart box, or 0 for any other object.
    int toothOf(const QObject* box) const;
    // A key pressed in a chart box; true when the box must not see it.
    // Enter moves on; a typed character replaces the box's code and moves
    // on at once, so that a fast typist's next key lands in the next box.
    bool keyPress(int tooth, QKeyEvent* key);
    void focusFirst();

    // Leaving a box: the code in capitals; a code the position does not
    // take is emptied, the box takes the focus back and the message shows,
    // after the click of a button whose press left the box.
    void checkCode(int tooth);
    // Leaving a first molar's box while a child is in hand: a sealed molar
    // whose code was changed gets its loaded code back; otherwise a code
    // that no longer allows sealing withdraws the molar's mark (as `rule`
    // says). Both take effect at once; their notices wait for the click of
    // a button whose press left the box (setPressedButton), so that the
    // click is not lost to the message.
    void guardFirstMolar(int tooth, bool sealed, const QString& loaded, ToothChart::MarkGuard rule);
    // The button whose press is leaving a box now, for the box's handler;
    // null otherwise.
    void setPressedButton(QAbstractButton* button) { m_pressed = button; }

    // The sealed-molar notice names the grade-3 re-examination (a window
    // with that command).
    bool offersReexam = false;

    // The boxes as a cleared window has them: "8" in the second molars,
    // positions 1 to 6 empty; the third molars keep what they hold.
    void clearCodes();
    // A fresh chart: "8" in the second and third molars, the rest empty.
    void setDefaults();
    // The marking boxes of molars not yet sealed take a tick again.
    void enableUnsealedMarks(const QList<int>& molars);

private:
    void focusNext(int tooth);

    void tell(const QString& prompt, QWidget* context);

    ExaminationChartControls& m_c;
    std::map<const QObject*, int> m_toothOf;
    QAbstractButton* m_pressed = nullptr;
};
