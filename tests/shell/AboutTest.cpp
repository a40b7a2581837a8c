/*
 * Tests the about box: its texts, the start of the system information tool, the reading of
 * registry values, two labels that open report windows, and the payment preview. The registry, the
 * program launcher and the showing of frmReportS go through replaceable functions, which the
 * fixture and the tests exchange for their own; a started program then ends up in a list and a
 * message in boxes(). These replacements are global, so TearDown resets them before the base
 * fixture is torn down.
 */
#include "ProgramFolderFixture.h"

#include "platform/Registry.h"
#include "platform/SystemTool.h"
#include "shell/RegisterToolWindows.h"
#include "shell/WindowRegistry.h"
#include "shell/frmAbout.h"
#include "shell/frmReportS.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QMap>
#include <QPushButton>
#include <QPrintPreviewWidget>
#include <QTest>
#include <QTimer>

namespace {

const QString kFailure = QStringLiteral(" ขออภัย ขณะนี้ไม่สามารถรายงานข้อมูลระบบได้  ");
const QString kPathKey = QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools\\MSINFO");
// The two keys are used differently: PATH under kPathKey names the program itself, while MSINFO
// under this key names a folder, to which MSINFO32.EXE is added.
const QString kFolderKey = QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools Location");

class AboutTest : public ProgramFolderFixture {
protected:
    void SetUp() override
    {
        ProgramFolderFixture::SetUp();
        // The function captures this and reads launcherWorks at the moment of the call, so a test
        // can change the outcome without installing it again.
        SystemTool::setLauncher([this](const QString& program) {
            started.append(program);
            return launcherWorks;
        });
    }
    void TearDown() override
    {
        Registry::resetReader();
        // The launcher set in SetUp holds a pointer to this fixture and must not outlive it.
        SystemTool::resetLauncher();
        frmReportS::setShowHook({});
        WindowRegistry::instance().clear();
        ProgramFolderFixture::TearDown();
    }
    // A registry holding the given values under HKEY_LOCAL_MACHINE.
    void useRegistry(QMap<QString, Registry::Value> values)
    {
        // The map is captured by copy because the reader is called after useRegistry has returned.
        // Entries are named key|name; another root or an unknown name gives an empty optional,
        // which stands for a value that does not exist.
        Registry::setReader([values](quintptr root, const QString& key, const QString& name) -> std::optional<Registry::Value> {
            if (root != Registry::HKEY_LOCAL_MACHINE || !values.contains(key + QLatin1Char('|') + name))
                return std::nullopt;
            return values.value(key + QLatin1Char('|') + name);
        });
    }

    QStringList started;
    bool launcherWorks = true;
};

} // namespace

TEST_F(AboutTest, OpensFromTheRegistryAndSystemInfoFailsOnThisPlatform)
{
    registerToolWindows();
    QWidget* w = WindowRegistry::instance().open(QStringLiteral("frmAbout"));
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->windowTitle().contains(QStringLiteral("4.50")));
    EXPECT_EQ(w->findChild<QLabel*>(QStringLiteral("lblVersion"))->text(), QStringLiteral("Version: 4.50"));
    EXPECT_EQ(w->findChild<QPushButton*>(QStringLiteral("cmdOK"))->text(), QStringLiteral("ปิด"));
    for (int i = 0; i < 5; ++i)
        EXPECT_NE(w->findChild<QLabel*>(QStringLiteral("lblDescription_%1").arg(i)), nullptr) << i;

    SystemTool::resetLauncher(); // the real launcher: no registry values, nothing to start
    QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("cmdSysInfo")), Qt::LeftButton);
    ASSERT_EQ(boxes().calls().size(), 1);
    EXPECT_EQ(boxes().calls().first().prompt, kFailure);
    EXPECT_EQ(boxes().calls().first().flags, Msg::OKOnly);
    EXPECT_EQ(boxes().calls().first().title, Msg::programTitle());
    EXPECT_EQ(WindowRegistry::instance().find(QStringLiteral("frmAbout")), w); // the box stays open

    QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("cmdOK")), Qt::LeftButton);
    // Closing may finish in the event loop, so events run before the registry is asked again.
    QApplication::processEvents();
    EXPECT_EQ(WindowRegistry::instance().find(QStringLiteral("frmAbout")), nullptr);
}

TEST_F(AboutTest, SystemInfoPathsFromTheRegistry)
{
    const QString folder = this->folder();
    const QString tool = QDir(folder).filePath(QStringLiteral("MSINFO32.EXE"));
    struct Case {
        const char* name;
        QMap<QString, Registry::Value> values;
        bool toolExists;
        bool launches;
        QString expectStarted; // empty: the failure message
    };
    // The first value is started as it stands, even though the file does not exist. The folder
    // value counts only if MSINFO32.EXE is really in the folder, and then the joined path is
    // started. With no values the failure message comes although the tool file exists.
    const QList<Case> cases = {
        {"first value used without a check", {{kPathKey + "|PATH", {Registry::REG_SZ, QStringLiteral("/no/such/msinfo")}}},
         false, true, QStringLiteral("/no/such/msinfo")},
        {"first value whose start fails", {{kPathKey + "|PATH", {Registry::REG_SZ, QStringLiteral("/no/such/msinfo")}}},
         false, false, QString()},
        {"folder value with the tool in it", {{kFolderKey + "|MSINFO", {Registry::REG_SZ, folder}}}, true, true, tool},
        {"folder value without the tool", {{kFolderKey + "|MSINFO", {Registry::REG_SZ, folder}}}, false, true, QString()},
        {"no values", {}, true, true, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boxes().clear();
        started.clear();
        // The rounds share one folder, so a file made for an earlier case has to go first.
        QFile::remove(tool);
        if (c.toolExists) {
            QFile f(tool);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
        useRegistry(c.values);
        launcherWorks = c.launches;
        frmAbout about;
        about.StartSysInfo();
        // started is not looked at in a failing case: a launcher that returns false has still
        // noted the program it was given.
        if (c.expectStarted.isEmpty()) {
            EXPECT_EQ(boxes().last(), kFailure);
        } else {
            EXPECT_TRUE(boxes().calls().isEmpty());
            EXPECT_EQ(started, QStringList{c.expectStarted});
        }
    }
}

TEST_F(AboutTest, GetKeyValueReadsTextAndNumbers)
{
    // 1024 characters is the limit: this text is accepted whole, and one character more makes
    // GetKeyValue return false and empty the result.
    const QString full(1024, QLatin1Char('a'));
    useRegistry({
        {QStringLiteral("K|text"), {Registry::REG_SZ, QStringLiteral("C:\\x\\msinfo32.exe") + QChar(0)}},
        {QStringLiteral("K|full"), {Registry::REG_SZ, full}},
        {QStringLiteral("K|toolong"), {Registry::REG_SZ, full + QLatin1Char('b')}},
        {QStringLiteral("K|number"), {Registry::REG_DWORD, quint32(4000000000u)}},
        {QStringLiteral("K|binary"), {3, QByteArray("\x01\x02")}},
    });
    QString value = QStringLiteral("before");
    EXPECT_TRUE(frmAbout::GetKeyValue(Registry::HKEY_LOCAL_MACHINE, "K", "text", value));
    EXPECT_EQ(value, QStringLiteral("C:\\x\\msinfo32.exe")); // the closing NUL dropped
    EXPECT_TRUE(frmAbout::GetKeyValue(Registry::HKEY_LOCAL_MACHINE, "K", "full", value));
    EXPECT_EQ(value, full); // exactly 1024 characters, no NUL: all kept
    EXPECT_FALSE(frmAbout::GetKeyValue(Registry::HKEY_LOCAL_MACHINE, "K", "toolong", value));
    EXPECT_TRUE(value.isEmpty());
    // 4000000000 is above 2147483647, the largest signed 32-bit number, so the value must be
    // written as unsigned; read as signed it would come out negative.
    EXPECT_TRUE(frmAbout::GetKeyValue(Registry::HKEY_LOCAL_MACHINE, "K", "number", value));
    EXPECT_EQ(value, QStringLiteral("4000000000"));
    value = QStringLiteral("kept");
    EXPECT_TRUE(frmAbout::GetKeyValue(Registry::HKEY_LOCAL_MACHINE, "K", "binary", value));
    EXPECT_EQ(value, QStringLiteral("kept")); // another type leaves the text as it was
    EXPECT_FALSE(frmAbout::GetKeyValue(Registry::HKEY_LOCAL_MACHINE, "K", "missing", value));
    EXPECT_TRUE(value.isEmpty());
}

TEST_F(AboutTest, HiddenEntrancesOpenTheReportWindowsOnlyOnceRegistered)
{
    frmAbout about;
    about.show();
    auto* label = about.findChild<QLabel*>(QStringLiteral("lblProvincePay"));
    auto* picture = about.findChild<QLabel*>(QStringLiteral("Picture3"));
    EXPECT_EQ(label->text(), QStringLiteral("..."));
    // Nobody registered them: the clicks do nothing.
    QTest::mouseClick(label, Qt::LeftButton);
    QTest::mouseClick(picture, Qt::LeftButton);
    EXPECT_TRUE(boxes().calls().isEmpty());

    bool paymentWasModal = false;
    WindowRegistry::instance().add(QStringLiteral("frmReport"), [&]() -> QWidget* {
        auto* d = new QDialog;
        // The click does not return while the modal dialog runs, so the zero timer, which fires
        // inside the dialog's own loop, notes the state and closes it. Without the reject the test
        // would hang.
        QTimer::singleShot(0, d, [&, d] {
            paymentWasModal = d->isModal();
            d->reject();
        });
        return d;
    }, WindowRegistry::Show::Modal);
    WindowRegistry::instance().add(QStringLiteral("frmBkkReport"), [] { return new QWidget; });
    QTest::mouseClick(label, Qt::LeftButton);
    EXPECT_TRUE(paymentWasModal);
    QTest::mouseClick(picture, Qt::LeftButton);
    EXPECT_NE(WindowRegistry::instance().find(QStringLiteral("frmBkkReport")), nullptr);
}

TEST_F(AboutTest, PrintTotalPayReportPreviewsEveryPaymentRow)
{
    sql(QStringLiteral("INSERT INTO VivirozPayDetail (Province_Name, Cup_Code, Cup_Name, TotalTeeth, PayAmount) VALUES "
                       "('สงขลา', '10801', 'โรงพยาบาลคลองหอย', 120, 1800), ('สงขลา', '10802', 'โรงพยาบาลนาหม่อม', 10, 150)"));
    int previews = 0;
    // The hook looks at the window in place of a user. The counter proves that it ran at all,
    // since checks inside a hook that is not called cannot fail. 1800 + 150 gives the 1950 of the
    // total.
    frmReportS::setShowHook([&](frmReportS& w) {
        ++previews;
        EXPECT_EQ(w.windowTitle(), QStringLiteral("รายละเอียดราย Case"));
        EXPECT_DOUBLE_EQ(w.CRViewer91()->zoomFactor(), 1.2);
        ASSERT_TRUE(w.Report);
        EXPECT_EQ(w.Report->rowCount(), 2);
        EXPECT_DOUBLE_EQ(w.Report->total(QStringLiteral("PayAmount")), 1950);
    });
    frmAbout about;
    about.PrintTotalPayReport();

    // Without the table the preview still opens, with no rows.
    sql(QStringLiteral("DROP TABLE VivirozPayDetail"));
    frmReportS::setShowHook([&](frmReportS& w) {
        ++previews;
        ASSERT_TRUE(w.Report);
        EXPECT_EQ(w.Report->rowCount(), 0);
    });
    about.PrintTotalPayReport();
    EXPECT_EQ(previews, 2);
}
