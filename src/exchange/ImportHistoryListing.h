#pragma once
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVector>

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

    struct Listing {
        QVector<QVector<Row>> pages; // at least kMinimumPages, kRowsPerPage rows each
        qint64 rowCount = 0;
        // TotalA + TotalC of the listed rows of kinds "0", "1" and "2".
        qint64 generalHistory = 0;
        qint64 toothExamination = 0;
        qint64 sealant = 0;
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
    static QString kindText(const QString& importType);
    // "0", or the total with thousands separated.
    static QString totalText(qint64 total);

private:
    QSqlDatabase m_db;
};

} // namespace exchange
