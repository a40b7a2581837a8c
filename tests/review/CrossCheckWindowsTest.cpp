/*
 * Drives the two D1/D2 check windows through their own controls and compares the message boxes,
 * list texts and button states that result. A test opens a window by name from the shared
 * WindowRegistry, picks a unit, clicks the check button and then reads the child widgets back by
 * object name. Message boxes are answered and recorded by the fixture, so answers have to be
 * queued before the click that needs them, and takeBoxes() empties the record so that a comparison
 * covers just the boxes since the last one. The registry and the preview hook outlive a single
 * test, which is why SetUp clears the one and TearDown resets both. CompareDataWindowTest builds
 * on the same fixture with two more units and hand-written rows.
 */
#include "CrossCheckFixture.h"

#include "platform/MessageBox.h"
#include "review/RegisterReviewWindows.h"
#include "review/frmCheckDataD1D2.h"
#include "review/frmCompareData.h"
#include "shell/MDIfrmNewMenu.h"
#include "shell/WindowRegistry.h"
#include "shell/frmReportS.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <array>

using namespace crosscheck;

namespace {

// One message box as the tests compare it. The defaulted equality covers text, title and flags, so
// a changed icon or default button fails a test just as a changed text does.
struct Box {
    QString prompt;
    QString title;
    int flags;
    bool operator==(const Box&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// Box; without it a failed comparison would print raw bytes instead of the texts.
void PrintTo(const Box& b, std::ostream* os)
{
    *os << "{" << b.prompt.toStdString() << " | " << b.title.toStdString() << " | " << b.flags << "}";
}

template <typename T>
T* child(QWidget* w, const char* name)
{
    // The lookup goes by object name and type together, so renaming a control or changing its
    // class breaks it. EXPECT is used because ASSERT macros return from the function without a
    // value and cannot stand in one that returns a pointer.
    T* c = w->findChild<T*>(QLatin1String(name));
    EXPECT_NE(c, nullptr) << name;
    return c;
}

QStringList texts(QWidget* w, const char* list)
{
    QStringList out;
    auto* box = child<QListWidget>(w, list);
    for (int i = 0; i < box->count(); ++i)
        out << box->item(i)->text();
    return out;
}

const QString kNoUnit = QStringLiteral("โปรดเลือก Cup ก่อน");
const QString kNoD1 = QStringLiteral("ไม่พบข้อมูล D1 ที่ผิดพลาด");
const QString kNoD2 = QStringLiteral("ไม่พบข้อมูล D2 ที่ผิดพลาด");
const QString kDone = QStringLiteral("ทำการตรวจสอบเสร็จแล้ว");
// The trailing spaces belong to the message and are compared with the rest of it.
const QString kEqual =
    QStringLiteral("ระบบได้ทำการตรวจสอบแล้ว พบว่าข้อมูล D1 เท่ากับข้อมูล D2 พร้อมทำการส่งออกได้      ");
const QString kNotFound = QStringLiteral("ไม่พบข้อมูล");
const QString kCareful = QStringLiteral("โปรดใช้ความระมัดระวัง");
const int kError = Msg::OKOnly | Msg::Critical;
// DefaultButton2 makes No the default answer, and because flags are compared, losing that default
// on a deletion question fails the test.
const int kAsk = Msg::YesNo | Msg::Exclamation | Msg::DefaultButton2;

} // namespace

class CrossCheckWindowsTest : public CrossCheckFixture {
protected:
    void SetUp() override
    {
        CrossCheckFixture::SetUp();
        // Cleared before registering, so that registrations left by an earlier test do not mix
        // with the ones made here.
        WindowRegistry::instance().clear();
        registerReviewWindows();
        // The installation is unit 10701 of province 8000. It is set before any window opens,
        // since the unit list shown depends on the province.
        setUpInstallation(QStringLiteral("10701"), QStringLiteral("8000"));
    }
    void TearDown() override
    {
        // The hook goes first: a test's lambda captures locals by reference, and those no longer
        // exist once the test body has returned.
        frmReportS::setShowHook({});
        WindowRegistry::instance().closeAll();
        WindowRegistry::instance().clear();
        // Deletions posted with deleteLater run only when events are delivered, and no event loop
        // runs between tests. Delivering them here destroys such widgets while the base fixture is
        // still set up.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        CrossCheckFixture::TearDown();
    }

    QWidget* open(const char* name) { return WindowRegistry::instance().open(QLatin1String(name)); }
    // Sends a real mouse click rather than calling the slot, so a disabled button does nothing and
    // the signal connection is tested too.
    void click(QWidget* w, const char* name) { QTest::mouseClick(child<QPushButton>(w, name), Qt::LeftButton); }
    QList<Box> takeBoxes()
    {
        QList<Box> out;
        for (const Msg::Call& call : boxes().calls())
            out.append({call.prompt, call.title, call.flags});
        // Emptying the record is what lets a test call this merely to drop boxes it does not care
        // about.
        boxes().clear();
        return out;
    }
    // Print D1, print D2, delete.
    std::array<bool, 3> commands(QWidget* w)
    {
        // isEnabledTo(w) looks at the button and its parents below the window, so the answer does
        // not depend on whether the window itself is enabled at that moment.
        return {child<QPushButton>(w, "cmdPrintD1")->isEnabledTo(w), child<QPushButton>(w, "cmdPrintD2")->isEnabledTo(w),
                child<QPushButton>(w, "cmdDelete")->isEnabledTo(w)};
    }
    // Units of province 8000: 10701, 10702, 10703, then the office.
    QWidget* checked(int unit)
    {
        // The argument is the position in the combo box, not a code: checked(0) checks 10701. The
        // boxes raised by the check stay in the record, so callers drop them with takeBoxes()
        // before testing what comes next.
        QWidget* w = open("frmCheckDataD1D2");
        child<QComboBox>(w, "cmbCUP")->setCurrentIndex(unit);
        click(w, "Command1");
        return w;
    }
};

TEST_F(CrossCheckWindowsTest, OpensWithItsControlsAndHelp)
{
    QWidget* w = open("frmCheckDataD1D2");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("โปรแกรมตรวจสอบความถูกต้องของข้อมูล D1 และ D2"));
    auto* units = child<QComboBox>(w, "cmbCUP");
    EXPECT_EQ(units->count(), 4);
    // No unit is chosen in advance, so a check right after opening meets the refusal tested below.
    EXPECT_EQ(units->currentIndex(), -1);
    EXPECT_EQ(units->itemText(3), QStringLiteral("สำนักงานสาธารณสุขจังหวัด"));
    EXPECT_EQ(commands(w), (std::array<bool, 3>{false, false, false}));
    EXPECT_TRUE(child<QPushButton>(w, "Command1")->isEnabledTo(w));
    EXPECT_EQ(w->focusWidget(), child<QPushButton>(w, "Command1"));
    for (const char* label : {"Label3", "Label4", "txtHelp"})
        EXPECT_TRUE(child<QWidget>(w, label)->isHidden()) << label;
    // The two status labels lie on the same spot, so they would cover each other if both were
    // shown at once.
    EXPECT_EQ(child<QLabel>(w, "Label3")->geometry().topLeft(), child<QLabel>(w, "Label4")->geometry().topLeft());

    const QString help = frmCheckDataD1D2::helpText();
    EXPECT_TRUE(help.endsWith(QStringLiteral("และพร้อมจะส่งออก\r\n")));
    const QStringList lines = help.split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 22); // 21 lines, each ended by CR LF
    EXPECT_EQ(lines.at(6), QStringLiteral("     "));
    EXPECT_EQ(lines.at(7), QStringLiteral("   2. จากนั้นกดปุ่ม \"เริ่มตรวจสอบ\" ระบบจะทำการค้นหาหมายเลข"));
    EXPECT_EQ(lines.at(16), QStringLiteral("  "));
    // QPlainTextEdit hands its text back with plain line feeds, so the carriage returns are
    // removed from the expected text before comparing.
    EXPECT_EQ(child<QPlainTextEdit>(w, "txtHelp")->toPlainText(), QString(help).remove(QLatin1Char('\r')));
    child<QCheckBox>(w, "chkHelp")->setChecked(true);
    EXPECT_FALSE(child<QWidget>(w, "txtHelp")->isHidden());
    child<QCheckBox>(w, "chkHelp")->setChecked(false);
    EXPECT_TRUE(child<QWidget>(w, "txtHelp")->isHidden());
}

// A full check runs first, because only a window that already holds results can show that the
// refused check leaves the lists, the buttons and the checked code alone.
TEST_F(CrossCheckWindowsTest, CheckWithoutAUnitChangesNothing)
{
    QWidget* w = checked(0);
    takeBoxes();
    child<QComboBox>(w, "cmbCUP")->setCurrentIndex(-1);
    click(w, "Command1");
    EXPECT_EQ(takeBoxes(), (QList<Box>{{kNoUnit, QStringLiteral("ผิดพลาด"), kError}}));
    EXPECT_EQ(texts(w, "List1").size(), 3);
    EXPECT_EQ(commands(w), (std::array<bool, 3>{true, true, true}));
    // The code belongs to the last completed check and does not follow the combo box, which has no
    // selection here.
    EXPECT_EQ(static_cast<frmCheckDataD1D2*>(w)->CheckedCupCode(), QStringLiteral("10701"));
}

// Runs the four units through one table: differences on both sides, only in D1, only in D2, and
// none. An empty side adds its own "not found" box, and only when both sides are empty does the
// closing box get followed by the one saying D1 equals D2.
TEST_F(CrossCheckWindowsTest, MessagesListsAndButtonsPerUnit)
{
    const QString title = Msg::programTitle();
    struct Case {
        int unit;
        // Entries are numbered from 1 and repeated values stay repeated: P7 appears as both 2 and
        // 3 for unit 0.
        QStringList list1, list2;
        QList<Box> boxes;
        std::array<bool, 3> commands;
        bool label3AtFirstBox; // Label3 still shown when the first box appears
    } cases[] = {
        {0,
         {"1." + P3, "2." + P7, "3." + P7},
         {"1." + P4, "2." + P4},
         {{kDone, title, Msg::Information}},
         {true, true, true},
         false},
        {1, {"1." + P8}, {}, {{kNoD2, kNotFound, kError}, {kDone, title, Msg::Information}}, {true, false, true}, true},
        {2, {}, {"1." + P3}, {{kNoD1, kNotFound, kError}, {kDone, title, Msg::Information}}, {false, true, true}, false},
        {3,
         {},
         {},
         {{kNoD1, kNotFound, kError}, {kNoD2, kNotFound, kError}, {kDone, title, Msg::Information}, {kEqual, title, 0}},
         {false, false, false},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unit);
        QWidget* w = open("frmCheckDataD1D2");
        child<QComboBox>(w, "cmbCUP")->setCurrentIndex(c.unit);
        // Each box with the status labels as it appears.
        QList<Box> shown;
        QList<std::pair<bool, bool>> labels;
        // The responder runs while the click is still being handled, which is the only time the
        // status labels can be seen as they stand behind each box. After the click they are hidden
        // again.
        Msg::setResponder([&](const Msg::Call& call) {
            shown.append({call.prompt, call.title, call.flags});
            labels.append({!child<QLabel>(w, "Label3")->isHidden(), !child<QLabel>(w, "Label4")->isHidden()});
            return int(Msg::OK);
        });
        click(w, "Command1");
        // Replaced at once because the first responder refers to locals of this loop pass. From
        // here on a box that nobody expects, for instance while closing, is reported as a failure.
        Msg::setResponder([](const Msg::Call& call) {
            ADD_FAILURE() << call.prompt.toStdString();
            return int(Msg::OK);
        });
        EXPECT_EQ(shown, c.boxes);
        EXPECT_EQ(texts(w, "List1"), c.list1);
        EXPECT_EQ(texts(w, "List2"), c.list2);
        EXPECT_EQ(commands(w), c.commands);
        // Fatal, because labels.first() needs at least one element.
        ASSERT_FALSE(labels.isEmpty());
        EXPECT_EQ(labels.first(), (std::pair<bool, bool>{c.label3AtFirstBox, false}));
        for (int i = 1; i < labels.size(); ++i)
            EXPECT_EQ(labels.at(i), (std::pair<bool, bool>{false, false}));
        EXPECT_TRUE(child<QLabel>(w, "Label3")->isHidden());
        EXPECT_TRUE(child<QLabel>(w, "Label4")->isHidden());
        WindowRegistry::instance().closeAll();
        // Delivers pending deletions so that the widgets of one case do not linger into the next.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// The selection is moved to 10702 after checking 10701, and both prints and the deletion must
// still use 10701. Otherwise a user who merely scrolls the combo box could delete rows that were
// never listed.
TEST_F(CrossCheckWindowsTest, PrintsAndDeletionWorkOnTheCheckedUnitNotTheOneShown)
{
    QWidget* w = checked(0);
    takeBoxes();
    child<QComboBox>(w, "cmbCUP")->setCurrentIndex(1); // 10702, not checked

    QList<std::pair<QString, QList<QVariantList>>> previews;
    frmReportS::setShowHook([&](frmReportS& preview) {
        // A failed ASSERT inside the lambda leaves only the lambda, not the test. The preview is
        // then not appended, and the size check after the two clicks catches it.
        ASSERT_TRUE(preview.Report);
        EXPECT_EQ(preview.Report->fields(), QStringList{QStringLiteral("PID")});
        previews.append({preview.windowTitle(), preview.Report->rows()});
        EXPECT_GE(preview.pageCount(), 1);
    });
    click(w, "cmdPrintD1");
    click(w, "cmdPrintD2");
    ASSERT_EQ(previews.size(), 2);
    EXPECT_EQ(previews.at(0).first, QStringLiteral("ข้อมูลการตรวจสอบข้อมูลของ D1"));
    // The report carries the same rows as List1, including P7 twice, but without the numbering.
    EXPECT_EQ(previews.at(0).second, (QList<QVariantList>{{P3}, {P7}, {P7}}));
    EXPECT_EQ(previews.at(1).first, QStringLiteral("ข้อมูลการตรวจสอบข้อมูลของ D2"));
    EXPECT_EQ(previews.at(1).second, (QList<QVariantList>{{P4}, {P4}}));
    EXPECT_TRUE(takeBoxes().isEmpty());

    // Totals over all units, taken before the click, so a deletion reaching into another unit
    // would show up in the differences below.
    const int histories = total("GeneralHistory");
    const int examinations = total("ToothExamination");
    // One answer for each of the first three boxes: OK to the warning, then Yes to both questions.
    // The order must match the order in which the boxes appear.
    boxes().queue(Msg::OK);
    boxes().queue(Msg::Yes);
    boxes().queue(Msg::Yes);
    click(w, "cmdDelete");
    EXPECT_EQ(takeBoxes(),
              (QList<Box>{
                  {QStringLiteral("ก่อนการทำข้อมูล กรุณาจดเลขบัตรประชาชนดังกล่าวไว้ก่อน เพื่อไว้ตรวจสอบข้อมูลภายหลัง"),
                   QStringLiteral("คำเตือน"), Msg::Exclamation},
                  {QStringLiteral("ท่านแน่ใจว่า ท่านได้พิมพ์รายงานของรหัสประชาชนแล้ว\r\n"
                                  "หากท่านลบข้อมูลแล้วไม่พิมพ์รายงานของรหัสประชาชนที่ผิดได้ \r\n"
                                  "หากท่านแน่ใจกด Yes และไม่แน่ใจกด No"),
                   kCareful, kAsk},
                  {QStringLiteral("ท่านแน่ใจว่าต้องการลบข้อมูล หากท่านแน่ใจกด Yes และไม่แน่ใจกด No"), kCareful, kAsk},
                  {QStringLiteral("ได้ทำการลบข้อมูลในส่วนที่ไม่ตรงกันเรียบร้อยแล้ว"), QStringLiteral("การลบข้อมูล"),
                   Msg::Information},
              }));
    // Three histories go, one per List1 entry, and two examinations, one per List2 entry.
    EXPECT_EQ(total("GeneralHistory"), histories - 3);
    EXPECT_EQ(total("ToothExamination"), examinations - 2);
    // P8 is the unmatched history of 10702, the unit shown in the combo box, and it has to
    // survive.
    EXPECT_EQ(count("GeneralHistory", P8, "10702"), 1);
    EXPECT_TRUE(texts(w, "List1").isEmpty());
    EXPECT_TRUE(texts(w, "List2").isEmpty());
    EXPECT_EQ(commands(w), (std::array<bool, 3>{false, false, false}));
    EXPECT_EQ(static_cast<frmCheckDataD1D2*>(w)->CheckedCupCode(), QStringLiteral("10701"));
}

// Covers each way a deletion can end without deleting. As no case changes the data, all of them
// can start from the same check of unit 0 and expect the same three and two entries.
TEST_F(CrossCheckWindowsTest, NoAtEitherQuestionOrAFailureDeletesNothing)
{
    struct Case {
        const char* what;
        QList<int> answers;
        // The number of boxes tells how far the dialogue went: 2 when it stops at the first
        // question, 3 at the second, 4 when the deletion is tried and its failure reported.
        int boxes;
        bool fail;
    } cases[] = {
        {"No at the first question", {Msg::OK, Msg::No}, 2, false},
        {"No at the second question", {Msg::OK, Msg::Yes, Msg::No}, 3, false},
        {"a failing deletion", {Msg::OK, Msg::Yes, Msg::Yes}, 4, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The trigger blocks deletes on ToothExamination only. The GeneralHistory total must still
        // be unchanged, so the two deletions have to succeed or fail together. This case comes
        // last because the trigger stays in the database.
        if (c.fail)
            sql(QStringLiteral("CREATE TRIGGER refuse BEFORE DELETE ON ToothExamination BEGIN "
                               "SELECT RAISE(ABORT, 'locked'); END"));
        QWidget* w = checked(0);
        takeBoxes();
        const int histories = total("GeneralHistory");
        const int examinations = total("ToothExamination");
        for (int answer : c.answers)
            boxes().queue(answer);
        click(w, "cmdDelete");
        const QList<Box> shown = takeBoxes();
        ASSERT_EQ(shown.size(), c.boxes);
        if (c.fail) {
            // Only the start of the text is compared; what follows it is left open.
            EXPECT_TRUE(shown.last().prompt.startsWith(QStringLiteral("ลบข้อมูลไม่สำเร็จ ไม่มีข้อมูลใดถูกลบ")));
            EXPECT_EQ(shown.last().flags, kError);
        }
        EXPECT_EQ(total("GeneralHistory"), histories);
        EXPECT_EQ(total("ToothExamination"), examinations);
        // The lists and buttons stay as they were, so the user can print or try the deletion again
        // without a new check.
        EXPECT_EQ(texts(w, "List1").size(), 3);
        EXPECT_EQ(texts(w, "List2").size(), 2);
        EXPECT_EQ(commands(w), (std::array<bool, 3>{true, true, true}));
        WindowRegistry::instance().closeAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// The older cross-check window, reached from the office menu.
class CompareDataWindowTest : public CrossCheckWindowsTest {
protected:
    void SetUp() override
    {
        CrossCheckWindowsTest::SetUp();
        // The two units share a province and have codes that differ only in the leading zero.
        // Comparing codes as numbers would turn both into 1234 and mix their rows.
        sql(QStringLiteral("INSERT INTO CupDetail (Cup_Code, Cup_Name, Province_Code, Province_Name) "
                           "VALUES ('01234', 'โรงพยาบาลกลาง', '1000', 'กรุงเทพมหานคร')"));
        sql(QStringLiteral("INSERT INTO CupDetail (Cup_Code, Cup_Name, Province_Code, Province_Name) "
                           "VALUES ('1234', 'โรงพยาบาลตากสิน', '1000', 'กรุงเทพมหานคร')"));
    }
    void row(const char* table, const char* pid, const char* cup, const char* date, const QVariant& flag = 0)
    {
        // A table name cannot be bound as a parameter, so it is put into the text while the values
        // are bound. The years column is always '2554', whatever the date says.
        sql(QStringLiteral("INSERT INTO %1 (PID, Cup_Code, ExamDate, years, ExportFlag) VALUES (?, ?, ?, '2554', ?)")
                .arg(QLatin1String(table)),
            {pid, cup, date, flag});
    }
    // Chooses a province and a unit as the user does, with the arrow keys.
    QWidget* chosen(int province, int unit)
    {
        QWidget* w = open("frmCompareData");
        // The loop presses Down once more than the index, since the box starts with no selection:
        // province 0 takes one press. Keys are used because they make QComboBox emit activated,
        // which setCurrentIndex does not. The unit comes second, as its list depends on the
        // province.
        auto* provinces = child<QComboBox>(w, "Combo2");
        provinces->setFocus();
        for (int i = 0; i <= province; ++i)
            QTest::keyClick(provinces, Qt::Key_Down);
        child<QComboBox>(w, "Combo1")->setCurrentIndex(unit);
        return w;
    }
};

TEST_F(CompareDataWindowTest, ListsEachSidesUnmatchedRowsWithDatesForACodeWithALeadingZero)
{
    // One PID with two dates, both unmatched, gives two entries: rows are listed, not persons.
    row("GeneralHistory", "1000000000001", "01234", "2011-05-04");
    row("GeneralHistory", "1000000000001", "01234", "2012-06-01");
    row("GeneralHistory", "1000000000002", "01234", "2009-05-04"); // matched by a later year
    row("ToothExamination", "1000000000002", "01234", "2013-05-04");
    row("ToothExamination", "1000000000009", "01234", "2011-05-10");
    // An ExportFlag of 2 keeps this examination out of List2, although it has no history either.
    row("ToothExamination", "1000000000008", "01234", "2011-05-10", 2);
    row("GeneralHistory", "1000000000007", "1234", "2011-05-10"); // the unit without the zero

    QWidget* w = chosen(0, 0);
    EXPECT_TRUE(w->isWindow());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("โปรแกรมตรวจสอบความถูกต้องของข้อมูล D1 และ D2"));
    // Provinces once each in Thai order (code-point order puts เชียงใหม่ last).
    QStringList provinces;
    for (int i = 0; i < child<QComboBox>(w, "Combo2")->count(); ++i)
        provinces << child<QComboBox>(w, "Combo2")->itemText(i);
    EXPECT_EQ(provinces, (QStringList{"กรุงเทพมหานคร", "เชียงใหม่", "นครศรีธรรมราช", "สงขลา"}));
    EXPECT_EQ(child<QComboBox>(w, "Combo1")->count(), 2);
    EXPECT_EQ(child<QComboBox>(w, "Combo1")->currentText(), QStringLiteral("โรงพยาบาลกลาง"));
    EXPECT_TRUE(takeBoxes().isEmpty());

    click(w, "cmdCheck");
    EXPECT_EQ(takeBoxes(), (QList<Box>{{kDone, Msg::programTitle(), Msg::Information}}));
    // Dates appear as day/month/year without padding and in the Buddhist era: 2011-05-04 becomes
    // 4/5/2554, as 2011 + 543 = 2554.
    EXPECT_EQ(texts(w, "List1"), (QStringList{"1.1000000000001 4/5/2554", "2.1000000000001 1/6/2555"}));
    EXPECT_EQ(texts(w, "List2"), (QStringList{"1.1000000000009 10/5/2554"}));
    EXPECT_TRUE(child<QLabel>(w, "Label3")->isHidden());
    EXPECT_TRUE(child<QLabel>(w, "Label4")->isHidden());

    // The other unit: histories without any examination all go to List1.
    child<QComboBox>(w, "Combo1")->setCurrentIndex(1);
    click(w, "cmdCheck");
    // The numbering starts at 1 again and nothing of the first unit is left, so each check
    // replaces the lists.
    EXPECT_EQ(texts(w, "List1"), (QStringList{"1.1000000000007 10/5/2554"}));
    EXPECT_TRUE(texts(w, "List2").isEmpty());
}

TEST_F(CompareDataWindowTest, RefusalsAndNothingToCompare)
{
    // Neither a flag of 2 nor a null flag counts as a history here. The unit is left with one
    // examination and nothing to compare it with, so the check ends in a "not found" box and that
    // examination is not listed.
    row("GeneralHistory", "1000000000001", "01234", "2011-05-04", 2);
    row("GeneralHistory", "1000000000002", "01234", "2011-05-04", QVariant());
    row("ToothExamination", "1000000000003", "01234", "2011-05-04");
    const QString error = QStringLiteral("ผิดพลาด");

    QWidget* w = open("frmCompareData");
    click(w, "cmdCheck");
    EXPECT_EQ(takeBoxes(), (QList<Box>{{kNoUnit, error, kError}}));
    // Called directly, because the unit box is still empty and the handler has to refuse when no
    // province has been chosen.
    static_cast<frmCompareData*>(w)->Combo2_Click();
    EXPECT_EQ(takeBoxes(), (QList<Box>{{QStringLiteral("โปรดเลือกจังหวัดก่อน"), error, kError}}));

    w = chosen(0, 0);
    click(w, "cmdCheck");
    EXPECT_EQ(takeBoxes(),
              (QList<Box>{{QStringLiteral("ไม่พบข้อมูลการตรวจฟันของ Cup ที่ท่านต้องการ"), kNotFound, kError}}));
    EXPECT_TRUE(texts(w, "List2").isEmpty());
    WindowRegistry::instance().closeAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // Emptied before the window opens, since the provinces are read while opening: the box is
    // already there before any click, and the check button is disabled.
    sql(QStringLiteral("DELETE FROM CupDetail"));
    w = open("frmCompareData");
    EXPECT_EQ(takeBoxes(), (QList<Box>{{QStringLiteral("ไม่พบข้อมูล จังหวัด"), Msg::programTitle(), 0}}));
    EXPECT_FALSE(child<QPushButton>(w, "cmdCheck")->isEnabledTo(w));
}

TEST_F(CompareDataWindowTest, TheMenuItemOpensItAtAnOfficeOnly)
{
    MDIfrmNewMenu main;
    // The installation is still unit 10701 from SetUp, so the item must open nothing. The same
    // main window is used again after the change to 8000X, so the change has to take effect at the
    // next click.
    main.xMenu1_ItemClick(QStringLiteral("keyCompareData"));
    EXPECT_EQ(WindowRegistry::instance().find(QStringLiteral("frmCompareData")), nullptr);
    setUpInstallation(QStringLiteral("8000X"), QStringLiteral("8000"));
    main.xMenu1_ItemClick(QStringLiteral("keyCompareData"));
    QWidget* w = WindowRegistry::instance().find(QStringLiteral("frmCompareData"));
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isWindow());
    // The window stands on its own and is not placed inside the MDI area.
    EXPECT_EQ(WindowRegistry::subWindowOf(w), nullptr);
    EXPECT_TRUE(takeBoxes().isEmpty());
}
