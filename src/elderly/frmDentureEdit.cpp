#include "elderly/frmDentureEdit.h"
#include "ui_frmDenture.h"

#include "elderly/DentureToothGrid.h"
#include "elderly/DentureWindowTexts.h"
#include "platform/Database.h"
#include "platform/MaskEdBox.h"
#include "platform/MessageBox.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLayout>
#include <QTabWidget>

namespace Texts = DentureWindowTexts;

namespace {

QLabel* redStar(QWidget* parent, int index)
{
    auto* star = new QLabel(QStringLiteral("*"), parent);
    star->setObjectName(QStringLiteral("Label6_%1").arg(index));
    star->setStyleSheet(QStringLiteral("color: rgb(255, 0, 0);"));
    return star;
}

// Puts a red asterisk just before a widget, in the widget's place.
void starBefore(QWidget* target, int index)
{
    QWidget* parent = target->parentWidget();
    auto* holder = new QWidget(parent);
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    delete parent->layout()->replaceWidget(target, holder);
    row->addWidget(redStar(holder, index), 0, Qt::AlignTop);
    row->addWidget(target, 1);
}

} // namespace

frmDentureEdit::frmDentureEdit(QWidget* parent)
    : frmDenture(DentureRecords::provincialCorrection(), parent)
{
    setWindowTitle(QStringLiteral("แก้ไขข้อมูลการใส่ฟัน"));
    // Receipt letters are the unit's business: the office neither shows
    // nor keeps them here.
    for (QWidget* receipt : {static_cast<QWidget*>(ui->lblBookNumber), static_cast<QWidget*>(ui->txtBookNumber),
                             static_cast<QWidget*>(ui->lblBookDate), static_cast<QWidget*>(ui->DTPickerBookDate)})
        receipt->hide();
    toothGrid()->setSingleCharacterBoxes();
    // The legend opens on the periodontal codes.
    toothGrid()->legend()->setCurrentIndex(2);
    setEntryLooks();
    markRequiredEntries();
}

void frmDentureEdit::setEntryLooks()
{
    // The boxes take what the unit's window takes: a shorter box would cut
    // the unit's value on showing it, and a correction would store the cut.

    // The address is what an audit visits: pale yellow; the counts of
    // teeth to treat pale green.
    for (QLineEdit* box : {ui->txtAddress, ui->txtMoo, ui->txtSoi, ui->txtRoad, ui->txtTambon, ui->txtAmphur,
                           ui->txtProvince, ui->txtZipCode})
        box->setStyleSheet(QStringLiteral("background-color: rgb(255, 255, 192);"));
    for (QLineEdit* box : {ui->txtPermanentFilling, ui->txtPermanentExtraction})
        box->setStyleSheet(QStringLiteral("background-color: rgb(192, 255, 192);"));

    ui->txtArt->setToolTip(
        QStringLiteral("หากผู้ตรวจเป็นทันตแพทย์ ให้กรอกหมายเลขใบประกอบโรคศิลปด้วย(ไม่ต้องใส่อักษร ท.)"));
    // The hospital-code hint belongs to the unit code alone.
    ui->txtDentistName->setToolTip(QString());
}

void frmDentureEdit::markRequiredEntries()
{
    starBefore(ui->lblID, 0);
    starBefore(ui->lblName, 1);
    // The code boxes carry theirs already.
    QLabel* const codeStars[] = {ui->lblStarDentureHistory_0, ui->lblStarDentureHistory_1,
                                       ui->lblStarDentureNeed_0, ui->lblStarDentureNeed_1};
    int index = 2;
    for (QLabel* star : codeStars)
        star->setObjectName(QStringLiteral("Label6_%1").arg(index++));
    starBefore(ui->fraRefund, index++);
    starBefore(ui->fraToothDetail, index);
}

void frmDentureEdit::recordLoading()
{
    setServiceUnitEnabled(false);
}

void frmDentureEdit::cmdDelete_Click()
{
    const QString shownId = idFromBox();
    // Only the person the box shows, and only once looked up or saved.
    if (CurrentPID.trimmed().isEmpty() || shownId.trimmed().isEmpty()) {
        say(Texts::emptyIdOnDelete, Msg::OKOnly | Msg::Information, Texts::warningTitle);
        ui->MaskEdBoxID->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (!isThirteenDigits(CurrentPID)) {
        say(Texts::incompleteIdOnDelete, Msg::OKOnly | Msg::Critical, Texts::warningTitle);
        return;
    }
    if (shownId != CurrentPID) {
        showChangedIdRefusal();
        return;
    }

    const QString shown = ui->MaskEdBoxID->maskText();
    const DentureRecords store = records();
    try {
        if (!store.liveCase(CurrentPID)) {
            cmdExit_Click();
            return;
        }
        // No is the default: one Enter withdraws nothing.
        if (say(Texts::withdrawQuestion(shown), Msg::YesNo | Msg::Critical | Msg::DefaultButton2, Texts::warningTitle)
            != Msg::Yes)
            return;
        if (!store.withdraw(CurrentPID, DentureRecords::current())) {
            // Gone meanwhile: there is nothing left to withdraw.
            cmdExit_Click();
            return;
        }
    } catch (const Db::Error& error) {
        showDatabaseError(Texts::deleteFailed, error.message());
        return;
    }
    say(Texts::withdrawn(shown), Msg::OKOnly | Msg::Information, Texts::warningTitle);
    cmdExit_Click();
}
