#pragma once
// An elder's records carried through the windows of two installations, a
// unit and its provincial office, each with a program folder of its own:
// the unit's examination, denture and export windows, the office's import,
// correction, withdrawal and national send, and the post between them.
// The clock stands in the current year.
#include "ProgramFolderFixture.h"
#include "TypeText.h"

#include "elderly/DentureToothGrid.h"
#include "elderly/DentureWindowTexts.h"
#include "elderly/RegisterElderlyWindows.h"
#include "elderly/frmDenture.h"
#include "exchange/ImportDecision.h"
#include "exchange/RegisterExchangeWindows.h"
#include "platform/BuddhistDateEdit.h"
#include "platform/Clock.h"
#include "platform/Cmdlg.h"
#include "platform/Cp874.h"
#include "platform/Database.h"
#include "platform/MaskEdBox.h"
#include "shell/MDIfrmNewMenu.h"
#include "shell/ProgramState.h"
#include "shell/ReviewGrid.h"
#include "shell/WindowRegistry.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QSqlRecord>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <algorithm>

namespace elderlyjourney {

using Row = DentureToothCodes::Row;
using DentureToothCodes::gridOrder;

inline const QDateTime kNow(QDate(2026, 12, 12), QTime(10, 0));
inline const QDate kExamDay(2026, 12, 10);
inline const QDate kInsertDay(2026, 12, 11);
inline const QString kUnit = QStringLiteral("10701");
inline const QString kOffice = QStringLiteral("8000X");
// Two people: A chews with the denture, B's chewing question stays unanswered.
inline const QString kPidA = QStringLiteral("3100100666012");
inline const QString kPidB = QStringLiteral("3100100666021");
inline const QString kNameA = QStringLiteral("นางบุญมา ทองดี");
inline const QString kNameB = QStringLiteral("นายสมบัติ ใจงาม");
// The files of both sides are named by the day: 12 December 2026.
inline const QString kUnitStem = QStringLiteral("Denture10701800012026121");
inline const QString kOfficeStem = QStringLiteral("Denture8000X800012026121");

inline QByteArray readAll(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The record lines of an F-file (between the header and the empty line),
// each split at "@".
inline QList<QStringList> records(const QString& file)
{
    const QString text = cp874::decode(readAll(file));
    QStringList lines = text.split(QStringLiteral("\r\n"));
    QList<QStringList> out;
    for (int i = 1; i < lines.size() && !lines.at(i).isEmpty(); ++i)
        out << lines.at(i).split(QLatin1Char('@'));
    return out;
}

inline QStringList recordOf(const QList<QStringList>& lines, const QString& pid)
{
    for (const QStringList& line : lines)
        if (line.value(0) == pid)
            return line;
    return {};
}

// What an export's message adds when the run's file took the name of an
// earlier file of the day, which keeps its rows under the name kept.
inline QString keptNote(const QString& name, const QString& kept)
{
    return QStringLiteral("\r\nแฟ้มชื่อเดียวกันที่ส่งออกไว้ก่อนหน้านี้ ได้เปลี่ยนชื่อเพื่อเก็บไว้ดังนี้\r\n- แฟ้ม ") + name
        + QStringLiteral(" เปลี่ยนชื่อเป็น ") + kept
        + QStringLiteral(" (โฟลเดอร์ ExportDenture และ ExportDentureHistory)\r\nข้อมูลในแฟ้มที่เปลี่ยนชื่อบันทึกว่าส่งออกแล้ว "
                         "หากยังไม่ได้ส่งแฟ้มนั้น กรุณาส่งแฟ้มนั้นไปด้วย");
}

// The place of a tooth's root code in an F3 line; crown and periodontal
// codes follow it.
inline int f3Place(int tooth)
{
    return 5 + 3 * static_cast<int>(gridOrder().indexOf(tooth));
}

class ElderlyJourneyFixture : public ProgramFolderFixture {
protected:
    void SetUp() override
    {
        ProgramFolderFixture::SetUp();
        Clock::setFixed(kNow);
        setUpInstallation(kUnit, QStringLiteral("8000"));
        RecorderName = QStringLiteral("nurse1");
        WindowRegistry::instance().clear();
        registerElderlyWindows();
        registerExchangeWindows();
        startMainWindow();
    }

    void TearDown() override
    {
        Cmdlg::resetChooser();
        WindowRegistry::instance().closeAll();
        QApplication::processEvents();
        delete main;
        main = nullptr;
        ProgramFolderFixture::TearDown();
    }

    void startMainWindow()
    {
        main = new MDIfrmNewMenu;
        main->show();
        QApplication::setActiveWindow(main);
        ASSERT_TRUE(QTest::qWaitForWindowActive(main));
    }

    QString officePath(const QString& name) const { return QDir(officeFolder()).filePath(name); }
    // Back and forth between the unit's installation and the provincial
    // office's (fresh shipped databases in a folder of its own on first
    // use), each with what it holds.
    void switchTo(const QString& folder, const QString& cup, const QString& user)
    {
        WindowRegistry::instance().closeAll();
        QApplication::processEvents();
        delete main;
        main = nullptr;
        useInstallation(folder, cup, QStringLiteral("8000"), user);
        startMainWindow();
    }
    void backToUnit() { switchTo(this->folder(), kUnit, QStringLiteral("nurse1")); }
    void becomeOffice() { switchTo(officeFolder(), kOffice, QStringLiteral("officer1")); }

    QWidget* open(const char* key, const char* window)
    {
        main->xMenu1_ItemClick(QLatin1String(key));
        QApplication::processEvents();
        QWidget* w = WindowRegistry::instance().find(QLatin1String(window));
        EXPECT_NE(w, nullptr) << window;
        return w;
    }
    bool isOpen(const char* window) const { return WindowRegistry::instance().find(QLatin1String(window)) != nullptr; }

    template <class T = QWidget>
    static T* c(QWidget* w, const QString& name)
    {
        T* found = w->findChild<T*>(name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }
    static QLineEdit* edit(QWidget* w, const QString& name) { return c<QLineEdit>(w, name); }
    static QWidget* focused() { return QApplication::focusWidget(); }
    static QString focusName() { return focused() ? focused()->objectName() : QString(); }
    static void type(const QString& text)
    {
        for (QChar ch : text)
            typeText(focused(), QString(ch));
    }
    static void press(Qt::Key key) { QTest::keyClick(focused(), key); }
    static void focus(QWidget* w, const QString& name)
    {
        showPageOf(w, c<QWidget>(w, name));
        c<QWidget>(w, name)->setFocus(Qt::OtherFocusReason);
        QApplication::processEvents();
    }
    // Types into a box from empty, as a user does after deleting.
    static void typeInto(QWidget* w, const QString& name, const QString& text)
    {
        focus(w, name);
        edit(w, name)->clear();
        type(text);
    }
    // Brings forward the page of a tabbed window that holds a control.
    static void showPageOf(QWidget* w, QWidget* control)
    {
        for (QTabWidget* tabs : w->findChildren<QTabWidget*>())
            for (int i = 0; i < tabs->count(); ++i)
                if (tabs->widget(i)->isAncestorOf(control))
                    tabs->setCurrentIndex(i);
        QApplication::processEvents();
    }
    static void click(QWidget* w, const QString& name)
    {
        auto* button = c<QAbstractButton>(w, name);
        showPageOf(w, button);
        // A check box or option button takes a click on its mark.
        const bool marked = qobject_cast<QCheckBox*>(button) || qobject_cast<QRadioButton*>(button);
        const QPoint at = marked ? QPoint(6, button->height() / 2) : button->rect().center();
        QTest::mouseClick(button, Qt::LeftButton, {}, at);
        QApplication::processEvents();
    }
    static void typeId(QWidget* w, const QString& box, const QString& digits)
    {
        auto* id = c<MaskEdBox>(w, box);
        id->setFocus(Qt::OtherFocusReason);
        id->setMaskText(QString());
        id->setCursorPosition(0);
        QApplication::processEvents();
        type(digits);
    }

    QSqlRecord row(const char* table, const QString& pid) const
    {
        const auto rows = Db::rows(controlDb(), QStringLiteral("SELECT * FROM %1 WHERE PID = ? ORDER BY rowid")
                                                    .arg(QLatin1String(table)),
                                   {pid});
        EXPECT_EQ(rows.size(), 1) << table << " " << pid.toStdString();
        return rows.isEmpty() ? QSqlRecord() : rows.first();
    }
    QString text(const char* table, const QString& pid, const char* column) const
    {
        const QVariant v = row(table, pid).value(QLatin1String(column));
        return v.isNull() ? QStringLiteral("null") : v.toString();
    }

    // ------------------------------------------------------------ unit

    void examine(const QString& pid, const QString& name, bool chewingAnswered,
                 const QString& examiner = QStringLiteral("ทพญ.สุดา ใจงาม"))
    {
        QWidget* w = open("keyElderyData", "frmElderlyExam");
        typeId(w, QStringLiteral("MaskEdBoxID"), pid);
        press(Qt::Key_Return); // looks the ID up: nobody yet
        EXPECT_EQ(focusName(), QStringLiteral("txtName"));
        type(name);
        typeInto(w, QStringLiteral("txtAge"), QStringLiteral("68"));
        click(w, QStringLiteral("optGender_1"));
        for (int i = 0; i < 12; ++i)
            typeInto(w, QStringLiteral("txtExam_%1").arg(i), QString::number(i % 4));
        click(w, QStringLiteral("chkDentureType_2"));
        typeInto(w, QStringLiteral("txtUpperNumber"), QStringLiteral("4"));
        typeInto(w, QStringLiteral("txtDuration"), QStringLiteral("3"));
        if (chewingAnswered)
            click(w, QStringLiteral("optCanUse_0"));
        click(w, QStringLiteral("chkService_0"));
        typeInto(w, QStringLiteral("txtPhysician"), examiner);
        typeInto(w, QStringLiteral("txtArtNo"), QStringLiteral("12345"));
        c<BuddhistDateEdit>(w, QStringLiteral("DTPickerExamDate"))->setDate(kExamDay);
        boxes().clear();
        click(w, QStringLiteral("cmdSave"));
        EXPECT_EQ(boxes().prompts(),
                  QStringList{QStringLiteral("บันทึกข้อมูลการตรวจฟัน ผู้สูงอายุหมายเลข ") + pid + QStringLiteral(" เรียบร้อยแล้ว")});
    }

    // The contact address's boxes of the denture window, as typed.
    struct Address {
        QString number = QStringLiteral("12/3");
        QString moo;
        QString soi;
        QString road;
    };

    // A fitting typed through the denture window. Person A's tooth 14 is
    // extracted: a root "5", then the crown and periodontal rows typed
    // straight through, one code per box.
    void fit(const QString& pid, const QString& name, bool inserted) { fit(pid, name, inserted, Address()); }
    // The day of treatment stays as the window offers it unless given.
    void fit(const QString& pid, const QString& name, bool inserted, const Address& address, bool chartHeld = false,
             const QString& dentist = QStringLiteral("ทพ.สมชาย"), const QDate& treatmentDay = QDate())
    {
        auto* w = qobject_cast<frmDenture*>(open("keyDenture", "frmDenture"));
        ASSERT_NE(w, nullptr);
        typeId(w, QStringLiteral("MaskEdBoxID"), pid);
        press(Qt::Key_Return);
        typeInto(w, QStringLiteral("txtAge"), QStringLiteral("68"));
        click(w, QStringLiteral("optGender_1"));
        typeInto(w, QStringLiteral("txtName"), name);
        c<BuddhistDateEdit>(w, QStringLiteral("DTPickerExamDate"))->setDate(kExamDay);
        typeInto(w, QStringLiteral("txtAddress"), address.number);
        for (const auto& [box, text] : {std::pair{"txtMoo", address.moo}, std::pair{"txtSoi", address.soi},
                                        std::pair{"txtRoad", address.road}})
            if (!text.isEmpty())
                typeInto(w, QLatin1String(box), text);
        typeInto(w, QStringLiteral("txtDentureHistory_0"), QStringLiteral("0"));
        typeInto(w, QStringLiteral("txtDentureHistory_1"), QStringLiteral("0"));
        typeInto(w, QStringLiteral("txtDentureNeed_0"), QStringLiteral("1"));
        typeInto(w, QStringLiteral("txtDentureNeed_1"), QStringLiteral("1"));
        press(Qt::Key_Return); // into the chart, root box 18
        EXPECT_EQ(focusName(), QStringLiteral("txtToothNumber_18"));
        for (Row r : DentureToothCodes::allRows)
            for (int tooth : gridOrder())
                type(r == Row::Root ? (tooth == 14 ? QStringLiteral("5") : QStringLiteral("0"))
                     : r == Row::Crown ? QStringLiteral("1")
                                       : QStringLiteral("2"));
        EXPECT_EQ(focusName(), QStringLiteral("txtPerio_48"));
        click(w, QStringLiteral("chkDentureType_1")); // SD, which ticks SD claimed
        c<QComboBox>(w, QStringLiteral("cmbBudget"))->setEditText(QStringLiteral("High cost"));
        c<BuddhistDateEdit>(w, QStringLiteral("DTPickerImpressionDate"))->setDate(kExamDay);
        c<BuddhistDateEdit>(w, QStringLiteral("DTPickerInsertDate"))->setDate(kInsertDay);
        typeInto(w, QStringLiteral("txtPermitNo"), QStringLiteral("54321"));
        typeInto(w, QStringLiteral("txtDentistName"), dentist);
        if (treatmentDay.isValid())
            c<BuddhistDateEdit>(w, QStringLiteral("DTPickerTreatmentDate"))->setDate(treatmentDay);
        if (inserted)
            click(w, QStringLiteral("chkInsert"));
        boxes().clear();
        w->cmdSave_Click();
        // A person fitted anew keeps the chart sent with the earlier fitting,
        // which this save replaces.
        const QString chart = chartHeld ? QStringLiteral("\r\n") + DentureWindowTexts::chartReplaced : QString();
        EXPECT_EQ(boxes().prompts(), QStringList{QStringLiteral("บันทึกผลการใส่ฟันเรียบร้อยแล้ว        ") + chart})
            << boxes().prompts().join(QLatin1Char('|')).toStdString();
    }

    // A stored examination brought up (Yes to the question) and saved with
    // another age.
    void correctExam(const QString& pid, const QString& age)
    {
        QWidget* w = open("keyElderyData", "frmElderlyExam");
        typeId(w, QStringLiteral("MaskEdBoxID"), pid);
        boxes().clear();
        boxes().queue(Msg::Yes);
        press(Qt::Key_Return);
        ASSERT_EQ(boxes().calls().size(), 1);
        typeInto(w, QStringLiteral("txtAge"), age);
        boxes().clear();
        click(w, QStringLiteral("cmdSave"));
        EXPECT_EQ(boxes().prompts(), QStringList{QStringLiteral("บันทึกการแก้ไขข้อมูลการตรวจฟัน ผู้สูงอายุหมายเลข ") + pid
                                                 + QStringLiteral(" เรียบร้อยแล้ว")});
    }

    // A stored fitting brought up in the unit's denture window, its house
    // number and, where given, crown 13 changed, and corrected.
    void correctFitting(const QString& pid, const QString& address, const QString& crown13 = QString())
    {
        correctFittingIn("keyDenture", "frmDenture", pid, address, crown13);
    }
    // The same in the office's correction window.
    void correctFittingAtOffice(const QString& pid, const QString& address)
    {
        correctFittingIn("keyInsertEdit", "frmDentureEdit", pid, address);
    }
    void correctFittingIn(const char* key, const char* window, const QString& pid, const QString& address,
                          const QString& crown13 = QString())
    {
        auto* w = qobject_cast<frmDenture*>(open(key, window));
        ASSERT_NE(w, nullptr);
        typeId(w, QStringLiteral("MaskEdBoxID"), pid);
        boxes().clear();
        press(Qt::Key_Return);
        ASSERT_EQ(boxes().calls().size(), 1); // the record is shown
        typeInto(w, QStringLiteral("txtAddress"), address);
        if (!crown13.isEmpty()) {
            c<QTabWidget>(w, QStringLiteral("SSTabDenture"))->setCurrentIndex(1);
            w->toothGrid()->focusBox(Row::Crown, 13);
            QApplication::processEvents();
            press(Qt::Key_Backspace); // a box holding a code takes nothing until cleared
            type(crown13);
        }
        boxes().clear();
        w->cmdEdit_Click();
        EXPECT_EQ(boxes().prompts(), QStringList{QStringLiteral("บันทึกการแก้ไขผลการใส่ฟันเรียบร้อยแล้ว        ")})
            << boxes().prompts().join(QStringLiteral(" / ")).toStdString();
    }

    QPushButton* exportButton(QWidget* w) { return c<QPushButton>(w, QStringLiteral("cmdExportGeneralHistory")); }
    void exportWith(const char* key, const char* window, const QString& period)
    {
        QWidget* w = open(key, window);
        auto* due = edit(w, QStringLiteral("txtDue"));
        due->setFocus(Qt::OtherFocusReason);
        due->clear();
        type(period);
        boxes().clear();
        QTest::mouseClick(exportButton(w), Qt::LeftButton);
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Person A fitted at the unit, sent, imported by the office and passed
    // on to the nation: the fitting a re-fit withdraws.
    void fitAndPassOnToTheNation()
    {
        fit(kPidA, kNameA, false);
        exportWith("keyDentureExport", "frmDentureExport", QStringLiteral("1"));
        becomeOffice();
        import(kUnitStem + "2F2");
        EXPECT_EQ(nationalRun(QStringLiteral("1")).value(QStringLiteral("F2")).size(), 1);
    }

    // The unit's fittings of its latest export day sent again: the day
    // picked in the denture export window's history, then the export.
    void sendAgainAtUnit(const QString& period)
    {
        QWidget* w = open("keyDentureExport", "frmDentureExport");
        bool answered = false;
        QTimer::singleShot(0, [&answered] {
            auto* picker = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(picker, nullptr);
            auto* days = picker->findChild<QTableWidget*>(QStringLiteral("MSFlexGridAll"));
            ASSERT_GT(days->rowCount(), 0);
            QTest::mouseClick(days->viewport(), Qt::LeftButton, {},
                              days->visualItemRect(days->item(days->rowCount() - 1, 2)).center());
            answered = true;
        });
        // With nothing new to send, the window is not shown: its buttons
        // are pressed as the keyboard would.
        c<QPushButton>(w, QStringLiteral("cmdExportHistory"))->click();
        ASSERT_TRUE(answered);
        edit(w, QStringLiteral("txtDue"))->setText(period);
        boxes().clear();
        exportButton(w)->click();
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // ------------------------------------------------------------ office

    // Files as the file dialog lists them: by name, character by character
    // ("...F1" above "..._1F1").
    static QStringList listedOrder(QStringList names)
    {
        std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) { return a < b; });
        return names;
    }

    // Returns the summary shown.
    QString import(const QString& name)
    {
        EXPECT_TRUE(QFile::copy(path(QStringLiteral("ExportDenture/") + name), officePath(QStringLiteral("Import/") + name)));
        return importChosen(name);
    }
    // The import window, opened from the menu, imports the chosen file.
    QWidget* pressImport(const QString& chosen)
    {
        QWidget* w = open("keyImport", "frmCmdlg");
        Cmdlg::setChooser([chosen](Cmdlg::Kind, Cmdlg::DialogRecord& r) {
            Cmdlg::fillChosen(r, {chosen});
            return true;
        });
        boxes().clear();
        click(w, QStringLiteral("cmdShowOpen"));
        click(w, QStringLiteral("cmdImport"));
        return w;
    }
    // A file in the office's Import folder through its import window;
    // returns the summary shown.
    QString importChosen(const QString& name)
    {
        const QString chosen = officePath(QStringLiteral("Import/") + name);
        QWidget* w = pressImport(chosen);
        EXPECT_FALSE(QFile::exists(chosen)) << name.toStdString();
        EXPECT_TRUE(QFile::exists(officePath(QStringLiteral("ImportDentureHistory/") + name))) << name.toStdString();
        auto* list = w->findChild<QPlainTextEdit*>(QStringLiteral("txtError"));
        listings << (list ? list->toPlainText() : QString());
        if (boxes().calls().isEmpty()) {
            ADD_FAILURE() << name.toStdString() << ": no summary";
            return {};
        }
        EXPECT_EQ(boxes().calls().first().title, QStringLiteral("สรุปผลการนำเข้า")) << boxes().last().toStdString();
        return boxes().calls().first().prompt;
    }
    // A file in the office's Import folder that it imported before: refused
    // whole, left where it is.
    void refusedChosen(const QString& name)
    {
        const QString chosen = officePath(QStringLiteral("Import/") + name);
        pressImport(chosen);
        EXPECT_EQ(boxes().calls().size(), 1);
        EXPECT_TRUE(boxes().last().contains(QStringLiteral("แฟ้มข้อมูล %1 เป็นแฟ้มเดียวกับที่นำเข้าไปแล้ว").arg(name)))
            << boxes().last().toStdString();
        EXPECT_TRUE(QFile::exists(chosen)) << name.toStdString();
    }
    // The import window's list after each file imported through it.
    QStringList listings;

    // ------------------------------------------------------------ the post

    // A file as the office receives it: the name it had when the unit
    // mailed it (a later send of that name may set it aside at the unit
    // since), and its bytes.
    struct Mailed {
        QString name;
        QByteArray bytes;
    };
    using Mailing = QList<Mailed>;

    // The unit sends its examinations, then its fittings, as a period;
    // the files the sends wrote are mailed at once under the names they
    // have now, in name order.
    Mailing sendAndMail(const QString& period)
    {
        const QDir sent(path(QStringLiteral("ExportDenture")));
        QSet<QByteArray> before;
        for (const QString& name : sent.entryList(QDir::Files))
            before.insert(readAll(sent.filePath(name)));
        exportWith("keyElderExamExport", "frmElderExamExport", period);
        exportWith("keyDentureExport", "frmDentureExport", period);
        Mailing out;
        for (const QString& name : sent.entryList(QDir::Files, QDir::Name)) {
            const QByteArray bytes = readAll(sent.filePath(name));
            if (!before.contains(bytes))
                out << Mailed{name, bytes};
        }
        return out;
    }
    void receive(const Mailed& file)
    {
        QDir(officeFolder()).mkpath(QStringLiteral("Import"));
        QFile f(officePath(QStringLiteral("Import/") + file.name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << file.name.toStdString();
        f.write(file.bytes);
    }
    // The office saves a mailing's files and imports them as its file
    // dialog lists them.
    void importMailed(const Mailing& mailing)
    {
        QStringList names;
        for (const Mailed& file : mailing)
            names << file.name;
        for (const QString& name : listedOrder(names))
            for (const Mailed& file : mailing)
                if (file.name == name) {
                    receive(file);
                    importChosen(name);
                }
    }
    // Every file of a mailing brought again: each refused whole.
    void refusedMailed(const Mailing& mailing)
    {
        // One at a time: two mailings may carry one name.
        for (const Mailed& file : mailing) {
            receive(file);
            refusedChosen(file.name);
            QFile::remove(officePath(QStringLiteral("Import/") + file.name));
        }
    }

    // The office's national send of a period; returns the record lines of
    // the files it wrote, by kind ("F1"...).
    QMap<QString, QList<QStringList>> nationalRun(const QString& period)
    {
        const QDir sent(officePath(QStringLiteral("ExportDenture")));
        // Sent on their way: the folder holds only what is new.
        for (const QString& name : sent.entryList(QDir::Files))
            QFile::remove(sent.filePath(name));
        exportWith("keyMainDentureExport", "frmMainDentureExport", period);
        QMap<QString, QList<QStringList>> out;
        for (const QString& name : sent.entryList(QDir::Files, QDir::Name))
            out[name.right(2)] = records(sent.filePath(name));
        return out;
    }

    // The office withdraws a person's fitting in its correction window.
    void withdrawAtOffice(const QString& pid) { deleteFitting("keyInsertEdit", "frmDentureEdit", pid); }
    // A person's fitting deleted in a denture window, Yes to the question.
    void deleteFitting(const char* key, const char* window, const QString& pid)
    {
        auto* w = qobject_cast<frmDenture*>(open(key, window));
        ASSERT_NE(w, nullptr);
        typeId(w, QStringLiteral("MaskEdBoxID"), pid);
        press(Qt::Key_Return);
        boxes().clear();
        boxes().queue(Msg::Yes);
        w->cmdDelete_Click();
        QApplication::processEvents();
        ASSERT_EQ(boxes().calls().size(), 2);
    }

    QStringList gridRows(QWidget* w, const char* grid)
    {
        auto* g = c<ReviewGrid>(w, QLatin1String(grid));
        QStringList out;
        for (int r = 1; r < g->Rows(); ++r) {
            QStringList cells;
            for (int col = 1; col < g->Cols(); ++col)
                cells << g->TextMatrix(r, col);
            out << cells.join(QLatin1Char('|'));
        }
        return out;
    }

    MDIfrmNewMenu* main = nullptr;
};

} // namespace elderlyjourney
