#pragma once
#include <QString>

#include <functional>
#include <vector>

// Which of an elder's fittings a unit's F2 line belongs to. A unit holds of
// an elder withdrawn fittings and at most one live one; it never brings a
// withdrawn fitting back and fits anew only after withdrawing the live one;
// a withdrawal carries the values of the fitting it withdraws. The office
// keeps one row per fitting, and the lines it received of each row (their
// versions, liveness and values), so that a line that arrives late, twice
// or out of order still finds its own fitting.
namespace exchange {

// A line the office received of a fitting.
struct FittingLine {
    QString version;
    bool live = false;
    QString valuesKey; // empty: not known (a row stored before lines were kept)
};

// A row of the elder as the office holds it.
struct FittingRow {
    qint64 rowid = 0;
    bool live = false;           // FlagDelete "1"
    bool officeWithdrew = false; // the office's own withdrawal
    bool sameValues = false;     // the line's fitting values equal the row's (marks aside)
    // The line names another fitting than the row holds: another fitting
    // dentist or fitting day, both given.
    bool otherFitting = false;
    bool withdrawnByThisFile = false; // an earlier line of the line's own file withdrew it
    QString version;             // of the line the row was last written from
    std::vector<FittingLine> lines; // in the order received
};

struct FittingLineFacts {
    bool live = false;
    QString version;
    QString valuesKey;
    bool fileWithdrewEarlier = false; // an earlier line of this file withdrew the elder's fitting
};

struct FittingChoice {
    enum class Kind {
        Row,              // decide the line against `row`
        NewFitting,       // a new fitting: add a row
        RepeatsWithdrawn, // the line repeats a fitting the unit withdrew: never revives it
        Split,            // the row's later lines are a later fitting: moved to a row of their
                          // own first, then the line is decided against `row`
    } kind = Kind::NewFitting;
    int row = -1;          // index into the rows
    bool guessed = false;  // the files could not order the line against what decided it
    // For Split: the version the row keeps (of its lines older than the line).
    QString keptVersion;
    // For Row: the line is older than a line the row received, though not
    // than the row's last version.
    bool older = false;
};

// versionOrder(a, b): <0 a older than b, 0 the files cannot tell, >0 later;
// ±2 where only the numbering of one day's files under one name tells it,
// which is no evidence against a line that names another fitting.
using VersionOrder = std::function<int(const QString&, const QString&)>;

FittingChoice chooseFitting(const FittingLineFacts& line, const std::vector<FittingRow>& rows,
                            const VersionOrder& versionOrder);

// Whether the unit holds the row's fitting live: its newest line says so;
// a row stored before lines were kept, by its mark (a row the office
// withdrew counts as the unit's live one only where no later row stands
// beside it).
bool unitHoldsLive(const std::vector<FittingRow>& rows, size_t i, const VersionOrder& versionOrder);

} // namespace exchange

namespace exchange {
// In a split, whether a line of the row stays with the withdrawn fitting
// (else it moves with the later fitting to its new row).
bool staysWithWithdrawal(const FittingLine& l, const FittingLineFacts& withdrawal, const VersionOrder& versionOrder);
} // namespace exchange
