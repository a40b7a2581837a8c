#pragma once
#include <QString>

class QComboBox;
class QWidget;
class ReviewGrid;
struct ReviewKeys;

// Small steps the two sealant check windows share.
namespace review {

// A missing or contradictory choice: information box with OK, the answer
// kept in MsgResult.
void refuse(const QString& text, const QString& title = QStringLiteral("คำเตือน"));
// A database error while a grid or a count is read.
void reportDatabaseError(const QString& message);
// The no-data box of a grid ("ไม่พบข้อมูล").
void reportNothingFound(const QString& text);

// Shows keys in a grid, or its no-data message when there are none.
void showOrReport(ReviewGrid* grid, ReviewKeys keys, const QString& nothingFound);

// Period combos that take typed text: Enter moves on and adds no item.
void preparePeriodCombo(QComboBox* box);

} // namespace review
