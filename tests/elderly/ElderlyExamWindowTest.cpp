/*
 * Drives the window for elderly dental examinations through keys, clicks and direct widget
 * changes, then reads the GeneralHistory table and the recorded message boxes to check the
 * outcome. The fixture sets up a unit, fixes the clock, registers the windows and opens the form
 * through the main menu, so a test starts with the cursor in the ID box. Answers to questions have
 * to be queued before the key or click that raises them, and the same recorder afterwards yields
 * prompts, titles and flags. Because one window instance serves a whole test, later steps see what
 * earlier saves and look-ups left on screen.
 */
#include "ProgramFolderFixture.h"
#include "TypeText.h"

#include "elderly/RegisterElderlyWindows.h"
#include "elderly/frmElderlyExam.h"
#include "platform/BuddhistDateEdit.h"
#include "platform/Clock.h"
#include "platform/Database.h"
#include "platform/MaskEdBox.h"
#include "shell/FileSeparatorGuard.h"
#include "shell/MDIfrmNewMenu.h"
#include "shell/ProgramState.h"
#include "shell/WindowRegistry.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlRecord>
#include <QTest>
#include <QToolTip>

namespace {

// The clock is fixed to this day. Saving an examination that bears this date raises the date
// question first, so such a test must queue an answer.
const QDate kToday(2011, 7, 15);
// An exam date other than today skips the date question, which leaves a save with a single message
// box to check.
const QDate kYesterday(2011, 7, 14);
// No row with this ID exists until a test stores one, so looking it up in an empty table raises no
// box.
const QString kNewPid = QStringLiteral("3100100555123");
const QString kKnownPid = QStringLiteral("1101700123456");
const QString kWarning = QStringLiteral("คำเตือน");
// Differs from kWarning only by the leading space. Titles are compared exactly, so the two
// constants cannot be interchanged: missing name, age or ID use this one, the other refusals use
// kWarning.
const QString kSaveTitle = QStringLiteral(" คำเตือน");
// The trailing spaces belong to the compared text.
const QString kDigitsOnly = QStringLiteral("กรอกเฉพาะตัวเลขเท่านั้น         ");
const QString kDateQuestion = QStringLiteral("วันที่ทำการตรวจฟันตรงกับวันปัจจุบัน หากต้องการแก้ไขวันที่กรุณากด Yes "
                                             "ถ้าวันที่ตรวจฟันถูกต้องแล้วกรุณากด No  ");

} // namespace

// Fixture that owns the main window and holds a borrowed pointer to the examination form. Its
// helpers find widgets by object name, act on whatever has the focus, and give access to the table
// behind the form.
class ElderlyExamWindowTest : public ProgramFolderFixture {
protected:
    // The order matters: the form picks up its unit, unit list and date while it opens, so the
    // installation and the clock have to be set before open() runs.
    void SetUp() override
    {
        ProgramFolderFixture::SetUp();
        setUpInstallation(QStringLiteral("10701"), QStringLiteral("8000"));
        RecorderName = QStringLiteral("nurse1");
        Clock::setFixed(QDateTime(kToday, QTime(9, 30)));
        // The registry is a singleton that outlives a single test, so it is emptied before the
        // elderly windows are registered again.
        WindowRegistry::instance().clear();
        registerElderlyWindows();
        main = new MDIfrmNewMenu;
        main->show();
        // The key helpers send to QApplication::focusWidget(), which is null unless a window of
        // the application is active. Hence the activation and the wait before the form is opened.
        QApplication::setActiveWindow(main);
        ASSERT_TRUE(QTest::qWaitForWindowActive(main));
        open();
    }

    // The form is closed and pending events run while the main window still exists; only then is
    // the main window deleted and the base fixture taken down.
    void TearDown() override
    {
        WindowRegistry::instance().closeAll();
        QApplication::processEvents();
        delete main;
        ProgramFolderFixture::TearDown();
    }

    // Opens the form by its menu key rather than by constructing it, so the menu entry and the
    // registration are exercised too. It refreshes w, which must be done after each close because
    // the old pointer no longer refers to an open window.
    void open()
    {
        main->xMenu1_ItemClick(QStringLiteral("keyElderyData"));
        w = qobject_cast<frmElderlyExam*>(WindowRegistry::instance().find(QStringLiteral("frmElderlyExam")));
        ASSERT_NE(w, nullptr);
        QApplication::processEvents();
    }

    // Needed after a change of installation within a test, since an open form keeps the unit text
    // and list it was opened with.
    void reopen()
    {
        WindowRegistry::instance().closeAll();
        QApplication::processEvents();
        open();
    }

    // Looks up a child by object name and type. The function returns a value, so it can only use
    // EXPECT: a wrong name is reported with its text and the caller still receives null.
    template <class T = QWidget>
    T* c(const QString& name) const
    {
        T* found = w->findChild<T*>(name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }
    QLineEdit* edit(const QString& name) const { return c<QLineEdit>(name); }
    MaskEdBox* idBox() const { return c<MaskEdBox>(QStringLiteral("MaskEdBoxID")); }
    QComboBox* clinic() const { return c<QComboBox>(QStringLiteral("cmbClinicName")); }
    BuddhistDateEdit* examDate() const { return c<BuddhistDateEdit>(QStringLiteral("DTPickerExamDate")); }
    // Members of a group are named group, underscore, index: check("chkDentureType", 2) looks for
    // "chkDentureType_2".
    QCheckBox* check(const char* group, int i) const { return c<QCheckBox>(QStringLiteral("%1_%2").arg(group).arg(i)); }
    QRadioButton* option(const char* group, int i) const
    {
        return c<QRadioButton>(QStringLiteral("%1_%2").arg(group).arg(i));
    }

    // Returns an empty string when nothing has the focus, so a comparison fails with a readable
    // value instead of dereferencing null.
    static QString focusName()
    {
        QWidget* f = QApplication::focusWidget();
        return f ? f->objectName() : QString();
    }
    // The focus is read anew at each call, so a series of presses follows wherever the form has
    // moved the cursor. Some widget must have the focus.
    static void press(Qt::Key key) { QTest::keyClick(QApplication::focusWidget(), key); }
    static void type(const QString& text) { typeText(QApplication::focusWidget(), text); }
    // Moves the focus without a key, yet the field being left still gets its focus-out handling.
    // Leaving a filled ID box this way can therefore start a look-up.
    void focus(const QString& name) const
    {
        QWidget* field = c<QWidget>(name);
        field->setFocus(Qt::OtherFocusReason);
        QApplication::processEvents();
    }
    // Leaves the focused box with Tab, as the user would.
    static void leave() { press(Qt::Key_Tab); }

    // A real mouse click on the button. With today's date on screen, queue the answer to the date
    // question beforehand.
    void save() { QTest::mouseClick(c<QPushButton>(QStringLiteral("cmdSave")), Qt::LeftButton); }

    // A complete examination put on screen without the keyboard.
    void fillScreen(const QString& pid)
    {
        // setMaskText is given the bare 13 digits here, whereas the tests that call setText supply
        // the separators as well.
        idBox()->setMaskText(pid);
        edit("txtName")->setText(QStringLiteral("นางสมศรี มีสุข"));
        edit("txtAge")->setText(QStringLiteral("68"));
        // Yesterday's date keeps the date question away from callers that only want to save.
        examDate()->setDate(kYesterday);
    }

    // Turns a database error into a test failure carrying the message, so a bad statement does not
    // leave the test as an exception.
    void controlSql(const QString& statement, const QVariantList& params = {}) const
    {
        try {
            Db::exec(controlDb(), statement, params);
        } catch (const Db::Error& e) {
            ADD_FAILURE() << e.message().toStdString();
        }
    }
    // Returns all rows for the ID in rowid order, so callers can check that a correction changed
    // the one row and did not add a second.
    QList<QSqlRecord> examRows(const QString& pid) const
    {
        return Db::rows(controlDb(), QStringLiteral("SELECT * FROM GeneralHistory WHERE PID = ? ORDER BY rowid"), {pid});
    }
    int examCount() const
    {
        // COUNT(*) yields one row even for an empty table, so there is a value to dereference.
        return Db::scalar(controlDb(), QStringLiteral("SELECT COUNT(*) FROM GeneralHistory"))->toInt();
    }

    // A stored examination with every column set.
    void storeKnown(const QString& pid = kKnownPid, const QString& flagDelete = QStringLiteral("1"))
    {
        // The twelve counts are 1 to 12, so exam box i must show i + 1 and a swapped pair would be
        // noticed. The unit 10702 differs from the installed 10701 and ExportFlag is 1, which lets
        // a correction show that it changes both.
        controlSql(QStringLiteral(
                       "INSERT INTO GeneralHistory (PID, Name, Gender, Age, UpperAnteriorTotal, UpperAnteriorDecay, "
                       "UpperAnteriorMobility, LowerAnteriorTotal, LowerAnteriorDecay, LowerAnteriorMobility, "
                       "UpperPosteriorTotal, UpperPosteriorDecay, UpperPosteriorMobility, LowerPosteriorTotal, "
                       "LowerPosteriorDecay, LowerPosteriorMobility, ServiceAccessibility, DentureType, UpperTP, "
                       "LowerTP, WorkingDuration, Functionality, Examiner, CUP_Code, ArtNo, ExamDate, ExportFlag, "
                       "FlagDelete) VALUES (?, 'นายเก่า ทดสอบ', '0', 75, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, '13', "
                       "'02', 5, 6, 7, 1, 'ทพ.เดิม', '10702', '54321', '2011-03-02', 1, ?)"),
                   {pid, flagDelete});
    }

    // Owned by the fixture and deleted in TearDown after the form has been closed.
    MDIfrmNewMenu* main = nullptr;
    // Not owned: the window is closed through the registry or its own exit button, and the pointer
    // is only good again after open().
    frmElderlyExam* w = nullptr;
};

TEST_F(ElderlyExamWindowTest, OpensThroughTheMenuKeyWithTodayTheUnitListAndTheFocusInTheId)
{
    EXPECT_EQ(w->windowTitle(), QStringLiteral("บันทึกสภาพช่องปากผู้สูงอายุ"));
    EXPECT_EQ(focusName(), QStringLiteral("MaskEdBoxID"));
    EXPECT_EQ(examDate()->date(), kToday);
    EXPECT_EQ(idBox()->mask(), QStringLiteral("#-####-#####-##-#"));
    QStringList items;
    for (int i = 0; i < clinic()->count(); ++i)
        items.append(clinic()->itemText(i));
    // The units of the province come first and the provincial office last.
    EXPECT_EQ(items, QStringList({"โรงพยาบาลบ้านนาเดิม", "โรงพยาบาลเขาพนม", "โรงพยาบาลทุ่งใหญ่", "สำนักงานสาธารณสุขจังหวัด"}));
    // CupCodes runs parallel to the list entries: index 1 is the second hospital, and index 3 is
    // the office, whose code is the province code followed by X.
    ASSERT_EQ(CupCodes.size(), 4);
    EXPECT_EQ(CupCodes.at(1).CupCode, QStringLiteral("10702"));
    EXPECT_EQ(CupCodes.at(3).CupCode, QStringLiteral("8000X"));

    // The field limits and captions a nurse relies on.
    EXPECT_EQ(edit("txtName")->maxLength(), 50);
    for (const char* name : {"txtAge", "txtExam_0", "txtExam_11", "txtUpperNumber", "txtLowerNumber", "txtDuration"})
        EXPECT_EQ(edit(name)->maxLength(), 2) << name;
    EXPECT_EQ(edit("txtArtNo")->maxLength(), 5);
    // The twelve boxes run in threes of total, decay and mobility, so indexes 2, 5, 8 and 11 are
    // the mobility counts that carry this hint.
    for (int i : {2, 5, 8, 11})
        EXPECT_EQ(edit(QStringLiteral("txtExam_%1").arg(i))->toolTip(), QStringLiteral("จำนวนฟันที่โยกขนาด 3 degree"));
    EXPECT_EQ(check("chkService", 3)->text(), QStringLiteral("ไม่สามารถไปได้เนื่องจากสภาพร่างกายไม่พร้อม"));
    EXPECT_EQ(c<QGroupBox>("fraDenture")->title(), QStringLiteral("กรณีที่มีฟันเทียมถอดได้"));

    // One instance: the key brings the open window forward.
    main->xMenu1_ItemClick(QStringLiteral("keyElderyData"));
    // The same pointer shows that the second menu call created no new window.
    EXPECT_EQ(WindowRegistry::instance().find(QStringLiteral("frmElderlyExam")), w);
}

TEST_F(ElderlyExamWindowTest, UnitListTextIsTheOwnUnitTheOfficeOrEmpty)
{
    struct Case {
        const char* cup;
        const char* text;
    };
    // The three kinds of installed code: a unit of the province, the office itself, and a code the
    // unit table does not hold. The last leaves the text empty, but the list still has its four
    // entries.
    const Case cases[] = {
        {"10702", "โรงพยาบาลเขาพนม"}, {"8000X", "สำนักงานสาธารณสุขจังหวัด"}, {"10799", ""}};
    for (const Case& k : cases) {
        setUpInstallation(QLatin1String(k.cup), QStringLiteral("8000"));
        // The installation was changed under an open form, and the new unit only shows in a
        // freshly opened one.
        reopen();
        EXPECT_EQ(clinic()->currentText(), QString::fromUtf8(k.text)) << k.cup;
        EXPECT_EQ(clinic()->count(), 4) << k.cup;
    }

    // A province larger than the old list's 926 places is listed whole.
    sql(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000) "
                       "INSERT INTO CupDetail (Cup_Code, Cup_Name, Province_Code) "
                       "SELECT printf('9%04d', i), 'หน่วย ' || i, '9990' FROM n"));
    // The statement above builds codes with printf('9%04d', i), so i = 5 gives 90005 with the name
    // ending in 5. The 1000 units plus the office make 1001 entries, which puts the office at
    // index 1000.
    setUpInstallation(QStringLiteral("90005"), QStringLiteral("9990"));
    reopen();
    EXPECT_EQ(clinic()->count(), 1001);
    EXPECT_EQ(clinic()->currentText(), QStringLiteral("หน่วย 5"));
    EXPECT_EQ(CupCodes.at(1000).CupCode, QStringLiteral("9990X"));
}

// Walks the whole form by keyboard, then checks the two boxes, the stored row and the cleared
// screen. The key order follows the Enter table and the tab order, so a change to either shows up
// here as a focus mismatch.
TEST_F(ElderlyExamWindowTest, NewExaminationTypedWithTheKeyboardIsStoredColumnByColumn)
{
    // No focus call is needed, since opening the form puts the cursor in the ID box.
    type(kNewPid);
    press(Qt::Key_Return);
    EXPECT_EQ(focusName(), QStringLiteral("txtName"));
    EXPECT_TRUE(boxes().calls().isEmpty());
    // The trailing space is deliberate input: the name is stored as typed, and the check below
    // expects the space in the column.
    type(QStringLiteral("นางบุญมา ทองดี "));
    press(Qt::Key_Return);
    EXPECT_EQ(focusName(), QStringLiteral("optGender_0"));
    press(Qt::Key_Right); // the arrow goes on to "หญิง", Space chooses it
    EXPECT_EQ(focusName(), QStringLiteral("optGender_1"));
    press(Qt::Key_Space);
    EXPECT_TRUE(option("optGender", 1)->isChecked());
    press(Qt::Key_Return);
    EXPECT_EQ(focusName(), QStringLiteral("txtAge"));
    type(QStringLiteral("72"));
    press(Qt::Key_Return);
    for (int i = 0; i < 12; ++i) {
        ASSERT_EQ(focusName(), QStringLiteral("txtExam_%1").arg(i));
        // Index 4 is LowerAnteriorDecay. Left blank, it must end up as NULL while its neighbours
        // hold 4 and 6.
        if (i != 4) // one count left blank
            type(QString::number(i + 1));
        press(Qt::Key_Return);
    }
    EXPECT_EQ(focusName(), QStringLiteral("chkDentureType_0"));
    // Enter does not move on from the first two denture boxes, so Tab is used here. Ticking boxes
    // 1 and 2 gives the code "12" checked below.
    press(Qt::Key_Tab);
    press(Qt::Key_Space); // "ครึ่งปาก"
    press(Qt::Key_Tab);
    press(Qt::Key_Space); // "บางส่วน ฟันบน"
    press(Qt::Key_Return);
    EXPECT_EQ(focusName(), QStringLiteral("txtUpperNumber"));
    type(QStringLiteral("4"));
    // Enter stays put in txtUpperNumber. Tab leads to the fourth denture box instead, and Enter
    // from there goes to the lower number without ticking it.
    press(Qt::Key_Tab);
    press(Qt::Key_Return);
    EXPECT_EQ(focusName(), QStringLiteral("txtLowerNumber"));
    // The lower number is passed over empty, so LowerTP has to be NULL. The 3 typed next lands in
    // txtDuration.
    press(Qt::Key_Return);
    type(QStringLiteral("3"));
    press(Qt::Key_Return);
    EXPECT_EQ(focusName(), QStringLiteral("optCanUse_0"));
    press(Qt::Key_Right); // "ไม่ได้"
    press(Qt::Key_Space);
    press(Qt::Key_Tab);
    EXPECT_EQ(focusName(), QStringLiteral("chkService_0"));
    // Ticks service boxes 1 and 3: one Tab from box 0, Space, two more Tabs, Space. The stored
    // code is then "13".
    press(Qt::Key_Tab);
    press(Qt::Key_Space);
    press(Qt::Key_Tab);
    press(Qt::Key_Tab);
    press(Qt::Key_Space);
    press(Qt::Key_Tab);
    EXPECT_EQ(focusName(), QStringLiteral("txtPhysician"));
    type(QStringLiteral("ทพญ.สุดา ใจงาม"));
    press(Qt::Key_Return);
    type(QStringLiteral("12345"));
    press(Qt::Key_Return);
    EXPECT_EQ(focusName(), QStringLiteral("cmbClinicName"));
    press(Qt::Key_Return);
    EXPECT_EQ(focusName(), QStringLiteral("DTPickerExamDate"));
    // Tab may step through the parts of the date before it leaves the field. The loop stops as
    // soon as the focus has moved on and gives up after three presses, so it cannot run for ever.
    for (int part = 0; part < 3 && focusName() == QLatin1String("DTPickerExamDate"); ++part)
        press(Qt::Key_Tab); // day, month, year
    EXPECT_EQ(focusName(), QStringLiteral("cmdSave"));
    // Must be queued before Space triggers the save, because the date on screen equals the fixed
    // clock's date.
    boxes().queue(Msg::No); // the date of today is right
    press(Qt::Key_Space);

    // The date question comes first and the confirmation second; a third box, for instance from a
    // look-up, would fail here.
    ASSERT_EQ(boxes().calls().size(), 2);
    EXPECT_EQ(boxes().calls().at(0).prompt, kDateQuestion);
    EXPECT_EQ(boxes().calls().at(1).prompt,
              QStringLiteral("บันทึกข้อมูลการตรวจฟัน ผู้สูงอายุหมายเลข 3100100555123 เรียบร้อยแล้ว"));
    EXPECT_EQ(boxes().calls().at(1).title, QStringLiteral("Information"));
    EXPECT_EQ(boxes().calls().at(1).flags, Msg::OKOnly | Msg::Information);
    // MsgResult keeps the result of the latest box as text: "1" for the OK of the confirmation, as
    // opposed to "7" after a No.
    EXPECT_EQ(MsgResult, QStringLiteral("1"));
    // The next person starts at the ID box.
    EXPECT_EQ(focusName(), QStringLiteral("MaskEdBoxID"));

    const auto rows = examRows(kNewPid);
    ASSERT_EQ(rows.size(), 1);
    const QSqlRecord& r = rows.first();
    EXPECT_EQ(r.value("Name").toString(), QStringLiteral("นางบุญมา ทองดี "));
    EXPECT_EQ(r.value("Gender").toString(), QStringLiteral("1"));
    EXPECT_EQ(r.value("Age").toInt(), 72);
    // Column names in the order of the boxes txtExam_0 to txtExam_11, so counts[i] is the column
    // behind box i.
    const char* counts[] = {"UpperAnteriorTotal",  "UpperAnteriorDecay",  "UpperAnteriorMobility",
                            "LowerAnteriorTotal",  "LowerAnteriorDecay",  "LowerAnteriorMobility",
                            "UpperPosteriorTotal", "UpperPosteriorDecay", "UpperPosteriorMobility",
                            "LowerPosteriorTotal", "LowerPosteriorDecay", "LowerPosteriorMobility"};
    for (int i = 0; i < 12; ++i) {
        if (i == 4) {
            // Tested with isNull because toInt() would also give 0 for a stored zero.
            EXPECT_TRUE(r.value(counts[i]).isNull());
        } else {
            EXPECT_EQ(r.value(counts[i]).toInt(), i + 1) << counts[i];
        }
    }
    EXPECT_EQ(r.value("DentureType").toString(), QStringLiteral("12"));
    EXPECT_EQ(r.value("UpperTP").toInt(), 4);
    EXPECT_TRUE(r.value("LowerTP").isNull());
    EXPECT_EQ(r.value("WorkingDuration").toInt(), 3);
    // The stored value runs opposite to the button index: optCanUse_0 stands for 1 and
    // optCanUse_1, chosen above, for 0. The isNull check that follows is needed because NULL
    // converts to 0 as well.
    EXPECT_EQ(r.value("Functionality").toInt(), 0);
    EXPECT_FALSE(r.value("Functionality").isNull());
    EXPECT_EQ(r.value("ServiceAccessibility").toString(), QStringLiteral("13"));
    EXPECT_EQ(r.value("Examiner").toString(), QStringLiteral("ทพญ.สุดา ใจงาม"));
    EXPECT_EQ(r.value("CUP_Code").toString(), QStringLiteral("10701"));
    EXPECT_EQ(r.value("ArtNo").toString(), QStringLiteral("12345"));
    // Stored as an ISO date in the Gregorian calendar, although the field on screen is a Buddhist
    // date edit.
    EXPECT_EQ(r.value("ExamDate").toString(), QStringLiteral("2011-07-15"));
    EXPECT_EQ(r.value("ExportFlag").toInt(), 0);
    EXPECT_EQ(r.value("FlagDelete").toString(), QStringLiteral("1"));
    // A new examination must leave the columns for export date, deletion and editing as NULL.
    for (const char* untouched : {"ExportDate", "DeletePerson", "DeleteDate", "FlagEdit", "EditPerson", "EditDate", "YEARS"})
        EXPECT_TRUE(r.value(untouched).isNull()) << untouched;

    // The window is ready for the next person: examiner, licence and unit stay.
    EXPECT_EQ(edit("txtPhysician")->text(), QStringLiteral("ทพญ.สุดา ใจงาม"));
    EXPECT_EQ(edit("txtArtNo")->text(), QStringLiteral("12345"));
    EXPECT_EQ(clinic()->currentText(), QStringLiteral("โรงพยาบาลบ้านนาเดิม"));
    // The digits are gone but the mask stays in place, ready for the next ID.
    EXPECT_TRUE(idBox()->digits().isEmpty());
    EXPECT_EQ(idBox()->mask(), QStringLiteral("#-####-#####-##-#"));
    for (const char* name : {"txtName", "txtAge", "txtExam_0", "txtExam_11", "txtUpperNumber", "txtDuration"})
        EXPECT_TRUE(edit(name)->text().isEmpty()) << name;
    for (int i = 0; i < 4; ++i) {
        EXPECT_FALSE(check("chkDentureType", i)->isChecked());
        EXPECT_FALSE(check("chkService", i)->isChecked());
    }
    for (int i = 0; i < 2; ++i) {
        EXPECT_FALSE(option("optGender", i)->isChecked());
        EXPECT_FALSE(option("optCanUse", i)->isChecked());
    }
    // The date goes back to the clock's day. It was today already in this test, so only a changed
    // date, as in the test of a second person, can tell a reset from an untouched field.
    EXPECT_EQ(examDate()->date(), kToday);
}

// The code of a group is the string of the ticked indexes in ascending order: boxes 1 and 3 give
// "13", all four give "0123", and none gives an empty string rather than NULL.
TEST_F(ElderlyExamWindowTest, TickCombinationsAndUnsetChoicesAreStoredAsCodesAndNulls)
{
    struct Case {
        std::array<bool, 4> dentures;
        std::array<bool, 4> services;
        const char* dentureCode;
        const char* serviceCode;
    };
    const Case cases[] = {
        {{false, false, false, false}, {false, false, false, false}, "", ""},
        {{false, true, false, true}, {true, false, true, false}, "13", "02"},
        {{true, true, true, true}, {false, false, false, true}, "0123", "3"},
        {{false, false, true, false}, {true, true, true, true}, "2", "0123"},
    };
    int n = 0;
    for (const Case& k : cases) {
        // The prefix has 12 digits, so the appended counter completes a 13-digit ID and each case
        // gets a row of its own. The fourth case ends in 003, which the last message below must
        // show.
        const QString pid = QStringLiteral("310010055500%1").arg(n++);
        fillScreen(pid);
        // All eight boxes are set for each case, so the result does not depend on what the
        // previous save left ticked.
        for (int i = 0; i < 4; ++i) {
            check("chkDentureType", i)->setChecked(k.dentures[i]);
            check("chkService", i)->setChecked(k.services[i]);
        }
        save();
        const auto rows = examRows(pid);
        ASSERT_EQ(rows.size(), 1) << pid.toStdString();
        EXPECT_EQ(rows.first().value("DentureType").toString(), QLatin1String(k.dentureCode));
        EXPECT_EQ(rows.first().value("ServiceAccessibility").toString(), QLatin1String(k.serviceCode));
        // The comparison above cannot tell an empty string from NULL, since both convert to an
        // empty QString.
        EXPECT_FALSE(rows.first().value("DentureType").isNull());
        // Neither sex and blank counts store nothing; no chewing answer
        // stores False, as the F1 file sends it and the office keeps it.
        for (const char* column : {"Gender", "UpperAnteriorTotal", "LowerPosteriorMobility", "UpperTP", "LowerTP",
                                   "WorkingDuration"})
            EXPECT_TRUE(rows.first().value(column).isNull()) << column;
        EXPECT_FALSE(rows.first().value("Functionality").isNull());
        EXPECT_EQ(rows.first().value("Functionality").toInt(), 0);
        EXPECT_EQ(rows.first().value("ExamDate").toString(), QStringLiteral("2011-07-14"));
    }
    EXPECT_EQ(boxes().last(), QStringLiteral("บันทึกข้อมูลการตรวจฟัน ผู้สูงอายุหมายเลข 3100100555003 เรียบร้อยแล้ว"));
}

// Covers what leaving the ID box does: complaint for an incomplete ID, silence for an empty or
// unknown one, and a question for a stored one, with both answers.
TEST_F(ElderlyExamWindowTest, LookUpRefusesAShortIdIgnoresAnUnknownOneAndOffersAKnownOne)
{
    // 12 digits: the message, the focus back in the box.
    type(kNewPid.left(12));
    leave();
    ASSERT_EQ(boxes().calls().size(), 1);
    EXPECT_EQ(boxes().last(), QStringLiteral("กรุณากรอกหมายเลขบัตรประชาชนให้ครบ 13 หลัก      "));
    EXPECT_EQ(boxes().calls().last().title, kWarning);
    EXPECT_EQ(boxes().calls().last().flags, Msg::OKOnly | Msg::Critical);
    EXPECT_EQ(focusName(), QStringLiteral("MaskEdBoxID"));

    // So does an ID with a gap, which no stored row can have.
    boxes().clear();
    // Twelve digits and a space inside the mask: the text has full length but the ID is still
    // incomplete.
    idBox()->setText(QStringLiteral("3-1001- 0555-12-3"));
    leave();
    // Coming back to the box must not add a second complaint; the list below still holds exactly
    // one.
    focus("MaskEdBoxID");
    EXPECT_EQ(boxes().prompts(), QStringList{QStringLiteral("กรุณากรอกหมายเลขบัตรประชาชนให้ครบ 13 หลัก      ")});

    // An untouched box and an unknown ID say nothing.
    boxes().clear();
    idBox()->clear();
    leave();
    focus("MaskEdBoxID");
    type(kNewPid);
    leave();
    EXPECT_TRUE(boxes().calls().isEmpty());

    // A known ID is offered whatever its FlagDelete; No empties the box.
    storeKnown(kKnownPid, QStringLiteral("0"));
    // No comes before Yes because the checks after the loop examine the window that Yes has
    // filled.
    for (int answer : {Msg::No, Msg::Yes}) {
        boxes().clear();
        focus("MaskEdBoxID");
        // After No the box is empty anyway, but the first round still shows the unknown ID typed
        // above.
        idBox()->clear();
        type(kKnownPid);
        boxes().queue(answer);
        leave();
        ASSERT_EQ(boxes().calls().size(), 1);
        // The question shows the ID with its separators, whereas the messages after a save print
        // the bare digits.
        EXPECT_EQ(boxes().last(), QStringLiteral("มีข้อมูลผู้สูงอายุหมายเลขบัตรประชาชน 1-1017-00123-45-6 แล้วในฐานข้อมูล  \r\n"
                                                 "     หากต้องการตรวจสอบข้อมูลเดิมให้กดปุ่ม Yes ถ้าไม่ต้องการให้กดปุ่ม No              "));
        EXPECT_EQ(boxes().calls().last().flags, Msg::YesNo | Msg::Information);
        EXPECT_EQ(boxes().calls().last().title, kWarning);
        if (answer == Msg::No) {
            EXPECT_TRUE(idBox()->digits().isEmpty());
            EXPECT_EQ(focusName(), QStringLiteral("MaskEdBoxID"));
            EXPECT_TRUE(edit("txtName")->text().isEmpty());
            // The code for No, kept as text.
            EXPECT_EQ(MsgResult, QStringLiteral("7"));
        }
    }
    // Yes fills the window, the stored unit by its name as the list's text.
    EXPECT_EQ(idBox()->digits(), kKnownPid);
    EXPECT_EQ(edit("txtName")->text(), QStringLiteral("นายเก่า ทดสอบ"));
    EXPECT_TRUE(option("optGender", 0)->isChecked());
    EXPECT_EQ(edit("txtAge")->text(), QStringLiteral("75"));
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(edit(QStringLiteral("txtExam_%1").arg(i))->text(), QString::number(i + 1));
    // The stored code "02" ticks denture boxes 0 and 2, and "13" ticks service boxes 1 and 3.
    EXPECT_TRUE(check("chkDentureType", 0)->isChecked());
    EXPECT_FALSE(check("chkDentureType", 1)->isChecked());
    EXPECT_TRUE(check("chkDentureType", 2)->isChecked());
    EXPECT_TRUE(check("chkService", 1)->isChecked());
    EXPECT_TRUE(check("chkService", 3)->isChecked());
    EXPECT_FALSE(check("chkService", 0)->isChecked());
    EXPECT_EQ(edit("txtUpperNumber")->text(), QStringLiteral("5"));
    EXPECT_EQ(edit("txtLowerNumber")->text(), QStringLiteral("6"));
    EXPECT_EQ(edit("txtDuration")->text(), QStringLiteral("7"));
    // The row holds Functionality 1, which is the first button.
    EXPECT_TRUE(option("optCanUse", 0)->isChecked());
    EXPECT_EQ(edit("txtPhysician")->text(), QStringLiteral("ทพ.เดิม"));
    // This is the unit of the stored row, 10702, and not the installed unit 10701.
    EXPECT_EQ(clinic()->currentText(), QStringLiteral("โรงพยาบาลเขาพนม"));
    EXPECT_EQ(edit("txtArtNo")->text(), QStringLiteral("54321"));
    // The date comes from the row too and replaces the today that the form had shown.
    EXPECT_EQ(examDate()->date(), QDate(2011, 3, 2));
}

// The unit box names the unit that recorded the examination as the list
// names it; a code the unit table does not know shows as it is.
TEST_F(ElderlyExamWindowTest, ALookedUpExaminationShowsItsUnitByName)
{
    storeKnown();
    struct Case {
        const char* code;
        const char* shown;
    };
    const Case cases[] = {{"10701", "โรงพยาบาลบ้านนาเดิม"}, {"8000X", "สำนักงานสาธารณสุขจังหวัด"}, {"10799", "10799"}};
    for (const Case& k : cases) {
        // No WHERE is needed, as the table holds just the row stored above.
        controlSql(QStringLiteral("UPDATE GeneralHistory SET CUP_Code = ?"), {QLatin1String(k.code)});
        // Empties the unit box so that a name left by the previous case cannot pass for the result
        // of this look-up.
        clinic()->setEditText(QString());
        focus("MaskEdBoxID");
        idBox()->clear();
        type(kKnownPid);
        boxes().queue(Msg::Yes);
        leave();
        EXPECT_EQ(clinic()->currentText(), QString::fromUtf8(k.shown)) << k.code;
    }
}

// Enter moves the focus and so also makes the box lose it. The look-up must run once for the two
// together, and the focus must end in the name although a question box came in between.
TEST_F(ElderlyExamWindowTest, EnterInTheIdMovesToTheNameAndLooksUpOnce)
{
    storeKnown();
    type(kKnownPid);
    boxes().queue(Msg::Yes);
    press(Qt::Key_Return);
    EXPECT_EQ(boxes().calls().size(), 1);
    EXPECT_EQ(focusName(), QStringLiteral("txtName"));
    EXPECT_EQ(edit("txtName")->text(), QStringLiteral("นายเก่า ทดสอบ"));
}

// A correction treats fields differently: blank counts and unset choices leave their columns
// alone, untouched codes stay, and the unit and export flag are written anew.
TEST_F(ElderlyExamWindowTest, CorrectionKeepsWhatIsLeftBlankAndStampsTheInstallation)
{
    storeKnown();
    type(kKnownPid);
    boxes().queue(Msg::Yes);
    leave();
    // Blank counts and switched-off choices keep what is stored; all denture
    // boxes unticked store the empty code.
    edit("txtExam_9")->clear();
    // Index 10 is LowerPosteriorDecay and changes from 11 to 9. Index 9, cleared just before, is
    // LowerPosteriorTotal and must keep its stored 10.
    edit("txtExam_10")->setText(QStringLiteral("9"));
    // A lone space counts as blank, so UpperTP keeps its 5.
    edit("txtUpperNumber")->setText(QStringLiteral(" "));
    for (const char* group : {"optGender", "optCanUse"})
        for (int i = 0; i < 2; ++i) {
            // Qt refuses to uncheck the checked button of an exclusive group, so the exclusivity
            // has to be switched off before setChecked(false) has an effect.
            option(group, i)->setAutoExclusive(false);
            option(group, i)->setChecked(false);
        }
    for (int i = 0; i < 4; ++i)
        check("chkDentureType", i)->setChecked(false);
    edit("txtName")->setText(QStringLiteral("นายเก่า แก้ชื่อ"));
    examDate()->setDate(kYesterday);
    // Drops the look-up question, so the count below covers the save alone.
    boxes().clear();
    save();

    ASSERT_EQ(boxes().calls().size(), 1);
    // The wording for a correction differs from that for a new examination, which shows that the
    // form took the update path.
    EXPECT_EQ(boxes().last(),
              QStringLiteral("บันทึกการแก้ไขข้อมูลการตรวจฟัน ผู้สูงอายุหมายเลข 1101700123456 เรียบร้อยแล้ว"));
    EXPECT_EQ(boxes().calls().last().title, QStringLiteral("Information"));
    const auto rows = examRows(kKnownPid);
    ASSERT_EQ(rows.size(), 1);
    const QSqlRecord& r = rows.first();
    EXPECT_EQ(r.value("Name").toString(), QStringLiteral("นายเก่า แก้ชื่อ"));
    EXPECT_EQ(r.value("LowerPosteriorTotal").toInt(), 10);
    EXPECT_EQ(r.value("LowerPosteriorDecay").toInt(), 9);
    EXPECT_EQ(r.value("LowerPosteriorMobility").toInt(), 12);
    EXPECT_EQ(r.value("UpperTP").toInt(), 5);
    EXPECT_EQ(r.value("Gender").toString(), QStringLiteral("0"));
    EXPECT_EQ(r.value("Functionality").toInt(), 1);
    EXPECT_EQ(r.value("DentureType").toString(), QString());
    // Unticking all the denture boxes is an answer in itself: the column becomes an empty string
    // and does not keep "02" or turn NULL.
    EXPECT_FALSE(r.value("DentureType").isNull());
    EXPECT_EQ(r.value("ServiceAccessibility").toString(), QStringLiteral("13"));
    // The row came in with 10702 and the box showed that unit's name, but the save writes the
    // installed unit.
    EXPECT_EQ(r.value("CUP_Code").toString(), QStringLiteral("10701"));
    EXPECT_EQ(r.value("ExamDate").toString(), QStringLiteral("2011-07-14"));
    EXPECT_EQ(r.value("ExportFlag").toInt(), 0); // sent before: the correction goes out again
    EXPECT_EQ(r.value("FlagDelete").toString(), QStringLiteral("1"));

    // A row that holds no chewing answer (stored by an older build) gets
    // False from a correction without one, as F1 would send it.
    controlSql(QStringLiteral("UPDATE GeneralHistory SET Functionality = NULL WHERE PID = ?"), {kKnownPid});
    focus("MaskEdBoxID");
    // Typed without clearing first, since the save above has emptied the ID box.
    type(kKnownPid);
    boxes().queue(Msg::Yes);
    leave();
    // NULL must show as no choice, not as the button that stands for 0.
    EXPECT_FALSE(option("optCanUse", 0)->isChecked());
    EXPECT_FALSE(option("optCanUse", 1)->isChecked());
    examDate()->setDate(kYesterday);
    save();
    const QVariant chewing = examRows(kKnownPid).first().value("Functionality");
    EXPECT_FALSE(chewing.isNull());
    EXPECT_EQ(chewing.toInt(), 0);
}

// Each step repairs the previous complaint and meets the next one, so the list fixes the order of
// the checks: name, age, missing ID, incomplete ID, non-digits, then the date question.
TEST_F(ElderlyExamWindowTest, SaveRefusalsComeInOrderWithTheirTextsTitlesAndFocus)
{
    // One click on Save: the correction made before it and the box and focus expected after it.
    // The corrections add up, as the form is not reset between steps.
    struct Step {
        std::function<void()> fix; // what the nurse corrects before the next click
        QString message;
        QString title;
        int flags;
        QString focus;
    };
    const int info = Msg::OKOnly | Msg::Information;
    const int critical = Msg::OKOnly | Msg::Critical;
    const QList<Step> steps{
        {[] {}, QStringLiteral("กรุณากรอกชื่อผู้สูงอายุ        "), kSaveTitle, info, "txtName"},
        {[this] { edit("txtName")->setText(QStringLiteral("นางทดสอบ")); }, QStringLiteral("กรุณากรอกอายุผู้สูงอายุ        "),
         kSaveTitle, info, "txtAge"},
        {[this] { edit("txtAge")->setText(QStringLiteral("66")); }, QStringLiteral("กรุณากรอกหมายเลขบัตรประชาชน        "),
         kSaveTitle, info, "MaskEdBoxID"},
        // An ID with a gap is no key.
        {[this] { idBox()->setText(QStringLiteral("3-1001- 0555-12-3")); },
         QStringLiteral("กรุณากรอกหมายเลขบัตรประชาชนให้ครบ 13 หลัก      "), kWarning, critical, "MaskEdBoxID"},
        {[this] {
             idBox()->setMaskText(kNewPid);
             // "6x" has a digit but is not a number. The ID is completed in the same step,
             // otherwise its complaint would come first.
             edit("txtAge")->setText(QStringLiteral("6x"));
         },
         kDigitsOnly, kWarning, critical, "txtAge"},
        {[this] {
             edit("txtAge")->setText(QStringLiteral("66"));
             edit("txtExam_7")->setText(QStringLiteral("ก"));
         },
         kDigitsOnly, kWarning, critical, "txtExam_7"},
        {[this] {
             edit("txtExam_7")->setText(QStringLiteral("2"));
             // "1." is refused as well: a decimal point is not a digit.
             edit("txtDuration")->setText(QStringLiteral("1."));
         },
         kDigitsOnly, kWarning, critical, "txtDuration"},
        {[this] { edit("txtDuration")->setText(QStringLiteral("10")); }, kDateQuestion, kWarning,
         Msg::YesNo | Msg::Information, "DTPickerExamDate"},
    };
    // The click itself, without the look-up that leaving the ID box with
    // the mouse starts.
    for (const Step& step : steps) {
        step.fix();
        boxes().clear();
        // Decides the last step, where Yes to the date question means that the date is to be
        // changed: nothing is saved and the focus goes to the date field.
        boxes().queue(Msg::Yes);
        w->cmdSave_Click();
        // Guards the first() calls below, which need a non-empty list.
        ASSERT_GE(boxes().calls().size(), 1);
        EXPECT_EQ(boxes().calls().size(), 1) << step.message.toStdString();
        EXPECT_EQ(boxes().calls().first().prompt, step.message);
        EXPECT_EQ(boxes().calls().first().title, step.title) << step.message.toStdString();
        EXPECT_EQ(boxes().calls().first().flags, step.flags) << step.message.toStdString();
        EXPECT_EQ(focusName(), step.focus) << step.message.toStdString();
        // None of the refusals may leave a row behind, the date question answered with Yes
        // included.
        EXPECT_EQ(examCount(), 0);
    }
    // The focus went to the date: leaving it with No at the question saves.
    boxes().clear();
    boxes().queue(Msg::No);
    w->cmdSave_Click();
    // No lets the save go on, so the question is followed by the confirmation.
    ASSERT_EQ(boxes().calls().size(), 2);
    EXPECT_EQ(boxes().calls().at(0).prompt, kDateQuestion);
    EXPECT_EQ(examRows(kNewPid).size(), 1);
    // Index 7 is UpperPosteriorDecay, and the 2 is the value put in while the steps were
    // corrected.
    EXPECT_EQ(examRows(kNewPid).first().value("UpperPosteriorDecay").toInt(), 2);
}

TEST_F(ElderlyExamWindowTest, AgeWarningBelowSixtyOrOnANonNumber)
{
    struct Case {
        const char* age;
        bool warns;
    };
    // Empty and blank ages are silent at this point, while text that is no number warns like a low
    // one. 59 and 60 mark the boundary: 60 no longer warns.
    const Case cases[] = {{"59", true}, {"60", false}, {"99", false}, {"5", true}, {"", false},
                          {" ", false}, {"ab", true}, {"6 ", true}};
    for (const Case& k : cases) {
        boxes().clear();
        focus("txtAge");
        edit("txtAge")->setText(QLatin1String(k.age));
        leave();
        // The warning does not hold the cursor; Tab reaches the first count in both cases.
        EXPECT_EQ(focusName(), QStringLiteral("txtExam_0")) << k.age;
        if (k.warns) {
            ASSERT_EQ(boxes().calls().size(), 1) << k.age;
            EXPECT_EQ(boxes().last(), QStringLiteral("อายุน้อยกว่า 60 ปี กรุณาตรวจสอบอายุใหม่อีกครั้ง         "));
            EXPECT_EQ(boxes().calls().last().title, kWarning);
            EXPECT_EQ(boxes().calls().last().flags, Msg::OKOnly | Msg::Critical);
        } else {
            EXPECT_TRUE(boxes().calls().isEmpty()) << k.age;
        }
        // The form leaves the text as entered, with the trailing space of "6 " intact.
        EXPECT_EQ(edit("txtAge")->text(), QLatin1String(k.age));
    }
    // "6 " trims to a number below 60; "59" saves all the same.
    fillScreen(kNewPid);
    edit("txtAge")->setText(QStringLiteral("59"));
    focus("txtName");
    boxes().clear();
    save();
    EXPECT_EQ(examRows(kNewPid).size(), 1);
}

TEST_F(ElderlyExamWindowTest, EnterFollowsTheWindowsTable)
{
    // Pairs of the field where Enter is pressed and the field that must have the focus afterwards.
    // Equal names mean that Enter stays put.
    const std::pair<const char*, const char*> moves[] = {
        {"txtName", "optGender_0"},      {"optGender_0", "txtAge"},         {"optGender_1", "txtAge"},
        {"txtAge", "txtExam_0"},         {"txtExam_0", "txtExam_1"},        {"txtExam_10", "txtExam_11"},
        {"txtExam_11", "chkDentureType_0"}, {"chkDentureType_2", "txtUpperNumber"},
        {"chkDentureType_3", "txtLowerNumber"}, {"txtLowerNumber", "txtDuration"}, {"txtDuration", "optCanUse_0"},
        {"txtPhysician", "txtArtNo"},    {"txtArtNo", "cmbClinicName"},     {"cmbClinicName", "DTPickerExamDate"},
        // Enter moves nothing here.
        {"chkDentureType_0", "chkDentureType_0"}, {"chkDentureType_1", "chkDentureType_1"},
        {"txtUpperNumber", "txtUpperNumber"},     {"optCanUse_0", "optCanUse_0"},
        {"optCanUse_1", "optCanUse_1"},           {"chkService_0", "chkService_0"},
        {"chkService_3", "chkService_3"},         {"DTPickerExamDate", "DTPickerExamDate"},
    };
    for (const auto& [from, to] : moves) {
        focus(QLatin1String(from));
        // Confirms the starting point. Without it, a field that could not take the focus would
        // give a misleading result for the move.
        ASSERT_EQ(focusName(), QLatin1String(from));
        press(Qt::Key_Return);
        EXPECT_EQ(focusName(), QLatin1String(to)) << from;
    }
    // Enter changes nothing it passes: no tick, no choice, no new list item.
    EXPECT_FALSE(check("chkDentureType", 0)->isChecked());
    EXPECT_FALSE(option("optCanUse", 0)->isChecked());
    EXPECT_EQ(clinic()->count(), 4);
    // The ID and age boxes are both left empty on the way, so neither the look-up nor the age
    // warning has anything to say.
    EXPECT_TRUE(boxes().calls().isEmpty());
}

// No question about unsaved entries is expected: the window closes at the click, and a new one
// starts blank.
TEST_F(ElderlyExamWindowTest, CloseLosesUnsavedEntriesAndReopensEmpty)
{
    type(kNewPid);
    edit("txtName")->setText(QStringLiteral("ยังไม่บันทึก"));
    QTest::mouseClick(c<QPushButton>(QStringLiteral("cmdExit")), Qt::LeftButton);
    // Lets the closing finish before the registry is asked for the window.
    QApplication::processEvents();
    EXPECT_EQ(WindowRegistry::instance().find(QStringLiteral("frmElderlyExam")), nullptr);
    EXPECT_EQ(examCount(), 0);
    // Needed before any further helper call, because w still points to the closed form.
    open();
    EXPECT_TRUE(edit("txtName")->text().isEmpty());
    EXPECT_TRUE(idBox()->digits().isEmpty());
    EXPECT_EQ(focusName(), QStringLiteral("MaskEdBoxID"));
}

// ---------------------------------------------------------------- mends

TEST_F(ElderlyExamWindowTest, ASecondPersonLoadedAfterAnotherShowsNothingOfTheFirst)
{
    storeKnown();
    // Only ID, name and age are set and the rest is NULL, so anything the first person leaves on
    // screen would stand out.
    controlSql(QStringLiteral("INSERT INTO GeneralHistory (PID, Name, Age) VALUES (?, 'นางใหม่ ว่าง', 80)"), {kNewPid});
    type(kKnownPid);
    boxes().queue(Msg::Yes);
    leave();
    // Makes sure the first person really was loaded; otherwise the empty fields below would prove
    // nothing.
    ASSERT_EQ(edit("txtExam_0")->text(), QStringLiteral("1"));

    focus("MaskEdBoxID");
    idBox()->clear();
    type(kNewPid);
    boxes().queue(Msg::Yes);
    leave();
    EXPECT_EQ(edit("txtName")->text(), QStringLiteral("นางใหม่ ว่าง"));
    EXPECT_EQ(edit("txtAge")->text(), QStringLiteral("80"));
    for (int i = 0; i < 12; ++i)
        EXPECT_TRUE(edit(QStringLiteral("txtExam_%1").arg(i))->text().isEmpty()) << i;
    for (int i = 0; i < 4; ++i) {
        EXPECT_FALSE(check("chkDentureType", i)->isChecked()) << i;
        EXPECT_FALSE(check("chkService", i)->isChecked()) << i;
    }
    for (int i = 0; i < 2; ++i) {
        EXPECT_FALSE(option("optGender", i)->isChecked());
        EXPECT_FALSE(option("optCanUse", i)->isChecked());
    }
    EXPECT_TRUE(edit("txtDuration")->text().isEmpty());
    // The second row has no exam date, so today appears and not the first person's 2 March 2011.
    EXPECT_EQ(examDate()->date(), kToday);
    // The examiner, licence and unit carry over as after a save.
    EXPECT_EQ(edit("txtPhysician")->text(), QStringLiteral("ทพ.เดิม"));
    EXPECT_EQ(edit("txtArtNo")->text(), QStringLiteral("54321"));

    // So the save stores the second person's row alone.
    examDate()->setDate(kYesterday);
    save();
    const QSqlRecord r = examRows(kNewPid).first();
    // Columns that were NULL stay NULL: the first person's count of 1 has not reached this row.
    EXPECT_TRUE(r.value("UpperAnteriorTotal").isNull());
    EXPECT_EQ(r.value("DentureType").toString(), QString());
    EXPECT_TRUE(r.value("Gender").isNull());
}

TEST_F(ElderlyExamWindowTest, ADatabaseFailureIsReportedAndTheEntriesStay)
{
    fillScreen(kNewPid);
    // With the table renamed, any statement on it fails, which stands in for a database failure
    // without touching the connection.
    controlSql(QStringLiteral("ALTER TABLE GeneralHistory RENAME TO GeneralHistoryAway"));

    // The look-up claims nothing about the person.
    focus("MaskEdBoxID");
    // fillScreen put the ID in without the keyboard, so leaving the box now is what starts the
    // look-up.
    leave();
    ASSERT_EQ(boxes().calls().size(), 1);
    // Only the start of the text is compared here and in the save below; whatever follows it is
    // left open.
    EXPECT_TRUE(boxes().last().startsWith(QStringLiteral("ไม่สามารถค้นหาข้อมูลผู้สูงอายุรายนี้ได้")));
    EXPECT_EQ(boxes().calls().last().flags, Msg::OKOnly | Msg::Critical);

    // The save shows no success and clears nothing.
    boxes().clear();
    // The date is yesterday, so the failure message is the only box and no question precedes it.
    save();
    ASSERT_EQ(boxes().calls().size(), 1);
    EXPECT_TRUE(boxes().last().startsWith(QStringLiteral("บันทึกข้อมูลไม่สำเร็จ")));
    EXPECT_EQ(boxes().calls().last().title, kWarning);
    EXPECT_EQ(idBox()->digits(), kNewPid);
    EXPECT_EQ(edit("txtName")->text(), QStringLiteral("นางสมศรี มีสุข"));
    EXPECT_EQ(examDate()->date(), kYesterday);

    // With the table back, the same entries are saved without retyping, which is the use of
    // keeping them on screen.
    controlSql(QStringLiteral("ALTER TABLE GeneralHistoryAway RENAME TO GeneralHistory"));
    boxes().clear();
    save();
    EXPECT_EQ(boxes().last(), QStringLiteral("บันทึกข้อมูลการตรวจฟัน ผู้สูงอายุหมายเลข 3100100555123 เรียบร้อยแล้ว"));
    // One row in all, so the failed attempt left nothing behind.
    EXPECT_EQ(examCount(), 1);
}

// Checks that a cleared choice forgets its last button. After a save with the second buttons
// chosen, Enter and Tab must arrive at the first button again, since Space would otherwise record
// the wrong answer for the next person.
TEST_F(ElderlyExamWindowTest, EnterIntoTheSexAndChewingChoicesLandsOnTheirFirstButtonAfterAnotherWasSaved)
{
    // A woman saved who chews with difficulty: both choices made on the
    // second button with the keyboard.
    fillScreen(kNewPid);
    focus(QStringLiteral("txtName"));
    // Enter leads from the name into the sex choice, and the arrow then moves to its second
    // button.
    press(Qt::Key_Return);
    press(Qt::Key_Right);
    ASSERT_EQ(focusName(), QStringLiteral("optGender_1"));
    press(Qt::Key_Space);
    focus(QStringLiteral("txtDuration"));
    press(Qt::Key_Return);
    press(Qt::Key_Right);
    press(Qt::Key_Space);
    ASSERT_TRUE(option("optCanUse", 1)->isChecked());
    ASSERT_TRUE(option("optGender", 1)->isChecked());
    save();
    // Adds the prompts shown so far to the failure text, so a refused save tells its reason.
    ASSERT_EQ(examCount(), 1) << boxes().prompts().join('\n').toStdString();
    // The cleared name shows that the form has been reset, which the rest of the test relies on.
    ASSERT_TRUE(edit("txtName")->text().isEmpty());

    // Tab, too, enters the cleared choice at its first button.
    focus(QStringLiteral("txtName"));
    // Tab gets into the group by Qt's own focus handling and not by the form's Enter table, so it
    // is checked separately.
    press(Qt::Key_Tab);
    EXPECT_EQ(focusName(), QStringLiteral("optGender_0"));

    // The next person: "Enter, Space" records the first button of each.
    focus(QStringLiteral("txtName"));
    type(QStringLiteral("นายสมชาย ใจดี"));
    press(Qt::Key_Return);
    EXPECT_EQ(focusName(), QStringLiteral("optGender_0"));
    press(Qt::Key_Space);
    EXPECT_TRUE(option("optGender", 0)->isChecked());
    // Enter from the first button leaves the group for the age without altering the choice.
    press(Qt::Key_Return);
    EXPECT_EQ(focusName(), QStringLiteral("txtAge"));
    focus(QStringLiteral("txtDuration"));
    press(Qt::Key_Return);
    EXPECT_EQ(focusName(), QStringLiteral("optCanUse_0"));
}

// "@" ends every field of the F files: refused at entry, with a hint.
TEST_F(ElderlyExamWindowTest, FileSeparatorIsRefusedAtEntry)
{
    for (const char* name : {"txtName", "txtPhysician", "txtArtNo"}) {
        // Names the box in any failure message, as the checks are the same for all three.
        SCOPED_TRACE(name);
        auto* box = c<QLineEdit>(QLatin1String(name));
        box->clear();
        // The keys arrive one by one: "a" and "b" are taken and the "@" between them is dropped,
        // leaving "ab".
        QTest::keyClicks(box, QStringLiteral("a@b"));
        EXPECT_EQ(box->text(), QStringLiteral("ab"));
        // The hint has to be on display right after typing; it is compared with the guard's own
        // text, so a change of wording needs no change here.
        EXPECT_EQ(QToolTip::text(), FileSeparatorGuard::hint());
    }
}
