/*
 * Finds the citizen IDs of one unit that stand in only one of two record sets, D1 (general
 * histories) and D2 (tooth examinations), and lets the user list, print or delete them.
 * Command1_Click takes the unit from the combo, keeps its code in m_checkedCupCode and fills the
 * two lists; printing and deletion work on that stored code, not on the combo. Printing queries
 * the database again, while deletion reads the IDs back out of the list entries.
 * setCommandsEnabled ties the print and delete buttons to what the last check found.
 */
#include "review/frmCheckDataD1D2.h"
#include "ui_frmCheckDataD1D2.h"

#include "platform/Database.h"
#include "platform/MessageBox.h"
#include "review/CrossCheck.h"
#include "shell/EnterMovesFocus.h"
#include "shell/ReportFiles.h"
#include "shell/SharedRoutines.h"
#include "shell/UnitPicker.h"
#include "shell/frmReportS.h"

using namespace review;

namespace {

const QString kCareful = QStringLiteral("โปรดใช้ความระมัดระวัง");

QStringList entriesFor(const QStringList& ids)
{
    QStringList entries;
    entries.reserve(ids.size());
    // The number comes from the size before the append, so it runs from 1 in list order: at the
    // third ID entries.size() is 2 and the entry gets number 3.
    for (const QString& id : ids)
        entries.append(crossCheckEntry(int(entries.size()) + 1, id));
    return entries;
}

// Reverses entriesFor by taking the ID out of the text of each entry. The text written by
// crossCheckEntry and its reading by idOfEntry must change together, because the deletion relies
// on the IDs gained here.
QStringList idsOf(const QListWidget* list)
{
    QStringList ids;
    ids.reserve(list->count());
    for (int i = 0; i < list->count(); ++i)
        ids.append(idOfEntry(list->item(i)->text()));
    return ids;
}

void reportReadError(const Db::Error& e)
{
    Msg::box(QStringLiteral("มีข้อผิดพลาดเกิดขึ้นขณะอ่านข้อมูล\r\n") + e.message(), Msg::OKOnly | Msg::Critical,
             QStringLiteral("ผิดพลาด"));
}

} // namespace

QString frmCheckDataD1D2::helpText()
{
    return QStringLiteral("   หน้าจอนี้ใช้สำหรับตรวจสอบว่าข้อมูล D1 เท่ากับข้อมูล D2 หรือไม่\r\n"
                          "   และหากไม่เท่ากัน สามารถลบข้อมูลที่ไม่เท่ากันทิ้งได้ สามารถใช้\r\n"
                          "   งานได้ทั้ง CUP และ สำนักงานสาธารณสุขจังหวัด\r\n"
                          "\r\n"
                          "   วิธีใช้งาน:\r\n"
                          "   1. เลือก CUP ที่ต้องการตรวจสอบ \r\n"
                          "     \r\n"
                          "   2. จากนั้นกดปุ่ม \"เริ่มตรวจสอบ\" ระบบจะทำการค้นหาหมายเลข\r\n"
                          "       บัตรประชาชนที่มีใน D1 แต่ไม่มีใน D2 และหากพบก็จะแสดง\r\n"
                          "       หมายเลขดังกล่าวในช่องสีเขียว จากนั้นก็จะหาหมายเลขบัตร\r\n"
                          "       ประชาชนที่มีใน D2 แต่ไม่พบใน D1 หากพบก็จะนำไปแสดง\r\n"
                          "       ในช่องสีส้ม\r\n"
                          "\r\n"
                          "   3. หากต้องการลบข้อมูลที่ไม่เท่ากัน ให้กดปุ่ม \"ลบข้อมูลที่ไม่\r\n"
                          "       ต้องการ\" ระบบจะทำการลบข้อมูลที่ไม่เท่ากันออกจากฐาน\r\n"
                          "       ข้อมูลทั้งหมด\r\n"
                          "  \r\n"
                          "   4. หากพบว่าข้อมูล D1 เท่ากับ D2 ระบบจะแสดงข้อความแจ้ง\r\n"
                          "       ว่าข้อมูล D1 เท่ากับ D2 และไม่มีหมายเลขบัตรประชาชน\r\n"
                          "       แสดงในช่องสีเขียวและสีส้ม แปลว่าข้อมูลเท่ากันในฐานข้อมูล\r\n"
                          "       และพร้อมจะส่งออก\r\n");
}

frmCheckDataD1D2::frmCheckDataD1D2(QWidget* parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::frmCheckDataD1D2>())
{
    ui->setupUi(this);
    // The text box shows lines, not carriage returns.
    ui->txtHelp->setPlainText(QString(helpText()).remove(QLatin1Char('\r')));
    ui->txtHelp->setHidden(true);
    // Label3 goes with the filling of List1 and Label4 with that of List2; both are hidden outside
    // a check.
    ui->Label3->setHidden(true);
    ui->Label4->setHidden(true);
    // The check button comes first; Enter on a chosen unit goes back to it.
    setTabChain({ui->Command1, ui->cmdPrintD1, ui->cmdPrintD2, ui->cmdDelete, ui->cmdExit, ui->chkHelp, ui->List1,
                 ui->List2, ui->cmbCUP});
    enterMovesFocus(ui->cmbCUP);
    connect(ui->Command1, &QPushButton::clicked, this, &frmCheckDataD1D2::Command1_Click);
    connect(ui->cmdPrintD1, &QPushButton::clicked, this, &frmCheckDataD1D2::cmdPrintD1_Click);
    connect(ui->cmdPrintD2, &QPushButton::clicked, this, &frmCheckDataD1D2::cmdPrintD2_Click);
    connect(ui->cmdDelete, &QPushButton::clicked, this, &frmCheckDataD1D2::cmdDelete_Click);
    connect(ui->cmdExit, &QPushButton::clicked, this, &frmCheckDataD1D2::cmdExit_Click);
    connect(ui->chkHelp, &QCheckBox::toggled, this, &frmCheckDataD1D2::chkHelp_Click);
    Form_Load();
}

frmCheckDataD1D2::~frmCheckDataD1D2() = default;

QSize frmCheckDataD1D2::sizeHint() const
{
    return {745, 520};
}

void frmCheckDataD1D2::Form_Load()
{
    // No check has run yet and m_checkedCupCode is empty, so the buttons that work on it start
    // disabled.
    setCommandsEnabled(false, false);
    FillCupCombo();
    ui->Command1->setFocus();
}

void frmCheckDataD1D2::FillCupCombo()
{
    // m_cupCodes must stay in the order of the combo's rows, because Command1_Click uses the
    // combo's index to look up the code. Sorting or refilling one without the other would check
    // the wrong unit.
    m_cupCodes = UnitPicker::fill(ui->cmbCUP, ProvinceCode);
    ui->cmbCUP->setCurrentIndex(-1);
}

void frmCheckDataD1D2::setCommandsEnabled(bool printD1, bool printD2)
{
    ui->cmdPrintD1->setEnabled(printD1);
    ui->cmdPrintD2->setEnabled(printD2);
    // One unmatched side is enough for a deletion: with printD1 false and printD2 true the button
    // is on.
    ui->cmdDelete->setEnabled(printD1 || printD2);
}

void frmCheckDataD1D2::Command1_Click()
{
    const int unit = ui->cmbCUP->currentIndex();
    // The index is -1 while nothing is chosen. The upper bound keeps at() inside m_cupCodes, which
    // it requires.
    if (unit < 0 || unit >= m_cupCodes.size()) {
        Msg::box(QStringLiteral("โปรดเลือก Cup ก่อน"), Msg::OKOnly | Msg::Critical, QStringLiteral("ผิดพลาด"));
        return;
    }
    // The buttons go off before the stored code changes and the lists are cleared. If a query then
    // fails, the early return leaves empty lists and no button that could act on them.
    setCommandsEnabled(false, false);
    m_checkedCupCode = m_cupCodes.at(unit).CupCode;
    ui->List1->clear();
    ui->List2->clear();
    QStringList d1, d2;
    try {
        // Both sides are read before either is shown, so an error in the second query does not
        // leave half a result on the screen.
        d1 = generalHistoryWithoutExamination(m_checkedCupCode, ProjectYear);
        d2 = examinationWithoutGeneralHistory(m_checkedCupCode, ProjectYear);
    } catch (const Db::Error& e) {
        reportReadError(e);
        return;
    }

    if (d1.isEmpty()) {
        Msg::box(QStringLiteral("ไม่พบข้อมูล D1 ที่ผิดพลาด"), Msg::OKOnly | Msg::Critical, QStringLiteral("ไม่พบข้อมูล"));
    } else {
        ui->Label3->setHidden(false);
        ui->Label4->setHidden(true);
        // repaint() draws the label at once. An ordinary update would wait for the event loop, and
        // by then the label may be hidden again.
        repaint();
        ui->List1->addItems(entriesFor(d1));
    }
    if (d2.isEmpty()) {
        Msg::box(QStringLiteral("ไม่พบข้อมูล D2 ที่ผิดพลาด"), Msg::OKOnly | Msg::Critical, QStringLiteral("ไม่พบข้อมูล"));
        ui->Label3->setHidden(true);
        ui->Label4->setHidden(true);
    } else {
        ui->Label3->setHidden(true);
        ui->Label4->setHidden(false);
        repaint();
        ui->List2->addItems(entriesFor(d2));
    }
    ui->Label3->setHidden(true);
    ui->Label4->setHidden(true);
    Msg::box(QStringLiteral("ทำการตรวจสอบเสร็จแล้ว"), Msg::OKOnly | Msg::Information);
    // The lists were cleared at the start, so their counts belong to this check alone. With 3 IDs
    // in List1 and none in List2, printing D1 and deleting become possible and printing D2 stays
    // off.
    setCommandsEnabled(ui->List1->count() > 0, ui->List2->count() > 0);
    // With both sides empty the user gets four messages in a row: one for each side, the one on
    // completion and this one.
    if (ui->List1->count() == 0 && ui->List2->count() == 0)
        Msg::box(QStringLiteral("ระบบได้ทำการตรวจสอบแล้ว พบว่าข้อมูล D1 เท่ากับข้อมูล D2 พร้อมทำการส่งออกได้      "),
                 Msg::OKOnly);
}

void frmCheckDataD1D2::cmdPrintD1_Click()
{
    print(true);
}

void frmCheckDataD1D2::cmdPrintD2_Click()
{
    print(false);
}

void frmCheckDataD1D2::print(bool generalHistories)
{
    // Each step goes on when the one before failed: the preview opens in
    // any case, with whatever the report could be given.
    std::shared_ptr<Rpt::Report> report;
    // When open throws, report stays null; the filling is then skipped and the preview receives
    // the null pointer.
    try {
        report = ReportFiles::open(generalHistories ? QStringLiteral("CheckD1") : QStringLiteral("CheckD2"));
    } catch (const Rpt::Error&) {
    }
    if (report) {
        QList<QVariantList> rows;
        try {
            // The IDs are queried afresh instead of taken from the lists, so the printout shows
            // the data at the time of printing and can differ from the lists if records changed
            // after the check.
            const QStringList ids = generalHistories ? generalHistoryWithoutExamination(m_checkedCupCode, ProjectYear)
                                                     : examinationWithoutGeneralHistory(m_checkedCupCode, ProjectYear);
            for (const QString& id : ids)
                rows.append({id});
        } catch (const Db::Error&) {
        }
        // Each row holds one cell to match the single column name. After a failed query rows is
        // empty, and the report gets the column without data.
        report->setRows({QStringLiteral("PID")}, rows);
    }
    frmReportS::preview(report,
                        generalHistories ? QStringLiteral("ข้อมูลการตรวจสอบข้อมูลของ D1")
                                         : QStringLiteral("ข้อมูลการตรวจสอบข้อมูลของ D2"),
                        this);
}

// A notice and two questions come before the deletion. Both questions have No as the default
// button, so pressing Enter does not delete, and an answer other than Yes leaves the lists and
// buttons as they were.
void frmCheckDataD1D2::cmdDelete_Click()
{
    Msg::box(QStringLiteral("ก่อนการทำข้อมูล กรุณาจดเลขบัตรประชาชนดังกล่าวไว้ก่อน เพื่อไว้ตรวจสอบข้อมูลภายหลัง"),
             Msg::OKOnly | Msg::Exclamation, QStringLiteral("คำเตือน"));
    const int ask = Msg::YesNo | Msg::Exclamation | Msg::DefaultButton2;
    if (Msg::box(QStringLiteral("ท่านแน่ใจว่า ท่านได้พิมพ์รายงานของรหัสประชาชนแล้ว\r\n"
                                "หากท่านลบข้อมูลแล้วไม่พิมพ์รายงานของรหัสประชาชนที่ผิดได้ \r\n"
                                "หากท่านแน่ใจกด Yes และไม่แน่ใจกด No"),
                 ask, kCareful)
        != Msg::Yes)
        return;
    if (Msg::box(QStringLiteral("ท่านแน่ใจว่าต้องการลบข้อมูล หากท่านแน่ใจกด Yes และไม่แน่ใจกด No"), ask, kCareful)
        != Msg::Yes)
        return;
    try {
        // The unit is the one stored by the check, so a later choice in the combo has no effect,
        // while ProjectYear is read now. Both lists go in one call, and the message in the catch
        // holds only as long as deleteUnmatched works as all or nothing.
        deleteUnmatched(m_checkedCupCode, ProjectYear, idsOf(ui->List1), idsOf(ui->List2));
    } catch (const Db::Error& e) {
        // Nothing was deleted: the lists stay, so that the deletion can be
        // tried again.
        Msg::box(QStringLiteral("ลบข้อมูลไม่สำเร็จ ไม่มีข้อมูลใดถูกลบ\r\n") + e.message(), Msg::OKOnly | Msg::Critical,
                 QStringLiteral("การลบข้อมูล"));
        return;
    }
    Msg::box(QStringLiteral("ได้ทำการลบข้อมูลในส่วนที่ไม่ตรงกันเรียบร้อยแล้ว"), Msg::OKOnly | Msg::Information,
             QStringLiteral("การลบข้อมูล"));
    // The entries are dropped only after success, so the same IDs are not sent for deletion twice.
    // The buttons must go off too, because m_checkedCupCode keeps its value.
    ui->List1->clear();
    ui->List2->clear();
    setCommandsEnabled(false, false);
}

void frmCheckDataD1D2::chkHelp_Click()
{
    ui->txtHelp->setHidden(!ui->chkHelp->isChecked());
}

void frmCheckDataD1D2::cmdExit_Click()
{
    unloadWindow(this);
}
