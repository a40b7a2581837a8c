/*
 * Tests the shell's main window: its menu against the stored one, start-up with set-up and login,
 * the dispatch of menu keys, the login gate before protected windows, and closing. The fixture
 * fills the WindowRegistry with the shell's windows and with counting stubs, then builds the
 * window. A typical test writes the installation, prepares the answers for modal windows, calls
 * xMenu1_ItemClick with a key, and checks which windows are open and which boxes were shown. Modal
 * answers must be prepared before the call that opens the modal window, since that call does not
 * return until it closes. The last test, for fitInside, needs no window at all.
 */
#include "ShellWindowTesting.h"

#include "platform/Clock.h"
#include "shell/MDIfrmNewMenu.h"
#include "shell/MainMenuTable.h"
#include "shell/MenuCommands.h"
#include "shell/RegisterShellWindows.h"
#include "shell/SharedRoutines.h"
#include "shell/WindowRegistry.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>

#include <functional>
#include <map>

namespace {

// One menu item flattened to a row, so that the menu as built, the table it is built from and the
// stored list can be compared as plain lists. Level 0 is a title in the menu bar; a separator has
// the caption "-" and an empty key.
struct MenuRow {
    int level;
    QString key;
    QString caption;
    QString description;
    // QList's comparison calls this for each pair of rows, so a change in any of the four fields,
    // even in trailing blanks, makes the lists differ.
    bool operator==(const MenuRow& o) const
    {
        return level == o.level && key == o.key && caption == o.caption && description == o.description;
    }
};

// Lets GoogleTest print the rows when two lists differ. It is found through the argument's type,
// so it must stay in the namespace of MenuRow.
std::ostream& operator<<(std::ostream& os, const MenuRow& r)
{
    return os << r.level << " " << r.key.toStdString() << " [" << r.caption.toStdString() << "] ["
              << r.description.toStdString() << "]";
}

// The stored menu, item for item.
const QList<MenuRow>& storedMenu()
{
    // The order is that of a walk through the menu: an item's children follow it directly, one
    // level deeper. So keyRandomo at level 2 is followed by keyRandom, keyAuditRecord and
    // keyAuditResult at level 3, and keyAdhesive at level 2 closes that group.
    static const QList<MenuRow> rows{
        {0, "keyAddItem", "บันทึก   ", ""},
        {1, "keyInput", "ข้อมูลการเคลือบหลุมร่องฟัน", "ข้อมูลนำส่งเพื่อขอรับค่าพาหนะ"},
        {1, "", "-", ""},
        {1, "keyNewUser", "ข้อมูลผู้ใช้งาน", "บันทึกผู้มีสิทธิใช้งานระบบ"},
        {0, "keyReport", "ส่งออก   ", ""},
        {1, "keyExamination", "ข้อมูลการเคลือบหลุมร่องฟัน", ""},
        {1, "", "-", ""},
        {1, "keyReExport", "ส่งออกข้อมูลใหม่ทั้งหมด", ""},
        {0, "keyChecko", "ตรวจสอบ   ", ""},
        {1, "keyCheck", "ข้อมูลการเคลือบหลุมร่องฟัน", ""},
        {1, "", "-", ""},
        {1, "keyOperate", "ตรวจสอบผลการปฏิบัติงาน", ""},
        {1, "", "-", ""},
        {1, "keyCompare", "เปรียบเทียบข้อมูล", ""},
        {1, "", "-", ""},
        {1, "keySchool", "ตรวจสอบผลงานรายโรงเรียน", ""},
        {0, "", "วิเคราะห์   ", ""},
        {1, "keyAnalysisCheck", "ผลการตรวจฟัน", ""},
        {0, "keyPassword", "รหัสผ่าน     ", ""},
        {1, "keyChangePassword", "เปลี่ยนรหัสผ่าน", "เปลี่ยนรหัสผ่านผู้ใช้งานระบบ"},
        {0, "keySystem", "จัดการระบบ       ", ""},
        {1, "keyInitial", "บันทึกการใช้งานเบื้องต้น", ""},
        {1, "", "-", ""},
        {1, "keyExit", "ปิดโปรแกรม", "เลิกการทำงานและปิดโปรแกรม"},
        {0, "keyMainCup", "สสจ...      ", ""},
        {1, "keyImport", "นำเข้าข้อมูลจาก CUP", ""},
        {1, "", "-", ""},
        {1, "keyEditData", "แก้ไขข้อมูล", ""},
        {1, "", "-", ""},
        {1, "keyChecking", "ตรวจสอบผลงาน", ""},
        {1, "keyGoal", "บันทึกเป้าหมายราย CUP", ""},
        {1, "", "-", ""},
        {1, "keyTarget", "ผลงานราย CUP", ""},
        {1, "", "-", ""},
        {1, "", "สุ่มตรวจสอบข้อมูล", ""},
        {2, "keyRandomo", "สุ่มตรวจสอบข้อมูลการ Viviroz", ""},
        {3, "keyRandom", "สุ่มข้อมูล", ""},
        {3, "keyAuditRecord", "บันทึกผลการ Audit", ""},
        {3, "keyAuditResult", "ตรวจสอบผลการ Audit", ""},
        {2, "keyAdhesive", "สุ่มตรวจสอบการติดแน่น", ""},
        {3, "keyRandom2", "สุ่มข้อมูล", ""},
        {3, "keyAdH1", "บันทึกผลการติดแน่น", ""},
        {3, "keyAdH2", "ตรวจสอบการติดแน่น", ""},
        {1, "keyImportHistory", "ประวัติการนำเข้าข้อมูล", ""},
        {1, "", "-", ""},
        {1, "keyMainCupExport", "ส่งออกข้อมูลให้Olvane", ""},
    };
    return rows;
}

// Appends the items in menu order, each one before its submenu, and goes one level deeper for each
// submenu. The list is added to, not cleared, so the caller hands in an empty one.
void walk(const QList<QAction*>& actions, int level, QList<MenuRow>& out)
{
    for (QAction* a : actions) {
        // An action carries its menu key as the object name. A separator's own text is replaced by
        // "-" to match the mark the table uses.
        out.append({level, a->objectName(), a->isSeparator() ? QStringLiteral("-") : a->text(), a->statusTip()});
        if (a->menu())
            walk(a->menu()->actions(), level + 1, out);
    }
}

const QStringList officeOnlyKeys{"keyEditData", "keyMainCupExport", "keyImport", "keyImportHistory", "keyChecking",
                                 "keyGoal", "keyTarget", "keyRandom", "keyAuditRecord", "keyAuditResult",
                                 "keyRandom2", "keyAdH1", "keyAdH2", "keyInsertEdit", "keyCheckingDenture",
                                 "keyMainDentureExport", "keyNationalExport", "keyEditDataUpdate", "keyCompareData",
                                 "keyRandomQuanliry", "keyHeadQuaterRandom", "keyProvincePay"};

// Keys that open their window without a login, with the window each must open at a unit. SetUp
// registers a stub for each name here and DispatcherAtAUnit clicks each key, so a new entry is
// covered by adding it once. The gated keys, such as keyNewUser, and keyExamination, whose effect
// depends on the installation, have tests of their own.
const std::map<QString, QString> anyInstallation{
    {"keyInput", "frmViviroz"},         {"keyReExport", "frmNewExport"},
    {"keyCheck", "frmChecking"},        {"keyOperate", "frmOperate"},
    {"keyCompare", "frmCheckDataD1D2"}, {"keySchool", "frmSchoolCheck"},
    {"keyAnalysisCheck", "frmAnalysis"}, {"keyCompact", "frmCompact"},
    {"keyDateAdjust", "frmDateAdjust"}, {"keyElderyData", "frmElderlyExam"},
    {"keyDenture", "frmDenture"},       {"keyPatientList", "frmPatientList"},
    {"keyFollowUP", "frmFollow"},       {"keyElderExamExport", "frmElderExamExport"},
    {"keyDentureExport", "frmDentureExport"}, {"keyChangePassword", "frmChangePassword"},
};

// Keys that open a window at a provincial office and do nothing at a unit, not even show a box.
// Two of the windows can be reached by other keys as well: frmViviroz also by keyInput, and
// frmExport also by keyExamination at a unit.
const std::map<QString, QString> officeOnly{
    {"keyEditData", "frmViviroz"},          {"keyMainCupExport", "frmExport"},
    {"keyImport", "frmCmdlg"},              {"keyImportHistory", "frmImportHistory"},
    {"keyChecking", "frmCupChecking"},      {"keyGoal", "frmGoal"},
    {"keyTarget", "frmTarget"},             {"keyRandom", "frmRandom"},
    {"keyAuditRecord", "frmAuditRecord"},   {"keyAuditResult", "frmAuditResult"},
    {"keyRandom2", "frmRandomOne"},         {"keyAdH1", "frmAuditRecordOne"},
    {"keyAdH2", "frmAuditResultOne"},       {"keyInsertEdit", "frmDentureEdit"},
    {"keyCheckingDenture", "frmCupCheckingDenture"}, {"keyMainDentureExport", "frmMainDentureExport"},
    {"keyEditDataUpdate", "frmEditDataUpdate"},
    {"keyNationalExport", "frmMainCupExport"},
    {"keyCompareData", "frmCompareData"},
    {"keyProvincePay", "frmReport"},
    {"keyRandomQuanliry", "frmRandomQuanliry"},
    {"keyHeadQuaterRandom", "frmHeadQuaterRandom"},
};

// Shown before the login window of a gated item; noRight comes after a login that was accepted but
// lacks the administrator's right.
const QString gateWarning = QStringLiteral(" ใช้งานได้เฉพาะผู้ได้รับอนุญาตเท่านั้น !!!       ");
const QString noRight = QStringLiteral("ท่านไม่มีสิทธิใช้งาน !!");

class MainWindowTest : public ProgramFolderFixture {
protected:
    // The registry is one instance for the whole process, so it is emptied before it is filled.
    // The main window is built last, when its windows and the end handler are already in place.
    void SetUp() override
    {
        ProgramFolderFixture::SetUp();
        auto& registry = WindowRegistry::instance();
        registry.clear();
        // The shell's real windows first; the stubs below stand in for the
        // windows these tests only count.
        registerShellWindows();
        QStringList names{"frmAbout", "frmEncrypt", "frmExport"};
        for (const auto& [key, name] : anyInstallation)
            names << name;
        for (const auto& [key, name] : officeOnly)
            names << name;
        // frmExport and frmViviroz occur more than once in the list. That does no harm, as each
        // registration of a name brings the same factory.
        for (const QString& name : names)
            registry.add(name, [this, name] {
                // Counts creations, not clicks: showing a window that is already open leaves the
                // number as it is. The name is captured by value because the factory outlives the
                // loop.
                ++created[name];
                return new QWidget;
            });
        // Takes the place of really ending the program, which would take the test process with it,
        // and counts the calls instead.
        MDIfrmNewMenu::setEndProgramHandler([this] { ++ended; });
        window = std::make_unique<MDIfrmNewMenu>();
    }

    // Undoes SetUp in reverse. The opened windows close while the main window still exists, and
    // the counting handler stays in force until the main window is destroyed. Handler and
    // factories hold a pointer to this fixture, so both must be gone before it is.
    void TearDown() override
    {
        WindowRegistry::instance().closeAll();
        window.reset();
        MDIfrmNewMenu::resetEndProgramHandler();
        WindowRegistry::instance().clear();
        ProgramFolderFixture::TearDown();
    }

    bool isOpen(const QString& name) { return WindowRegistry::instance().find(name) != nullptr; }

    // The password is encrypted with the key the login window uses, so loginWith can log this user
    // in. The admin flag sets AdminRight, the right on which the gated items depend.
    void addUser(const QString& name, const QString& password, bool admin)
    {
        sql(QStringLiteral("INSERT INTO BasicData (UserName, UserID, UserRight, AdminRight, Password) "
                           "VALUES (?, '1', ?, ?, ?)"),
            {name, admin ? QStringLiteral("ผู้ดูแลระบบ") : QStringLiteral("ผู้ใช้"), admin ? 1 : 0,
             EncryptText(password, passwordKey())});
    }

    // Puts three rows into each table: FlagDelete NULL, empty, and "0". The first two count as not
    // live and the third as withdrawn, so deadRows() gives "2/1 2/1 2/1" afterwards.
    // VivirozHistory is filled apart because its patient column has another name.
    void seedDeadRows()
    {
        for (const char* table : {"GeneralHistory", "ToothExamination"}) {
            sql(QStringLiteral("INSERT INTO %1 (PID, FlagDelete) VALUES ('1', NULL)").arg(QLatin1String(table)));
            sql(QStringLiteral("INSERT INTO %1 (PID, FlagDelete) VALUES ('2', '')").arg(QLatin1String(table)));
            sql(QStringLiteral("INSERT INTO %1 (PID, FlagDelete) VALUES ('3', '0')").arg(QLatin1String(table)));
        }
        sql(QStringLiteral("INSERT INTO VivirozHistory (PatientPID, FlagDelete) VALUES ('1', NULL)"));
        sql(QStringLiteral("INSERT INTO VivirozHistory (PatientPID, FlagDelete) VALUES ('2', '')"));
        sql(QStringLiteral("INSERT INTO VivirozHistory (PatientPID, FlagDelete) VALUES ('3', '0')"));
    }

    // Rows per table that are not live, and those withdrawn ("0").
    QString deadRows()
    {
        // Gives one "not live/withdrawn" pair per table, parted by blanks, so a single comparison
        // covers all three tables. NULL needs its own condition in the query, since a comparison
        // with '' is never true for it.
        QStringList out;
        for (const char* table : {"GeneralHistory", "ToothExamination", "VivirozHistory"})
            out << value(QStringLiteral("SELECT count(*) FROM %1 WHERE FlagDelete = '' OR FlagDelete IS NULL")
                             .arg(QLatin1String(table)))
                       .toString()
                + QLatin1Char('/')
                + value(QStringLiteral("SELECT count(*) FROM %1 WHERE FlagDelete = '0'").arg(QLatin1String(table)))
                      .toString();
        return out.join(QLatin1Char(' '));
    }

    ModalGuard guard;
    // Creations by window name. Asking for a name that was never created adds it with 0, so a map
    // that is not empty does not mean that a window was made.
    std::map<QString, int> created;
    int ended = 0;
    // Held by pointer so that TearDown can destroy it at a chosen moment, before the handler and
    // the registry are reset.
    std::unique_ptr<MDIfrmNewMenu> window;
};

TEST_F(MainWindowTest, MenuIsTheStoredMenuWithTheAddedItems)
{
    // Compares in two steps: the built menu must equal the whole table, and the rows of the table
    // marked as stored must equal the list above. An added item may therefore stand anywhere
    // without disturbing the second check, as long as the stored items keep their order.
    QList<MenuRow> built;
    walk(window->menuBar()->actions(), 0, built);

    QList<MenuRow> expected;
    for (const MainMenuItem& item : mainMenuItems())
        expected.append({item.level, item.key, item.caption, item.description});
    EXPECT_EQ(built, expected);

    QList<MenuRow> stored;
    // The built rows are taken by the table's index, which fits only while both lists run in step,
    // as the check above demands. value() gives an empty row past the end, so a menu that is too
    // short shows up as a difference rather than a crash.
    for (int i = 0; i < mainMenuItems().size(); ++i)
        if (mainMenuItems().at(i).stored)
            stored.append(built.value(i));
    EXPECT_EQ(stored, storedMenu());

    // The added items: the tools under the system menu, the elderly menu.
    QStringList added;
    // Separators have no key and are left out, so this compares the added keys and their order but
    // not the lines between them.
    for (const MainMenuItem& item : mainMenuItems())
        if (!item.stored && !item.key.isEmpty())
            added << item.key;
    EXPECT_EQ(added, (QStringList{"keyCompact", "keyDateAdjust", "keyEncrypt", "keyRandomQuanliry",
                                  "keyHeadQuaterRandom", "keyNationalExport",
                                  "keyEditDataUpdate", "keyCompareData", "keyProvincePay", "keyElderly", "keyElderyData",
                                  "keyDenture", "keyInsertEdit", "keyPatientList", "keyFollowUP",
                                  "keyCheckingDenture", "keyElderExamExport", "keyDentureExport",
                                  "keyMainDentureExport"}));
    // The QMenu carries the same key as the action that opens it, which is why it can be found by
    // that name.
    auto* system = window->findChild<QMenu*>(QStringLiteral("keySystem"));
    ASSERT_NE(system, nullptr);
    QStringList systemKeys;
    for (QAction* a : system->actions())
        if (!a->isSeparator())
            systemKeys << a->objectName();
    // The three added tools stand between the stored items keyInitial and keyExit, so the exit
    // stays last.
    EXPECT_EQ(systemKeys, (QStringList{"keyInitial", "keyCompact", "keyDateAdjust", "keyEncrypt", "keyExit"}));

    // The provincial windows' added items follow the office menu's stored
    // items, in their fixed order.
    auto* office = window->findChild<QMenu*>(QStringLiteral("keyMainCup"));
    ASSERT_NE(office, nullptr);
    QStringList officeKeys;
    for (QAction* a : office->actions())
        if (!a->isSeparator() && !a->objectName().isEmpty())
            officeKeys << a->objectName();
    // The last five are the final stored item, keyMainCupExport, and the four added after it. Only
    // the menu's own items are gathered, not those of its submenus.
    ASSERT_GE(officeKeys.size(), 5);
    EXPECT_EQ(officeKeys.mid(officeKeys.size() - 5), (QStringList{"keyMainCupExport", "keyNationalExport",
                                                                  "keyEditDataUpdate", "keyCompareData", "keyProvincePay"}));
}

TEST_F(MainWindowTest, StatusBarVersionLabelAndAbout)
{
    // The clock has to be fixed before the window is built. That is why a fresh one is used here:
    // the fixture's window was built in SetUp.
    Clock::setFixed(QDateTime(QDate(2011, 5, 4), QTime(10, 0)));
    MDIfrmNewMenu fresh;
    fresh.show();
    // The year is that of the Buddhist era, 2011 + 543 = 2554, and day and month have no leading
    // zeros.
    EXPECT_EQ(fresh.statusPanel(2), QStringLiteral("4/5/2554"));
    // The function is not told which window to write to; with the fixture's window also alive, the
    // text must arrive in the fresh one.
    setMainStatusPanel(3, QStringLiteral("ข้อมูลผู้ใช้"));
    EXPECT_EQ(fresh.statusPanel(3), QStringLiteral("ข้อมูลผู้ใช้"));

    auto* label = child<QLabel>(&fresh, "Label1");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), QStringLiteral("V4.50"));
    // Clicked twice to show that the second click reuses the open window: the count below stays at
    // 1.
    QTest::mouseClick(label, Qt::LeftButton);
    QTest::mouseClick(label, Qt::LeftButton);
    EXPECT_EQ(created["frmAbout"], 1);
}

TEST_F(MainWindowTest, F10OrAltAloneOpensTheFirstTitleAndAltWithAKeyDoesNot)
{
    window->show();
    // Without an active window the keys would not be handled as they are in use.
    QApplication::setActiveWindow(window.get());
    QMenuBar* bar = window->menuBar();
    QWidget* w = window.get();
    // Whether the keys opened the first title's list; it is closed again.
    const auto opens = [&](const std::function<void()>& keys) {
        keys();
        auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        // Both must hold: the first title is the active one, and the popup on screen is that
        // title's own list. With no popup open the pointer is null and the result is false.
        const bool opened = bar->activeAction() == bar->actions().first() && popup == bar->actions().first()->menu();
        // A popup left open would still be found by the next call and make it report true,
        // whatever its keys did.
        if (popup)
            popup->close();
        return opened;
    };
    EXPECT_TRUE(opens([&] { QTest::keyClick(w, Qt::Key_F10); }));
    EXPECT_TRUE(opens([&] {
        QTest::keyPress(w, Qt::Key_Alt, Qt::AltModifier);
        QTest::keyRelease(w, Qt::Key_Alt);
    }));
    // The S pressed while Alt is down makes Alt part of a key combination, so its release must not
    // open the menu.
    EXPECT_FALSE(opens([&] {
        QTest::keyPress(w, Qt::Key_Alt, Qt::AltModifier);
        QTest::keyClick(w, Qt::Key_S, Qt::AltModifier);
        QTest::keyRelease(w, Qt::Key_Alt);
    }));
    // Shift+F10 is the usual key for a context menu, so it must be left alone.
    EXPECT_FALSE(opens([&] { QTest::keyClick(w, Qt::Key_F10, Qt::ShiftModifier); }));
}

TEST_F(MainWindowTest, FirstStartWithSetUpCompletedRunsWithoutLogin)
{
    // The driver is set before MDIForm_Load, which waits in the set-up window until that closes.
    // Within it the order matters as well: the province is searched first, and the unit is then
    // picked from the resulting list.
    driveModal(QStringLiteral("frmInitialSetup"), [](QDialog* d) {
        auto* province = child<QComboBox>(d, "cmbProvince");
        province->setEditText(QStringLiteral("สงขลา"));
        click(d, "cmdSearch");
        child<QComboBox>(d, "cmbCUP")->setCurrentIndex(1);
        QTest::keyClicks(child<QLineEdit>(d, "txtUserName"), QStringLiteral("Somchai"));
        click(d, "cmdRecord");
    });
    ASSERT_TRUE(window->MDIForm_Load());

    EXPECT_EQ(window->windowTitle(),
              QStringLiteral("โปรแกรมบันทึกข้อมูลโครงการYorvent สำหรับ CUP โรงพยาบาลนาหม่อม จังหวัดสงขลา"));
    EXPECT_EQ(CupCode, QStringLiteral("10802"));
    EXPECT_EQ(CupName, QStringLiteral("โรงพยาบาลนาหม่อม"));
    EXPECT_EQ(ProvinceCode, QStringLiteral("9000"));
    // Set-up completed at the first start is followed by no login, so the status stays 0 and no
    // recorder is named.
    EXPECT_EQ(LoginStatus, 0);
    EXPECT_TRUE(RecorderName.toString().isEmpty());
    // The folder ends with a slash, so a file name can be appended directly.
    EXPECT_EQ(AppFolder, folder() + QLatin1Char('/'));
    // Set-up may show boxes of its own after the warning, so only the first one is looked at.
    ASSERT_GE(boxes().calls().size(), 1);
    EXPECT_EQ(boxes().calls().first().prompt,
              QStringLiteral("ท่านเข้าใช้ระบบครั้งแรก กรุณากรอกข้อมูลสำคัญเพื่อติดตั้งระบบก่อน !!!    "));
    EXPECT_EQ(boxes().calls().first().flags, Msg::OKOnly | Msg::Critical);
    EXPECT_EQ(boxes().calls().first().title, QStringLiteral("คำเตือน"));
}

TEST_F(MainWindowTest, FirstStartWithSetUpClosedEndsTheProgram)
{
    driveModal(QStringLiteral("frmInitialSetup"), [](QDialog* d) { click(d, "cmdExit"); });
    EXPECT_FALSE(window->MDIForm_Load());
    // The two boxes are the warning of the first start and then the refusal, after which the load
    // returns false.
    ASSERT_EQ(boxes().calls().size(), 2);
    EXPECT_EQ(boxes().last(), QStringLiteral("ท่านยังไม่กรอกข้อมูลสำคัญ ไม่สามารถเข้าใช้ระบบได้     "));
    EXPECT_EQ(boxes().calls().last().title, QStringLiteral("ติดตั้งระบบ"));
    EXPECT_EQ(boxes().calls().last().flags, Msg::OKOnly | Msg::Information);
    // Here the answer to the box does end up in MsgResult, while the login window leaves that
    // variable alone.
    EXPECT_EQ(MsgResult, QStringLiteral("1"));
}

TEST_F(MainWindowTest, StartAtAUnitAsksForALogin)
{
    setUpInstallation(QStringLiteral("10701"), QStringLiteral("8000"));
    // Cleared so that the check at the end proves that the start itself reads the code from the
    // stored installation.
    CupCode.clear();
    loginWith(QStringLiteral("admin"), QStringLiteral("admin"));
    ASSERT_TRUE(window->MDIForm_Load());
    EXPECT_EQ(window->windowTitle(),
              QStringLiteral("โปรแกรมบันทึกข้อมูลโครงการYorvent สำหรับ CUP โรงพยาบาลบ้านนาเดิม จังหวัดนครศรีธรรมราช"));
    EXPECT_EQ(LoginStatus, 1);
    EXPECT_EQ(RecorderName.toString(), QStringLiteral("admin"));
    EXPECT_EQ(CupCode, QStringLiteral("10701"));
}

TEST_F(MainWindowTest, StartAtAnOfficeSetsTheOfficeStatusAndCancelEnds)
{
    // The code "8000X" makes this installation a provincial office. The same accepted login that
    // gives status 1 at a unit must give 3 here.
    setUpInstallation(QStringLiteral("8000X"), QStringLiteral("8000"));
    loginWith(QStringLiteral("admin"), QStringLiteral("admin"));
    ASSERT_TRUE(window->MDIForm_Load());
    EXPECT_EQ(LoginStatus, 3);

    // A second window repeats the start on the same installation. Cancelling makes the load return
    // false and replaces the office status 3 with 99.
    MDIfrmNewMenu again;
    cancelLogin();
    EXPECT_FALSE(again.MDIForm_Load());
    EXPECT_EQ(LoginStatus, 99);
}

TEST_F(MainWindowTest, DispatcherAtAUnit)
{
    setUpInstallation(QStringLiteral("10701"), QStringLiteral("8000"));
    // No login is prepared here: at a unit these keys must fall through without a window, a box or
    // a gate.
    for (const auto& [key, name] : officeOnly)
        window->xMenu1_ItemClick(key);
    EXPECT_TRUE(created.empty() || std::all_of(created.begin(), created.end(), [](auto& p) { return p.second == 0; }));
    EXPECT_TRUE(boxes().calls().isEmpty());

    for (const auto& [key, name] : anyInstallation) {
        window->xMenu1_ItemClick(key);
        EXPECT_TRUE(isOpen(name)) << key.toStdString();
    }
    // Tried apart from the map because the same key shows a message at an office instead of
    // opening the window.
    window->xMenu1_ItemClick(QStringLiteral("keyExamination"));
    EXPECT_TRUE(isOpen(QStringLiteral("frmExport")));

    // Titles and heads do nothing, except the office menu at a unit.
    for (const char* key : {"keyAddItem", "keyReport", "keyChecko", "keyPassword", "keySystem", "keyRandomo",
                            "keyAdhesive", "", "keyElderly", "unknown"})
        window->xMenu1_ItemClick(QLatin1String(key));
    EXPECT_TRUE(boxes().calls().isEmpty());
    auto* mainCup = window->findChild<QMenu*>(QStringLiteral("keyMainCup"));
    ASSERT_NE(mainCup, nullptr);
    // Opening the office menu is what brings up the message. The signal is sent by hand, which has
    // the same effect on its receivers without a popup on the screen.
    emit mainCup->aboutToShow();
    ASSERT_EQ(boxes().calls().size(), 1);
    EXPECT_EQ(boxes().last(), QStringLiteral("ใช้งานได้เฉพาะสำนักงานสาธารณสุขจังหวัดเท่านั้น        "));
    EXPECT_EQ(boxes().calls().last().flags, Msg::OKOnly | Msg::Critical);
    // Stays 0 at a unit; the same clicks at an office set it to 3.
    EXPECT_EQ(UnitLevel, 0);
}

TEST_F(MainWindowTest, DispatcherAtAnOfficeSharesInstances)
{
    setUpInstallation(QStringLiteral("8000X"), QStringLiteral("8000"));
    for (const auto& [key, name] : officeOnly) {
        window->xMenu1_ItemClick(key);
        EXPECT_TRUE(isOpen(name)) << key.toStdString();
    }
    EXPECT_EQ(UnitLevel, 3);
    // Kept to compare the instances later: keyEditData opened frmViviroz, and keyInput must come
    // back to that same window instead of making another.
    QWidget* viviroz = WindowRegistry::instance().find(QStringLiteral("frmViviroz"));
    QWidget* exportWindow = WindowRegistry::instance().find(QStringLiteral("frmExport"));
    window->xMenu1_ItemClick(QStringLiteral("keyInput"));
    window->xMenu1_ItemClick(QStringLiteral("keyMainCupExport"));
    EXPECT_EQ(WindowRegistry::instance().find(QStringLiteral("frmViviroz")), viviroz);
    EXPECT_EQ(WindowRegistry::instance().find(QStringLiteral("frmExport")), exportWindow);
    EXPECT_EQ(created["frmViviroz"], 1);
    EXPECT_EQ(created["frmExport"], 1);
    EXPECT_TRUE(boxes().calls().isEmpty());

    // The counterpart of the unit's case: at an office the title of the office menu gives no
    // message.
    window->xMenu1_ItemClick(QStringLiteral("keyMainCup"));
    EXPECT_TRUE(boxes().calls().isEmpty());
    window->xMenu1_ItemClick(QStringLiteral("keyExamination"));
    ASSERT_EQ(boxes().calls().size(), 1);
    EXPECT_EQ(boxes().last(), MenuCommands::examinationAtOfficeMessage());
    // Pins the run of blanks and the line break inside the message, which are easily lost when the
    // text is edited.
    EXPECT_TRUE(boxes().last().contains(QStringLiteral("เท่านั้น            \r\n หาก สสจ.")));
    EXPECT_EQ(boxes().calls().last().flags, Msg::OKOnly | Msg::Information);

    // A closed window is loaded afresh by the next click.
    WindowRegistry::instance().closeAll();
    // Lets the events left over from closing run before the next click looks for the window.
    QApplication::processEvents();
    window->xMenu1_ItemClick(QStringLiteral("keyEditData"));
    EXPECT_EQ(created["frmViviroz"], 2);
}

TEST_F(MainWindowTest, ChangeOfInstallationCountsAtTheNextClick)
{
    // The installation is changed directly in the table while the window stays open. Each click
    // must therefore read the code anew: 10701 refuses keyImport, 8000X opens its window, and
    // 10702 refuses keyGoal.
    setUpInstallation(QStringLiteral("10701"), QStringLiteral("8000"));
    window->xMenu1_ItemClick(QStringLiteral("keyImport"));
    EXPECT_FALSE(isOpen(QStringLiteral("frmCmdlg")));
    sql(QStringLiteral("UPDATE InitialSetup SET Cup_Code = '8000X'"));
    window->xMenu1_ItemClick(QStringLiteral("keyImport"));
    EXPECT_TRUE(isOpen(QStringLiteral("frmCmdlg")));
    sql(QStringLiteral("UPDATE InitialSetup SET Cup_Code = '10702'"));
    window->xMenu1_ItemClick(QStringLiteral("keyGoal"));
    EXPECT_FALSE(isOpen(QStringLiteral("frmGoal")));
}

TEST_F(MainWindowTest, GateAcceptedOpensTheWindowForAnAdministrator)
{
    setUpInstallation(QStringLiteral("10701"), QStringLiteral("8000"));
    loginWith(QStringLiteral("admin"), QStringLiteral("admin"));
    window->xMenu1_ItemClick(QStringLiteral("keyNewUser"));
    EXPECT_TRUE(isOpen(QStringLiteral("frmBasicData")));
    // The warning comes first; the login's own box about the right password follows it.
    EXPECT_EQ(boxes().calls().first().prompt, gateWarning);
    EXPECT_EQ(boxes().calls().first().flags, Msg::OKOnly | Msg::Critical);
    EXPECT_FALSE(boxes().prompts().contains(noRight));
    EXPECT_EQ(window->statusPanel(3), QStringLiteral("ข้อมูลผู้ใช้"));

    // The login has to be prepared again, since the gate asks at each gated item and does not rely
    // on the login just accepted.
    loginWith(QStringLiteral("admin"), QStringLiteral("admin"));
    window->xMenu1_ItemClick(QStringLiteral("keyEncrypt"));
    EXPECT_EQ(created["frmEncrypt"], 1);
}

TEST_F(MainWindowTest, GateRefusesAUserWithoutTheRight)
{
    setUpInstallation(QStringLiteral("10701"), QStringLiteral("8000"));
    addUser(QStringLiteral("nurse"), QStringLiteral("n1"), false);
    // The password is right, so the login itself succeeds and names the recorder. It is the
    // missing right that keeps the window shut, which is why RecorderName is "nurse" at the end.
    loginWith(QStringLiteral("nurse"), QStringLiteral("n1"));
    window->xMenu1_ItemClick(QStringLiteral("keyInitial"));
    EXPECT_FALSE(isOpen(QStringLiteral("frmInitialSetup")));
    EXPECT_EQ(boxes().last(), noRight);
    EXPECT_EQ(RecorderName.toString(), QStringLiteral("nurse"));
}

TEST_F(MainWindowTest, GateCancelledOrClosedOpensNothingWhateverTheLoginBefore)
{
    setUpInstallation(QStringLiteral("10701"), QStringLiteral("8000"));
    // An administrator logged in before.
    loginWith(QStringLiteral("admin"), QStringLiteral("admin"));
    // This first pass leaves an administrator's rights in the globals. The windows are then closed
    // and the boxes cleared, so that what follows is judged on its own.
    window->xMenu1_ItemClick(QStringLiteral("keyNewUser"));
    WindowRegistry::instance().closeAll();
    QApplication::processEvents();
    boxes().clear();

    // Closed with the close box: the earlier administrator's rights do not count.
    driveModal(QStringLiteral("frmUserPasswordSave"), [](QDialog* d) { d->close(); });
    window->xMenu1_ItemClick(QStringLiteral("keyInitial"));
    EXPECT_FALSE(isOpen(QStringLiteral("frmInitialSetup")));
    // Comparing the whole list shows that nothing came after the warning, neither a message from
    // the login nor the one about the missing right.
    EXPECT_EQ(boxes().prompts(), QStringList{gateWarning});

    boxes().clear();
    cancelLogin();
    window->xMenu1_ItemClick(QStringLiteral("keyNewUser"));
    EXPECT_FALSE(isOpen(QStringLiteral("frmBasicData")));
    EXPECT_EQ(boxes().prompts(), QStringList{gateWarning});
}

TEST_F(MainWindowTest, GateAtAnOfficeKeepsTheOfficeStatus)
{
    setUpInstallation(QStringLiteral("8000X"), QStringLiteral("8000"));
    // The office status is in force before the gate is tried. An accepted login by itself sets 1,
    // so finding 3 afterwards shows that the gate kept or restored it.
    ASSERT_EQ(LoginStatus, 3);
    loginWith(QStringLiteral("admin"), QStringLiteral("admin"));
    window->xMenu1_ItemClick(QStringLiteral("keyNewUser"));
    EXPECT_TRUE(isOpen(QStringLiteral("frmBasicData")));
    EXPECT_EQ(LoginStatus, 3);
    EXPECT_EQ(RecorderName.toString(), QStringLiteral("admin"));
}

TEST_F(MainWindowTest, ExitAsksThenMakesRowsLiveAndEnds)
{
    setUpInstallation(QStringLiteral("10701"), QStringLiteral("8000"));
    seedDeadRows();
    // The answer is queued before the click, because the box takes it as soon as it is shown.
    // Cancel must leave both the program and the rows as they were.
    boxes().queue(Msg::Cancel);
    window->xMenu1_ItemClick(QStringLiteral("keyExit"));
    EXPECT_EQ(ended, 0);
    EXPECT_EQ(deadRows(), QStringLiteral("2/1 2/1 2/1"));
    EXPECT_EQ(boxes().last(), QStringLiteral("ท่านต้องการปิดโปรแกรมใช่หรือไม่        "));
    EXPECT_EQ(boxes().calls().last().title, QStringLiteral("เลิกการทำงาน ?"));
    EXPECT_EQ(boxes().calls().last().flags, Msg::OKCancel | Msg::Information);

    // A marker to show that the answer to the exit question is not written to this variable.
    MsgResult = QStringLiteral("x");
    boxes().queue(Msg::OK);
    window->xMenu1_ItemClick(QStringLiteral("keyExit"));
    EXPECT_EQ(ended, 1);
    // The two rows per table with NULL or an empty flag have become live, while the withdrawn one
    // with "0" keeps its flag.
    EXPECT_EQ(deadRows(), QStringLiteral("0/1 0/1 0/1"));
    EXPECT_EQ(MsgResult, QStringLiteral("x"));
}

TEST_F(MainWindowTest, CloseBoxMakesRowsLive)
{
    setUpInstallation(QStringLiteral("10701"), QStringLiteral("8000"));
    seedDeadRows();
    window->show();
    // Closing the window directly must tidy the rows just as the menu's exit does, but without
    // calling the end handler, so the count below stays 0.
    window->close();
    EXPECT_EQ(deadRows(), QStringLiteral("0/1 0/1 0/1"));
    EXPECT_EQ(ended, 0);
}

} // namespace

TEST_F(MainWindowTest, OpensInsideTheScreensFreeAreaWhereverItWasLeft)
{
    // The available area leaves out what the desktop keeps for itself, such as a taskbar, so it
    // can be smaller than the screen. The cases are built from it to hold on a screen of any size.
    const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
    struct Case {
        const char* where;
        QRect geometry;
    };
    // Bottom or side off the screen, above it, and larger than it.
    const Case cases[] = {
        {"bottom off", QRect(room.left() + 40, room.bottom() - 150, 700, 500)},
        {"right off", QRect(room.right() - 100, room.top() + 10, 600, 400)},
        {"above and left", QRect(room.left() - 300, room.top() - 200, 600, 400)},
        {"larger", QRect(room.left(), room.top(), room.width() + 200, room.height() + 300)},
    };
    for (const Case& c : cases) {
        MDIfrmNewMenu fresh;
        // The geometry is set before the window is shown, as if restored from an earlier session;
        // the correction has to come with the showing.
        fresh.setGeometry(c.geometry);
        fresh.show();
        QApplication::processEvents();
        // The frame is checked, not just the content, so the title bar must be within reach too.
        // In the "larger" case this can hold only if the window was shrunk as well as moved.
        EXPECT_TRUE(room.contains(fresh.frameGeometry())) << c.where;
    }
}

TEST(FitInside, MovesAndShrinksAFrameIntoTheRoom)
{
    // The room starts at y = 30 and is 970 high, so its lower edge is at 1000 and its right edge
    // at 1280. A top other than 0 catches code that moves a frame to the screen's corner instead
    // of the room's.
    const QRect room(0, 30, 1280, 970);
    struct Case {
        QRect frame;
        QRect fitted;
    };
    // Second case: 600 + 600 = 1200 passes the lower edge, so the top becomes 1000 - 600 = 400.
    // Third: 900 + 800 = 1700 passes the right edge, so the left becomes 1280 - 800 = 480, and the
    // top rises from 0 to 30. Fourth: 1400 by 1200 is cut to 1280 by 970 and set on the room's
    // corner. The size changes only where the frame does not fit.
    const Case cases[] = {
        {QRect(100, 100, 800, 600), QRect(100, 100, 800, 600)}, // inside: unchanged
        {QRect(100, 600, 800, 600), QRect(100, 400, 800, 600)}, // bottom off: moved up
        {QRect(900, 0, 800, 600), QRect(480, 30, 800, 600)},    // right and top off
        {QRect(-50, 100, 1400, 1200), QRect(0, 30, 1280, 970)}, // larger: the whole room
    };
    for (const Case& c : cases)
        EXPECT_EQ(fitInside(c.frame, room), c.fitted) << c.frame.x() << "," << c.frame.y();
}
