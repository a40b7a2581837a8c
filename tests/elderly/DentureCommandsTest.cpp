// The denture window's look-up, save, correction, delete and next, on a
// temporary SystemControl.
#include "ProgramFolderFixture.h"
#include "TypeText.h"

#include "elderly/DentureToothGrid.h"
#include "elderly/DentureWindowTexts.h"
#include "elderly/RegisterElderlyWindows.h"
#include "elderly/frmDenture.h"
#include "exchange/ElderlyExport.h"
#include "platform/Cp874.h"
#include "platform/BuddhistDateEdit.h"
#include "platform/Clock.h"
#include "platform/Database.h"
#include "platform/MaskEdBox.h"
#include "platform/ThaiDate.h"
#include "shell/MDIfrmNewMenu.h"
#include "shell/ProgramState.h"
#include "shell/WindowRegistry.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlRecord>
#include <QTabWidget>
#include <QTest>

#include <functional>

using Row = DentureToothCodes::Row;
namespace Texts = DentureWindowTexts;

namespace {

// The clock is fixed to this day in SetUp, so "today" in the tests means 15 July 2011: it is the
// date a cleared window shows, the EditDate of a correction and the DeleteDate of a withdrawal.
const QDate kToday(2011, 7, 15);
// Thirteen days before kToday. The save asks a question about a date that equals today, so a
// person filled with this day is saved without one.
const QDate kExamDay(2011, 7, 2);
// The thirteen digits as the tables hold them in PID. kShown is the same number as the masked box
// shows it, in groups of 1, 4, 5, 2 and 1 digits; the two must be changed together, because tests
// type the one and compare with the other.
const QString kPid = QStringLiteral("3100100555123");
const QString kShown = QStringLiteral("3-1001-00555-12-3");
// All 32 teeth, eight to a quadrant, running from 8 down to 1 in quadrants 1, 2, 3 and 4. The
// refusals expected below follow the same order: with 27 and 31 both empty the message names 27,
// and with 48 and 41 it names 48.
const QList<int> kTeeth{18, 17, 16, 15, 14, 13, 12, 11, 28, 27, 26, 25, 24, 23, 22, 21,
                        38, 37, 36, 35, 34, 33, 32, 31, 48, 47, 46, 45, 44, 43, 42, 41};

} // namespace

// Gives each test a new denture window, opened through the main menu, and helpers that reach its
// boxes by object name. Tests call the window's command methods directly and then compare three
// things: the message boxes recorded by boxes(), the state of the window, and the rows in the
// control database. The recorded messages add up until cleared, so a test clears them before the
// step whose messages it counts.
class DentureCommandsTest : public ProgramFolderFixture {
public:
    // The order matters: the installation and the fixed clock must be in place before the window
    // is created, and the windows must be registered before the menu can open one.
    void SetUp() override
    {
        ProgramFolderFixture::SetUp();
        setUpInstallation(QStringLiteral("10701"), QStringLiteral("8000"));
        Clock::setFixed(QDateTime(kToday, QTime(9, 30)));
        // The registry is shared by the whole process, so entries of an earlier test are dropped
        // before this test registers its own.
        WindowRegistry::instance().clear();
        registerElderlyWindows();
        main = new MDIfrmNewMenu;
        main->show();
        QApplication::setActiveWindow(main);
        // Qt reports a focus widget only while one of the application's windows is active. Without
        // this wait focusName() could give an empty name, and the focus checks would fail for no
        // fault of the window.
        ASSERT_TRUE(QTest::qWaitForWindowActive(main));
        // Comes last: a fatal failure inside open() leaves only open(), but since it happens
        // during SetUp, GoogleTest then skips the test body, so no test runs with a null w.
        open();
    }

    // Undoes SetUp in reverse: the child windows close and their pending events are handled while
    // main still exists, then main is deleted, and the base fixture cleans up last.
    void TearDown() override
    {
        Msg::resetResponder();
        WindowRegistry::instance().closeAll();
        QApplication::processEvents();
        delete main;
        ProgramFolderFixture::TearDown();
    }

    // Opens the window by its menu key, as a user does, and takes the pointer from the registry. A
    // test whose delete closed the window must call this again before it uses w or a helper that
    // reads w.
    void open()
    {
        main->xMenu1_ItemClick(QStringLiteral("keyDenture"));
        // The cast gives null both when nothing is registered under the name and when the window
        // is of another class, so the one check below covers the two.
        w = qobject_cast<frmDenture*>(WindowRegistry::instance().find(QStringLiteral("frmDenture")));
        ASSERT_NE(w, nullptr);
        QApplication::processEvents();
    }
    // Asks the registry and leaves w alone, so it can be called after a delete has closed the
    // window.
    bool windowOpen() const { return WindowRegistry::instance().find(QStringLiteral("frmDenture")) != nullptr; }

    template <class T = QWidget>
    T* c(const QString& name) const
    {
        // Searches the whole tree below the window, by object name and type together: a box that
        // exists but is of another class is reported as missing too.
        T* found = w->findChild<T*>(name);
        // EXPECT, because the ASSERT macros can be used only in functions that return void. The
        // caller still receives the null pointer, so the name in the message tells which box was
        // asked for.
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }
    QLineEdit* edit(const QString& name) const { return c<QLineEdit>(name); }
    QCheckBox* check(const QString& name) const { return c<QCheckBox>(name); }
    MaskEdBox* idBox() const { return c<MaskEdBox>(QStringLiteral("MaskEdBoxID")); }
    QTabWidget* tabs() const { return c<QTabWidget>(QStringLiteral("SSTabDenture")); }
    QPushButton* button(const char* name) const { return c<QPushButton>(QString::fromLatin1(name)); }
    // Goes through the window's own grid, by row and tooth number, so the tests do not depend on
    // the names of the 96 tooth boxes.
    QLineEdit* toothBox(Row row, int tooth) const { return w->toothGrid()->box(row, tooth); }
    // The object name of the focused widget, or an empty text when nothing has the focus.
    static QString focusName()
    {
        QWidget* f = QApplication::focusWidget();
        return f ? f->objectName() : QString();
    }

    // A complete new person, as a user leaves it before the save: every
    // field the save checks filled, the dates not today.
    void fillNewPerson(const QString& shownId = kShown)
    {
        // Sets the ID without the Enter or the leaving of the box that would look it up, so the
        // window stays ready for a new person even when the ID is already stored.
        idBox()->setMaskText(shownId);
        edit(QStringLiteral("txtName"))->setText(QStringLiteral("นางสมศรี ใจดี"));
        // This button is stored as "F" in the Sex column.
        c<QRadioButton>(QStringLiteral("optGender_1"))->setChecked(true);
        edit(QStringLiteral("txtAge"))->setText(QStringLiteral("72"));
        c<BuddhistDateEdit>(QStringLiteral("DTPickerExamDate"))->setDate(kExamDay);
        // The blanks are there on purpose: the save is expected to store "12/3".
        edit(QStringLiteral("txtAddress"))->setText(QStringLiteral(" 12/3 "));
        // The four status and need boxes hold different values where a test reads them back; the
        // save refuses each of them when it is empty.
        edit(QStringLiteral("txtDentureHistory_0"))->setText(QStringLiteral("2"));
        edit(QStringLiteral("txtDentureHistory_1"))->setText(QStringLiteral("0"));
        edit(QStringLiteral("txtDentureNeed_0"))->setText(QStringLiteral("1"));
        edit(QStringLiteral("txtDentureNeed_1"))->setText(QStringLiteral("3"));
        // The save refuses an empty box in any of the three rows, so all 32 teeth get a value in
        // each.
        for (int tooth : kTeeth) {
            toothBox(Row::Root, tooth)->setText(QStringLiteral("0"));
            toothBox(Row::Crown, tooth)->setText(QStringLiteral("0"));
            toothBox(Row::Perio, tooth)->setText(QStringLiteral("0"));
        }
        // Tooth 36 tells the three columns apart.
        toothBox(Row::Root, 36)->setText(QStringLiteral("1"));
        toothBox(Row::Crown, 36)->setText(QStringLiteral("2"));
        toothBox(Row::Perio, 36)->setText(QStringLiteral("X"));
        check(QStringLiteral("chkScaling"))->setChecked(true);
        // SD to be made ticks SD claimed; TP>=16 claimed only.
        check(QStringLiteral("chkDentureType_1"))->setChecked(true);
        // The claim column RefundType holds the numbers of the ticked boxes one after the other:
        // box 1, ticked by the denture type above, and box 2, ticked here, give "12".
        check(QStringLiteral("chkToothPass_2"))->setChecked(true);
        c<QComboBox>(QStringLiteral("cmbBudget"))->setEditText(QStringLiteral("High cost"));
        // 5 July, again not today, so the question about the impression date is not asked either.
        c<BuddhistDateEdit>(QStringLiteral("DTPickerImpressionDate"))->setDate(kExamDay.addDays(3));
        edit(QStringLiteral("txtPermitNo"))->setText(QStringLiteral("12345"));
        edit(QStringLiteral("txtDentistName"))->setText(QStringLiteral("ทพ.สมชาย"));
        c<QComboBox>(QStringLiteral("cmbClinicName"))->setEditText(CupName);
    }

    // Types an ID key by key and presses Enter, which runs the look-up and then moves the focus to
    // txtAge, found or not. With an empty text the loop types nothing and Enter looks up the blank
    // box.
    void enterInIdBox(const QString& digits)
    {
        idBox()->setFocus(Qt::OtherFocusReason);
        // Emptied and with the cursor at the start, so that the first digit typed lands in the
        // first place of the mask, whatever the box held before.
        idBox()->setMaskText(QString());
        idBox()->setCursorPosition(0);
        QApplication::processEvents();
        for (QChar ch : digits)
            typeText(idBox(), QString(ch));
        QTest::keyClick(idBox(), Qt::Key_Return);
        QApplication::processEvents();
    }

    // Stores the standard person and leaves the window cleared for the next one, with kPid still
    // the person in hand. The messages are cleared too, so a test's own count starts from none.
    void saveNewPerson()
    {
        fillNewPerson();
        w->cmdSave_Click();
        ASSERT_EQ(boxes().last(), Texts::saved);
        boxes().clear();
    }

    // Selects by PID alone, without regard to FlagDelete, so a withdrawn row is still seen here
    // although the window's look-up passes it over.
    QList<QSqlRecord> rows(const char* table, const QString& pid = kPid) const
    {
        return Db::rows(controlDb(), QStringLiteral("SELECT * FROM %1 WHERE PID = ?").arg(QLatin1String(table)), {pid});
    }
    // Changes the tables behind the window's back. A failing statement is reported as a test
    // failure with the database's message, instead of ending the test by an exception.
    void controlSql(const QString& statement, const QVariantList& params = {}) const
    {
        try {
            Db::exec(controlDb(), statement, params);
        } catch (const Db::Error& e) {
            ADD_FAILURE() << e.message().toStdString();
        }
    }

    // Created in SetUp and deleted in TearDown.
    MDIfrmNewMenu* main = nullptr;
    // Not deleted by the fixture. It is valid from open() until the window closes, and a completed
    // delete closes it.
    frmDenture* w = nullptr;
};

TEST_F(DentureCommandsTest, ANewPersonSavedGivesBothRowsAndAClearedWindow)
{
    fillNewPerson();
    w->cmdSave_Click();

    // One message alone shows that neither date question was asked: both dates filled in differ
    // from today.
    ASSERT_EQ(boxes().calls().size(), 1);
    EXPECT_EQ(boxes().calls().at(0).prompt, Texts::saved);
    EXPECT_EQ(boxes().calls().at(0).title, QStringLiteral("แก้ไขข้อมูล"));
    EXPECT_TRUE(boxes().calls().at(0).flags & Msg::Information);

    const auto cases = rows("GeneralHistoryInsert");
    ASSERT_EQ(cases.size(), 1);
    const QSqlRecord& row = cases.first();
    EXPECT_EQ(row.value("Name").toString(), QStringLiteral("นางสมศรี ใจดี"));
    EXPECT_EQ(row.value("Sex").toString(), QStringLiteral("F"));
    EXPECT_EQ(row.value("AddressNo").toString(), QStringLiteral("12/3"));
    EXPECT_EQ(row.value("DentureType").toString(), QStringLiteral("1"));
    // Two claim kinds from a single denture type: 1 follows the type, 2 was ticked by hand.
    EXPECT_EQ(row.value("RefundType").toString(), QStringLiteral("12"));
    EXPECT_EQ(row.value("Scaling").toString(), QStringLiteral("1"));
    // fillNewPerson does not type this code; the window filled it in itself from the installation
    // set up as 10701.
    EXPECT_EQ(row.value("Cup_CodeInsert").toString(), QStringLiteral("10701"));
    // Compared with the trimmed name, because the window was given CupName as it is and the save
    // drops blanks around a text.
    EXPECT_EQ(row.value("ClinicNameInsert").toString(), CupName.trimmed());
    EXPECT_EQ(row.value("ExamDate").toString(), ThaiDate::toStorage(kExamDay));
    // The chkInsert box was left unticked, which is stored as null; ticked, it is stored as "9",
    // as the correction test shows.
    EXPECT_TRUE(row.value("Insert").isNull());
    // "1" marks a live row and "0" a withdrawn one, so the flag reads the other way round from its
    // name.
    EXPECT_EQ(row.value("FlagDelete").toString(), QStringLiteral("1"));

    const auto charts = rows("ToothExamination");
    ASSERT_EQ(charts.size(), 1);
    // Root into "C", crown into "R", periodontal into "P".
    EXPECT_EQ(charts.first().value("36C").toString(), QStringLiteral("1"));
    EXPECT_EQ(charts.first().value("36R").toString(), QStringLiteral("2"));
    EXPECT_EQ(charts.first().value("36P").toString(), QStringLiteral("X"));
    EXPECT_EQ(charts.first().value("Cup_Code").toString(), QStringLiteral("10701"));

    // From here on the window is checked as the next person finds it: the entries are gone, but
    // the service unit's code and clinic name stand filled in again.
    EXPECT_EQ(edit(QStringLiteral("txtName"))->text(), QString());
    EXPECT_EQ(toothBox(Row::Root, 36)->text(), QString());
    EXPECT_FALSE(check(QStringLiteral("chkToothPass_2"))->isChecked());
    EXPECT_EQ(MaskEdBox::citizenIdDigits(idBox()->maskText()).trimmed(), QString());
    EXPECT_EQ(edit(QStringLiteral("txtCupCodeInsert"))->text(), QStringLiteral("10701"));
    EXPECT_EQ(c<QComboBox>(QStringLiteral("cmbClinicName"))->currentText(), CupName);
    // Back to the fixed today, not the exam day just saved.
    EXPECT_EQ(c<BuddhistDateEdit>(QStringLiteral("DTPickerExamDate"))->date(), kToday);
    EXPECT_EQ(tabs()->currentIndex(), 0);
    EXPECT_FALSE(button("cmdSave")->isHidden());
    EXPECT_TRUE(button("cmdEdit")->isHidden());
    // Clearing the window does not forget the person saved. The delete and the correction must
    // therefore not rely on this ID alone; later tests check that they do not.
    EXPECT_EQ(w->currentPid(), kPid);
}

TEST_F(DentureCommandsTest, EnterOnAStoredIdShowsTheNoticeAndFillsAllThreeTabsOnce)
{
    // The enabled states a user's ticks leave, to compare with the load's.
    fillNewPerson();
    // Taken before the save, because the save clears the window and with it the states left by the
    // ticks.
    QList<bool> enabledByUser;
    for (const char* name : {"chkDentureType_0", "chkDentureType_1", "chkDentureType_2", "chkDentureType_3",
                             "chkToothPass_0", "chkToothPass_1", "chkToothPass_2", "chkToothPass_3"})
        enabledByUser.append(check(QString::fromLatin1(name))->isEnabled());
    w->cmdSave_Click();
    boxes().clear();

    // The window was cleared by the save, so whatever it shows after this comes from the two
    // stored rows.
    enterInIdBox(kPid);

    // Enter looks up and also moves the focus out of the ID box, and leaving the box looks up as
    // well. A single message shows that the person was not loaded twice.
    ASSERT_EQ(boxes().calls().size(), 1);
    EXPECT_EQ(boxes().last(), Texts::foundNotice(kShown));
    EXPECT_EQ(boxes().calls().at(0).title, QStringLiteral("แสดงผล"));
    EXPECT_EQ(boxes().calls().at(0).flags, Msg::OKOnly | Msg::Information);
    // The two buttons take turns: a look-up that finds a person hides Save and shows Edit, so a
    // stored person can be corrected but not added again.
    EXPECT_TRUE(button("cmdSave")->isHidden());
    EXPECT_FALSE(button("cmdEdit")->isHidden());
    EXPECT_EQ(focusName(), QStringLiteral("txtAge"));
    EXPECT_EQ(idBox()->maskText(), kShown);

    EXPECT_EQ(edit(QStringLiteral("txtName"))->text(), QStringLiteral("นางสมศรี ใจดี"));
    EXPECT_TRUE(c<QRadioButton>(QStringLiteral("optGender_1"))->isChecked());
    EXPECT_EQ(edit(QStringLiteral("txtDentureNeed_1"))->text(), QStringLiteral("3"));
    EXPECT_EQ(c<BuddhistDateEdit>(QStringLiteral("DTPickerExamDate"))->date(), kExamDay);
    EXPECT_EQ(toothBox(Row::Root, 36)->text(), QStringLiteral("1"));
    EXPECT_EQ(toothBox(Row::Crown, 36)->text(), QStringLiteral("2"));
    EXPECT_EQ(toothBox(Row::Perio, 36)->text(), QStringLiteral("X"));
    EXPECT_TRUE(check(QStringLiteral("chkScaling"))->isChecked());
    EXPECT_EQ(c<QComboBox>(QStringLiteral("cmbBudget"))->currentText(), QStringLiteral("High cost"));
    EXPECT_EQ(edit(QStringLiteral("txtPermitNo"))->text(), QStringLiteral("12345"));
    QList<bool> ticked, enabled;
    for (const char* name : {"chkDentureType_0", "chkDentureType_1", "chkDentureType_2", "chkDentureType_3",
                             "chkToothPass_0", "chkToothPass_1", "chkToothPass_2", "chkToothPass_3"}) {
        ticked.append(check(QString::fromLatin1(name))->isChecked());
        enabled.append(check(QString::fromLatin1(name))->isEnabled());
    }
    // The first four are the denture types, the last four the claim kinds: type 1 from DentureType
    // "1", claims 1 and 2 from RefundType "12".
    EXPECT_EQ(ticked, (QList<bool>{false, true, false, false, false, true, true, false}));
    // Loading must leave the same boxes open and closed as ticking them by hand, or a loaded
    // person could be changed in ways a new one could not.
    EXPECT_EQ(enabled, enabledByUser);
}

TEST_F(DentureCommandsTest, EnterOnAnUnknownOrWithdrawnIdShowsNothingAndLeavesTheEntries)
{
    saveNewPerson();
    // Withdraws the row without removing it, so the look-up has a row with this PID that it must
    // pass over.
    controlSql(QStringLiteral("UPDATE GeneralHistoryInsert SET FlagDelete = '0'"));
    // Typed before the look-up: one that finds nothing must not clear or overwrite what the user
    // has already entered.
    edit(QStringLiteral("txtName"))->setText(QStringLiteral("พิมพ์ไว้"));
    edit(QStringLiteral("txtAge"))->setText(QStringLiteral("65"));
    enterInIdBox(kPid);
    EXPECT_TRUE(boxes().calls().isEmpty());
    EXPECT_EQ(edit(QStringLiteral("txtName"))->text(), QStringLiteral("พิมพ์ไว้"));
    // The window still treats the person as new, so the save stays on offer.
    EXPECT_FALSE(button("cmdSave")->isHidden());
    EXPECT_EQ(focusName(), QStringLiteral("txtAge"));

    // An empty box looks up 13 blanks, quietly.
    enterInIdBox(QString());
    EXPECT_TRUE(boxes().calls().isEmpty());
    EXPECT_EQ(focusName(), QStringLiteral("txtAge"));
}

TEST_F(DentureCommandsTest, LeavingTheIdBoxChecksItsLengthThenLooksUp)
{
    saveNewPerson();
    idBox()->setFocus(Qt::OtherFocusReason);
    idBox()->setMaskText(QString());
    idBox()->setCursorPosition(0);
    // Twelve digits, one short of a whole ID.
    for (QChar ch : QStringLiteral("310010055512"))
        typeText(idBox(), QString(ch));
    // Moving the focus away is what starts the check. The box takes the focus back after its
    // message, so the user stays on the incomplete ID.
    edit(QStringLiteral("txtName"))->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(boxes().last(), Texts::incompleteIdOnLeave);
    EXPECT_EQ(focusName(), QStringLiteral("MaskEdBoxID"));

    boxes().clear();
    // The missing last digit completes kPid, so leaving the box a second time passes the length
    // check and goes on to the look-up.
    typeText(idBox(), QStringLiteral("3"));
    edit(QStringLiteral("txtName"))->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    ASSERT_EQ(boxes().calls().size(), 1);
    EXPECT_EQ(boxes().last(), Texts::foundNotice(kShown));
    EXPECT_TRUE(button("cmdSave")->isHidden());
}

TEST_F(DentureCommandsTest, ACorrectionStampsAndRewritesBothRows)
{
    saveNewPerson();
    enterInIdBox(kPid);
    boxes().clear();
    // One change for each row: the name belongs to the case, the crown of tooth 36 to the chart.
    // That both arrive shows that one correction writes both tables.
    edit(QStringLiteral("txtName"))->setText(QStringLiteral("นางสมศรี ใจงาม"));
    toothBox(Row::Crown, 36)->setText(QStringLiteral("4"));
    check(QStringLiteral("chkInsert"))->setChecked(true);

    w->cmdEdit_Click();

    ASSERT_EQ(boxes().calls().size(), 1);
    EXPECT_EQ(boxes().last(), Texts::corrected);
    EXPECT_EQ(boxes().calls().at(0).title, QStringLiteral("แก้ไขข้อมูล"));
    const auto cases = rows("GeneralHistoryInsert");
    ASSERT_EQ(cases.size(), 1);
    EXPECT_EQ(cases.first().value("Name").toString(), QStringLiteral("นางสมศรี ใจงาม"));
    EXPECT_EQ(cases.first().value("Insert").toString(), QStringLiteral("9"));
    // A correction marks the row with "0" here. The column is null in a row not yet corrected,
    // which the tests of refused corrections use to show that nothing was written.
    EXPECT_EQ(cases.first().value("FlagEdit").toString(), QStringLiteral("0"));
    // The recorder comes from the program's state and the date from the fixed clock; neither is
    // entered in the window.
    EXPECT_EQ(cases.first().value("EditPerson").toString(), RecorderName.toString());
    EXPECT_EQ(cases.first().value("EditDate").toString(), ThaiDate::toStorage(kToday));
    const auto charts = rows("ToothExamination");
    ASSERT_EQ(charts.size(), 1);
    EXPECT_EQ(charts.first().value("36R").toString(), QStringLiteral("4"));

    // A stored correction ends like a stored new person: the window is cleared, back on the first
    // tab, with Save in place of Edit.
    EXPECT_EQ(edit(QStringLiteral("txtName"))->text(), QString());
    EXPECT_FALSE(button("cmdSave")->isHidden());
    EXPECT_TRUE(button("cmdEdit")->isHidden());
    EXPECT_EQ(tabs()->currentIndex(), 0);
}

TEST_F(DentureCommandsTest, ACorrectionOfAChangedIdOrWithoutABudgetIsRefusedAndWritesNothing)
{
    saveNewPerson();
    enterInIdBox(kPid);
    boxes().clear();

    check(QStringLiteral("chkInsert"))->setChecked(true);
    // Blanks alone count as no budget.
    c<QComboBox>(QStringLiteral("cmbBudget"))->setEditText(QStringLiteral("  "));
    tabs()->setCurrentIndex(2);
    w->cmdEdit_Click();
    EXPECT_EQ(boxes().last(), Texts::missingBudget);
    EXPECT_EQ(tabs()->currentIndex(), 2);

    // A budget is given now, so the next refusal can come only from the ID.
    c<QComboBox>(QStringLiteral("cmbBudget"))->setEditText(QStringLiteral("อื่นๆ"));
    edit(QStringLiteral("txtName"))->setText(QStringLiteral("ชื่อใหม่"));
    // Changes the ID without a look-up, so the box and the person in hand no longer agree.
    idBox()->setMaskText(QStringLiteral("1234567890121"));
    w->cmdEdit_Click();
    EXPECT_EQ(boxes().last(), Texts::changedId);
    EXPECT_TRUE(boxes().calls().last().flags & Msg::Critical);
    // The refusal puts back the ID of the person in hand but keeps the other entries, so the user
    // can press Edit again without typing the name anew.
    EXPECT_EQ(idBox()->maskText(), kShown);
    EXPECT_EQ(tabs()->currentIndex(), 0);
    EXPECT_EQ(edit(QStringLiteral("txtName"))->text(), QStringLiteral("ชื่อใหม่"));
    EXPECT_EQ(rows("GeneralHistoryInsert").first().value("Name").toString(), QStringLiteral("นางสมศรี ใจดี"));
    EXPECT_TRUE(rows("GeneralHistoryInsert").first().value("FlagEdit").isNull());
    // The typed ID must not gain a row either: a correction does not move a case to another
    // person.
    EXPECT_TRUE(rows("GeneralHistoryInsert", QStringLiteral("1234567890121")).isEmpty());
}

TEST_F(DentureCommandsTest, TheDeleteAnsweredNoKeepsBothRowsAndYesRemovesBothAndCloses)
{
    saveNewPerson();
    enterInIdBox(kPid);
    boxes().clear();

    // One Enter answers No, the default: nothing goes.
    w->cmdDelete_Click();
    ASSERT_EQ(boxes().calls().size(), 1);
    EXPECT_EQ(boxes().last(), Texts::deleteQuestion(kShown));
    // The second button, No, is the default, so an Enter pressed too soon deletes nothing. No
    // answer was queued here, which is why the question got its default.
    EXPECT_EQ(boxes().calls().at(0).flags, Msg::YesNo | Msg::Critical | Msg::DefaultButton2);
    EXPECT_EQ(rows("GeneralHistoryInsert").size(), 1);
    EXPECT_EQ(rows("ToothExamination").size(), 1);
    EXPECT_TRUE(windowOpen());
    EXPECT_EQ(edit(QStringLiteral("txtName"))->text(), QStringLiteral("นางสมศรี ใจดี"));

    boxes().clear();
    boxes().queue(Msg::Yes);
    w->cmdDelete_Click();
    QApplication::processEvents();
    // The question and then the notice that the case is gone.
    ASSERT_EQ(boxes().calls().size(), 2);
    EXPECT_EQ(boxes().last(), Texts::deletedCase(kShown));
    EXPECT_TRUE(rows("GeneralHistoryInsert").isEmpty());
    EXPECT_TRUE(rows("ToothExamination").isEmpty());
    // The window closes after the delete, so from here on w must not be used.
    EXPECT_FALSE(windowOpen());
}

TEST_F(DentureCommandsTest, NextClearsTheWindowKeepsTheServiceUnitAndPutsTheCorrectionOutOfReach)
{
    saveNewPerson();
    enterInIdBox(kPid);
    boxes().clear();
    // A code other than the installation's, to tell keeping what the user typed from filling in
    // the default again.
    edit(QStringLiteral("txtCupCodeInsert"))->setText(QStringLiteral("99999"));
    tabs()->setCurrentIndex(2);

    w->cmdNext_Click();
    EXPECT_TRUE(boxes().calls().isEmpty());
    EXPECT_EQ(edit(QStringLiteral("txtName"))->text(), QString());
    EXPECT_EQ(toothBox(Row::Perio, 36)->text(), QString());
    EXPECT_FALSE(check(QStringLiteral("chkDentureType_1"))->isChecked());
    EXPECT_EQ(edit(QStringLiteral("txtCupCodeInsert"))->text(), QStringLiteral("99999"));
    EXPECT_EQ(tabs()->currentIndex(), 0);
    EXPECT_EQ(focusName(), QStringLiteral("MaskEdBoxID"));
    EXPECT_FALSE(button("cmdSave")->isHidden());
    // The last person is still in hand, but the cleared window cannot be
    // stored over them.
    EXPECT_TRUE(button("cmdEdit")->isHidden());
    // Called directly, because a hidden button cannot be clicked. Neither call may ask, tell or
    // write anything, although the last person is still in hand.
    w->cmdEdit_Click();
    w->cmdEdit_Click();
    EXPECT_TRUE(boxes().calls().isEmpty());
    EXPECT_EQ(rows("GeneralHistoryInsert").first().value("Name").toString(), QStringLiteral("นางสมศรี ใจดี"));
    EXPECT_TRUE(rows("GeneralHistoryInsert").first().value("FlagEdit").isNull());
}

TEST_F(DentureCommandsTest, TheSaveRefusesEachGapInOrderWithItsTabAndFocus)
{
    using Fill = std::function<void(DentureCommandsTest&)>;
    // Each case starts from a complete person, spoils it and names the one refusal expected, with
    // the tab it opens and the box it moves to. The cases follow the order of the window's checks
    // from the ID to the claim kind.
    const struct {
        const char* what;
        Fill spoil;
        QString message;
        int icon;
        int tab;
        const char* focus; // nullptr: not moved
    } cases[] = {
        {"five digits", [](auto& t) { t.idBox()->setMaskText(QStringLiteral("31001")); }, Texts::incompleteIdOnSave,
         Msg::Critical, 0, "MaskEdBoxID"},
        {"a gap inside the ID",
         [](auto& t) {
             // Position 9 counts the dashes: in "3-1001-00555-12-3" it is the first 5 of the third
             // group. Deleting it leaves a blank in its place and does not draw the later digits
             // forward, so the box looks full but holds twelve digits.
             t.idBox()->setCursorPosition(9);
             t.idBox()->del();
             EXPECT_EQ(t.idBox()->maskText(), QStringLiteral("3-1001-00 55-12-3"));
         },
         Texts::incompleteIdOnSave, Msg::Critical, 0, "MaskEdBoxID"},
        {"an empty ID", [](auto& t) { t.idBox()->setMaskText(QString()); }, Texts::emptyIdOnSave, Msg::Information,
         0, "MaskEdBoxID"},
        {"a name of blanks", [](auto& t) { t.edit(QStringLiteral("txtName"))->setText(QStringLiteral("   ")); },
         Texts::missingName, Msg::Information, 0, "txtName"},
        {"upper status", [](auto& t) { t.edit(QStringLiteral("txtDentureHistory_0"))->clear(); },
         Texts::missingStatusUpper, Msg::Information, 0, "txtDentureHistory_0"},
        {"lower status", [](auto& t) { t.edit(QStringLiteral("txtDentureHistory_1"))->clear(); },
         Texts::missingStatusLower, Msg::Information, 0, "txtDentureHistory_1"},
        {"upper need", [](auto& t) { t.edit(QStringLiteral("txtDentureNeed_0"))->clear(); }, Texts::missingNeedUpper,
         Msg::Information, 0, "txtDentureNeed_0"},
        {"lower need", [](auto& t) { t.edit(QStringLiteral("txtDentureNeed_1"))->clear(); }, Texts::missingNeedLower,
         Msg::Information, 0, "txtDentureNeed_1"},
        {"roots 27 and 31 and crown 26",
         [](auto& t) {
             // Three gaps, one message: the roots are checked before the crowns, and among the
             // roots 27 comes before 31, so 27 is named although crown 26 comes earlier in the
             // mouth's order.
             t.toothBox(Row::Root, 27)->clear();
             t.toothBox(Row::Root, 31)->setText(QStringLiteral(" "));
             t.toothBox(Row::Crown, 26)->clear();
         },
         Texts::missingRoot(27), Msg::Information, 1, nullptr},
        {"crowns 48 and 41 and perio 18",
         [](auto& t) {
             // Tooth 18 is the first of all teeth, yet crown 48 is named: a whole row is checked
             // before the next row begins, so the periodontal gap is not reached.
             t.toothBox(Row::Crown, 48)->clear();
             t.toothBox(Row::Crown, 41)->clear();
             t.toothBox(Row::Perio, 18)->clear();
         },
         Texts::missingCrown(48), Msg::Information, 1, nullptr},
        {"perio 11", [](auto& t) { t.toothBox(Row::Perio, 11)->clear(); }, Texts::missingPerio(11),
         Msg::Information, 1, nullptr},
        {"licence", [](auto& t) { t.edit(QStringLiteral("txtPermitNo"))->clear(); }, Texts::missingPermitNo,
         Msg::Information, 2, "txtPermitNo"},
        {"dentist", [](auto& t) { t.edit(QStringLiteral("txtDentistName"))->clear(); }, Texts::missingDentistName,
         Msg::Information, 2, "txtDentistName"},
        {"clinic", [](auto& t) { t.template c<QComboBox>(QStringLiteral("cmbClinicName"))->setEditText(QString()); },
         Texts::missingClinicName, Msg::Information, 2, "cmbClinicName"},
        {"claim kind",
         [](auto& t) {
             // Both claims that fillNewPerson leaves ticked must go; either one alone would
             // satisfy the check.
             t.check(QStringLiteral("chkToothPass_1"))->setChecked(false);
             t.check(QStringLiteral("chkToothPass_2"))->setChecked(false);
         },
         Texts::missingClaimKind, Msg::Information, 2, nullptr},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        // Clears what the case before left behind, also boxes that fillNewPerson does not fill.
        // The spoiling must come after the filling, or it would be undone.
        w->cmdNext_Click();
        fillNewPerson();
        test.spoil(*this);
        // Starts on the middle tab, so the refusals that belong to the first or the third tab are
        // seen to switch to it.
        tabs()->setCurrentIndex(1);
        edit(QStringLiteral("txtDuration"))->setFocus(Qt::OtherFocusReason);
        QApplication::processEvents();
        const QString focusBefore = focusName();
        boxes().clear();

        w->cmdSave_Click();
        QApplication::processEvents();
        // Stops at the first gap: even a person with three gaps gives a single message.
        ASSERT_EQ(boxes().calls().size(), 1);
        EXPECT_EQ(boxes().last(), test.message) << boxes().prompts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(boxes().calls().at(0).flags, Msg::OKOnly | test.icon);
        EXPECT_EQ(boxes().calls().at(0).title, QStringLiteral("คำเตือน"));
        EXPECT_EQ(tabs()->currentIndex(), test.tab);
        if (test.focus) {
            EXPECT_EQ(focusName(), QString::fromLatin1(test.focus));
        }
        // Looks for the case under kPid and for charts under any PID, so a chart stored under a
        // shortened ID would be found too.
        EXPECT_TRUE(rows("GeneralHistoryInsert").isEmpty());
        EXPECT_TRUE(Db::rows(controlDb(), QStringLiteral("SELECT * FROM ToothExamination")).isEmpty());
    }

    // Status and need boxes holding a blank pass their checks.
    w->cmdNext_Click();
    fillNewPerson();
    // Unlike the name, where blanks count as missing, these four boxes are refused only when they
    // are empty, so the person is saved.
    for (const char* name : {"txtDentureHistory_0", "txtDentureHistory_1", "txtDentureNeed_0", "txtDentureNeed_1"})
        edit(QString::fromLatin1(name))->setText(QStringLiteral(" "));
    boxes().clear();
    w->cmdSave_Click();
    EXPECT_EQ(boxes().last(), Texts::saved) << boxes().prompts().join(QLatin1Char('|')).toStdString();
}

TEST_F(DentureCommandsTest, TheTwoDateQuestionsComeInOrderAndYesSavesNothing)
{
    // The answers are given in order, one to each question. Yes to a question stops the save at
    // that date's box, and No goes on to the next; the last message of the third case is the
    // notice of the save, not a question.
    const struct {
        QList<int> answers;
        QStringList asked;
        int tab;
        const char* focus;
        bool saved;
    } cases[] = {
        {{Msg::Yes}, {Texts::examDateQuestion}, 0, "DTPickerExamDate", false},
        {{Msg::No, Msg::Yes}, {Texts::examDateQuestion, Texts::impressionDateQuestion}, 2, "DTPickerImpressionDate",
         false},
        {{Msg::No, Msg::No}, {Texts::examDateQuestion, Texts::impressionDateQuestion, Texts::saved}, 0, nullptr,
         true},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.asked.size());
        // Both tables start empty in each case, so a row found at its end was stored by this case,
        // and a leftover row cannot get the save refused as already on file.
        controlSql(QStringLiteral("DELETE FROM GeneralHistoryInsert"));
        controlSql(QStringLiteral("DELETE FROM ToothExamination"));
        w->cmdNext_Click();
        fillNewPerson();
        // Both dates are set to today, which is what makes the save ask. Set after fillNewPerson,
        // which would put the other days back.
        c<BuddhistDateEdit>(QStringLiteral("DTPickerExamDate"))->setDate(kToday);
        c<BuddhistDateEdit>(QStringLiteral("DTPickerImpressionDate"))->setDate(kToday);
        tabs()->setCurrentIndex(1);
        boxes().clear();
        for (int answer : test.answers)
            boxes().queue(answer);

        w->cmdSave_Click();
        QApplication::processEvents();
        EXPECT_EQ(boxes().prompts(), test.asked);
        EXPECT_EQ(boxes().calls().at(0).flags, Msg::YesNo | Msg::Information);
        // After the third case this is the first tab of the cleared window; after the first two it
        // is the tab of the date in question.
        EXPECT_EQ(tabs()->currentIndex(), test.tab);
        if (test.focus) {
            EXPECT_EQ(focusName(), QString::fromLatin1(test.focus));
        }
        EXPECT_EQ(rows("GeneralHistoryInsert").size(), test.saved ? 1 : 0);
    }
}

TEST_F(DentureCommandsTest, ASecondSaveOfAStoredIdIsRefusedAndKeepsTheEntries)
{
    saveNewPerson();
    // The same ID again without a look-up, so the window still offers it as a new person and the
    // save itself must find the stored row.
    fillNewPerson();
    edit(QStringLiteral("txtName"))->setText(QStringLiteral("อีกครั้ง"));
    w->cmdSave_Click();
    ASSERT_EQ(boxes().calls().size(), 1);
    EXPECT_EQ(boxes().last(), Texts::alreadyOnFile(kShown));
    EXPECT_TRUE(boxes().calls().at(0).flags & Msg::Critical);
    // The stored row keeps its first name, while the window keeps the second entry for the user to
    // deal with.
    EXPECT_EQ(rows("GeneralHistoryInsert").size(), 1);
    EXPECT_EQ(rows("GeneralHistoryInsert").first().value("Name").toString(), QStringLiteral("นางสมศรี ใจดี"));
    EXPECT_EQ(edit(QStringLiteral("txtName"))->text(), QStringLiteral("อีกครั้ง"));
    EXPECT_EQ(focusName(), QStringLiteral("MaskEdBoxID"));
}

TEST_F(DentureCommandsTest, ASaveOverAnExistingChartSaysTheChartWasReplaced)
{
    // A chart with no case beside it, withdrawn and with another value for tooth 36. The save must
    // replace it, not add a second row for the person.
    controlSql(QStringLiteral("INSERT INTO ToothExamination (PID, [36C], FlagDelete) VALUES (?, '4', '0')"), {kPid});
    fillNewPerson();
    w->cmdSave_Click();
    // One message box of two lines: the notice of the save, then the news that a chart was
    // replaced.
    EXPECT_EQ(boxes().last(), Texts::saved + QStringLiteral("\r\n") + Texts::chartReplaced);
    ASSERT_EQ(rows("ToothExamination").size(), 1);
    EXPECT_EQ(rows("ToothExamination").first().value("36C").toString(), QStringLiteral("1"));
}

TEST_F(DentureCommandsTest, ACorrectionWhoseRecordIsGoneSaysSoAndKeepsTheWindow)
{
    saveNewPerson();
    enterInIdBox(kPid);
    boxes().clear();
    // The row is withdrawn after the window has loaded it, so the correction must look at the
    // table again and not trust what it loaded.
    controlSql(QStringLiteral("UPDATE GeneralHistoryInsert SET FlagDelete = '0'"));
    edit(QStringLiteral("txtName"))->setText(QStringLiteral("แก้แล้ว"));

    w->cmdEdit_Click();
    ASSERT_EQ(boxes().calls().size(), 1);
    EXPECT_EQ(boxes().last(), Texts::noRecordToCorrect(kShown));
    EXPECT_EQ(edit(QStringLiteral("txtName"))->text(), QStringLiteral("แก้แล้ว"));
    // The window stays in correction with its entries, so the next step can press Edit again
    // without a new look-up.
    EXPECT_TRUE(button("cmdSave")->isHidden());
    EXPECT_TRUE(rows("GeneralHistoryInsert").first().value("FlagEdit").isNull());

    // A live case without a chart row: the case is stored, and the message
    // says the chart was not.
    controlSql(QStringLiteral("UPDATE GeneralHistoryInsert SET FlagDelete = '1'"));
    controlSql(QStringLiteral("DELETE FROM ToothExamination"));
    boxes().clear();
    w->cmdEdit_Click();
    EXPECT_EQ(boxes().last(), Texts::corrected + QStringLiteral("\r\n") + Texts::chartNotCorrected);
    EXPECT_EQ(rows("GeneralHistoryInsert").first().value("Name").toString(), QStringLiteral("แก้แล้ว"));
    // The correction does not create a chart where none exists, although the window holds values
    // for all the teeth.
    EXPECT_TRUE(rows("ToothExamination").isEmpty());
}

TEST_F(DentureCommandsTest, TheDeleteActsOnlyOnThePersonTheBoxShows)
{
    // Nothing looked up since the window was created.
    idBox()->setMaskText(kPid);
    saveNewPerson();
    // Saved and cleared: the last person is in hand, the box is empty.
    w->cmdDelete_Click();
    // The box is what counts: it is empty after the save, so nothing is deleted although kPid is
    // still in hand.
    EXPECT_EQ(boxes().last(), Texts::emptyIdOnDelete);
    EXPECT_EQ(focusName(), QStringLiteral("MaskEdBoxID"));
    EXPECT_EQ(rows("GeneralHistoryInsert").size(), 1);

    // Another ID typed in the box without a look-up.
    boxes().clear();
    idBox()->setMaskText(QStringLiteral("1234567890121"));
    w->cmdDelete_Click();
    // The same refusal as for a correction, and the box gets the ID in hand back. The last part of
    // the test relies on this: its deletes pass the ID check without a new look-up.
    EXPECT_EQ(boxes().last(), Texts::changedId);
    EXPECT_EQ(idBox()->maskText(), kShown);
    EXPECT_EQ(rows("GeneralHistoryInsert").size(), 1);
    EXPECT_TRUE(windowOpen());

    // A chart row alone is removed only after the question.
    controlSql(QStringLiteral("DELETE FROM GeneralHistoryInsert"));
    boxes().clear();
    boxes().queue(Msg::No);
    w->cmdDelete_Click();
    // Asked although no case is left, and No keeps the chart.
    EXPECT_EQ(boxes().prompts(), QStringList{Texts::deleteQuestion(kShown)});
    EXPECT_EQ(rows("ToothExamination").size(), 1);
    boxes().clear();
    boxes().queue(Msg::Yes);
    w->cmdDelete_Click();
    QApplication::processEvents();
    // The closing notice differs from that of a full delete, because only a chart was there to
    // remove.
    EXPECT_EQ(boxes().prompts(), (QStringList{Texts::deleteQuestion(kShown), Texts::deletedChartOnly(kShown)}));
    EXPECT_TRUE(rows("ToothExamination").isEmpty());
    EXPECT_FALSE(windowOpen());
}

TEST_F(DentureCommandsTest, TheDeleteRefusesAnEmptyKeyOnAFreshWindow)
{
    w->cmdDelete_Click();
    EXPECT_EQ(boxes().prompts(), QStringList{Texts::emptyIdOnDelete});
    EXPECT_TRUE(windowOpen());
}

TEST_F(DentureCommandsTest, ADatabaseFailureStoresNothingAndKeepsTheEntries)
{
    // The chart table gone: the case row must not stay without its chart.
    controlSql(QStringLiteral("ALTER TABLE ToothExamination RENAME TO ToothExaminationAway"));
    // With its table renamed, the chart cannot be written, so the whole save must fail, and the
    // case row must be taken back if it was written first.
    fillNewPerson();
    w->cmdSave_Click();
    ASSERT_EQ(boxes().calls().size(), 1);
    // Compared by its beginning, because further text, which is not fixed here, may follow the
    // program's own words.
    EXPECT_TRUE(boxes().last().startsWith(Texts::saveFailed));
    EXPECT_TRUE(boxes().calls().at(0).flags & Msg::Critical);
    EXPECT_TRUE(rows("GeneralHistoryInsert").isEmpty());
    EXPECT_EQ(edit(QStringLiteral("txtName"))->text(), QStringLiteral("นางสมศรี ใจดี"));
    EXPECT_EQ(toothBox(Row::Root, 36)->text(), QStringLiteral("1"));
    // With the table back, the entries the window kept are enough: the save below succeeds without
    // filling anything in again.
    controlSql(QStringLiteral("ALTER TABLE ToothExaminationAway RENAME TO ToothExamination"));

    // The correction and the delete, likewise.
    w->cmdSave_Click();
    enterInIdBox(kPid);
    // Renamed only after the look-up, which needs the chart to load the person.
    controlSql(QStringLiteral("ALTER TABLE ToothExamination RENAME TO ToothExaminationAway"));
    boxes().clear();
    edit(QStringLiteral("txtName"))->setText(QStringLiteral("ไม่ถึงฐานข้อมูล"));
    w->cmdEdit_Click();
    EXPECT_TRUE(boxes().last().startsWith(Texts::saveFailed));
    // The new name must not stay in the case row when the chart's part of the correction fails.
    EXPECT_EQ(rows("GeneralHistoryInsert").first().value("Name").toString(), QStringLiteral("นางสมศรี ใจดี"));
    EXPECT_EQ(edit(QStringLiteral("txtName"))->text(), QStringLiteral("ไม่ถึงฐานข้อมูล"));

    // The chart row refuses to go: the case row stays with it.
    controlSql(QStringLiteral("ALTER TABLE ToothExaminationAway RENAME TO ToothExamination"));
    // Makes deleting a chart fail while the table can still be read. In SQLite, ABORT undoes the
    // failing statement alone and leaves the transaction open, so a case row deleted by another
    // statement comes back only if the delete rolls back the whole.
    controlSql(QStringLiteral("CREATE TRIGGER KeepChart BEFORE DELETE ON ToothExamination "
                              "BEGIN SELECT RAISE(ABORT, 'chart kept'); END"));
    boxes().clear();
    boxes().queue(Msg::Yes);
    w->cmdDelete_Click();
    QApplication::processEvents();
    // The question, answered Yes, and then the failure; the window stays open, since nothing was
    // deleted.
    EXPECT_EQ(boxes().calls().size(), 2);
    EXPECT_TRUE(boxes().last().startsWith(Texts::deleteFailed));
    EXPECT_EQ(rows("GeneralHistoryInsert").size(), 1);
    EXPECT_EQ(rows("ToothExamination").size(), 1);
    EXPECT_TRUE(windowOpen());
}

namespace {

// The lines of the unit's F2 of the run, keyed by citizen ID, each cut at
// its "@" separators.
QMap<QString, QStringList> fittingLines(const QString& folder, const QString& fileName)
{
    // Reads the file the exporter wrote under the test's ExportDenture folder. Should a person
    // have two lines, the later one replaces the earlier in the map, so tests check the run's
    // count as well.
    QFile file(folder + QStringLiteral("/ExportDenture/") + fileName);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << fileName.toStdString();
    QMap<QString, QStringList> lines;
    for (const QString& line : cp874::decode(file.readAll()).split(QStringLiteral("\r\n"))) {
        const QStringList fields = line.split(QLatin1Char('@'));
        // Takes only lines long enough to have a field 39, which also drops the empty text after
        // the last line break.
        if (fields.size() > 40)
            lines.insert(fields.at(0), fields);
    }
    // An ID that is not in the file gives an empty list, and its field an empty text, so a missing
    // line fails the comparison and does not crash the test.
    return lines;
}

} // namespace

TEST_F(DentureCommandsTest, AFittingDeletedAfterItsSendStaysWithdrawnAndTheNextF2CarriesItOnce)
{
    // Field 39 of an F2 line is FlagDelete.
    constexpr int kFlagDelete = 39;
    saveNewPerson();
    exchange::ElderlyExport exporter(mainDb(), controlDb(), path(QStringLiteral("ExportDenture")),
                                     path(QStringLiteral("ExportDentureHistory")));
    exchange::ElderlyExportOptions options;
    options.period = QStringLiteral("1");
    options.exportDate = kToday;
    // The run marks the case as sent, and that mark is what later makes the delete withdraw the
    // row instead of removing it. F3, which carries the chart, is not run in this test.
    const auto first = exporter.runUnitF2(options);
    ASSERT_EQ(first.count, 1);
    EXPECT_EQ(fittingLines(folder(), first.fileName).value(kPid).value(kFlagDelete), QStringLiteral("1"));

    enterInIdBox(kPid);
    boxes().clear();
    boxes().queue(Msg::Yes);
    w->cmdDelete_Click();
    QApplication::processEvents();
    ASSERT_GE(boxes().calls().size(), 1);
    const QString question = boxes().calls().at(0).prompt;
    // The second argument asks for the wording for a case already sent.
    EXPECT_EQ(question, Texts::deleteQuestion(kShown, true));
    // The question speaks of this window's data, says the record was sent
    // and that the office will withdraw it; No stays the default.
    EXPECT_FALSE(question.contains(QStringLiteral("เคลือบหลุมร่องฟัน")));
    EXPECT_TRUE(question.contains(QStringLiteral("ข้อมูลการใส่ฟัน")));
    EXPECT_TRUE(question.contains(QStringLiteral("ส่งออกให้ สสจ. แล้ว")));
    EXPECT_TRUE(question.contains(QStringLiteral("สสจ. จะยกเลิกข้อมูลนี้")));
    EXPECT_EQ(boxes().calls().at(0).flags, Msg::YesNo | Msg::Critical | Msg::DefaultButton2);
    EXPECT_FALSE(windowOpen());

    // The row stays, withdrawn and unsent; the chart is gone.
    const auto kept = rows("GeneralHistoryInsert");
    // The office holds a copy, so the row must remain to carry the withdrawal there; removed
    // outright, it would leave nothing for the next F2 to send.
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(kept.first().value("FlagDelete").toString(), QStringLiteral("0"));
    // Set back to 0, so the next run takes the row up again as one not yet sent.
    EXPECT_EQ(kept.first().value("ExportFlag").toInt(), 0);
    EXPECT_EQ(kept.first().value("DeleteDate").toString(), ThaiDate::toStorage(kToday));
    // The chart was not sent, so it can go for good; the next test shows one that was.
    EXPECT_TRUE(rows("ToothExamination").isEmpty());

    // Out of the window: the ID is a new person again.
    open();
    // The withdrawn row is still in the table, yet the look-up fills nothing in.
    enterInIdBox(kPid);
    EXPECT_TRUE(edit(QStringLiteral("txtName"))->text().isEmpty());

    // The next F2 carries the withdrawal, once.
    const auto second = exporter.runUnitF2(options);
    // One line again for the same person, now with "0" in field 39.
    ASSERT_EQ(second.count, 1);
    EXPECT_EQ(fittingLines(folder(), second.fileName).value(kPid).value(kFlagDelete), QStringLiteral("0"));
    // The second run marked the withdrawal as sent, so a third has nothing left to carry.
    EXPECT_EQ(exporter.runUnitF2(options).count, 0);
}

TEST_F(DentureCommandsTest, AChartAlreadySentIsKeptByTheDeleteAndTheQuestionSaysSo)
{
    saveNewPerson();
    exchange::ElderlyExport exporter(mainDb(), controlDb(), path(QStringLiteral("ExportDenture")),
                                     path(QStringLiteral("ExportDentureHistory")));
    exchange::ElderlyExportOptions options;
    options.period = QStringLiteral("1");
    options.exportDate = kToday;
    ASSERT_EQ(exporter.runUnitF2(options).count, 1);
    // F3 sends the chart. This run is the one difference from the test before, where the delete
    // removed the chart.
    ASSERT_EQ(exporter.runUnitF3(options).count, 1);
    // The whole row is kept for comparison, so a change in any column would show, not only a
    // missing row.
    const auto chartBefore = rows("ToothExamination");
    ASSERT_EQ(chartBefore.size(), 1);

    enterInIdBox(kPid);
    boxes().clear();
    boxes().queue(Msg::Yes);
    w->cmdDelete_Click();
    QApplication::processEvents();
    ASSERT_GE(boxes().calls().size(), 1);
    const QString question = boxes().calls().at(0).prompt;
    // The third argument asks for the wording for a chart already sent.
    EXPECT_EQ(question, Texts::deleteQuestion(kShown, true, true));
    // The question no longer says the chart goes: the office keeps it live
    // (F3 carries no withdrawal), and so does the unit.
    EXPECT_FALSE(question.contains(QStringLiteral("ลบทั้งข้อมูลการใส่ฟันและข้อมูลการตรวจฟัน")));
    EXPECT_TRUE(question.contains(QStringLiteral("เก็บข้อมูลการตรวจฟันไว้ตามเดิม")));
    EXPECT_EQ(boxes().calls().at(0).flags, Msg::YesNo | Msg::Critical | Msg::DefaultButton2);
    EXPECT_EQ(rows("GeneralHistoryInsert").first().value("FlagDelete").toString(), QStringLiteral("0"));
    EXPECT_EQ(rows("ToothExamination"), chartBefore);

    // With only the kept chart left there is nothing to delete: no question.
    open();
    // The delete closed the window, so it is opened anew. The look-up puts the ID in the box, but
    // the case is withdrawn and the chart was sent, so neither can be removed.
    enterInIdBox(kPid);
    boxes().clear();
    // A Yes here would have nothing to act on, so the command ends without any message.
    w->cmdDelete_Click();
    QApplication::processEvents();
    EXPECT_TRUE(boxes().calls().isEmpty());
    EXPECT_EQ(rows("ToothExamination"), chartBefore);
}

TEST_F(DentureCommandsTest, AFittingNeverSentIsDeletedForGoodWithTheDentureQuestion)
{
    saveNewPerson();
    enterInIdBox(kPid);
    boxes().clear();
    boxes().queue(Msg::Yes);
    w->cmdDelete_Click();
    QApplication::processEvents();
    ASSERT_GE(boxes().calls().size(), 1);
    // With its defaults the question is the plain one. The checks below make sure that it speaks
    // neither of the sealing window's data nor of the office, which has no copy of this case.
    EXPECT_EQ(boxes().calls().at(0).prompt, Texts::deleteQuestion(kShown));
    EXPECT_FALSE(boxes().calls().at(0).prompt.contains(QStringLiteral("เคลือบหลุมร่องฟัน")));
    EXPECT_FALSE(boxes().calls().at(0).prompt.contains(QStringLiteral("สสจ.")));
    // No withdrawn row is kept: without an export there is nothing for the office to take back, so
    // both rows are removed outright.
    EXPECT_TRUE(rows("GeneralHistoryInsert").isEmpty());
    EXPECT_TRUE(rows("ToothExamination").isEmpty());
}
