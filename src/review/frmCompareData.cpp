/*
 * Compares the general histories and tooth examinations of one unit and lists the rows on each
 * side that have no partner on the other. The choice takes two steps: Combo2_Click loads the units
 * of the chosen province into Combo1 with their codes as item data, and cmdCheck_Click reads the
 * code from there to fetch both sets. The two sets are compared twice with their roles swapped,
 * once for each list.
 */
#include "review/frmCompareData.h"
#include "ui_frmCompareData.h"

#include "platform/Database.h"
#include "platform/MessageBox.h"
#include "review/CompareDataRows.h"
#include "shell/EnterMovesFocus.h"
#include "shell/SharedRoutines.h"

using namespace review;

namespace {

const QString kError = QStringLiteral("ผิดพลาด");

void reportReadError(const Db::Error& e)
{
    Msg::box(QStringLiteral("มีข้อผิดพลาดเกิดขึ้นขณะอ่านข้อมูล\r\n") + e.message(), Msg::OKOnly | Msg::Critical, kError);
}

} // namespace

frmCompareData::frmCompareData(QWidget* parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::frmCompareData>())
{
    ui->setupUi(this);
    ui->Label3->setHidden(true);
    ui->Label4->setHidden(true);
    setTabChain({ui->Combo2, ui->Combo1, ui->cmdCheck, ui->cmdExit, ui->List1, ui->List2});
    enterMovesFocus(ui->Combo2);
    enterMovesFocus(ui->Combo1);
    // A province is chosen by a click or by the arrow keys, not by code.
    connect(ui->Combo2, &QComboBox::activated, this, &frmCompareData::Combo2_Click);
    connect(ui->cmdCheck, &QPushButton::clicked, this, &frmCompareData::cmdCheck_Click);
    connect(ui->cmdExit, &QPushButton::clicked, this, &frmCompareData::cmdExit_Click);
    Form_Load();
}

frmCompareData::~frmCompareData() = default;

QSize frmCompareData::sizeHint() const
{
    return {694, 411};
}

void frmCompareData::Form_Load()
{
    resize(sizeHint());
    CenterForm(this);
    QStringList provinces;
    // After a read error provinces stays empty, so the user sees the error and then the message
    // that no province was found, and the check button goes off.
    try {
        provinces = comparedProvinces();
    } catch (const Db::Error& e) {
        reportReadError(e);
    }
    ui->Combo2->clear();
    ui->Combo1->clear();
    if (provinces.isEmpty()) {
        Msg::box(QStringLiteral("ไม่พบข้อมูล จังหวัด"), Msg::OKOnly);
        ui->cmdCheck->setEnabled(false);
    } else {
        ui->Combo2->addItems(provinces);
    }
    // Qt selects the first entry when items are added to an empty combo. Going back to -1 makes
    // the user choose.
    ui->Combo2->setCurrentIndex(-1);
    ui->Combo2->setFocus();
}

void frmCompareData::Combo2_Click()
{
    if (ui->Combo2->currentIndex() < 0) {
        Msg::box(QStringLiteral("โปรดเลือกจังหวัดก่อน"), Msg::OKOnly | Msg::Critical, kError);
        return;
    }
    QList<ProvinceUnit> units;
    // An error does not end the slot. units stays empty, so Combo1 is cleared and the check button
    // disabled, and units of the province chosen before cannot be checked by mistake.
    try {
        units = comparedUnits(ui->Combo2->currentText());
    } catch (const Db::Error& e) {
        reportReadError(e);
    }
    ui->Combo1->clear();
    if (units.isEmpty()) {
        Msg::box(QStringLiteral("ไม่พบข้อมูล Cup."), Msg::OKOnly);
        ui->cmdCheck->setEnabled(false);
        return;
    }
    // The code travels as text: a leading zero or a letter stays.
    for (const ProvinceUnit& unit : units)
        ui->Combo1->addItem(unit.name, unit.code);
    ui->Combo1->setCurrentIndex(-1);
    // An earlier province without units may have turned the button off.
    ui->cmdCheck->setEnabled(true);
}

void frmCompareData::cmdCheck_Click()
{
    if (ui->Combo1->currentIndex() < 0) {
        Msg::box(QStringLiteral("โปรดเลือก Cup ก่อน"), Msg::OKOnly | Msg::Critical, kError);
        return;
    }
    const QString cupCode = ui->Combo1->currentData().toString();
    ui->List1->clear();
    ui->List2->clear();
    QList<ComparedRow> histories, examinations;
    // Both sets are read before anything is listed, so an error in either leaves both lists empty.
    try {
        histories = generalHistoriesToCompare(cupCode);
        examinations = examinationsToCompare(cupCode);
    } catch (const Db::Error& e) {
        reportReadError(e);
        return;
    }
    if (histories.isEmpty()) {
        Msg::box(QStringLiteral("ไม่พบข้อมูลการตรวจฟันของ Cup ที่ท่านต้องการ"), Msg::OKOnly | Msg::Critical,
                 QStringLiteral("ไม่พบข้อมูล"));
        return;
    }
    ui->Label3->setHidden(false);
    ui->Label4->setHidden(true);
    // Draws the changed labels now, because the comparison that follows keeps the event loop
    // waiting.
    repaint();
    // The first argument is the side being listed, the second the side searched for partners. If
    // histories has rows for A and B and examinations matching rows for B and others for C, List1
    // gets A and List2 gets C.
    ui->List1->addItems(unmatchedEntries(histories, examinations));
    ui->Label3->setHidden(true);
    ui->Label4->setHidden(false);
    repaint();
    ui->List2->addItems(unmatchedEntries(examinations, histories));
    ui->Label3->setHidden(true);
    ui->Label4->setHidden(true);
    Msg::box(QStringLiteral("ทำการตรวจสอบเสร็จแล้ว"), Msg::OKOnly | Msg::Information);
}

void frmCompareData::cmdExit_Click()
{
    unloadWindow(this);
}
