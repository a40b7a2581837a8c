// The analysis window at a unit and at a provincial office, driven through
// its named controls.
#include "ProgramFolderFixture.h"

#include "review/RegisterReviewWindows.h"
#include "review/frmAnalysis.h"
#include "shell/ProgramState.h"
#include "shell/UnitPicker.h"
#include "shell/WindowRegistry.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <ostream>

// GoogleTest finds this through the namespace of QString, so it stays outside the unnamed one
// below. Without it a failed comparison would print the text as a list of characters.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

// The blanks at the end belong to the prompts and are compared with the rest.
const QString kNoScope = QStringLiteral("กรุณาเลือกเงื่อนไขที่ต้องการวิเคราะห์           ");
const QString kNoGrade = QStringLiteral("กรุณาเลือกชั้นเรียนที่ต้องการวิเคราะห์ข้อมูล         ");
const QString kNoUnit = QStringLiteral("กรุณาเลือก CUP ที่ต้องการ");
const QString kSchool = QStringLiteral("โรงเรียนวัดใหม่");

QStringList items(const QComboBox* combo)
{
    QStringList out;
    for (int i = 0; i < combo->count(); ++i)
        out << combo->itemText(i);
    return out;
}

// Opens the analysis window through the registry on a database filled by seed, and finds its
// controls by object name. The expected figures of the tests come from the five pupils of seed and
// change with them.
class AnalysisWindowTest : public ProgramFolderFixture {
protected:
    void SetUp() override
    {
        ProgramFolderFixture::SetUp();
        // The registry is one object for the whole process, so what an earlier test registered is
        // removed before registering again.
        WindowRegistry::instance().clear();
        registerReviewWindows();
    }

    // One pupil: a general history and an examination of the year.
    void pupil(const QString& pid, const QString& cup, const QString& school, const QString& grade,
               const QString& decayed16, int filling)
    {
        // The year is stored as the Buddhist year 2554. Scaling and extraction stay 0, so filling
        // is the one treatment need that differs between pupils.
        sql(QStringLiteral("INSERT INTO GeneralHistory (PID, Cup_Code, School, SchoolClass, years, Scaling, Filling, "
                           "Extraction, [16], [26], [36], [46]) VALUES (?, ?, ?, ?, '2554', 0, ?, 0, '1', '0', '0', '0')"),
            {pid, cup, school, grade, filling});
        // The third placeholder belongs to tooth 16; the other teeth are '0', so a pupil has at
        // most one decayed tooth.
        sql(QStringLiteral("INSERT INTO ToothExamination (PID, Cup_Code, years, [18], [17], [16], [15], [14], [13], [12], "
                           "[11], [21], [22], [23], [24], [25], [26], [27], [28], [38], [37], [36], [35], [34], [33], "
                           "[32], [31], [41], [42], [43], [44], [45], [46], [47], [48]) VALUES (?, ?, '2554', '0', '0', "
                           "?, '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', "
                           "'0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0')"),
            {pid, cup, decayed16});
    }

    void seed()
    {
        // A and B share unit, school and grade. C differs in school and grade, D in unit, and E
        // carries the office's own code, so a filter that is dropped changes the set of pupils
        // counted.
        pupil("A", "10701", kSchool, "1", "1", 1);
        pupil("B", "10701", kSchool, "1", "0", 0);
        pupil("C", "10701", QStringLiteral("โรงเรียนบ้านบน"), "3", "0", 0);
        pupil("D", "10702", kSchool, "1", "1", 0);
        pupil("E", "8000X", QStringLiteral("โรงเรียนสาธิต"), "1", "2", 2);
    }

    frmAnalysis* open()
    {
        // qobject_cast gives null when the registry returns no window or one of another class; the
        // tests assert on the result before going on.
        auto* w = qobject_cast<frmAnalysis*>(WindowRegistry::instance().open(QStringLiteral("frmAnalysis")));
        EXPECT_NE(w, nullptr);
        return w;
    }

    // The window is looked up at each call, so no pointer is kept to one that has been closed.
    template <typename T>
    T* c(const QString& name)
    {
        auto* w = WindowRegistry::instance().find(QStringLiteral("frmAnalysis"));
        T* child = w ? w->findChild<T*>(name) : nullptr;
        EXPECT_NE(child, nullptr) << name.toStdString();
        return child;
    }
    QRadioButton* option(const char* name) { return c<QRadioButton>(QLatin1String(name)); }
    QWidget* widget(const char* name) { return c<QWidget>(QLatin1String(name)); }
    QComboBox* combo(const char* name) { return c<QComboBox>(QLatin1String(name)); }

    // Clicks the option's circle: the middle of a wide option may lie beyond
    // its caption, where a click does nothing.
    void choose(const char* name)
    {
        QRadioButton* o = option(name);
        QTest::mouseClick(o, Qt::LeftButton, {}, QPoint(6, o->height() / 2));
    }
    void check() { QTest::mouseClick(c<QPushButton>(QStringLiteral("cmdCheck")), Qt::LeftButton); }

    QStringList figures()
    {
        QStringList out;
        // The boxes are read in the order txtD1 to txtD15, which is the order of the lists in the
        // tests.
        for (int i = 1; i <= 15; ++i)
            out << c<QLineEdit>(QStringLiteral("txtD%1").arg(i))->text();
        return out;
    }
    // Puts a marker in all 15 boxes, so that figures left over from an earlier count cannot pass
    // for new ones.
    void fillBoxes(const QString& text)
    {
        for (int i = 1; i <= 15; ++i)
            c<QLineEdit>(QStringLiteral("txtD%1").arg(i))->setText(text);
    }

    // isHidden tells what was hidden by itself; isVisible would also be false for a control on the
    // tab that is not in front.
    bool shown(const char* name) { return !widget(name)->isHidden(); }
    bool enabled(const char* name)
    {
        // Asked up to the window, so a control counts as disabled when a frame or tab page around
        // it is.
        QWidget* w = widget(name);
        return w->isEnabledTo(w->window());
    }

    void expectWarning(const QString& text)
    {
        // Looks at the last box alone, so a test that must know that no further one came compares
        // the count as well.
        ASSERT_FALSE(boxes().calls().isEmpty());
        const Msg::Call& call = boxes().calls().last();
        EXPECT_EQ(call.prompt, text);
        EXPECT_EQ(call.title, QStringLiteral("คำเตือน"));
        EXPECT_EQ(call.flags, Msg::OKOnly | Msg::Information);
        EXPECT_EQ(MsgResult, QStringLiteral("1"));
    }
};

} // namespace

TEST_F(AnalysisWindowTest, AtAUnitTheUnitOptionsWorkAndTheFiguresAppear)
{
    setUpInstallation(QStringLiteral("10701"), QStringLiteral("8000"));
    seed();
    frmAnalysis* w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("วิเคราะห์ผลการตรวจฟัน"));

    EXPECT_EQ(c<QTabWidget>("SSTabAnalysis")->currentIndex(), 0);
    for (const char* name : {"optcup_0", "optcup_1"})
        EXPECT_TRUE(enabled(name)) << name;
    for (const char* name : {"optProvCheck_0", "optProvCheck_1", "optProvCheck_2"})
        EXPECT_FALSE(enabled(name)) << name;
    for (const char* name : {"lblSchoolCup", "cmbSchool_2", "lblCup", "cmbCUP", "lblSchool", "cmbSchool_1",
                             "lblShow_0", "lblShow_1", "SSTabResult"})
        EXPECT_FALSE(shown(name)) << name;
    for (const char* name : {"optcup_0", "optcup_1", "optProvCheck_0", "optClass_0", "optClass_2"})
        EXPECT_FALSE(option(name)->isChecked()) << name;

    // Showing the other tab does not make its options usable.
    c<QTabWidget>("SSTabAnalysis")->setCurrentIndex(1);
    choose("optProvCheck_0");
    EXPECT_FALSE(option("optProvCheck_0")->isChecked());
    c<QTabWidget>("SSTabAnalysis")->setCurrentIndex(0);

    check();
    expectWarning(kNoScope);
    // With the scope chosen the next refusal is about the grade: the scope is checked first.
    choose("optcup_0");
    check();
    expectWarning(kNoGrade);
    EXPECT_FALSE(shown("SSTabResult"));
    EXPECT_EQ(figures(), QStringList(15, QString()));

    // Grade 1 of the unit: A (16 decayed, needs a filling) and B.
    choose("optClass_0");
    check();
    // Still the two refusals from above, so this check ran without a message.
    EXPECT_EQ(boxes().calls().size(), 2);
    EXPECT_TRUE(shown("SSTabResult"));
    EXPECT_FALSE(shown("lblShow_0"));
    EXPECT_FALSE(shown("lblShow_1"));
    EXPECT_TRUE(enabled("cmdCheck"));
    // One of two pupils has a decayed tooth: 50.00 without, 50.00 with, and 0.50 teeth on average.
    // The seventh figure follows the filling need, here A alone.
    EXPECT_EQ(figures(), (QStringList{"50.00", "50.00", "0.00", "0.50", "0.00", "50.00", "50.00", "50.00", "0.00",
                                    "0.00", "0.00", "100.00", "0.00", "0.00", "0.00"}));

    // One school of the unit; choosing it again fills the list afresh.
    // The figures of the whole unit go with its option.
    choose("optcup_1");
    EXPECT_EQ(figures(), QStringList(15, QString()));
    EXPECT_TRUE(shown("SSTabResult"));
    EXPECT_TRUE(shown("lblSchoolCup"));
    EXPECT_TRUE(shown("cmbSchool_2"));
    choose("optcup_0");
    EXPECT_FALSE(shown("cmbSchool_2"));
    choose("optcup_1");
    QComboBox* schools = combo("cmbSchool_2");
    // A and B share a school, which is listed once, and E's school is missing because it has
    // another unit's code.
    EXPECT_EQ(items(schools), (QStringList{QStringLiteral("โรงเรียนบ้านบน"), kSchool}));
    EXPECT_EQ(schools->currentIndex(), -1);
    schools->setCurrentIndex(1);

    // All grades of that school of this unit only (not D of 10702): A and B.
    choose("optClass_2");
    fillBoxes(QStringLiteral("x"));
    check();
    EXPECT_EQ(figures(), (QStringList{"50.00", "50.00", "0.00", "0.50", "0.00", "50.00", "50.00", "50.00", "0.00",
                                    "0.00", "0.00", "100.00", "0.00", "0.00", "0.00"}));
    // Grade 3 of it: nobody. Enter on the button presses it, and the
    // focus stays there for the next choice.
    choose("optClass_1");
    EXPECT_EQ(figures(), QStringList(15, QString()));
    QPushButton* button = c<QPushButton>(QStringLiteral("cmdCheck"));
    QApplication::setActiveWindow(w);
    button->setFocus();
    QTest::keyClick(button, Qt::Key_Return);
    // With nobody to count, the boxes show 0.00 and do not stay empty.
    EXPECT_EQ(figures(), QStringList(15, QStringLiteral("0.00")));
    EXPECT_TRUE(button->hasFocus());
}

TEST_F(AnalysisWindowTest, AtAProvincialOfficeTheProvinceOptionsWorkAndAUnitMustBePicked)
{
    setUpInstallation(QStringLiteral("8000X"), QStringLiteral("8000"));
    seed();
    frmAnalysis* w = open();
    ASSERT_NE(w, nullptr);

    EXPECT_EQ(c<QTabWidget>("SSTabAnalysis")->currentIndex(), 1);
    for (const char* name : {"optcup_0", "optcup_1"})
        EXPECT_FALSE(enabled(name)) << name;
    for (const char* name : {"optProvCheck_0", "optProvCheck_1", "optProvCheck_2"})
        EXPECT_TRUE(enabled(name)) << name;

    choose("optProvCheck_1");
    EXPECT_TRUE(shown("lblCup"));
    EXPECT_TRUE(shown("cmbCUP"));
    EXPECT_FALSE(shown("cmbSchool_1"));
    QComboBox* units = combo("cmbCUP");
    EXPECT_EQ(items(units), (QStringList{QStringLiteral("โรงพยาบาลบ้านนาเดิม"), QStringLiteral("โรงพยาบาลเขาพนม"),
                                         QStringLiteral("โรงพยาบาลทุ่งใหญ่"), UnitPicker::officeEntryName()}));
    EXPECT_EQ(units->currentIndex(), -1);

    // No unit picked: refused, nothing shown.
    choose("optClass_0");
    check();
    expectWarning(kNoUnit);
    EXPECT_FALSE(shown("SSTabResult"));

    // The office's own entry counts the records stamped with its own code,
    // even when another window has refilled the program-wide code list.
    units->setCurrentIndex(3);
    CupCodes.clear();
    check();
    EXPECT_EQ(boxes().calls().size(), 1);
    EXPECT_TRUE(shown("SSTabResult"));
    // E alone carries the code 8000X: one pupil, decayed and in need of a filling, gives 100.00
    // and a mean of 1.00.
    EXPECT_EQ(figures(), (QStringList{"0.00", "100.00", "0.00", "1.00", "0.00", "100.00", "100.00", "100.00", "0.00",
                                    "0.00", "0.00", "100.00", "0.00", "0.00", "0.00"}));

    // Another scope, then the unit list again: refilled, the pick is gone.
    choose("optProvCheck_2");
    EXPECT_FALSE(shown("cmbCUP"));
    EXPECT_TRUE(shown("lblSchool"));
    EXPECT_TRUE(shown("cmbSchool_1"));
    QComboBox* schools = combo("cmbSchool_1");
    // The province list takes in the school of the office's own records as well.
    EXPECT_EQ(items(schools), (QStringList{QStringLiteral("โรงเรียนบ้านบน"), kSchool, QStringLiteral("โรงเรียนสาธิต")}));

    // That school over both units, grade 1: A, B and D.
    schools->setCurrentIndex(1);
    fillBoxes(QStringLiteral("x"));
    check();
    // One of three is free of decay (33.33) and two are not (66.67, mean 0.67). A alone needs a
    // filling, so the seventh figure is 33.33.
    EXPECT_EQ(figures(), (QStringList{"33.33", "66.67", "0.00", "0.67", "0.00", "66.67", "33.33", "66.67", "0.00",
                                    "0.00", "0.00", "100.00", "0.00", "0.00", "0.00"}));

    choose("optProvCheck_1");
    EXPECT_EQ(figures(), QStringList(15, QString()));
    // Four entries again: the refill must replace the list and not add to it.
    EXPECT_EQ(units->count(), 4);
    EXPECT_EQ(units->itemText(3), UnitPicker::officeEntryName());
    EXPECT_EQ(units->currentIndex(), -1);
    units->setCurrentIndex(1); // 10702: D only
    check();
    // D has a decayed tooth but a filling need of 0, so the seventh figure is 0.00 where E gave
    // 100.00.
    EXPECT_EQ(figures(), (QStringList{"0.00", "100.00", "0.00", "1.00", "0.00", "100.00", "0.00", "100.00", "0.00",
                                    "0.00", "0.00", "100.00", "0.00", "0.00", "0.00"}));
    // Another unit picked: the figures shown were not its own.
    units->setCurrentIndex(0);
    EXPECT_EQ(figures(), QStringList(15, QString()));

    // The whole province, all grades: A to E. The waiting note is up, and
    // the button off, while the window paints before the counting.
    choose("optProvCheck_0");
    EXPECT_FALSE(shown("cmbCUP"));
    EXPECT_FALSE(shown("cmbSchool_1"));
    choose("optClass_2");
    bool noteUp = false;
    // The timer is queued before the click and can fire when the window runs events inside its
    // click handler. If it ran none, or ran them before clearing the boxes, noteUp would stay
    // false.
    QTimer::singleShot(0, w, [&] {
        noteUp = shown("lblShow_0") && shown("lblShow_1") && !enabled("cmdCheck") && figures() == QStringList(15, QString()); // cleared, not yet counted
    });
    check();
    EXPECT_TRUE(noteUp);
    EXPECT_FALSE(shown("lblShow_0"));
    // Of five pupils A, D and E have a decayed tooth: 60.00 and a mean of 0.60. A and E need
    // fillings, which gives 40.00.
    EXPECT_EQ(figures(), (QStringList{"40.00", "60.00", "0.00", "0.60", "0.00", "60.00", "40.00", "60.00", "0.00",
                                    "0.00", "0.00", "100.00", "0.00", "0.00", "0.00"}));

    QTest::mouseClick(c<QPushButton>(QStringLiteral("cmdExit")), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(WindowRegistry::instance().find(QStringLiteral("frmAnalysis")), nullptr);
}
