#pragma once
#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>

#include <array>
#include <optional>

// One denture fitting case (a row of SystemControl's GeneralHistoryInsert)
// as the denture windows gather it from their controls and fill them from it.
//
// Saving: texts are stored as given (the windows trim them), a missing text
// as "" (a text box never holds Null); a date is a QDate, stored as ISO date
// text. Reading: a column without a value reads as a Null QVariant, so that
// a window can leave its control as it was.
struct DentureCase {
    QString pid;
    QVariant name;
    // 0 male ("M"), 1 female ("F"). Unset: a save leaves Sex unwritten (Null
    // on a new case, as stored on a correction); any other stored value
    // reads as unset.
    std::optional<int> gender;
    QVariant age;
    QVariant examDate; // also the chart's examination day
    // Insert "9". Not inserted: a new case leaves Insert Null, a correction
    // stores "". Anything but "9" reads as not inserted.
    bool inserted = false;
    QVariant disease;
    QVariant addressNo;
    QVariant moo;
    QVariant soi;
    QVariant road;
    QVariant amphur;
    QVariant tambon;
    QVariant province;
    QVariant postCode;
    QVariant dentistName;
    QVariant dentistCode;
    QVariant dentureStatusUpper;
    QVariant dentureStatusLower;
    QVariant dentureDuration;
    QVariant dentureNeedUpper;
    QVariant dentureNeedLower;
    // Ticked "1", unticked "0"; unset is not written, and a stored value
    // other than "1" or "0" reads as unset.
    std::optional<bool> scaling;
    QVariant filling;
    QVariant extraction;
    std::optional<bool> oralSurgery;
    // Kinds 0 CD, 1 SD, 2 TP>=16, 3 TP<16: stored as the digits of the
    // ticked kinds in ascending order ("" for none); a stored text ticks
    // each kind whose digit it holds anywhere.
    std::array<bool, 4> dentureType{};
    std::optional<bool> advise;
    QVariant budget;
    QVariant impressionDate;
    QVariant insertDate;
    QVariant dentistInsertCode;
    QVariant dentistInsertName;
    QVariant cupCodeInsert;
    QVariant clinicNameInsert;
    QVariant recordDate;
    std::array<bool, 4> refundType{}; // the kinds claimed, coded as dentureType
    // Read only: no save writes them.
    QVariant birthDate;
    QVariant bookNumber;
    QVariant receiveDate;
};

// The 96 codes of an elderly tooth chart: for each of the 32 permanent
// teeth a root, a crown and a periodontal code, kept as typed.
class DentureChart {
public:
    enum class Family { Root, Crown, Perio };

    // The teeth in the order the chart is walked: 18 to 11, 28 to 21,
    // 38 to 31, 48 to 41.
    static const std::array<int, 32>& teeth();
    static bool isTooth(int tooth);
    // The column of a code. The letters do not stand for the families by
    // their initials: "C" holds the ROOT code, "R" the CROWN code, "P" the
    // periodontal code ("36C", "36R", "36P").
    static QString column(int tooth, Family family);

    // "" until set. A tooth outside the chart throws std::invalid_argument.
    QString code(int tooth, Family family) const;
    void setCode(int tooth, Family family, const QString& code);

    bool operator==(const DentureChart&) const = default;

private:
    static int index(int tooth, Family family);
    std::array<QString, 96> m_codes;
};

// The denture fitting cases (GeneralHistoryInsert) and elderly tooth charts
// (ToothExamination) of SystemControl, for the unit's denture window and the
// provincial office's correction window. A person has at most one live case
// (FlagDelete '1'; withdrawn cases may stand beside it) and one chart row.
// Each save and correction is one transaction; database failures throw
// Db::Error and leave nothing of the save stored.
class DentureRecords {
public:
    // The provincial office's correction window differs in two writes.
    struct Options {
        // A correction leaves Cup_CodeInsert and ClinicNameInsert as stored.
        bool correctionKeepsServiceUnit = false;
        // A new chart row gets no Cup_Code.
        bool newChartWithoutUnit = false;
        // A correction of a case or chart makes it unsent again
        // (ExportFlag 0) for the unit's next F2 and F3 export; the office
        // keeps the count the unit's file brought.
        bool correctionMakesUnsent = true;
        // A correction is the office's: it rewrites only a row whose values
        // change, keeps the chart's unit, recorder and record day, signs the
        // case's EditPerson (the set-up's responsible person without a
        // login), and stamps OfficeEditDate and the changed columns
        // (OfficeEditFields) on that row, pending (FlagEdit "0") for the
        // office's next national send.
        bool marksOfficeVersion = false;
    };
    static Options provincialCorrection();

    // Who writes, from where, on which day.
    struct Stamp {
        QVariant recorderName;
        QString cupCode; // the installation's unit code
        QDate today;
    };
    // The logged-in user, the installation's unit code and the clock's today.
    static Stamp current();

    enum class Outcome {
        Stored,               // the case and its chart are stored
        StoredChartRewritten, // a new case; the ID's existing chart row now holds the chart
        StoredWithoutChart,   // a correction whose ID has no chart row: the case only
        RefusedLiveCaseExists, // a save for an ID with a live case: nothing stored
        RefusedNoLiveCase,     // a correction for an ID without a live case: nothing stored
    };
    // Whether the case was stored (the window may confirm the save).
    static bool stored(Outcome outcome);

    DentureRecords() = default;
    explicit DentureRecords(Options options);

    // The first live case of an ID.
    std::optional<DentureCase> liveCase(const QString& pid) const;
    // The first live chart row of an ID; a code without a value reads as "".
    std::optional<DentureChart> liveChart(const QString& pid) const;

    // Adds the case as the ID's live case, and its chart: a new chart row,
    // or the ID's existing row (live or not) rewritten as a correction does
    // (unsent again where the options say so).
    Outcome add(const DentureCase& denture, const DentureChart& chart, const Stamp& stamp) const;

    // What a correction window showed of the record it looked up, before
    // the user changed anything.
    struct Shown {
        DentureCase denture;
        DentureChart chart;
    };

    // Rewrites the ID's live case with the correction marks (FlagEdit "0",
    // EditPerson, EditDate), and the ID's chart row when there is one; adds
    // no chart row. Withdrawal and year columns are kept, and the export
    // columns too except ExportFlag where the options make both unsent.
    // With `shown`, the office's correction writes only the columns whose
    // value the user changed from what the window showed: a value the
    // window could not show as stored (a column without a value, a
    // default) stays as it is.
    Outcome correct(const DentureCase& denture, const DentureChart& chart, const Stamp& stamp,
                    const Shown* shown = nullptr) const;

    // What a removal of an ID would take or took.
    struct Removal {
        bool liveCase = false;
        // A live chart row that a removal deletes: one never sent.
        bool liveChart = false;
        // The live case went out in an F2 already: a removal keeps it
        // withdrawn for the next F2 instead of deleting it.
        bool sent = false;
        // The live chart row went out in an F3 already. F3 carries no
        // withdrawal, so the office keeps it live: the unit keeps it too
        // rather than lose what the office still holds.
        bool chartKept = false;
        bool any() const { return liveCase || liveChart; }
    };
    // Whether the ID has a live case and a live chart row to remove.
    Removal removable(const QString& pid) const;
    // Removes the ID's first live case and first live chart row, in one
    // transaction; says which of the two were there. A case never sent is
    // deleted for good; one already sent stays withdrawn (FlagDelete "0",
    // DeletePerson and DeleteDate from the stamp) and unsent (ExportFlag 0),
    // so that the next F2 carries the withdrawal to the office. A chart row
    // never sent is deleted; one already sent stays as it is.
    Removal remove(const QString& pid, const Stamp& stamp) const;

    // Withdraws the ID's first live case at the office, keeping the row:
    // FlagDelete "0", DeletePerson (the office's signer) and DeleteDate,
    // OfficeEditDate and "FlagDelete" among OfficeEditFields; a case already
    // passed on is pending again (FlagEdit "0") for the next national F2.
    // Nothing else changes, the chart row included. False when the ID has
    // no live case.
    bool withdraw(const QString& pid, const Stamp& stamp) const;

private:
    static bool wasSent(const QSqlDatabase& conn, const char* table, const QVariant& rowid);
    Options m_options;
};
