// The provincial correction window's look-up, save, correction, withdrawal
// and next, over fitting records a unit sent, on a temporary SystemControl.
#include "ProgramFolderFixture.h"
#include "TypeText.h"

#include "elderly/DentureToothGrid.h"
#include "elderly/DentureWindowTexts.h"
#include "elderly/RegisterElderlyWindows.h"
#include "elderly/frmDentureEdit.h"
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
#include <QRadioButton>
#include <QSqlRecord>
#include <QTabWidget>
#include <QTest>

#include <functional>

using Row = DentureToothCodes::Row;
namespace Texts = DentureWindowTexts;

namespace {

const QDate kToday(2011, 7, 15);
// Thirteen days before the fixed today. The new person's dates, this day and three days later,
// therefore both differ from today and the save asks neither of its date questions.
const QDate kExamDay(2011, 7, 2);
const QString kOffice = QStringLiteral("8000X");
const QString kOfficeName = QStringLiteral("สำนักงานสาธารณสุขจังหวัด");
const QString kUnit = QStringLiteral("12345");
const QString kUnitClinic = QStringLiteral("คลินิกทันตกรรมหน่วยบริการ");
// Each ID comes twice: the thirteen bare digits that are typed and stored in PID, and the text the
// mask shows, grouped 1-4-5-2-1. Here 3100100555123 shows as 3-1001-00555-12-3.
const QString kPid = QStringLiteral("3100100555123");
const QString kShown = QStringLiteral("3-1001-00555-12-3");
const QString kOtherPid = QStringLiteral("1234567890121");
const QString kOtherShown = QStringLiteral("1-2345-67890-12-1");
const QString kNewPid = QStringLiteral("5555566666777");
const QString kNewShown = QStringLiteral("5-5555-66666-77-7");
const QString kOfficeUser = QStringLiteral("เจ้าหน้าที่จังหวัด");

// A unit's fitting record as the import leaves it.
struct Sent {
    QString pid;
    QString name;
    // A QVariant where the unit may have sent no answer: a default QVariant is bound as NULL,
    // which the tests tell apart from an empty or zero answer.
    QVariant disease;
    QVariant scaling;
    QString dentureType;
    QString refundType;
    QVariant budget;
    QVariant address;
    QString chartCode; // every box of the chart row; empty: no chart row
};

} // namespace

// Drives the window through its public handlers and its named child widgets, then compares what it
// shows, the message boxes it raised and the rows it left in the control database. Each test
// starts with the menu window active, the correction window open and the clock fixed. Records are
// sent straight into the tables by SQL and reach the window only through a look-up, so most tests
// run send, enterInIdBox, one command, then rows.
class DentureEditCommandsTest : public ProgramFolderFixture {
public:
    void SetUp() override
    {
        ProgramFolderFixture::SetUp();
        setUpInstallation(kOffice, QStringLiteral("8000"));
        CupName = kOfficeName;
        RecorderName = kOfficeUser;
        // Fixed before a window opens. The edit and delete stamps are compared with 2011-07-15,
        // and the date questions depend on which day is today.
        Clock::setFixed(QDateTime(kToday, QTime(9, 30)));
        // The registry is one object for the whole process, so what an earlier test left in it is
        // emptied before this test registers its windows.
        WindowRegistry::instance().clear();
        registerElderlyWindows();
        main = new MDIfrmNewMenu;
        main->show();
        // Qt reports a focus widget only while one of its windows is active. Without this wait the
        // focus comparisons would depend on the window system's timing.
        QApplication::setActiveWindow(main);
        ASSERT_TRUE(QTest::qWaitForWindowActive(main));
        open();
    }

    void TearDown() override
    {
        Msg::resetResponder();
        // The open windows are closed and the pending events handled while the menu window still
        // exists. Deleting main first would leave those events to run without it.
        WindowRegistry::instance().closeAll();
        QApplication::processEvents();
        delete main;
        ProgramFolderFixture::TearDown();
    }

    // Opens the window by its menu key and fetches it from the registry by name. SetUp uses it,
    // and so does a test whose withdrawal has closed the first window, since w must then point to
    // the new one.
    void open()
    {
        main->xMenu1_ItemClick(QStringLiteral("keyInsertEdit"));
        w = qobject_cast<frmDentureEdit*>(WindowRegistry::instance().find(QStringLiteral("frmDentureEdit")));
        ASSERT_NE(w, nullptr);
        QApplication::processEvents();
    }
    // Asks the registry and not w, because w keeps its old address after the window has closed.
    bool windowOpen() const { return WindowRegistry::instance().find(QStringLiteral("frmDentureEdit")) != nullptr; }

    template <class T = QWidget>
    T* c(const QString& name) const
    {
        // Finds the child by object name and type together, so a widget of that name but another
        // class counts as not found. EXPECT is used because ASSERT cannot stand in a function that
        // returns a value; the failure names the widget.
        T* found = w->findChild<T*>(name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }
    QLineEdit* edit(const QString& name) const { return c<QLineEdit>(name); }
    QCheckBox* check(const QString& name) const { return c<QCheckBox>(name); }
    QComboBox* combo(const QString& name) const { return c<QComboBox>(name); }
    MaskEdBox* idBox() const { return c<MaskEdBox>(QStringLiteral("MaskEdBoxID")); }
    QTabWidget* tabs() const { return c<QTabWidget>(QStringLiteral("SSTabDenture")); }
    QPushButton* button(const char* name) const { return c<QPushButton>(QString::fromLatin1(name)); }
    QLineEdit* toothBox(Row row, int tooth) const { return w->toothGrid()->box(row, tooth); }
    static QString focusName()
    {
        // With no focus anywhere the answer is an empty string, which matches none of the names
        // the tests expect.
        QWidget* f = QApplication::focusWidget();
        return f ? f->objectName() : QString();
    }
    bool serviceUnitEnabled() const
    {
        // isEnabledTo(w) also counts a disabled parent between the box and the window, but not the
        // state of the window itself. The code box and the clinic box must agree, since they are
        // locked and opened together.
        const bool code = edit(QStringLiteral("txtCupCodeInsert"))->isEnabledTo(w);
        EXPECT_EQ(combo(QStringLiteral("cmbClinicName"))->isEnabledTo(w), code);
        return code;
    }

    void controlSql(const QString& statement, const QVariantList& params = {}) const
    {
        // A database error becomes a test failure carrying its text. The failure does not end the
        // test, so the lines after it still run.
        try {
            Db::exec(controlDb(), statement, params);
        } catch (const Db::Error& e) {
            ADD_FAILURE() << e.message().toStdString();
        }
    }
    QList<QSqlRecord> rows(const char* table, const QString& pid = kPid) const
    {
        // A table name cannot be a bound parameter, so it is put into the text, while the PID is
        // bound. Withdrawn rows are returned too, as there is no filter on FlagDelete; rowid order
        // makes the first row the same on each call.
        return Db::rows(controlDb(), QStringLiteral("SELECT * FROM %1 WHERE PID = ? ORDER BY rowid").arg(QLatin1String(table)),
                        {pid});
    }

    void send(const Sent& s) const
    {
        // The ten bound values follow the column list, not the field order of Sent: address comes
        // before scaling, and refundType is last. FlagDelete, FlagEdit and OfficeEditFields are
        // not given; the tests read FlagDelete '1' as a live row and '0' as a withdrawn one.
        controlSql(QStringLiteral("INSERT INTO GeneralHistoryInsert (PID, Name, Sex, Age, ExamDate, Disease, AddressNo, "
                                  "DentistName, DentistCode, DentureStatusUpper, DentureStatusLower, DentureNeedUpper, "
                                  "DentureNeedLower, Scaling, DentureType, Budget, ImpressionDate, InsertDate, "
                                  "DentistInsertCode, DentistInsertName, Cup_CodeInsert, ClinicNameInsert, RecordDate, "
                                  "RefundType, ExportFlag, BookNumber) VALUES (?, ?, 'F', '71', '2011-06-20', ?, ?, "
                                  "'ทพ.หน่วย', '11111', '1', '2', '0', '3', ?, ?, ?, '2011-06-21', '2011-06-30', "
                                  "'11111', 'ทพ.หน่วย', ?, ?, '2011-06-30', ?, 1, 'ร 123')"),
                   {s.pid, s.name, s.disease, s.address, s.scaling, s.dentureType, s.budget, kUnit, kUnitClinic,
                    s.refundType});
        // An empty code leaves the person with a case but no chart row, the state in which a
        // correction must report that the chart was not corrected.
        if (s.chartCode.isEmpty())
            return;
        // ExamDate is left out, so the chart row has no day. The correction test relies on this to
        // show that a day the window merely displays is not written.
        QStringList columns{QStringLiteral("PID"), QStringLiteral("Cup_Code"), QStringLiteral("UserName")};
        QVariantList values{s.pid, kUnit, QStringLiteral("ผู้บันทึกหน่วย")};
        for (int tooth : DentureChart::teeth())
            for (auto family : {DentureChart::Family::Root, DentureChart::Family::Crown, DentureChart::Family::Perio}) {
                // The brackets are needed because these names begin with a digit, as in 36R. A
                // column and its value are added in the same step, so the two lists stay matched.
                columns << QLatin1Char('[') + DentureChart::column(tooth, family) + QLatin1Char(']');
                values << s.chartCode;
            }
        // One question mark for each value, so the statement fits the number of teeth without a
        // count written here.
        QStringList marks;
        for (int i = 0; i < values.size(); ++i)
            marks << QStringLiteral("?");
        controlSql(QStringLiteral("INSERT INTO ToothExamination (%1) VALUES (%2)")
                       .arg(columns.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
                   values);
    }
    static Sent firstPerson()
    {
        // Values are given in the order of Sent's fields. The two "0" codes are what the look-up
        // shows as ticks in chkDentureType_0 and chkToothPass_0, and the last "1" goes into every
        // box of the chart.
        return {kPid, QStringLiteral("นางแรก คนหนึ่ง"), QStringLiteral("เบาหวาน"), QStringLiteral("1"),
                QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("High cost"), QStringLiteral("12/3"),
                QStringLiteral("1")};
    }
    static Sent secondPerson()
    {
        // Nothing where the first has something; no chart row.
        return {kOtherPid, QStringLiteral("นายสอง คนถัดไป"), QVariant(), QVariant(), QStringLiteral("1"),
                QStringLiteral("1"), QVariant(), QVariant(), QString()};
    }

    // Looks a person up as a user would: empties the ID box, types the digits and presses Enter.
    // Any ID already there is replaced, so look-ups can follow each other without cmdNext_Click
    // between them.
    void enterInIdBox(const QString& digits)
    {
        idBox()->setFocus(Qt::OtherFocusReason);
        idBox()->setMaskText(QString());
        // Typing fills the mask from the cursor on, so the cursor must stand at the first place.
        // The events are handled first so that whatever the change of focus sets off is over
        // before the first digit.
        idBox()->setCursorPosition(0);
        QApplication::processEvents();
        for (QChar ch : digits)
            typeText(idBox(), QString(ch));
        QTest::keyClick(idBox(), Qt::Key_Return);
        QApplication::processEvents();
    }

    // A complete new person, every checked field filled, no date on today.
    void fillNewPerson(const QString& shownId = kNewShown)
    {
        // Takes the grouped text and not the bare digits. Setting it this way runs no look-up,
        // unlike enterInIdBox.
        idBox()->setMaskText(shownId);
        edit(QStringLiteral("txtName"))->setText(QStringLiteral("นางใหม่ ที่จังหวัด"));
        c<QRadioButton>(QStringLiteral("optGender_1"))->setChecked(true);
        edit(QStringLiteral("txtAge"))->setText(QStringLiteral("72"));
        c<BuddhistDateEdit>(QStringLiteral("DTPickerExamDate"))->setDate(kExamDay);
        edit(QStringLiteral("txtDentureHistory_0"))->setText(QStringLiteral("2"));
        edit(QStringLiteral("txtDentureHistory_1"))->setText(QStringLiteral("0"));
        edit(QStringLiteral("txtDentureNeed_0"))->setText(QStringLiteral("1"));
        edit(QStringLiteral("txtDentureNeed_1"))->setText(QStringLiteral("3"));
        // The save demands an answer in every tooth box, so each gets "0". Tooth 36 then gets
        // three different answers, so that a mix-up of the rows would show in the stored chart.
        for (int tooth : DentureChart::teeth())
            for (Row row : DentureToothCodes::allRows)
                toothBox(row, tooth)->setText(QStringLiteral("0"));
        toothBox(Row::Root, 36)->setText(QStringLiteral("1"));
        toothBox(Row::Crown, 36)->setText(QStringLiteral("2"));
        toothBox(Row::Perio, 36)->setText(QStringLiteral("X"));
        // chkToothPass_1 is not ticked here, yet the claim-kind case makes its gap by unticking
        // it. The window has therefore ticked it by itself by the time this person is filled in.
        check(QStringLiteral("chkDentureType_1"))->setChecked(true);
        c<BuddhistDateEdit>(QStringLiteral("DTPickerImpressionDate"))->setDate(kExamDay.addDays(3));
        // No clinic is filled in: the window holds the service unit already, and the test of added
        // cases checks which one it is.
        edit(QStringLiteral("txtPermitNo"))->setText(QStringLiteral("12345"));
        edit(QStringLiteral("txtDentistName"))->setText(QStringLiteral("ทพ.จังหวัด"));
    }

    // main is made in SetUp and deleted in TearDown. w is only borrowed from the registry: it is
    // never deleted here, and it must not be used between a withdrawal that closed the window and
    // the next open().
    MDIfrmNewMenu* main = nullptr;
    frmDentureEdit* w = nullptr;
};

TEST_F(DentureEditCommandsTest, ALookUpByEnterOrByLeavingShowsTheUnitsRecordLocked)
{
    send(firstPerson());
    for (bool byEnter : {true, false}) {
        SCOPED_TRACE(byEnter ? "Enter" : "leaving");
        // Clears the record the previous round left on show. Without this the second round could
        // pass on the first one's values.
        w->cmdNext_Click();
        boxes().clear();
        if (byEnter) {
            enterInIdBox(kPid);
        } else {
            // The same digits without Enter: moving the focus to the name is what must start the
            // look-up. The window then sends the focus on to the age, so both ways end in the same
            // field.
            idBox()->setFocus(Qt::OtherFocusReason);
            idBox()->setCursorPosition(0);
            for (QChar ch : kPid)
                typeText(idBox(), QString(ch));
            edit(QStringLiteral("txtName"))->setFocus(Qt::TabFocusReason);
            QApplication::processEvents();
        }
        // Exactly one message. Enter also takes the focus out of the box, and the two events
        // together must not report the record twice.
        ASSERT_EQ(boxes().calls().size(), 1);
        EXPECT_EQ(boxes().last(), QStringLiteral("มีข้อมูลผู้สูงอายุ หมายเลขบัตรประชาชน = 3-1001-00555-12-3 ในฐานข้อมูล\r\n"
                                                 "        ระบบจะแสดงข้อมูลเดิมให้ทราบ.........    "));
        EXPECT_EQ(boxes().calls().at(0).title, QStringLiteral("แสดงผล"));
        EXPECT_EQ(boxes().calls().at(0).flags, Msg::OKOnly | Msg::Information);
        // isHidden tells whether the button itself was hidden, whatever tab page is in front. Save
        // and correction change places: a found record offers only the correction.
        EXPECT_TRUE(button("cmdSave")->isHidden());
        EXPECT_FALSE(button("cmdEdit")->isHidden());
        EXPECT_EQ(focusName(), QStringLiteral("txtAge"));
        EXPECT_EQ(w->currentPid(), kPid);
        // All three pages and the chart.
        EXPECT_EQ(edit(QStringLiteral("txtName"))->text(), QStringLiteral("นางแรก คนหนึ่ง"));
        EXPECT_EQ(edit(QStringLiteral("txtDentureNeed_1"))->text(), QStringLiteral("3"));
        EXPECT_TRUE(check(QStringLiteral("chkScaling"))->isChecked());
        EXPECT_TRUE(check(QStringLiteral("chkDentureType_0"))->isChecked());
        EXPECT_EQ(combo(QStringLiteral("cmbBudget"))->currentText(), QStringLiteral("High cost"));
        EXPECT_TRUE(check(QStringLiteral("chkToothPass_0"))->isChecked());
        // The unit sent "1" for the whole chart, so two boxes far apart, in different rows and
        // jaws, stand for all of it.
        EXPECT_EQ(toothBox(Row::Root, 18)->text(), QStringLiteral("1"));
        EXPECT_EQ(toothBox(Row::Perio, 41)->text(), QStringLiteral("1"));
        EXPECT_EQ(edit(QStringLiteral("txtCupCodeInsert"))->text(), kUnit);
        EXPECT_EQ(combo(QStringLiteral("cmbClinicName"))->currentText(), kUnitClinic);
        EXPECT_FALSE(serviceUnitEnabled());
        // The receipt letter is not the office's.
        EXPECT_EQ(edit(QStringLiteral("txtBookNumber"))->text(), QString());
    }

    // Withdrawn or unknown: nothing shown, the focus in the age.
    controlSql(QStringLiteral("UPDATE GeneralHistoryInsert SET FlagDelete = '0'"));
    // kPid has a row that is now marked withdrawn and kNewPid has no row at all. The window must
    // treat the two alike and stay ready for a new case.
    for (const QString& pid : {kPid, kNewPid}) {
        w->cmdNext_Click();
        boxes().clear();
        enterInIdBox(pid);
        EXPECT_TRUE(boxes().calls().isEmpty());
        EXPECT_FALSE(button("cmdSave")->isHidden());
        EXPECT_EQ(edit(QStringLiteral("txtName"))->text(), QString());
        EXPECT_EQ(focusName(), QStringLiteral("txtAge"));
    }
}

TEST_F(DentureEditCommandsTest, ACorrectionKeepsTheUnitsServiceUnitAndStampsTheOffice)
{
    send(firstPerson());
    enterInIdBox(kPid);
    boxes().clear();
    edit(QStringLiteral("txtName"))->setText(QStringLiteral("นางแรก แก้แล้ว"));
    toothBox(Row::Crown, 36)->setText(QStringLiteral("7"));
    // Moves off the first page so that the check for page 0 after the correction proves the window
    // turned back.
    tabs()->setCurrentIndex(2);
    w->cmdEdit_Click();

    ASSERT_EQ(boxes().prompts(), QStringList{QStringLiteral("บันทึกการแก้ไขผลการใส่ฟันเรียบร้อยแล้ว        ")});
    EXPECT_EQ(boxes().calls().at(0).title, QStringLiteral("แก้ไขข้อมูล"));
    const QList<QSqlRecord> cases = rows("GeneralHistoryInsert");
    ASSERT_EQ(cases.size(), 1);
    const QSqlRecord& r = cases.first();
    EXPECT_EQ(r.value("Name").toString(), QStringLiteral("นางแรก แก้แล้ว"));
    EXPECT_EQ(r.value("Cup_CodeInsert").toString(), kUnit);
    EXPECT_EQ(r.value("ClinicNameInsert").toString(), kUnitClinic);
    // "0" means corrected here; a row nobody has corrected holds NULL in FlagEdit, as the later
    // tests check.
    EXPECT_EQ(r.value("FlagEdit").toString(), QStringLiteral("0"));
    EXPECT_EQ(r.value("EditPerson").toString(), kOfficeUser);
    EXPECT_EQ(r.value("EditDate").toString().left(10), QStringLiteral("2011-07-15"));
    // A correction leaves the row live, since "1" is the live value of FlagDelete.
    EXPECT_EQ(r.value("FlagDelete").toString(), QStringLiteral("1"));
    // The look-up left the receipt box empty although the unit had sent a number. Writing that
    // empty box back would erase it, so the column must be left out of the correction.
    EXPECT_EQ(r.value("BookNumber").toString(), QStringLiteral("ร 123"));
    const QList<QSqlRecord> charts = rows("ToothExamination");
    ASSERT_EQ(charts.size(), 1);
    // The unit examined and recorded the chart; the office only corrected it.
    EXPECT_EQ(charts.first().value("Cup_Code").toString(), kUnit);
    EXPECT_EQ(charts.first().value("UserName").toString(), QStringLiteral("ผู้บันทึกหน่วย"));
    // The columns the office changed are the name and crown 36 alone: the
    // boxes this sent row left without an answer and the chart's day are
    // shown, not changed.
    EXPECT_EQ(charts.first().value("OfficeEditFields").toString(), QStringLiteral("36R"));
    EXPECT_EQ(r.value("OfficeEditFields").toString(), QStringLiteral("Name"));
    EXPECT_TRUE(r.value("OralSurgery").isNull());
    EXPECT_TRUE(charts.first().value("ExamDate").isNull());
    // The crown box is stored in 36R. 36C belongs to another row of the same tooth and still has
    // the unit's "1", so only the one cell was written.
    EXPECT_EQ(charts.first().value("36R").toString(), QStringLiteral("7"));
    EXPECT_EQ(charts.first().value("36C").toString(), QStringLiteral("1"));

    // Cleared on page 0, ready for a new case, the unit's service unit kept
    // and open to change.
    EXPECT_EQ(tabs()->currentIndex(), 0);
    EXPECT_FALSE(button("cmdSave")->isHidden());
    EXPECT_TRUE(button("cmdEdit")->isHidden());
    EXPECT_TRUE(serviceUnitEnabled());
    EXPECT_EQ(edit(QStringLiteral("txtName"))->text(), QString());
    EXPECT_EQ(edit(QStringLiteral("txtCupCodeInsert"))->text(), kUnit);
    EXPECT_EQ(focusName(), QStringLiteral("MaskEdBoxID"));
}

TEST_F(DentureEditCommandsTest, ACorrectionStoresWhatTheUserChangedAndCutsNothing)
{
    // Values longer than the office's boxes once were, as the unit's window
    // takes them.
    send(firstPerson());
    // 99/1234-567 has eleven characters and the codes have six digits. A length limit on any of
    // these boxes would cut the value on loading and then store the cut form.
    controlSql(QStringLiteral("UPDATE GeneralHistoryInsert SET AddressNo = '99/1234-567', Moo = '12/1', "
                              "DentistCode = '123456', DentistInsertCode = '654321'"));
    // Whole records are kept for comparison, so the stamp columns FlagEdit, EditPerson and
    // EditDate are covered as well as the answers.
    const QList<QSqlRecord> casesBefore = rows("GeneralHistoryInsert");
    const QList<QSqlRecord> chartBefore = rows("ToothExamination");
    enterInIdBox(kPid);
    EXPECT_EQ(edit(QStringLiteral("txtAddress"))->text(), QStringLiteral("99/1234-567"));
    EXPECT_EQ(edit(QStringLiteral("txtMoo"))->text(), QStringLiteral("12/1"));
    EXPECT_EQ(edit(QStringLiteral("txtArt"))->text(), QStringLiteral("123456"));
    EXPECT_EQ(edit(QStringLiteral("txtPermitNo"))->text(), QStringLiteral("654321"));

    // Saved untouched: nothing changes, and nothing is the office's.
    boxes().clear();
    // The user still gets the usual message of a completed correction, but neither row may differ
    // by a single field, and so no office stamp either.
    w->cmdEdit_Click();
    ASSERT_EQ(boxes().prompts(), QStringList{Texts::corrected});
    EXPECT_EQ(rows("GeneralHistoryInsert"), casesBefore);
    EXPECT_EQ(rows("ToothExamination"), chartBefore);

    // One change: that column alone is written and marked.
    enterInIdBox(kPid);
    edit(QStringLiteral("txtSoi"))->setText(QStringLiteral("ซอยใหม่"));
    boxes().clear();
    w->cmdEdit_Click();
    ASSERT_EQ(boxes().prompts(), QStringList{Texts::corrected});
    const QSqlRecord r = rows("GeneralHistoryInsert").first();
    EXPECT_EQ(r.value("Soi").toString(), QStringLiteral("ซอยใหม่"));
    // Only the changed column is listed. The long values loaded next to it were not retyped, so
    // they are neither listed nor rewritten in a shorter form.
    EXPECT_EQ(r.value("OfficeEditFields").toString(), QStringLiteral("Soi"));
    EXPECT_EQ(r.value("AddressNo").toString(), QStringLiteral("99/1234-567"));
    EXPECT_EQ(r.value("Moo").toString(), QStringLiteral("12/1"));
    EXPECT_EQ(r.value("DentistCode").toString(), QStringLiteral("123456"));
    EXPECT_EQ(r.value("DentistInsertCode").toString(), QStringLiteral("654321"));
    // A change to the case alone leaves the chart row as it was, including the name of the unit's
    // recorder.
    EXPECT_EQ(rows("ToothExamination"), chartBefore);
}

TEST_F(DentureEditCommandsTest, AnInsertedFittingSentWithoutABudgetIsCorrectedWithoutMakingTheBudgetTheOffices)
{
    Sent sent = firstPerson();
    sent.budget = QVariant();
    send(sent);
    // Insert is an SQL keyword, hence the brackets. The "9" is what makes the window show
    // chkInsert as ticked, which together with the NULL budget is the state under test.
    controlSql(QStringLiteral("UPDATE GeneralHistoryInsert SET [Insert] = '9'"));
    enterInIdBox(kPid);
    ASSERT_TRUE(check(QStringLiteral("chkInsert"))->isChecked());
    edit(QStringLiteral("txtName"))->setText(QStringLiteral("นางแรก แก้ชื่อ"));
    boxes().clear();
    w->cmdEdit_Click();
    // The missing budget came from the unit, so it does not block a change of name. When the user
    // ticks the insertion and blanks the budget, the correction is refused;
    // ACorrectionNeedsTheLookedUpRecordOnShow covers that side.
    ASSERT_EQ(boxes().prompts(), QStringList{Texts::corrected});
    const QSqlRecord r = rows("GeneralHistoryInsert").first();
    EXPECT_EQ(r.value("Name").toString(), QStringLiteral("นางแรก แก้ชื่อ"));
    // NULL and not an empty text: the empty budget box must not be written back as an answer.
    EXPECT_TRUE(r.value("Budget").isNull());
    EXPECT_EQ(r.value("OfficeEditFields").toString(), QStringLiteral("Name"));

    // A budget the user chooses is the office's.
    enterInIdBox(kPid);
    combo(QStringLiteral("cmbBudget"))->setEditText(QStringLiteral("High cost"));
    boxes().clear();
    w->cmdEdit_Click();
    ASSERT_EQ(boxes().prompts(), QStringList{Texts::corrected});
    // The mark from the first correction stays and the new column joins it, so the list gathers
    // everything the office has changed over several corrections.
    EXPECT_EQ(rows("GeneralHistoryInsert").first().value("OfficeEditFields").toString(), QStringLiteral("Name,Budget"));
}

TEST_F(DentureEditCommandsTest, TheSaveRefusesEachGapInOrderWithItsPageAndFocus)
{
    using Spoil = std::function<void(DentureEditCommandsTest&)>;
    // Each case takes a complete person, spoils one thing or two, and gives the message, icon,
    // page and focus that must follow. The loop compares the focus only where a name is given.
    const struct {
        const char* what;
        Spoil spoil;
        QString message;
        int icon;
        int page;
        const char* focus; // nullptr: not moved
    } cases[] = {
        {"five digits", [](auto& t) { t.idBox()->setMaskText(QStringLiteral("31001")); }, Texts::incompleteIdOnSave,
         Msg::Critical, 0, "MaskEdBoxID"},
        {"a blank inside the ID",
         [](auto& t) {
             // In 5-5555-66666-77-7 place 9, counted from 0 with the dashes, is the third 6.
             // Deleting it leaves a blank there and does not pull the later digits forward, so the
             // ID keeps its length but has only twelve digits.
             t.idBox()->setCursorPosition(9);
             t.idBox()->del();
             EXPECT_EQ(t.idBox()->maskText(), QStringLiteral("5-5555-66 66-77-7"));
         },
         Texts::incompleteIdOnSave, Msg::Critical, 0, "MaskEdBoxID"},
        {"no ID", [](auto& t) { t.idBox()->setMaskText(QString()); }, Texts::emptyIdOnSave, Msg::Information, 0,
         "MaskEdBoxID"},
        {"a name of blanks", [](auto& t) { t.edit(QStringLiteral("txtName"))->setText(QStringLiteral("  ")); },
         Texts::missingName, Msg::Information, 0, "txtName"},
        {"upper status", [](auto& t) { t.edit(QStringLiteral("txtDentureHistory_0"))->clear(); },
         Texts::missingStatusUpper, Msg::Information, 0, "txtDentureHistory_0"},
        {"lower status", [](auto& t) { t.edit(QStringLiteral("txtDentureHistory_1"))->clear(); },
         Texts::missingStatusLower, Msg::Information, 0, "txtDentureHistory_1"},
        {"upper need", [](auto& t) { t.edit(QStringLiteral("txtDentureNeed_0"))->clear(); }, Texts::missingNeedUpper,
         Msg::Information, 0, "txtDentureNeed_0"},
        {"lower need", [](auto& t) { t.edit(QStringLiteral("txtDentureNeed_1"))->clear(); }, Texts::missingNeedLower,
         Msg::Information, 0, "txtDentureNeed_1"},
        {"crown 26 and root 45",
         [](auto& t) {
             // Two gaps at once: the message must name root 45 and not crown 26, so a gap in the
             // root row is reported ahead of one in the crown row.
             t.toothBox(Row::Crown, 26)->clear();
             t.toothBox(Row::Root, 45)->clear();
         },
         QStringLiteral("กรุณากรอกข้อมูลการตรวจรากฟันซี่ #45 ให้ครบถ้วน          "), Msg::Information, 1, nullptr},
        {"crown 31 of blanks and perio 18",
         [](auto& t) {
             // A single blank counts as no answer. With perio 18 empty as well, crown 31 is the
             // one named, so the crown row is reported ahead of the perio row.
             t.toothBox(Row::Crown, 31)->setText(QStringLiteral(" "));
             t.toothBox(Row::Perio, 18)->clear();
         },
         QStringLiteral("กรุณากรอกข้อมูลการตรวจตัวฟันซี่ #31 ให้ครบถ้วน          "), Msg::Information, 1, nullptr},
        {"perio 41", [](auto& t) { t.toothBox(Row::Perio, 41)->clear(); },
         QStringLiteral("กรุณากรอกข้อมูลการตรวจปริทันต์ซี่ #41 ให้ครบถ้วน          "), Msg::Information, 1, nullptr},
        {"licence", [](auto& t) { t.edit(QStringLiteral("txtPermitNo"))->clear(); }, Texts::missingPermitNo,
         Msg::Information, 2, "txtPermitNo"},
        {"dentist", [](auto& t) { t.edit(QStringLiteral("txtDentistName"))->clear(); }, Texts::missingDentistName,
         Msg::Information, 2, "txtDentistName"},
        {"clinic", [](auto& t) { t.combo(QStringLiteral("cmbClinicName"))->setEditText(QString()); },
         Texts::missingClinicName, Msg::Information, 2, "cmbClinicName"},
        {"claim kind", [](auto& t) { t.check(QStringLiteral("chkToothPass_1"))->setChecked(false); },
         Texts::missingClaimKind, Msg::Information, 2, nullptr},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        // The spoiled entries of the previous case must go first. Otherwise an old gap could be
        // reported in place of this one.
        w->cmdNext_Click();
        fillNewPerson();
        // The clinic is kept through the clearing: one case empties it.
        combo(QStringLiteral("cmbClinicName"))->setEditText(kOfficeName);
        test.spoil(*this);
        // The save starts from the chart page with the focus in a field none of the cases expects,
        // so a result on page 0 or 2, or a named focus, must come from the save itself.
        tabs()->setCurrentIndex(1);
        edit(QStringLiteral("txtPermanentFilling"))->setFocus(Qt::OtherFocusReason);
        QApplication::processEvents();
        boxes().clear();

        w->cmdSave_Click();
        QApplication::processEvents();
        // One message only: the check stops at the first gap and does not list those that follow.
        ASSERT_EQ(boxes().calls().size(), 1);
        EXPECT_EQ(boxes().last(), test.message);
        EXPECT_EQ(boxes().calls().at(0).flags, Msg::OKOnly | test.icon);
        EXPECT_EQ(boxes().calls().at(0).title, QStringLiteral("คำเตือน"));
        EXPECT_EQ(tabs()->currentIndex(), test.page);
        if (test.focus) {
            EXPECT_EQ(focusName(), QString::fromLatin1(test.focus));
        }
        // The whole table is read, not one PID, because a spoiled ID could have been stored under
        // some other text.
        EXPECT_TRUE(Db::rows(controlDb(), QStringLiteral("SELECT * FROM GeneralHistoryInsert")).isEmpty());
    }

    // Both date questions: Yes turns to the date and stores nothing; No
    // goes on to the save.
    const struct {
        // Answers are used in the order the questions come: examination date, then impression
        // date. {No, Yes} therefore passes the first and stops at the second, on page 2. {No, No}
        // saves, and the cleared window ends on page 0 in the ID box.
        QList<int> answers;
        int page;
        const char* focus;
        bool saved;
    } dates[] = {{{Msg::Yes}, 0, "DTPickerExamDate", false},
                 {{Msg::No, Msg::Yes}, 2, "DTPickerImpressionDate", false},
                 {{Msg::No, Msg::No}, 0, "MaskEdBoxID", true}};
    for (const auto& date : dates) {
        SCOPED_TRACE(date.answers.size());
        w->cmdNext_Click();
        fillNewPerson();
        // The clinic is kept through the clearing: one case empties it.
        combo(QStringLiteral("cmbClinicName"))->setEditText(kOfficeName);
        // Replaces the dates of fillNewPerson, 2 and 5 July, with today, the one day that raises
        // the questions.
        c<BuddhistDateEdit>(QStringLiteral("DTPickerExamDate"))->setDate(kToday);
        c<BuddhistDateEdit>(QStringLiteral("DTPickerImpressionDate"))->setDate(kToday);
        tabs()->setCurrentIndex(1);
        boxes().clear();
        for (int answer : date.answers)
            boxes().queue(answer);
        w->cmdSave_Click();
        QApplication::processEvents();
        EXPECT_EQ(boxes().calls().at(0).prompt, Texts::examDateQuestion);
        EXPECT_EQ(boxes().calls().at(0).flags, Msg::YesNo | Msg::Information);
        if (date.answers.size() > 1) {
            EXPECT_EQ(boxes().calls().at(1).prompt, Texts::impressionDateQuestion);
        }
        EXPECT_EQ(tabs()->currentIndex(), date.page);
        EXPECT_EQ(focusName(), QString::fromLatin1(date.focus));
        // The saving case has to be the last. All three use the same ID, and once it is on file a
        // count of 0 could not hold for a case after it.
        EXPECT_EQ(rows("GeneralHistoryInsert", kNewPid).size(), date.saved ? 1 : 0);
    }
    // The boxes still hold the messages of the last case, the one that saved. A save carries the
    // same title as a correction.
    EXPECT_EQ(boxes().last(), QStringLiteral("บันทึกผลการใส่ฟันเรียบร้อยแล้ว        "));
    EXPECT_EQ(boxes().calls().last().title, QStringLiteral("แก้ไขข้อมูล"));
}

TEST_F(DentureEditCommandsTest, AfterASaveTheNextIdIsTypedWithoutAWarningAboutTheClearedAge)
{
    // Both dates differ from today, so no answer needs to be queued for the save.
    fillNewPerson();
    w->cmdSave_Click();
    ASSERT_EQ(boxes().last(), Texts::saved);
    ASSERT_EQ(focusName(), QStringLiteral("MaskEdBoxID"));
    // One Enter too many in the empty ID box takes the focus to the age.
    QTest::keyClick(idBox(), Qt::Key_Return);
    QApplication::processEvents();
    ASSERT_EQ(focusName(), QStringLiteral("txtAge"));
    boxes().clear();

    // Back into the ID box for the next person: no message, the ID as typed.
    QTest::mouseClick(idBox(), Qt::LeftButton, {}, QPoint(4, idBox()->height() / 2));
    QApplication::processEvents();
    ASSERT_EQ(focusName(), QStringLiteral("MaskEdBoxID"));
    idBox()->setCursorPosition(0);
    for (QChar ch : kOtherPid)
        typeText(idBox(), QString(ch));
    // Leaving the empty age for the ID box is the one move that must not be refused: a message
    // here would break into the typing of the next ID.
    EXPECT_TRUE(boxes().calls().isEmpty()) << boxes().last().toStdString();
    EXPECT_EQ(idBox()->maskText(), kOtherShown);

    // Left for any other field, the empty age is still refused.
    c<QLineEdit>(QStringLiteral("txtAge"))->setFocus(Qt::OtherFocusReason);
    edit(QStringLiteral("txtName"))->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(boxes().prompts(), QStringList{QStringLiteral("ผู้ป่วยอายุไม่ถึง 60 ปี ไม่สามารถเข้าร่วมโครงการได้       ")});
}

TEST_F(DentureEditCommandsTest, AddedCasesCarryTheOfficeUntilARecordIsLoadedThenThatUnit)
{
    // Right after opening: the office's own code and name, no chart unit.
    fillNewPerson();
    w->cmdSave_Click();
    ASSERT_EQ(boxes().last(), Texts::saved);
    QList<QSqlRecord> added = rows("GeneralHistoryInsert", kNewPid);
    ASSERT_EQ(added.size(), 1);
    EXPECT_EQ(added.first().value("Cup_CodeInsert").toString(), kOffice);
    EXPECT_EQ(added.first().value("ClinicNameInsert").toString(), kOfficeName);
    QList<QSqlRecord> chart = rows("ToothExamination", kNewPid);
    ASSERT_EQ(chart.size(), 1);
    // The case carries the office's code, but the chart of a person added here has no unit. The
    // chart's recorder is the office user.
    EXPECT_TRUE(chart.first().value("Cup_Code").isNull());
    EXPECT_EQ(chart.first().value("UserName").toString(), kOfficeUser);
    EXPECT_EQ(chart.first().value("36P").toString(), QStringLiteral("X"));

    // The same ID again: the store refuses, the entries stay.
    fillNewPerson();
    edit(QStringLiteral("txtName"))->setText(QStringLiteral("ซ้ำ"));
    boxes().clear();
    w->cmdSave_Click();
    EXPECT_EQ(boxes().prompts(), QStringList{Texts::alreadyOnFile(kNewShown)});
    EXPECT_EQ(edit(QStringLiteral("txtName"))->text(), QStringLiteral("ซ้ำ"));
    EXPECT_EQ(rows("GeneralHistoryInsert", kNewPid).size(), 1);

    // Load a unit's record, next, add: the loaded unit goes with it.
    send(firstPerson());
    enterInIdBox(kPid);
    // Locked while the record is on show. The Next below opens the two boxes again but leaves the
    // unit's code and name in them.
    EXPECT_FALSE(serviceUnitEnabled());
    w->cmdNext_Click();
    EXPECT_TRUE(serviceUnitEnabled());
    EXPECT_EQ(focusName(), QStringLiteral("MaskEdBoxID"));
    EXPECT_EQ(tabs()->currentIndex(), 0);
    // Another ID, as kNewPid is already on file. 9-8765-43210-98-7 is stored as 9876543210987.
    fillNewPerson(QStringLiteral("9-8765-43210-98-7"));
    boxes().clear();
    w->cmdSave_Click();
    ASSERT_EQ(boxes().last(), Texts::saved);
    added = rows("GeneralHistoryInsert", QStringLiteral("9876543210987"));
    ASSERT_EQ(added.size(), 1);
    // fillNewPerson never touches the service unit, so this code can only have come from the
    // record looked up before Next.
    EXPECT_EQ(added.first().value("Cup_CodeInsert").toString(), kUnit);
    EXPECT_EQ(added.first().value("ClinicNameInsert").toString(), kUnitClinic);
}

TEST_F(DentureEditCommandsTest, AWithdrawalMarksTheLiveRowAndKeepsTheChart)
{
    send(firstPerson());
    Sent other = secondPerson();
    send(other);
    // Holds the first person's chart only, as the second was sent without one. It is compared
    // field by field after the withdrawal.
    const QList<QSqlRecord> chartBefore = rows("ToothExamination");

    // No for the second person: nothing changes, the window stays.
    enterInIdBox(kOtherPid);
    boxes().clear();
    // One Enter answers No, the default: nothing is withdrawn.
    w->cmdDelete_Click();
    QApplication::processEvents();
    ASSERT_EQ(boxes().calls().size(), 1);
    EXPECT_TRUE(boxes().last().contains(kOtherShown));
    EXPECT_EQ(boxes().calls().at(0).flags, Msg::YesNo | Msg::Critical | Msg::DefaultButton2);
    EXPECT_TRUE(windowOpen());
    // "1" is live. The flag runs the other way from what its name suggests: a withdrawal sets it
    // to "0".
    EXPECT_EQ(rows("GeneralHistoryInsert", kOtherPid).first().value("FlagDelete").toString(), QStringLiteral("1"));

    // Yes for the first.
    enterInIdBox(kPid);
    boxes().clear();
    // The answer must be waiting before the command runs, because the handler asks its question
    // and acts on it within the one call.
    boxes().queue(Msg::Yes);
    w->cmdDelete_Click();
    QApplication::processEvents();
    EXPECT_EQ(boxes().prompts(),
              (QStringList{Texts::withdrawQuestion(kShown),
                           QStringLiteral("ยกเลิกข้อมูลการใส่ฟันของผู้สูงอายุหมายเลขบัตรประชาชน 3-1001-00555-12-3 เรียบร้อยแล้ว ")}));
    // The question says what Yes does: the row is kept, marked withdrawn,
    // the chart stays, and a record passed on goes to the nation again; it
    // does not claim that nothing can be recovered.
    const QString question = boxes().calls().at(0).prompt;
    EXPECT_TRUE(question.startsWith(QStringLiteral("ท่านต้องการยกเลิกข้อมูลการใส่ฟันของผู้สูงอายุหมายเลขบัตรประชาชน = ") + kShown));
    EXPECT_FALSE(question.contains(QStringLiteral("กู้คืน")));
    EXPECT_TRUE(question.contains(QStringLiteral("ทำเครื่องหมายว่ายกเลิกแล้ว")));
    EXPECT_TRUE(question.contains(QStringLiteral("ข้อมูลการตรวจฟันของผู้สูงอายุรายนี้ยังคงอยู่ตามเดิม")));
    EXPECT_TRUE(question.contains(QStringLiteral("แฟ้ม F2 ครั้งถัดไปที่ส่งให้ Olvane")));
    EXPECT_EQ(boxes().calls().at(0).flags, Msg::YesNo | Msg::Critical | Msg::DefaultButton2);
    EXPECT_EQ(boxes().calls().at(1).flags, Msg::OKOnly | Msg::Information);
    // A withdrawal that succeeds closes the window, so w is not used again until open() has
    // fetched a new one.
    EXPECT_FALSE(windowOpen());
    const QList<QSqlRecord> cases = rows("GeneralHistoryInsert");
    ASSERT_EQ(cases.size(), 1);
    EXPECT_EQ(cases.first().value("FlagDelete").toString(), QStringLiteral("0"));
    EXPECT_EQ(cases.first().value("DeletePerson").toString(), kOfficeUser);
    EXPECT_EQ(cases.first().value("DeleteDate").toString().left(10), QStringLiteral("2011-07-15"));
    // A withdrawal has its own person and date columns and does not count as a correction, so
    // FlagEdit stays NULL.
    EXPECT_TRUE(cases.first().value("FlagEdit").isNull());
    // The row was sent with ExportFlag 1, and the withdrawal leaves that as it was.
    EXPECT_EQ(cases.first().value("ExportFlag").toInt(), 1);
    EXPECT_EQ(rows("ToothExamination"), chartBefore);
    EXPECT_EQ(rows("GeneralHistoryInsert", kOtherPid).first().value("FlagDelete").toString(), QStringLiteral("1"));

    // A later look-up finds nothing; a new window knows no ID.
    open();
    EXPECT_EQ(w->currentPid(), QString());
    boxes().clear();
    enterInIdBox(kPid);
    EXPECT_TRUE(boxes().calls().isEmpty());
    EXPECT_FALSE(button("cmdSave")->isHidden());

    // The ID with no live row left: the window closes without a word.
    w->cmdDelete_Click();
    QApplication::processEvents();
    EXPECT_TRUE(boxes().calls().isEmpty());
    EXPECT_FALSE(windowOpen());
}

TEST_F(DentureEditCommandsTest, ASecondPersonLookedUpCarriesNothingOfTheFirstIntoItsCorrection)
{
    send(firstPerson());
    send(secondPerson());
    enterInIdBox(kPid);
    // The second look-up follows directly, with no Next between, so the look-up itself has to
    // clear the first person's entries.
    enterInIdBox(kOtherPid);
    EXPECT_EQ(edit(QStringLiteral("txtAddress"))->text(), QString());
    EXPECT_FALSE(check(QStringLiteral("chkDentureType_0"))->isChecked());
    // The second person has no chart row. The boxes must be empty and not still show the "1" of
    // the first person's chart.
    EXPECT_EQ(toothBox(Row::Root, 18)->text(), QString());
    boxes().clear();
    w->cmdEdit_Click();
    // The second has no chart row: the case is corrected, and the message says the chart was not.
    EXPECT_EQ(boxes().last(), Texts::corrected + QStringLiteral("\r\n") + Texts::chartNotCorrected);
    const QSqlRecord r = rows("GeneralHistoryInsert", kOtherPid).first();
    EXPECT_EQ(r.value("Name").toString(), QStringLiteral("นายสอง คนถัดไป"));
    // toString gives an empty text for NULL and for an empty value alike, so these lines rule out
    // only the first person's values. The check on Scaling below is the strict one, for NULL.
    EXPECT_EQ(r.value("Disease").toString(), QString());
    EXPECT_EQ(r.value("AddressNo").toString(), QString());
    EXPECT_EQ(r.value("Budget").toString(), QString());
    // Shown unticked, not with the first person's tick, and left unanswered.
    EXPECT_TRUE(r.value("Scaling").isNull());
    EXPECT_EQ(r.value("DentureType").toString(), QStringLiteral("1"));
    EXPECT_EQ(r.value("RefundType").toString(), QStringLiteral("1"));
    EXPECT_EQ(r.value("Cup_CodeInsert").toString(), kUnit);
    // The correction does not create a chart row where the unit sent none.
    EXPECT_TRUE(rows("ToothExamination", kOtherPid).isEmpty());
    // The first person's rows are as sent.
    EXPECT_TRUE(rows("GeneralHistoryInsert").first().value("FlagEdit").isNull());

    // A shown record that gives way to an unknown ID takes its entries with
    // it: a save stores nothing of it under the new ID.
    enterInIdBox(kPid);
    enterInIdBox(kNewPid);
    // The unknown ID stays in the box, ready for a new case under it, while everything shown for
    // kPid has gone.
    EXPECT_EQ(idBox()->maskText(), kNewShown);
    EXPECT_EQ(edit(QStringLiteral("txtName"))->text(), QString());
    EXPECT_EQ(toothBox(Row::Root, 18)->text(), QString());
    EXPECT_FALSE(button("cmdSave")->isHidden());
}

TEST_F(DentureEditCommandsTest, ACorrectionNeedsTheLookedUpRecordOnShow)
{
    send(firstPerson());
    enterInIdBox(kPid);
    w->cmdNext_Click();
    // Cleared: the correction button is out of sight and does nothing.
    EXPECT_TRUE(button("cmdEdit")->isHidden());
    boxes().clear();
    // The handler is called directly, as a hidden button cannot be clicked. It must hold back by
    // itself, on a second call as well as on the first.
    w->cmdEdit_Click();
    w->cmdEdit_Click();
    EXPECT_TRUE(boxes().calls().isEmpty());
    // An empty mask still shows its dashes, with a blank for each of the thirteen digits.
    EXPECT_EQ(idBox()->maskText(), QStringLiteral(" -    -     -  - "));
    const QSqlRecord r = rows("GeneralHistoryInsert").first();
    EXPECT_EQ(r.value("Name").toString(), QStringLiteral("นางแรก คนหนึ่ง"));
    EXPECT_TRUE(r.value("FlagEdit").isNull());

    // Shown, with another ID typed over it: refused, the ID put back.
    enterInIdBox(kPid);
    // Setting the mask text runs no look-up, so the window still has kPid as the record on show
    // while the box reads another ID. Saving in that state would put one person's entries under
    // another's number.
    idBox()->setMaskText(kOtherShown);
    boxes().clear();
    tabs()->setCurrentIndex(2);
    w->cmdEdit_Click();
    EXPECT_EQ(boxes().prompts(), QStringList{Texts::changedId});
    EXPECT_EQ(idBox()->maskText(), kShown);
    EXPECT_EQ(tabs()->currentIndex(), 0);

    // Inserted without a budget: refused where it stands.
    check(QStringLiteral("chkInsert"))->setChecked(true);
    // Two blanks count as no budget.
    combo(QStringLiteral("cmbBudget"))->setEditText(QStringLiteral("  "));
    tabs()->setCurrentIndex(2);
    boxes().clear();
    w->cmdEdit_Click();
    EXPECT_EQ(boxes().prompts(), QStringList{Texts::missingBudget});
    EXPECT_EQ(boxes().calls().at(0).flags, Msg::OKOnly | Msg::Information);
    // The window stays on the page where the budget is missing, unlike the refusal for a changed
    // ID, which turns to page 0.
    EXPECT_EQ(tabs()->currentIndex(), 2);
    EXPECT_TRUE(rows("GeneralHistoryInsert").first().value("FlagEdit").isNull());
}

TEST_F(DentureEditCommandsTest, AWithdrawalActsOnlyOnThePersonTheBoxShows)
{
    send(firstPerson());
    send(secondPerson());
    // A fresh window: no ID at all.
    w->cmdDelete_Click();
    EXPECT_EQ(boxes().prompts(), QStringList{Texts::emptyIdOnDelete});
    EXPECT_EQ(boxes().calls().at(0).flags, Msg::OKOnly | Msg::Information);
    EXPECT_EQ(focusName(), QStringLiteral("MaskEdBoxID"));

    // Looked up, then cleared: the box is empty, nothing is withdrawn.
    enterInIdBox(kPid);
    // Next empties the box, and with it goes the person a withdrawal may act on. The ID looked up
    // earlier must not be used in its place.
    w->cmdNext_Click();
    boxes().clear();
    w->cmdDelete_Click();
    EXPECT_EQ(boxes().prompts(), QStringList{Texts::emptyIdOnDelete});
    EXPECT_EQ(focusName(), QStringLiteral("MaskEdBoxID"));

    // Looked up, then another ID typed: refused, the looked-up ID put back.
    enterInIdBox(kPid);
    // Box and loaded record now disagree. Neither ID may be withdrawn, which is why both rows are
    // checked at the end.
    idBox()->setMaskText(kOtherShown);
    boxes().clear();
    w->cmdDelete_Click();
    EXPECT_EQ(boxes().prompts(), QStringList{Texts::changedId});
    EXPECT_EQ(idBox()->maskText(), kShown);
    EXPECT_TRUE(windowOpen());
    for (const QString& pid : {kPid, kOtherPid})
        EXPECT_EQ(rows("GeneralHistoryInsert", pid).first().value("FlagDelete").toString(), QStringLiteral("1"));
}

TEST_F(DentureEditCommandsTest, AFailedWithdrawalSaysSoAndKeepsTheWindow)
{
    send(firstPerson());
    enterInIdBox(kPid);
    // RAISE(ABORT) makes SQLite undo the statement and report an error, so any update of the case
    // fails. Reading still works, and the row was inserted before the trigger existed.
    controlSql(QStringLiteral("CREATE TRIGGER KeepCase BEFORE UPDATE ON GeneralHistoryInsert "
                              "BEGIN SELECT RAISE(ABORT, 'case kept'); END"));
    boxes().clear();
    boxes().queue(Msg::Yes);
    w->cmdDelete_Click();
    QApplication::processEvents();
    // The question and the report of the failure, with no message of success between or after
    // them.
    ASSERT_EQ(boxes().calls().size(), 2);
    // Only the beginning is compared, as more text may follow the fixed words.
    EXPECT_TRUE(boxes().last().startsWith(Texts::deleteFailed));
    EXPECT_TRUE(boxes().calls().at(1).flags & Msg::Critical);
    EXPECT_TRUE(windowOpen());
    // The row is still live, and the window still shows the person, so the user can see what was
    // not withdrawn and try again.
    EXPECT_EQ(rows("GeneralHistoryInsert").first().value("FlagDelete").toString(), QStringLiteral("1"));
    EXPECT_EQ(edit(QStringLiteral("txtName"))->text(), QStringLiteral("นางแรก คนหนึ่ง"));
}
