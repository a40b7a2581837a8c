#include "ProgramFolderFixture.h"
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
#include <QTest>

namespace {

const QString kNewChild = validPid(QStringLiteral("110170012345"));
const QString kKnownChild = validPid(QStringLiteral("310010055512"));

class FrmVivirozTest : public ProgramFolderFixture {
protected:
    void SetUp() override
    {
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
        w = new frmViviroz;
        w->resize(1200, 800);
        w->show();
        QApplication::setActiveWindow(w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    }

    template <class T = QWidget>
    T* c(const QString& name) const
    {
        T* found = w->findChild<T*>(name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }
    QLineEdit* box(int tooth) const { return c<QLineEdit>(QStringLiteral("txtToothNumber_%1").arg(tooth)); }
    QString focusName() const
    {
        QWidget* f = QApplication::focusWidget();
        return f ? f->objectName() : QString();
    }

    // One key as the keyboard sends it: the press to the focused box, the
    // release to whichever box has the focus by then.
    static void key(Qt::Key code, const QString& text = QString())
    {
        QTest::sendKeyEvent(QTest::Press, QApplication::focusWidget(), code, text, Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, QApplication::focusWidget(), code, text, Qt::NoModifier);
    }
    static void type(const QString& text)
    {
        for (QChar ch : text) {
            Qt::Key code = Qt::Key_unknown;
            if (ch.isDigit())
                code = Qt::Key(Qt::Key_0 + (ch.unicode() - '0'));
            else if (ch.unicode() < 128 && ch.isLetter())
                code = Qt::Key(Qt::Key_A + (ch.toUpper().unicode() - 'A'));
            else if (ch == QLatin1Char(' '))
                code = Qt::Key_Space;
            else if (ch == QLatin1Char('/'))
                code = Qt::Key_Slash;
            key(code, QString(ch));
        }
    }
    static void enter() { key(Qt::Key_Return, QStringLiteral("\r")); }
    static void tab() { key(Qt::Key_Tab, QStringLiteral("\t")); }
    static void space() { key(Qt::Key_Space, QStringLiteral(" ")); }

    void focus(const QString& name) { c(name)->setFocus(Qt::MouseFocusReason); }

    // Types a chart from box 18 on, as the nurse does: a code per box,
    // Enter over a box that keeps its "8" (the release then passes the next
    // filled box too).
    void typeChart(const QString& codes)
    {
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
        sql(QStringLiteral("INSERT INTO GeneralHistory (PID, PatientName, PatientAge, PatientGender, School, SchoolClass, "
                           "ExamDate, BirthDate, ParentName, PatientPhone, Scaling, Filling, Extraction, Exam_Fname, "
                           "Exam_Lname, Dent_ID, [16], [26], [36], [46], [17], [27], [37], [47], S_Tel, P_Address, "
                           "P_Moo, P_Tambon, P_Zip, UserName, Cup_Code, years, ExportFlag) VALUES (?, 'เด็กหญิงสมศรี มีสุข', 7, "
                           "'F', 'โรงเรียนบ้านนา', ?, '2009-06-10', '2002-03-04', 'นายสมหมาย มีสุข', '812345678', 1, 3, 1, "
                           "'สุดา', 'ใจงาม', '12345', '2', '0', '1', '0', '0', '0', '0', '0', '075123456', '9/1', '4', "
                           "'ท่าศาลา', '80160', 'old', '10701', '2552', 1)"),
            {kKnownChild, grade});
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
        EXPECT_EQ(rows.size(), 1) << table.toStdString();
        return rows.isEmpty() ? QSqlRecord() : rows.last();
    }

    frmViviroz* w = nullptr;
};

} // namespace

TEST_F(FrmVivirozTest, OpensWithDesignValues)
{
    EXPECT_EQ(c<QTabWidget>(QStringLiteral("SSTabViviroz"))->currentIndex(), 0);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("โครงการเคลือบหลุมร่องฟัน"));
    EXPECT_EQ(c<QLineEdit>(QStringLiteral("txtClass"))->text(), QStringLiteral("1"));
    for (int tooth : {17, 18, 27, 28, 37, 38, 47, 48})
        EXPECT_EQ(box(tooth)->text(), QStringLiteral("8")) << tooth;
    EXPECT_EQ(box(16)->text(), QString());
    EXPECT_EQ(c<BuddhistDateEdit>(QStringLiteral("DTPickerExamDate"))->date(), QDate(2011, 7, 15));
    EXPECT_EQ(c<BuddhistDateEdit>(QStringLiteral("DTPickerTreatmentDate"))->date(), QDate(2011, 7, 15));
    EXPECT_EQ(c<QLineEdit>(QStringLiteral("txtProvince"))->text(), QStringLiteral("นครศรีธรรมราช"));
    for (const char* hidden : {"fraBlock", "txtHint", "cmdChange", "fraVivirozChecking7", "lblWarning", "fraToothDetail_7",
                               "cmdRepair_16", "toothViviroz_16", "toothCheck_26", "txtTotalPay"})
        EXPECT_TRUE(c(QLatin1String(hidden))->isHidden()) << hidden;
    EXPECT_FALSE(c(QStringLiteral("cmdSave"))->isHidden());
    EXPECT_FALSE(c(QStringLiteral("chkOHI1"))->isEnabledTo(w));
}

TEST_F(FrmVivirozTest, NurseRecordsANewChildWithTheKeyboard)
{
    findChild(kNewChild);
    EXPECT_TRUE(boxes().calls().isEmpty());
    EXPECT_EQ(c<MaskEdBox>(QStringLiteral("MaskEdBoxVivirozPID"))->maskText(), dashed(kNewChild));

    tab();
    ASSERT_EQ(focusName(), QStringLiteral("txtAge"));
    type(QStringLiteral("7"));
    tab();
    ASSERT_EQ(focusName(), QStringLiteral("optGender_0"));
    space();
    EXPECT_TRUE(c<QRadioButton>(QStringLiteral("optGender_0"))->isChecked());
    focus(QStringLiteral("txtAge"));
    enter();
    ASSERT_EQ(focusName(), QStringLiteral("txtClass"));
    enter();
    ASSERT_EQ(focusName(), QStringLiteral("txtName"));
    type(QStringLiteral("เด็กชายสมชาย ใจดี"));
    enter();
    ASSERT_EQ(focusName(), QStringLiteral("cmbSchool"));
    type(QStringLiteral("โรงเรียนวัดใหม่"));
    enter();
    ASSERT_EQ(focusName(), QStringLiteral("MaskEdBoxTel"));
    type(QStringLiteral("075123456"));
    enter();
    ASSERT_EQ(focusName(), QStringLiteral("txtParentName"));
    type(QStringLiteral("นางมาลี ใจดี"));
    enter();
    type(QStringLiteral("12"));
    enter();
    ASSERT_EQ(focusName(), QStringLiteral("txtMoo"));
    type(QStringLiteral("3"));
    enter();
    ASSERT_EQ(focusName(), QStringLiteral("txtSoi"));
    enter();
    enter();
    ASSERT_EQ(focusName(), QStringLiteral("txtTambon"));
    type(QStringLiteral("ท่าศาลา"));
    enter();
    type(QStringLiteral("ท่าศาลา"));
    enter();
    ASSERT_EQ(focusName(), QStringLiteral("txtProvince"));
    enter();
    type(QStringLiteral("80160"));
    enter();
    ASSERT_EQ(focusName(), QStringLiteral("MaskEdBoxPhoneNumber"));
    type(QStringLiteral("081234567"));
    enter();
    ASSERT_EQ(focusName(), QStringLiteral("txtArt"));
    type(QStringLiteral("12345"));
    enter();
    type(QStringLiteral("สุดา"));
    enter();
    ASSERT_EQ(focusName(), QStringLiteral("txtExamLname"));
    type(QStringLiteral("ใจงาม"));
    tab();
    ASSERT_EQ(focusName(), QStringLiteral("cmdTurn"));
    enter();
    EXPECT_EQ(c<QTabWidget>(QStringLiteral("SSTabViviroz"))->currentIndex(), 1);
    ASSERT_EQ(focusName(), QStringLiteral("txtToothNumber_18"));

    // 18 and 17 keep "8"; 16 to 11, 21 to 26; 27, 28 and 38, 37 keep "8".
    typeChart(QStringLiteral(">0ab000" "00000" "6>" ">1000a1" "1000" "00>"));
    EXPECT_TRUE(boxes().calls().isEmpty()) << boxes().last().toStdString();
    ASSERT_EQ(focusName(), QStringLiteral("txtToothNumber_48"));
    EXPECT_EQ(box(14)->text(), QStringLiteral("B"));
    EXPECT_EQ(box(31)->text(), QStringLiteral("1"));

    tab();
    ASSERT_EQ(focusName(), QStringLiteral("chkTooth_16"));
    space();
    tab();
    space(); // 26, coded "6"
    tab();
    space(); // 36, coded "1": refused without a word
    EXPECT_FALSE(c<QCheckBox>(QStringLiteral("chkTooth_36"))->isChecked());
    EXPECT_TRUE(boxes().calls().isEmpty());
    EXPECT_FALSE(c(QStringLiteral("toothViviroz_16"))->isHidden());
    EXPECT_FALSE(c(QStringLiteral("toothViviroz_26"))->isHidden());
    EXPECT_TRUE(c(QStringLiteral("toothViviroz_36"))->isHidden());

    focus(QStringLiteral("chkScaling"));
    space();
    focus(QStringLiteral("txtPermanentFilling"));
    type(QStringLiteral("2"));
    enter();
    ASSERT_EQ(focusName(), QStringLiteral("txtPermanentExtraction"));
    type(QStringLiteral("1"));
    tab();
    ASSERT_EQ(focusName(), QStringLiteral("chkTopicalFluoride"));
    space();
    tab();
    space(); // chkOHI
    tab();
    ASSERT_EQ(focusName(), QStringLiteral("chkOHI1"));
    space();
    tab();
    tab();
    ASSERT_EQ(focusName(), QStringLiteral("cmdSave"));
    enter();

    ASSERT_EQ(boxes().calls().size(), 1) << boxes().last().toStdString();
    EXPECT_EQ(boxes().last(), QStringLiteral("บันทึกข้อมูลการตรวจฟันเรียบร้อยแล้ว      "));
    EXPECT_EQ(boxes().calls().last().title, QStringLiteral("Information"));

    const QSqlRecord gh = onlyRow(QStringLiteral("GeneralHistory"));
    EXPECT_EQ(gh.value("PID").toString(), kNewChild);
    EXPECT_EQ(gh.value("PatientName").toString(), QStringLiteral("เด็กชายสมชาย ใจดี"));
    EXPECT_EQ(gh.value("PatientAge").toInt(), 7);
    EXPECT_EQ(gh.value("PatientGender").toString(), QStringLiteral("M"));
    EXPECT_EQ(gh.value("School").toString(), QStringLiteral("โรงเรียนวัดใหม่"));
    EXPECT_EQ(gh.value("SchoolClass").toString(), QStringLiteral("1"));
    EXPECT_EQ(gh.value("ExamDate").toString(), QStringLiteral("2011-07-15"));
    EXPECT_EQ(gh.value("RecordDate").toString(), QStringLiteral("2011-07-15"));
    EXPECT_EQ(gh.value("ParentName").toString(), QStringLiteral("นางมาลี ใจดี"));
    EXPECT_EQ(gh.value("PatientPhone").toString(), QStringLiteral("081234567"));
    EXPECT_EQ(gh.value("S_Tel").toString(), QStringLiteral("075123456"));
    EXPECT_EQ(gh.value("P_Address").toString(), QStringLiteral("12"));
    EXPECT_EQ(gh.value("P_Moo").toString(), QStringLiteral("3"));
    EXPECT_EQ(gh.value("P_Soi").toString(), QString());
    EXPECT_EQ(gh.value("P_Tambon").toString(), QStringLiteral("ท่าศาลา"));
    EXPECT_EQ(gh.value("P_Province").toString(), QStringLiteral("นครศรีธรรมราช"));
    EXPECT_EQ(gh.value("P_Zip").toString(), QStringLiteral("80160"));
    EXPECT_EQ(gh.value("Dent_ID").toString(), QStringLiteral("12345"));
    EXPECT_EQ(gh.value("Exam_Fname").toString(), QStringLiteral("สุดา"));
    EXPECT_EQ(gh.value("Exam_Lname").toString(), QStringLiteral("ใจงาม"));
    EXPECT_EQ(gh.value("Scaling").toInt(), 1);
    EXPECT_EQ(gh.value("Filling").toInt(), 2);
    EXPECT_EQ(gh.value("Extraction").toInt(), 1);
    const std::pair<int, const char*> marks[] = {{16, "1"}, {26, "1"}, {36, "0"}, {46, "0"},
                                                 {17, "0"}, {27, "0"}, {37, "0"}, {47, "0"}};
    for (const auto& [molar, mark] : marks)
        EXPECT_EQ(gh.value(QString::number(molar)).toString(), QLatin1String(mark)) << molar;
    EXPECT_EQ(gh.value("UserName").toString(), QStringLiteral("nurse1"));
    EXPECT_EQ(gh.value("Cup_Code").toString(), QStringLiteral("10701"));
    EXPECT_EQ(gh.value("years").toString(), QStringLiteral("2554"));
    EXPECT_EQ(gh.value("ExportFlag").toInt(), 0);
    EXPECT_EQ(gh.value("FlagDelete").toString(), QStringLiteral("1"));

    const QSqlRecord te = onlyRow(QStringLiteral("ToothExamination"));
    EXPECT_EQ(te.value("PID").toString(), kNewChild);
    EXPECT_EQ(te.value("SchoolClass").toString(), QStringLiteral("1"));
    EXPECT_EQ(te.value("ExamDate").toString(), QStringLiteral("2011-07-15"));
    EXPECT_EQ(te.value("16").toString(), QStringLiteral("0"));
    EXPECT_EQ(te.value("15").toString(), QStringLiteral("A"));
    EXPECT_EQ(te.value("14").toString(), QStringLiteral("B"));
    EXPECT_EQ(te.value("26").toString(), QStringLiteral("6"));
    EXPECT_EQ(te.value("36").toString(), QStringLiteral("1"));
    EXPECT_EQ(te.value("32").toString(), QStringLiteral("A"));
    EXPECT_EQ(te.value("31").toString(), QStringLiteral("1"));
    EXPECT_EQ(te.value("41").toString(), QStringLiteral("1"));
    EXPECT_EQ(te.value("18").toString(), QStringLiteral("8"));
    EXPECT_EQ(te.value("48").toString(), QStringLiteral("8"));
    EXPECT_EQ(te.value("TopicalFluoride").toInt(), 1);
    EXPECT_EQ(te.value("Food").toInt(), 1);
    EXPECT_EQ(te.value("CleanTooth").toInt(), 0);
    EXPECT_EQ(te.value("UserName").toString(), QStringLiteral("nurse1"));
    EXPECT_EQ(te.value("Cup_Code").toString(), QStringLiteral("10701"));
    EXPECT_EQ(te.value("years").toString(), QStringLiteral("2554"));

    // Ready for the next child of the same school.
    EXPECT_TRUE(w->state().CurrentPID.isEmpty());
    EXPECT_EQ(w->state().CurrentClass, QStringLiteral("1"));
    EXPECT_EQ(c<MaskEdBox>(QStringLiteral("MaskEdBoxID"))->maskText(), QStringLiteral(" -    -     -  - "));
    EXPECT_EQ(c<QLineEdit>(QStringLiteral("txtName"))->text(), QString());
    EXPECT_EQ(c<QLineEdit>(QStringLiteral("txtAddress"))->text(), QString());
    EXPECT_EQ(c<QLineEdit>(QStringLiteral("txtTambon"))->text(), QStringLiteral("ท่าศาลา"));
    EXPECT_EQ(c<QLineEdit>(QStringLiteral("txtArt"))->text(), QStringLiteral("12345"));
    EXPECT_EQ(c<MaskEdBox>(QStringLiteral("MaskEdBoxTel"))->maskText(), QStringLiteral("0-7512-3456"));
    EXPECT_FALSE(c<QRadioButton>(QStringLiteral("optGender_0"))->isChecked());
    EXPECT_EQ(box(16)->text(), QString());
    EXPECT_EQ(box(17)->text(), QStringLiteral("8"));
    EXPECT_TRUE(c(QStringLiteral("toothViviroz_16"))->isHidden());
    auto* school = c<ComboTypeAhead>(QStringLiteral("cmbSchool"));
    EXPECT_EQ(school->currentText(), QString());
    EXPECT_EQ(school->count(), 1);
    EXPECT_EQ(value(QStringLiteral("SELECT School FROM SchoolDetail")).toString(), QStringLiteral("โรงเรียนวัดใหม่"));
}
