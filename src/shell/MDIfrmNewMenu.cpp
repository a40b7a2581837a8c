/*
 * Runs the main window: it builds the menu from a table, lets the program start after the set-up
 * and login checks, and turns each menu key into a window, a message or the program's end.
 * MDIForm_Load() fills the shared unit variables, and later clicks go through xMenu1_ItemClick(),
 * which reads the office mode afresh. LoginStatus is how the login dialog reports back: 1 means
 * accepted, and this code sets 3 for a provincial office. The free functions at the end reach the
 * window through a global pointer.
 */
#include "shell/MDIfrmNewMenu.h"

#include "platform/Clock.h"
#include "platform/MenuBarKeys.h"
#include "platform/MessageBox.h"
#include "platform/ThaiDate.h"
#include "shell/Installation.h"
#include "shell/MainMenuTable.h"
#include "shell/MenuCommands.h"
#include "shell/ProgramState.h"
#include "shell/SharedRoutines.h"
#include "shell/WindowRegistry.h"
#include "shell/frmInitialSetup.h"
#include "shell/frmUserPasswordSave.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QMdiArea>
#include <QMenuBar>
#include <QPointer>
#include <QStatusBar>
#include <QStyle>

namespace {

QPointer<MDIfrmNewMenu> g_instance;

// An empty handler means that endProgram() leaves the event loop with code 0.
MDIfrmNewMenu::EndProgram& endHandler()
{
    static MDIfrmNewMenu::EndProgram handler;
    return handler;
}

const QString warningTitle = QStringLiteral("คำเตือน");

} // namespace

MDIfrmNewMenu::MDIfrmNewMenu(QWidget* parent)
    : QMainWindow(parent)
    , m_area(new QMdiArea(this))
{
    setObjectName(QStringLiteral("MDIfrmNewMenu"));
    setWindowTitle(QStringLiteral("โปรแกรมบันทึกข้อมูลการเคลือบหลุมร่องฟัน ตามโครงการYorvent"));
    m_area->setObjectName(QStringLiteral("mdiArea"));
    setCentralWidget(m_area);
    WindowRegistry::instance().setMdiArea(m_area);
    buildMenu();
    buildStatusBar();
    resize(1024, 700);
    g_instance = this;
}

MDIfrmNewMenu::~MDIfrmNewMenu()
{
    // A window built later has replaced the pointer, and the end of an earlier one must not
    // unregister it.
    if (g_instance == this)
        g_instance = nullptr;
}

MDIfrmNewMenu* MDIfrmNewMenu::instance()
{
    return g_instance.data();
}

void MDIfrmNewMenu::buildMenu()
{
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("xMenu1"));
    const auto& items = mainMenuItems();
    // The menu last opened at each level, where a row of level n hangs under menus[n - 1]. The
    // table must therefore list a parent before its children, start at level 0, and have menu
    // heads at levels 0 to 3 only.
    QMenu* menus[4] = {nullptr, nullptr, nullptr, nullptr};
    const QIcon icon = style()->standardIcon(QStyle::SP_FileDialogDetailedView);

    for (int i = 0; i < items.size(); ++i) {
        const MainMenuItem& item = items.at(i);
        // A row heads a menu when it is a title or when the next row lies deeper. With levels 0,
        // 1, 2, 1 the first two rows become menus and the last two become commands.
        const bool heads = item.level == 0 || (i + 1 < items.size() && items.at(i + 1).level > item.level);
        QAction* action = nullptr;
        if (heads) {
            QMenu* menu = item.level == 0 ? bar->addMenu(item.caption) : menus[item.level - 1]->addMenu(item.caption);
            menu->setObjectName(item.key);
            menus[item.level] = menu;
            action = menu->menuAction();
            const QString key = item.key;
            // Opening a title or a sub-menu head reaches the dispatcher too.
            connect(menu, &QMenu::aboutToShow, this, [this, key] { xMenu1_ItemClick(key); });
        } else if (item.caption == QLatin1String("-")) {
            action = menus[item.level - 1]->addSeparator();
        } else {
            action = menus[item.level - 1]->addAction(item.caption);
            const QString key = item.key;
            connect(action, &QAction::triggered, this, [this, key] { xMenu1_ItemClick(key); });
        }
        action->setObjectName(item.key);
        action->setStatusTip(item.description);
        action->setProperty("menuLevel", item.level);
        action->setProperty("menuKey", item.key);
        action->setProperty("menuDescription", item.description);
        if (item.icon)
            action->setIcon(icon);
    }

    new MenuBarKeys(bar);

    m_version = new QLabel(QStringLiteral("V4.50"), bar);
    m_version->setObjectName(QStringLiteral("Label1"));
    m_version->setCursor(Qt::PointingHandCursor);
    m_version->setContentsMargins(8, 0, 8, 0);
    // A QLabel has no click signal, so eventFilter() turns the mouse release into Label1_Click().
    m_version->installEventFilter(this);
    bar->setCornerWidget(m_version, Qt::TopRightCorner);
}

void MDIfrmNewMenu::buildStatusBar()
{
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar"));
    for (int i = 0; i < 3; ++i) {
        m_panels[i] = new QLabel(bar);
        m_panels[i]->setObjectName(QStringLiteral("StatusBar_%1").arg(i + 1));
        m_panels[i]->setFrameShape(QFrame::Panel);
        m_panels[i]->setFrameShadow(QFrame::Sunken);
        m_panels[i]->setContentsMargins(4, 0, 4, 0);
        // The third panel has the stretch and takes the width the other two leave.
        bar->addWidget(m_panels[i], i == 2 ? 1 : 0);
    }
    m_panels[0]->setText(QStringLiteral("INS"));
    m_panels[1]->setText(ThaiDate::shortDate(Clock::today()));
}

// Panels count from 1 to 3; text for another number is dropped, and statusPanel() answers such a
// number with an empty string.
void MDIfrmNewMenu::setStatusPanel(int panel, const QString& text)
{
    if (panel >= 1 && panel <= 3)
        m_panels[panel - 1]->setText(text);
}

QString MDIfrmNewMenu::statusPanel(int panel) const
{
    return panel >= 1 && panel <= 3 ? m_panels[panel - 1]->text() : QString();
}

void MDIfrmNewMenu::setEndProgramHandler(EndProgram handler)
{
    endHandler() = std::move(handler);
}

void MDIfrmNewMenu::resetEndProgramHandler()
{
    endHandler() = nullptr;
}

void MDIfrmNewMenu::endProgram()
{
    if (endHandler())
        endHandler()();
    else
        QCoreApplication::exit(0);
}

// Returns false when no installation row exists even after the set-up dialog, or when the login is
// not accepted; the unit variables are then left as they were. A first set-up skips the login, so
// LoginStatus keeps its earlier value unless the unit is an office.
bool MDIfrmNewMenu::MDIForm_Load()
{
    auto row = Installation::read();
    if (!row) {
        MsgResult = QString::number(
            Msg::box(QStringLiteral("ท่านเข้าใช้ระบบครั้งแรก กรุณากรอกข้อมูลสำคัญเพื่อติดตั้งระบบก่อน !!!    "),
                     Msg::OKOnly | Msg::Critical, warningTitle));
        {
            // The inner scope destroys the dialog before the row is read again. The row alone
            // decides whether the set-up succeeded, not the result of exec().
            frmInitialSetup setup(this);
            setup.exec();
        }
        row = Installation::read();
        if (!row) {
            MsgResult = QString::number(Msg::box(QStringLiteral("ท่านยังไม่กรอกข้อมูลสำคัญ ไม่สามารถเข้าใช้ระบบได้     "),
                                                 Msg::OKOnly | Msg::Information, QStringLiteral("ติดตั้งระบบ")));
            return false;
        }
        // No login after a first set-up: RecorderName stays empty until a
        // user logs in through an administrator command.
        setWindowTitle(Installation::mainCaption(*row));
    } else {
        setWindowTitle(Installation::mainCaption(*row));
        // Cleared first, so that a value left from before cannot pass for an accepted login.
        LoginStatus = 0;
        runLogin();
        if (LoginStatus != 1)
            return false;
    }
    ProvinceCode = row->Province_Code;
    CupCode = row->Cup_Code;
    CupName = row->Cup_Name;
    // Must come after the login check, because 3 replaces the 1 that the check looks for.
    if (Installation::isOfficeCode(row->Cup_Code))
        LoginStatus = 3;
    AppFolder = QDir(ProgramState::programFolder()).path() + QLatin1Char('/');
    return true;
}

void MDIfrmNewMenu::runLogin()
{
    frmUserPasswordSave login(this);
    login.exec();
}

// Menus about to open arrive here as well as chosen commands, so opening a title also costs a
// database read. The decision is made in MenuCommands::resolve(); the switch carries it out.
void MDIfrmNewMenu::xMenu1_ItemClick(const QString& key)
{
    // The provincial mode is read from the database at every click, so that
    // a change of the installation counts from the next click on.
    UnitLevel = Installation::isProvincialOffice() ? 3 : 0;
    const MenuCommands::Action action = MenuCommands::resolve(key, UnitLevel == 3);

    switch (action.kind) {
    case MenuCommands::Kind::Nothing:
        break;
    case MenuCommands::Kind::Open:
        WindowRegistry::instance().open(action.window);
        break;
    case MenuCommands::Kind::AdministratorGate:
        administratorGate(action.window);
        break;
    case MenuCommands::Kind::OfficeOnlyMessage:
        Msg::box(MenuCommands::examinationAtOfficeMessage(), Msg::OKOnly | Msg::Information, warningTitle);
        break;
    case MenuCommands::Kind::UnitMessage:
        Msg::box(MenuCommands::mainCupAtUnitMessage(), Msg::OKOnly | Msg::Critical, warningTitle);
        break;
    case MenuCommands::Kind::Exit:
        if (Msg::box(MenuCommands::exitQuestion(), Msg::OKCancel | Msg::Information, QStringLiteral("เลิกการทำงาน ?"))
            == Msg::OK) {
            // Needed before the end, because QCoreApplication::exit() leaves the event loop
            // without sending this window a close event, and closeEvent() is the other place that
            // does this.
            MenuCommands::makeRowsLive();
            endProgram();
        }
        break;
    }
}

// Asks for a fresh login at each use, even when somebody is logged in, and opens the window if
// that user has the administrator right.
void MDIfrmNewMenu::administratorGate(const QString& window)
{
    Msg::box(MenuCommands::gateWarning(), Msg::OKOnly | Msg::Critical, warningTitle);
    // A login closed with its close box must not pass on the rights of the
    // login before it.
    LoginStatus = 0;
    runLogin();
    // Taken before the status may become 3 below; tested afterwards, an accepted login at an
    // office would look refused.
    const bool accepted = LoginStatus == 1;
    // At a provincial office the status stays the office's, whatever the
    // outcome: the sealant window reads it.
    if (UnitLevel == 3)
        LoginStatus = 3;
    if (!accepted)
        return;
    // A right that is empty or not a number converts to 0 and is refused with the message.
    if (UserAdminRight.toInt() == 1)
        WindowRegistry::instance().open(window);
    else
        Msg::box(MenuCommands::noRightMessage(), Msg::OKOnly | Msg::Critical, warningTitle);
}

void MDIfrmNewMenu::Label1_Click()
{
    WindowRegistry::instance().open(QStringLiteral("frmAbout"));
}

void MDIfrmNewMenu::MDIForm_Unload()
{
    MenuCommands::makeRowsLive();
}

// The rows are made live before the registry closes the other windows, and the close is accepted
// without a question.
void MDIfrmNewMenu::closeEvent(QCloseEvent* event)
{
    MDIForm_Unload();
    WindowRegistry::instance().closeAll();
    event->accept();
}

bool MDIfrmNewMenu::event(QEvent* event)
{
    // The base class goes first, so that the geometry read below is the one after the event; its
    // answer is also what is returned.
    const bool handled = QMainWindow::event(event);
    switch (event->type()) {
    case QEvent::Show:
        // Wherever the window manager or a size from before would put it,
        // the main window opens inside the screen's free area.
        m_placing = true;
        keepInsideScreen(this);
        break;
    case QEvent::Move:
    case QEvent::Resize:
        // Show starts the placing, and the moves and resizes that follow correct it until the
        // frame is known. After that the user may drag the window partly off the screen; the next
        // Show starts the placing again.
        if (m_placing) {
            keepInsideScreen(this);
            // Framed: the title bar's height is known and counted now.
            if (frameGeometry() != geometry())
                m_placing = false;
        }
        break;
    default:
        break;
    }
    return handled;
}

bool MDIfrmNewMenu::eventFilter(QObject* watched, QEvent* event)
{
    // Any mouse button counts, and returning true keeps the release from the label itself.
    if (watched == m_version && event->type() == QEvent::MouseButtonRelease) {
        Label1_Click();
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

// Lets other code write a panel without holding the window; with no main window the text is
// dropped.
void setMainStatusPanel(int panel, const QString& text)
{
    if (MDIfrmNewMenu* main = MDIfrmNewMenu::instance())
        main->setStatusPanel(panel, text);
}

// Replaces the caption set by MDIForm_Load(), and likewise does nothing without a main window.
void setMainCaption(const QString& caption)
{
    if (MDIfrmNewMenu* main = MDIfrmNewMenu::instance())
        main->setWindowTitle(caption);
}
