#pragma once
// A school year as the two installations live it, today: a unit records its
// pupils in the sealant window and exports them; the provincial office
// imports the unit's files through its import window into its own fresh
// program folder and works on them in its windows. Each installation has a
// program folder of its own, and the program runs from one at a time, as
// on two computers; only the files travel between them. The clock stands
// in the current year.
#include "KeyboardDriving.h"
#include "ProgramFolderFixture.h"
#include "SealantControls.h"
#include "VivirozTestSupport.h"

#include "exchange/RegisterExchangeWindows.h"
#include "exchange/frmShowAllExport.h"
#include "shell/MDIfrmNewMenu.h"
#include "platform/BuddhistDateEdit.h"
#include "platform/Clock.h"
#include "platform/Cp874.h"
#include "platform/Cmdlg.h"
#include "platform/Database.h"
#include "platform/MaskEdBox.h"
#include "shell/ProgramState.h"
#include "shell/WindowRegistry.h"
#include "viviroz/RegisterVivirozWindows.h"
#include "viviroz/frmEditDataUpdate.h"
#include "viviroz/frmViviroz.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSet>
#include <QSqlRecord>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>

namespace SchoolYear {

using namespace Keyboard;

// 12 December 2569 in the Buddhist era.
inline const QDateTime kToday(QDate(2026, 12, 12), QTime(10, 0));
inline const QString kUnit = QStringLiteral("10701");
inline const QString kProvince = QStringLiteral("8000");
inline const QString kOffice = QStringLiteral("8000X");
inline const QString kDecember = QStringLiteral("ธันวาคม");
inline const QString kYear = QStringLiteral("2569");

inline const QString kExamSaved = QStringLiteral("บันทึกข้อมูลการตรวจฟันเรียบร้อยแล้ว      ");
inline const QString kSealingConfirm = QStringLiteral(
    "กรุณาตรวจสอบข้อมูลก่อนการบันทึกข้อมูล หากบันทึกแล้วจะไม่สามารถบันทึกหรือแก้ไขได้ \r\n"
    "                    หากยืนยันว่าข้อมูลถูกต้องกด Yes และถ้าต้องการแก้ไขข้อมูลกรุณากด No ");
inline const QString kSealingSaved = QStringLiteral("บันทึกผลการเคลือบหลุมร่องฟันเรียบร้อยแล้ว    ");
inline const QString kCorrected = QStringLiteral("บันทึกแก้ไขข้อมูลการตรวจฟันเรียบร้อยแล้ว      ");
inline const QString kOnFile = QStringLiteral("มีข้อมูลการตรวจฟันของนักเรียน หมายเลขบัตรประชาชน = %1 เรียบร้อยแล้ว\r\n"
                                              "        ระบบจะแสดงข้อมูลเดิมให้ทราบ.........    ");

// A pupil as the nurse types it. The chart is typed from box 18 on, one
// code per box, ">" for an Enter over a box that keeps its "8".
struct Pupil {
    QString pid;
    QString name;
    QString age;
    QString birthDate; // as typed, Buddhist era
    QString chart;
    QList<int> marked; // molars ticked for sealing at the examination
    QString grade = QStringLiteral("1");
};

class SchoolYearFixture : public ProgramFolderFixture {
protected:
    void SetUp() override
    {
        ProgramFolderFixture::SetUp();
        if (HasFatalFailure())
            return;
        WindowRegistry::instance().clear();
        registerVivirozWindows();
        registerExchangeWindows();
        Clock::setFixed(kToday);
        asUnit();
    }

    void TearDown() override
    {
        WindowRegistry::instance().closeAll();
        m_menu.reset();
        Cmdlg::resetChooser();
        ProgramFolderFixture::TearDown();
        WindowRegistry::instance().clear();
    }

    QString unitFolder() const { return folder(); }

    // ------------------------------------------------------------ the installations

    void asUnit() { useInstallation(unitFolder(), kUnit, kProvince, QStringLiteral("nurse1")); }
    void asOffice() { useInstallation(officeFolder(), kOffice, kProvince, QStringLiteral("office1")); }

    // ------------------------------------------------------------ windows and keys

    // Opens a window by its name as the menu does and gives it the keyboard.
    template <class W = QWidget>
    W* open(const char* name)
    {
        QWidget* w = WindowRegistry::instance().open(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        if (!w)
            return nullptr;
        w->resize(1200, 820);
        w->show();
        QApplication::setActiveWindow(w->window());
        EXPECT_TRUE(QTest::qWaitForWindowActive(w->window())) << name;
        return qobject_cast<W*>(w);
    }

    template <class T = QWidget>
    static T* c(QWidget* w, const QString& name)
    {
        T* found = w->findChild<T*>(name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }
    static QLineEdit* tooth(QWidget* w, int n) { return c<QLineEdit>(w, QStringLiteral("txtToothNumber_%1").arg(n)); }
    static void focus(QWidget* w, const QString& name) { c(w, name)->setFocus(Qt::MouseFocusReason); }
    static void space() { key(Qt::Key_Space, QStringLiteral(" ")); }
    static void typeChart(const QString& codes)
    {
        for (QChar ch : codes) {
            if (ch == QLatin1Char('>'))
                enter();
            else
                type(QString(ch));
        }
    }
    // Presses a button from the keyboard.
    static void press(QWidget* w, const QString& button)
    {
        focus(w, button);
        key(Qt::Key_Space, QStringLiteral(" "));
    }
    static void typeId(QWidget* w, const QString& box, const QString& pid)
    {
        auto* id = c<MaskEdBox>(w, box);
        id->clearDigits();
        id->setCursorPosition(0);
        focus(w, box);
        type(pid);
        enter();
    }

    // ------------------------------------------------------------ rows

    // Every row of a query, Null shown as "<null>".
    using Rows = QList<QStringList>;
    Rows table(const QString& query, const QVariantList& params = {}) const
    {
        Rows out;
        for (const QSqlRecord& r : Db::rows(mainDb(), query, params)) {
            QStringList row;
            for (int i = 0; i < r.count(); ++i)
                row << (r.value(i).isNull() ? QStringLiteral("<null>") : r.value(i).toString());
            out << row;
        }
        return out;
    }

    QList<QSqlRecord> rows(const QString& table, const QString& key, const QString& pid) const
    {
        return Db::rows(mainDb(),
                        QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" WHERE ") + key
                            + QStringLiteral(" = ? ORDER BY rowid"),
                        {pid});
    }
    // The pupil's one row of a table; a test failure when there are more or none.
    QSqlRecord onlyRow(const QString& table, const QString& key, const QString& pid) const
    {
        const auto found = rows(table, key, pid);
        EXPECT_EQ(found.size(), 1) << table.toStdString() << " " << pid.toStdString();
        return found.isEmpty() ? QSqlRecord() : found.first();
    }
    static std::map<int, QString> chartOf(const QSqlRecord& row)
    {
        std::map<int, QString> chart;
        for (int quadrant = 1; quadrant <= 4; ++quadrant)
            for (int p = 1; p <= 8; ++p)
                chart[quadrant * 10 + p] = row.value(QString::number(quadrant * 10 + p)).toString();
        return chart;
    }
    static std::map<int, QString> chartShown(QWidget* w)
    {
        std::map<int, QString> chart;
        for (int quadrant = 1; quadrant <= 4; ++quadrant)
            for (int p = 1; p <= 8; ++p)
                chart[quadrant * 10 + p] = tooth(w, quadrant * 10 + p)->text();
        return chart;
    }

    // ------------------------------------------------------------ the unit

    // The nurse examines a new pupil in the sealant window and saves.
    void examineAtUnit(const Pupil& p)
    {
        auto* w = open<frmViviroz>("frmViviroz");
        ASSERT_NE(w, nullptr);
        boxes().clear();
        typeId(w, QStringLiteral("MaskEdBoxID"), p.pid);
        ASSERT_TRUE(boxes().calls().isEmpty()) << boxes().last().toStdString();
        tab();
        ASSERT_EQ(focusName(), QStringLiteral("txtAge"));
        type(p.age);
        tab();
        ASSERT_EQ(focusName(), QStringLiteral("optGender_0"));
        space();
        focus(w, QStringLiteral("txtAge"));
        enter();
        ASSERT_EQ(focusName(), QStringLiteral("txtClass"));
        if (p.grade != QLatin1String("1")) { // the window proposes grade 1
            c<QLineEdit>(w, QStringLiteral("txtClass"))->selectAll();
            type(p.grade);
        }
        enter();
        ASSERT_EQ(focusName(), QStringLiteral("txtName"));
        type(p.name);
        tab();
        ASSERT_EQ(focusName(), QStringLiteral("DTPickerBirthDate"));
        type(p.birthDate);
        tab();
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
        press(w, QStringLiteral("cmdTurn"));
        ASSERT_EQ(focusName(), QStringLiteral("txtToothNumber_18"));
        typeChart(p.chart);
        ASSERT_TRUE(boxes().calls().isEmpty()) << boxes().last().toStdString();
        for (int molar : p.marked) {
            focus(w, QStringLiteral("chkTooth_%1").arg(molar));
            space();
            ASSERT_FALSE(c(w, QStringLiteral("toothViviroz_%1").arg(molar))->isHidden()) << molar;
        }
        press(w, QStringLiteral("cmdSave"));
        ASSERT_EQ(boxes().prompts(), QStringList{kExamSaved});
    }

    // The dentist's sealing of molars of a pupil on file, on the sealant tab.
    void sealAtUnit(const QString& pid, const QList<int>& molars)
    {
        auto* w = open<frmViviroz>("frmViviroz");
        ASSERT_NE(w, nullptr);
        boxes().clear();
        typeId(w, QStringLiteral("MaskEdBoxID"), pid);
        ASSERT_EQ(boxes().prompts().size(), 1);
        w->selectTab(2);
        SealantControls panel(w);
        panel.chkVivirozDetail->setChecked(true);
        for (int molar : molars) {
            auto* pass = c<QCheckBox>(w, QStringLiteral("chkToothPass_%1").arg(molar));
            ASSERT_TRUE(pass->isVisibleTo(w)) << molar;
            pass->setChecked(true);
        }
        panel.txtPermitNo->setText(QStringLiteral("12345"));
        panel.cmbDentistName->setEditText(QStringLiteral("ทพ.สมชาย รักฟัน"));
        panel.cmbClinicName->setEditText(QStringLiteral("โรงพยาบาลท่าศาลา"));
        panel.txtClinicNo->setText(QStringLiteral("10701"));
        panel.DTPickerTreatmentDate->setDate(kToday.date().addDays(-2));
        boxes().clear();
        boxes().queue(6);
        press(w, QStringLiteral("cmdVivirozSave"));
        ASSERT_EQ(boxes().prompts(), (QStringList{kSealingConfirm, kSealingSaved}));
    }

    // The nurse's correction of a pupil on file through "บันทึกการแก้ไข
    // ประวัติทั่วไป/ตรวจฟัน": the house number, with `female` the gender,
    // and with a tooth number that tooth's code.
    void correctAtUnit(const QString& pid, const QString& address, bool female = false, int toothNumber = 0,
                       const QString& code = QString())
    {
        auto* w = open<frmViviroz>("frmViviroz");
        ASSERT_NE(w, nullptr);
        boxes().clear();
        typeId(w, QStringLiteral("MaskEdBoxID"), pid);
        ASSERT_EQ(boxes().prompts().size(), 1);
        ASSERT_TRUE(boxes().last().startsWith(kOnFile.arg(dashed(pid)))) << boxes().last().toStdString();
        if (female) {
            focus(w, QStringLiteral("optGender_1"));
            space();
        }
        auto* box = c<QLineEdit>(w, QStringLiteral("txtAddress"));
        box->setFocus(Qt::MouseFocusReason);
        box->selectAll();
        type(address);
        if (toothNumber > 0) {
            press(w, QStringLiteral("cmdTurn"));
            tooth(w, toothNumber)->setFocus(Qt::MouseFocusReason);
            type(code);
        }
        ASSERT_FALSE(c(w, QStringLiteral("cmdEdit"))->isHidden());
        boxes().clear();
        press(w, QStringLiteral("cmdEdit"));
        ASSERT_EQ(boxes().prompts(), QStringList{kCorrected});
    }

    // The nurse calls a grade-1 pupil up, turns the record into the grade-3
    // re-examination and saves its chart.
    void reexamineAtUnit(const QString& pid, const QString& chart)
    {
        auto* w = open<frmViviroz>("frmViviroz");
        ASSERT_NE(w, nullptr);
        boxes().clear();
        typeId(w, QStringLiteral("MaskEdBoxID"), pid);
        // The notice on file, which points at the grade-3 button.
        ASSERT_EQ(boxes().prompts().size(), 1);
        ASSERT_TRUE(boxes().last().startsWith(kOnFile.arg(dashed(pid))));
        ASSERT_TRUE(boxes().last().contains(QStringLiteral("'ปรับเป็นประถม 3'")));
        ASSERT_FALSE(c(w, QStringLiteral("cmdChange"))->isHidden());
        press(w, QStringLiteral("cmdChange"));
        ASSERT_EQ(focusName(), QStringLiteral("txtAge"));
        EXPECT_EQ(c<QLineEdit>(w, QStringLiteral("txtClass"))->text(), QStringLiteral("3"));
        c<QLineEdit>(w, QStringLiteral("txtAge"))->selectAll();
        type(QStringLiteral("9"));
        press(w, QStringLiteral("cmdTurn"));
        ASSERT_EQ(focusName(), QStringLiteral("txtToothNumber_18"));
        typeChart(chart);
        boxes().clear();
        press(w, QStringLiteral("cmdSave"));
        ASSERT_EQ(boxes().prompts(), QStringList{kExamSaved});
    }

    // The unit's files since `before`, in name order.
    QStringList newExports(const QStringList& before)
    {
        QStringList out;
        for (const QString& name : exportAtUnit())
            if (!before.contains(name))
                out << name;
        return out;
    }

    // The unit's export window sends what is new; returns the files' names.
    QStringList exportAtUnit()
    {
        auto* w = open("frmExport");
        if (!w)
            return {};
        EXPECT_FALSE(c<QLineEdit>(w, QStringLiteral("txtDue"))->text().isEmpty());
        boxes().clear();
        press(w, QStringLiteral("cmdExportGeneralHistory"));
        EXPECT_EQ(boxes().calls().size(), 1);
        EXPECT_TRUE(boxes().last().startsWith(QStringLiteral("ส่งออกข้อมูล\r\n"))) << boxes().last().toStdString();
        return QDir(QDir(unitFolder()).filePath(QStringLiteral("Export"))).entryList(QDir::Files, QDir::Name);
    }

    // ------------------------------------------------------------ the office

    // The unit's files, as the office receives them, go into its Import
    // folder; each is imported through the import window, in the order
    // given. Returns each file's summary message.
    QStringList importAtOffice(const QStringList& files)
    {
        const QDir office(officeFolder());
        office.mkpath(QStringLiteral("Import"));
        const QDir unitExport(QDir(unitFolder()).filePath(QStringLiteral("Export")));
        for (const QString& name : files)
            EXPECT_TRUE(QFile::copy(unitExport.filePath(name), office.filePath(QStringLiteral("Import/") + name)))
                << name.toStdString();
        return importThroughWindow(files);
    }

    // Files whose bytes the office imported before, brought again (under
    // the names given): each is refused whole through the import window,
    // stays in the Import folder and is not logged. Returns the messages.
    QStringList refusedAtOffice(const QStringList& files, const QStringList& as = {})
    {
        const QDir office(officeFolder());
        const QDir unitExport(QDir(unitFolder()).filePath(QStringLiteral("Export")));
        QStringList names;
        for (int i = 0; i < files.size(); ++i) {
            names << as.value(i, files[i]);
            EXPECT_TRUE(QFile::copy(unitExport.filePath(files[i]), office.filePath(QStringLiteral("Import/") + names.last())))
                << names.last().toStdString();
        }
        return refusedThroughWindow(names);
    }

    // ------------------------------------------------------------ the post

    // A file as the office receives it: the name it had when the unit
    // mailed it (a later run of that name may set it aside at the unit
    // since), and its bytes.
    struct Mailed {
        QString name;
        QByteArray bytes;
    };
    using Mailing = QList<Mailed>;

    // The unit's export window sends what is new, and the files it wrote
    // are mailed at once, under the names they have now, in name order.
    Mailing exportAndMail()
    {
        const QDir unitExport(QDir(unitFolder()).filePath(QStringLiteral("Export")));
        QSet<QByteArray> before;
        for (const QString& name : unitExport.entryList(QDir::Files))
            before.insert(bytesOf(unitExport.filePath(name)));
        Mailing out;
        for (const QString& name : exportAtUnit()) {
            const QByteArray bytes = bytesOf(unitExport.filePath(name));
            if (!before.contains(bytes))
                out << Mailed{name, bytes};
        }
        return out;
    }

    // The office saves a mailing's files in its Import folder and imports
    // them as its file dialog lists them, by name. Returns each file's
    // summary; the import window's list of each is in `listings`.
    QStringList importMailed(const Mailing& mailing)
    {
        return importThroughWindow(receive(mailing));
    }
    // Mailed files the office imported before, all brought again: each is
    // refused whole. Returns the messages.
    QStringList refusedMailed(const Mailing& mailing)
    {
        QStringList messages;
        // One at a time: two mailings may carry one name.
        for (const Mailed& file : mailing) {
            messages << refusedThroughWindow(receive({file}));
            QFile::remove(QDir(officeFolder()).filePath(QStringLiteral("Import/") + file.name));
        }
        return messages;
    }

    // The import window's list of the lines it did not simply take, after
    // each file imported through it.
    QStringList listings;

    // The lines the import window lists now.
    QString listedInImportWindow() const
    {
        QWidget* w = WindowRegistry::instance().find(QStringLiteral("frmCmdlg"));
        auto* list = w ? w->findChild<QPlainTextEdit*>(QStringLiteral("txtError")) : nullptr;
        return list ? list->toPlainText() : QString();
    }

    // The office's correction window with a pupil called up by citizen ID.
    // The office's correction window with a pupil called up by citizen ID.
    frmEditDataUpdate* correctionOf(const QString& pid)
    {
        auto* w = open<frmEditDataUpdate>("frmEditDataUpdate");
        if (!w)
            return nullptr;
        boxes().clear();
        typeId(w, QStringLiteral("MaskEdBoxID"), pid);
        EXPECT_EQ(boxes().prompts(), QStringList{kOnFile.arg(dashed(pid))});
        return w;
    }

    // ------------------------------------------------------------ the office's menu

    // The office's menu, as the user reaches these windows.
    MDIfrmNewMenu& mainWindow()
    {
        if (!m_menu) {
            m_menu = std::make_unique<MDIfrmNewMenu>();
            m_menu->resize(1280, 960);
            m_menu->show();
            QApplication::setActiveWindow(m_menu.get());
            EXPECT_TRUE(QTest::qWaitForWindowActive(m_menu.get()));
        }
        return *m_menu;
    }
    QWidget* openByMenu(const char* key, const char* name)
    {
        mainWindow().xMenu1_ItemClick(QLatin1String(key));
        QWidget* w = WindowRegistry::instance().find(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        if (!w)
            return nullptr;
        // After a modal window the main window takes the keyboard back.
        QApplication::setActiveWindow(w->window());
        EXPECT_TRUE(QTest::qWaitForWindowActive(w->window())) << name;
        return w;
    }
    // Moves from one installation to the other as from one computer to
    // another: nothing stays open.
    void leaveInstallation()
    {
        WindowRegistry::instance().closeAll();
        m_menu.reset();
    }

    // A month and year in a window's period lists.
    static void chooseMonth(QWidget* w, const QString& monthName = kDecember, const QString& yearName = kYear)
    {
        auto* month = c<QComboBox>(w, QStringLiteral("cmbStartMonth"));
        month->setCurrentIndex(month->findText(monthName));
        auto* year = c<QComboBox>(w, QStringLiteral("cmbStartYear"));
        year->setCurrentIndex(year->findText(yearName));
        ASSERT_EQ(year->currentText(), yearName);
    }

    // Opens the payment window from the office's menu and runs `work` in it
    // while it is shown modally; closes it after.
    void inPaymentWindow(const std::function<void(QWidget*)>& work)
    {
        MDIfrmNewMenu& main = mainWindow();
        bool ran = false;
        QTimer::singleShot(0, [&] {
            QWidget* w = QApplication::activeModalWidget();
            EXPECT_NE(w, nullptr);
            if (!w)
                return;
            EXPECT_EQ(w->objectName(), QStringLiteral("frmReport"));
            QApplication::setActiveWindow(w);
            EXPECT_TRUE(QTest::qWaitForWindowActive(w));
            ran = true;
            work(w);
            QTest::mouseClick(c<QPushButton>(w, QStringLiteral("cmdExit")), Qt::LeftButton);
        });
        main.xMenu1_ItemClick(QStringLiteral("keyProvincePay"));
        EXPECT_TRUE(ran);
    }

    // The national send from the office's window; returns the files it wrote.
    QStringList sendToNation(const QString& period)
    {
        const QDir exportDir(QDir(officeFolder()).filePath(QStringLiteral("Export")));
        const QStringList before = exportDir.entryList(QDir::Files);
        bool seen = false;
        QTimer::singleShot(0, [&seen] {
            auto* d = qobject_cast<frmShowAllExport*>(QApplication::activeModalWidget());
            EXPECT_NE(d, nullptr);
            if (!d)
                return;
            seen = true;
            QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("cmdRecord")), Qt::LeftButton);
        });
        boxes().clear();
        QWidget* w = openByMenu("keyNationalExport", "frmMainCupExport");
        EXPECT_TRUE(seen);
        if (!w)
            return {};
        auto* due = c<QLineEdit>(w, QStringLiteral("txtDue"));
        due->setFocus(Qt::MouseFocusReason);
        due->selectAll();
        type(period);
        boxes().clear();
        press(w, QStringLiteral("cmdExportGeneralHistory"));
        EXPECT_EQ(boxes().calls().size(), 1);
        EXPECT_TRUE(boxes().last().startsWith(QStringLiteral("ส่งออกข้อมูล\r\n"))) << boxes().last().toStdString();
        QStringList out;
        for (const QString& name : exportDir.entryList(QDir::Files, QDir::Name))
            if (!before.contains(name))
                out << name;
        return out;
    }

    // The record lines of a file the office sent, cut at "@".
    QList<QStringList> recordsOf(const QString& name) const
    {
        QFile f(QDir(officeFolder()).filePath(QStringLiteral("Export/") + name));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
        const QStringList lines = cp874::decode(f.readAll()).split(QStringLiteral("\r\n"));
        QList<QStringList> out;
        // Header first, then the records, then the trailer and the end.
        for (int i = 1; i < lines.size(); ++i)
            if (!lines[i].isEmpty() && !lines[i].startsWith(QStringLiteral("ส")))
                out << lines[i].split(QLatin1Char('@'));
        return out;
    }

    // Closes a month in the payment window, which says `said`.
    void closeMonth(const QString& month, const QString& year, const QString& said)
    {
        inPaymentWindow([&](QWidget* pay) {
            chooseMonth(pay, month, year);
            boxes().clear();
            press(pay, QStringLiteral("cmdAdjust"));
            EXPECT_EQ(boxes().prompts(), QStringList{said});
        });
    }

    // What the closing says it closed.
    static QString closed(int pupils, int teeth, int allPupils = -1, int allTeeth = -1,
                          const QString& month = kDecember, const QString& year = kYear)
    {
        QString text = QStringLiteral("ปิดงวดการออกรายงานเดือน%1 ปี %2 เรียบร้อยแล้ว\r\n"
                                      "ครั้งนี้นับนักเรียน ป.1 และ ป.3 ได้ %3 คน ฟันที่เคลือบหลุมร่องฟัน %4 ซี่")
                           .arg(month, year)
                           .arg(pupils)
                           .arg(teeth);
        if (allPupils >= 0)
            text += QStringLiteral("\r\nรวมกับยอดเดิมของงวดนี้เป็นนักเรียน %1 คน ฟัน %2 ซี่").arg(allPupils).arg(allTeeth);
        return text;
    }

private:
    static QByteArray bytesOf(const QString& path)
    {
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
        return f.readAll();
    }

    // A mailing's files written into the office's Import folder, in the
    // order its file dialog lists them; returns their names.
    QStringList receive(Mailing mailing)
    {
        const QDir office(officeFolder());
        office.mkpath(QStringLiteral("Import"));
        std::sort(mailing.begin(), mailing.end(), [](const Mailed& a, const Mailed& b) { return a.name < b.name; });
        QStringList names;
        for (const Mailed& file : mailing) {
            QFile f(office.filePath(QStringLiteral("Import/") + file.name));
            EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << file.name.toStdString();
            f.write(file.bytes);
            names << file.name;
        }
        return names;
    }

    // The import window, whose file dialog chooses the path next holds.
    QWidget* openImportWindow(const QString& next)
    {
        Cmdlg::setChooser([&next](Cmdlg::Kind, Cmdlg::DialogRecord& r) {
            Cmdlg::fillChosen(r, {next});
            return true;
        });
        return open("frmCmdlg");
    }
    // Chooses the file through the dialog and presses the import button.
    void importChosen(QWidget* w, const QString& name)
    {
        press(w, QStringLiteral("cmdShowOpen"));
        EXPECT_EQ(c<QLineEdit>(w, QStringLiteral("txtFileName"))->text(), name);
        boxes().clear();
        press(w, QStringLiteral("cmdImport"));
    }

    // Files in the office's Import folder, each imported through the
    // import window in the order given. Returns each file's summary.
    QStringList importThroughWindow(const QStringList& files)
    {
        const QDir office(officeFolder());
        QString next;
        auto* w = openImportWindow(next);
        QStringList summaries;
        if (!w)
            return summaries;
        for (const QString& name : files) {
            next = office.filePath(QStringLiteral("Import/") + name);
            importChosen(w, name);
            // The summary, then the archive copy's notice.
            EXPECT_EQ(boxes().calls().size(), 2) << name.toStdString() << " " << boxes().last().toStdString();
            summaries << (boxes().calls().isEmpty() ? QString() : boxes().calls().first().prompt);
            listings << listedInImportWindow();
            EXPECT_TRUE(QFile::exists(office.filePath(QStringLiteral("ImportHistory/") + name))) << name.toStdString();
        }
        Cmdlg::resetChooser();
        return summaries;
    }

    // Files in the office's Import folder that it imported before: each is
    // refused whole, stays in the folder and is not logged.
    QStringList refusedThroughWindow(const QStringList& names)
    {
        const QDir office(officeFolder());
        QString next;
        auto* w = openImportWindow(next);
        QStringList messages;
        const qint64 logged = value(QStringLiteral("SELECT count(*) FROM ImportSummary")).toLongLong();
        for (int i = 0; w && i < names.size(); ++i) {
            const QString& name = names[i];
            next = office.filePath(QStringLiteral("Import/") + name);
            importChosen(w, name);
            EXPECT_EQ(boxes().calls().size(), 1) << name.toStdString();
            messages << boxes().last();
            EXPECT_TRUE(boxes().last().contains(
                QStringLiteral("แฟ้มข้อมูล %1 เป็นแฟ้มเดียวกับที่นำเข้าไปแล้ว").arg(name)))
                << boxes().last().toStdString();
            EXPECT_TRUE(QFile::exists(next)) << name.toStdString();
        }
        EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM ImportSummary")).toLongLong(), logged);
        Cmdlg::resetChooser();
        return messages;
    }

    std::unique_ptr<MDIfrmNewMenu> m_menu;
};

} // namespace SchoolYear
