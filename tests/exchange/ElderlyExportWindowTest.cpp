#include "ProgramFolderFixture.h"

#include "exchange/RegisterExchangeWindows.h"
#include "exchange/frmDentureExport.h"
#include "exchange/frmElderExamExport.h"
#include "exchange/frmMainDentureExport.h"
#include "platform/BuddhistDateEdit.h"
#include "platform/Clock.h"
#include "platform/Cp874.h"
#include "platform/Database.h"
#include "shell/MenuCommands.h"
#include "shell/ProgramState.h"
#include "shell/WindowRegistry.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

// The elderly export windows as the user meets them: opening by key, the
// examination export button, and what a refused or failed run leaves.
namespace {

const QDateTime kNow(QDate(2011, 5, 10), QTime(14, 7, 30));
const QString kName = QStringLiteral("Denture10701800012011510F1");

template <typename T>
T* child(QWidget* w, const char* name)
{
    T* c = w->findChild<T*>(QLatin1String(name));
    EXPECT_NE(c, nullptr) << name;
    return c;
}

QStringList filesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

} // namespace

class ElderlyExportWindowTest : public ProgramFolderFixture {
protected:
    void SetUp() override
    {
        ProgramFolderFixture::SetUp();
        setUpInstallation();
        Clock::setFixed(kNow);
        WindowRegistry::instance().clear();
        registerExchangeWindows();
    }

    void elder(const QString& pid, const QVariant& flag = 0, const QVariant& exportDate = QVariant())
    {
        Db::exec(controlDb(),
                 QStringLiteral("INSERT INTO GeneralHistory (PID, Name, CUP_Code, ExamDate, ExportFlag, ExportDate) "
                                "VALUES (?, 'นางมา ดี', '10701', '2011-05-02', ?, ?)"),
                 {pid, flag, exportDate});
    }
    QVariant valuec(const QString& query) const
    {
        const auto v = Db::scalar(controlDb(), query);
        return v ? *v : QVariant();
    }

    // The window a menu key opens at this installation, or null.
    QWidget* openByKey(const QString& key, bool office)
    {
        const MenuCommands::Action a = MenuCommands::resolve(key, office);
        if (a.kind != MenuCommands::Kind::Open)
            return nullptr;
        return WindowRegistry::instance().open(a.window);
    }

    frmElderExamExport* openExam()
    {
        return qobject_cast<frmElderExamExport*>(WindowRegistry::instance().open("frmElderExamExport"));
    }
    void press(QWidget* w) { QTest::mouseClick(child<QPushButton>(w, "cmdExportGeneralHistory"), Qt::LeftButton); }
    void deleteClosed() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
};

TEST_F(ElderlyExportWindowTest, KeysOpenTheirWindowsWhereTheyBelongAndReuseAnOpenOne)
{
    EXPECT_EQ(openByKey("keyMainDentureExport", false), nullptr);
    EXPECT_EQ(WindowRegistry::instance().find("frmMainDentureExport"), nullptr);
    for (bool office : {false, true}) {
        EXPECT_NE(qobject_cast<frmElderExamExport*>(openByKey("keyElderExamExport", office)), nullptr);
        EXPECT_NE(qobject_cast<frmDentureExport*>(openByKey("keyDentureExport", office)), nullptr);
    }
    auto* main = qobject_cast<frmMainDentureExport*>(openByKey("keyMainDentureExport", true));
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->windowTitle(), "ส่งออกข้อมูลการตรวจเชิงรุกให้Olvane");
    auto* tabs = child<QTabWidget>(main, "SSTab1");
    EXPECT_EQ(tabs->tabText(0), "ตรวจเชิงรุก");
    EXPECT_EQ(tabs->tabText(1), "ตรวจเชิงรับ");
    EXPECT_EQ(child<QTableWidget>(tabs->widget(0), "MSFlexGridAll")->parentWidget()->parentWidget()->parentWidget(),
              tabs);
    EXPECT_NE(child<QTableWidget>(tabs->widget(1), "MSFlexGridAllDenture"), nullptr);

    // Opened: today's date, no day chosen, the label hidden; used again
    // the key shows the same window as it was.
    QWidget* w = openByKey("keyElderExamExport", false);
    EXPECT_EQ(w->windowTitle(), "ส่งออกข้อมูลการตรวจสุขภาพช่องปากผู้สูงอายุ(ตรวจเชิงรุก)");
    EXPECT_EQ(child<QPushButton>(w, "cmdExportGeneralHistory")->text(), "ส่งออกข้อมูลการตรวจฟัน");
    EXPECT_TRUE(child<QLabel>(w, "lblWarning")->isHidden());
    auto* date = child<BuddhistDateEdit>(w, "DTPickerPayDate");
    EXPECT_EQ(date->date(), QDate(2011, 5, 10));
    date->setDate(QDate(2011, 4, 1));
    child<QLineEdit>(w, "txtDue")->setText("7");
    EXPECT_EQ(openByKey("keyElderExamExport", false), w);
    EXPECT_EQ(date->date(), QDate(2011, 4, 1));
    EXPECT_EQ(child<QLineEdit>(w, "txtDue")->text(), "7");
    EXPECT_EQ(child<QPushButton>(openByKey("keyDentureExport", false), "cmdExportGeneralHistory")->text(),
              "ส่งออกข้อมูลการใส่ฟัน");
}

TEST_F(ElderlyExportWindowTest, AnEmptyPeriodIsRefusedAndABlankPasses)
{
    elder("1000000000001");
    QPointer<frmElderExamExport> w = openExam();
    ASSERT_TRUE(w);
    w->show();
    QApplication::setActiveWindow(w);
    auto* due = child<QLineEdit>(w, "txtDue");
    due->clear();
    child<QPushButton>(w, "cmdChecking")->setFocus();
    press(w);
    ASSERT_EQ(boxes().calls().size(), 1);
    EXPECT_EQ(boxes().last(), QStringLiteral("กรุณากรอกงวดที่ส่งรายงาน   "));
    EXPECT_EQ(boxes().calls()[0].title, "คำเตือน");
    EXPECT_EQ(boxes().calls()[0].flags, Msg::OKOnly | Msg::Information);
    EXPECT_EQ(MsgResult, "1");
    EXPECT_TRUE(due->hasFocus());
    EXPECT_TRUE(filesIn(path("ExportDenture")).isEmpty());
    EXPECT_EQ(valuec("SELECT ExportFlag FROM GeneralHistory"), 0);
    deleteClosed();
    EXPECT_TRUE(w);

    // Two characters typed at most; a blank is a period.
    QTest::keyClicks(due, "123");
    EXPECT_EQ(due->text(), "12");
    due->clear();
    QTest::keyClicks(due, " ");
    boxes().clear();
    press(w);
    ASSERT_EQ(boxes().calls().size(), 1);
    EXPECT_TRUE(boxes().last().contains(QStringLiteral("งวดที่   ชื่อแฟ้ม ") + kName)) << boxes().last().toStdString();
}

TEST_F(ElderlyExportWindowTest, OnePendingRowIsSentMarkedAndTheWindowCloses)
{
    elder("1000000000001");
    elder("1000000000002", 1, "2011-04-01");
    QPointer<frmElderExamExport> w = openExam();
    ASSERT_TRUE(w);
    child<QLineEdit>(w, "txtDue")->setText("3");
    child<BuddhistDateEdit>(w, "DTPickerPayDate")->setDate(QDate(2011, 5, 9));
    // During the run (the window repaints once rows are found): the label
    // shows, the commands are off and closing is ignored.
    bool sawRun = false;
    QTimer::singleShot(0, w, [&] {
        sawRun = true;
        EXPECT_FALSE(child<QLabel>(w, "lblWarning")->isHidden());
        for (const char* name : {"cmdExportGeneralHistory", "cmdExportHistory", "cmdChecking", "cmdPatientHistoryExit"})
            EXPECT_FALSE(child<QPushButton>(w, name)->isEnabled()) << name;
        EXPECT_FALSE(w->close());
    });
    press(w);
    EXPECT_TRUE(sawRun);
    ASSERT_EQ(boxes().calls().size(), 1);
    EXPECT_EQ(boxes().last(), "ส่งออกข้อมูลตรวจสุขภาพช่องปากผู้สูงอายุ (ตรวจเชิงรุก) งวดที่ 3 ชื่อแฟ้ม " + kName
                                  + " เรียบร้อยแล้ว (ชื่อไฟล์+ปี+เดือน+วัน)");
    EXPECT_EQ(boxes().calls()[0].title, "ส่งออกข้อมูล");
    EXPECT_EQ(boxes().calls()[0].flags, Msg::OKOnly | Msg::Information);
    for (const char* folder : {"ExportDenture", "ExportDentureHistory"}) {
        QFile f(path(folder) + "/" + kName);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << folder;
        const QStringList lines = cp874::decode(f.readAll()).split("\r\n");
        ASSERT_EQ(lines.size(), 5) << folder; // four lines, each ended
        EXPECT_TRUE(lines[1].startsWith("1000000000001@")) << lines[1].toStdString();
        EXPECT_TRUE(lines[1].endsWith("@2/5/2554@0@@1@@@@@@10/5/2554@201105103@")) << lines[1].toStdString();
        EXPECT_EQ(lines[2], "");
        EXPECT_EQ(lines[3], "ส่งข้อมูลรวมทั้งสิ้น 1 ราย");
    }
    EXPECT_EQ(valuec("SELECT group_concat(ExportFlag || ' ' || ExportDate, ', ') FROM GeneralHistory"),
              "1 2011-05-09, 1 2011-04-01");
    deleteClosed();
    EXPECT_FALSE(w);
}

TEST_F(ElderlyExportWindowTest, NothingPendingClosesTheWindowWithoutAFile)
{
    elder("1000000000002", 1, "2011-04-01");
    QPointer<frmElderExamExport> w = openExam();
    // Opening said that nothing waits; the press says nothing more.
    ASSERT_EQ(boxes().calls().size(), 1);
    boxes().clear();
    child<QLineEdit>(w, "txtDue")->setText("3");
    press(w);
    EXPECT_TRUE(boxes().calls().isEmpty());
    EXPECT_TRUE(filesIn(path("ExportDenture")).isEmpty());
    deleteClosed();
    EXPECT_FALSE(w);
}

TEST_F(ElderlyExportWindowTest, AChosenDayIsSentAgain)
{
    elder("1000000000001", QVariant(), "2011-04-01");
    elder("1000000000002");
    QPointer<frmElderExamExport> w = openExam();
    w->chooseExportDate(QDate(2011, 4, 1));
    child<QLineEdit>(w, "txtDue")->setText("3");
    press(w);
    EXPECT_EQ(valuec("SELECT group_concat(ifnull(ExportFlag, 'null'), ', ') FROM GeneralHistory"), "1, 0");
    deleteClosed();
    EXPECT_FALSE(w);
    // Opened afresh: no day chosen.
    EXPECT_FALSE(openExam()->chosenExportDate().has_value());
}

TEST_F(ElderlyExportWindowTest, AFailedRunShowsTheErrorAndKeepsTheWindowAndTheEarlierFile)
{
    elder("1000000000001");
    for (const char* folder : {"ExportDenture", "ExportDentureHistory"}) {
        QFile f(path(folder) + "/" + kName);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("earlier\r\n");
    }
    QPointer<frmElderExamExport> w = openExam();
    child<QLineEdit>(w, "txtDue")->setText("3");

    Db::exec(controlDb(), "CREATE TRIGGER NoMark BEFORE UPDATE ON GeneralHistory BEGIN SELECT RAISE(ABORT, 'ล็อก'); END");
    press(w);
    ASSERT_EQ(boxes().calls().size(), 1);
    EXPECT_TRUE(boxes().last().startsWith(QStringLiteral("มีข้อผิดพลาดเกิดขึ้น\r\n")));
    EXPECT_TRUE(boxes().last().contains(QStringLiteral("ล็อก")));
    EXPECT_EQ(boxes().calls()[0].flags, Msg::OKOnly | Msg::Critical);
    EXPECT_EQ(valuec("SELECT ExportFlag FROM GeneralHistory"), 0);
    for (const char* folder : {"ExportDenture", "ExportDentureHistory"})
        EXPECT_EQ(filesIn(path(folder)), QStringList({kName})) << folder;
    deleteClosed();
    ASSERT_TRUE(w);
    EXPECT_TRUE(child<QPushButton>(w, "cmdPatientHistoryExit")->isEnabled());
    EXPECT_TRUE(child<QPushButton>(w, "cmdExportGeneralHistory")->isEnabled());

    // A missing folder: refused with its message.
    Db::exec(controlDb(), "DROP TRIGGER NoMark");
    ASSERT_TRUE(QDir(path("ExportDenture")).removeRecursively());
    boxes().clear();
    press(w);
    ASSERT_EQ(boxes().calls().size(), 1);
    EXPECT_TRUE(boxes().last().startsWith(QStringLiteral("ไม่พบโฟลเดอร์ "))) << boxes().last().toStdString();
    EXPECT_EQ(valuec("SELECT ExportFlag FROM GeneralHistory"), 0);
    deleteClosed();
    EXPECT_TRUE(w);

    // The close button closes it.
    QTest::mouseClick(child<QPushButton>(w, "cmdPatientHistoryExit"), Qt::LeftButton);
    deleteClosed();
    EXPECT_FALSE(w);
}
