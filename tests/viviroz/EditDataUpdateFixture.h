/*
 * Sets up the stage for tests of the correction window: an installation, a fixed clock, a shown
 * and active frmEditDataUpdate, and helpers that store a pupil or type one in. Rows go straight
 * into the database through SQL, while input goes through key presses that land wherever the focus
 * is, so the helpers check the focus at several points along the way. A test normally stores its
 * rows first, then looks the pupil up in the window and reads the outcome back from widgets or
 * tables. The window pointer is shared by the helpers and is valid between SetUp and TearDown.
 */
#pragma once
// The provincial correction window on an office database, with a stored pupil at hand.
#include "KeyboardDriving.h"
#include "ProgramFolderFixture.h"
#include "VivirozTestSupport.h"

#include "platform/BuddhistDateEdit.h"
#include "platform/Clock.h"
#include "platform/Database.h"
#include "platform/MaskEdBox.h"
#include "platform/MessageBox.h"
#include "shell/ComboTypeAhead.h"
#include "shell/ProgramState.h"
#include "viviroz/EditDataUpdateRecords.h"
#include "viviroz/frmEditDataUpdate.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlRecord>
#include <QTabWidget>

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>

namespace EditDataUpdateFixtures {
using namespace Keyboard;

// Twelve digits are passed in and the ID to use is what validPid returns, so tests compare with
// the constants and not with these literals.
const QString kKnown = validPid(QStringLiteral("310010055512"));
const QString kOther = validPid(QStringLiteral("310010055599"));
const QString kNew = validPid(QStringLiteral("110170012345"));
// The %1 has to be filled with arg() before a comparison; the line break and the trailing blanks
// belong to the text.
const QString kOnFile = QStringLiteral("มีข้อมูลการตรวจฟันของนักเรียน หมายเลขบัตรประชาชน = %1 เรียบร้อยแล้ว\r\n"
                                       "        ระบบจะแสดงข้อมูลเดิมให้ทราบ.........    ");
const QString kDigitsOnly = QStringLiteral("กรอกเฉพาะตัวเลขเท่านั้น         ");
const QString kWarning = QStringLiteral("คำเตือน");

class EditDataUpdateTest : public ProgramFolderFixture {
protected:
    void SetUp() override
    {
        // Installation, recorder and clock come before the window is built, so whatever its
        // constructor reads is already fixed. The names and dates set here turn up later in saved
        // rows, such as office1 and 2011-07-15.
        ProgramFolderFixture::SetUp();
        setUpInstallation(QStringLiteral("8000X"), QStringLiteral("8000"));
        RecorderName = QStringLiteral("office1");
        Clock::setFixed(QDateTime(QDate(2011, 7, 15), QTime(9, 30)));
        w = new frmEditDataUpdate;
        w->resize(1200, 800);
        w->show();
        QApplication::setActiveWindow(w);
        // Focus and key presses need an active window. A fatal failure here makes GoogleTest skip
        // the test body, though TearDown still runs.
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    }

    void TearDown() override
    {
        // The window goes first, while the surroundings made by the base class still stand.
        delete w;
        ProgramFolderFixture::TearDown();
    }

    // Looks through the whole widget tree by object name and type. A name that fits no widget of
    // type T is reported with the name, and null is returned.
    template <class T = QWidget>
    T* c(const QString& name) const
    {
        T* found = w->findChild<T*>(name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }
    QString text(const char* name) const { return c<QLineEdit>(QLatin1String(name))->text(); }
    QLineEdit* box(int tooth) const { return w->txtToothNumber.at(tooth); }
    // isHidden() tells of the widget's own flag, so a control on a tab page at the back still
    // counts as shown; isVisible() would call it invisible.
    bool shown(const QString& name) const { return !c(name)->isHidden(); }
    // With the mouse reason a QLineEdit does not select its text as it does on Tab, so the cursor
    // stays where the caller put it.
    void focus(const QString& name) { c(name)->setFocus(Qt::MouseFocusReason); }

    // Molars 16, 26, 36 and 46 are marked '0', '1', '2' and NULL in GeneralHistory, and tests lean
    // on these differences. ToothExamination holds its own codes, for instance '6' for 26. The
    // grade goes into both tables.
    void storePupil(const QString& pid, const QString& grade = QStringLiteral("1"))
    {
        sql(QStringLiteral("INSERT INTO GeneralHistory (PID, PatientName, PatientAge, PatientGender, School, SchoolClass, "
                           "ExamDate, BirthDate, ParentName, PatientPhone, Scaling, Filling, Extraction, Exam_Fname, "
                           "Exam_Lname, Dent_ID, [16], [26], [36], [46], S_Tel, P_Address, P_Moo, P_Soi, P_Road, "
                           "P_Tambon, P_Amphur, P_Province, P_Zip) VALUES (?, 'เด็กหญิงสมศรี มีสุข', 7, 'F', "
                           "'โรงเรียนบ้านนา', ?, '2009-06-10', '2002-03-04', 'นายสมหมาย มีสุข', '012345678', 1, 3, 1, "
                           "'สุดา', 'ใจงาม', '12345', '0', '1', '2', NULL, '75123456', '9/1', '4', 'ซอยหนึ่ง', 'ถนนสอง', "
                           "'ท่าศาลา', 'เมือง', 'นครศรีธรรมราช', '80160')"),
            {pid, grade});
        sql(QStringLiteral("INSERT INTO ToothExamination (PID, SchoolClass, [18], [17], [16], [15], [14], [13], [12], [11], "
                           "[21], [22], [23], [24], [25], [26], [27], [28], [31], [32], [33], [34], [35], [36], [37], [38], "
                           "[41], [42], [43], [44], [45], [46], [47], [48]) VALUES "
                           "(?, ?, '1', '2', '0', 'A', 'B', 'C', 'D', 'E', 'A', 'A', 'A', 'A', 'A', '6', '3', '2', 'A', "
                           "'A', 'A', 'A', 'A', '0', '4', '3', 'A', 'A', 'A', 'A', 'A', '1', '5', '4')"),
            {pid, grade});
        // FlagDelete is left to the table's default, which reads back as '1': 26 is a live
        // sealing, while the '0' of the next row makes 36 one that is not live.
        sql(QStringLiteral("INSERT INTO VivirozHistory (PatientPID, ToothNumber, VivirozHistory) VALUES (?, '26', '2')"), {pid});
        sql(QStringLiteral("INSERT INTO VivirozHistory (PatientPID, ToothNumber, VivirozHistory, FlagDelete) "
                           "VALUES (?, '36', '1', '0')"),
            {pid});
    }

    void find(const QString& pid)
    {
        // The box is emptied and the cursor put at the start before the focus arrives, so the
        // typed digits fill it from the first position.
        auto* id = c<MaskEdBox>(QStringLiteral("MaskEdBoxID"));
        id->clearDigits();
        id->setCursorPosition(0);
        focus(QStringLiteral("MaskEdBoxID"));
        type(pid);
        enter();
    }

    // A new pupil typed with the keyboard alone, the chart by its codes.
    void typeNewPupil(const QString& pid)
    {
        // An unknown ID leaves the focus in the ID box, so a Tab is needed to go on. A failed
        // ASSERT in here ends this helper alone; the calling test carries on.
        find(pid);
        ASSERT_EQ(focusName(), QStringLiteral("MaskEdBoxID"));
        tab();
        type(QStringLiteral("7"));
        tab();
        key(Qt::Key_Space, QStringLiteral(" ")); // male
        tab(); // past the other option of the pair
        ASSERT_EQ(focusName(), QStringLiteral("txtClass"));
        type(QStringLiteral("3"));
        enter();
        type(QStringLiteral("Somchai Jaidee"));
        enter();
        ASSERT_EQ(focusName(), QStringLiteral("cmbSchool"));
        type(QStringLiteral("Ban Na School"));
        enter();
        type(QStringLiteral("075123456"));
        enter();
        ASSERT_EQ(focusName(), QStringLiteral("txtParentName"));
        type(QStringLiteral("Somsak"));
        enter();
        type(QStringLiteral("12"));
        enter();
        type(QStringLiteral("4"));
        enter();
        ASSERT_EQ(focusName(), QStringLiteral("txtSoi"));
        // Enter in an empty box moves on too: these two pass txtSoi and the box after it without
        // an entry.
        enter();
        enter();
        type(QStringLiteral("Tha Sala"));
        enter();
        enter();
        enter();
        ASSERT_EQ(focusName(), QStringLiteral("txtZipCode"));
        type(QStringLiteral("80160"));
        enter();
        type(QStringLiteral("812345678"));
        enter();
        ASSERT_EQ(focusName(), QStringLiteral("txtArt"));
        type(QStringLiteral("54321"));
        enter();
        type(QStringLiteral("Suda"));
        enter();
        ASSERT_EQ(focusName(), QStringLiteral("txtExamLname"));
        tab();
        ASSERT_EQ(focusName(), QStringLiteral("cmdTurn"));
        // Space presses the focused button, which hands the focus to the first box of the chart.
        key(Qt::Key_Space, QStringLiteral(" "));
        ASSERT_EQ(focusName(), QStringLiteral("txtToothNumber_18"));
        // 18 down to 11, 21 up to 28, 38 down to 31, 41 up to 48; the
        // second molars' "8" typed over.
        type(QStringLiteral("1206AAAA") + QStringLiteral("BBBBB63")
             + QStringLiteral("2") + QStringLiteral("40AAAAAA") + QStringLiteral("AAAAA045"));
        // The codes number 8 + 7 + 1 + 8 + 8 = 32, one for each box, and no Tab or Enter is sent
        // between them. One code too few would leave the focus short of 48.
        ASSERT_EQ(focusName(), QStringLiteral("txtToothNumber_48"));
    }

    // A row count other than one is reported without ending the test; an empty table gives an
    // empty record.
    QSqlRecord onlyRow(const QString& table) const
    {
        const auto rows = Db::rows(mainDb(), QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" ORDER BY rowid"));
        EXPECT_EQ(rows.size(), 1) << table.toStdString();
        return rows.isEmpty() ? QSqlRecord() : rows.last();
    }

    int count(const QString& table) const
    {
        return value(QStringLiteral("SELECT count(*) FROM ") + table).toInt();
    }

    // Owned by the fixture and built anew for each test.
    frmEditDataUpdate* w = nullptr;
};

} // namespace EditDataUpdateFixtures
