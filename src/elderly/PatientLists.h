#pragma once
#include "platform/report/QueryRows.h"
#include "shell/PeriodChoice.h"
#include "shell/ReviewGrid.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <optional>

// The two lists of the elderly programme for a month or a range of months:
// the people examined in active screening (GeneralHistory, by ExamDate) and
// the dentures fitted (GeneralHistoryInsert, by InsertDate), live rows only,
// for every unit or for one: the unit that examined (Cup_Code) or the unit
// that fitted (Cup_CodeInsert). Rows come in Thai order of the name, equal
// names in the order they were recorded; a printout gets the same rows in
// the same order. Database errors throw Db::Error.
namespace PatientLists {

enum class List { Screening, Fitting };

// Cell texts, the same on screen and on paper; Null gives an empty text.
// The citizen ID as "0-0000-#####-##-#".
QString citizenIdText(const QVariant& stored);
// The examination day as the Thai long date; a value that is no date shows
// as stored.
QString examDateText(const QVariant& stored);
// The kinds whose digit occurs in the stored code, in the fixed order
// "CD", "SD", "TP >=16 ซี่", "TP<16 ซี่", joined by ", ".
QString refundTypeText(const QVariant& stored);
// "Insert" once the denture is in ("9"), else empty.
QString insertText(const QVariant& stored);

// Grid layouts from column 2 on. The office's fitting grid names its last
// column "ผลการ Insert" and gives the kinds and the result 3000 twips each.
QList<ReviewColumn> screeningColumns();
QList<ReviewColumn> fittingColumns(bool office);

// The rows of a list as grid keys. Without a unit, every unit's rows.
ReviewKeys keys(List list, const Period& period, const std::optional<QString>& cupCode = std::nullopt);

// The rows of a list for a printout, in the list's order, with the given
// fields: any column of the list's table, and the cells the list shows
// under the names "RowNo", "PIDText", "ExamDateText", "DentureKinds" and
// "InsertStatus". A field that is neither reads as Null.
// printSource keeps them in the database for a report to read a page at a
// time; printRows reads them all.
std::shared_ptr<Rpt::QueryRows> printSource(List list, const Period& period, const std::optional<QString>& cupCode,
                                            const QStringList& fields);
struct PrintRows {
    QStringList fields;
    QList<QVariantList> rows;
};
PrintRows printRows(List list, const Period& period, const std::optional<QString>& cupCode,
                    const QStringList& fields);

// "พฤษภาคม 2554", or "ตุลาคม 2553 - กันยายน 2554" for a range.
QString periodText(const Period& period);

} // namespace PatientLists
