#pragma once
#include <QDate>
#include <QSqlDatabase>
#include <QString>

namespace review {

// The closing of a reporting period: every school-programme row still open
// (ReportDate empty) is counted and stamped as closed today, and the counts
// are kept under the period's month name and year. A period is not a range
// of dates: it is whatever was open when it was closed.
class ReportingPeriod {
public:
    struct Totals {
        qint64 primary1 = 0; // open general histories of grade 1
        qint64 primary3 = 0; // of grade 3
        qint64 viviroz = 0;  // open sealing rows
    };

    struct Closing {
        Totals counted; // the rows this closing stamped
        Totals stored;  // the period's totals after it
        // The period was closed before: its totals grew by `counted`.
        bool addedToEarlier = false;
    };

    // Whether a period of this month name and year was closed before.
    static bool exists(const QSqlDatabase& db, const QString& month, const QString& year);

    // The counts a closing would store now.
    static Totals openCounts(const QSqlDatabase& db);

    // Counts the open rows, adds the period's row or adds the counts to its
    // totals (a second closing of a month only meets the rows recorded
    // since the first, so replacing would lose the first one's figures),
    // writes the payment of every unit whose paid sealings it counts, and
    // stamps ReportFlag "1" and ReportDate `today` on every open row of
    // GeneralHistory, ToothExamination and VivirozHistory, all in one
    // transaction, so that the rows counted are exactly the rows stamped.
    // Throws Db::Error; nothing is changed then.
    static Closing close(const QSqlDatabase& db, const QString& month, const QString& year, const QDate& today);

    // The period label of the payment rows: "ธันวาคม 2569".
    static QString payPeriod(const QString& month, const QString& year);

    // What the window says once a period is closed.
    static QString closedMessage(const QString& month, const QString& year, const Closing& closing);
};

} // namespace review
