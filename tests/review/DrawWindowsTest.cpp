// The retention check's unit draw and the province draw, opened from their
// menu items: draw with scripted numbers, save, request again, print.
#include "ReviewFixture.h"

#include "platform/NumberFormat.h"
#include "review/RegisterReviewWindows.h"
#include "review/frmHeadQuaterRandom.h"
#include "review/frmRandom.h"
#include "shell/MDIfrmNewMenu.h"
#include "shell/RegisterShellWindows.h"
#include "shell/ReviewGrid.h"
#include "shell/WindowRegistry.h"
#include "shell/frmReportS.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

namespace {

const QString kWarn = QStringLiteral("คำเตือน");
const QString kStoredShown = QStringLiteral("พบข้อมูลของการสุ่มที่ได้บันทึกไว้ก่อนแล้ว");
// The trailing spaces here and in the texts below are part of the messages and are compared
// exactly.
const QString kSaved = QStringLiteral("บันทึกข้อมูลการสุ่มเพื่อการตรวจสอบเข้าฐานแรียบร้อยแล้ว           ");
const QString kPercent = QStringLiteral("กรุณากรอกร้อยละของข้อมูลที่ต้องการสุ่มตรวจสอบ      ");
const QString kNoMonth = QStringLiteral("กรุณาเลือกเดือนเริ่มต้นที่ต้องการตรวจสอบข้อมูล        ");
const QString kNoYear = QStringLiteral("กรุณาเลือกปีเริ่มต้นที่ต้องการตรวจสอบข้อมูล        ");
const QString kNoProvince = QStringLiteral("กรุณาเลือกจังหวัดที่ต้องการสุ่มตัวอย่างข้อมูล                ");

// A missing control is recorded as a failure under its name, and the null pointer is returned to
// the caller.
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

class DrawWindowsTest : public ReviewFixture {
protected:
    // The installation is an office, 8000X in province 8000, because the two menu items open
    // nothing elsewhere. The number sources are replaced before any window exists, so no draw in
    // these tests depends on chance.
    void SetUp() override
    {
        ReviewFixture::SetUp();
        setUpInstallation(QStringLiteral("8000X"), QStringLiteral("8000"));
        WindowRegistry::instance().clear();
        registerShellWindows();
        registerReviewWindows();
        // Both windows read from the same list through m_next. Reading past the end makes at()
        // throw, so a draw that asks for more numbers than the test supplied cannot go unnoticed.
        const auto scripted = [this] { return RandomDraw::Source([this] { return m_numbers.at(m_next++); }); };
        frmRandom::setSourceFactory(scripted);
        frmHeadQuaterRandom::setSourceFactory(scripted);
    }
    void TearDown() override
    {
        // The factories hold a pointer to this fixture object, which is destroyed after the test,
        // so they are removed before anything else. Windows are closed before the menu window that
        // opened them is destroyed.
        frmRandom::setSourceFactory({});
        frmHeadQuaterRandom::setSourceFactory({});
        frmReportS::setShowHook({});
        WindowRegistry::instance().closeAll();
        WindowRegistry::instance().clear();
        m_menu.reset();
        ReviewFixture::TearDown();
    }

    // Adds the personal data that a drawn tooth is shown with. School, school telephone and parent
    // are the same for everyone, so tests tell people apart by name, gender and phone.
    void contact(const char* pid, const char* name, const char* gender, const char* phone, const char* cup = "10701")
    {
        sql(QStringLiteral("INSERT INTO GeneralHistory (PID, Cup_Code, ExamDate, PatientName, PatientGender, School, "
                           "S_Tel, ParentName, PatientPhone, FlagDelete) VALUES (?, ?, '2011-05-02', ?, ?, 'วัดเกาะ', "
                           "'075-123456', 'นายพ่อ', ?, '1')"),
            {pid, cup, QString::fromUtf8(name), gender, phone});
    }
    // Adds one tooth that can be drawn. The date decides the month it belongs to and the unit code
    // decides the province.
    void tooth(const char* pid, const char* date, const char* tooth, const char* cup = "10701")
    {
        sql(QStringLiteral("INSERT INTO VivirozHistory (PatientPID, Cup_Code, VivirozDate, ToothNumber, VivirozHistory, "
                           "ClinicName, FlagDelete) VALUES (?, ?, ?, ?, '1', 'รพ.สต.บ้านนา', '1')"),
            {pid, cup, date, tooth});
    }
    // May 2011 in province 8000: a boy (unit 10701), a girl (10702), a pupil
    // of no known gender (10703) and a tooth without an ID; province 9000
    // has one tooth, June one more.
    void seedProvince()
    {
        // The three contacts cover the three name forms of the province draw: M gives the prefix
        // ดช., F gives ดญ., and an empty gender gives none. Their phones cover ten digits, nine
        // digits and no number.
        contact("1100000000011", "หนึ่ง", "M", "0812345678");
        contact("1100000000022", "สอง", "F", "075123456", "10702");
        contact("1100000000033", "สาม", "", "", "10703");
        tooth("1100000000011", "2011-05-31", "16");
        tooth("1100000000022", "2011-05-20", "26", "10702");
        tooth("1100000000033", "2011-05-10", "36", "10703");
        // The ID is two spaces rather than null. Such a tooth counts in the total and can be
        // drawn, but it is left out of the list.
        tooth("  ", "2011-05-04", "46");
        // The same person as the first tooth, but in a unit of the other province, so a filter by
        // person instead of by unit would be seen.
        tooth("1100000000011", "2011-05-12", "36", "10801");
        tooth("1100000000011", "2011-06-01", "46");
    }

    QWidget* openByMenu(const char* key, const char* window)
    {
        // The menu window is built on first use and then kept for the whole test, so later calls
        // in the same test go through the same one.
        if (!m_menu)
            m_menu = std::make_unique<MDIfrmNewMenu>();
        m_menu->xMenu1_ItemClick(QLatin1String(key));
        // Null when the item opened nothing, which is how the test for other installations
        // recognises the refusal.
        return WindowRegistry::instance().find(QLatin1String(window));
    }
    Boxes takeBoxes()
    {
        // Leaves out the flags, so these tests compare only text and title. The record is emptied,
        // and each call returns just the boxes raised since the one before.
        Boxes out;
        for (const Msg::Call& call : boxes().calls())
            out.append({call.prompt, call.title});
        boxes().clear();
        return out;
    }
    void choose(QWidget* w, const QString& place, int month, const char* year, const char* percent)
    {
        auto* places = child<QComboBox>(w, "cmbCUP");
        // findText gives -1 for a text that is not in the box, so an empty place or year clears
        // the selection.
        places->setCurrentIndex(places->findText(place));
        // Months count from 1: May is 5 and index 4. A month of 0 gives index -1, which means no
        // month.
        child<QComboBox>(w, "cmbStartMonth")->setCurrentIndex(month - 1);
        auto* years = child<QComboBox>(w, "cmbStartYear");
        years->setCurrentIndex(years->findText(QLatin1String(year)));
        child<QLineEdit>(w, "txtPercent")->setText(QLatin1String(percent));
    }
    void click(QWidget* w, const char* name) { QTest::mouseClick(child<QPushButton>(w, name), Qt::LeftButton); }
    bool enabled(QWidget* w, const char* name) { return child<QPushButton>(w, name)->isEnabledTo(w); }
    Rows gridRows(QWidget* w)
    {
        // Row 0 and column 0 are skipped, so a grid without data gives an empty list and a grid of
        // 10 columns gives rows of 9 texts.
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
            // Null gets its own mark because toString() would turn it into an empty text. The
            // stored province sample needs the difference: S_Tel is null while a missing
            // PatientPhone is empty.
            for (int i = 0; i < q.record().count(); ++i)
                row << (q.value(i).isNull() ? QStringLiteral("<null>") : q.value(i).toString());
            out << row;
        }
        return out;
    }
    Rows auditTables()
    {
        // Puts the three tables a save writes to into one result, so a single comparison with an
        // empty list proves that nothing was stored in any of them. The first column tags the
        // table, and each part selects six columns because UNION ALL needs equal counts.
        return table(QStringLiteral("SELECT 'S', Cup_Code, PID, ToothNumber, month_Random, year_Random FROM AuditSummary "
                                    "UNION ALL SELECT 'C', Cup_Code, Month_Audit, Year_Audit, TotalCase, Month_Name "
                                    "FROM AuditCheck UNION ALL SELECT 'R', Cup_Code, PatientPID, VivirozDate, "
                                    "PatientName, FlagDelete FROM Random_Cup"));
    }

    // Created by openByMenu() and released in TearDown after the windows are closed.
    std::unique_ptr<MDIfrmNewMenu> m_menu;
    // The numbers the next draws will receive, in order. A test fills it before the click that
    // draws.
    std::vector<double> m_numbers;
    // Position of the next number to hand out. It runs on over several draws, so a test that draws
    // again from the start has to set it back to 0.
    size_t m_next = 0;
};

TEST_F(DrawWindowsTest, BothWindowsOpenFromTheirItemsAtAnOfficeOnly)
{
    // Menu key, registry name, caption and number of grid columns. The item key and the window
    // name differ in form and have to be kept in step here.
    const std::vector<std::tuple<const char*, const char*, QString, int>> windows = {
        {"keyRandomQuanliry", "frmRandomQuanliry", QStringLiteral("สุ่มตรวจสอบคุณภาพ(ตรวจสอบการยึดแน่น)"), 11},
        {"keyHeadQuaterRandom", "frmHeadQuaterRandom", QStringLiteral("สุ่มข้อมูลระดับจังหวัด"), 10},
    };
    for (const auto& [key, name, caption, columns] : windows) {
        // With the default installation the item must do nothing; the same click has to work after
        // the installation becomes an office.
        setUpInstallation();
        EXPECT_EQ(openByMenu(key, name), nullptr) << key;
        setUpInstallation(QStringLiteral("8000X"), QStringLiteral("8000"));
        QWidget* w = openByMenu(key, name);
        ASSERT_NE(w, nullptr) << key;
        EXPECT_EQ(w->windowTitle(), caption);
        EXPECT_TRUE(child<QCheckBox>(w, "chkDuration")->isHidden());
        EXPECT_TRUE(child<QGroupBox>(w, "fraToTime")->isHidden());
        EXPECT_EQ(child<QLineEdit>(w, "txtPercent")->text(), QStringLiteral("10"));
        // Nothing has been drawn yet, so there is nothing to save and nothing to print.
        EXPECT_FALSE(enabled(w, "cmdRandomSave"));
        EXPECT_FALSE(enabled(w, "cmdRandom"));
        EXPECT_EQ(child<ReviewGrid>(w, "MSFlexGridRandom")->Cols(), columns);
        EXPECT_EQ(child<QComboBox>(w, "cmbCUP")->currentIndex(), -1);
    }
    // The province window lists every province of the unit table, in Thai
    // order, with its four-digit code.
    auto* hq = static_cast<frmHeadQuaterRandom*>(WindowRegistry::instance().find(QStringLiteral("frmHeadQuaterRandom")));
    auto* provinces = child<QComboBox>(hq, "cmbCUP");
    EXPECT_TRUE(provinces->isEditable());
    // The box can be typed into, so its text is checked as well: an index of -1 alone would not
    // show that the field is blank.
    EXPECT_EQ(provinces->currentText(), QString());
    const int nakhon = provinces->findText(QStringLiteral("นครศรีธรรมราช"));
    const int songkhla = provinces->findText(QStringLiteral("สงขลา"));
    // Fatal, because the position is used as an index into CupCodes() below. The second condition
    // also checks the Thai order of the two provinces.
    ASSERT_GE(nakhon, 0);
    ASSERT_GT(songkhla, nakhon);
    // CupCodes() runs parallel to the entries of the box, so the code of a province sits at the
    // same index as its name.
    EXPECT_EQ(hq->CupCodes().at(nakhon), QStringLiteral("8000"));
    EXPECT_EQ(hq->CupCodes().at(songkhla), QStringLiteral("9000"));
    // The number of entries equals the number of distinct names, so a province with several units
    // may not appear more than once.
    EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM (SELECT DISTINCT Province FROM CupDetail)")).toInt(),
              provinces->count());
}

TEST_F(DrawWindowsTest, UnitDrawSavesOnceUnderTheDrawnMonthAndPrints)
{
    seedProvince();
    QWidget* w = openByMenu("keyRandomQuanliry", "frmRandomQuanliry");
    ASSERT_NE(w, nullptr);
    // Added after the window has opened, so the draw has to read the teeth at the moment of the
    // request. The person was seeded in 10702; this row places a tooth of theirs in 10701.
    tooth("1100000000022", "2011-05-20", "26"); // a second tooth in 10701
    choose(w, QStringLiteral("โรงพยาบาลบ้านนาเดิม"), 5, "2554", "100");
    m_numbers = {0.1, 0.5, 0.9}; // positions 0, 1, 2: the blank ID at 2 is left out
    click(w, "cmdCheck");
    EXPECT_EQ(takeBoxes(), Boxes{});
    // Both boxes count the tooth with the blank ID, so they show 3 while the grid holds 2 rows.
    EXPECT_EQ(child<QLineEdit>(w, "txtTotalTeeth")->text(), QStringLiteral("3"));
    EXPECT_EQ(child<QLineEdit>(w, "txtRandomCase")->text(), QStringLiteral("3"));
    ASSERT_EQ(gridRows(w).size(), 2);
    EXPECT_TRUE(enabled(w, "cmdRandomSave"));

    // Moving the month afterwards does not move the sample.
    child<QComboBox>(w, "cmbStartMonth")->setCurrentIndex(5);
    click(w, "cmdRandomSave");
    EXPECT_EQ(takeBoxes(), (Boxes{{kSaved, QStringLiteral("สุ่มข้อมูล")}}));
    // The combo box now says June, but the rows are stored under month 5. The year is stored in
    // the common era, 2554 - 543 = 2011, and the case total is 2, the rows saved, not the 3 drawn.
    EXPECT_EQ(auditTables(), (Rows{{"S", "10701", "1100000000011", "16", "5", "2011"},
                                   {"S", "10701", "1100000000022", "26", "5", "2011"},
                                   {"C", "10701", "5", "2011", "2", "พฤษภาคม"},
                                   {"R", "10701", "1100000000011", "2011-05-31", "หนึ่ง", "1"},
                                   {"R", "10701", "1100000000022", "2011-05-20", "สอง", "1"}}));
    // Saving swaps the two buttons: the same sample cannot be saved twice, and only a stored
    // sample can be printed.
    EXPECT_FALSE(enabled(w, "cmdRandomSave"));
    EXPECT_TRUE(enabled(w, "cmdRandom"));

    // Set inside the hook and checked after the click; without it the test would pass even if no
    // preview appeared, as none of the checks in the hook would run.
    bool shown = false;
    frmReportS::setShowHook([&](frmReportS& preview) {
        shown = true;
        EXPECT_EQ(preview.windowTitle(), QStringLiteral("ข้อมูลการสุ่มตรวจสอบ"));
        ASSERT_TRUE(preview.Report);
        const Rpt::Report& report = *preview.Report;
        EXPECT_EQ(report.definition().title, QStringLiteral("ข้อมูลการสุ่มตรวจสอบการเคลือบหลุมร่องฟัน"));
        // June is still selected, so the month here proves that the print follows the saved
        // sample. The year is printed in the Buddhist era although the tables hold 2011.
        EXPECT_EQ(report.parameter(1).toString(), QStringLiteral("พฤษภาคม"));
        EXPECT_EQ(report.parameter(2).toString(), QStringLiteral("2554"));
        EXPECT_EQ(report.parameter(3).toString(), QStringLiteral("โรงพยาบาลบ้านนาเดิม"));
        ASSERT_EQ(report.rowCount(), 2);
        EXPECT_EQ(report.value(0, QStringLiteral("PatientPID")).toString(), QStringLiteral("1100000000011"));
    });
    click(w, "cmdRandom");
    EXPECT_TRUE(shown);

    // The next request for the month shows the kept sample; a fresh draw of
    // it in another window would be refused with the composed message.
    child<QComboBox>(w, "cmbStartMonth")->setCurrentIndex(4);
    // The three scripted numbers are used up, so this request has to load the stored rows; another
    // draw would run past the end of the list.
    click(w, "cmdCheck");
    EXPECT_EQ(takeBoxes(), (Boxes{{kStoredShown, QStringLiteral("ข้อมูลการสุ่ม")}}));
    EXPECT_EQ(gridRows(w).size(), 2);
    EXPECT_FALSE(enabled(w, "cmdRandomSave"));
    EXPECT_TRUE(enabled(w, "cmdRandom"));
}

TEST_F(DrawWindowsTest, ProvinceDrawListsPrefixedNamesAndMaskedPhones)
{
    seedProvince();
    QWidget* w = openByMenu("keyHeadQuaterRandom", "frmHeadQuaterRandom");
    ASSERT_NE(w, nullptr);
    choose(w, QStringLiteral("นครศรีธรรมราช"), 5, "2554", "100");
    // Spread over four teeth these give 0, 1.2, 2.4 and 3.6, so positions 0 to 3 are each drawn
    // once, and the last one is the tooth with the blank ID.
    m_numbers = {0.0, 0.3, 0.6, 0.9};
    click(w, "cmdCheck");
    EXPECT_EQ(takeBoxes(), Boxes{});
    EXPECT_EQ(child<QLineEdit>(w, "txtTotalTeeth")->text(), QStringLiteral("4"));
    EXPECT_EQ(child<QLineEdit>(w, "txtRandomCase")->text(), QStringLiteral("4"));
    // The ID is split 1-4-5-2-1, so 1100000000011 reads 1-1000-00000-01-1. The date is written out
    // with the Thai month and the Buddhist year. Phones pass through a number, so 0812345678 loses
    // its leading 0 and becomes 8-1234-5678, while the eight digits left of 075123456 are filled
    // up to 0-7512-3456.
    const Rows drawn = {
        {"1", "1-1000-00000-01-1", "ดช.หนึ่ง", "16", "วัดเกาะ", "นายพ่อ", "8-1234-5678", "รพ.สต.บ้านนา", "31 พฤษภาคม 2554"},
        {"2", "1-1000-00000-02-2", "ดญ.สอง", "26", "วัดเกาะ", "นายพ่อ", "0-7512-3456", "รพ.สต.บ้านนา", "20 พฤษภาคม 2554"},
        {"3", "1-1000-00000-03-3", "สาม", "36", "วัดเกาะ", "นายพ่อ", "", "รพ.สต.บ้านนา", "10 พฤษภาคม 2554"},
    };
    EXPECT_EQ(gridRows(w), drawn);
    EXPECT_TRUE(enabled(w, "cmdRandomSave"));
    EXPECT_FALSE(enabled(w, "cmdRandom"));

    child<QComboBox>(w, "cmbStartYear")->setCurrentIndex(0); // after the draw: ignored
    click(w, "cmdRandomSave");
    EXPECT_EQ(takeBoxes(), (Boxes{{kSaved, QStringLiteral("สุ่มข้อมูล")}}));
    // The ID is stored without dashes and the result is null rather than empty.
    EXPECT_EQ(table("SELECT Cup_Code, PID, ToothNumber, month_Random, year_Random, Result FROM AuditSummary ORDER BY ID"),
              (Rows{{"8000", "1100000000011", "16", "5", "2011", "<null>"},
                    {"8000", "1100000000022", "26", "5", "2011", "<null>"},
                    {"8000", "1100000000033", "36", "5", "2011", "<null>"}}));
    // The total counts the three stored rows, although four teeth were drawn, and the number
    // passed is null, not 0.
    EXPECT_EQ(table("SELECT Cup_Code, Month_Audit, Month_Name, Year_Audit, TotalCase, TotalPass FROM AuditCheck"),
              (Rows{{"8000", "5", "พฤษภาคม", "2011", "3", "<null>"}}));
    // Name and phone are stored in the form shown in the grid, with prefix and mask, whereas ID
    // and date keep their plain form. The school telephone is null even though the contacts have
    // one.
    EXPECT_EQ(table("SELECT Cup_Code, PatientPID, ToothNumber, ClinicName, PatientName, School, S_Tel, ParentName, "
                    "PatientPhone, VivirozDate, FlagDelete FROM Random_Cup ORDER BY ID"),
              (Rows{{"8000", "1100000000011", "16", "รพ.สต.บ้านนา", "ดช.หนึ่ง", "วัดเกาะ", "<null>", "นายพ่อ",
                     "8-1234-5678", "2011-05-31", "1"},
                    {"8000", "1100000000022", "26", "รพ.สต.บ้านนา", "ดญ.สอง", "วัดเกาะ", "<null>", "นายพ่อ",
                     "0-7512-3456", "2011-05-20", "1"},
                    {"8000", "1100000000033", "36", "รพ.สต.บ้านนา", "สาม", "วัดเกาะ", "<null>", "นายพ่อ", "",
                     "2011-05-10", "1"}}));

    // The print: the province's stored rows, the drawn month and name.
    bool shown = false;
    // As in the unit draw, the hook has to be set before the click, because the preview is handed
    // to it while the click is being handled.
    frmReportS::setShowHook([&](frmReportS& preview) {
        shown = true;
        EXPECT_EQ(preview.windowTitle(), QStringLiteral("ข้อมูลการสุ่มตรวจสอบ"));
        ASSERT_TRUE(preview.Report);
        const Rpt::Report& report = *preview.Report;
        EXPECT_EQ(report.definition().title, QStringLiteral("ข้อมูลการสุ่มตรวจสอบการเคลือบหลุมร่องฟันระดับจังหวัด"));
        EXPECT_EQ(report.parameter(1).toString(), QStringLiteral("พฤษภาคม"));
        EXPECT_EQ(report.parameter(2).toString(), QStringLiteral("2554"));
        EXPECT_EQ(report.parameter(3).toString(), QStringLiteral("นครศรีธรรมราช"));
        ASSERT_EQ(report.rowCount(), 3);
        // The third person has no known gender, so the name is printed without a prefix.
        EXPECT_EQ(report.value(2, QStringLiteral("PatientName")).toString(), QStringLiteral("สาม"));
        EXPECT_GE(preview.pageCount(), 1);
    });
    click(w, "cmdRandom");
    EXPECT_TRUE(shown);

    // The next request for the province and month shows the kept sample,
    // with only the print enabled.
    child<QComboBox>(w, "cmbStartYear")->setCurrentIndex(child<QComboBox>(w, "cmbStartYear")->findText("2554"));
    click(w, "cmdCheck");
    EXPECT_EQ(takeBoxes(), (Boxes{{kStoredShown, QStringLiteral("ข้อมูลการสุ่ม")}}));
    // The stored rows have to give exactly the grid of the fresh draw, so masks and prefixes must
    // not be applied a second time.
    EXPECT_EQ(gridRows(w), drawn);
    EXPECT_FALSE(enabled(w, "cmdRandomSave"));
    EXPECT_TRUE(enabled(w, "cmdRandom"));
    // Showing the sample again must not add its rows to GlobalRandom_cup once more: 3, not 6.
    EXPECT_EQ(table("SELECT count(*) FROM GlobalRandom_cup"), (Rows{{"3"}}));
}

TEST_F(DrawWindowsTest, ProvinceSaveRefusedOrFailedWritesNothing)
{
    seedProvince();
    QWidget* w = openByMenu("keyHeadQuaterRandom", "frmHeadQuaterRandom");
    ASSERT_NE(w, nullptr);
    choose(w, QStringLiteral("นครศรีธรรมราช"), 5, "2554", "50");
    // Half of the four teeth is 2, so two numbers are enough. They give positions 0 and 1, both
    // with an ID, and the grid shows 2 rows.
    m_numbers = {0.0, 0.3};
    click(w, "cmdCheck");
    ASSERT_EQ(gridRows(w).size(), 2);

    // A failure part-way stores nothing, says so and leaves the draw savable.
    sql(QStringLiteral("CREATE TRIGGER fail_stored BEFORE INSERT ON Random_Cup BEGIN SELECT RAISE(ABORT, 'full'); END"));
    click(w, "cmdRandomSave");
    const Boxes failed = takeBoxes();
    ASSERT_EQ(failed.size(), 1);
    EXPECT_TRUE(failed.at(0).first.startsWith(QStringLiteral("ไม่สามารถบันทึกข้อมูลการสุ่มได้")));
    EXPECT_EQ(auditTables(), Rows{});
    EXPECT_TRUE(enabled(w, "cmdRandomSave"));
    // Dropped so that the next attempt can be refused only because of the header, not by the same
    // failure.
    sql(QStringLiteral("DROP TRIGGER fail_stored"));

    // A header of the month already there: the composed refusal, nothing written.
    sql(QStringLiteral("INSERT INTO AuditCheck (Cup_Code, Month_Audit, Month_Name, Year_Audit, TotalCase) "
                       "VALUES ('8000', '5', 'พฤษภาคม', '2011', 0)"));
    click(w, "cmdRandomSave");
    EXPECT_EQ(takeBoxes(), (Boxes{{QStringLiteral("ข้อมูลที่ได้จากการสุ่มตัวอย่างประจำเดือนพฤษภาคมปี 2554 มีในฐานข้อมูลแล้ว    "),
                                   kWarn}}));
    // The header keeps its total of 0, so the refused save neither replaces nor updates it.
    EXPECT_EQ(auditTables(), (Rows{{"C", "8000", "5", "2011", "0", "พฤษภาคม"}}));
    // After this refusal the buttons stand as after a save: the month is taken, so only the print
    // is offered. The failure above left the save enabled instead.
    EXPECT_FALSE(enabled(w, "cmdRandomSave"));
    EXPECT_TRUE(enabled(w, "cmdRandom"));
}

// Each case spoils one field of an otherwise good request and expects exactly one box. Blank, text
// and 0 share the message asking for a percentage, while 150 gets the message for values above
// 100.
TEST_F(DrawWindowsTest, ProvinceRequestRefusals)
{
    seedProvince();
    QWidget* w = openByMenu("keyHeadQuaterRandom", "frmHeadQuaterRandom");
    ASSERT_NE(w, nullptr);
    auto* month = child<QComboBox>(w, "cmbStartMonth");
    auto* year = child<QComboBox>(w, "cmbStartYear");
    struct Case {
        const char* province;
        int month;
        const char* year;
        const char* percent;
        Boxes boxes;
    };
    const QList<Case> cases = {
        {"", 5, "2554", "10", {{kNoProvince, kWarn}}},
        {"นครศรีธรรมราช", 0, "2554", "10", {{kNoMonth, kWarn}}},
        {"นครศรีธรรมราช", 5, "", "10", {{kNoYear, kWarn}}},
        {"นครศรีธรรมราช", 5, "2554", " ", {{kPercent, kWarn}}},
        {"นครศรีธรรมราช", 5, "2554", "abc", {{kPercent, kWarn}}},
        {"นครศรีธรรมราช", 5, "2554", "0", {{kPercent, kWarn}}},
        {"นครศรีธรรมราช", 5, "2554", "150", {{RandomDraw::above100Message(), kWarn}}},
    };
    for (const Case& c : cases) {
        // A good draw first, so that each refusal is seen to clear it.
        choose(w, QStringLiteral("นครศรีธรรมราช"), 5, "2554", "100");
        m_numbers = {0.0, 0.3, 0.6, 0.9};
        // Every pass draws four numbers again, so the position has to go back to the start along
        // with the refilled list.
        m_next = 0;
        click(w, "cmdCheck");
        // Fatal, because without a savable draw the later check that the button is disabled would
        // prove nothing.
        ASSERT_TRUE(enabled(w, "cmdRandomSave"));
        takeBoxes();

        choose(w, QString::fromUtf8(c.province), c.month, c.year, c.percent);
        if (c.month == 0)
            month->setCurrentIndex(-1);
        if (!*c.year)
            year->setCurrentIndex(-1);
        click(w, "cmdCheck");
        EXPECT_EQ(takeBoxes(), c.boxes) << c.percent << c.month;
        // Grid and save button are compared only for the cases that name a province; the case
        // without one checks just its box.
        if (*c.province) {
            EXPECT_TRUE(gridRows(w).isEmpty()) << c.percent;
        }
        if (*c.province) {
            EXPECT_FALSE(enabled(w, "cmdRandomSave")) << c.percent;
        }
    }
    // Seven good draws were made and none was saved, so drawing alone may not write to the audit
    // tables.
    EXPECT_EQ(auditTables(), Rows{});
}

TEST_F(DrawWindowsTest, ProvinceBoxCompletesAlsoAfterADeletion)
{
    QWidget* w = openByMenu("keyHeadQuaterRandom", "frmHeadQuaterRandom");
    ASSERT_NE(w, nullptr);
    auto* box = child<QComboBox>(w, "cmbCUP");
    box->setFocus();
    // Characters are sent one by one as key events, as typing would do, because setting the text
    // would bypass the completion. Thai letters have no Qt key code of their own, so the text
    // argument carries them. Two letters are enough to complete สงขลา.
    for (const QChar c : QStringLiteral("สง"))
        QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(c), Qt::NoModifier);
    EXPECT_EQ(box->currentText(), QStringLiteral("สงขลา"));
    QTest::keyClick(box, Qt::Key_Backspace);
    // The highlighted rest goes and the completion brings it straight back.
    EXPECT_EQ(box->currentText(), QStringLiteral("สงขลา"));
}

TEST(ProvinceMasks, PhonesThroughTheSharedMaskRoutine)
{
    // Stored text, mask and expected text. A 0 in the mask fills a missing digit with 0, while a #
    // leaves it out but keeps the dash: 75123456 gives 0-7512-3456 with the first mask and
    // -7512-3456 with the second.
    const QList<std::tuple<QString, QString, QString>> cases = {
        {"0812345678", "0-0000-0000", "8-1234-5678"}, // formatted as a number: the leading 0 goes
        {"075123456", "0-0000-0000", "0-7512-3456"},
        {"", "0-0000-0000", ""},
        {"0-8123-4567", "#-####-####", "0-8123-4567"}, // kept text with dashes stays as it is
        {"812345678", "#-####-####", "8-1234-5678"},
        {"75123456", "#-####-####", "-7512-3456"},
    };
    // The stored text and mask are printed on failure, since the same number occurs with different
    // masks.
    for (const auto& [stored, mask, shown] : cases)
        EXPECT_EQ(NumberFormat::digitMask(stored, mask), shown) << stored.toStdString() << " " << mask.toStdString();
}
