/*
 * Drives the import history window through its widgets: a test logs rows, opens the window through
 * the registry, sets the option buttons and the unit combo, clicks cmdCheck, then reads the grids,
 * summary boxes and message boxes. Rows are logged without a unit code, so listing by unit relies
 * on the window mending the codes when it checks. The last test lets the import window write the
 * row instead, which ties the two windows together. Clock, registry and file chooser are shared by
 * the program, so they are set up or reset around each test.
 */
#include "ImportTestSupport.h"
#include "ProgramFolderFixture.h"
#include "StatementLog.h"

#include "exchange/RegisterExchangeWindows.h"
#include "exchange/frmCmdlg.h"
#include "exchange/frmImportHistory.h"
#include "platform/Clock.h"
#include "platform/Cmdlg.h"
#include "platform/Database.h"
#include "shell/ProgramState.h"
#include "shell/UnitPicker.h"
#include "shell/WindowRegistry.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

using namespace importtest;

namespace {

template <typename T>
T* child(QWidget* w, const QString& name)
{
    // findChild matches the class as well as the name, so a widget of another class is reported as
    // missing. EXPECT is used because ASSERT cannot stand in a function that returns a value.
    T* c = w->findChild<T*>(name);
    EXPECT_NE(c, nullptr) << name.toStdString();
    return c;
}

QString fileOf(const QString& code, const QString& kind = QStringLiteral("D1"))
{
    // Without a running number, the same code and kind give the same name; a test that logs many
    // rows appends its own number.
    return QStringLiteral("Viviroz") + code + QStringLiteral("800012011") + kind;
}

QStringList rowOf(QTableWidget* g, int r)
{
    QStringList cells;
    // A cell that was never set has no item and reads as an empty string, as column 0 does.
    for (int c = 0; c < g->columnCount(); ++c)
        cells << (g->item(r, c) ? g->item(r, c)->text() : QString());
    return cells;
}

} // namespace

class ImportHistoryWindowTest : public ProgramFolderFixture {
protected:
    void SetUp() override
    {
        ProgramFolderFixture::SetUp();
        setUpInstallation(QStringLiteral("8000X"), QStringLiteral("8000"));
        // The import test expects its file under this day, shown as 10 พฤษภาคม 2554.
        Clock::setFixed(QDateTime(QDate(2011, 5, 10), QTime(14, 0)));
        WindowRegistry::instance().clear();
        registerExchangeWindows();
    }
    void TearDown() override
    {
        // The chooser set by the import test holds a reference to a local of that test, so it must
        // not outlive it.
        Cmdlg::resetChooser();
        ProgramFolderFixture::TearDown();
    }

    frmImportHistory* open()
    {
        // The cast gives null when the registry returns no window or one of another class.
        return qobject_cast<frmImportHistory*>(WindowRegistry::instance().open("frmImportHistory"));
    }
    void log(const QString& fileName, const QString& kind, int a, int c, const QString& day)
    {
        sql(QStringLiteral("INSERT INTO ImportSummary (FileName, ImportType, Cup_Code, TotalA, TotalC, ImportDate) "
                           "VALUES (?, ?, '', ?, ?, ?)"),
            {fileName, kind, a, c, day});
    }
    void check(frmImportHistory* w) { QTest::mouseClick(child<QPushButton>(w, "cmdCheck"), Qt::LeftButton); }
    QString box(frmImportHistory* w, const char* name) { return child<QLineEdit>(w, name)->text(); }
    // The order is days with an import, files, then the seven kind totals, D1 to D4 and F1 to F3.
    // The totals have thousands separators, the file count has none.
    QStringList summary(frmImportHistory* w)
    {
        return {box(w, "txtTotal"), box(w, "txtTotalFile"), box(w, "txtAll"),  box(w, "txtAll1"), box(w, "txtAll2"),
                box(w, "txtAll3"),  box(w, "txtAll4"),      box(w, "txtAll5"), box(w, "txtAll6")};
    }
    // Both widgets are set, because the combo counts only under this option. Item 0 is unit 10701,
    // item 1 is 10702 and item 3 the office.
    void chooseUnit(frmImportHistory* w, int item)
    {
        child<QRadioButton>(w, "optShow_1")->setChecked(true);
        child<QComboBox>(w, "cmbCUP")->setCurrentIndex(item);
    }
};

TEST_F(ImportHistoryWindowTest, OpensWithNoChoiceAndRefusesAnIncompleteOne)
{
    frmImportHistory* w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("ประวัติการนำเข้าข้อมูล"));
    EXPECT_FALSE(child<QRadioButton>(w, "optShow_0")->isChecked());
    EXPECT_FALSE(child<QRadioButton>(w, "optShow_1")->isChecked());
    auto* tabs = child<QTabWidget>(w, "SSTab1");
    ASSERT_EQ(tabs->count(), 5);
    EXPECT_EQ(tabs->tabText(4), QStringLiteral("หน้าที่ 5"));
    // Grids are named by page from 0, so this is the last of the five that exist before any
    // listing.
    QTableWidget* g = child<QTableWidget>(w, "MSFlexGridShow_4");
    ASSERT_EQ(g->columnCount(), 10);
    EXPECT_EQ(g->horizontalHeaderItem(9)->text(), QStringLiteral("วันที่นำเข้า"));
    EXPECT_EQ(g->columnWidth(4), 200);
    // Each kind's total has its own label, which says that it adds the
    // lines of the files, taken (A) or not (C), and not the people held.
    const std::pair<const char*, const char*> totals[] = {
        {"lblAll", "ประวัติทั่วไปรวม (A+C)"},
        {"lblAll1", "ข้อมูลการตรวจฟันรวม (A+C)"},
        {"lblAll2", "ข้อมูล Viviroz รวม (A+C)"},
        {"lblAll3", "ข้อมูลแผนการรักษาและการให้บริการรวม (A+C)"},
        {"lblAll4", "ข้อมูลการตรวจสุขภาพช่องปากผู้สูงอายุรวม (A+C)"},
        {"lblAll5", "ข้อมูลการใส่ฟันรวม (A+C)"},
        {"lblAll6", "ข้อมูลการตรวจฟันผู้สูงอายุเพื่อใส่ฟันรวม (A+C)"}};
    for (const auto& [label, text] : totals) {
        EXPECT_EQ(child<QLabel>(w, label)->text(), QString::fromUtf8(text)) << label;
        EXPECT_EQ(child<QLabel>(w, (std::string(label) + "Unit").c_str())->text(), QStringLiteral("รายการ")) << label;
    }

    // The province's units, then the office.
    auto* combo = child<QComboBox>(w, "cmbCUP");
    // Three units and the office. Nothing is selected at first, which the second refusal below
    // depends on.
    ASSERT_EQ(combo->count(), 4);
    EXPECT_EQ(combo->itemText(3), QStringLiteral("สำนักงานสาธารณสุขจังหวัด"));
    EXPECT_EQ(combo->currentIndex(), -1);

    // The first click has no option chosen, the second has the option but no unit, so each refusal
    // comes once and in this order.
    check(w);
    child<QRadioButton>(w, "optShow_1")->setChecked(true);
    check(w);
    ASSERT_EQ(boxes().calls().size(), 2);
    EXPECT_EQ(boxes().calls()[0].prompt, QStringLiteral("กรุณาเลือกเงื่อนไขที่ต้องการตรวจสอบ          "));
    EXPECT_EQ(boxes().calls()[1].prompt, QStringLiteral("กรุณาเลือก CUP ที่ต้องการตรวจสอบ          "));
    for (const Msg::Call& call : boxes().calls()) {
        EXPECT_EQ(call.title, QStringLiteral("คำเตือน"));
        EXPECT_EQ(call.flags, Msg::OKOnly | Msg::Information);
    }
}

TEST_F(ImportHistoryWindowTest, ListsAllUnitsOrTheOnePickedHereWhateverAnotherWindowFilledSince)
{
    log(fileOf("10701"), "0", 1000, 234, "2011-05-09");
    // D4 is logged before D3 on the same day, so D3 has to lead the listing.
    log(fileOf("10702", "D4"), "2", 3, 1, "2011-05-10");
    log(fileOf("10702", "D3"), "2", 7, 0, "2011-05-10");
    frmImportHistory* w = open();

    child<QRadioButton>(w, "optShow_0")->setChecked(true);
    check(w);
    EXPECT_TRUE(boxes().calls().isEmpty());
    QTableWidget* g = w->grid(0);
    ASSERT_EQ(g->rowCount(), 3);
    EXPECT_EQ(rowOf(g, 0), QStringList({"", "1", "10702", "โรงพยาบาลเขาพนม", fileOf("10702", "D3"),
                                        "ข้อมูลการ Viviroz", "7", "0", "7", "10 พฤษภาคม 2554"}));
    EXPECT_EQ(rowOf(g, 2)[1], QStringLiteral("3"));
    // The whole file name shows.
    EXPECT_GE(g->columnWidth(4), g->fontMetrics().horizontalAdvance(fileOf("10702", "D3")));
    EXPECT_EQ(summary(w), QStringList({"2", "3", "1,234", "0", "7", "4", "0", "0", "0"})); // D4 apart

    // Another window refills the program-wide codes with another province.
    chooseUnit(w, 1); // โรงพยาบาลเขาพนม, 10702
    QComboBox other;
    UnitPicker::fill(&other, QStringLiteral("9000"));
    // Makes sure the refill really replaced entry 1; otherwise the 10702 rows below would not show
    // that the window goes by its own codes.
    ASSERT_NE(CupCodes.value(1).CupCode, QStringLiteral("10702"));
    check(w);
    ASSERT_EQ(g->rowCount(), 2);
    EXPECT_EQ(rowOf(g, 0)[2], QStringLiteral("10702"));
    EXPECT_EQ(rowOf(g, 1)[2], QStringLiteral("10702"));
    EXPECT_EQ(summary(w), QStringList({"1", "2", "0", "0", "7", "4", "0", "0", "0"}));

    // No result: the message names the combo's text, the grids are emptied
    // and the boxes keep the previous listing's figures.
    chooseUnit(w, 2);
    check(w);
    // One box in all, so the two listings that found rows showed none.
    ASSERT_EQ(boxes().calls().size(), 1);
    EXPECT_EQ(boxes().last(),
              QStringLiteral("ไม่พบการนำเข้าข้อมูลสำหรับ CUP โรงพยาบาลทุ่งใหญ่ ตามที่ท่านต้องการ        "));
    EXPECT_EQ(boxes().calls()[0].title, QStringLiteral("ผลการค้นหา"));
    EXPECT_EQ(g->rowCount(), 0);
    EXPECT_EQ(summary(w), QStringList({"1", "2", "0", "0", "7", "4", "0", "0", "0"}));
}

// The listing's work does not grow with the log: the same statements for
// 10,000 rows as for 600 (one query for the rows, none per row), and each
// cell of each page set once. Its time is printed by ImportBench.
TEST_F(ImportHistoryWindowTest, MorePagesWhenNeededAndGoneWhenNot)
{
    {
        // One transaction for the 10,000 inserts, ended with this block before the window reads.
        Db::Transaction tx(mainDb());
        // Twenty rows a day make 10000 / 20 = 500 days, the first summary figure. The number goes
        // at the end of the name, which leaves the unit code in its place.
        for (int i = 0; i < 10000; ++i)
            log(fileOf("10701") + QString::number(i), "0", 1, 0,
                QDate(2011, 1, 1).addDays(i / 20).toString(Qt::ISODate));
        tx.commit();
    }
    frmImportHistory* w = open();
    child<QRadioButton>(w, "optShow_0")->setChecked(true);
    // Cells set in the page grids while a listing fills them.
    qint64 cellsSet = 0;
    // A change can span a range of cells, so rows are multiplied by columns. A cell set twice
    // counts twice.
    const auto countCellsSet = [&] {
        for (int p = 0; p < w->pageCount(); ++p)
            QObject::connect(w->grid(p)->model(), &QAbstractItemModel::dataChanged, w,
                             [&cellsSet](const QModelIndex& from, const QModelIndex& to) {
                                 cellsSet += qint64(to.row() - from.row() + 1) * (to.column() - from.column() + 1);
                             });
    };
    // The first listing also mends the unit codes the rows were logged
    // without; the listings after it only read.
    check(w);
    StatementLog statements(mainDb());
    ASSERT_TRUE(statements.ok());
    check(w);
    const QStringList forTenThousand = statements.statements();
    ASSERT_EQ(w->pageCount(), 20);
    EXPECT_EQ(child<QTabWidget>(w, "SSTab1")->tabText(19), QStringLiteral("หน้าที่ 20"));
    EXPECT_EQ(rowOf(w->grid(19), 499)[1], QStringLiteral("10000"));
    EXPECT_EQ(summary(w), QStringList({"500", "10000", "10,000", "0", "0", "0", "0", "0", "0"}));

    // Keeps the 600 rows logged first, enough for one full page and 100 rows of a second.
    sql("DELETE FROM ImportSummary WHERE rowid > 600");
    // Connected only now, so that the cells of the 10,000 rows are not counted. The log is cleared
    // after the DELETE, to hold just the statements of the next click.
    countCellsSet();
    statements.clear();
    check(w);
    EXPECT_EQ(statements.statements(), forTenThousand);
    // Two pages would do, but the window goes back to its five and no fewer.
    EXPECT_EQ(w->pageCount(), 5);
    EXPECT_EQ(child<QTabWidget>(w, "SSTab1")->count(), 5);
    EXPECT_EQ(w->grid(1)->rowCount(), 100);
    EXPECT_EQ(rowOf(w->grid(1), 0)[1], QStringLiteral("501"));
    // Columns 1 to 9 of 600 rows.
    EXPECT_EQ(cellsSet, 600 * 9);
}

TEST_F(ImportHistoryWindowTest, AFileImportedThroughTheImportWindowIsListedWithTodaysDate)
{
    QDir(folder()).mkpath(QStringLiteral("Import"));
    // Characters 8 to 12 give 10701, the unit picked as item 0 below.
    const QString name = QStringLiteral("Viviroz107018000120115495D1");
    const QString file = path(QStringLiteral("Import/") + name);
    ASSERT_TRUE(writeFile(file, fileBytes({d1Header(), record(d1Fields("1000000000001")),
                                           record(d1Fields("1000000000002")), d1Trailer(2)})));
    // Another unit's pupil: the line is refused.
    sql("INSERT INTO GeneralHistory (PID, Cup_Code) VALUES ('1000000000002', '10702')");
    // Takes the place of the file dialog and hands back the path written above. It has to be set
    // before cmdShowOpen is clicked.
    Cmdlg::setChooser([&](Cmdlg::Kind, Cmdlg::DialogRecord& r) {
        Cmdlg::fillChosen(r, {file});
        return true;
    });
    auto* import = qobject_cast<frmCmdlg*>(WindowRegistry::instance().open("frmCmdlg"));
    ASSERT_NE(import, nullptr);
    QTest::mouseClick(child<QPushButton>(import, "cmdShowOpen"), Qt::LeftButton);
    QTest::mouseClick(child<QPushButton>(import, "cmdImport"), Qt::LeftButton);
    // This test logs nothing by hand, so the one row was written by the import.
    ASSERT_EQ(value("SELECT count(*) FROM ImportSummary"), 1);

    frmImportHistory* w = open();
    chooseUnit(w, 0);
    check(w);
    ASSERT_EQ(w->grid(0)->rowCount(), 1);
    // One line taken and one refused give A = 1, C = 1 and the sum 2, so the kind's total includes
    // refused lines.
    EXPECT_EQ(rowOf(w->grid(0), 0), QStringList({"", "1", "10701", "โรงพยาบาลบ้านนาเดิม", name, "ประวัติทั่วไป",
                                                 "1", "1", "2", "10 พฤษภาคม 2554"}));
    EXPECT_EQ(summary(w), QStringList({"1", "1", "2", "0", "0", "0", "0", "0", "0"}));
}

