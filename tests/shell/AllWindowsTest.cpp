// Every window the registry opens, in the work area of a 1024x768 screen:
// it fits, shows all it holds, and the keyboard reaches all of it and
// nothing the user cannot see.
#include "KeyboardReach.h"
#include "ShellWindowTesting.h"

#include "platform/BuddhistDateEdit.h"
#include "platform/Clock.h"
#include "platform/Database.h"
#include "shell/ReviewGrid.h"
#include "shell/RegisterShellWindows.h"
#include "shell/RegisterToolWindows.h"
#include "shell/WindowRegistry.h"

#ifdef SEALANT_HAS_VIVIROZ
#include "viviroz/RegisterVivirozWindows.h"
#endif
#ifdef SEALANT_HAS_EXCHANGE
#include "exchange/RegisterExchangeWindows.h"
#endif
#ifdef SEALANT_HAS_REVIEW
#include "review/RegisterReviewWindows.h"
#endif
#ifdef SEALANT_HAS_ELDERLY
#include "elderly/RegisterElderlyWindows.h"
#endif

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QButtonGroup>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QStatusBar>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QTextEdit>

#include <set>

namespace {

// A 1024x768 screen less a task bar and the main window's title bar.
const QSize kMainWindow(1024, 700);
// Room for a dialog with its frame: 768 less 40. The main window's 700 is a further 28 lower, and
// its sub-windows get what the menu bar and status bar leave of that.
const QSize kScreenRoom(1024, 728);

const QString kLongName = QStringLiteral("เด็กหญิงกัญญาณัฐ ศรีประเสริฐวงศ์สกุล");
const QString kLongSchool = QStringLiteral("โรงเรียนบ้านหนองบัวแดงวิทยาคารประชาสามัคคี");

bool designed(const QWidget* w)
{
    return !w->objectName().isEmpty() && !w->objectName().startsWith(QLatin1String("qt_"));
}

// The designed control a focused widget belongs to (the box of a spin
// box's or a combo's inner line, say).
QWidget* controlOf(QWidget* w, QWidget* window)
{
    // The climb ends at the first named widget or at the window itself. If w is not inside the
    // window it may run out of parents and give null.
    while (w && w != window && !designed(w))
        w = w->parentWidget();
    return w;
}

bool insideScrolledContent(const QWidget* w, const QWidget* window)
{
    // Looks for the viewport of a scroll area among the parents. Content there may be larger than
    // what is seen, because scrolling reaches it. The climb stops at the window, so the work area
    // that holds the window itself does not count.
    for (const QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
        if (qobject_cast<const QAbstractScrollArea*>(p->parentWidget())
            && p == static_cast<const QAbstractScrollArea*>(p->parentWidget())->viewport())
            return true;
    return false;
}

bool shown(const QWidget* w, const QWidget* window)
{
    // Asks whether w would be visible if the window were, so a control on a tab page that is not
    // in front counts as not shown.
    return w->isVisibleTo(window);
}

// A read-only text that takes no focus is there to be read, so no Tab stop is expected of it. A
// read-only field that does take focus is not exempt.
bool readOnlyDisplay(const QWidget* w)
{
    if (w->focusPolicy() != Qt::NoFocus)
        return false;
    if (auto* line = qobject_cast<const QLineEdit*>(w))
        return line->isReadOnly();
    if (auto* text = qobject_cast<const QPlainTextEdit*>(w))
        return text->isReadOnly();
    if (auto* text = qobject_cast<const QTextEdit*>(w))
        return text->isReadOnly();
    return false;
}

bool wantsTab(const QWidget* w, const QWidget* window)
{
    if (!shown(w, window) || !w->isEnabledTo(window) || readOnlyDisplay(w))
        return false;
    // The inner line edit of a spin box or combo box is left to its parent, which is judged as the
    // control.
    if (qobject_cast<const QLineEdit*>(w) || qobject_cast<const QAbstractSpinBox*>(w)
        || qobject_cast<const QComboBox*>(w) || qobject_cast<const QTextEdit*>(w)
        || qobject_cast<const QPlainTextEdit*>(w))
        return !(w->parentWidget() && (qobject_cast<const QAbstractSpinBox*>(w->parentWidget())
                                       || qobject_cast<const QComboBox*>(w->parentWidget())));
    return qobject_cast<const QAbstractButton*>(w) && !w->inherits("QToolButton")
        && !qobject_cast<const QAbstractButton*>(w)->text().isEmpty();
}

// Radio buttons are one Tab stop per group: any button of the group counts.
QString groupOf(QWidget* w)
{
    auto* radio = qobject_cast<QRadioButton*>(w);
    if (!radio)
        return QString();
    // An explicit button group comes before the parent; otherwise auto-exclusive buttons with the
    // same parent form the group. The address in the key is unique while the widgets live, which
    // is enough for one walk. An empty text means that the widget belongs to no group.
    if (radio->group())
        return QStringLiteral("group:%1").arg(quintptr(radio->group()));
    if (radio->autoExclusive())
        return QStringLiteral("parent:%1").arg(quintptr(radio->parentWidget()));
    return QString();
}

QString nameOf(const QWidget* w)
{
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
}

// Opens registered windows in a main window with a real work area and judges them by what a user
// could see and reach. faultsOf gathers its findings as texts, with cutCells and tabFaults as its
// parts, so one run can name many faults in many windows instead of stopping at the first.
class AllWindowsTest : public ProgramFolderFixture {
protected:
    void SetUp() override
    {
        ProgramFolderFixture::SetUp();
        setUpInstallation();
        // The fixed day of 4 May 2011 comes just after the seeded dates of 2 and 3 May, whatever
        // day the test runs on.
        Clock::setFixed(QDateTime(QDate(2011, 5, 4), QTime(9, 5, 30)));
        WindowRegistry::instance().clear();
        registerShellWindows();
        registerToolWindows();
#ifdef SEALANT_HAS_VIVIROZ
        registerVivirozWindows();
#endif
#ifdef SEALANT_HAS_EXCHANGE
        registerExchangeWindows();
#endif
#ifdef SEALANT_HAS_REVIEW
        registerReviewWindows();
#endif
#ifdef SEALANT_HAS_ELDERLY
        registerElderlyWindows();
#endif
        // The desktop font of a Thai Linux desktop, a little larger than
        // the test platform's own: what fits here fits there.
        desktopFont = QApplication::font();
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPointSize(10);
        QApplication::setFont(font);
        // The main window's frame at 1024x768: its menu bar, its status bar
        // and the work area between them. The test platform's own screen
        // is smaller, so the program's main window would keep to that.
        window = std::make_unique<QMainWindow>();
        auto* area = new QMdiArea;
        window->setCentralWidget(area);
        window->menuBar()->addMenu(QStringLiteral("บันทึก"));
        window->statusBar()->addWidget(new QLabel(QStringLiteral("INS")));
        WindowRegistry::instance().setMdiArea(area);
        window->resize(kMainWindow);
        window->show();
        // The work area's size must be settled before a window is placed
        // in it, however slowly the machine delivers the show.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        window->layout()->activate();
        QApplication::processEvents();
    }

    void TearDown() override
    {
        // The windows are closed while the work area still exists, and events run so that put-off
        // deletions are done. The registry then lets go of the area before the main window deletes
        // it; otherwise it would be left with a pointer to a dead widget.
        WindowRegistry::instance().closeAll();
        QApplication::processEvents();
        WindowRegistry::instance().setMdiArea(nullptr);
        window.reset();
        QApplication::setFont(desktopFont);
        WindowRegistry::instance().clear();
        Clock::reset();
        ProgramFolderFixture::TearDown();
    }

    // A little of everything the lists show, with long names and schools.
    void seed()
    {
        // The rows have ExportFlag 0, are spread over both databases and feed the pending lists,
        // whose test stops at a grid without rows.
        for (int i = 1; i <= 3; ++i)
            sql(QStringLiteral("INSERT INTO GeneralHistory (PID, ExamDate, PatientName, School, [16], [26], [36], "
                               "[46], years, ExportFlag, FlagDelete) VALUES (?, '2011-05-02', ?, ?, '2', '1', '0', "
                               "'2', '2554', 0, '1')"),
                {QStringLiteral("390010001%1123").arg(i), kLongName, kLongSchool});
        Db::exec(controlDb(),
                 QStringLiteral("INSERT INTO GeneralHistory (PID, Name, CUP_Code, ExamDate, ExportFlag, FlagDelete) "
                                "VALUES ('3900100012123', ?, '10701', '2011-05-02', 0, '1')"),
                 {kLongName});
        Db::exec(controlDb(),
                 QStringLiteral("INSERT INTO GeneralHistoryInsert (PID, Name, InsertDate, ExportFlag, FlagDelete, "
                                "DentureType) VALUES ('3900100012123', ?, '2011-05-03', 0, '1', '02')"),
                 {kLongName});
    }

    // What is wrong with one open window; empty when nothing is.
    QStringList faultsOf(QWidget* w)
    {
        QStringList faults;
        if (QMdiSubWindow* sub = WindowRegistry::subWindowOf(w)) {
            // A sub-window's geometry is in the coordinates of the work area's viewport, so the
            // room starts at 0,0. One pixel beyond an edge is a fault, whether it comes from the
            // size or from the position.
            const QRect room(QPoint(0, 0), sub->mdiArea()->viewport()->size());
            if (!room.contains(sub->geometry()))
                faults << QStringLiteral("outside the work area (%1x%2 at %3,%4 in %5x%6)")
                              .arg(sub->width()).arg(sub->height()).arg(sub->x()).arg(sub->y())
                              .arg(room.width()).arg(room.height());
        } else if (w->isWindow()) {
            // A dialog is measured with its frame, and just by size: where it stands is not
            // judged.
            const QSize size = w->frameGeometry().size();
            if (size.width() > kScreenRoom.width() || size.height() > kScreenRoom.height())
                faults << QStringLiteral("larger than the screen (%1x%2)").arg(size.width()).arg(size.height());
        }

        for (QWidget* c : w->findChildren<QWidget*>()) {
            if (!designed(c) || !shown(c, w) || c->isWindow() || insideScrolledContent(c, w))
                continue;
            // Two tests are needed, since a control may lie inside the window and still be cut by
            // the frame that holds it. The first compares in window coordinates, the second in
            // those of the direct parent.
            const QRect inWindow(c->mapTo(w, QPoint(0, 0)), c->size());
            if (!w->rect().contains(inWindow))
                faults << QStringLiteral("%1 lies outside the window").arg(nameOf(c));
            else if (c->parentWidget() && c->parentWidget() != w && !c->parentWidget()->rect().contains(c->geometry()))
                faults << QStringLiteral("%1 is cut by %2").arg(nameOf(c), nameOf(c->parentWidget()));
        }

        for (QTableView* grid : w->findChildren<QTableView*>())
            if (shown(grid, w))
                faults << cutCells(grid);

        faults << tabFaults(w);
        // Round every page: a control the user cannot see takes no stop.
        faults << KeyboardReach::unseenTabStops(w);
        return faults;
    }

    // Cells whose text the grid shows cut (with "…").
    static QStringList cutCells(QTableView* grid)
    {
        QStringList faults;
        QAbstractItemModel* model = grid->model();
        if (!model)
            return faults;
        // The same margin that Qt's item drawing leaves on either side of a text. With a margin of
        // 3, a text of 100 pixels and a visible grid the column needs 100 + 6 + 1 = 107; at 106
        // the text is cut.
        const int margin = grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1;
        const int rows = qMin(model->rowCount(), 30);
        for (int c = 0; c < model->columnCount(); ++c) {
            const int width = grid->columnWidth(c);
            if (width == 0 || grid->isColumnHidden(c))
                continue;
            for (int r = 0; r < rows; ++r) {
                const QString text = model->index(r, c).data().toString();
                const int needed = grid->fontMetrics().horizontalAdvance(text) + 2 * margin
                    + (grid->showGrid() ? 1 : 0);
                if (!text.isEmpty() && needed > width) {
                    faults << QStringLiteral("%1 cuts column %2 (\"%3\" needs %4, has %5)")
                                  .arg(nameOf(grid)).arg(c).arg(text).arg(needed).arg(width);
                    break;
                }
            }
        }
        return faults;
    }

    // Tabs round the window from its first focus: every enabled input and
    // button is met, and a date box is one stop.
    static QStringList tabFaults(QWidget* w)
    {
        QStringList faults;
        // The walk needs a widget inside w to begin with. It takes the present focus, else the one
        // w remembers, else the first visible, enabled Tab stop of the focus chain. The chain is a
        // ring, so the search ends when it comes back to w.
        QWidget* start = QApplication::focusWidget();
        if (!start || !w->isAncestorOf(start)) {
            w->activateWindow();
            if (!w->focusWidget())
                for (QWidget* c = w->nextInFocusChain(); c && c != w; c = c->nextInFocusChain())
                    if ((c->focusPolicy() & Qt::TabFocus) && c->isVisible() && c->isEnabled()) {
                        c->setFocus(Qt::TabFocusReason);
                        break;
                    }
            start = w->focusWidget();
        }
        if (!start || (!w->isAncestorOf(start) && start != w))
            return {QStringLiteral("no first focus")};

        std::set<QWidget*> met;
        std::set<QString> groupsMet;
        QWidget* previous = nullptr;
        int sameInRow = 0;
        bool leftStart = false;
        QWidget* current = start;
        // The 300 steps are a ceiling that ends the walk if Tab circles without coming back to the
        // start.
        for (int step = 0; step < 300; ++step) {
            QWidget* control = controlOf(current, w);
            // Both the control and the inner widget that really has the focus are noted, so the
            // look-up after the walk finds either.
            met.insert(control);
            met.insert(current);
            groupsMet.insert(groupOf(control));
            // Counts repeats of the same control. The first repeat is a fault for a date box,
            // which has to be one stop. Other controls may hold Tab for four repeats; the fifth is
            // taken to mean that Tab does not get out, and the walk ends.
            if (control == previous) {
                if (++sameInRow == 1 && qobject_cast<BuddhistDateEdit*>(control))
                    faults << QStringLiteral("date box %1 is more than one Tab stop").arg(nameOf(control));
                if (sameInRow > 4) {
                    faults << QStringLiteral("Tab stays in %1").arg(nameOf(control));
                    break;
                }
            } else {
                sameInRow = 0;
            }
            previous = control;
            QTest::keyClick(current, Qt::Key_Tab);
            QApplication::processEvents();
            QWidget* next = QApplication::focusWidget();
            if (!next || (next != w && !w->isAncestorOf(next)))
                break; // a message or another window took the focus // a message or another window took the focus
            // The start control may have inner stops, so being in it does not mean that the round
            // is complete. The walk ends when it returns there after having left.
            if (controlOf(next, w) != controlOf(start, w))
                leftStart = true;
            else if (leftStart)
                break; // round the window
            current = next;
        }

        // What the walk did not meet is a fault, except a radio button whose group was met through
        // another button.
        for (QWidget* c : w->findChildren<QWidget*>()) {
            if (!wantsTab(c, w) || met.count(c))
                continue;
            const QString group = groupOf(c);
            if (!group.isEmpty() && groupsMet.count(group))
                continue;
            faults << QStringLiteral("Tab does not reach %1").arg(nameOf(c));
        }
        return faults;
    }

    ModalGuard guard;
    QFont desktopFont;
    std::unique_ptr<QMainWindow> window;
};

TEST_F(AllWindowsTest, EveryWindowFitsAWorkAreaOf1024x768AndTheKeyboardReachesAllOfIt)
{
    seed();
    QStringList failing;
    const auto report = [&failing](const QString& name, const QStringList& faults) {
        if (!faults.isEmpty())
            failing << name + QStringLiteral(": ") + faults.join(QStringLiteral("; "));
    };
    // A dialog, opened by the registry or by a window's load, is looked at
    // as soon as it runs and then closed.
    QTimer modals;
    QObject::connect(&modals, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        // faultsOf runs events, so this timer can fire again while the dialog is still being
        // inspected. The property is set before the inspection and makes the nested call return.
        if (!dialog || dialog->property("looked").toBool())
            return;
        dialog->setProperty("looked", true);
        QApplication::processEvents();
        report(dialog->objectName(), faultsOf(dialog));
        dialog->reject();
    });
    // The timer has to run before the first window is opened, because a modal dialog blocks the
    // loop below until it is closed.
    modals.start(10);
    for (const QString& name : WindowRegistry::instance().names()) {
        QWidget* w = WindowRegistry::instance().open(name);
        QApplication::processEvents();
        // A null is passed over; a modal dialog has by then been reported by the timer.
        if (w) {
            QApplication::processEvents();
            report(name, faultsOf(w));
        }
        // Each window is judged alone; one left open could still hold the focus that tabFaults
        // looks at first.
        WindowRegistry::instance().closeAll();
        QApplication::processEvents();
    }
    EXPECT_TRUE(failing.isEmpty()) << failing.join(QLatin1Char('\n')).toStdString();
}

} // namespace

namespace {

QTableView* gridOf(QWidget* w, const char* name)
{
    auto* grid = w ? w->findChild<QTableView*>(QLatin1String(name)) : nullptr;
    // A missing grid is recorded but does not end the test, because a fatal check cannot be used
    // in a function that returns a value. Callers that need the pointer assert it themselves.
    EXPECT_NE(grid, nullptr) << name;
    return grid;
}

void settle()
{
    // A layout may post new events while events are handled, so one round can be too few.
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

} // namespace

TEST_F(AllWindowsTest, PendingListsShowWholeIdsNamesAndSchoolsAndUseTheirWholeWidth)
{
    seed();
    for (const char* name : {"frmElderExamExport", "frmDentureExport", "frmMainDentureExport", "frmExport",
                             "frmMainCupExport"}) {
        SCOPED_TRACE(name);
        // The office's window first asks which units to send.
        driveModal(QStringLiteral("frmShowAllExport"), [](QDialog* d) { d->reject(); });
        // The answer to the modal dialog is prepared before this call, since open does not return
        // while that dialog runs.
        QWidget* w = WindowRegistry::instance().open(QLatin1String(name));
        settle();
        QTableView* grid = gridOf(w, "MSFlexGridAll");
        ASSERT_NE(grid, nullptr);
        // Without rows cutCells finds nothing, and the next check would pass without having
        // measured a text.
        ASSERT_GT(grid->model()->rowCount(), 0);
        EXPECT_EQ(cutCells(grid), QStringList());
        // No empty half: the last column reaches the grid's right edge.
        EXPECT_GE(grid->horizontalHeader()->length(), grid->viewport()->width());
        // Shrinking the window gives the room back, down to the given widths.
        WindowRegistry::subWindowOf(w)->resize(WindowRegistry::subWindowOf(w)->size() - QSize(60, 0));
        // The resize reaches the columns by way of events, so these run before the widths are
        // measured again.
        settle();
        EXPECT_EQ(cutCells(grid), QStringList());
        WindowRegistry::instance().closeAll();
        settle();
    }
}

TEST_F(AllWindowsTest, TheRetentionGridShowsEveryColumnWithoutScrollingSideways)
{
    QWidget* w = WindowRegistry::instance().open(QStringLiteral("frmAuditRecord"));
    settle();
    auto* grid = qobject_cast<ReviewGrid*>(gridOf(w, "MSFlexGridHistory"));
    ASSERT_NE(grid, nullptr);
    // A drawn child as the window lists it: ID, tooth, result, reference.
    grid->showRows({{QStringLiteral("3900100012123"), QStringLiteral("46"), 1, 1234567}});
    settle();
    EXPECT_EQ(cutCells(grid), QStringList());
    // A scroll range of 0 means that nothing lies off to the side; the next line says the same in
    // pixels, from the width of all columns together.
    EXPECT_EQ(grid->horizontalScrollBar()->maximum(), 0);
    EXPECT_GE(grid->viewport()->width(), grid->horizontalHeader()->length());
}

TEST_F(AllWindowsTest, TheCorrectionWindowFitsTheWorkAreaWhole)
{
    QWidget* w = WindowRegistry::instance().open(QStringLiteral("frmEditDataUpdate"));
    settle();
    QMdiSubWindow* sub = WindowRegistry::subWindowOf(w);
    ASSERT_NE(sub, nullptr);
    // When the frame holds something other than w, such as a scroll area around it, the window did
    // not fit; the message gives the height it needs and the height there is.
    EXPECT_EQ(sub->widget(), w) << "the window scrolls inside its frame: needs " << w->minimumSizeHint().height()
                                << ", has " << sub->mdiArea()->viewport()->height();
    EXPECT_TRUE(QRect(QPoint(0, 0), sub->mdiArea()->viewport()->size()).contains(sub->geometry()));
    auto* warning = child<QWidget>(w, "Text1");
    ASSERT_NE(warning, nullptr);
    EXPECT_LE(warning->mapTo(w, QPoint(0, warning->height())).y(), w->height());
    EXPECT_GE(warning->height(), warning->minimumSizeHint().height());
}

TEST_F(AllWindowsTest, TheImportWindowMakesRoomForTheRefusedNames)
{
    QWidget* w = WindowRegistry::instance().open(QStringLiteral("frmCmdlg"));
    settle();
    // As after an import that refused some names.
    auto* remark = child<QWidget>(w, "txtRemark");
    auto* label = child<QWidget>(w, "lblError");
    auto* refused = child<QWidget>(w, "txtError");
    ASSERT_TRUE(remark && label && refused);
    label->show();
    refused->show();
    settle();
    // The three stand below one another: the label starts no higher than the last pixel row of the
    // remark, and the field with the refused names likewise under the label.
    EXPECT_GE(label->y(), remark->geometry().bottom());
    EXPECT_GE(refused->y(), label->geometry().bottom());
    EXPECT_GE(label->height(), label->sizeHint().height());
    EXPECT_LE(refused->geometry().bottom(), w->height());
    QMdiSubWindow* sub = WindowRegistry::subWindowOf(w);
    EXPECT_TRUE(QRect(QPoint(0, 0), sub->mdiArea()->viewport()->size()).contains(sub->geometry()));
}

namespace {

// A long unit or school name, numbered.
QString longName(const QString& base, int i)
{
    return base + QStringLiteral(" %1").arg(i);
}

} // namespace

// The windows whose lists a year fills, filled with a year's rows (forty
// units with long names and targets, a unit's schools, a month's draw):
// they still fit the work area, and what shows up later (the left-out line
// of the draw, the grade-3 notice) moves nothing that was there.
TEST_F(AllWindowsTest, WindowsFilledWithAYearOfRowsStillFit)
{
    const QString unitName = QStringLiteral("โรงพยาบาลส่งเสริมสุขภาพตำบลบ้านหนองบัวแดงวิทยาคาร");
    {
        Db::Transaction tx(mainDb());
        // The summary lists a unit that has both a target and live sealings of the year. The 40
        // units get the two, which makes the 40 rows expected of frmTarget.
        for (int u = 1; u <= 40; ++u) {
            const QString code = QStringLiteral("1%1").arg(800 + u);
            sql(QStringLiteral("INSERT INTO CupDetail (Cup_Code, Cup_Name, Province_Code, Province_Name) "
                               "VALUES (?, ?, '8000', 'นครศรีธรรมราช')"),
                {code, longName(unitName, u)});
            sql(QStringLiteral("INSERT INTO CupTarget (Cup_Code, Cup_Name, TargetDate, Target) VALUES (?, ?, "
                               "'2011-01-01', 123456)"),
                {code, longName(unitName, u)});
            // t / 3 gives three rows to each of ten pupils, 30 per unit and 1,200 in all.
            for (int t = 0; t < 30; ++t)
                sql(QStringLiteral("INSERT INTO VivirozHistory (PatientPID, Cup_Code, VivirozDate, ToothNumber, "
                                   "VivirozHistory, years, FlagDelete) VALUES (?, ?, '2011-05-04', '16', '1', '2554', '1')"),
                    {QStringLiteral("%1%2").arg(code).arg(t / 3, 8, 10, QLatin1Char('0')), code});
        }
        // 30 schools with a pupil in each of three grades make 90 pupils but 30 lines in the
        // school list. The number s * 10 + grade keeps the ids apart: school 12, grade 3 gives 123
        // and so 3900000000123.
        for (int s = 1; s <= 30; ++s)
            for (const char* grade : {"1", "3", "6"})
                sql(QStringLiteral("INSERT INTO GeneralHistory (PID, School, SchoolClass, Cup_Code, ExamDate, years, "
                                   "FlagDelete) VALUES (printf('39%011d', ?), ?, ?, '10701', '2011-05-02', '2554', '1')"),
                    {s * 10 + QString::fromLatin1(grade).toInt(), longName(kLongSchool, s), QLatin1String(grade)});
        tx.commit();
    }
    const auto settleAll = [] {
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
    };
    const auto expectFits = [&](const char* name, QWidget* w) {
        settleAll();
        EXPECT_EQ(faultsOf(w).join(QLatin1Char('\n')).toStdString(), std::string()) << name;
        // Whole in its frame, not scrolling inside it.
        QMdiSubWindow* sub = WindowRegistry::subWindowOf(w);
        ASSERT_NE(sub, nullptr) << name;
        EXPECT_EQ(sub->widget(), w) << name << " needs " << w->minimumSizeHint().width() << "x"
                                    << w->minimumSizeHint().height();
    };

    // The results per unit fill themselves as they open.
    QWidget* target = WindowRegistry::instance().open(QStringLiteral("frmTarget"));
    settleAll();
    auto* summary = gridOf(target, "MSFlexGridSummary");
    ASSERT_NE(summary, nullptr);
    EXPECT_EQ(summary->model()->rowCount(), 40);
    expectFits("frmTarget", target);
    // Built again, as after the targets were changed, it stays as wide.
    QMetaObject::invokeMethod(target, "goalClosed");
    expectFits("frmTarget built again", target);
    WindowRegistry::instance().closeAll();

    QWidget* schools = WindowRegistry::instance().open(QStringLiteral("frmSchoolCheck"));
    auto* unit = child<QComboBox>(schools, "cmbCUP");
    ASSERT_NE(unit, nullptr);
    // The pupils above were written for 10701, the unit with this name, so it has to be picked
    // before the search.
    unit->setCurrentIndex(unit->findText(QStringLiteral("โรงพยาบาลบ้านนาเดิม")));
    QTest::mouseClick(child<QPushButton>(schools, "cmdSearch"), Qt::LeftButton);
    settleAll();
    EXPECT_EQ(gridOf(schools, "MSFlexGridRandom")->model()->rowCount(), 30);
    expectFits("frmSchoolCheck", schools);
    WindowRegistry::instance().closeAll();

    // A month's draw of a large unit in each draw window.
    for (const char* name : {"frmRandom", "frmRandomOne", "frmHeadQuaterRandom"}) {
        SCOPED_TRACE(name);
        QWidget* draw = WindowRegistry::instance().open(QLatin1String(name));
        settleAll();
        auto* grid = qobject_cast<ReviewGrid*>(gridOf(draw, "MSFlexGridRandom"));
        ASSERT_NE(grid, nullptr);
        QList<QVariantList> rows;
        for (int r = 0; r < 300; ++r) {
            QVariantList row;
            // A row lists its values from column 2 on. Odd columns get a person's name and even
            // ones a school's, with the row number added.
            for (int c = 2; c < grid->Cols(); ++c)
                row << (c % 2 ? longName(kLongName, r) : QVariant(longName(kLongSchool, r)));
            rows << row;
        }
        grid->showRows(std::move(rows));
        expectFits(name, draw);
        if (auto* leftOut = draw->findChild<QLabel*>(QStringLiteral("lblLeftOut"))) {
            QList<QRect> before;
            const QList<QPushButton*> buttons = draw->findChildren<QPushButton*>();
            // Positions are taken in window coordinates, so a shift of a whole row of buttons is
            // noticed too. The list of buttons is kept, and before is matched to it by index.
            for (QWidget* b : buttons)
                before << QRect(b->mapTo(draw, QPoint(0, 0)), b->size());
            leftOut->setText(QStringLiteral("ไม่นับนักเรียน 12 คนที่ไม่ได้เคลือบฟันกรามแท้ซี่ที่หนึ่ง (16, 26, 36, 46) ในเดือนนี้ "
                                            "เพราะการตรวจการติดแน่นตรวจเฉพาะฟันซี่นี้"));
            leftOut->show();
            settleAll();
            for (int i = 0; i < buttons.size(); ++i)
                EXPECT_EQ(QRect(buttons.at(i)->mapTo(draw, QPoint(0, 0)), buttons.at(i)->size()), before.at(i))
                    << nameOf(buttons.at(i)).toStdString();
            expectFits(name, draw);
        }
        WindowRegistry::instance().closeAll();
        settleAll();
    }

    // The grade-3 switch shows its notice in place of the molar choice it
    // takes away: nothing on either page moves.
    // A pupil examined in grade 1 with 16 sealed, looked up.
    const QString pid = QStringLiteral("3100100555121");
    // The three inserts share pid, so that one pupil has an examination, a tooth record and a
    // sealing of tooth 16.
    sql(QStringLiteral("INSERT INTO GeneralHistory (PID, PatientName, PatientAge, School, SchoolClass, ExamDate, "
                       "[16], [26], [36], [46], years, FlagDelete) VALUES (?, ?, 7, ?, '1', '2011-05-02', '2', '0', "
                       "'1', '0', '2554', '1')"),
        {pid, kLongName, kLongSchool});
    sql(QStringLiteral("INSERT INTO ToothExamination (PID, SchoolClass, [16], [26], [36], [46], years, FlagDelete) "
                       "VALUES (?, '1', '0', '0', '0', '1', '2554', '1')"),
        {pid});
    sql(QStringLiteral("INSERT INTO VivirozHistory (PatientPID, ToothNumber, VivirozHistory, years, FlagDelete) "
                       "VALUES (?, '16', '1', '2554', '1')"),
        {pid});
    QWidget* sealant = WindowRegistry::instance().open(QStringLiteral("frmViviroz"));
    settleAll();
    auto* id = child<QLineEdit>(sealant, "MaskEdBoxID");
    ASSERT_NE(id, nullptr);
    sealant->activateWindow();
    id->setFocus(Qt::OtherFocusReason);
    QTest::keyClicks(id, pid);
    QTest::keyClick(id, Qt::Key_Return);
    settleAll();
    auto* change = child<QPushButton>(sealant, "cmdChange");
    ASSERT_NE(change, nullptr);
    // The switch has to be there after the look-up, or the click further down would test nothing.
    ASSERT_FALSE(change->isHidden());
    const auto place = [&](const char* name) {
        QWidget* c = child<QWidget>(sealant, name);
        return c ? QRect(c->mapTo(sealant, QPoint(0, 0)), c->size()) : QRect();
    };
    auto* pages = child<QTabWidget>(sealant, "SSTabViviroz");
    // Taken before the switch is used; the same minimum size afterwards shows that the notice asks
    // for no more room.
    const QSize least = sealant->minimumSizeHint();
    const QRect general = place("fraGeneral");
    // The chart is measured with its page in front, because a page behind may not have been laid
    // out. Page 0 is brought back before the click, so that both frames are compared under the
    // same conditions as before.
    pages->setCurrentIndex(1);
    settleAll();
    const QRect chart = place("fraChart");
    pages->setCurrentIndex(0);
    settleAll();
    QTest::mouseClick(change, Qt::LeftButton);
    settleAll();
    ASSERT_FALSE(child<QWidget>(sealant, "fraBlock")->isHidden());
    EXPECT_EQ(place("fraGeneral"), general);
    pages->setCurrentIndex(1);
    settleAll();
    EXPECT_EQ(place("fraChart"), chart);
    EXPECT_EQ(sealant->minimumSizeHint(), least);
    // And it shows whole where it stands.
    QWidget* notice = child<QWidget>(sealant, "fraBlock");
    // Inside its parent, not below its minimum height, and tall enough for the wrapped text at the
    // present width: the notice can be read whole if these three hold together.
    EXPECT_TRUE(notice->parentWidget()->rect().contains(notice->geometry()));
    EXPECT_GE(notice->height(), notice->minimumSizeHint().height());
    auto* text = child<QLabel>(sealant, "lblBlock");
    EXPECT_GE(text->height(), text->heightForWidth(text->width()));
    WindowRegistry::instance().closeAll();
}
