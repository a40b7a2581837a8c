/*
 * Sets up a known installation, recorder and time, builds the sealant window on top of them and
 * gives tests the helpers to work it. Tests store rows first, then look the child up by ID, change
 * controls and read back controls, message boxes and tables. The key helpers send to whatever
 * holds the focus, so the window has to be active and the right control focused before a key goes
 * out. Saved dates and the Buddhist year 2554 are checked against the fixed date, 15 July 2011.
 */
#pragma once
// The sealant window opened on a fresh program folder, with the keyboard
// driven as a nurse drives it.
#include "ProgramFolderFixture.h"
#include "KeyboardDriving.h"
#include "VivirozTestSupport.h"

#include "platform/BuddhistDateEdit.h"
#include "platform/Clock.h"
#include "platform/Database.h"
#include "platform/KeyboardLayout.h"
#include "platform/MaskEdBox.h"
#include "platform/MessageBox.h"
#include "shell/ComboTypeAhead.h"
#include "shell/ProgramState.h"
#include "shell/WindowRegistry.h"
#include "viviroz/RegisterVivirozWindows.h"
#include "viviroz/SealantTab.h"
#include "viviroz/ToothChart.h"
#include "viviroz/frmViviroz.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlRecord>
#include <QTabWidget>
#include <QPointer>
#include <QTest>


inline const QString kBornTooLate =
    QStringLiteral("วันเกิดต้องเป็นวันก่อนวันที่มารับบริการ กรุณากรอกวันเกิดของนักเรียนก่อนบันทึกข้อมูล     ");

// Twelve digits go in, while the ID mask has thirteen places (1, 4, 5, 2 and 1), so tests use what
// validPid returns and not the literal.
inline const QString kNewChild = validPid(QStringLiteral("110170012345"));
inline const QString kKnownChild = validPid(QStringLiteral("310010055512"));

class FrmVivirozTest : public ProgramFolderFixture {
protected:
    void SetUp() override
    {
        // The installation, the recorder name and the fixed clock come before the window, so that
        // they are in place when it opens.
        ProgramFolderFixture::SetUp();
        setUpInstallation(QStringLiteral("10701"), QStringLiteral("8000"));
        RecorderName = QStringLiteral("nurse1");
        Clock::setFixed(QDateTime(QDate(2011, 7, 15), QTime(9, 30)));
        openWindow();
    }

    void TearDown() override
    {
        delete w;
        ProgramFolderFixture::TearDown();
    }

    void openWindow()
    {
        // The fixture owns this window and deletes it in TearDown. A second call replaces the
        // pointer, so the earlier window has to be deleted first.
        w = new frmViviroz;
        w->resize(1200, 800);
        w->show();
        QApplication::setActiveWindow(w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    }

    template <class T = QWidget>
    T* c(const QString& name) const
    {
        // Searches the whole widget tree of the window. A name that is absent or of another type
        // is reported by name before null goes back.
        T* found = w->findChild<T*>(name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }
    QString text(const char* name) const { return c<QLineEdit>(QLatin1String(name))->text(); }
    QLineEdit* box(int tooth) const { return c<QLineEdit>(QStringLiteral("txtToothNumber_%1").arg(tooth)); }
    QString focusName() const
    {
        QWidget* f = QApplication::focusWidget();
        return f ? f->objectName() : QString();
    }

    static void key(Qt::Key code, const QString& text = QString()) { Keyboard::key(code, text); }
    static void type(const QString& text) { Keyboard::type(text); }
    // A key with a modifier held, such as Ctrl+A.
    static void chord(Qt::Key code, Qt::KeyboardModifiers modifiers, const QString& text = QString())
    {
        // The focus is read again for the release, so when the press moves it, as Shift+Tab does,
        // the release goes to the new control.
        QTest::sendKeyEvent(QTest::Press, QApplication::focusWidget(), code, text, modifiers);
        QTest::sendKeyEvent(QTest::Release, QApplication::focusWidget(), code, text, modifiers);
    }
    static void enter() { key(Qt::Key_Return, QStringLiteral("\r")); }
    static void tab() { key(Qt::Key_Tab, QStringLiteral("\t")); }
    static void backtab() { chord(Qt::Key_Backtab, Qt::ShiftModifier); }
    // Tab until a control has the focus, as far as once round the window.
    void tabTo(const QString& name)
    {
        // The limit of 120 ends the loop when the control can't be reached; a control already in
        // focus takes no Tab at all.
        for (int i = 0; i < 120 && focusName() != name; ++i)
            tab();
        ASSERT_EQ(focusName(), name);
    }
    static void space() { key(Qt::Key_Space, QStringLiteral(" ")); }

    void focus(const QString& name) { c(name)->setFocus(Qt::MouseFocusReason); }

    // Types into the chart as the nurse does: a code per box, ">" for
    // Enter over a box that keeps its code.
    void typeChart(const QString& codes)
    {
        // No focus is set between codes: the window itself moves on to the next box. Started at
        // 16, "01" puts 0 in 16 and 1 in 15.
        for (QChar ch : codes) {
            if (ch == QLatin1Char('>'))
                enter();
            else
                type(QString(ch));
        }
    }

    // A child recorded in grade 1 with molar 16 sealed and 36 marked.
    void storeKnownChild(const QString& grade = QStringLiteral("1"))
    {
        // The user 'old', the year 2552 and the export flag 1 differ from what a save on the fixed
        // date writes, so an update of this row shows.
        sql(QStringLiteral("INSERT INTO GeneralHistory (PID, PatientName, PatientAge, PatientGender, School, SchoolClass, "
                           "ExamDate, BirthDate, ParentName, PatientPhone, Scaling, Filling, Extraction, Exam_Fname, "
                           "Exam_Lname, Dent_ID, [16], [26], [36], [46], [17], [27], [37], [47], S_Tel, P_Address, "
                           "P_Moo, P_Tambon, P_Zip, UserName, Cup_Code, years, ExportFlag) VALUES (?, 'เด็กหญิงสมศรี มีสุข', 7, "
                           "'F', 'โรงเรียนบ้านนา', ?, '2009-06-10', '2002-03-04', 'นายสมหมาย มีสุข', '812345678', 1, 3, 1, "
                           "'สุดา', 'ใจงาม', '12345', '2', '0', '1', '0', '0', '0', '0', '0', '075123456', '9/1', '4', "
                           "'ท่าศาลา', '80160', 'old', '10701', '2552', 1)"),
            {kKnownChild, grade});
        // The third molars 18, 28, 38 and 48 hold 1, 2, 3 and 4, so a mixed-up box shows.
        sql(QStringLiteral("INSERT INTO ToothExamination (PID, SchoolClass, [18], [17], [16], [15], [14], [13], [12], [11], "
                           "[21], [22], [23], [24], [25], [26], [27], [28], [31], [32], [33], [34], [35], [36], [37], [38], "
                           "[41], [42], [43], [44], [45], [46], [47], [48], TopicalFluoride, Food, CleanTooth, years) VALUES "
                           "(?, ?, '1', '8', '5', 'A', 'B', 'C', 'D', 'E', 'A', 'A', 'A', 'A', 'A', '0', '8', '2', 'A', "
                           "'A', 'A', 'A', 'A', '0', '8', '3', 'A', 'A', 'A', 'A', 'A', '6', '8', '4', 1, 0, 1, '2552')"),
            {kKnownChild, grade});
        sql(QStringLiteral("INSERT INTO VivirozHistory (PatientPID, ToothNumber, VivirozHistory) VALUES (?, '16', '1')"),
            {kKnownChild});
    }

    void findChild(const QString& pid)
    {
        focus(QStringLiteral("MaskEdBoxID"));
        type(pid);
        enter();
    }

    QSqlRecord onlyRow(const QString& table) const
    {
        const auto rows = Db::rows(mainDb(), QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" ORDER BY rowid"));
        // Several rows are a failure but still give the last one; no row gives an empty record,
        // which can still be read.
        EXPECT_EQ(rows.size(), 1) << table.toStdString();
        return rows.isEmpty() ? QSqlRecord() : rows.last();
    }

    frmViviroz* w = nullptr;
};

