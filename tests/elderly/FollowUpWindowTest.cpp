/*
 * Drives the follow-up window as a user would, by keys, clicks and widget values, and checks the
 * messages, the focus and the stored rows. Set-up fixes the clock, registers the windows, adds one
 * live and one withdrawn case and opens the window through the main menu. Messages are read back
 * from boxes(), which keeps adding calls until a test clears it, so loops clear it before each
 * attempt. Key presses go to whichever widget has the focus, so the main window must be active
 * first.
 */
#include "ProgramFolderFixture.h"
#include "TypeText.h"

#include "elderly/RegisterElderlyWindows.h"
#include "elderly/frmFollow.h"
#include "platform/BuddhistDateEdit.h"
#include "platform/Clock.h"
#include "platform/Database.h"
#include "platform/MaskEdBox.h"
#include "shell/MDIfrmNewMenu.h"
#include "shell/ProgramState.h"
#include "shell/WindowRegistry.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlRecord>
#include <QTest>

namespace {

// Today and the visit day differ so that a mix-up of RecordDate and FollowUpDate would show in the
// stored row.
const QDate kToday(2011, 7, 15);
const QDate kVisitDay(2011, 7, 10);
const QString kFitted = QStringLiteral("3100100555123");
const QString kWithdrawn = QStringLiteral("1101700123456");
const QString kWarning = QStringLiteral("คำเตือน");
// The blanks at the end belong to the message, since the tests compare the whole text.
const QString kNotFitted =
    QStringLiteral("หมายเลขบัตรประชาชนนี้ ไม่มีในฐานข้อมูลการใส่ฟัน กรุณากรอกหมายเลขบัตรประชาชนใหม่..อีกครั้ง !!     ");
const QString kSaved = QStringLiteral("บันทึกผลการ Follow up เรียบร้อยแล้ว      ");
const QString kBadVisit =
    QStringLiteral("ครั้งที่ทำการ Follow Up ต้องเป็นตัวเลขจำนวนเต็มตั้งแต่ 1 ขึ้นไป กรุณากรอกใหม่อีกครั้ง       ");
// Used for refused entries and also for the saved message. kError goes with an ID that has no case
// and with a database failure.
const int kInfo = Msg::OKOnly | Msg::Information;
const int kError = Msg::OKOnly | Msg::Critical;

} // namespace

class FollowUpWindowTest : public ProgramFolderFixture {
protected:
    void SetUp() override
    {
        ProgramFolderFixture::SetUp();
        setUpInstallation(QStringLiteral("10701"), QStringLiteral("8000"));
        // Must come before the window opens, because the date box starts on the clock's day.
        Clock::setFixed(QDateTime(kToday, QTime(9, 30)));
        // Empties the registry before registering, so entries left by an earlier test cannot be
        // found in place of the new ones.
        WindowRegistry::instance().clear();
        registerElderlyWindows();
        controlSql(QStringLiteral("INSERT INTO GeneralHistoryInsert (PID, Name) VALUES (?, 'นางสมศรี ใจดี')"), {kFitted});
        controlSql(QStringLiteral("INSERT INTO GeneralHistoryInsert (PID, Name, FlagDelete) VALUES (?, 'นายถอน', '0')"),
                   {kWithdrawn});
        main = new MDIfrmNewMenu;
        main->show();
        // Focus exists only in an active window. Without this, focusWidget() could be null and the
        // key helpers would have no target.
        QApplication::setActiveWindow(main);
        ASSERT_TRUE(QTest::qWaitForWindowActive(main));
        main->xMenu1_ItemClick(QStringLiteral("keyFollowUP"));
        // The menu call returns no window, so it is fetched by name. The cast gives null for a
        // missing window or one of another class, and the assertion then ends the set-up.
        w = qobject_cast<frmFollow*>(WindowRegistry::instance().find(QStringLiteral("frmFollow")));
        ASSERT_NE(w, nullptr);
        QApplication::processEvents();
    }

    void TearDown() override
    {
        // Windows are closed and pending events handled while main still exists, and the base
        // class is torn down last. TearDown also runs after a failed assertion in SetUp, when main
        // may still be null, which delete accepts.
        WindowRegistry::instance().closeAll();
        QApplication::processEvents();
        delete main;
        ProgramFolderFixture::TearDown();
    }

    template <class T = QWidget>
    T* c(const QString& name) const
    {
        // Matches both the object name and the class, so a widget that was renamed or changed to
        // another type is reported by the name asked for.
        T* found = w->findChild<T*>(name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }
    MaskEdBox* idBox() const { return c<MaskEdBox>(QStringLiteral("MaskEdBoxVivirozPID")); }
    QLineEdit* visit() const { return c<QLineEdit>(QStringLiteral("txtVisit")); }
    QLineEdit* dentist() const { return c<QLineEdit>(QStringLiteral("txtPhysician")); }
    QComboBox* type() const { return c<QComboBox>(QStringLiteral("cmbType")); }
    BuddhistDateEdit* date() const { return c<BuddhistDateEdit>(QStringLiteral("DTPickerFollowDate")); }
    QCheckBox* problem(int i) const { return c<QCheckBox>(QStringLiteral("chkProblem_%1").arg(i)); }

    static QString focusName()
    {
        // No focus at all gives an empty name, which then fails the comparison instead of
        // crashing.
        QWidget* f = QApplication::focusWidget();
        return f ? f->objectName() : QString();
    }
    // The target is looked up at each call, so after a key that moves the focus the next press
    // reaches the new widget.
    static void press(Qt::Key key) { QTest::keyClick(QApplication::focusWidget(), key); }
    static void typeIn(const QString& text) { typeText(QApplication::focusWidget(), text); }
    void focus(const QString& name) const
    {
        c<QWidget>(name)->setFocus(Qt::OtherFocusReason);
        // Lets handlers that react to the focus change finish before the test goes on.
        QApplication::processEvents();
    }
    // A real click, unlike calling cmdRecord_Click(), can take the focus from the current box and
    // so set off the check made on leaving it.
    void clickRecord() { QTest::mouseClick(c<QPushButton>(QStringLiteral("cmdRecord")), Qt::LeftButton); }

    // A complete visit put on screen without the keyboard.
    void fill(const QString& pid, const QString& visitText)
    {
        idBox()->setMaskText(pid);
        visit()->setText(visitText);
        date()->setDate(kVisitDay);
        // Ticks the first problem and leaves the second as it was. With list item 0 this stands
        // for Problem '0' and ServiceType 0.
        problem(0)->setChecked(true);
        type()->setCurrentIndex(0);
        dentist()->setText(QStringLiteral("ทพ.สมชาย"));
    }

    void controlSql(const QString& statement, const QVariantList& params = {}) const
    {
        try {
            Db::exec(controlDb(), statement, params);
        } catch (const Db::Error& e) {
            // A failed statement marks the test as failed with the database's message instead of
            // letting the exception escape.
            ADD_FAILURE() << e.message().toStdString();
        }
    }
    QList<QSqlRecord> visits() const
    {
        return Db::rows(controlDb(), QStringLiteral("SELECT * FROM FollowUp ORDER BY rowid"));
    }

    // Leaves out the date and the dentist, which keep their values after a save. The list is
    // checked twice because it is editable: typed text can stand there with index -1, and an empty
    // text alone would not prove that no item is chosen.
    void expectCleared() const
    {
        EXPECT_TRUE(idBox()->digits().isEmpty());
        EXPECT_TRUE(visit()->text().isEmpty());
        EXPECT_FALSE(problem(0)->isChecked());
        EXPECT_FALSE(problem(1)->isChecked());
        EXPECT_TRUE(type()->currentText().isEmpty());
        EXPECT_EQ(type()->currentIndex(), -1);
    }

    // Created in SetUp and deleted in TearDown. The window in w is not deleted by the tests but
    // closed through the registry.
    MDIfrmNewMenu* main = nullptr;
    frmFollow* w = nullptr;
};

TEST_F(FollowUpWindowTest, OpensEmptyOnTodayWithItsCaptionAndList)
{
    EXPECT_EQ(w->windowTitle(), QStringLiteral("บันทึกการ Follow Up"));
    EXPECT_EQ(date()->date(), kToday);
    expectCleared();
    EXPECT_TRUE(dentist()->text().isEmpty());
    // The order matters as well as the texts, because a chosen item is stored by its position: 0
    // for the first, 1 for the second.
    ASSERT_EQ(type()->count(), 3);
    EXPECT_EQ(type()->itemText(0), QStringLiteral("หน่วยบริการ/สถานพยาบาล"));
    EXPECT_EQ(type()->itemText(1), QStringLiteral("Home Health Care"));
    EXPECT_EQ(type()->itemText(2), QStringLiteral("อื่นๆ"));
    EXPECT_EQ(focusName(), QStringLiteral("MaskEdBoxVivirozPID"));
}

TEST_F(FollowUpWindowTest, LeavingTheIdChecksForAnyFittingCase)
{
    // A fitted person, live or withdrawn, passes; an empty box says nothing.
    for (const QString& pid : {kFitted, kWithdrawn, QString()}) {
        focus("MaskEdBoxVivirozPID");
        // The pass before may have left a full ID in the box, and typing would then not start from
        // an empty one.
        idBox()->clear();
        typeIn(pid);
        press(Qt::Key_Tab);
        EXPECT_TRUE(boxes().calls().isEmpty()) << pid.toStdString();
        EXPECT_EQ(focusName(), QStringLiteral("txtVisit"));
        // Passing the check must leave the ID untouched. In the last pass nothing was typed, so
        // both sides are empty.
        EXPECT_EQ(idBox()->digits(), pid);
    }
    // A partial or unknown ID is refused, emptied and gets the focus back.
    for (const QString& pid : {QStringLiteral("31001"), QStringLiteral("3100100555124")}) {
        boxes().clear();
        focus("MaskEdBoxVivirozPID");
        idBox()->clear();
        typeIn(pid);
        press(Qt::Key_Tab);
        ASSERT_EQ(boxes().calls().size(), 1) << pid.toStdString();
        EXPECT_EQ(boxes().last(), kNotFitted);
        EXPECT_EQ(boxes().calls().last().title, kWarning);
        EXPECT_EQ(boxes().calls().last().flags, kError);
        // An emptied box still shows its separators, with blanks for 1, 4, 5, 2 and 1 digits, 13
        // in all.
        EXPECT_EQ(idBox()->maskText(), QStringLiteral(" -    -     -  - "));
        EXPECT_EQ(focusName(), QStringLiteral("MaskEdBoxVivirozPID"));
    }
}

// The message expected is the one given on leaving the ID box, not the one about 13 digits that
// recording gives for a short ID. This shows that the focus check runs before the click is
// handled.
TEST_F(FollowUpWindowTest, APartialIdLeftByClickingRecordStoresNothing)
{
    fill(kFitted, QStringLiteral("1"));
    focus("MaskEdBoxVivirozPID");
    idBox()->setMaskText(QStringLiteral("31001"));
    clickRecord();
    // Exactly one prompt. The check empties the box, and recording with an empty ID says nothing,
    // so no second message may follow.
    EXPECT_EQ(boxes().prompts(), QStringList{kNotFitted});
    EXPECT_TRUE(visits().isEmpty());
    EXPECT_TRUE(idBox()->digits().isEmpty());
    // Only the ID is emptied; the other entries stay for the corrected attempt.
    EXPECT_EQ(visit()->text(), QStringLiteral("1"));
}

TEST_F(FollowUpWindowTest, ChecksComeInOrderOneMessageAtATime)
{
    // An empty ID: nothing at all.
    w->cmdRecord_Click();
    EXPECT_TRUE(boxes().calls().isEmpty());

    // One correction with the message and the focus expected from the click after it.
    struct Step {
        std::function<void()> fix; // what the nurse corrects before the next click
        QString message;
        QString focus;
    };
    // The steps build on each other: each fix cures what the last message named and leaves the
    // next fault in place. Nine digits bring the message about 13 digits, the full ID the one
    // about the empty visit, "x" the one about a bad number, and so on. Reordering the steps would
    // change which message appears.
    const QList<Step> steps{
        {[this] { idBox()->setMaskText(QStringLiteral("310010055")); },
         QStringLiteral("กรุณากรอกหมายเลขบัตรประชาชนให้ครบ 13 หลัก       "), "MaskEdBoxVivirozPID"},
        {[this] { idBox()->setMaskText(kFitted); }, QStringLiteral("กรุณากรอกครั้งที่ทำการ Follow Up       "), "txtVisit"},
        {[this] { visit()->setText(QStringLiteral("x")); }, kBadVisit, "txtVisit"},
        // The problem check leaves the focus where it was.
        {[this] {
             visit()->setText(QStringLiteral("1"));
             // No check before this one sends the focus to the dentist box, so finding it there
             // proves that it was not moved.
             focus("txtPhysician");
         },
         QStringLiteral("กรุณาเลือกลักษณะของปัญหา       "), "txtPhysician"},
        {[this] { problem(1)->setChecked(true); }, QStringLiteral("กรุณาเลือกรูปแบบการให้บริการ       "), "cmbType"},
    };
    for (const Step& step : steps) {
        step.fix();
        boxes().clear();
        // Called directly so that the focus stays put. A mouse click could leave the ID box and
        // bring up that box's own message instead.
        w->cmdRecord_Click();
        ASSERT_EQ(boxes().calls().size(), 1) << step.message.toStdString();
        EXPECT_EQ(boxes().last(), step.message);
        EXPECT_EQ(boxes().calls().last().title, kWarning);
        EXPECT_EQ(boxes().calls().last().flags, kInfo);
        EXPECT_EQ(focusName(), step.focus) << step.message.toStdString();
        EXPECT_TRUE(visits().isEmpty());
    }
    // A refusal keeps every entry.
    EXPECT_EQ(idBox()->digits(), kFitted);
    EXPECT_EQ(visit()->text(), QStringLiteral("1"));
    EXPECT_TRUE(problem(1)->isChecked());
}

TEST_F(FollowUpWindowTest, TheStoredRowColumnByColumn)
{
    // What is entered, followed by the Problem and ServiceType values the row must hold.
    struct Case {
        QString pid;
        QString visitText;
        bool adjusted;
        bool advised;
        std::function<void(QComboBox*)> choose;
        QString dentist;
        QString problem;
        int serviceType;
    };
    // With both problems ticked, Problem is '1', the same as for the second alone; only the first
    // alone gives '0'. A list item stores its index and typed text stores -1. Two cases have no
    // dentist and are still saved.
    const QList<Case> cases{
        {kFitted, "1", true, true, [](QComboBox* b) { b->setCurrentIndex(1); }, QStringLiteral("ทพ.สมชาย"), "1", 1},
        {kFitted, "2", true, false, [](QComboBox* b) { b->setCurrentIndex(0); }, QString(), "0", 0},
        {kWithdrawn, "1", false, true, [](QComboBox* b) { b->setEditText(QStringLiteral("ที่วัด")); },
         QStringLiteral("ทพญ.ใจดี"), "1", -1},
        // An item chosen, then typed over, is a typed text.
        {kWithdrawn, "2", true, false,
         [](QComboBox* b) {
             // Choosing item 2 first leaves an index behind that the typed text no longer matches.
             // The row must hold -1, not 2.
             b->setCurrentIndex(2);
             b->setEditText(QStringLiteral("อื่นๆ ที่บ้าน"));
         },
         QString(), "0", -1},
    };
    for (const Case& k : cases) {
        // Sets every entry again, since a save empties all but the date and the dentist.
        idBox()->setMaskText(k.pid);
        visit()->setText(k.visitText);
        date()->setDate(kVisitDay);
        problem(0)->setChecked(k.adjusted);
        problem(1)->setChecked(k.advised);
        k.choose(type());
        dentist()->setText(k.dentist);
        boxes().clear();
        clickRecord();
        EXPECT_EQ(boxes().prompts(), QStringList{kSaved});
        EXPECT_EQ(boxes().calls().last().title, kWarning);
        EXPECT_EQ(boxes().calls().last().flags, kInfo);

        // Looks up by person and number together, because both people have a visit 1 and a visit
        // 2.
        const auto rows = Db::rows(controlDb(), QStringLiteral("SELECT * FROM FollowUp WHERE PID = ? AND Visit = ?"),
                                   {k.pid, k.visitText.toInt()});
        ASSERT_EQ(rows.size(), 1) << k.pid.toStdString() << " " << k.visitText.toStdString();
        const QSqlRecord& r = rows.first();
        EXPECT_EQ(r.value("Cup_Code").toString(), QStringLiteral("10701"));
        EXPECT_EQ(r.value("UserName").toString(), k.dentist);
        // Checked separately because toString() gives an empty text for NULL too. A dentist left
        // empty is stored as empty text.
        EXPECT_FALSE(r.value("UserName").isNull());
        EXPECT_EQ(r.value("Visit").toInt(), k.visitText.toInt());
        // The day picked in the window, written year first with the Gregorian year. RecordDate
        // below is the day of the fixed clock instead.
        EXPECT_EQ(r.value("FollowUpDate").toString(), QStringLiteral("2011-07-10"));
        EXPECT_EQ(r.value("Problem").toString(), k.problem);
        EXPECT_EQ(r.value("ServiceType").toInt(), k.serviceType);
        EXPECT_EQ(r.value("RecordDate").toString(), QStringLiteral("2011-07-15"));

        // The entries are emptied; the date and the dentist stay.
        expectCleared();
        EXPECT_EQ(date()->date(), kVisitDay);
        EXPECT_EQ(dentist()->text(), k.dentist);
    }
    // Two visits for each of two people. The same numbers under different IDs do not clash.
    EXPECT_EQ(visits().size(), 4);
}

TEST_F(FollowUpWindowTest, AVisitNumberRecordedByAnotherUnitIsRefusedAndTheEntriesCleared)
{
    // A visit 3 from another unit, while this installation is set up as 10701.
    controlSql(QStringLiteral("INSERT INTO FollowUp (Cup_Code, UserName, PID, Visit, Problem, ServiceType) "
                              "VALUES ('10702', 'ทพ.อื่น', ?, 3, '0', 0)"),
               {kFitted});
    fill(kFitted, QStringLiteral("3"));
    clickRecord();
    ASSERT_EQ(boxes().calls().size(), 1);
    EXPECT_EQ(boxes().last(),
              QStringLiteral("ข้อมูล Follow Up ครั้งที่ 3 มีในฐานข้อมูลแล้ว กรุณาเลือกใส่หมายเลขการ Follow Up ใหม่อีกครั้ง "));
    EXPECT_EQ(boxes().calls().last().title, kWarning);
    EXPECT_EQ(boxes().calls().last().flags, kInfo);
    ASSERT_EQ(visits().size(), 1);
    // The other unit's row must remain as it was, neither replaced nor taken over.
    EXPECT_EQ(visits().first().value("Cup_Code").toString(), QStringLiteral("10702"));
    // A duplicate clears the entries just as a save does, whereas a refused entry keeps them.
    expectCleared();
    EXPECT_EQ(date()->date(), kVisitDay);
    EXPECT_EQ(dentist()->text(), QStringLiteral("ทพ.สมชาย"));
}

TEST_F(FollowUpWindowTest, TheDuplicateMessageNamesTheVisitAsTyped)
{
    // This year's visit 2 is on file; the same number typed another way
    // is the same visit, and the message names it as the box shows it.
    Clock::setFixed(QDateTime(QDate(2026, 12, 12), QTime(10, 0)));
    controlSql(QStringLiteral("INSERT INTO FollowUp (Cup_Code, PID, Visit, Problem, ServiceType, FollowUpDate) "
                              "VALUES ('10701', ?, 2, '0', 0, '2026-12-01')"),
               {kFitted});
    // All four forms mean the number 2, so each must meet the stored row, though their texts
    // differ.
    for (const QString& typed : {QStringLiteral("02"), QStringLiteral("002"), QStringLiteral(" 2"), QStringLiteral("2 ")}) {
        // Leaves the visit empty so that the number can be typed in by key, blanks and zeros
        // included.
        fill(kFitted, QString());
        focus(QStringLiteral("txtVisit"));
        typeIn(typed);
        boxes().clear();
        clickRecord();
        ASSERT_EQ(boxes().calls().size(), 1) << typed.toStdString();
        // The text is put in exactly as typed: "02" must appear as 02 and " 2" with its extra
        // blank, not as the plain 2 used for the lookup.
        EXPECT_EQ(boxes().last(), QStringLiteral("ข้อมูล Follow Up ครั้งที่ ") + typed
                                      + QStringLiteral(" มีในฐานข้อมูลแล้ว กรุณาเลือกใส่หมายเลขการ Follow Up ใหม่อีกครั้ง "))
            << typed.toStdString();
        expectCleared();
    }
    ASSERT_EQ(visits().size(), 1);
    EXPECT_EQ(visits().first().value("FollowUpDate").toString(), QStringLiteral("2026-12-01"));
}

TEST_F(FollowUpWindowTest, AVisitThatIsNoPositiveWholeNumberIsRefusedBeforeAnyQuery)
{
    // The one visit stored must survive whatever is typed.
    controlSql(QStringLiteral("INSERT INTO FollowUp (PID, Visit) VALUES (?, 1)"), {kFitted});
    // The single blank is refused as a bad number, not reported as a missing one, so only a truly
    // empty box counts as not filled in. The Thai digit is refused like any other text.
    for (const QString& text : {QStringLiteral("abc"), QStringLiteral("0"), QStringLiteral("1.5"), QStringLiteral("-2"),
                                QStringLiteral("1 OR 1=1"), QStringLiteral("1; DELETE FROM FollowUp"),
                                QStringLiteral("1' OR '1'='1"), QStringLiteral("๒"), QStringLiteral(" ")}) {
        fill(kFitted, text);
        boxes().clear();
        clickRecord();
        ASSERT_EQ(boxes().calls().size(), 1) << text.toStdString();
        EXPECT_EQ(boxes().last(), kBadVisit) << text.toStdString();
        EXPECT_EQ(boxes().calls().last().title, kWarning);
        EXPECT_EQ(boxes().calls().last().flags, kInfo);
        EXPECT_EQ(focusName(), QStringLiteral("txtVisit"));
        // The refused text stays in the box with the focus on it, ready to be corrected.
        EXPECT_EQ(visit()->text(), text);
        EXPECT_EQ(idBox()->digits(), kFitted);
    }
    // The row count shows that the typed SQL was neither run nor stored as a visit.
    ASSERT_EQ(visits().size(), 1);
}

TEST_F(FollowUpWindowTest, AVisitRecordedWithTheKeyboardAlone)
{
    // Needs no focus call, because the window opens with the focus in the ID box.
    typeIn(kFitted);
    press(Qt::Key_Return);
    EXPECT_EQ(focusName(), QStringLiteral("txtVisit"));
    typeIn(QStringLiteral("1"));
    press(Qt::Key_Return);
    EXPECT_EQ(focusName(), QStringLiteral("DTPickerFollowDate"));
    // The date is passed over unchanged, which is why the row below holds today, 2011-07-15.
    press(Qt::Key_Return);
    EXPECT_EQ(focusName(), QStringLiteral("chkProblem_0"));
    // Enter moves past a check box without ticking it; Space does the ticking. Only the second
    // problem ends up ticked, so Problem is '1'.
    press(Qt::Key_Return);
    EXPECT_EQ(focusName(), QStringLiteral("chkProblem_1"));
    press(Qt::Key_Space);
    press(Qt::Key_Return);
    EXPECT_EQ(focusName(), QStringLiteral("cmbType"));
    // Typed rather than chosen from the list, so ServiceType is stored as -1.
    typeIn(QStringLiteral("ที่บ้าน"));
    press(Qt::Key_Return);
    EXPECT_EQ(focusName(), QStringLiteral("txtPhysician"));
    typeIn(QStringLiteral("ทพ.สมชาย"));
    press(Qt::Key_Return);
    EXPECT_EQ(focusName(), QStringLiteral("cmdRecord"));
    EXPECT_TRUE(boxes().calls().isEmpty());
    // Enter presses the button; the focus is back in the ID box, so the
    // next person's ID goes where it belongs.
    press(Qt::Key_Return);
    EXPECT_EQ(boxes().prompts(), QStringList{kSaved});
    EXPECT_EQ(focusName(), QStringLiteral("MaskEdBoxVivirozPID"));
    typeIn(kFitted);
    // Compares the digits without the separators. A caret left in the middle of the emptied box
    // would put them in the wrong places.
    EXPECT_EQ(MaskEdBox::citizenIdDigits(c<MaskEdBox>(QStringLiteral("MaskEdBoxVivirozPID"))->maskText()), kFitted);
    const auto rows = visits();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.first().value("PID").toString(), kFitted);
    EXPECT_EQ(rows.first().value("Problem").toString(), QStringLiteral("1"));
    EXPECT_EQ(rows.first().value("ServiceType").toInt(), -1);
    EXPECT_EQ(rows.first().value("FollowUpDate").toString(), QStringLiteral("2011-07-15"));
    // Typing did not add to the list.
    EXPECT_EQ(type()->count(), 3);
}

TEST_F(FollowUpWindowTest, ADatabaseFailureIsReportedAndTheEntriesStay)
{
    // Only the visits table is moved away. The person's case is still found, so the failure comes
    // from the visit itself and not from the ID check.
    controlSql(QStringLiteral("ALTER TABLE FollowUp RENAME TO FollowUpAway"));
    fill(kFitted, QStringLiteral("1"));
    clickRecord();
    ASSERT_EQ(boxes().calls().size(), 1);
    // Only the beginning is compared, so the test does not depend on what the rest of the message
    // says.
    EXPECT_TRUE(boxes().last().startsWith(QStringLiteral("บันทึกผลการ Follow up ไม่สำเร็จ")));
    EXPECT_EQ(boxes().calls().last().flags, kError);
    // Unlike a save or a duplicate, a failure must leave the entries in place so that they need
    // not be typed again.
    EXPECT_EQ(idBox()->digits(), kFitted);
    EXPECT_EQ(visit()->text(), QStringLiteral("1"));
    EXPECT_TRUE(problem(0)->isChecked());
}
