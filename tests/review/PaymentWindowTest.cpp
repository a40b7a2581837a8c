// The payment window: closing a reporting period, the two export resets and
// the national results per province, through the window's named controls.
#include "ProgramFolderFixture.h"

#include "platform/Clock.h"
#include "platform/Database.h"
#include "review/RegisterReviewWindows.h"
#include "review/frmReport.h"
#include "shell/ProgramState.h"
#include "shell/WindowRegistry.h"
#include "shell/MDIfrmNewMenu.h"
#include "shell/frmAbout.h"
#include "shell/frmReportS.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>
#include <QTimer>

#include <ostream>

// Drives the payment window through its named buttons and lists, and checks the effect in the
// databases. The fixture builds the window under a fixed date, the helpers seed rows, and press()
// runs an action whose messages are then read from boxes(). Most tests take a text picture of the
// tables before a press and compare it with one taken afterwards, so an unwanted change shows up
// as well as a missing one. Closing a period works on the main database, while the two export
// resets divide their work between the main and the control database. Later tests cover the focus
// and the ways into the window, where timers act inside modal windows.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

// The trailing blanks are part of each message, since whole prompts are compared.
const QString kNoMonth = QStringLiteral("กรุณาเลือกเดือนที่ต้องการออกรายงาน       ");
const QString kNoYear = QStringLiteral("กรุณาเลือกปีที่ต้องการออกรายงาน       ");
const QString kAgain = QStringLiteral("มีข้อมูลเดิมอยู่แล้ว ท่านต้องการบันทึกซ้ำใช่หรือไม่      ");
const QString kResetDone = QStringLiteral("ปรับปรุงเพื่อส่งออกใหม่เรียบร้อยแล้ว        ");
const QString kSummaryWarning =
    QStringLiteral("ก่อนกดปุ่มนี้ โปรดระลึกว่าเมื่อกดแล้วจะมีการปรับยอด และจะเป็นยอดในปัจจุบัน ไม่สามารถ Roll Back ได้      ");
const QString kSummaryDone = QStringLiteral("ปรับปรุงข้อมูลในฐานข้อมูลเรียบร้อยแล้ว           ");
const QString kNakhon = QStringLiteral("นครศรีธรรมราช");
const QString kSongkhla = QStringLiteral("สงขลา");
const QString kChiangMai = QStringLiteral("เชียงใหม่");

// Every row of every table of a database, as text, with the named columns
// ("Table.Column") left out.
QStringList dump(const QSqlDatabase& db, const QStringList& leaveOut = {})
{
    QStringList out;
    // SQLite's own tables are skipped, because their content can change without any change to the
    // program's data. Ordering by name keeps two dumps comparable line by line.
    const auto tables = Db::rows(db, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' "
                                                    "AND name NOT LIKE 'sqlite%' ORDER BY name"));
    for (const QSqlRecord& t : tables) {
        const QString table = t.value(0).toString();
        // A table keyed WITHOUT ROWID has none: its key orders it.
        const bool rowid = Db::exists(db, QStringLiteral("SELECT 1 FROM sqlite_master WHERE name = ? AND sql NOT LIKE "
                                                         "'%WITHOUT ROWID%'"),
                                      {table});
        // A table without a rowid is ordered by its first two columns, so it needs at least two of
        // them.
        QSqlQuery q = Db::exec(db, QStringLiteral("SELECT * FROM [%1] ORDER BY %2").arg(table, rowid ? "rowid" : "1, 2"));
        while (q.next()) {
            QString line = table + QLatin1Char(':');
            const QSqlRecord r = q.record();
            // Builds lines such as "GeneralHistory:|PID=...|ExportFlag=0". NULL is written as
            // "<null>" to keep it apart from an empty text. Column names are compared without
            // regard to case, as SQLite does.
            for (int i = 0; i < r.count(); ++i)
                if (!leaveOut.contains(table + QLatin1Char('.') + r.fieldName(i), Qt::CaseInsensitive))
                    line += QLatin1Char('|') + r.fieldName(i) + QLatin1Char('=')
                            + (q.value(i).isNull() ? QStringLiteral("<null>") : q.value(i).toString());
            out << line;
        }
    }
    return out;
}

class PaymentWindowTest : public ProgramFolderFixture {
protected:
    // The registry is emptied before the windows are registered, so nothing is left over from
    // another test. The clock is set before the window is built, because the list of years depends
    // on it; June 2011 lies in the Buddhist year 2554.
    void SetUp() override
    {
        ProgramFolderFixture::SetUp();
        WindowRegistry::instance().clear();
        registerReviewWindows();
        Clock::setFixed(QDateTime(QDate(2011, 6, 15), QTime(10, 30, 5)));
        window = std::make_unique<frmReport>();
        // The tests of focus and the Tab key need a visible window.
        window->show();
    }
    // Undoes SetUp backwards: the window is destroyed before the registry, the clock and the base
    // fixture's state go.
    void TearDown() override
    {
        window.reset();
        WindowRegistry::instance().clear();
        Clock::reset();
        ProgramFolderFixture::TearDown();
    }

    // Looks a control up by its object name, as a push button unless another type is given. A
    // wrong name fails the test but does not stop it, and the caller then gets a null pointer.
    template <typename T = QPushButton>
    T* control(const char* name) const
    {
        auto* w = window->findChild<T*>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // A text that is not in the list clears the selection, because findText then returns -1. The
    // window will answer with its "choose a month" or "choose a year" message.
    void choose(const QString& month, const QString& year)
    {
        auto* m = control<QComboBox>("cmbStartMonth");
        auto* y = control<QComboBox>("cmbStartYear");
        m->setCurrentIndex(m->findText(month));
        y->setCurrentIndex(y->findText(year));
    }
    void press(const char* button) { QTest::mouseClick(control(button), Qt::LeftButton); }

    // Adds one pupil. Without a report date the row is open, with ReportFlag and ReportDate both
    // NULL; with a date it looks like a row an earlier closing stamped. A flag of "1" is a live
    // row and "0" a withdrawn one.
    void history(const QString& pid, const QString& cup, const QString& grade, const QVariant& reportDate = {},
                 const QString& years = QStringLiteral("2554"), const QString& flag = QStringLiteral("1"))
    {
        // ExportFlag starts at 2, and at other non-zero values in the two helpers below, so that a
        // reset to 0 can be seen.
        sql(QStringLiteral("INSERT INTO GeneralHistory (PID, Cup_Code, SchoolClass, years, FlagDelete, ExportFlag, "
                           "ReportFlag, ReportDate) VALUES (?, ?, ?, ?, ?, 2, ?, ?)"),
            {pid, cup, grade, years, flag, reportDate.isNull() ? QVariant() : QVariant(QStringLiteral("1")), reportDate});
    }
    void examination(const QString& pid, const QString& cup, const QVariant& reportDate = {})
    {
        sql(QStringLiteral("INSERT INTO ToothExamination (PID, Cup_Code, years, ExportFlag, ReportFlag, ReportDate) "
                           "VALUES (?, ?, '2554', 3, ?, ?)"),
            {pid, cup, reportDate.isNull() ? QVariant() : QVariant(QStringLiteral("1")), reportDate});
    }
    // The last two arguments stand in the order flag, report date, unlike in history(), where the
    // report date comes first.
    void sealing(const QString& pid, const QString& cup, const QString& tooth, const QString& flag = QStringLiteral("1"),
                 const QVariant& reportDate = {})
    {
        sql(QStringLiteral("INSERT INTO VivirozHistory (PatientPID, Cup_Code, ToothNumber, FlagDelete, ExportFlag, "
                           "ReportFlag, ReportDate) VALUES (?, ?, ?, ?, 1, ?, ?)"),
            {pid, cup, tooth, flag, reportDate.isNull() ? QVariant() : QVariant(QStringLiteral("1")), reportDate});
    }

    // Open rows of every grade, year, unit and deletion flag, and rows an
    // earlier closing counted.
    void seedOpenRows()
    {
        // Of these six pupils a closing should count 2 in grade 1 (the first two, although one is
        // from year 2553) and 1 in grade 3. The third is withdrawn, the fifth is in grade 6, and
        // the sixth is already closed.
        history(QStringLiteral("1000000000001"), QStringLiteral("10701"), QStringLiteral("1"));
        history(QStringLiteral("1000000000002"), QStringLiteral("10702"), QStringLiteral("1"), {}, QStringLiteral("2553"));
        history(QStringLiteral("1000000000003"), QStringLiteral("10801"), QStringLiteral("1"), {}, QStringLiteral("2554"),
                QStringLiteral("0"));
        history(QStringLiteral("1000000000004"), QStringLiteral("10701"), QStringLiteral("3"));
        history(QStringLiteral("1000000000005"), QStringLiteral("10701"), QStringLiteral("6"));
        history(QStringLiteral("1000000000006"), QStringLiteral("10701"), QStringLiteral("1"), QStringLiteral("2011-01-31"));
        examination(QStringLiteral("1000000000001"), QStringLiteral("10701"));
        examination(QStringLiteral("1000000000005"), QStringLiteral("10701"));
        examination(QStringLiteral("1000000000006"), QStringLiteral("10701"), QStringLiteral("2011-01-31"));
        // Two sealings count, teeth 16 and 36. Tooth 26 is withdrawn and 46 is already closed.
        // Tooth 36 belongs to a withdrawn pupil and still counts, because only the sealing's own
        // flag matters.
        sealing(QStringLiteral("1000000000001"), QStringLiteral("10701"), QStringLiteral("16"));
        sealing(QStringLiteral("1000000000001"), QStringLiteral("10701"), QStringLiteral("26"), QStringLiteral("0"));
        sealing(QStringLiteral("1000000000003"), QStringLiteral("10801"), QStringLiteral("36"));
        sealing(QStringLiteral("1000000000006"), QStringLiteral("10701"), QStringLiteral("46"), QStringLiteral("1"),
                QStringLiteral("2011-01-31"));
    }

    // One line for each closed period in the order of insertion: month, year, grade 1, grade 3,
    // teeth.
    QStringList summaryRows() const
    {
        QStringList out;
        for (const QSqlRecord& r : Db::rows(mainDb(), QStringLiteral("SELECT Month, Year, TotalPrimary1, TotalPrimary3, "
                                                                      "TotalViviroz FROM ProjectSummary ORDER BY rowid")))
            out << QStringLiteral("%1 %2 %3 %4 %5")
                       .arg(r.value(0).toString(), r.value(1).toString(), r.value(2).toString(), r.value(3).toString(),
                            r.value(4).toString());
        return out;
    }
    // ReportFlag and ReportDate of every row of the three tables.
    QStringList stamps() const
    {
        // NULL turns into empty text, so an open row reads as the table name followed by two
        // blanks. stampsAllOpenClosedOn() relies on that ending to recognise it.
        QStringList out;
        for (const char* table : {"GeneralHistory", "ToothExamination", "VivirozHistory"})
            for (const QSqlRecord& r : Db::rows(mainDb(), QStringLiteral("SELECT ReportFlag, ReportDate FROM %1 ORDER BY rowid")
                                                              .arg(QLatin1String(table))))
                out << QStringLiteral("%1 %2 %3").arg(QLatin1String(table), r.value(0).toString(), r.value(1).toString());
        return out;
    }
    // Works out the expected stamps from those taken before a closing: "GeneralHistory  " becomes
    // "GeneralHistory 1 2011-06-15", and a line that already has a date is kept as it is.
    QStringList stampsAllOpenClosedOn(const QString& day, const QStringList& before) const
    {
        QStringList out;
        for (QString s : before)
            out << (s.endsWith(QLatin1String("  ")) ? s.left(s.size() - 2) + QStringLiteral(" 1 ") + day : s);
        return out;
    }

    // The closing's message: the pupils of grades 1 and 3 and the teeth it
    // counted and, after a second closing, the month's totals.
    static QString closed(const char* month, const char* year, int pupils, int teeth, int allPupils = -1,
                          int allTeeth = -1)
    {
        QString text = QStringLiteral("ปิดงวดการออกรายงานเดือน%1 ปี %2 เรียบร้อยแล้ว\r\n"
                                      "ครั้งนี้นับนักเรียน ป.1 และ ป.3 ได้ %3 คน ฟันที่เคลือบหลุมร่องฟัน %4 ซี่")
                           .arg(QString::fromUtf8(month), QLatin1String(year))
                           .arg(pupils)
                           .arg(teeth);
        // The totals are added only when they are given. -1 means a first closing, so that a real
        // total of 0 can still be asked for.
        if (allPupils >= 0)
            text += QStringLiteral("\r\nรวมกับยอดเดิมของงวดนี้เป็นนักเรียน %1 คน ฟัน %2 ซี่").arg(allPupils).arg(allTeeth);
        return text;
    }

    std::unique_ptr<frmReport> window;
};

} // namespace

// The rows are seeded first so that there is something a refused closing could wrongly stamp or
// count.
TEST_F(PaymentWindowTest, PeriodCheckSaysWhichChoiceIsMissing)
{
    seedOpenRows();
    const QStringList before = stamps();
    press("cmdAdjust");
    EXPECT_EQ(boxes().prompts(), QStringList{kNoMonth});
    EXPECT_EQ(boxes().calls().last().title, QStringLiteral("คำเตือน"));
    EXPECT_EQ(boxes().calls().last().flags, Msg::OKOnly | Msg::Information);
    boxes().clear();
    auto* month = control<QComboBox>("cmbStartMonth");
    // The first month is enough to pass the month check; the year is then the only choice missing.
    month->setCurrentIndex(0);
    press("cmdAdjust");
    EXPECT_EQ(boxes().prompts(), QStringList{kNoYear});
    EXPECT_TRUE(summaryRows().isEmpty());
    EXPECT_EQ(stamps(), before);
}

TEST_F(PaymentWindowTest, ClosingCountsAndStampsEveryOpenRowTogether)
{
    seedOpenRows();
    const QStringList before = stamps();
    choose(QStringLiteral("กรกฏาคม"), QStringLiteral("2554"));
    press("cmdAdjust");
    // Grade 1 of every year and unit; grade 3; every sealing. Withdrawn rows,
    // grade 6 and the examinations are stamped but not counted.
    EXPECT_EQ(boxes().prompts(), QStringList{closed("กรกฏาคม", "2554", 3, 2)});
    EXPECT_EQ(boxes().calls().last().flags, Msg::OKOnly | Msg::Information);
    EXPECT_EQ(boxes().calls().last().title, QStringLiteral("ปิดงวดการออกรายงาน"));
    // Two pupils of grade 1, one of grade 3 and two teeth. The message above gives both grades
    // together, 2 + 1 = 3.
    EXPECT_EQ(summaryRows(), QStringList{QStringLiteral("กรกฏาคม 2554 2 1 2")});
    // Every row that was open gets the clock's date, including those that were not counted.
    // Otherwise they would stay open and turn up again at the next closing.
    EXPECT_EQ(stamps(), stampsAllOpenClosedOn(QStringLiteral("2011-06-15"), before));
    // A row closed earlier keeps its old date, so it cannot move into the new period.
    EXPECT_EQ(value(QStringLiteral("SELECT ReportDate FROM GeneralHistory WHERE PID = '1000000000006'")).toString(),
              QStringLiteral("2011-01-31"));

    // Closing again: only the row added since is open. No leaves everything;
    // Yes adds its count to the month's totals.
    history(QStringLiteral("1000000000007"), QStringLiteral("10701"), QStringLiteral("3"));
    // A later day shows which closing stamped a row. The time just before midnight must still give
    // the 20th.
    Clock::setFixed(QDateTime(QDate(2011, 6, 20), QTime(23, 59, 0)));
    boxes().clear();
    // The answer has to be queued before the press, because the question is answered while the
    // click is being handled.
    boxes().queue(Msg::No);
    press("cmdAdjust");
    EXPECT_EQ(boxes().prompts(), QStringList{kAgain});
    // The second button, No, is the default, so a careless Enter does not add to a period that is
    // already closed.
    EXPECT_EQ(boxes().calls().last().flags, Msg::YesNo | Msg::Information | Msg::DefaultButton2);
    EXPECT_EQ(boxes().calls().last().title, QStringLiteral("คำเตือน"));
    EXPECT_EQ(summaryRows(), QStringList{QStringLiteral("กรกฏาคม 2554 2 1 2")});
    EXPECT_TRUE(value(QStringLiteral("SELECT ReportDate FROM GeneralHistory WHERE PID = '1000000000007'")).isNull());

    boxes().clear();
    boxes().queue(Msg::Yes);
    press("cmdAdjust");
    // This closing found 1 pupil and no teeth. With the 3 pupils and 2 teeth stored before, the
    // period now has 4 and 2.
    EXPECT_EQ(boxes().prompts(), (QStringList{kAgain, closed("กรกฏาคม", "2554", 1, 0, 4, 2)}));
    // The existing row grows, grade 3 from 1 to 2; no second row is added for the same month.
    EXPECT_EQ(summaryRows(), QStringList{QStringLiteral("กรกฏาคม 2554 2 2 2")});
    // Joining with || gives NULL if either part is NULL, so this one value checks that both the
    // flag and the date were set.
    EXPECT_EQ(value(QStringLiteral("SELECT ReportFlag || ' ' || ReportDate FROM GeneralHistory WHERE PID = '1000000000007'"))
                  .toString(),
              QStringLiteral("1 2011-06-20"));

    // Another month adds its own row, with nothing open: 0, 0, 0.
    boxes().clear();
    choose(QStringLiteral("สิงหาคม"), QStringLiteral("2554"));
    press("cmdAdjust");
    EXPECT_EQ(boxes().prompts(), QStringList{closed("สิงหาคม", "2554", 0, 0)});
    // The question belongs to a month and year together, so a new month is closed without it and
    // leaves the earlier row alone.
    EXPECT_EQ(summaryRows(), (QStringList{QStringLiteral("กรกฏาคม 2554 2 2 2"), QStringLiteral("สิงหาคม 2554 0 0 0")}));
}

// A provincial office in December 2569 closes its month, then presses the
// closing again by habit: the one Enter keeps the month, and a Yes after
// new rows adds them, both to the totals and to each unit's payment.
TEST_F(PaymentWindowTest, ClosingAMonthTwiceInTheCurrentYearKeepsItsFiguresAndEachUnitsPayment)
{
    Clock::setFixed(QDateTime(QDate(2026, 12, 12), QTime(14, 0)));
    // SetUp built its window in 2011, whose list of years would not fit this date, so a new one is
    // made under the new clock.
    window = std::make_unique<frmReport>();
    window->show();
    // A grade-1 pupil sealed on 16 and 26, whose 26 was withdrawn; a grade-6
    // pupil sealed on 17 and re-sealed since ("2" is still one paid tooth);
    // a sealing of a unit the office's list lacks.
    history(QStringLiteral("1000000000001"), QStringLiteral("10701"), QStringLiteral("1"), {}, QStringLiteral("2569"));
    history(QStringLiteral("1000000000002"), QStringLiteral("10801"), QStringLiteral("6"), {}, QStringLiteral("2569"));
    // Adds a live sealing that no closing has stamped yet. The last argument is the code in the
    // VivirozHistory column, which decides whether the payment includes the tooth.
    const auto seal = [this](const char* pid, const char* cup, const char* tooth, const char* code) {
        sql(QStringLiteral("INSERT INTO VivirozHistory (PatientPID, Cup_Code, ToothNumber, VivirozHistory, FlagDelete, "
                           "VivirozDate) VALUES (?, ?, ?, ?, '1', '2026-12-01')"),
            {QLatin1String(pid), QLatin1String(cup), QLatin1String(tooth), QLatin1String(code)});
    };
    seal("1000000000001", "10701", "16", "1");
    seal("1000000000001", "10701", "26", "3");
    seal("1000000000002", "10801", "17", "2");
    seal("1000000000009", "99999", "36", "1");

    auto* year = control<QComboBox>("cmbStartYear");
    // The list ends one year after the current one: 2026 + 543 + 1 = 2570.
    EXPECT_EQ(year->itemText(year->count() - 1), QStringLiteral("2570"));
    choose(QStringLiteral("ธันวาคม"), QStringLiteral("2569"));
    // Makes sure that the year was really found in the list before the closing depends on it.
    ASSERT_EQ(year->currentText(), QStringLiteral("2569"));
    press("cmdAdjust");
    // One pupil, because the other is in grade 6, and 4 teeth, because all four sealings carry the
    // live flag. The total does not look at the code, so tooth 26 with code 3 is in it.
    EXPECT_EQ(boxes().prompts(), QStringList{closed("ธันวาคม", "2569", 1, 4)});
    EXPECT_EQ(summaryRows(), QStringList{QStringLiteral("ธันวาคม 2569 1 0 4")});
    // Lists the payment rows in the order of insertion, with NULL shown as "<null>", so that a
    // missing name differs from an empty one.
    const auto payRows = [this] {
        QStringList out;
        for (const QSqlRecord& r :
             Db::rows(mainDb(), QStringLiteral("SELECT Province_Code, Province_Name, Cup_Code, Cup_Name, PayPeriod, "
                                               "TotalCase, TotalTeeth, PayRate, PayAmount, PayDate FROM VivirozPayDetail "
                                               "ORDER BY rowid"))) {
            QStringList cells;
            for (int i = 0; i < r.count(); ++i)
                cells << (r.value(i).isNull() ? QStringLiteral("<null>") : r.value(i).toString());
            out << cells.join(QLatin1Char('|'));
        }
        return out;
    };
    // Payment covers 3 teeth, not the 4 of the total: code 3 on tooth 26 is left out, and code 2
    // on tooth 17 is paid once. Each amount is teeth times rate, here 1 x 127.45. A unit that is
    // not in the list is still paid, with its names left NULL.
    EXPECT_EQ(payRows(),
              (QStringList{"8000|นครศรีธรรมราช|10701|โรงพยาบาลบ้านนาเดิม|ธันวาคม 2569|1|1|127.45|127.45|<null>",
                           "9000|สงขลา|10801|โรงพยาบาลคลองหอย|ธันวาคม 2569|1|1|127.45|127.45|<null>",
                           "<null>|<null>|99999|<null>|ธันวาคม 2569|1|1|127.45|127.45|<null>"}));

    // The same month again, answered with one Enter: No, nothing changes.
    const QStringList payOnce = payRows();
    history(QStringLiteral("1000000000003"), QStringLiteral("10701"), QStringLiteral("3"), {}, QStringLiteral("2569"));
    seal("1000000000003", "10701", "36", "1");
    seal("1000000000003", "10701", "46", "1");
    boxes().clear();
    // No answer is queued this time, so the box gives its default button, which is No.
    press("cmdAdjust");
    EXPECT_EQ(boxes().prompts(), QStringList{kAgain});
    // 7 is the usual message box result for No.
    EXPECT_EQ(MsgResult, QStringLiteral("7"));
    EXPECT_EQ(summaryRows(), QStringList{QStringLiteral("ธันวาคม 2569 1 0 4")});
    EXPECT_EQ(payRows(), payOnce);
    // The two sealings added since are still open, so a later Yes can pick them up.
    EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM VivirozHistory WHERE ReportDate IS NULL")).toInt(), 2);

    // Yes: the month's figures grow by the new rows.
    boxes().clear();
    boxes().queue(Msg::Yes);
    press("cmdAdjust");
    // The new rows add 1 pupil and 2 teeth: 1 + 1 = 2 pupils and 4 + 2 = 6 teeth for the month.
    EXPECT_EQ(boxes().prompts(), (QStringList{kAgain, closed("ธันวาคม", "2569", 1, 2, 2, 6)}));
    EXPECT_EQ(summaryRows(), QStringList{QStringLiteral("ธันวาคม 2569 1 1 6")});
    // Only the unit with new rows changes, and in its own row: 2 cases, 1 + 2 = 3 teeth and 3 x
    // 127.45 = 382.35. The other units must not be paid a second time.
    EXPECT_EQ(payRows(),
              (QStringList{"8000|นครศรีธรรมราช|10701|โรงพยาบาลบ้านนาเดิม|ธันวาคม 2569|2|3|127.45|382.35|<null>",
                           "9000|สงขลา|10801|โรงพยาบาลคลองหอย|ธันวาคม 2569|1|1|127.45|127.45|<null>",
                           "<null>|<null>|99999|<null>|ธันวาคม 2569|1|1|127.45|127.45|<null>"}));
    // NULL is tested separately, because in SQL a comparison with NULL is never true and an open
    // row would slip through the date test alone.
    EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM VivirozHistory WHERE ReportDate IS NULL OR ReportDate <> "
                                   "'2026-12-12'"))
                  .toInt(),
              0);

    // The per-unit payment report now lists them.
    std::vector<int> rowsShown;
    // -1 marks a preview without a report, to keep it apart from a report with no rows.
    frmReportS::setShowHook([&](frmReportS& w) { rowsShown.push_back(w.Report ? w.Report->rowCount() : -1); });
    press("cmdByClinic");
    // The hook refers to a local variable, so it is removed before the test ends; this fixture's
    // TearDown does not do it.
    frmReportS::setShowHook({});
    EXPECT_EQ(rowsShown, std::vector<int>{3});
}

// The office's menu reaches the payment window; a unit's does not.
TEST_F(PaymentWindowTest, OfficeMenuItemOpensThePaymentWindowAfterTheAddedItems)
{
    // The fixture's own window goes first, so that the modal window found below can only be the
    // one the menu opened.
    window.reset();
    // The installation is set up before the main window is built. "8000X" stands for the
    // provincial office and a plain unit code such as 10701 for a unit.
    setUpInstallation(QStringLiteral("8000X"), QStringLiteral("8000"));
    MDIfrmNewMenu main;
    auto* office = main.findChild<QMenu*>(QStringLiteral("keyMainCup"));
    ASSERT_NE(office, nullptr);
    QStringList keys;
    // Separators and actions without a name are skipped, so the positions below count only real
    // menu items.
    for (QAction* a : office->actions())
        if (!a->isSeparator() && !a->objectName().isEmpty())
            keys << a->objectName();
    ASSERT_GE(keys.size(), 2);
    EXPECT_EQ(keys.mid(keys.size() - 2), (QStringList{"keyCompareData", "keyProvincePay"}));
    QAction* pay = main.findChild<QAction*>(QStringLiteral("keyProvincePay"));
    ASSERT_NE(pay, nullptr);
    EXPECT_EQ(pay->text(), QStringLiteral("รายงานการจ่ายเงินชดเชย"));

    QStringList seen;
    // trigger() does not return until the modal window is closed. The timer is therefore started
    // first and fires inside that window's event loop, where it notes the window and presses its
    // exit button.
    QTimer::singleShot(0, [&] {
        QWidget* payment = QApplication::activeModalWidget();
        seen << (payment ? payment->objectName() + QLatin1Char(' ') + payment->windowTitle() : QStringLiteral("none"));
        if (payment)
            QTest::mouseClick(payment->findChild<QPushButton*>(QStringLiteral("cmdExit")), Qt::LeftButton);
    });
    pay->trigger();
    EXPECT_EQ(seen, QStringList{QStringLiteral("frmReport รายงานการจ่ายเงินชดเชย")});

    // At a unit the item does nothing.
    setUpInstallation(QStringLiteral("10701"), QStringLiteral("8000"));
    // The same menu item is used after the installation has changed, so the check has to happen at
    // the click and not only when the menu is built.
    pay->trigger();
    EXPECT_EQ(WindowRegistry::instance().find(QStringLiteral("frmReport")), nullptr);
    EXPECT_TRUE(boxes().calls().isEmpty());
}

TEST_F(PaymentWindowTest, AClosingThatFailsLeavesEveryRowOpenAndStoresNoTotal)
{
    seedOpenRows();
    const QStringList before = stamps();
    // The last table's stamping fails, after the totals and two tables.
    sql(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE OF ReportDate ON VivirozHistory "
                       "BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
    choose(QStringLiteral("มกราคม"), QStringLiteral("2555"));
    press("cmdAdjust");
    ASSERT_EQ(boxes().calls().size(), 1);
    // Only the fixed opening is compared; the rest of the message is left open.
    EXPECT_TRUE(boxes().last().startsWith(QStringLiteral("ปิดงวดการออกรายงานไม่สำเร็จ ข้อมูลไม่มีการเปลี่ยนแปลง")));
    EXPECT_EQ(boxes().calls().last().flags, Msg::OKOnly | Msg::Critical);
    // The totals and the stamps of the first two tables were written before the trigger refused.
    // They must be rolled back with the rest, or the same rows would be counted again at the next
    // try.
    EXPECT_TRUE(summaryRows().isEmpty());
    EXPECT_EQ(stamps(), before);
}

TEST_F(PaymentWindowTest, ResetsChangeOnlyTheExportMarksAndTwiceIsOnce)
{
    seedOpenRows();
    const QSqlDatabase control = controlDb();
    // The elderly records live in the control database, in tables that partly share their names
    // with the school tables of the main one. Both databases are therefore watched in this test.
    Db::exec(control, QStringLiteral("INSERT INTO GeneralHistory (PID, ExportFlag) VALUES ('3100100000015', 2)"));
    Db::exec(control, QStringLiteral("INSERT INTO GeneralHistoryInsert (PID, ExportFlag, EditPerson) "
                                     "VALUES ('3100100000015', 1, 'นางสาว ก')"));
    Db::exec(control, QStringLiteral("INSERT INTO ToothExamination (PID, ExportFlag) VALUES ('3100100000015', 4)"));
    const QStringList controlBefore = dump(control);

    // The school reset: no question, its message, the three marks at 0.
    press("cmdReExport");
    EXPECT_EQ(boxes().prompts(), QStringList{kResetDone});
    EXPECT_EQ(boxes().calls().last().flags, Msg::OKOnly | Msg::Information);
    EXPECT_EQ(boxes().calls().last().title, Msg::programTitle());
    // The school reset must not touch the tables of the same name in the control database.
    EXPECT_EQ(dump(control), controlBefore);
    for (const char* table : {"GeneralHistory", "ToothExamination", "VivirozHistory"})
        EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM %1 WHERE ExportFlag <> 0").arg(QLatin1String(table))).toInt(), 0);
    const QStringList mainOnce = dump(mainDb());
    press("cmdReExport");
    // A second press changes nothing, so pressing the button again by mistake does no harm.
    EXPECT_EQ(dump(mainDb()), mainOnce);

    // The elderly reset: the same message; the marks of the elderly tables
    // and the recorder of the last correction.
    boxes().clear();
    press("Command2");
    EXPECT_EQ(boxes().prompts(), QStringList{kResetDone});
    // The elderly reset in turn leaves the main database as the school reset left it.
    EXPECT_EQ(dump(mainDb()), mainOnce);
    const QStringList controlOnce = dump(control);
    // The recorder becomes the text "0", not a number and not NULL. typeof() tells text from
    // number, and a NULL in any part would make the whole joined value NULL.
    EXPECT_EQ(Db::scalar(control, QStringLiteral("SELECT ExportFlag || '/' || EditPerson || '/' || typeof(EditPerson) "
                                                 "FROM GeneralHistoryInsert"))->toString(),
              QStringLiteral("0/0/text"));
    EXPECT_EQ(Db::scalar(control, QStringLiteral("SELECT sum(ExportFlag) FROM GeneralHistory"))->toInt(), 0);
    EXPECT_EQ(Db::scalar(control, QStringLiteral("SELECT sum(ExportFlag) FROM ToothExamination"))->toInt(), 0);
    press("Command2");
    EXPECT_EQ(dump(control), controlOnce);
}

TEST_F(PaymentWindowTest, ResetsLeaveEveryOtherColumnAlone)
{
    seedOpenRows();
    const QSqlDatabase control = controlDb();
    Db::exec(control, QStringLiteral("INSERT INTO GeneralHistoryInsert (PID, ExportFlag, EditPerson) VALUES ('3100100000015', 1, 'x')"));
    // The columns each reset may write. Leaving them out of the dumps means that any difference
    // that remains is a change to a column the reset has no business with.
    const QStringList schoolMarks{QStringLiteral("GeneralHistory.ExportFlag"), QStringLiteral("ToothExamination.ExportFlag"),
                                  QStringLiteral("VivirozHistory.ExportFlag")};
    const QStringList elderlyMarks{QStringLiteral("GeneralHistory.ExportFlag"), QStringLiteral("ToothExamination.ExportFlag"),
                                   QStringLiteral("GeneralHistoryInsert.ExportFlag"),
                                   QStringLiteral("GeneralHistoryInsert.EditPerson")};
    // Both pictures are taken before either press, so the comparison below also catches one reset
    // writing into the other's database.
    const QStringList mainRest = dump(mainDb(), schoolMarks);
    const QStringList controlRest = dump(control, elderlyMarks);
    press("cmdReExport");
    press("Command2");
    EXPECT_EQ(dump(mainDb(), schoolMarks), mainRest);
    EXPECT_EQ(dump(control, elderlyMarks), controlRest);
}

TEST_F(PaymentWindowTest, ElderlyResetOnAFileWithoutTheElderlyTablesNamesTheMissingOne)
{
    const QSqlDatabase control = controlDb();
    // This table is still there, and its mark of 2 would drop to 0 if the reset began its work
    // before finding the other table missing.
    Db::exec(control, QStringLiteral("INSERT INTO GeneralHistory (PID, ExportFlag) VALUES ('3100100000015', 2)"));
    Db::exec(control, QStringLiteral("DROP TABLE GeneralHistoryInsert"));
    // Taken after the DROP, so that the only change it can show is one made by the button.
    const QStringList before = dump(control);
    press("Command2");
    ASSERT_EQ(boxes().calls().size(), 1);
    EXPECT_TRUE(boxes().last().contains(QStringLiteral("GeneralHistoryInsert"))) << boxes().last().toStdString();
    EXPECT_EQ(boxes().calls().last().flags, Msg::OKOnly | Msg::Critical);
    // All or nothing: with one table missing, the tables that do exist keep their marks.
    EXPECT_EQ(dump(control), before);
}

// The two resets stand side by side: the keyboard stops only at a reset the
// user sees.
TEST_F(PaymentWindowTest, SchoolResetStandsBesideTheElderlyOneAndTabReachesBoth)
{
    sql(QStringLiteral("INSERT INTO VivirozHistory (PatientPID, ExportFlag) VALUES ('1000000000001', 1)"));
    auto* school = control("cmdReExport");
    auto* elderly = control("Command2");
    EXPECT_FALSE(school->geometry().intersects(elderly->geometry()));
    EXPECT_FALSE(school->isHidden());
    // The focus chain is what the Tab key follows, so the two resets must be neighbours in it as
    // well as on the screen.
    EXPECT_EQ(school->nextInFocusChain(), elderly);
    EXPECT_EQ(control<QLineEdit>("txtPeriod")->text(), QStringLiteral("0"));
    // Qt reports a focus widget only for the active window, so the test waits for the activation
    // before it uses the keyboard.
    QApplication::setActiveWindow(window.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    // Starts one stop before the school reset, so that a single Tab must land on it.
    control("Command1")->setFocus(Qt::TabFocusReason);
    QTest::keyClick(window.get(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), school);
    // Space presses the button that has the focus, which shows that it works without the mouse.
    QTest::keyClick(school, Qt::Key_Space);
    EXPECT_EQ(boxes().prompts(), QStringList{kResetDone});
    EXPECT_EQ(value(QStringLiteral("SELECT ExportFlag FROM VivirozHistory")).toInt(), 0);
    // Command1 does nothing.
    boxes().clear();
    press("Command1");
    EXPECT_TRUE(boxes().calls().isEmpty());
    // After a closing from the keyboard the focus stays on its button.
    choose(QStringLiteral("มกราคม"), QStringLiteral("2554"));
    auto* adjust = control("cmdAdjust");
    adjust->setFocus(Qt::TabFocusReason);
    QTest::keyClick(adjust, Qt::Key_Space);
    EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM ProjectSummary")).toInt(), 1);
    // The button must keep the focus through the whole closing, message included, so that the user
    // can go on from there with the keyboard.
    EXPECT_EQ(QApplication::focusWidget(), adjust);
}

TEST_F(PaymentWindowTest, AboutBoxLabelOpensTheWindowModallyAndItOpensTheMapTable)
{
    window.reset();
    QStringList seen;
    // Each modal window blocks the click that opened it, so every next step is put on a timer
    // before that click and runs inside the new window's event loop. The order is: payment window,
    // map window, exit of the map window, exit of the payment window.
    QTimer::singleShot(0, [&] {
        QWidget* payment = QApplication::activeModalWidget();
        ASSERT_NE(payment, nullptr);
        seen << payment->objectName() + (payment->isModal() ? QStringLiteral(" modal") : QString());
        // Its map-table button opens the next window modally on top.
        QTimer::singleShot(0, [&, payment] {
            QWidget* gis = QApplication::activeModalWidget();
            seen << (gis ? gis->objectName() + QStringLiteral(" ") + gis->windowTitle() : QStringLiteral("none"));
            if (gis)
                QTest::mouseClick(gis->findChild<QPushButton*>(QStringLiteral("cmdExit")), Qt::LeftButton);
            // The payment window can only be closed after the map window on top of it has gone.
            // The pointer is captured by value because the enclosing callback may have returned by
            // the time this one runs.
            QTimer::singleShot(0, [payment] {
                QTest::mouseClick(payment->findChild<QPushButton*>(QStringLiteral("cmdExit")), Qt::LeftButton);
            });
        });
        // Returns only when the map window is closed, which the timer started just above takes
        // care of.
        QTest::mouseClick(payment->findChild<QPushButton*>(QStringLiteral("cmdCalculate")), Qt::LeftButton);
    });
    frmAbout about;
    about.show();
    QTest::mouseClick(about.findChild<QLabel*>(QStringLiteral("lblProvincePay")), Qt::LeftButton);
    EXPECT_EQ(seen, (QStringList{QStringLiteral("frmReport modal"), QStringLiteral("frmGIS วิเคราะห์ข้อมูลเพื่อแสดงใน GIS")}));
    // Once closed, the payment window must no longer be found in the registry.
    EXPECT_EQ(WindowRegistry::instance().find(QStringLiteral("frmReport")), nullptr);
}

// A real question box takes the activation from the payment window; after a
// Yes the user goes on from the closing button, not from nowhere (a Shift+Tab
// from no focus lands on the resets).
TEST_F(PaymentWindowTest, AfterAYesTheFocusStaysOnTheClosingButton)
{
    QApplication::setActiveWindow(window.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    choose(QStringLiteral("มกราคม"), QStringLiteral("2554"));
    auto* adjust = control("cmdAdjust");
    adjust->setFocus(Qt::TabFocusReason);
    // This first closing only creates the month's row, so that the next press has to ask its
    // question.
    QTest::keyClick(adjust, Qt::Key_Space);
    ASSERT_EQ(QApplication::focusWidget(), adjust);

    // Each box is a window of its own that takes the activation while it is
    // up, as the real one does.
    QStringList asked;
    // Replaces the fixture's automatic answers with a real window that takes the activation and
    // then closes. Without that step the payment window would never lose its focus and the test
    // would prove nothing.
    Msg::setResponder([&](const Msg::Call& call) {
        asked << call.prompt;
        QWidget box;
        box.show();
        QApplication::setActiveWindow(&box);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&box));
        box.close();
        // The low three bits of the flags hold the set of buttons, and the icon and default button
        // lie above them. Masking lets the closing question be recognised as Yes/No whatever else
        // is set; other boxes get OK.
        return (call.flags & 7) == Msg::YesNo ? int(Msg::Yes) : int(Msg::OK);
    });
    QTest::keyClick(adjust, Qt::Key_Space);
    // The responder refers to the local list above, so it is taken out as soon as the press is
    // done.
    Msg::resetResponder();
    // Two boxes were shown: the question about the existing month and the report of the finished
    // closing.
    ASSERT_EQ(asked.size(), 2);
    EXPECT_EQ(asked.first(), kAgain);
    // The activation is given back by hand, since the test boxes took it. The window should then
    // return the focus to the control that had it before.
    QApplication::setActiveWindow(window.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    EXPECT_EQ(QApplication::focusWidget(), adjust);
}
