#pragma once
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVector>

#include <array>
#include <optional>

// The provincial office's view of its import log: which files each unit
// sent, when, and how many records came in. Before every listing each log
// row's unit code is taken afresh from its file's name.
namespace exchange {

class ImportHistoryListing {
public:
    static constexpr int kRowsPerPage = 500;
    static constexpr int kMinimumPages = 5;
    static constexpr int kColumns = 10;

    // One listed log row: the grid's ten cells, column 0 empty.
    using Row = QStringList;

    // The kinds of unit file, each with its own cell text and total.
    enum Kind {
        GeneralHistory,   // D1
        ToothExamination, // D2
        Sealant,          // D3
        TreatmentPlan,    // D4
        ElderlyExam,      // F1
        DentureFitting,   // F2
        ElderlyTooth,     // F3
        KindCount
    };
    struct KindTexts {
        QString cell;       // the kind column
        QString totalLabel; // beside the kind's total box
        QString unit;       // after it
    };

    struct Listing {
        QVector<QVector<Row>> pages; // at least kMinimumPages, kRowsPerPage rows each
        qint64 rowCount = 0;
        // TotalA + TotalC of the listed rows of each kind.
        std::array<qint64, KindCount> totals{};
    };

    struct Counts {
        qint64 files = 0;
        qint64 days = 0;
    };

    explicit ImportHistoryListing(QSqlDatabase systemConfig);

    // The refusal before a listing, or empty when the choice is complete:
    // an option must be chosen, and for one unit an item of the combo.
    static QString choiceRefusal(bool allUnits, bool oneUnit, int unitIndex);
    static QString noResultMessage(const QString& comboText);

    // Sets every log row's Cup_Code to the code in its file's name, in one
    // transaction. Throws Db::Error (and then nothing is changed).
    void rewriteUnitCodes();

    // The log joined with the units, newest import first (the later-logged
    // row first within a day); all units, or the one of that code. Rows of
    // a unit missing from CupDetail are not listed.
    Listing list(const std::optional<QString>& unitCode) const;

    // Logged files and distinct import days, listed or not.
    Counts count(const std::optional<QString>& unitCode) const;

    static QStringList headings();
    static QVector<int> widthsInTwips();
    static QString pageCaption(int pageIndex);
    // The kind of a logged file, or -1. The log gives D3 and D4 files one
    // type; the file's name ends in its kind, as the reader was chosen.
    static int kindOf(const QString& importType, const QString& fileName);
    static const KindTexts& kindTexts(int kind);
    // "0", or the total with thousands separated.
    static QString totalText(qint64 total);

private:
    QSqlDatabase m_db;
};

} // namespace exchange
