/*
 * Records the sealing of a child's molars. Ticking chkVivirozDetail leads to openEntry, which
 * checks the ID, reads the general history, opens the molar boxes and fills in dentist and clinic.
 * A ticked molar is checked against the examination chart through the window host and changes a
 * running total that lives in the total box itself. Saving checks the claim, stores it under
 * m_openedFor, then clears the tab and the window. The handlers hang on toggled and text signals,
 * so a setChecked or setEditText made in code runs them as well.
 */
#include "viviroz/SealantTab.h"

#include "platform/Clock.h"
#include "platform/Database.h"
#include "platform/KeyboardLayout.h"
#include "platform/MaskEdBox.h"
#include "platform/MessageBox.h"
#include "shell/EnterMovesFocus.h"
#include "shell/KeyKinds.h"
#include "shell/PopupClickThrough.h"
#include "shell/ProgramState.h"
#include "shell/SharedRoutines.h"
#include "ui_SealantTab.h"
#include "viviroz/ExaminationEntry.h"
#include "viviroz/SealantEntryCheck.h"
#include "viviroz/SealantEntrySave.h"
#include "viviroz/SealantRecords.h"
#include "viviroz/ToothChart.h"
#include "viviroz/VivirozLists.h"
#include "viviroz/VivirozRecords.h"
#include "viviroz/VivirozWidgets.h"
#include "viviroz/frmVivirozShared.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

using VivirozShared::remember;

using KeyKinds::isEnter;

namespace {
const QString& kWarningTitle = VivirozShared::warningTitle();
const QString kInformation = QStringLiteral("Information");

// Hands the answer to remember before returning it, so callers that go through warn need not do it
// themselves.
int box(const QString& prompt, int flags, const QString& title)
{
    const int answer = Msg::box(prompt, flags, title);
    remember(answer);
    return answer;
}

void warn(const QString& prompt, int icon = Msg::Critical, const QString& title = kWarningTitle)
{
    box(prompt, Msg::OKOnly | icon, title);
}

// Puts the database's own text on a second line below the sentence for the user.
QString failureMessage(const QString& what, const Db::Error& error)
{
    return what + QStringLiteral("\r\n") + error.message();
}

} // namespace

// Both hosts are kept as plain pointers and are not deleted here, so they must outlive the tab.
SealantTab::SealantTab(VivirozWindowHost* host, SealantWindowHost* window, QWidget* parent)
    : QWidget(parent)
    , ui(new Ui::SealantTab)
    , m_host(host)
    , m_window(window)
{
    ui->setupUi(this);
    ui->MaskEdBoxVivirozPID->setMask(MaskEdBox::citizenIdMask());
    // The eight molars are built in code, each as a small cell with its box above its re-seal
    // button. First molars go into fraToothDetail, the others into fraToothDetail_7. The frame is
    // the parent of each cell and so deletes it.
    for (int molar : ToothChart::sealableMolars()) {
        QWidget* frame = ToothChart::isFirstMolar(molar) ? ui->fraToothDetail : ui->fraToothDetail_7;
        auto* cell = new QWidget(frame);
        auto* v = new QVBoxLayout(cell);
        v->setContentsMargins(2, 2, 2, 2);
        auto* pass = new QCheckBox(QString::number(molar), cell);
        pass->setObjectName(QStringLiteral("chkToothPass_%1").arg(molar));
        auto* repair = new QPushButton(QStringLiteral("ซ่อม"), cell);
        repair->setObjectName(QStringLiteral("cmdRepair_%1").arg(molar));
        repair->setToolTip(QStringLiteral("กดเพื่อบันทึกการเคลือบหลุมร่องฟันซ้ำ"));
        // An explicit hide makes isHidden() true even while the whole tab is off screen;
        // chkToothPass_Click depends on that to decide about the total.
        repair->hide();
        v->addWidget(pass);
        v->addWidget(repair);
        frame->layout()->addWidget(cell);
        chkToothPass[molar] = pass;
        cmdRepair[molar] = repair;
        // The toggled signal also fires for setChecked, so unticking a molar in code takes its
        // amount off the total again. The number is captured by value because the loop variable is
        // gone by then.
        connect(pass, &QCheckBox::toggled, this, [this, molar] { chkToothPass_Click(molar); });
        connect(repair, &QPushButton::clicked, this, [this, molar] { cmdRepair_Click(molar); });
    }
    // Made after the form's own tab order, the molar boxes would come after
    // the save button: the keys follow the screen, the service date, the
    // molars frame by frame, then the save.
    QWidget* previous = ui->DTPickerTreatmentDate;
    for (int molar : ToothChart::sealableMolars()) {
        // setTabOrder joins just two widgets, so the chain is built link by link: the date, a
        // molar's box, its re-seal button, the next molar's box. Joining them out of sequence
        // would break links already made.
        for (QWidget* next : {static_cast<QWidget*>(chkToothPass.at(molar)), static_cast<QWidget*>(cmdRepair.at(molar))}) {
            QWidget::setTabOrder(previous, next);
            previous = next;
        }
    }
    QWidget::setTabOrder(previous, ui->cmdVivirozSave);
    // Enter follows the same order, from the service date through every
    // molar box and re-seal button the user can choose.
    enterMovesFocus(ui->DTPickerTreatmentDate);
    for (int molar : ToothChart::sealableMolars()) {
        enterMovesFocus(chkToothPass.at(molar));
        enterMovesFocus(cmdRepair.at(molar));
    }
    // Closed until a child's sealant entry is opened; the grade-3 warning
    // takes one line across the tab.
    VivirozWidgets::wrapAtWidth(ui->lblWarning, ui->lblWarning->sizeHint().width());
    ui->lblWarning->hide();
    ui->fraDentistDetail->hide();
    ui->fraToothDetail->hide();
    ui->fraToothDetail_7->hide();
    ui->txtTotalPay->hide();
    ui->lblbl_0->hide();
    ui->lblbl_1->hide();
    ui->cmdVivirozSave->hide();
    // A molar is chosen for the child whose entry is open: before that a
    // tick would belong to nobody and be dropped when the entry opens.
    enableMolarChoice(false);
    // The two molar frames stand side by side: one caption heads both.
    ui->fraToothDetail->installEventFilter(this);
    captionMolarFrames();

    // These five share eventFilter, which handles focus and Enter for them. The date box has no
    // handler of its own there but still has to report that it took the focus.
    for (QObject* o : {static_cast<QObject*>(ui->txtPermitNo), static_cast<QObject*>(ui->txtClinicNo),
                       static_cast<QObject*>(ui->cmbClinicName), static_cast<QObject*>(ui->cmbDentistName),
                       static_cast<QObject*>(ui->DTPickerTreatmentDate)})
        o->installEventFilter(this);

    // A click beside an open list goes where it was aimed, not into closing
    // the list (the date typed next would land in the name box).
    for (QComboBox* names : {static_cast<QComboBox*>(ui->cmbDentistName), static_cast<QComboBox*>(ui->cmbClinicName)})
        PopupClickThrough::install(names);

    connect(ui->chkVivirozDetail, &QCheckBox::toggled, this, &SealantTab::chkVivirozDetail_Click);
    connect(ui->cmdVivirozSave, &QPushButton::clicked, this, &SealantTab::cmdVivirozSave_Click);
    // After the box's own completion, which is connected first.
    connect(ui->cmbClinicName, &QComboBox::editTextChanged, this, &SealantTab::cmbClinicName_Change);
}

SealantTab::~SealantTab()
{
    // Frees only the struct of pointers; the widgets are children of the tab and are deleted with
    // it.
    delete ui;
}

// ---------------------------------------------------------------- clearing

void SealantTab::ClearTreatment()
{
    ui->txtPermitNo->clear();
    // Only the typed text is emptied. clear() on the combo box would throw away its list of
    // dentists too.
    ui->cmbDentistName->setEditText(QString());
    ui->txtClinicNo->clear();
    for (int molar : ToothChart::sealableMolars())
        chkToothPass.at(molar)->setChecked(false);
    // Emptied after the molars, because unticking one runs chkToothPass_Click, which may write a
    // new total into this box.
    ui->txtTotalPay->clear();
    // If the entry was open this runs chkVivirozDetail_Click, which hides its frames and locks the
    // molar boxes.
    ui->chkVivirozDetail->setChecked(false);
    for (int molar : ToothChart::sealableMolars())
        cmdRepair.at(molar)->hide();
}

// ---------------------------------------------------------------- opening the entry

void SealantTab::chkVivirozDetail_Click()
{
    // Runs for tick and untick alike. Each refusal below or in openEntry unticks the box, which
    // enters this method a second time and closes the entry through the untick branch.
    const bool ticked = ui->chkVivirozDetail->isChecked();
    if (ticked && m_host->formState().ReexamMode == QLatin1String("P3")) {
        warn(QStringLiteral("สำหรับนักเรียนชั้น ป.3 ไม่ต้องบันทึกผลการเคลือบหลุมร่องฟัน       "));
        ui->chkVivirozDetail->setChecked(false);
        return;
    }
    for (int molar : {16, 26, 36, 46})
        cmdRepair.at(molar)->hide();
    if (!ticked) {
        ui->fraDentistDetail->hide();
        ui->fraToothDetail->hide();
        // Locked boxes keep their ticks, so opening the same child again finds the molars as they
        // were left.
        enableMolarChoice(false);
        return;
    }
    openEntry();
}

// The tests run from cheap to costly: the ID's form, the stored record, then the grade. The entry
// is shown and m_openedFor set only once all have passed.
void SealantTab::openEntry()
{
    const QString id = MaskEdBox::citizenIdDigits(ui->MaskEdBoxVivirozPID->maskText());
    // Stored before any test, because fillDefaults looks up the earlier sealing by CurrentPID,
    // also when no general history was found.
    m_host->formState().CurrentPID = id;
    if (const auto problem = SealantEntryCheck::idProblem(id, SealantEntryCheck::emptyIdOnOpening())) {
        warn(problem->prompt, problem->icon, problem->title);
        // A refused tick is undone: left ticked, the next Space would
        // untick it and open nothing.
        ui->chkVivirozDetail->setChecked(false);
        return;
    }

    std::optional<QSqlRecord> general;
    try {
        // An empty result means the child has no live record, while a failed read throws. The two
        // get different messages, so a database error is not reported as an unknown child.
        general = VivirozRecords().liveGeneralHistory(id);
    } catch (const Db::Error& error) {
        warn(failureMessage(QStringLiteral("ไม่สามารถอ่านข้อมูลของนักเรียนรายนี้ได้ กรุณาลองใหม่อีกครั้ง"), error));
        ui->chkVivirozDetail->setChecked(false);
        return;
    }
    if (!general) {
        warn(SealantEntryCheck::notFoundMessage(), Msg::Information);
        ui->chkVivirozDetail->setChecked(false);
        // Dentist and clinic are filled in even though the entry stays closed.
        fillDefaults();
        return;
    }
    if (id != m_openedFor) {
        // Molars ticked for another child are no choice for this one.
        for (int molar : ToothChart::sealableMolars())
            chkToothPass.at(molar)->setChecked(false);
        // Must follow the loop: with two molars ticked for the former child, each untick may
        // rewrite the total, and the new child has to start from an empty one.
        ui->txtTotalPay->clear();
    }
    m_host->ShowPatient(*general);
    m_window->enableFirstMolarMarks(false);
    // Asked once the host has been given this child's record. Grade 3 gets the warning line and no
    // entry.
    if (m_host->schoolClassText().trimmed() == QLatin1String("3")) {
        ui->lblWarning->show();
        ui->chkVivirozDetail->setChecked(false);
        return;
    }
    ui->fraDentistDetail->show();
    ui->fraToothDetail->show();
    ui->cmdVivirozSave->show();
    // Only the display depends on the login. chkToothPass_Click keeps adding up the total while
    // the box is hidden.
    const bool office = LoginStatus == 3;
    ui->txtTotalPay->setVisible(office);
    ui->lblbl_0->setVisible(office);
    ui->lblbl_1->setVisible(office);
    // The general save stays off while a sealing is being entered; a completed sealing save turns
    // it on again.
    m_window->enableGeneralSave(false);
    // Set after the last refusal, so a child whose entry was refused never becomes the owner of
    // the ticks.
    m_openedFor = id;
    enableMolarChoice(true);
    fillDefaults();
}

void SealantTab::enableMolarChoice(bool enabled)
{
    for (int molar : ToothChart::sealableMolars())
        chkToothPass.at(molar)->setEnabled(enabled);
}

void SealantTab::captionMolarFrames()
{
    // A blank title keeps the second row of boxes level with the first.
    const QString caption = ui->fraToothDetail->title();
    ui->fraToothDetail_7->setTitle(ui->fraToothDetail->isHidden() ? caption : QStringLiteral(" "));
}

// Fills in two layers: the installation's own clinic first, then the child's earlier sealing,
// whose values replace it where they are present.
void SealantTab::fillDefaults()
{
    try {
        if (const auto own = SealantRecords().installationClinic()) {
            // The code first: the name's completion then picks the listed
            // clinic it names, and that clinic's code stands.
            ui->txtClinicNo->setText(own->code.toString());
            ui->cmbClinicName->setEditText(own->name.toString());
        }
        if (const auto earlier = SealantRecords().earlierSealing(m_host->formState().CurrentPID)) {
            // A missing value leaves its box as it was.
            if (!earlier->artId.isNull())
                ui->txtPermitNo->setText(earlier->artId.toString());
            if (!earlier->clinicName.isNull())
                ui->cmbClinicName->setEditText(earlier->clinicName.toString());
            if (!earlier->dentistName.isNull())
                ui->cmbDentistName->setEditText(earlier->dentistName.toString());
        }
    } catch (const Db::Error& error) {
        // A failed read is reported but does not close the entry; the user can still type dentist
        // and clinic.
        warn(failureMessage(QStringLiteral("ไม่สามารถอ่านข้อมูลทันตแพทย์และสถานบริการเดิมได้"), error));
    }
}

// ---------------------------------------------------------------- molars and total

void SealantTab::chkToothPass_Click(int molar)
{
    QCheckBox* pass = chkToothPass.at(molar);
    const bool ticked = pass->isChecked();
    // There is no separate variable for the total. It is parsed from the box, changed and written
    // back formatted on each tick.
    double total = SealantRecords::parseTotal(ui->txtTotalPay->text());
    if (m_window->molarMarked(molar)) {
        m_window->showSealedMark(molar, ticked);
        // The amount moves only while the re-seal button is hidden, so a molar that offers
        // re-sealing changes the mark but not the total. Ticking two ordinary molars adds
        // kCompensation twice, and unticking one takes it off once.
        if (cmdRepair.at(molar)->isHidden())
            total += ticked ? SealantRecords::kCompensation : -SealantRecords::kCompensation;
        ui->txtTotalPay->setText(SealantRecords::formatTotal(total));
    } else if (ticked) {
        warn(SealantEntryCheck::unexaminedMolarMessage(molar));
        // This enters the method again with the box unticked. The molar is still unmarked, so
        // neither branch runs and the total stays as it was.
        pass->setChecked(false);
    }
}

void SealantTab::cmdRepair_Click(int molar)
{
    QCheckBox* pass = chkToothPass.at(molar);
    // Switches the molar's box between shown and hidden. isHidden() asks for the box's own state;
    // isVisible() would be false whenever a parent is off screen. The tick is not touched, so the
    // total does not move.
    pass->setVisible(pass->isHidden());
}

// ---------------------------------------------------------------- saving

void SealantTab::cmdVivirozSave_Click()
{
    QList<int> molars;
    for (int molar : ToothChart::sealableMolars())
        if (chkToothPass.at(molar)->isChecked())
            molars.append(molar);
    const SealantEntryCheck::Claim claim{ui->txtPermitNo->text(),    ui->cmbDentistName->currentText(),
                                         ui->cmbClinicName->currentIndex(), ui->cmbClinicName->currentText(),
                                         ui->txtClinicNo->text(),    ui->DTPickerTreatmentDate->date(), molars};
    if (const auto problem = SealantEntryCheck::claimProblem(claim)) {
        warn(*problem);
        return;
    }
    // The lists' columns are this wide; a longer text is not cut silently.
    const std::pair<QString, std::pair<int, QString>> widths[] = {
        {ui->txtPermitNo->text(), {VivirozLists::kDentistWidth, QStringLiteral("หมายเลขใบประกอบโรคศิลป์")}},
        {ui->cmbDentistName->currentText(), {VivirozLists::kDentistWidth, QStringLiteral("ชื่อทันตแพทย์")}},
        {ui->cmbClinicName->currentText(), {VivirozLists::kClinicNameWidth, QStringLiteral("ชื่อคลินิก")}},
        {ui->txtClinicNo->text(), {VivirozLists::kClinicCodeWidth, QStringLiteral("เลขใบอนุญาตเปิดสถานพยาบาล")}}};
    // Stops at the first text that is too long, so the user gets one message at a time.
    for (const auto& [text, rule] : widths)
        if (const auto problem = VivirozLists::tooLong(text, rule.first, rule.second)) {
            warn(*problem);
            return;
        }

    // Takes both the ID now in the box and the one the entry was opened for, since the box can be
    // edited after the molars were ticked. A false result leaves the tab uncleared.
    if (!confirmAndSaveSealing(claim, ui->MaskEdBoxVivirozPID->maskText(), m_openedFor, SealantRecords::Scope{}))
        return;
    // Both loaders put the typed text back, so the claim is still on screen behind the message
    // that follows. Clearing comes after it.
    LoadClinicList();
    LoadDentistList();
    warn(SealantEntryCheck::savedMessage(), Msg::Information, kInformation);

    m_window->enableGeneralSave(true);
    ClearTreatment();
    m_host->ClearForm();
    m_window->sealantSaveDone();
}

// ---------------------------------------------------------------- clinic and dentist lists

void SealantTab::LoadClinicList()
{
    QList<VivirozLists::Clinic> clinics;
    try {
        clinics = VivirozLists().clinics();
    } catch (const Db::Error& error) {
        warn(failureMessage(QStringLiteral("ไม่สามารถอ่านรายชื่อคลินิกได้"), error));
        return;
    }
    if (clinics.isEmpty())
        return;
    // Refilling the list is not typing: the text and the code stay.
    const QSignalBlocker block(ui->cmbClinicName);
    const QString text = ui->cmbClinicName->currentText();
    ui->cmbClinicName->clear();
    // Kept in the same order as the items, so the code of item 2 is codes.at(2).
    // cmbClinicName_Change relies on this, and sorting one without the other would attach wrong
    // codes.
    QStringList codes;
    for (const auto& clinic : clinics) {
        ui->cmbClinicName->addItem(clinic.name);
        codes.append(clinic.code);
    }
    // Adding to an empty combo box makes its first item current. Without this the first clinic
    // would count as chosen.
    ui->cmbClinicName->setCurrentIndex(-1);
    ui->cmbClinicName->setEditText(text);
    m_host->formState().ClinicCodes = codes;
}

// Works like LoadClinicList but keeps no codes. No handler here listens to this box's text, so its
// signals need no blocking.
void SealantTab::LoadDentistList()
{
    QList<VivirozLists::Dentist> dentists;
    try {
        dentists = VivirozLists().dentists();
    } catch (const Db::Error& error) {
        warn(failureMessage(QStringLiteral("ไม่สามารถอ่านรายชื่อทันตแพทย์ได้"), error));
        return;
    }
    if (dentists.isEmpty())
        return;
    const QString text = ui->cmbDentistName->currentText();
    ui->cmbDentistName->clear();
    for (const auto& dentist : dentists)
        ui->cmbDentistName->addItem(dentist.name);
    ui->cmbDentistName->setCurrentIndex(-1);
    ui->cmbDentistName->setEditText(text);
}

void SealantTab::cmbClinicName_Change()
{
    // The box's completion has run; a selected item brings its code along.
    auto* combo = ui->cmbClinicName;
    // While the user is deleting, the remaining text must not bring a code along.
    if (combo->deletionFlag() == QLatin1String("1"))
        return;
    const int index = combo->currentIndex();
    const QStringList& codes = m_host->formState().ClinicCodes;
    // The index is -1 when no item is current, and the codes are empty until a list has been
    // loaded.
    if (index < 0 || index >= codes.size())
        return;
    // Editing the text does not by itself change the current index. If the item is ABC and the
    // text now reads AB, the index still points at ABC, and its code would be wrong for what is
    // typed.
    if (combo->itemText(index).compare(combo->currentText(), Qt::CaseInsensitive) != 0)
        return;
    ui->txtClinicNo->setText(codes.at(index));
}

void SealantTab::cmbClinicName_KeyPress()
{
    moveFocusTo(ui->DTPickerTreatmentDate);
}

void SealantTab::cmbClinicName_LostFocus()
{
    // Leaving completes as a change would, not right after Delete or Backspace.
    if (ui->cmbClinicName->deletionFlag() == QLatin1String("0"))
        ui->cmbClinicName->completeNow();
}

// Enter in the code box looks up the clinic's name. An unknown code or a failed read leaves the
// name as it was.
void SealantTab::txtClinicNo_KeyPress()
{
    std::optional<QString> name;
    try {
        name = VivirozLists().clinicNameByCode(ui->txtClinicNo->text());
    } catch (const Db::Error& error) {
        warn(failureMessage(QStringLiteral("ไม่สามารถค้นหาคลินิกได้"), error));
        return;
    }
    if (!name) {
        warn(QStringLiteral("ไม่พบรายชื่อคลินิกตามหมายเลขที่ท่านกรอกข้างต้น           "), Msg::Information, QStringLiteral("ค้นหา"));
        return;
    }
    // Changing the text runs cmbClinicName_Change, which may write the listed clinic's code back
    // into the code box.
    ui->cmbClinicName->setEditText(*name);
}

void SealantTab::txtPermitNo_KeyPress()
{
    // Moving the focus away is what starts the look-up: the permit box then loses focus and
    // eventFilter calls txtPermitNo_LostFocus.
    moveFocusTo(ui->cmbDentistName);
}

void SealantTab::txtPermitNo_LostFocus()
{
    std::optional<QString> name;
    try {
        name = VivirozLists().dentistNameByPermit(ui->txtPermitNo->text());
    } catch (const Db::Error& error) {
        warn(failureMessage(QStringLiteral("ไม่สามารถค้นหาชื่อทันตแพทย์ได้"), error));
        return;
    }
    // An unknown permit number empties the name, so no dentist is left standing beside a number
    // that is not theirs. A failed read returned earlier and keeps the name.
    ui->cmbDentistName->setEditText(name.value_or(QString()));
}

bool SealantTab::eventFilter(QObject* watched, QEvent* event)
{
    // These two events report the frame's own show and hide even while the tab is not on screen,
    // which fits the isHidden() test in captionMolarFrames.
    if (watched == ui->fraToothDetail) {
        if (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent)
            captionMolarFrames();
        return QWidget::eventFilter(watched, event);
    }
    switch (event->type()) {
    case QEvent::FocusIn: {
        m_focused = watched;
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // Coming back from another window or a closed list is not a fresh entry, so the layout the
        // user has chosen meanwhile stays.
        if (watched != ui->DTPickerTreatmentDate && reason != Qt::ActiveWindowFocusReason
            && reason != Qt::PopupFocusReason) {
            const bool name = watched == ui->cmbClinicName || watched == ui->cmbDentistName;
            KeyboardLayout::request(static_cast<QWidget*>(watched), name ? KeyboardLayout::Thai : KeyboardLayout::English);
        }
        break;
    }
    case QEvent::FocusOut:
        // A loss of focus that is no real leaving keeps m_focused, so the later real one still
        // runs the handler.
        if (m_focused != watched || !VivirozWidgets::isLeaving(event))
            break;
        // Cleared before the handler, which may open a message box; a further focus loss of the
        // same box then does not run it twice.
        m_focused = nullptr;
        if (watched == ui->txtPermitNo)
            txtPermitNo_LostFocus();
        else if (watched == ui->cmbClinicName)
            cmbClinicName_LostFocus();
        break;
    case QEvent::KeyPress:
        // Enter in the four text boxes is consumed by returning true. In the date box it passes on
        // to the rule set by enterMovesFocus.
        if (!isEnter(static_cast<QKeyEvent*>(event)))
            break;
        if (watched == ui->txtPermitNo) {
            txtPermitNo_KeyPress();
            return true;
        }
        if (watched == ui->txtClinicNo) {
            txtClinicNo_KeyPress();
            return true;
        }
        if (watched == ui->cmbClinicName) {
            cmbClinicName_KeyPress();
            return true;
        }
        // The dentist's name has no Enter rule of its own: Enter moves on
        // as in every window.
        if (watched == ui->cmbDentistName) {
            moveFocusTo(ui->cmbClinicName);
            return true;
        }
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}
