#pragma once
#include "exchange/DFile.h"
#include "exchange/ExportRun.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QVector>

#include <functional>
#include <optional>

// The elderly programme's files: F1 oral examinations, F2 denture fittings
// (a unit's and an office's layout), F3 tooth charts; and the runs that
// write them and mark their rows as sent, each in one transaction.
namespace exchange {

const FileKind& elderlyKindF1();
const FileKind& elderlyKindF2Unit();
const FileKind& elderlyKindF2Office();
const FileKind& elderlyKindF3();

enum class ElderlyKind { F1, F2, F3 };

// "Denture", the unit code, the installation's province code and computer
// number, year, month and day (no hour or minute), the kind. F1 takes the
// export date's year with today's month and day, F2 today's, F3 the export
// date's.
QString elderlyFileName(ElderlyKind kind, const Installation& inst, const QString& unitCode, const QDate& exportDate,
                        const QDate& today);

// Year, month, day and the period number (cleaned like a value). F1: the
// export date's year, the month as two digits (the export date's from
// October to December, else today's), today's day as two digits; F2:
// today as yyyyMMdd; F3: the export date without leading zeros.
QString elderlyExportStamp(ElderlyKind kind, const QDate& exportDate, const QDate& today, const QString& period);

// "000000000000.00": the written count as the window keeps it.
QString exportCountText(qint64 count);

// Live fittings inserted ("9") while the insertion is not sent (at a unit)
// or not passed on (at an office) yet: FlagEdit "5" marks it done.
const QString& liveInsertionsPending();

// Withdrawn fittings that still have to travel, once, in the unit's next
// F2: one deleted after its send and not sent since.
const QString& unitWithdrawalsPending();

// The withdrawn fittings that the office's next national F2 tells, once
// each: those the nation holds live (NationalHeld "1").
const QString& officeWithdrawalsToTell();

// What a unit's F2 of a chosen past export day sends, its one parameter
// the day: the live fittings of that day and the withdrawals sent that day.
const QString& unitFittingsOfDay();

// What the office's next national F2 sends without a chosen day: the live
// fittings not passed on or corrected here since ("0"), the live ones
// whose insertion is not passed on, officeWithdrawalsToTell(), and the
// undecided withdrawn fittings of an elder whose live fitting goes
// (undecidedWithdrawalsBefore). Reads no file: the run settles an earlier
// build's rows first (settleNationalHoldings). Its `first` is the withdrawn
// rows, which the file carries before the live ones (and order() lists so).
RowSelection officeFittingsPending(const QSqlDatabase& control);
// The same with a chosen day: the waiting live fittings whose ExportDate
// is that day, with the undecided withdrawals of their elders.
RowSelection officeFittingsOfDay(const QSqlDatabase& control, const QDate& day);

struct ElderlyExportOptions {
    QString period;                  // the period number typed for the export
    QDate exportDate;                // the export date picker's day
    std::optional<QDate> chosenDate; // a past export day to send again
    // Called once the selection is known to hold rows.
    std::function<void()> rowsFound;
    // Called now and then while rows are written (the window repaints).
    std::function<void()> progress;
    // Where tests stop the run around its commit.
    DFileRun::Hooks runHooks;
};

struct ElderlyExportResult {
    QString fileName; // empty when nothing was selected
    qint64 count = 0;
    QString countText;
    QString message; // the closing message; empty when nothing was written
    QString notice;  // what the run left waiting, and why (Thai); empty when nothing
};

class ElderlyExport {
public:
    // config holds the installation row, control the elderly tables.
    ElderlyExport(QSqlDatabase config, QSqlDatabase control, QString exportFolder, QString historyFolder);

    // Checks the folders; throws ExportRefused.
    void checkCanStart() const;

    // Each run writes one file of its kind and marks the rows written, all
    // in one transaction: on any failure nothing is marked, the run's files
    // are gone, earlier files are as they were, and the error is thrown on.
    // Each reads the clock once: a run that passes midnight keeps its day.

    // A unit's examinations (F1): the rows not sent yet, or those of the
    // chosen past export day.
    ElderlyExportResult runUnitF1(const ElderlyExportOptions& options);
    // A unit's fittings (F2): the live rows not sent yet, those whose
    // insertion is not sent yet and the withdrawals not sent yet, or the
    // live rows and withdrawals sent on the chosen day (unitFittingsOfDay);
    // all of today, the export date unused. Named after the last row's unit.
    ElderlyExportResult runUnitF2(const ElderlyExportOptions& options);
    // A unit's tooth charts (F3): the live rows not sent yet, or those of
    // the chosen day; named, stamped and marked with the export date.
    ElderlyExportResult runUnitF3(const ElderlyExportOptions& options);

    // An office's passing on to the national level. The rows waiting are
    // the live ones whose FlagEdit is empty, Null or "0" (F2 adds the live
    // insertions not passed on and the withdrawals the nation needs:
    // officeFittingsPending); a chosen day narrows them to the live rows
    // whose ExportDate is that day (F2: with the undecided withdrawals of
    // their elders, officeFittingsOfDay). The marks are FlagEdit and EditDate;
    // officeCode is the unit piece of every name.
    ElderlyExportResult runOfficeF1(const ElderlyExportOptions& options, const QString& officeCode);
    ElderlyExportResult runOfficeF2(const ElderlyExportOptions& options, const QString& officeCode);
    ElderlyExportResult runOfficeF3(const ElderlyExportOptions& options, const QString& officeCode);

    // The folders of the program folder.
    static QString exportFolder();
    static QString historyFolder();

private:
    struct Plan;
    static Plan plan(ElderlyKind kind, const ElderlyExportOptions& options);
    static Plan unitPlan(ElderlyKind kind, const ElderlyExportOptions& options);
    static Plan officePlan(ElderlyKind kind, const ElderlyExportOptions& options, const QString& officeCode);
    ElderlyExportResult run(const Plan& plan, const ElderlyExportOptions& options);

    QSqlDatabase m_config;
    QSqlDatabase m_control;
    QString m_exportFolder;
    QString m_historyFolder;
};

} // namespace exchange
