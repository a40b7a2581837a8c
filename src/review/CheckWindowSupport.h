#pragma once
#include <QString>

#include <QVariantList>

#include <optional>

class QComboBox;
class QLineEdit;
class QWidget;
class ReviewGrid;
struct ReviewKeys;
struct ReviewKeyQuery;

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
// The same from a query: a grid on the page in view is filled at once, one
// on another page when that page is opened, so that the first screen comes
// at once; whether there are rows is known, and said, at once either way.
void showOrReport(ReviewGrid* grid, const ReviewKeyQuery& query, const QString& nothingFound);

// A print: fills its report from its query, sets the report's parameters
// by position (from 1) and shows it in a new preview window, modally. A
// report that cannot be read is reported, and no preview opens. Returns
// whether the preview was shown.
struct PrintQuery;
bool previewPrint(const PrintQuery& print, const QString& caption, QWidget* owner,
                  const QVariantList& parameters = {});

// The end of an audit draw window's save: stored, refused since the month
// already has its sample, or failed (nothing stored) with the reason.
struct DrawKey;
enum class SampleSave { Stored, AlreadyStored };
void reportSampleSave(SampleSave result, const DrawKey& key);
void reportSampleNotSaved(const QString& reason);
// The print of a stored sample: its rows by `sql`, the draw's month, year
// and unit (or province) as the report's parameters.
bool previewSample(const QString& report, const QString& sql, const QVariantList& params, const DrawKey& key,
                   QWidget* owner);

// Period combos that take typed text: Enter moves on and adds no item.
void preparePeriodCombo(QComboBox* box);

} // namespace review
