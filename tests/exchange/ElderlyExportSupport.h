/*
 * Gives the elderly export tests a fixture that inserts rows, runs the export and reads back what
 * it left. A test describes a row with Fitting or Row, the fixture stores it in the control
 * database, and exporter() with options(), or a press in a window, sends it. The files are then
 * read with exported() and filesIn(), and the marks with column(). SetUp fixes the clock at 10 May
 * 2011, so the dates in names and marks are known in advance.
 */
#pragma once
#include "ProgramFolderFixture.h"

#include "exchange/DFile.h"
#include "exchange/ElderlyExport.h"
#include "exchange/RegisterExchangeWindows.h"
#include "platform/Clock.h"
#include "platform/Cp874.h"
#include "platform/Database.h"
#include "shell/WindowRegistry.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTest>

// Rows of the three elderly tables in the states the export runs tell
// apart, the files they leave, and the export windows driven as a user.
namespace elderlytest {

inline QByteArray readAll(const QString& file)
{
    // The marker text tells a missing file from an empty one in a failed comparison.
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
}

inline QStringList filesIn(const QString& folder)
{
    // Sorting by name lets tests compare against a fixed list. A folder that does not exist gives
    // an empty list.
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

// A national F2 file as the office's run leaves it in its history folder:
// the header of its run day, then a record line of the office's layout for
// each citizen ID with its FlagDelete ("1" live, "0" withdrawn).
inline void nationalF2Sent(const QString& historyFolder, const QString& name, const QDate& runDay,
                           const QList<std::pair<QString, QString>>& records)
{
    exchange::Installation office;
    office.cupCode = QStringLiteral("8000X");
    office.provinceCode = QStringLiteral("8000");
    QStringList lines{exchange::headerLine(exchange::elderlyKindF2Office(), office, runDay)};
    for (const auto& [pid, flagDelete] : records) {
        // Pieces that are not set stay empty. FlagDelete sits at index 39, the same place as in
        // the unit's record line.
        QStringList pieces(53);
        pieces[0] = pid;
        pieces[1] = QStringLiteral("นายชม ดี");
        pieces[39] = flagDelete;
        lines << pieces.join(QLatin1Char('@')) + QLatin1Char('@');
    }
    // The empty last entry makes the trailer end in a line break once the lines are joined.
    lines << QString() << exchange::trailerLine(exchange::elderlyKindF2Office(), records.size()) << QString();
    QFile f(QDir(historyFolder).filePath(name));
    // ASSERT leaves this function alone, so the calling test runs on after a failed open.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << name.toStdString();
    f.write(cp874::encode(lines.join(QStringLiteral("\r\n"))));
}

// A denture fitting in a given state.
struct Fitting {
    // Tests fill these fields by position, so their order must not change: {pid, 1, "9", "0"} sets
    // exportFlag, insert and flagEdit. An empty QVariant is stored as Null.
    QString pid;
    QVariant exportFlag = 0;
    QVariant insert{};
    QVariant flagEdit{};
    QString flagDelete = QStringLiteral("1");
    QVariant exportDate{};
    QVariant editDate{};
    QString unit = QStringLiteral("10701");
};

// An elder's examination or tooth chart in a given state.
struct Row {
    // There is no insert field here, so the third value by position is flagEdit, unlike in
    // Fitting.
    QString pid;
    QVariant exportFlag = 0;
    QVariant flagEdit{};
    QString flagDelete = QStringLiteral("1");
    QVariant exportDate{};
    QVariant editDate{};
    QString unit = QStringLiteral("10701");
};

} // namespace elderlytest

class ElderlyExportFixture : public ProgramFolderFixture {
protected:
    void SetUp() override
    {
        ProgramFolderFixture::SetUp();
        Clock::setFixed(QDateTime(QDate(2011, 5, 10), QTime(14, 7, 30)));
        // The registry is cleared before the export windows are registered, so each test starts
        // from the same set.
        WindowRegistry::instance().clear();
        registerExchangeWindows();
    }

    void sqlc(const QString& statement, const QVariantList& params = {}) const
    {
        try {
            Db::exec(controlDb(), statement, params);
        } catch (const Db::Error& e) {
            // A failed statement is recorded with its message and the test runs on, so later
            // checks may fail in its wake.
            ADD_FAILURE() << e.message().toStdString();
        }
    }
    QVariant valuec(const QString& query, const QVariantList& params = {}) const
    {
        const auto v = Db::scalar(controlDb(), query, params);
        return v ? *v : QVariant();
    }
    // The values of one column, row by row ("null" for Null).
    QString column(const QString& table, const QString& expression) const
    {
        // The inner query puts the rows in rowid order and the outer one joins them with commas,
        // as in "2,3,1". An expression built with || is Null as soon as one part is, and then
        // shows as null.
        return valuec(QStringLiteral("SELECT group_concat(ifnull(v, 'null'), ',') FROM (SELECT %1 AS v FROM %2 ORDER BY rowid)")
                          .arg(expression, table))
            .toString();
    }

    void fitting(const elderlytest::Fitting& f)
    {
        sqlc(QStringLiteral("INSERT INTO GeneralHistoryInsert (PID, Name, InsertDate, [Insert], Cup_CodeInsert, "
                            "ExportFlag, ExportDate, FlagDelete, FlagEdit, EditDate) "
                            "VALUES (?, 'นายชม ดี', '2011-05-03', ?, ?, ?, ?, ?, ?, ?)"),
             {f.pid, f.insert, f.unit, f.exportFlag, f.exportDate, f.flagDelete, f.flagEdit, f.editDate});
    }
    void elder(const elderlytest::Row& r)
    {
        sqlc(QStringLiteral("INSERT INTO GeneralHistory (PID, Name, Age, CUP_Code, ExamDate, ExportFlag, ExportDate, "
                            "FlagDelete, FlagEdit, EditDate) VALUES (?, 'นางมา ดี', 70, ?, '2011-05-02', ?, ?, ?, ?, ?)"),
             {r.pid, r.unit, r.exportFlag, r.exportDate, r.flagDelete, r.flagEdit, r.editDate});
    }
    void chart(const elderlytest::Row& r)
    {
        sqlc(QStringLiteral("INSERT INTO ToothExamination (PID, ExamDate, UserName, Cup_Code, [16C], ExportFlag, "
                            "ExportDate, FlagDelete, FlagEdit, EditDate) "
                            "VALUES (?, '2011-05-02', 'admin', ?, '1', ?, ?, ?, ?, ?)"),
             {r.pid, r.unit, r.exportFlag, r.exportDate, r.flagDelete, r.flagEdit, r.editDate});
    }

    exchange::ElderlyExport exporter() const
    {
        return exchange::ElderlyExport(mainDb(), controlDb(), path("ExportDenture"), path("ExportDentureHistory"));
    }
    exchange::ElderlyExportOptions options(const QString& period = QStringLiteral("3")) const
    {
        exchange::ElderlyExportOptions o;
        o.period = period;
        // F3 uses this date. The chosen day is left unset, which selects the pending rows.
        o.exportDate = Clock::today();
        return o;
    }
    // The text of a file written into the export folder.
    QString exported(const QString& name) const { return cp874::decode(elderlytest::readAll(path("ExportDenture/") + name)); }

    template <typename T>
    T* child(QWidget* w, const char* name)
    {
        // A missing child is reported here but still returned as null, so the name must match the
        // widget's object name.
        T* c = w->findChild<T*>(QLatin1String(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    void press(QWidget* w) { QTest::mouseClick(child<QPushButton>(w, "cmdExportGeneralHistory"), Qt::LeftButton); }
    // Closed windows are deleted through a posted event, and no event loop runs between the steps
    // of a test to deliver it. A QPointer to the window stays set until this call.
    void deleteClosed() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
};
