// A month of the school programme from the unit's sealing to the office's
// closing, with the clock in the current year: a grade-1 pupil sealed on 16
// and a grade-6 pupil sealed on 17 are examined, sealed and sent by the
// unit, imported and corrected at the office, drawn for the retention audit
// and recorded, and their month is closed twice, once more after a pupil
// the unit sent later.
#include "SchoolYearFixture.h"

#include "exchange/ImportD1File.h"
#include "exchange/ImportD2File.h"
#include "exchange/ImportD3File.h"
#include "exchange/ImportMessages.h"
#include "platform/MessageBox.h"
#include "review/RegisterReviewWindows.h"
#include "review/RetentionAuditRecords.h"
#include "shell/MDIfrmNewMenu.h"
#include "shell/RegisterShellWindows.h"
#include "shell/ReviewGrid.h"

#include <QComboBox>
#include <QLabel>
#include <QRadioButton>
#include <QSet>
#include <QTimer>

#include <functional>

using namespace SchoolYear;

namespace {

// Grade 1: 16 ticked at the examination and sealed.
const Pupil kGradeOne{validPid(QStringLiteral("110170012401")), QStringLiteral("เด็กชายก้อง ใจดี"), QStringLiteral("7"),
                      QStringLiteral("4/3/2562"),
                      QStringLiteral(">>0ab000" "00000" "0>>" ">>0000a0" "0000" "00>"), {16}};
// Grade 6: 16 filled, 17 ticked and sealed; no first molar sealed.
const Pupil kGradeSix{validPid(QStringLiteral("110170012466")), QStringLiteral("เด็กหญิงสมใจ รักเรียน"),
                      QStringLiteral("12"), QStringLiteral("20/5/2557"),
                      QStringLiteral(">03" "00000" "00000" "00>" ">00" "00000" "00000" "00"), {17},
                      QStringLiteral("6")};
// Grade 1, sent after the month's first closing: 26 sealed.
const Pupil kLater{validPid(QStringLiteral("110170012437")), QStringLiteral("เด็กหญิงมะลิ ใจงาม"), QStringLiteral("7"),
                   QStringLiteral("9/9/2562"),
                   QStringLiteral(">>0a0000" "00000" "0>>" ">>0000a0" "0000" "00>"), {26}};

// sealAtUnit() dates the treatment two days before kToday, so 12 December less two days gives this
// value.
const QString kSealingDay = QStringLiteral("2026-12-10");
// kToday's own date as the database keeps it. Both the closing and the audit recording store it,
// and moving the clock to the afternoon leaves it unchanged.
const QString kClosingDay = QStringLiteral("2026-12-12");
// The 1 pupil is the one in grade 6, whose sealed 17 is not among the four teeth listed in the
// text.
const QString kLeftOut = QStringLiteral("ไม่นับนักเรียน 1 คนที่ไม่ได้เคลือบฟันกรามแท้ซี่ที่หนึ่ง (16, 26, 36, 46) ในเดือนนี้ "
                                        "เพราะการตรวจการติดแน่นตรวจเฉพาะฟันซี่นี้");
// The trailing spaces are part of the prompt. Prompts are compared whole, so they must stay.
const QString kAgain = QStringLiteral("มีข้อมูลเดิมอยู่แล้ว ท่านต้องการบันทึกซ้ำใช่หรือไม่      ");


} // namespace

class SchoolYearClosingTest : public SchoolYearFixture {
protected:
    void SetUp() override
    {
        // The base call must come first because it clears the window registry. Shell and review
        // windows registered before it would be cleared away again.
        SchoolYearFixture::SetUp();
        registerShellWindows();
        registerReviewWindows();
    }

    // ReportFlag and ReportDate of every row of the three closed tables.
    QSet<QString> stamps() const
    {
        // A set folds equal stamps together: six rows closed on one day give three entries, one
        // per table, while a row with another flag or date adds its own. An open row shows as
        // "<null>".
        QSet<QString> out;
        for (const char* t : {"GeneralHistory", "ToothExamination", "VivirozHistory"})
            for (const QStringList& r : table(QStringLiteral("SELECT ReportFlag, ReportDate FROM %1").arg(QLatin1String(t))))
                out.insert(QLatin1String(t) + QLatin1Char(' ') + r.join(QLatin1Char(' ')));
        return out;
    }
    int openRows() const
    {
        // A row is open while its ReportDate is Null. A pupil with a single sealing has one row in
        // each of the three tables and so adds 3.
        int n = 0;
        for (const char* t : {"GeneralHistory", "ToothExamination", "VivirozHistory"})
            n += value(QStringLiteral("SELECT count(*) FROM %1 WHERE ReportDate IS NULL").arg(QLatin1String(t))).toInt();
        return n;
    }
    Rows payRows() const
    {
        // The rowid order keeps the list steady, so it can be compared whole. A second row for the
        // same month would show as a difference.
        return table(QStringLiteral("SELECT Province_Code, Cup_Code, PayPeriod, TotalCase, TotalTeeth, PayAmount "
                                    "FROM VivirozPayDetail ORDER BY rowid"));
    }

    // Reads the cells from row 1 and column 1 on. Index i of a returned row is therefore grid
    // column i + 1: at(1) is column 2, and mid(9, 8) covers columns 10 to 17.
    static Rows gridRows(QWidget* w, const char* name)
    {
        auto* grid = c<ReviewGrid>(w, QLatin1String(name));
        Rows out;
        if (!grid)
            return out;
        for (int r = 1; r < grid->Rows(); ++r) {
            QStringList row;
            for (int col = 1; col < grid->Cols(); ++col)
                row << grid->TextMatrix(r, col);
            out << row;
        }
        return out;
    }
    // The unit, December and 2569 in a window's three lists.
    void chooseUnitAndMonth(QWidget* w)
    {
        auto* unit = c<QComboBox>(w, QStringLiteral("cmbCUP"));
        // The list shows unit names, not codes, so the name for kUnit is looked up first.
        // findText() gives -1 when the name is not listed, which the assertion below catches.
        unit->setCurrentIndex(unit->findText(
            value(QStringLiteral("SELECT Cup_Name FROM CupDetail WHERE Cup_Code = ?"), {kUnit}).toString()));
        // A fatal assertion leaves only this helper, not the test, so callers must ask
        // HasFatalFailure() before they go on.
        ASSERT_GE(unit->currentIndex(), 0);
        chooseMonth(w);
    }
    // A correction typed over one tooth of the chart shown.
    void correctTooth(const Pupil& p, int number, const QString& code)
    {
        frmEditDataUpdate* w = correctionOf(p.pid);
        ASSERT_NE(w, nullptr);
        // Compares all 32 teeth with what the unit stored before anything is typed, which also
        // proves that the files carried the chart over unchanged.
        EXPECT_EQ(chartShown(w), unitCharts[p.pid]) << p.pid.toStdString();
        press(w, QStringLiteral("cmdTurn"));
        tooth(w, number)->setFocus(Qt::MouseFocusReason);
        type(code);
        boxes().clear();
        press(w, QStringLiteral("cmdEdit"));
        EXPECT_EQ(boxes().prompts(), QStringList{kCorrected});
        // The expected chart changes in this one tooth and is then compared whole with the stored
        // row, so a correction that touched another tooth would fail.
        unitCharts[p.pid][number] = code;
        const QSqlRecord te = onlyRow(QStringLiteral("ToothExamination"), QStringLiteral("PID"), p.pid);
        EXPECT_EQ(chartOf(te), unitCharts[p.pid]);
        // Saving the correction sets FlagEdit to 0 and records the user name that asOffice()
        // passed in.
        EXPECT_EQ(te.value("FlagEdit").toString(), QStringLiteral("0"));
        EXPECT_EQ(te.value("EditPerson").toString(), QStringLiteral("office1"));
    }

    // Charts by citizen ID, then by tooth number from 11 to 48. The test must fill this from the
    // unit's database before the office stage, because correctTooth() compares against it and then
    // updates it.
    std::map<QString, std::map<int, QString>> unitCharts;
};

// The stages depend on their order: the office knows the pupils only through the exported files,
// the recording needs the saved draw, and the second closing needs the first one's figures to add
// to.
TEST_F(SchoolYearClosingTest, PupilsSealedAtTheUnitAreAuditedAndTheirMonthClosedTwiceAtTheOffice)
{
    // ------------------------------------------------------------ the unit
    examineAtUnit(kGradeOne);
    ASSERT_FALSE(HasFatalFailure());
    examineAtUnit(kGradeSix);
    ASSERT_FALSE(HasFatalFailure());
    sealAtUnit(kGradeOne.pid, {16});
    ASSERT_FALSE(HasFatalFailure());
    sealAtUnit(kGradeSix.pid, {17});
    ASSERT_FALSE(HasFatalFailure());

    for (const Pupil* p : {&kGradeOne, &kGradeSix}) {
        const QSqlRecord gh = onlyRow(QStringLiteral("GeneralHistory"), QStringLiteral("PID"), p->pid);
        EXPECT_EQ(gh.value("SchoolClass").toString(), p->grade);
        EXPECT_EQ(gh.value("years").toString(), QStringLiteral("2554"));
        // Each of the two pupils has one marked molar, and GeneralHistory names its tooth columns
        // by number, so "16" or "17" serves both as column name and as the expected ToothNumber.
        const QString sealed = QString::number(p->marked.first());
        EXPECT_EQ(gh.value(sealed).toString(), QStringLiteral("2")) << sealed.toStdString();
        const QSqlRecord te = onlyRow(QStringLiteral("ToothExamination"), QStringLiteral("PID"), p->pid);
        EXPECT_EQ(te.value("SchoolClass").toString(), p->grade);
        unitCharts[p->pid] = chartOf(te);
        const QSqlRecord sealing = onlyRow(QStringLiteral("VivirozHistory"), QStringLiteral("PatientPID"), p->pid);
        EXPECT_EQ(sealing.value("ToothNumber").toString(), sealed);
        EXPECT_EQ(sealing.value("VivirozDate").toString(), kSealingDay);
        EXPECT_EQ(sealing.value("Cup_Code").toString(), kUnit);
        EXPECT_EQ(sealing.value("FlagDelete").toString(), QStringLiteral("1"));
    }
    // Typing starts at box 18: in ">03" the Enter passes over 18, the 0 goes to 17 and the 3 to
    // 16.
    EXPECT_EQ(unitCharts[kGradeSix.pid][17], QStringLiteral("0"));
    EXPECT_EQ(unitCharts[kGradeSix.pid][16], QStringLiteral("3"));
    // The brackets make 16 a column name; bare, it would be the number 16. This tooth was neither
    // ticked nor sealed, hence 0 and not the 2 of a sealed one.
    EXPECT_EQ(value(QStringLiteral("SELECT [16] FROM GeneralHistory WHERE PID = ?"), {kGradeSix.pid}).toString(),
              QStringLiteral("0"));

    const QStringList files = exportAtUnit();
    // Nothing was exported before, so the folder's whole listing is this export. The list is kept
    // because newExports() later leaves these names out.
    ASSERT_EQ(files.size(), 3) << files.join(' ').toStdString();
    leaveInstallation();

    // ------------------------------------------------------------ the office: import and correction
    asOffice();
    // Summaries come back in the order of import, here by file name, so the expected texts run D1,
    // D2, D3. Each counts 2, one for each pupil.
    EXPECT_EQ(importAtOffice(files), (QStringList{exchange::ImportMessages::summaryText(exchange::ImportD1File().info(), 2, 0),
                                                  exchange::ImportMessages::summaryText(exchange::ImportD2File().info(), 2, 0),
                                                  exchange::ImportMessages::summaryText(exchange::ImportD3File().info(), 2, 0)}));
    EXPECT_EQ(table(QStringLiteral("SELECT PatientPID, ToothNumber, VivirozDate, Cup_Code, FlagDelete, ReportDate "
                                   "FROM VivirozHistory ORDER BY ToothNumber")),
              (Rows{{kGradeOne.pid, "16", kSealingDay, kUnit, "1", "<null>"},
                    {kGradeSix.pid, "17", kSealingDay, kUnit, "1", "<null>"}}));
    EXPECT_EQ(table(QStringLiteral("SELECT PID, SchoolClass, years FROM GeneralHistory ORDER BY PID")),
              (Rows{{kGradeOne.pid, "1", "2554"}, {kGradeSix.pid, "6", "2554"}}));

    // The corrected teeth, 14 here and 15 below, are not the sealed 16 and 17, so the audit and
    // the closing must find the sealings unchanged.
    correctTooth(kGradeOne, 14, QStringLiteral("1"));
    ASSERT_FALSE(HasFatalFailure());
    correctTooth(kGradeSix, 15, QStringLiteral("1"));
    ASSERT_FALSE(HasFatalFailure());
    // The corrections leave the sealings as they came.
    EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM VivirozHistory WHERE VivirozHistory = '1' AND FlagDelete = '1'"))
                  .toInt(),
              2);

    // ------------------------------------------------------------ the retention draw
    QWidget* draw = openByMenu("keyRandom2", "frmRandomOne");
    ASSERT_NE(draw, nullptr);
    chooseUnitAndMonth(draw);
    ASSERT_FALSE(HasFatalFailure());
    auto* percent = c<QLineEdit>(draw, QStringLiteral("txtPercent"));
    percent->setFocus(Qt::MouseFocusReason);
    percent->selectAll();
    // At 100 percent the draw takes every eligible tooth, so chance cannot change the figures
    // checked below.
    type(QStringLiteral("100"));
    boxes().clear();
    press(draw, QStringLiteral("cmdCheck"));
    // The pupil left out is reported in a label, not in a message box, so no prompt is expected.
    EXPECT_EQ(boxes().prompts(), QStringList{});
    // The grade-6 pupil has no first molar the audit records: left out, and said.
    EXPECT_EQ(c<QLineEdit>(draw, QStringLiteral("txtTotalTeeth"))->text(), QStringLiteral("1"));
    EXPECT_EQ(c<QLineEdit>(draw, QStringLiteral("txtRandomCase"))->text(), QStringLiteral("1"));
    EXPECT_EQ(c<QLabel>(draw, QStringLiteral("lblLeftOut"))->text(), kLeftOut);
    EXPECT_FALSE(c<QLabel>(draw, QStringLiteral("lblLeftOut"))->isHidden());
    const Rows drawn = gridRows(draw, "MSFlexGridRandom");
    ASSERT_EQ(drawn.size(), 1);
    EXPECT_EQ(drawn.at(0).at(1), dashed(kGradeOne.pid));
    EXPECT_EQ(drawn.at(0).at(2), kGradeOne.name);
    // The first four cells agree with t16, t26, t36 and t46 as saved below: 1 for the sealed 16
    // and 0 for the others.
    EXPECT_EQ(drawn.at(0).mid(9, 8), (QStringList{"1", "0", "0", "0", "", "", "", ""}));
    press(draw, QStringLiteral("cmdRandomSave"));
    // The list was last cleared before cmdCheck, which raised nothing, so this one message comes
    // from saving the draw.
    ASSERT_EQ(boxes().calls().size(), 1);
    EXPECT_EQ(boxes().last(), QStringLiteral("บันทึกข้อมูลการสุ่มเพื่อการตรวจสอบเข้าฐานแรียบร้อยแล้ว           "));
    // The window's year 2569 is stored as 2569 - 543 = 2026. TotalPass stays Null, not 0, until a
    // result is recorded.
    EXPECT_EQ(table(QStringLiteral("SELECT Cup_Code, Month_Audit, Month_Name, Year_Audit, TotalCase, TotalPass "
                                   "FROM AuditCheckOne")),
              (Rows{{kUnit, "12", kDecember, "2026", "1", "<null>"}}));
    EXPECT_EQ(table(QStringLiteral("SELECT Cup_Code, PID, ToothNumber, Month_Random, Year_Random, Result, AuditDate "
                                   "FROM AuditSummaryOne")),
              (Rows{{kUnit, kGradeOne.pid, "16", "12", "2026", "<null>", "<null>"}}));
    EXPECT_EQ(table(QStringLiteral("SELECT PatientPID, PatientName, VivirozDate, Cup_Code, t16, t26, t36, t46 "
                                   "FROM Random_Cup_One")),
              (Rows{{kGradeOne.pid, kGradeOne.name, kSealingDay, kUnit, "1", "0", "0", "0"}}));

    // ------------------------------------------------------------ the audit recording
    QWidget* record = openByMenu("keyAdH1", "frmAuditRecordOne");
    ASSERT_NE(record, nullptr);
    chooseUnitAndMonth(record);
    ASSERT_FALSE(HasFatalFailure());
    boxes().clear();
    press(record, QStringLiteral("cmdCheck"));
    EXPECT_EQ(boxes().prompts(), QStringList{});
    const Rows listed = gridRows(record, "MSFlexGridHistory");
    ASSERT_EQ(listed.size(), 1);
    EXPECT_EQ(listed.at(0).mid(1, 3), (QStringList{dashed(kGradeOne.pid), "16", ""}));
    EXPECT_EQ(c<QLineEdit>(record, QStringLiteral("txtSample"))->text(), QStringLiteral("1"));
    // Empty rather than 0, because TotalPass is still Null.
    EXPECT_EQ(c<QLineEdit>(record, QStringLiteral("txtPass"))->text(), QString());

    // The grade-6 pupil's 17 is in no sample.
    typeId(record, QStringLiteral("MaskEdBoxID"), kGradeSix.pid);
    focus(record, QStringLiteral("txtToothNumber"));
    type(QStringLiteral("17"));
    enter();
    EXPECT_EQ(boxes().prompts(), QStringList{QStringLiteral("ไม่พบหมายเลขบัตรประชาชน ") + dashed(kGradeSix.pid)
                                             + QStringLiteral(" สำหรับฟันซี่ #17 ในฐานข้อมูลการสุ่มตรวจสอบ")});

    // The grade-1 pupil's 16, found by citizen ID and tooth, passes today.
    boxes().clear();
    typeId(record, QStringLiteral("MaskEdBoxID"), kGradeOne.pid);
    auto* toothBox = c<QLineEdit>(record, QStringLiteral("txtToothNumber"));
    toothBox->setFocus(Qt::MouseFocusReason);
    // Selects whatever the failed search left in the box, so that typing replaces it.
    toothBox->selectAll();
    type(QStringLiteral("16"));
    enter();
    EXPECT_EQ(boxes().prompts(), QStringList{});
    // The button's index is not the value stored: optResult_0 is saved as Result 1.
    focus(record, QStringLiteral("optResult_0"));
    space();
    ASSERT_TRUE(c<QRadioButton>(record, QStringLiteral("optResult_0"))->isChecked());
    // No date is typed. The picker starts on the fixed clock's day, and that becomes the AuditDate
    // checked below.
    EXPECT_EQ(c<BuddhistDateEdit>(record, QStringLiteral("DTPickerDate"))->date(), kToday.date());
    press(record, QStringLiteral("cmdSave"));
    ASSERT_EQ(boxes().calls().size(), 1);
    EXPECT_EQ(boxes().last(), QStringLiteral("บันทึกผลการ Audit เรียบร้อยแล้วหมายเลขบัตรประชาชน = ") + dashed(kGradeOne.pid)
                                  + QStringLiteral(" เรียบร้อยแล้ว"));
    EXPECT_EQ(table(QStringLiteral("SELECT PID, ToothNumber, Result, AuditDate FROM AuditSummaryOne")),
              (Rows{{kGradeOne.pid, "16", "1", kClosingDay}}));
    // Recording the result also updates the draw's totals: TotalPass goes from Null to 1, and 1 of
    // 1 gives the 100.0 shown.
    EXPECT_EQ(table(QStringLiteral("SELECT TotalCase, TotalPass FROM AuditCheckOne")), (Rows{{"1", "1"}}));
    EXPECT_EQ((QStringList{c<QLineEdit>(record, QStringLiteral("txtSample"))->text(),
                           c<QLineEdit>(record, QStringLiteral("txtPass"))->text(),
                           c<QLineEdit>(record, QStringLiteral("txtPercent"))->text()}),
              (QStringList{"1", "1", "100.0"}));

    // ------------------------------------------------------------ the month closed
    ASSERT_EQ(openRows(), 6);
    // The window is modal, so the work runs from a timer inside its event loop and is over when
    // this call returns. That is why the lambda can capture by reference.
    inPaymentWindow([&](QWidget* pay) {
        chooseMonth(pay);
        boxes().clear();
        press(pay, QStringLiteral("cmdAdjust"));
        // Grade 1 and the two sealed teeth; the grade-6 pupil is stamped, not counted.
        EXPECT_EQ(boxes().prompts(), QStringList{closed(1, 2)});
    });
    EXPECT_EQ(table(QStringLiteral("SELECT Month, Year, TotalPrimary1, TotalPrimary3, TotalViviroz FROM ProjectSummary")),
              (Rows{{kDecember, kYear, "1", "0", "2"}}));
    // The pay row counts both sealed pupils whatever their grade: 2 teeth at 127.45 make 254.9. It
    // is kept to show later that answering No changes nothing.
    const Rows payOnce{{kProvince, kUnit, kDecember + QStringLiteral(" 2569"), "2", "2", "254.9"}};
    EXPECT_EQ(payRows(), payOnce);
    EXPECT_EQ(openRows(), 0);
    // With no open row left, one entry per table means that every row of it carries the same flag
    // and date.
    EXPECT_EQ(stamps(), (QSet<QString>{"GeneralHistory 1 " + kClosingDay, "ToothExamination 1 " + kClosingDay,
                                       "VivirozHistory 1 " + kClosingDay}));
    leaveInstallation();

    // ------------------------------------------------------------ a pupil sent later, the month closed again
    // That afternoon: the export names its files by the minute.
    Clock::setFixed(kToday.addSecs(4 * 3600));
    asUnit();
    examineAtUnit(kLater);
    ASSERT_FALSE(HasFatalFailure());
    sealAtUnit(kLater.pid, {26});
    ASSERT_FALSE(HasFatalFailure());
    // newExports() runs the export itself and then drops names already in files. Had the clock
    // stayed on the same minute, new files could carry old names and be dropped too.
    const QStringList later = newExports(files);
    ASSERT_EQ(later.size(), 3) << later.join(' ').toStdString();
    leaveInstallation();
    asOffice();
    EXPECT_EQ(importAtOffice(later), (QStringList{exchange::ImportMessages::summaryText(exchange::ImportD1File().info(), 1, 0),
                                                  exchange::ImportMessages::summaryText(exchange::ImportD2File().info(), 1, 0),
                                                  exchange::ImportMessages::summaryText(exchange::ImportD3File().info(), 1, 0)}));
    // The six rows closed before stay closed, so only the later pupil's three are open.
    ASSERT_EQ(openRows(), 3);

    inPaymentWindow([&](QWidget* pay) {
        chooseMonth(pay);
        // Asked again, and answered with Enter by habit: No, nothing changes.
        boxes().clear();
        press(pay, QStringLiteral("cmdAdjust"));
        EXPECT_EQ(boxes().prompts(), QStringList{kAgain});
        // No answer was queued, so the box took its default, and 7 is its No.
        EXPECT_EQ(MsgResult, QStringLiteral("7"));
        EXPECT_EQ(openRows(), 3);
        EXPECT_EQ(payRows(), payOnce);
        // Yes: the later pupil and tooth join the month's figures.
        boxes().clear();
        boxes().queue(Msg::Yes);
        press(pay, QStringLiteral("cmdAdjust"));
        // This run counts 1 pupil and 1 tooth. The last two arguments are the month's new totals:
        // 1 + 1 = 2 pupils and 2 + 1 = 3 teeth.
        EXPECT_EQ(boxes().prompts(), (QStringList{kAgain, closed(1, 1, 2, 3)}));
    });
    EXPECT_EQ(table(QStringLiteral("SELECT Month, Year, TotalPrimary1, TotalPrimary3, TotalViviroz FROM ProjectSummary")),
              (Rows{{kDecember, kYear, "2", "0", "3"}}));
    // Still a single row for the month, now 3 teeth at 127.45 = 382.35: the second closing brings
    // the figures up to date instead of adding a row.
    EXPECT_EQ(payRows(), (Rows{{kProvince, kUnit, kDecember + QStringLiteral(" 2569"), "3", "3", "382.35"}}));
    EXPECT_EQ(openRows(), 0);
    // The audit stays as recorded.
    EXPECT_EQ(table(QStringLiteral("SELECT TotalCase, TotalPass FROM AuditCheckOne")), (Rows{{"1", "1"}}));
}
