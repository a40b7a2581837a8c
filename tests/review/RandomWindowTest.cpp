/*
 * Drives the random draw window through its real controls against a test database: choose a unit,
 * month and percentage, draw, save, print. The fixture replaces the window's random source with
 * m_numbers, so each test knows which teeth are drawn from the list seedMay sets up. A draw fills
 * the grid and unlocks the save; a save writes AuditSummary, AuditCheck and Random_Cup together
 * and unlocks the print, which reads the stored rows. Results are read back from the grid, the
 * button states, the recorded message boxes and the tables.
 */
#include "ReviewFixture.h"

#include "review/RegisterReviewWindows.h"
#include "review/frmRandom.h"
#include "shell/MDIfrmNewMenu.h"
#include "shell/RegisterShellWindows.h"
#include "shell/ReviewGrid.h"
#include "shell/WindowRegistry.h"
#include "shell/frmReportS.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

namespace {

const QString kWarn = QStringLiteral("คำเตือน");
const QString kStoredShown = QStringLiteral("พบข้อมูลของการสุ่มที่ได้บันทึกไว้ก่อนแล้ว");
// The messages are compared character for character, trailing blanks included, so do not trim or
// tidy these texts.
const QString kSaved = QStringLiteral("บันทึกข้อมูลการสุ่มเพื่อการตรวจสอบเข้าฐานแรียบร้อยแล้ว           ");
const QString kPercent = QStringLiteral("กรุณากรอกร้อยละของข้อมูลที่ต้องการสุ่มตรวจสอบ      ");
const QString kNoData = QStringLiteral("ไม่พบข้อมูลการเคลือบหลุมร่องฟันในช่วงเวลาที่ท่านต้องการ     ");

// Finds a control by its object name. A missing one is reported by name before the null pointer
// goes back to the caller.
template <typename T>
T* child(QWidget* w, const char* name)
{
    T* c = w->findChild<T*>(QLatin1String(name));
    EXPECT_NE(c, nullptr) << name;
    return c;
}

using Boxes = QList<std::pair<QString, QString>>;
using Rows = QList<QStringList>;

} // namespace

class RandomWindowTest : public ReviewFixture {
protected:
    void SetUp() override
    {
        ReviewFixture::SetUp();
        setUpInstallation(QStringLiteral("8000X"), QStringLiteral("8000"));
        // Start from an empty registry, so that the windows opened here come from the registration
        // on the next line and not from an earlier test.
        WindowRegistry::instance().clear();
        registerReviewWindows();
        // Each source made here reads on from the shared m_next, so a second draw in one test
        // continues where the first stopped. A test that draws again from the start has to reset
        // m_next. at() throws when the window asks for more numbers than the test supplied.
        frmRandom::setSourceFactory([this] {
            return [this] { return m_numbers.at(m_next++); };
        });
    }
    void TearDown() override
    {
        // Both hooks are static and outlast the test. The source factory holds this fixture and
        // the show hook holds locals of a test body that has already returned, so they are cleared
        // before the windows are closed.
        frmRandom::setSourceFactory({});
        frmReportS::setShowHook({});
        WindowRegistry::instance().closeAll();
        WindowRegistry::instance().clear();
        ReviewFixture::TearDown();
    }

    // A pupil with its contact data and sealed teeth of unit 10701.
    void contact(const char* pid, const char* name, const char* phone)
    {
        sql(QStringLiteral("INSERT INTO GeneralHistory (PID, Cup_Code, ExamDate, PatientName, School, S_Tel, ParentName, "
                           "PatientPhone, FlagDelete) VALUES (?, '10701', '2011-05-02', ?, 'วัดเกาะ', '075-123456', "
                           "'นายพ่อ', ?, '1')"),
            {pid, QString::fromUtf8(name), phone});
    }
    // The defaults describe a tooth that belongs in the draw. A history of 3 marks it withdrawn
    // and a flag of 0 marks it deleted.
    void tooth(const char* pid, const char* date, const char* tooth, const char* cup = "10701",
               const char* history = "1", const char* flag = "1")
    {
        sql(QStringLiteral("INSERT INTO VivirozHistory (PatientPID, Cup_Code, VivirozDate, ToothNumber, VivirozHistory, "
                           "ClinicName, FlagDelete) VALUES (?, ?, ?, ?, ?, 'รพ.สต.บ้านนา', ?)"),
            {pid, cup, date, tooth, history, flag});
    }
    // Five live teeth of May 2011, newest first as listed: 31 May (2),
    // 20 May, 4 May (2, the later-recorded one second); around them a
    // withdrawn one, a deleted one and another unit's and month's.
    void seedMay()
    {
        contact("1100000000011", "ด.ช. หนึ่ง", "0812345678");
        contact("1100000000022", "ด.ญ. สอง", "075123456");
        // This older contact row is inserted after the newer one, so taking the last inserted row
        // would show the wrong name. The tests expect the name of the 2011 record.
        sql(QStringLiteral("INSERT INTO GeneralHistory (PID, Cup_Code, ExamDate, PatientName, FlagDelete) "
                           "VALUES ('1100000000011', '10701', '2010-05-02', 'ชื่อเก่า', '1')"));
        // As listed, positions 0 to 4 hold teeth 16 and 36 of 31 May, 26 of 20 May, then 16 and 26
        // of 4 May. Teeth of the same day keep the order of these inserts, so moving a line
        // changes what a scripted number draws.
        tooth("1100000000022", "2011-05-04", "16");
        tooth("1100000000011", "2011-05-31", "16");
        tooth("1100000000011", "2011-05-20", "26");
        tooth("1100000000022", "2011-05-04", "26");
        tooth("1100000000011", "2011-05-31", "36");
        tooth("1100000000011", "2011-05-10", "46", "10701", "3");
        tooth("1100000000011", "2011-05-11", "47", "10701", "1", "0");
        tooth("1100000000022", "2011-05-12", "36", "10702");
        tooth("1100000000022", "2011-06-01", "36");
    }

    QWidget* open() { return WindowRegistry::instance().open(QStringLiteral("frmRandom")); }
    // Returns the message boxes shown since the last call and forgets them, so each check covers
    // just the clicks before it.
    Boxes takeBoxes()
    {
        Boxes out;
        for (const Msg::Call& call : boxes().calls())
            out.append({call.prompt, call.title});
        boxes().clear();
        return out;
    }
    // unit is an index in the list, month counts from 1 and year is Buddhist era text. The
    // percentage is typed key by key after clearing the field, which opens with 10 in it.
    void choose(QWidget* w, int unit, int month, const char* year, const char* percent = "10")
    {
        child<QComboBox>(w, "cmbCUP")->setCurrentIndex(unit);
        child<QComboBox>(w, "cmbStartMonth")->setCurrentIndex(month - 1);
        auto* years = child<QComboBox>(w, "cmbStartYear");
        years->setCurrentIndex(years->findText(QLatin1String(year)));
        auto* box = child<QLineEdit>(w, "txtPercent");
        box->clear();
        QTest::keyClicks(box, QLatin1String(percent));
    }
    void click(QWidget* w, const char* name) { QTest::mouseClick(child<QPushButton>(w, name), Qt::LeftButton); }
    // isEnabledTo leaves the state of the window itself out of the answer, so the result reflects
    // the button and what lies between it and the window.
    bool enabled(QWidget* w, const char* name) { return child<QPushButton>(w, name)->isEnabledTo(w); }
    // Skips the header row and the narrow first column, so index 0 of a row is the running number
    // and index 9 the date.
    Rows gridRows(QWidget* w)
    {
        auto* grid = child<ReviewGrid>(w, "MSFlexGridRandom");
        Rows out;
        for (int r = 1; r < grid->Rows(); ++r) {
            QStringList row;
            for (int c = 1; c < grid->Cols(); ++c)
                row << grid->TextMatrix(r, c);
            out << row;
        }
        return out;
    }
    Rows table(const QString& query)
    {
        QSqlQuery q(mainDb());
        EXPECT_TRUE(q.exec(query)) << query.toStdString();
        Rows out;
        while (q.next()) {
            QStringList row;
            // Null gets its own text, because toString would turn it into the same empty string as
            // a stored blank.
            for (int i = 0; i < q.record().count(); ++i)
                row << (q.value(i).isNull() ? QStringLiteral("<null>") : q.value(i).toString());
            out << row;
        }
        return out;
    }
    // The text is appended to the query as it stands, so it may carry a WHERE clause after the
    // table name.
    qint64 count(const char* t) { return value(QStringLiteral("SELECT count(*) FROM ") + QLatin1String(t)).toLongLong(); }

    std::vector<double> m_numbers;
    size_t m_next = 0;
};

TEST_F(RandomWindowTest, OpensWithItsControlsAndNothingChosen)
{
    // A database that lacks the stored-draw table: the window makes it.
    sql(QStringLiteral("DROP TABLE Random_Cup"));
    EXPECT_EQ(count("sqlite_master WHERE name = 'Random_Cup'"), 0);
    QWidget* w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("สุ่มตรวจสอบข้อมูล"));
    auto* cup = child<QComboBox>(w, "cmbCUP");
    ASSERT_EQ(cup->count(), 4);
    EXPECT_EQ(cup->itemText(3), QStringLiteral("สำนักงานสาธารณสุขจังหวัด"));
    EXPECT_EQ(cup->currentIndex(), -1);
    for (const char* name : {"cmbCUP", "cmbStartMonth", "cmbStartYear"}) {
        EXPECT_FALSE(child<QComboBox>(w, name)->isEditable()) << name;
        EXPECT_EQ(child<QComboBox>(w, name)->currentIndex(), -1) << name;
    }
    EXPECT_EQ(child<QComboBox>(w, "cmbStartMonth")->itemText(6), QStringLiteral("กรกฏาคม"));
    // This window draws for a single month, so the range controls exist but stay hidden.
    EXPECT_TRUE(child<QCheckBox>(w, "chkDuration")->isHidden());
    EXPECT_TRUE(child<QGroupBox>(w, "fraToTime")->isHidden());
    EXPECT_EQ(child<QLineEdit>(w, "txtPercent")->text(), QStringLiteral("10"));
    EXPECT_TRUE(child<QLineEdit>(w, "txtTotalTeeth")->text().isEmpty());
    // With nothing drawn there is nothing to save, and with nothing stored there is nothing to
    // print; checking is the one way forward.
    EXPECT_FALSE(enabled(w, "cmdRandomSave"));
    EXPECT_FALSE(enabled(w, "cmdRandom"));
    EXPECT_TRUE(enabled(w, "cmdCheck"));
    auto* grid = child<ReviewGrid>(w, "MSFlexGridRandom");
    ASSERT_EQ(grid->Cols(), 11);
    QStringList headers;
    QList<int> widths;
    for (int c = 0; c < 11; ++c) {
        headers << grid->TextMatrix(0, c);
        widths << grid->gridModel()->widthTwips(c);
    }
    EXPECT_EQ(headers, (QStringList{"", "ลำดับ", "PID", "ชื่อนักเรียน", "ซี่ฟัน", "โรงเรียน", "โทรศัพท์(โรงเรียน)",
                                    "ผู้ปกครอง", "โทรศัพท์", "หน่วยบริการ", "วันที่เคลือบ"}));
    EXPECT_EQ(widths, (QList<int>{100, 500, 1750, 1500, 800, 1400, 1300, 1300, 1300, 1300, 1600}));
    EXPECT_EQ(table("SELECT name, type FROM pragma_table_info('Random_Cup') ORDER BY cid"),
              (Rows{{"ID", "INTEGER"}, {"PatientPID", "TEXT"}, {"ToothNumber", "TEXT"}, {"ClinicName", "TEXT"},
                    {"PatientName", "TEXT"}, {"School", "TEXT"}, {"S_Tel", "TEXT"}, {"ParentName", "TEXT"},
                    {"PatientPhone", "TEXT"}, {"VivirozDate", "TEXT"}, {"Cup_Code", "TEXT"}, {"FlagDelete", "TEXT"}}));
}

TEST_F(RandomWindowTest, DrawThenSaveStoresTheThreeTablesAndASecondDrawShowsTheStoredRows)
{
    seedMay();
    QWidget* w = open();
    choose(w, 0, 5, "2554", "40"); // 40 % of 5 teeth: 2
    // 0.9 x 5 is 4.5 and 0.1 x 5 is 0.5, cut down to 4 and 0. The grid lists them in ascending
    // order, so the tooth of 31 May comes first.
    m_numbers = {0.9, 0.1};         // positions 4, then 0
    click(w, "cmdCheck");
    EXPECT_EQ(takeBoxes(), Boxes{});
    EXPECT_EQ(child<QLineEdit>(w, "txtTotalTeeth")->text(), QStringLiteral("5"));
    EXPECT_EQ(child<QLineEdit>(w, "txtRandomCase")->text(), QStringLiteral("2"));
    // Phones pass through the digit mask: 0812345678 loses its leading zero and fills nine places,
    // while 075123456 keeps eight digits and gets a 0 in front.
    const Rows drawn = {
        {"1", "1-1000-00000-01-1", "ด.ช. หนึ่ง", "16", "วัดเกาะ", "075-123456", "นายพ่อ", "8-1234-5678",
         "รพ.สต.บ้านนา", "31 พฤษภาคม 2554"},
        {"2", "1-1000-00000-02-2", "ด.ญ. สอง", "26", "วัดเกาะ", "075-123456", "นายพ่อ", "0-7512-3456",
         "รพ.สต.บ้านนา", "4 พฤษภาคม 2554"},
    };
    EXPECT_EQ(gridRows(w), drawn);
    EXPECT_TRUE(enabled(w, "cmdRandomSave"));
    EXPECT_FALSE(enabled(w, "cmdRandom"));

    click(w, "cmdRandomSave");
    EXPECT_EQ(takeBoxes(), (Boxes{{kSaved, QStringLiteral("สุ่มข้อมูล")}}));
    EXPECT_FALSE(enabled(w, "cmdRandomSave"));
    EXPECT_TRUE(enabled(w, "cmdRandom"));
    // Month and year are stored as text, without a leading zero and in the Gregorian calendar,
    // although the box shows 2554. Result and AuditDate stay null at this stage.
    EXPECT_EQ(table("SELECT Cup_Code, PID, ToothNumber, Result, AuditDate, month_Random, year_Random, "
                    "typeof(month_Random), typeof(year_Random) FROM AuditSummary ORDER BY ID"),
              (Rows{{"10701", "1100000000011", "16", "<null>", "<null>", "5", "2011", "text", "text"},
                    {"10701", "1100000000022", "26", "<null>", "<null>", "5", "2011", "text", "text"}}));
    EXPECT_EQ(table("SELECT Cup_Code, Month_Audit, Month_Name, Year_Audit, TotalCase, TotalPass, typeof(Month_Audit), "
                    "typeof(Year_Audit) FROM AuditCheck"),
              (Rows{{"10701", "5", "พฤษภาคม", "2011", "2", "<null>", "text", "text"}}));
    // Random_Cup holds the phone as masked for the grid, but the PID as plain digits and the date
    // in ISO form.
    EXPECT_EQ(table("SELECT Cup_Code, PatientPID, ToothNumber, ClinicName, PatientName, School, S_Tel, ParentName, "
                    "PatientPhone, VivirozDate, FlagDelete FROM Random_Cup ORDER BY ID"),
              (Rows{{"10701", "1100000000011", "16", "รพ.สต.บ้านนา", "ด.ช. หนึ่ง", "วัดเกาะ", "075-123456", "นายพ่อ",
                     "8-1234-5678", "2011-05-31", "1"},
                    {"10701", "1100000000022", "26", "รพ.สต.บ้านนา", "ด.ญ. สอง", "วัดเกาะ", "075-123456", "นายพ่อ",
                     "0-7512-3456", "2011-05-04", "1"}}));
    // The save must not leave the chosen unit's code in the installation's own CupCode.
    EXPECT_EQ(CupCode, QStringLiteral("8000X"));

    // Drawing the month again shows what was stored and draws nothing.
    m_numbers.clear();
    m_next = 0;
    click(w, "cmdCheck");
    EXPECT_EQ(takeBoxes(), (Boxes{{kStoredShown, QStringLiteral("ข้อมูลการสุ่ม")}}));
    EXPECT_EQ(gridRows(w), drawn);
    EXPECT_FALSE(enabled(w, "cmdRandomSave"));
    EXPECT_TRUE(enabled(w, "cmdRandom"));
    EXPECT_EQ(count("AuditSummary"), 2);
}

TEST_F(RandomWindowTest, AMonthWhoseHeaderExistsIsRefusedAndNothingIsWritten)
{
    seedMay();
    // A header without stored rows. The draw looks for stored rows and finds none, so it goes
    // ahead; the save looks for the header and refuses.
    sql(QStringLiteral("INSERT INTO AuditCheck (Cup_Code, Month_Audit, Month_Name, Year_Audit, TotalCase) "
                       "VALUES ('10701', '5', 'พฤษภาคม', '2011', 0)"));
    QWidget* w = open();
    choose(w, 0, 5, "2554", "100");
    m_numbers = {0.1, 0.3, 0.5, 0.7, 0.9};
    click(w, "cmdCheck");
    EXPECT_EQ(takeBoxes(), Boxes{}); // no stored rows: a fresh draw
    EXPECT_EQ(gridRows(w).size(), 5);
    click(w, "cmdRandomSave");
    EXPECT_EQ(takeBoxes(),
              (Boxes{{QStringLiteral("ข้อมูลที่ได้จากการสุ่มตัวอย่างประจำเดือนพฤษภาคมปี 2554 มีในฐานข้อมูลแล้ว    "), kWarn}}));
    EXPECT_EQ(count("AuditSummary"), 0);
    EXPECT_EQ(count("Random_Cup"), 0);
    EXPECT_EQ(count("AuditCheck"), 1);
    EXPECT_FALSE(enabled(w, "cmdRandomSave"));
    // Printing is unlocked even though the save was refused, since the month counts as already
    // stored.
    EXPECT_TRUE(enabled(w, "cmdRandom"));
}

TEST_F(RandomWindowTest, SaveAndPrintKeepTheDrawsUnitAndMonthWhateverTheBoxesShowLater)
{
    contact("1100000000011", "ด.ช. หนึ่ง", "0812345678");
    tooth("1100000000011", "2011-07-15 10:20:00", "16");
    tooth("1100000000011", "2011-07-15", "26");
    tooth("1100000000011", "2012-06-03", "36", "10702"); // what the boxes show at the save
    QWidget* w = open();
    choose(w, 0, 7, "2554", "100");
    // 0.7 x 2 gives position 1 and 0.2 x 2 position 0. As text, the date with a time sorts above
    // the bare date, so tooth 16 is listed first.
    m_numbers = {0.7, 0.2};
    click(w, "cmdCheck");
    ASSERT_EQ(gridRows(w).size(), 2);
    // The date column spells July differently from the month list. The header and the report below
    // take the list's spelling, so the two texts must not be merged.
    EXPECT_EQ(gridRows(w).at(0).at(9), QStringLiteral("15 กรกฎาคม 2554"));
    // Moves the boxes to unit 10702 and June 2012, which has a tooth of its own. A save that read
    // the boxes again would write that unit and month.
    choose(w, 1, 6, "2555", "100");
    click(w, "cmdRandomSave");
    EXPECT_EQ(takeBoxes(), (Boxes{{kSaved, QStringLiteral("สุ่มข้อมูล")}}));
    EXPECT_EQ(table("SELECT Cup_Code, Month_Audit, Month_Name, Year_Audit, TotalCase FROM AuditCheck"),
              (Rows{{"10701", "7", "กรกฏาคม", "2011", "2"}}));
    EXPECT_EQ(table("SELECT DISTINCT Cup_Code, month_Random, year_Random FROM AuditSummary"),
              (Rows{{"10701", "7", "2011"}}));
    // The time of day is cut off before the date is stored.
    EXPECT_EQ(table("SELECT Cup_Code, ToothNumber, VivirozDate FROM Random_Cup ORDER BY ID"),
              (Rows{{"10701", "16", "2011-07-15"}, {"10701", "26", "2011-07-15"}}));

    bool shown = false;
    // The hook receives the preview when it would be shown. An ASSERT in here leaves just the
    // lambda, so shown is set first and checked after the click.
    frmReportS::setShowHook([&](frmReportS& preview) {
        shown = true;
        EXPECT_EQ(preview.windowTitle(), QStringLiteral("ข้อมูลการสุ่มตรวจสอบ"));
        ASSERT_TRUE(preview.Report);
        const Rpt::Report& report = *preview.Report;
        EXPECT_EQ(report.parameter(1).toString(), QStringLiteral("กรกฏาคม"));
        EXPECT_EQ(report.parameter(2).toString(), QStringLiteral("2554"));
        EXPECT_EQ(report.parameter(3).toString(), QStringLiteral("โรงพยาบาลบ้านนาเดิม"));
        ASSERT_EQ(report.rowCount(), 2);
        EXPECT_EQ(report.value(0, QStringLiteral("ToothNumber")).toString(), QStringLiteral("16"));
        EXPECT_EQ(report.value(1, QStringLiteral("PatientPID")).toString(), QStringLiteral("1100000000011"));
        EXPECT_EQ(report.value(1, QStringLiteral("PatientPhone")).toString(), QStringLiteral("8-1234-5678"));
        EXPECT_GE(preview.pageCount(), 1);
    });
    click(w, "cmdRandom");
    EXPECT_TRUE(shown);
}

TEST_F(RandomWindowTest, APrintWhoseRowsCannotBeReadSaysSoInsteadOfAnEmptyPreview)
{
    seedMay();
    QWidget* w = open();
    choose(w, 0, 5, "2554", "100");
    m_numbers = {0.1, 0.3, 0.5, 0.7, 0.9};
    click(w, "cmdCheck");
    click(w, "cmdRandomSave");
    takeBoxes();
    // Removing the table after the save makes the report's query fail while the print button is
    // still enabled.
    sql(QStringLiteral("DROP TABLE Random_Cup"));
    bool shown = false;
    frmReportS::setShowHook([&](frmReportS&) { shown = true; });
    click(w, "cmdRandom");
    EXPECT_FALSE(shown);
    const Boxes said = takeBoxes();
    ASSERT_EQ(said.size(), 1);
    EXPECT_TRUE(said.at(0).first.startsWith(QStringLiteral("ไม่สามารถพิมพ์รายงานได้"))) << said.at(0).first.toStdString();
}

TEST_F(RandomWindowTest, AFailureMidSaveLeavesTheTablesUnchangedAndTheDrawReadyToSaveAgain)
{
    seedMay();
    QWidget* w = open();
    choose(w, 0, 5, "2554", "100");
    m_numbers = {0.1, 0.3, 0.5, 0.7, 0.9};
    click(w, "cmdCheck");
    // The stored-draw rows are written last: refuse the second one.
    sql(QStringLiteral("CREATE TRIGGER FailSave BEFORE INSERT ON Random_Cup "
                       "WHEN (SELECT count(*) FROM Random_Cup) >= 1 BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
    click(w, "cmdRandomSave");
    const Boxes shown = takeBoxes();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown.at(0).first.startsWith(QStringLiteral("ไม่สามารถบันทึกข้อมูลการสุ่มได้"))) << shown.at(0).first.toStdString();
    EXPECT_EQ(count("AuditSummary"), 0);
    EXPECT_EQ(count("AuditCheck"), 0);
    EXPECT_EQ(count("Random_Cup"), 0);
    EXPECT_EQ(gridRows(w).size(), 5);
    EXPECT_TRUE(enabled(w, "cmdRandomSave"));
    EXPECT_FALSE(enabled(w, "cmdRandom"));

    sql(QStringLiteral("DROP TRIGGER FailSave"));
    // No numbers are left, so this save has to use the draw still in the grid.
    click(w, "cmdRandomSave");
    EXPECT_EQ(takeBoxes(), (Boxes{{kSaved, QStringLiteral("สุ่มข้อมูล")}}));
    EXPECT_EQ(count("AuditSummary"), 5);
    EXPECT_EQ(count("Random_Cup"), 5);
}

TEST_F(RandomWindowTest, ARowWithoutCitizenIdIsLeftOutAndTheHeaderCountsTheRowsShown)
{
    seedMay();
    tooth("", "2011-05-25", "17");
    tooth("  ", "2011-05-26", "27");
    QWidget* w = open();
    choose(w, 0, 5, "2554", "100");
    // Scaled by 7 these give positions 0 to 6, so both teeth without an id are certain to be
    // drawn.
    m_numbers = {0.0, 0.15, 0.3, 0.45, 0.6, 0.75, 0.9};
    click(w, "cmdCheck");
    // The field shows the sample size of 7, while the grid, the header and the stored rows count
    // the 5 teeth left after the two blanks are dropped.
    EXPECT_EQ(child<QLineEdit>(w, "txtRandomCase")->text(), QStringLiteral("7"));
    const Rows rows = gridRows(w);
    ASSERT_EQ(rows.size(), 5);
    // The dropped teeth sit at positions 2 and 3, in the middle of the list, yet the running
    // numbers have no gap.
    for (int i = 0; i < rows.size(); ++i)
        EXPECT_EQ(rows.at(i).at(0), QString::number(i + 1));
    click(w, "cmdRandomSave");
    EXPECT_EQ(value(QStringLiteral("SELECT TotalCase FROM AuditCheck")).toInt(), 5);
    EXPECT_EQ(count("AuditSummary"), 5);
    EXPECT_EQ(count("Random_Cup"), 5);
}

TEST_F(RandomWindowTest, ChoicesAndPercentagesAreRefusedBeforeAnythingIsDrawn)
{
    seedMay();
    QWidget* w = open();
    // The choices are checked in the order unit, month, year, percentage, and the first one
    // missing gives the only message. Each step below fills in one more choice.
    click(w, "cmdCheck");
    EXPECT_EQ(takeBoxes(), (Boxes{{QStringLiteral("กรุณาเลือก CUP ที่ต้องการสุ่มตัวอย่างข้อมูล                "), kWarn}}));
    child<QComboBox>(w, "cmbCUP")->setCurrentIndex(0);
    click(w, "cmdCheck");
    EXPECT_EQ(takeBoxes(),
              (Boxes{{QStringLiteral("กรุณาเลือกเดือนเริ่มต้นที่ต้องการตรวจสอบข้อมูล        "), kWarn}}));
    child<QComboBox>(w, "cmbStartMonth")->setCurrentIndex(4);
    click(w, "cmdCheck");
    EXPECT_EQ(takeBoxes(), (Boxes{{QStringLiteral("กรุณาเลือกปีเริ่มต้นที่ต้องการตรวจสอบข้อมูล        "), kWarn}}));

    const std::vector<std::pair<const char*, QString>> percents = {
        {"", kPercent}, {"abc", kPercent}, {"0", kPercent}, {"-10", kPercent}, {"150", RandomDraw::above100Message()}};
    // hasFocus is true only in an active window, so this test has to show and activate it.
    w->show();
    QApplication::setActiveWindow(w);
    for (const auto& [text, message] : percents) {
        choose(w, 0, 5, "2554", text);
        // Focus is moved away first, so finding it in the percentage field shows that the refusal
        // put it there.
        child<QPushButton>(w, "cmdCheck")->setFocus();
        click(w, "cmdCheck");
        EXPECT_EQ(takeBoxes(), (Boxes{{message, kWarn}})) << text;
        EXPECT_TRUE(child<QLineEdit>(w, "txtPercent")->hasFocus()) << text;
        EXPECT_TRUE(gridRows(w).isEmpty());
        EXPECT_FALSE(enabled(w, "cmdRandomSave"));
    }
    EXPECT_TRUE(RandomDraw::above100Message().contains(QStringLiteral("100")));
}

TEST_F(RandomWindowTest, NoSealedToothOrASampleOfNoneCannotBeSaved)
{
    seedMay();
    QWidget* w = open();
    choose(w, 3, 5, "2554"); // the office itself
    click(w, "cmdCheck");
    EXPECT_EQ(takeBoxes(), (Boxes{{kNoData, QStringLiteral("ไม่พบข้อมูล")}}));
    EXPECT_FALSE(enabled(w, "cmdRandomSave"));
    EXPECT_FALSE(enabled(w, "cmdRandom"));

    // 5 % of 5 is 0.25. The draw succeeds without a message, but an empty sample must not unlock
    // the save, or the month would get a header with no teeth.
    choose(w, 0, 5, "2554", "5"); // 5 % of 5 teeth rounds to none
    click(w, "cmdCheck");
    EXPECT_EQ(takeBoxes(), Boxes{});
    EXPECT_EQ(child<QLineEdit>(w, "txtRandomCase")->text(), QStringLiteral("0"));
    EXPECT_TRUE(gridRows(w).isEmpty());
    EXPECT_FALSE(enabled(w, "cmdRandomSave"));
    EXPECT_EQ(count("AuditCheck"), 0);
}

TEST_F(RandomWindowTest, CommandOnlyAtAnOffice)
{
    // SetUp has registered the review windows already, so the registry is emptied before both sets
    // are registered.
    WindowRegistry::instance().clear();
    registerShellWindows();
    registerReviewWindows();
    // The same menu command runs at an ordinary unit and at an office. The installation is set
    // before the menu window is built, and closing the windows after each pass keeps one pass from
    // affecting the next.
    for (const bool office : {false, true}) {
        if (office)
            setUpInstallation(QStringLiteral("8000X"), QStringLiteral("8000"));
        else
            setUpInstallation();
        MDIfrmNewMenu window;
        window.xMenu1_ItemClick(QStringLiteral("keyRandom"));
        EXPECT_EQ(WindowRegistry::instance().find(QStringLiteral("frmRandom")) != nullptr, office);
        WindowRegistry::instance().closeAll();
    }
}
