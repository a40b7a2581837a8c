/*
 * Drives the import window from the outside, the way a clerk would: a typical test writes a file
 * into the Import folder, picks it through a scripted file dialog, presses the import button, and
 * then checks the message boxes, the stored rows, the ImportSummary log and where the file ended
 * up. The dialog callback reads a member that holds the next path, so a test sets that path before
 * the click that opens the dialog. Clock, window registry and dialog are set up before a test, and
 * the process-wide hooks are put back after it. Where a real elderly reader is not needed, a
 * two-field stub takes its place through the reader factory.
 */
#include "ElderlyFileSupport.h"
#include "OtherProgramLock.h"
#include "ProgramFolderFixture.h"
#include "LockEndingAfterBegin.h"
#include "ReadOnlyPath.h"

#include "exchange/ImportDecision.h"
#include "exchange/ImportFileName.h"
#include "exchange/ImportReaders.h"
#include "exchange/RegisterExchangeWindows.h"
#include "exchange/ImportLineCheck.h"
#include "exchange/frmCmdlg.h"
#include "exchange/frmImportHistory.h"
#include "exchange/ImportMessages.h"
#include "platform/Clock.h"
#include "platform/Cmdlg.h"
#include "platform/Database.h"
#include "shell/WindowRegistry.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QRadioButton>
#include <QTest>
#include <QTextLayout>

using namespace exchange;
using namespace importtest;

namespace {

// The last two characters, D1, pick the reader. The tests for other kinds use the same sort of
// name with another ending.
const QString kName = QStringLiteral("Viviroz107018000120115495D1");

// Finds a widget by its object name at any depth below w, and records a failure with that name
// when there is none. EXPECT is used because ASSERT returns without a value and so cannot stand in
// a function that returns a pointer.
template <typename T>
T* child(QWidget* w, const char* name)
{
    T* c = w->findChild<T*>(QLatin1String(name));
    EXPECT_NE(c, nullptr) << name;
    return c;
}

// An elderly-programme reader stand-in: two fields, the name refused.
class StubF1 : public ImportReader {
public:
    // Fills in what the window and the import take from a reader. The tests that use the stub must
    // agree with it: they create the table StubElders with PID and Name, and write lines such as
    // "1@นายหนึ่ง@", where field 0 is the PID and field 1 the name.
    StubF1()
    {
        m_info.skipRule = ImportReaderInfo::SkipRule::F;
        m_info.target = ImportReaderInfo::Target::SystemControl;
        m_info.table = QStringLiteral("StubElders");
        m_info.keyColumns = {QStringLiteral("PID")};
        // Comes back as the first digit of "311" in the log check of the F file test.
        m_info.importType = QStringLiteral("3");
        // The imported file must turn up in this folder, not in ImportHistory where the D files
        // go.
        m_info.archiveFolder = QStringLiteral("ImportDentureHistory");
        m_info.heading = QStringLiteral("นำเข้าทดสอบ");
        m_info.refusedLabel = QStringLiteral("ข้อมูลใช้ไม่ได้จำนวน ");
        m_info.unitWord = QStringLiteral(" ราย");
        // The number after each column name is the position of its field in the line, counted from
        // 0.
        m_layouts = {{2, 2, {{"PID", 0, ColumnType::Text}, {"Name", 1, ColumnType::Text}}}};
    }
    const ImportReaderInfo& info() const override { return m_info; }
    const QVector<ImportLayout>& layouts() const override { return m_layouts; }
    // The name is what the refused list shows for a line. QVector::value gives an empty string
    // when the line has no second field, where indexing would be out of bounds.
    QString refusedNote(const QVector<QString>& f) const override { return f.value(1); }

private:
    ImportReaderInfo m_info;
    QVector<ImportLayout> m_layouts;
};

} // namespace

// Gives a test a fresh installation with an Import folder, a fixed clock and a dialog that answers
// from a member. The helpers click the real buttons, so the tests go through the window's own
// slots and focus handling.
class ImportWindowTest : public ProgramFolderFixture {
protected:
    void SetUp() override
    {
        // Comes first because the lines below work inside the folder and databases that the base
        // fixture makes.
        ProgramFolderFixture::SetUp();
        setUpInstallation(QStringLiteral("8000X"), QStringLiteral("8000"));
        // The window sees 10 May 2011, 14:00, whatever day the tests run, so nothing that depends
        // on today's date can change a result.
        Clock::setFixed(QDateTime(QDate(2011, 5, 10), QTime(14, 0)));
        // The registry is one instance for the whole process, so it is emptied before the exchange
        // windows are registered anew.
        WindowRegistry::instance().clear();
        registerExchangeWindows();
        QDir(folder()).mkpath(QStringLiteral("Import"));
        // The callback holds this, so it must not outlive the test; TearDown takes it out again.
        Cmdlg::setChooser([this](Cmdlg::Kind, Cmdlg::DialogRecord& r) {
            // Recorded before the path is filled in, so a test can compare exactly what the window
            // asked for. A cancelled dialog is recorded too.
            given.append(r);
            // Returning false is the answer of a cancelled dialog.
            if (next.isEmpty())
                return false;
            Cmdlg::fillChosen(r, {next});
            return true;
        });
    }
    // Puts back the hooks that live longer than a test. The chooser points into this object, and a
    // reader factory may hold a reference to a test's local variable, so both go before the base
    // fixture is torn down.
    void TearDown() override
    {
        Cmdlg::resetChooser();
        resetReaderFactories();
        ProgramFolderFixture::TearDown();
    }

    // Gives null when the registry has no such window or it is of another class; the first test
    // asserts on this.
    frmCmdlg* open() { return qobject_cast<frmCmdlg*>(WindowRegistry::instance().open("frmCmdlg")); }

    QString importPath(const QString& name) const { return path(QStringLiteral("Import/") + name); }

    // Chooses a file through the dialog (an empty path: cancel).
    void choose(frmCmdlg* w, const QString& chosenPath)
    {
        // Must be set before the click, since the dialog callback runs inside it.
        next = chosenPath;
        QTest::mouseClick(child<QPushButton>(w, "cmdShowOpen"), Qt::LeftButton);
    }
    void clickImport(frmCmdlg* w) { QTest::mouseClick(child<QPushButton>(w, "cmdImport"), Qt::LeftButton); }

    // Counts the log rows, one for a file that went through. Refused or failed files must leave
    // the count as it was.
    QVariant logCount() const { return value(QStringLiteral("SELECT count(*) FROM ImportSummary")); }

    // The path the dialog will answer with; empty means cancel. It stays set until the next
    // change, so a later click on the button would choose the same file again.
    QString next;
    // The requests the window made to the dialog, oldest first.
    QList<Cmdlg::DialogRecord> given;
};

TEST_F(ImportWindowTest, ChoosingAFileShowsPathAndNameAndCancelEmptiesBoth)
{
    frmCmdlg* w = open();
    ASSERT_NE(w, nullptr);
    // Named as its menu item, not left without a title.
    EXPECT_EQ(w->windowTitle(), QStringLiteral("นำเข้าข้อมูลจาก CUP"));
    // isHidden looks at the widget's own state. isVisible would also be false merely because the
    // window around it is not on screen.
    for (const char* hidden : {"lblWarning", "lblError", "txtError"})
        EXPECT_TRUE(child<QWidget>(w, hidden)->isHidden()) << hidden;

    choose(w, importPath(kName));
    // The path box shows the platform's separators, while the tests build paths with forward
    // slashes, hence the conversion.
    EXPECT_EQ(child<QLineEdit>(w, "txt_0")->text(), QDir::toNativeSeparators(importPath(kName)));
    EXPECT_EQ(child<QLineEdit>(w, "txtFileName")->text(), kName);
    ASSERT_EQ(given.size(), 1);
    // The filter is a list of label and pattern pairs with a null character after each part and
    // one more to end the list, so the expected text closes with two.
    const QChar nul(u'\0');
    // Each kind under its own entry, and both under a third that the dialog
    // opens on.
    EXPECT_EQ(given[0].filter, QStringLiteral("Denture (Denture*.*)") + nul + "Denture*.*" + nul
                                   + "Viviroz (Viviroz*.*)" + nul + "Viviroz*.*" + nul
                                   + "Viviroz และ Denture (Viviroz*.*;Denture*.*)" + nul + "Viviroz*.*;Denture*.*"
                                   + nul + nul);
    // Entries count from 1, so 3 is the combined Viviroz and Denture entry.
    EXPECT_EQ(given[0].filterIndex, 3);
    EXPECT_EQ(given[0].defaultExtension, "*");
    EXPECT_EQ(given[0].title, QStringLiteral("เลือกแฟ้มข้อมูลที่ต้องการ"));
    EXPECT_EQ(given[0].initialDir, path("Import"));
    EXPECT_EQ(given[0].flags, 0x382000);
    // The name buffer goes to the dialog as nulls throughout, with no earlier file name left in
    // it.
    EXPECT_EQ(given[0].fileBuffer, QString(2049, nul));

    // Cancelling after a successful choice drops that choice, so a later press of the import
    // button has no file to work on.
    choose(w, QString());
    EXPECT_TRUE(child<QLineEdit>(w, "txt_0")->text().isEmpty());
    EXPECT_TRUE(child<QLineEdit>(w, "txtFileName")->text().isEmpty());
    EXPECT_TRUE(boxes().calls().isEmpty());
}

// The kind is matched by exact case: d1 and f3 are not D1 and F3, and D5 has no reader. Such files
// are passed over without a message, a log row or a move.
TEST_F(ImportWindowTest, ALowerCaseUnknownOrMissingKindDoesNothing)
{
    frmCmdlg* w = open();
    clickImport(w); // nothing chosen
    for (const QString name : {"Viviroz107018000120115495d1", "Viviroz107018000120115495D5", "Denture1070180001f3"}) {
        // The content is a good header and record whichever name is used, so the name alone must
        // be what stops the import.
        ASSERT_TRUE(writeFile(importPath(name), fileBytes({d1Header(), record(d1Fields("1000000000001"))})));
        choose(w, importPath(name));
        clickImport(w);
        EXPECT_TRUE(QFile::exists(importPath(name))) << name.toStdString();
    }
    EXPECT_TRUE(boxes().calls().isEmpty());
    EXPECT_EQ(logCount(), 0);
    EXPECT_EQ(value("SELECT count(*) FROM GeneralHistory"), 0);
}

TEST_F(ImportWindowTest, AnImportShowsItsMessagesInOrderAndMovesTheFile)
{
    const QByteArray bytes = fileBytes({d1Header(), record(d1Fields("1000000000001")),
                                        record(d1Fields("1000000000002")), d1Trailer(2)});
    ASSERT_TRUE(writeFile(importPath(kName), bytes));
    frmCmdlg* w = open();
    choose(w, importPath(kName));

    // What the window shows while each box is up.
    QStringList seen;
    // Runs while the import is still under way, so it captures states that are gone by the time
    // the click returns: the warning is up during the summary box and down again for the copy box,
    // and the file's name reaches the remark list between the two.
    Msg::setResponder([&](const Msg::Call& call) {
        seen << call.title + QStringLiteral(" warning:")
                + (child<QLabel>(w, "lblWarning")->isHidden() ? QStringLiteral("hidden") : QStringLiteral("shown"))
                + QStringLiteral(" remark:") + child<QPlainTextEdit>(w, "txtRemark")->toPlainText().trimmed();
        return Msg::OK;
    });
    // From the keyboard: the import button takes Enter, and has the focus
    // again afterwards.
    w->window()->show();
    w->window()->activateWindow();
    // Focus checks mean something only in an active window, so the test stops here if the window
    // does not become active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(w->window()));
    child<QPushButton>(w, "cmdImport")->setFocus();
    QTest::keyClick(child<QPushButton>(w, "cmdImport"), Qt::Key_Return);
    EXPECT_EQ(seen, QStringList({"สรุปผลการนำเข้า warning:shown remark:", "สำเนา warning:hidden remark:" + kName}));
    // The responder refers to local variables of this test, so it is removed as soon as it has
    // served.
    Msg::resetResponder();

    EXPECT_EQ(value("SELECT count(*) FROM GeneralHistory"), 2);
    EXPECT_EQ(logCount(), 1);
    EXPECT_FALSE(QFile::exists(importPath(kName)));
    EXPECT_TRUE(QFile::exists(path("ImportHistory/" + kName)));
    // The file has moved: neither box names it any more.
    EXPECT_TRUE(child<QLineEdit>(w, "txt_0")->text().isEmpty());
    EXPECT_TRUE(child<QLineEdit>(w, "txtFileName")->text().isEmpty());
    // Asks whether the button is enabled as seen from w, leaving aside the state of anything above
    // the window.
    EXPECT_TRUE(child<QPushButton>(w, "cmdImport")->isEnabledTo(w));
    EXPECT_EQ(QApplication::focusWidget(), child<QPushButton>(w, "cmdImport"));

    // A second click has no file to import: nothing happens.
    ScriptedMessageBoxes again;
    // The boxes were cleared after the import, so this press finds no name. A fresh recorder keeps
    // the first import's two boxes out of the check.
    clickImport(w);
    EXPECT_TRUE(again.calls().isEmpty());
    EXPECT_EQ(logCount(), 1);
    // The name is listed once, so the second press added nothing.
    EXPECT_EQ(child<QPlainTextEdit>(w, "txtRemark")->toPlainText(), kName + "\n");
}

// One good line does not save a file with too many damaged ones: the whole file is turned down,
// with a single box that lists the damaged lines.
TEST_F(ImportWindowTest, ADamagedFileLeavesNoRowNoLogAndTheFileInPlace)
{
    // More lines with a date no calendar has than a file may hold.
    QStringList lines{d1Header(), record(d1Fields("1000000000001"))};
    QVector<qint64> damaged;
    // The bound is inclusive, which gives kMostDamagedLines + 1 bad lines, one more than is
    // allowed.
    for (int i = 0; i <= kMostDamagedLines; ++i) {
        // Starting at 10 keeps the suffix two digits wide and the number 13 digits long: i = 0
        // gives 1000000000010. The bad date is then the only thing wrong with the line.
        QStringList bad = d1Fields(QStringLiteral("10000000000%1").arg(i + 10));
        // Day 4 of month 13.
        bad[1] = QStringLiteral("4/13/2554");
        lines << record(bad);
        damaged << i + 3;
    }
    // One good record and kMostDamagedLines + 1 bad ones. The trailer agrees with the lines, so a
    // wrong total cannot be the cause of the refusal.
    lines << d1Trailer(kMostDamagedLines + 2);
    ASSERT_TRUE(writeFile(importPath(kName), fileBytes(lines)));
    frmCmdlg* w = open();
    choose(w, importPath(kName));
    clickImport(w);
    ASSERT_EQ(boxes().calls().size(), 1);
    EXPECT_EQ(boxes().last(), QStringLiteral("มีข้อผิดพลาดเกิดขึ้น\r\n") + damagedFileMessage(kName, damaged));
    EXPECT_EQ(boxes().calls().at(0).flags, Msg::OKOnly | Msg::Critical);
    EXPECT_EQ(value("SELECT count(*) FROM GeneralHistory"), 0);
    EXPECT_EQ(logCount(), 0);
    EXPECT_TRUE(QFile::exists(importPath(kName)));
    EXPECT_TRUE(QDir(path("ImportHistory")).isEmpty());
    // The window stays usable.
    EXPECT_TRUE(child<QLabel>(w, "lblWarning")->isHidden());
    EXPECT_TRUE(child<QPushButton>(w, "cmdShowOpen")->isEnabledTo(w));
    EXPECT_TRUE(child<QPlainTextEdit>(w, "txtRemark")->toPlainText().isEmpty());
}

TEST_F(ImportWindowTest, AnFFileGoesTheFWay)
{
    Db::exec(controlDb(), QStringLiteral("CREATE TABLE StubElders (PID TEXT, Name TEXT)"));
    // Person 2 is in the table beforehand, so of the file's two lines the first is stored and the
    // second refused as held already.
    Db::exec(controlDb(), QStringLiteral("INSERT INTO StubElders VALUES ('2', 'นางสอง')"));
    // Replaces the reader for F1 until TearDown resets the factories.
    setReaderFactory(QStringLiteral("F1"), [] { return std::make_unique<StubF1>(); });
    const QString name = QStringLiteral("Denture1070180001201159F1");
    ASSERT_TRUE(writeFile(importPath(name), fileBytes({fHeader("F1"), "1@นายหนึ่ง@", "2@นางสอง@", "ส่งข้อมูลรวมทั้งสิ้น 2 ราย"})));

    frmCmdlg* w = open();
    choose(w, importPath(name));
    clickImport(w);
    ASSERT_EQ(boxes().calls().size(), 2);
    EXPECT_EQ(boxes().calls().at(0).title, QStringLiteral("สรุปผลการนำเข้า"));
    EXPECT_EQ(boxes().calls().at(0).prompt.count(QStringLiteral("\r\n")), 5);
    EXPECT_EQ(boxes().calls().at(1).title, QStringLiteral("สำเนา"));
    EXPECT_TRUE(QFile::exists(path("ImportDentureHistory/" + name)));
    EXPECT_FALSE(child<QLabel>(w, "lblError")->isHidden());
    EXPECT_EQ(child<QLabel>(w, "lblError")->text(), QStringLiteral("ชื่อผู้สูงอายุที่นำข้อมูลเข้าไม่ได้"));
    EXPECT_FALSE(child<QPlainTextEdit>(w, "txtError")->isHidden());
    // The name comes from the stub's refusedNote and the reason from the import. Both are joined
    // here by the same helper, so a change of wording does not break the test.
    EXPECT_EQ(child<QPlainTextEdit>(w, "txtError")->toPlainText(),
              importNote(QStringLiteral("นางสอง"), ImportReason::HeldAlready) + QLatin1Char('\n'));
    // Import type 3, one line taken and one refused, written together as "311".
    EXPECT_EQ(value("SELECT ImportType || TotalA || TotalC FROM ImportSummary"), "311");

    // Choosing the next file clears the refused list.
    choose(w, QString());
    EXPECT_TRUE(child<QLabel>(w, "lblError")->isHidden());
    EXPECT_TRUE(child<QPlainTextEdit>(w, "txtError")->isHidden());
    EXPECT_TRUE(child<QPlainTextEdit>(w, "txtError")->toPlainText().isEmpty());
}

TEST_F(ImportWindowTest, RightButtonOpensThePopUpWithAbout)
{
    frmCmdlg* w = open();
    w->show();
    // The click has to return while the menu is still open, or the checks below could not run; a
    // menu that ran its own event loop would block here.
    QTest::mouseClick(w, Qt::RightButton, {}, QPoint(3, 3));
    QMenu* menu = w->popupMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->isVisible());
    ASSERT_EQ(menu->actions().size(), 1);
    EXPECT_EQ(menu->actions().at(0)->text(), "&About");
    menu->actions().at(0)->trigger();
    menu->close();
    EXPECT_TRUE(boxes().calls().isEmpty());

    // Closed and opened again: the list and the boxes start empty.
    child<QPlainTextEdit>(w, "txtRemark")->setPlainText("x");
    QTest::mouseClick(child<QPushButton>(w, "cmdExit"), Qt::LeftButton);
    // Lets the events queued by closing run before the window is opened again.
    QApplication::processEvents();
    frmCmdlg* again = open();
    EXPECT_TRUE(child<QPlainTextEdit>(again, "txtRemark")->toPlainText().isEmpty());
}

TEST_F(ImportWindowTest, NoSummaryLineWrapsAwayFromItsCount)
{
    // Every count of every kind, in the message box the summary is shown
    // in: where a line is too long for the box, its count and unit word
    // move on together, and "ราย" or "ซี่" never stands alone.
    ImportOutcome n;
    // The counts are made up and need not add up. None is zero, so no line can drop out for want
    // of a count, and their widths range from one digit to four.
    n.added = 1200;
    n.rewritten = 35;
    n.merged = 2;
    n.kept = 3;
    n.duplicate = 10;
    n.older = 4;
    n.otherUnitOrYear = 5;
    n.sameFile = 6;
    n.malformed = 7;
    n.notStored = 1;
    n.refused = 33;
    for (const char* kind : {"D1", "D2", "D3", "D4", "F1", "F2", "F3"}) {
        // The kind by itself is enough of a name to find the reader.
        const std::unique_ptr<ImportReader> reader = readerForFileName(QLatin1String(kind));
        ASSERT_NE(reader, nullptr);
        const QString text = ImportMessages::summaryText(reader->info(), n);
        QMessageBox box;
        box.setText(text);
        box.setIcon(QMessageBox::Information);
        box.show();
        QApplication::processEvents();
        // This is the object name Qt gives the text label inside a QMessageBox. Should a Qt
        // release change it, the assertion stops the test instead of letting it measure nothing.
        const auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        ASSERT_NE(label, nullptr);
        // Unit words are stored with a leading space, as in " ราย", so they are trimmed before
        // comparing.
        const QString unit = reader->info().unitWord.trimmed();
        for (const QString& shown : text.split(QStringLiteral("\r\n"))) {
            // Breaks the line again with the label's own font and width, to learn where the box
            // would wrap it. The summary's lines are laid out one by one because the wrapping of
            // one does not affect the next.
            QTextLayout layout(shown, label->font());
            QTextOption wrap;
            wrap.setWrapMode(QTextOption::WordWrap);
            layout.setTextOption(wrap);
            layout.beginLayout();
            for (QTextLine l = layout.createLine(); l.isValid(); l = layout.createLine()) {
                // The width must be set before the line's start and length are read, since it
                // decides how much text the line takes.
                l.setLineWidth(label->contentsRect().width());
                EXPECT_NE(shown.mid(l.textStart(), l.textLength()).trimmed(), unit) << kind << ": " << shown.toStdString();
            }
            layout.endLayout();
        }
    }
}

TEST_F(ImportWindowTest, D2ToD4FilesGoToTheirReadersWithTheirSummaries)
{
    // Tooth 16 of this person is held already. Of the D3 file's two teeth only 26 is new, which
    // gives "2:1/1", while the D2 and D4 files have nothing refused.
    sql(QStringLiteral("INSERT INTO VivirozHistory (PatientPID, ToothNumber) VALUES ('1000000000001', '16')"));
    // The log column reads type:taken/refused. D3 and D4 both log type 2, so the type alone does
    // not tell them apart. The header of the D4 file is built with D3, and the file must still go
    // to the reader its name asks for.
    const struct {
        QString kind;
        QStringList lines;
        QString table, summaryStart, unit, log;
    } cases[] = {
        {"D2",
         {dHeader("D2", "ToothExamination"), record(d2Fields("1000000000001")), "ส่งข้อมูลทั้งสิ้น 1 ราย"},
         "ToothExamination",
         QStringLiteral("นำเข้าข้อมูลการตรวจฟันเรียบร้อย"), QStringLiteral(" ราย"), "1:1/0"},
        {"D3",
         {dHeader("D3", "VivirozHistory"), record(d3Fields("1000000000001", "16")),
          record(d3Fields("1000000000001", "26")), "ส่งข้อมูลรวมทั้งสิ้น 2 ราย"},
         "VivirozHistory", QStringLiteral("นำเข้าข้อมูลการเคลือบหลุมร่องฟันเรียบร้อย"), QStringLiteral(" ซี่"), "2:1/1"},
        {"D4", {dHeader("D3", "FillingHistory"), record(d4Fields("1000000000001")), "ส่งข้อมูลรวมทั้งสิ้น 1 ราย"},
         "Filling_History",
         QStringLiteral("นำเข้าข้อมูลแผนการรักษาและการให้บริการเรียบร้อย"), QStringLiteral(" รายการ"), "2:1/0"},
    };
    frmCmdlg* w = open();
    for (const auto& c : cases) {
        const QString name = QStringLiteral("Viviroz10701800012011549") + c.kind;
        ASSERT_TRUE(writeFile(importPath(name), fileBytes(c.lines)));
        // A new recorder for each file, so that exactly two boxes are expected every time round.
        ScriptedMessageBoxes seen;
        choose(w, importPath(name));
        clickImport(w);
        ASSERT_EQ(seen.calls().size(), 2) << c.kind.toStdString();
        EXPECT_EQ(seen.calls().at(0).title, QStringLiteral("สรุปผลการนำเข้า"));
        EXPECT_TRUE(seen.calls().at(0).prompt.startsWith(c.summaryStart)) << c.kind.toStdString();
        EXPECT_TRUE(seen.calls().at(0).prompt.contains(summaryLines(QStringLiteral("ข้อมูลใช้ได้จำนวน 1") + c.unit + QStringLiteral("\r\n"))))
            << seen.calls().at(0).prompt.toStdString();
        EXPECT_EQ(seen.calls().at(1).title, QStringLiteral("สำเนา"));
        // Takes the row written last, because the log grows by one with each file of the loop.
        EXPECT_EQ(value(QStringLiteral("SELECT ImportType || ':' || TotalA || '/' || TotalC FROM ImportSummary "
                                       "ORDER BY rowid DESC LIMIT 1")),
                  c.log);
        EXPECT_TRUE(QFile::exists(path("ImportHistory/" + name)));
    }
    // The same window served all three files, and its remark list gained one name for each.
    EXPECT_EQ(child<QPlainTextEdit>(w, "txtRemark")->toPlainText().count(QLatin1Char('\n')), 3);
}

TEST_F(ImportWindowTest, EachElderlyFileShowsItsRefusedListUnderItsOwnCaption)
{
    // Rows the office corrected: kept as they are, and listed.
    Db::exec(controlDb(), QStringLiteral("INSERT INTO ToothExamination (PID, OfficeEditDate) VALUES ('3000000000003', "
                                         "'2011-05-01')"));
    Db::exec(controlDb(), QStringLiteral("INSERT INTO GeneralHistory (PID, OfficeEditDate) VALUES ('3000000000003', "
                                         "'2011-05-01')"));
    const QString f3 = QStringLiteral("Denture1070180001201152F3");
    const QString f1 = QStringLiteral("Denture10701800012011510F1");
    ASSERT_TRUE(writeFile(importPath(f3), fileBytes({fHeader("F3"), record(f3Fields("3000000000003")), fTrailer("F3", 1)})));
    ASSERT_TRUE(writeFile(importPath(f1), fileBytes({fHeader("F1"), record(f1Fields("3000000000003")), fTrailer("F1", 1)})));

    frmCmdlg* w = open();
    choose(w, importPath(f3));
    clickImport(w);
    // The F3 list identifies people by number and the F1 list further down by name; the caption
    // has to change along with the contents.
    EXPECT_EQ(child<QLabel>(w, "lblError")->text(), QStringLiteral("หมายเลขบัตรประชาชนที่นำเข้าไม่สำเร็จ"));
    EXPECT_EQ(child<QPlainTextEdit>(w, "txtError")->toPlainText(),
              QStringLiteral("3000000000003 (คงข้อมูลที่ สสจ. แก้ไขหรือยกเลิกไว้)\n"));

    // The list must hold only the F1 line afterwards: choosing a file has cleared what the F3
    // import left.
    choose(w, importPath(f1));
    clickImport(w);
    EXPECT_FALSE(child<QLabel>(w, "lblError")->isHidden());
    EXPECT_EQ(child<QLabel>(w, "lblError")->text(), QStringLiteral("ชื่อผู้สูงอายุที่นำข้อมูลเข้าไม่ได้"));
    EXPECT_EQ(child<QPlainTextEdit>(w, "txtError")->toPlainText(),
              QStringLiteral("นางสมศรี มีสุข (คงข้อมูลที่ สสจ. แก้ไขหรือยกเลิกไว้)\n"));
    // Types 5 and 3, each with no line taken and one refused. A file whose lines are all refused
    // is still logged.
    EXPECT_EQ(value("SELECT group_concat(ImportType || TotalA || TotalC) FROM ImportSummary"), "501,301");
    // Unlike the refused list, the remark list carries on from file to file.
    EXPECT_EQ(child<QPlainTextEdit>(w, "txtRemark")->toPlainText(), f3 + "\n" + f1 + "\n");
}

TEST_F(ImportWindowTest, FromTheKeyboardAChosenFileIsImportedWithEnterAndTheBoxesAreClearedAfter)
{
    Db::exec(controlDb(), QStringLiteral("CREATE TABLE StubElders (PID TEXT, Name TEXT)"));
    const QString elderly = QStringLiteral("Denture1070180001201159F1");
    ASSERT_TRUE(writeFile(importPath(elderly), fileBytes({fHeader("F1"), "1@นายหนึ่ง@", "ส่งข้อมูลรวมทั้งสิ้น 1 ราย"})));
    frmCmdlg* w = open();
    w->window()->show();
    w->window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w->window()));
    auto* chooseButton = child<QPushButton>(w, "cmdShowOpen");
    chooseButton->setFocus();

    // A cancelled dialog leaves the focus where it was.
    next.clear();
    // Space presses the button that has the focus, so no mouse is involved.
    QTest::keyClick(chooseButton, Qt::Key_Space);
    EXPECT_EQ(QApplication::focusWidget(), chooseButton);

    // A chosen file: the next key goes to "2. นำเข้าข้อมูล".
    next = importPath(elderly);
    QTest::keyClick(chooseButton, Qt::Key_Space);
    EXPECT_EQ(child<QLineEdit>(w, "txtFileName")->text(), elderly);
    // An assertion, because the key further down is sent to whichever widget has the focus.
    ASSERT_EQ(QApplication::focusWidget(), child<QPushButton>(w, "cmdImport"));
    EXPECT_EQ(child<QPushButton>(w, "cmdImport")->text(), QStringLiteral("2. นำเข้าข้อมูล"));

    int read = 0;
    // Set only after the file was chosen, so the count covers the press of the import button. One
    // press must create exactly one reader.
    setReaderFactory(QStringLiteral("F1"), [&read] {
        ++read;
        return std::make_unique<StubF1>();
    });
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    EXPECT_EQ(read, 1);
    EXPECT_FALSE(QFile::exists(importPath(elderly)));
    EXPECT_TRUE(child<QLineEdit>(w, "txt_0")->text().isEmpty());
    EXPECT_TRUE(child<QLineEdit>(w, "txtFileName")->text().isEmpty());
}

TEST_F(ImportWindowTest, AFileLeftInAReadOnlyFolderIsSaidSoAndASecondPressImportsNothing)
{
    const QByteArray bytes = fileBytes({d1Header(), record(d1Fields("1000000000001")), d1Trailer(1)});
    ASSERT_TRUE(writeFile(importPath(kName), bytes));
    // Made after the file is written, since the folder takes no changes from here on. The object
    // must stay alive until the end of the test to keep it so.
    const ReadOnlyPath readOnly(path("Import"));
    // Permissions do not hold back every account, an administrator's for one, and then there is
    // nothing to test.
    if (!readOnly.ok())
        GTEST_SKIP() << "no read-only folder can be made here";
    frmCmdlg* w = open();
    choose(w, importPath(kName));
    ScriptedMessageBoxes first;
    clickImport(w);
    // Summary, copy, and then the warning that the source stayed. The lines are stored and the
    // copy is made even though the original cannot be removed.
    ASSERT_EQ(first.calls().size(), 3);
    EXPECT_EQ(first.calls()[1].title, QStringLiteral("สำเนา"));
    EXPECT_EQ(first.calls()[2].prompt, ImportMessages::sourceStayedMessage(kName, importPath(kName)));
    EXPECT_EQ(first.calls()[2].title, QStringLiteral("คำเตือน"));
    EXPECT_TRUE(QFile::exists(importPath(kName)));
    // The path is cleared although the file is still there. This is what keeps the second press
    // from importing it again.
    EXPECT_TRUE(child<QLineEdit>(w, "txt_0")->text().isEmpty());
    EXPECT_TRUE(child<QLineEdit>(w, "txtFileName")->text().isEmpty());

    ScriptedMessageBoxes again;
    clickImport(w);
    EXPECT_TRUE(again.calls().isEmpty());
    EXPECT_EQ(logCount(), 1);
    EXPECT_EQ(QDir(path("ImportHistory")).entryList(QDir::Files), QStringList{kName});
    EXPECT_EQ(value("SELECT count(*) FROM GeneralHistory"), 1);
}

// Faults of the database file rather than of the unit's file: another
// program's write that does not end, and a full disk. Each is told in Thai
// with what to do; nothing of the file is stored, and it stays in place.
TEST_F(ImportWindowTest, AnotherProgramsWriteOrAFullDiskIsToldInThaiAndTheFileStaysToImportLater)
{
    QStringList lines{d1Header()};
    // Padding to 12 digits after the leading 1 gives 13-digit numbers: i = 7 becomes
    // 1000000000007. The 2000 rows are many enough to outgrow the few spare pages allowed in the
    // disk-full part.
    for (int i = 0; i < 2000; ++i)
        lines << record(d1Fields(QStringLiteral("1%1").arg(i, 12, 10, QLatin1Char('0'))));
    const QByteArray bytes = fileBytes(lines << d1Trailer(2000));
    ASSERT_TRUE(writeFile(importPath(kName), bytes));
    frmCmdlg* w = open();
    // Checks what has to hold after either fault: one critical box, no rows, no log, the file
    // unchanged and the window ready for another try. The failing assertion leaves only this
    // lambda, and the trace names the fault it was called for.
    const auto expectNothingStored = [&](const char* fault, int code) {
        SCOPED_TRACE(fault);
        ASSERT_EQ(boxes().calls().size(), 1);
        EXPECT_EQ(boxes().calls()[0].flags, Msg::OKOnly | Msg::Critical);
        EXPECT_EQ(boxes().last(), QStringLiteral("มีข้อผิดพลาดเกิดขึ้น\r\n")
                                      + ImportMessages::databaseFaultMessage(kName, Db::Error(QString(), code)));
        EXPECT_EQ(value("SELECT count(*) FROM GeneralHistory"), 0);
        EXPECT_EQ(logCount(), 0);
        EXPECT_EQ(readAll(importPath(kName)), bytes);
        EXPECT_TRUE(QDir(path("ImportHistory")).isEmpty());
        EXPECT_TRUE(child<QLabel>(w, "lblWarning")->isHidden());
        EXPECT_TRUE(child<QPushButton>(w, "cmdImport")->isEnabledTo(w));
    };

    // Another program holds its write past the wait (shortened here), or
    // holds the file even from readers while it commits.
    for (const auto hold : {OtherProgramLock::Hold::Write, OtherProgramLock::Hold::Commit}) {
        // Keeps the test short: the import gives up after 300 ms instead of the program's usual
        // wait.
        sql(QStringLiteral("PRAGMA busy_timeout = 300"));
        choose(w, importPath(kName));
        boxes().clear();
        {
            // The lock lasts until the closing brace. It has to be gone before the checks, because
            // they read the same database.
            const OtherProgramLock other(path("SystemConfig"), -1, hold);
            ASSERT_TRUE(other.ok());
            clickImport(w);
        }
        // Restored before the checks, so that the later imports run with the program's normal
        // wait.
        sql(QStringLiteral("PRAGMA busy_timeout = %1").arg(Db::kBusyTimeoutMs));
        // 5 is SQLite's code for a busy database; the disk-full part expects 13, its code for a
        // full one.
        expectNothingStored(hold == OtherProgramLock::Hold::Write ? "locked" : "locked from readers", 5);
    }
    const QString locked = ImportMessages::databaseFaultMessage(kName, Db::Error(QString(), 5));
    EXPECT_TRUE(locked.contains(QStringLiteral("โปรแกรมอื่นกำลังใช้ฐานข้อมูลของโปรแกรมนี้อยู่")));
    EXPECT_TRUE(locked.contains(QStringLiteral("กรุณาปิดโปรแกรมอื่นที่เปิดฐานข้อมูลนี้อยู่")));

    // The rows need pages the disk has no room for.
    sql(QStringLiteral("VACUUM"));
    // Allows four pages more than the file has now, far too few for 2000 rows, so the import fails
    // part of the way through and has to undo what it wrote.
    sql(QStringLiteral("PRAGMA max_page_count = %1").arg(value("PRAGMA page_count").toLongLong() + 4));
    choose(w, importPath(kName));
    boxes().clear();
    clickImport(w);
    // Lifts the limit again for the last import.
    sql(QStringLiteral("PRAGMA max_page_count = 1073741823"));
    expectNothingStored("disk full", 13);

    // A write of another program that ends within the wait only delays the import.
    // Its write ends shortly after the import has begun its own.
    const LockEndingAfterBegin brief(path("SystemConfig"), mainDb());
    ASSERT_TRUE(brief.ok());
    choose(w, importPath(kName));
    boxes().clear();
    clickImport(w);
    // Shows that the import really ran into the lock. Without it the test would also pass if the
    // lock had ended too early to matter.
    EXPECT_TRUE(brief.metTheLock());
    ASSERT_EQ(boxes().calls().size(), 2);
    EXPECT_EQ(boxes().calls()[0].title, QStringLiteral("สรุปผลการนำเข้า"));
    // Exactly 2000: the failed attempts before left nothing that would now count as held already.
    EXPECT_EQ(value("SELECT count(*) FROM GeneralHistory"), 2000);
    EXPECT_EQ(logCount(), 1);
    EXPECT_EQ(readAll(path("ImportHistory/" + kName)), bytes);
}

TEST_F(ImportWindowTest, AFileImportedAgainIsToldSoAndItsCopyIsNeverNamedAsAnEarlierFile)
{
    frmCmdlg* w = open();
    QStringList archived;
    for (int import = 1; import <= 3; ++import) {
        SCOPED_TRACE(import);
        // The unit sends the file again under its name, with bytes of its
        // own (the same bytes would be refused whole).
        QString header = d1Header();
        // Putting the round's number into the header changes the bytes but not the records.
        header.replace(QStringLiteral("ผู้รับผิดชอบ"), QStringLiteral("ผู้รับผิดชอบ %1").arg(import));
        const QByteArray bytes = fileBytes({header, record(d1Fields("1000000000001")),
                                            record(d1Fields("1000000000002")), d1Trailer(2)});
        ASSERT_TRUE(writeFile(importPath(kName), bytes));
        choose(w, importPath(kName));
        boxes().clear();
        clickImport(w);
        ASSERT_EQ(boxes().calls().size(), 2);
        QStringList now = QDir(path("ImportHistory")).entryList(QDir::Files);
        ASSERT_EQ(now.size(), import);
        // Taking away the copies known from earlier rounds leaves the one made in this round,
        // whatever name it was given.
        for (const QString& earlier : archived)
            now.removeOne(earlier);
        ASSERT_EQ(now.size(), 1);
        archived << now;
        EXPECT_EQ(boxes().calls()[1].prompt, ImportMessages::copyMessageText(path("ImportHistory/" + now[0])));
        EXPECT_EQ(readAll(path("ImportHistory/" + now[0])), bytes);
    }
    // Every import after the first finds both lines held already.
    EXPECT_TRUE(boxes().calls()[0].prompt.contains(summaryLines(QStringLiteral("ข้อมูลใช้ได้จำนวน 0 ราย"))))
        << boxes().calls()[0].prompt.toStdString();
    EXPECT_TRUE(boxes().calls()[0].prompt.contains(summaryLines(QStringLiteral("ข้อมูลใช้ไม่ได้จำนวน 2 ราย"))));
    EXPECT_TRUE(child<QPlainTextEdit>(w, "txtError")->toPlainText().contains(QStringLiteral("ซ้ำกับข้อมูลที่มีอยู่แล้ว")));
    EXPECT_EQ(value("SELECT count(*) FROM GeneralHistory"), 2);
    // The second and third imports took no line, yet each has its log row.
    EXPECT_EQ(logCount(), 3);

    // The copies keep the kind last and carry no "_n" there, the unit's
    // mark of a file set aside before a later one of its name; they read
    // as the file they copy.
    EXPECT_EQ(archived, QStringList({kName, "Viviroz107018000120115495(2)D1", "Viviroz107018000120115495(3)D1"}));
    const QString version = importFileVersion(d1Header(), kName, true);
    for (const QString& name : archived) {
        EXPECT_TRUE(name.endsWith(QStringLiteral("D1"))) << name.toStdString();
        // Matches an underscore and digits just before the last two characters, as in "_2D1";
        // "(2)D1" does not match.
        EXPECT_FALSE(name.contains(QRegularExpression(QStringLiteral("_\\d+..$")))) << name.toStdString();
        EXPECT_EQ(importFileVersion(d1Header(), name, true), version) << name.toStdString();
    }
}

// Sends a file, changes the stored rows so that the next file meets a different situation on each
// line, and compares the summary, the list and the log. The parts build on each other's rows, so
// their order matters.
TEST_F(ImportWindowTest, EachLineIsCountedUnderItsReasonAndTheListNamesTheLinesTakenWithANote)
{
    // Makes a 13-digit number only for n from 0 to 9.
    const auto pid = [](int n) { return QStringLiteral("100000000000%1").arg(n); };
    const auto importFile = [&](frmCmdlg* w, const QString& name, const QStringList& lines) {
        ASSERT_TRUE(writeFile(importPath(name), fileBytes(lines)));
        // Clears the boxes first, so that the positions 0 and 1 used below belong to the file just
        // imported.
        boxes().clear();
        choose(w, importPath(name));
        clickImport(w);
    };
    frmCmdlg* w = open();
    importFile(w, kName,
               {d1Header(), record(d1Fields(pid(1))), record(d1Fields(pid(2))), record(d1Fields(pid(4))), d1Trailer(3)});
    ASSERT_EQ(value("SELECT count(*) FROM GeneralHistory"), 3);
    // Pupil 2 is held from a later send; pupil 3 is another unit's; the
    // office corrected pupil 4's school.
    sql(QStringLiteral("UPDATE GeneralHistory SET ImportVersion = '20110520-0000-9999' WHERE PID = ?"), {pid(2)});
    sql(QStringLiteral("INSERT INTO GeneralHistory (PID, PatientName, SchoolClass, ExamDate, years, Cup_Code) "
                       "VALUES (?, 'เด็กของหน่วยอื่น', '1', '2011-05-02', '2554', '10702')"),
        {pid(3)});
    // OfficeEditFields names the columns the office changed. Only School is to be kept for pupil
    // 4; other fields may follow the file.
    sql(QStringLiteral("UPDATE GeneralHistory SET School = 'โรงเรียนที่ สสจ. แก้', FlagEdit = '0', "
                       "OfficeEditDate = '2011-05-06', OfficeEditFields = 'School' WHERE PID = ?"),
        {pid(4)});

    // The unit's next send, two days later.
    QString header = d1Header();
    header.replace(QStringLiteral("20110504"), QStringLiteral("20110506"));
    QStringList older = d1Fields(pid(2));
    older[2] = QStringLiteral("ชื่อเก่า");
    QStringList corrected = d1Fields(pid(4));
    // The file differs from the stored row in the school, which the office holds, and in the house
    // number, which it does not. The result checked below is the office's school with house number
    // 99.
    corrected[6] = QStringLiteral("โรงเรียนบ้านดอน");
    corrected[10] = QStringLiteral("99");
    QStringList fresh = d1Fields(pid(5));
    fresh[2] = QStringLiteral("ด.ช. ใหม่ มาแล้ว");
    // The same pupil a second time in one file, with another house number: the first line is
    // stored and this one is counted as a repeat within the file.
    QStringList freshAgain = fresh;
    freshAgain[10] = QStringLiteral("100");
    const QString second = QStringLiteral("Viviroz107018000120115695D1");
    // In order, the six lines are a duplicate, an older one, another unit's, one merged with the
    // office's correction, a new one and a repeat of it. That makes two taken and four refused.
    importFile(w, second,
               {header, record(d1Fields(pid(1))), record(older), record(d1Fields(pid(3))), record(corrected),
                record(fresh), record(freshAgain), d1Trailer(6)});

    ASSERT_EQ(boxes().calls().size(), 2);
    // Builds one summary line: a line break, 29 spaces and the text. The parts of a total pass 6
    // and so start at column 35.
    const auto line = [](const char* text, int indent = 0) {
        return QStringLiteral("\r\n") + QString(29 + indent, u' ') + QString::fromUtf8(text);
    };
    // Each refusal under its own reason, not all as duplicates; the lines
    // taken are those the import log counts as taken, the merged one too.
    EXPECT_EQ(value("SELECT TotalA || '/' || TotalC FROM ImportSummary WHERE FileName = ?", {second}), "2/4");
    EXPECT_EQ(boxes().calls().at(0).prompt,
              summaryLines(QStringLiteral("นำเข้าข้อมูลประวัติทั่วไปเรียบร้อย") + QString(25, u' ') + QStringLiteral("\r\n")
                  + QString(25, u' ') + QStringLiteral("จำนวนข้อมูลรวมทั้งสิ้น 6 ราย") + QStringLiteral("\r\n")
                  + QString(33, u' ') + QStringLiteral("ข้อมูลใช้ได้จำนวน 2 ราย")
                  // Its parts, set in under it.
                  + line("ข้อมูลใหม่จำนวน 1 ราย", 6) + line("ปรับปรุงตามแฟ้มโดยคงค่าที่ สสจ. แก้ไขไว้ 1 ราย", 6)
                  + line("ข้อมูลใช้ไม่ได้จำนวน 4 ราย")
                  + line("ข้อมูลซ้ำกับที่มีอยู่แล้วจำนวน 1 ราย", 6) + line("ข้อมูลเก่ากว่าที่มีอยู่แล้วจำนวน 1 ราย", 6)
                  + line("ข้อมูลของหน่วยบริการอื่นหรือปีงบประมาณอื่นจำนวน 1 ราย", 6)
                  + line("ข้อมูลซ้ำกับรายการก่อนหน้าในแฟ้มเดียวกันจำนวน 1 ราย", 6)));
    // The list holds refused lines and a line taken with a note, and its
    // caption says so; the kept field is named as the windows caption it.
    EXPECT_EQ(child<QLabel>(w, "lblError")->text(),
              QStringLiteral("ชื่อนักเรียนที่นำข้อมูลเข้าไม่ได้ หรือนำเข้าโดยมีหมายเหตุ"));
    const QString listed = child<QPlainTextEdit>(w, "txtError")->toPlainText();
    EXPECT_TRUE(listed.contains(QStringLiteral("(ปรับปรุงตามแฟ้ม คงค่าที่ สสจ. แก้ไขไว้: ชื่อโรงเรียน)")))
        << listed.toStdString();
    // Four refused lines and the merged one. The new pupil, taken without a note, is not listed.
    EXPECT_EQ(listed.count(QLatin1Char('\n')), 5);
    EXPECT_EQ(value("SELECT School || '|' || P_Address FROM GeneralHistory WHERE PID = ?", {pid(4)}),
              QStringLiteral("โรงเรียนที่ สสจ. แก้|99"));

    // A file of lines taken with a note only: the caption does not call
    // them lines not imported.
    sql(QStringLiteral("UPDATE GeneralHistory SET OfficeEditDate = '2011-05-08', FlagEdit = '0' WHERE PID = ?"), {pid(5)});
    // Now the office holds two columns of pupil 5, the name and the house number, so the note has
    // to name both.
    sql(QStringLiteral("UPDATE GeneralHistory SET OfficeEditFields = 'PatientName,P_Address' WHERE PID = ?"), {pid(5)});
    header.replace(QStringLiteral("20110506"), QStringLiteral("20110509"));
    QStringList later = fresh;
    later[2] = QStringLiteral("ด.ช. ใหม่ แก้ที่หน่วย");
    later[10] = QStringLiteral("101");
    // Field 7 is not among the columns the office holds, so its change must not appear in the
    // note.
    later[7] = QStringLiteral("102");
    importFile(w, QStringLiteral("Viviroz107018000120115995D1"), {header, record(later), d1Trailer(1)});
    EXPECT_EQ(child<QLabel>(w, "lblError")->text(), QStringLiteral("ชื่อนักเรียนที่นำเข้าโดยมีหมายเหตุ"));
    // Only the end of the text is compared: the two kept fields, in this order, under the captions
    // the windows use for them.
    EXPECT_TRUE(child<QPlainTextEdit>(w, "txtError")
                    ->toPlainText()
                    .endsWith(QStringLiteral(": ชื่อ-สกุลผู้มารับบริการ, บ้านเลขที่)\n")))
        << child<QPlainTextEdit>(w, "txtError")->toPlainText().toStdString();

    // The history's total of general histories adds the files' lines,
    // taken or not, and says so: 3 + 6 + 1 lines, not the 5 pupils held.
    auto* history = qobject_cast<frmImportHistory*>(WindowRegistry::instance().open("frmImportHistory"));
    ASSERT_NE(history, nullptr);
    child<QRadioButton>(history, "optShow_0")->setChecked(true);
    boxes().clear();
    QTest::mouseClick(child<QPushButton>(history, "cmdCheck"), Qt::LeftButton);
    EXPECT_TRUE(boxes().calls().isEmpty());
    // Pupils 1, 2 and 4 came with the first file, 3 was inserted directly and 5 came with the
    // second; the third file only updated pupil 5.
    EXPECT_EQ(value("SELECT count(*) FROM GeneralHistory"), 5);
    EXPECT_EQ(child<QLabel>(history, "lblAll")->text(), QStringLiteral("ประวัติทั่วไปรวม (A+C)"));
    EXPECT_EQ(child<QLineEdit>(history, "txtAll")->text(), QStringLiteral("10"));
    EXPECT_EQ(child<QLabel>(history, "lblAllUnit")->text(), QStringLiteral("รายการ"));
}
