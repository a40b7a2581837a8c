/*
 * These tests drive the export window and the program's start against a folder whose databases
 * lack things the present program expects. The fixture gives the window registry a real QMdiArea
 * to open windows in, so the window's contents and its place on the screen can both be checked.
 * The tests that alter a database file or its layout close the connections before calling
 * Startup::Main, so the start opens the folder as it finds it.
 */
#include "ProgramFolderFixture.h"

#include "exchange/RegisterExchangeWindows.h"
#include "exchange/frmExport.h"
#include "platform/Clock.h"
#include "platform/Database.h"
#include "shell/ProgramState.h"
#include "shell/Startup.h"
#include "shell/WindowRegistry.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <QTableWidget>

#include <memory>

namespace {

class OlderProgramFolderTest : public ProgramFolderFixture {
protected:
    void SetUp() override
    {
        ProgramFolderFixture::SetUp();
        setUpInstallation();
        Clock::setFixed(QDateTime(QDate(2011, 5, 4), QTime(9, 5, 30)));
        area = std::make_unique<QMdiArea>();
        area->resize(1100, 760);
        area->show();
        WindowRegistry::instance().clear();
        // The registry gets a plain pointer while the fixture keeps ownership, so the area has to
        // outlive its use there.
        WindowRegistry::instance().setMdiArea(area.get());
        registerExchangeWindows();
    }
    void TearDown() override
    {
        WindowRegistry::instance().clear();
        // The registry lets go of the area before reset() destroys it; the other order would leave
        // it with a dangling pointer.
        WindowRegistry::instance().setMdiArea(nullptr);
        area.reset();
        ProgramFolderFixture::TearDown();
    }
    void pupils(int count)
    {
        // The loop number is padded to twelve digits behind a 1, so each pupil has a distinct
        // 13-digit PID: i = 2 gives 1000000000002.
        for (int i = 0; i < count; ++i)
            sql(QStringLiteral("INSERT INTO GeneralHistory (PID, ExamDate, PatientName, School, years, ExportFlag, "
                               "FlagDelete) VALUES (?, '2011-05-02', 'ด.ช. หนึ่ง', 'โรงเรียนวัด', '2554', 0, '1')"),
                {QStringLiteral("1%1").arg(i, 12, 10, QLatin1Char('0'))});
    }

    std::unique_ptr<QMdiArea> area;
};

} // namespace

TEST_F(OlderProgramFolderTest, AFolderOfAnEarlierBuildExportsAfterOneStart)
{
    // SystemConfig without the period counter, SystemControl an empty file.
    sql(QStringLiteral("DROP TABLE MaxNumber"));
    pupils(3);
    // The file is replaced on disk, so no connection may still hold the old one.
    Db::closeAll();
    const QString control = path(QStringLiteral("SystemControl"));
    ASSERT_TRUE(QFile::remove(control));
    QFile empty(control);
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();

    Startup::Main();

    auto* w = qobject_cast<frmExport*>(WindowRegistry::instance().open(QStringLiteral("frmExport")));
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(boxes().prompts().isEmpty()) << boxes().prompts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(w->findChild<QLineEdit*>(QStringLiteral("txtDue"))->text(), QStringLiteral("1"));
    EXPECT_EQ(w->findChild<QTableWidget*>(QStringLiteral("MSFlexGridAll"))->rowCount(), 3);
    EXPECT_EQ(value(QStringLiteral("SELECT GeneralMaxNumber FROM MaxNumber")).toInt(), 1);
}

TEST_F(OlderProgramFolderTest, TheExportWindowOpensCentredWithEveryColumnInView)
{
    pupils(40); // enough rows for a vertical scroll bar
    auto* w = qobject_cast<frmExport*>(WindowRegistry::instance().open(QStringLiteral("frmExport")));
    ASSERT_NE(w, nullptr);
    QApplication::processEvents();
    auto* sub = WindowRegistry::subWindowOf(w);
    ASSERT_NE(sub, nullptr);
    const QSize room = area->viewport()->size();
    const QRect g = sub->geometry();
    // QRect::right() is left + width - 1, hence the extra 1: in a room of 1000, a window at 100 of
    // width 800 has right() 899 and 100 free on both sides. An odd remainder may differ by one.
    EXPECT_LE(std::abs(g.left() - (room.width() - g.right() - 1)), 1) << g.left() << " " << g.width();
    EXPECT_LE(std::abs(g.top() - (room.height() - g.bottom() - 1)), 1) << g.top() << " " << g.height();

    auto* grid = w->findChild<QTableWidget*>(QStringLiteral("MSFlexGridAll"));
    ASSERT_EQ(grid->columnCount(), 14);
    EXPECT_TRUE(grid->verticalScrollBar()->isVisible());
    // A maximum of 0 means there is nothing to scroll sideways, even with the vertical bar taking
    // its share of the width.
    EXPECT_EQ(grid->horizontalScrollBar()->maximum(), 0);
}

TEST_F(OlderProgramFolderTest, AnElderlyFileOfAnEarlierBuildGainsTheOfficesMarkAtTheStart)
{
    const QStringList tables{"GeneralHistory", "GeneralHistoryInsert", "ToothExamination"};
    const auto hasMark = [this](const QString& table) {
        return Db::scalar(controlDb(), QStringLiteral("SELECT count(*) FROM pragma_table_info(?) WHERE name = "
                                                      "'OfficeEditDate'"),
                          {table})
                   ->toInt()
            == 1;
    };
    for (const QString& table : tables) {
        Db::exec(controlDb(), QStringLiteral("ALTER TABLE %1 DROP COLUMN OfficeEditDate").arg(table));
        ASSERT_FALSE(hasMark(table)) << table.toStdString();
    }
    Db::exec(controlDb(), QStringLiteral("INSERT INTO GeneralHistoryInsert (PID, Name) VALUES ('3100100777018', 'เดิม')"));
    Db::closeAll();

    // Twice: the second start finds the column and changes nothing.
    for (int start = 0; start < 2; ++start) {
        Startup::Main();
        for (const QString& table : tables)
            EXPECT_TRUE(hasMark(table)) << table.toStdString();
    }
    // In SQL, text joined to NULL is NULL, so quote() turns the missing value into the word NULL.
    // The result shows both that the old row survived and that its new column is empty.
    EXPECT_EQ(Db::scalar(controlDb(), QStringLiteral("SELECT Name || quote(OfficeEditDate) FROM GeneralHistoryInsert"))
                  ->toString(),
              QStringLiteral("เดิมNULL"));
}
