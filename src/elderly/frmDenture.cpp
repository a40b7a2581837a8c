#include "elderly/frmDenture.h"
#include "ui_frmDenture.h"

#include "elderly/DentureFieldRules.h"
#include "elderly/DentureKindRules.h"
#include "elderly/DentureRecords.h"
#include "elderly/DentureToothGrid.h"
#include "elderly/DentureWindowTexts.h"
#include "elderly/LeaveChecks.h"
#include "platform/Clock.h"
#include "platform/Database.h"
#include "platform/MaskEdBox.h"
#include "platform/MessageBox.h"
#include "shell/EnterMovesFocus.h"
#include "shell/FileSeparatorGuard.h"
#include "shell/TextBoxLimits.h"
#include "shell/ProgramState.h"
#include "shell/SharedRoutines.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QKeyEvent>
#include <QMdiSubWindow>

#include <algorithm>

using Row = DentureToothCodes::Row;
using Family = DentureChart::Family;
namespace Texts = DentureWindowTexts;

namespace {

const QString kWarningTitle = QStringLiteral("คำเตือน");

void remember(int answer)
{
    MsgResult = QString::number(answer);
}

int box(const QString& prompt, int flags, const QString& title)
{
    const int answer = Msg::box(prompt, flags, title);
    remember(answer);
    return answer;
}

// The grid row a chart family is typed in.
Row rowOf(Family family)
{
    switch (family) {
    case Family::Root:
        return Row::Root;
    case Family::Crown:
        return Row::Crown;
    case Family::Perio:
        break;
    }
    return Row::Perio;
}

constexpr Family kFamilies[] = {Family::Root, Family::Crown, Family::Perio};

void setText(QLineEdit* edit, const QVariant& value)
{
    // A value the row does not hold leaves the box as it was.
    if (!value.isNull())
        edit->setText(value.toString());
}

void setComboText(QComboBox* combo, const QVariant& value)
{
    if (!value.isNull())
        combo->setEditText(value.toString());
}

void setDate(BuddhistDateEdit* picker, const QVariant& value)
{
    const QDate date = value.toDate();
    if (date.isValid())
        picker->setDate(date);
}

void setTick(QCheckBox* check, const std::optional<bool>& value)
{
    if (value)
        check->setChecked(*value);
}

} // namespace

frmDenture::frmDenture(QWidget* parent)
    : frmDenture(DentureRecords::Options{}, parent)
{
}

frmDenture::frmDenture(DentureRecords::Options storeOptions, QWidget* parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::frmDenture>())
    , m_storeOptions(storeOptions)
{
    ui->setupUi(this);
    txtDentureHistory = {ui->txtDentureHistory_0, ui->txtDentureHistory_1};
    txtDentureNeed = {ui->txtDentureNeed_0, ui->txtDentureNeed_1};
    chkDentureType = {ui->chkDentureType_0, ui->chkDentureType_1, ui->chkDentureType_2, ui->chkDentureType_3};
    chkToothPass = {ui->chkToothPass_0, ui->chkToothPass_1, ui->chkToothPass_2, ui->chkToothPass_3};

    m_grid = new DentureToothGrid(ui->fraToothExam);
    ui->layToothGrid->addWidget(m_grid);
    m_grid->setFieldAfterGrid(ui->chkScaling);

    ui->MaskEdBoxID->setMask(MaskEdBox::citizenIdMask());
    // The lists offer their items; the boxes start empty and keep what is
    // typed as it is typed (no completion into an item).
    for (QComboBox* combo : {ui->cmbDisease, ui->cmbBudget, ui->cmbClinicName}) {
        combo->setCurrentIndex(-1);
        combo->setCompleter(nullptr);
    }
    // "หญิง" is reached from "ชาย" with the arrow keys; Enter on either goes
    // on to the name.
    ui->optGender_1->setFocusPolicy(Qt::ClickFocus);

    m_kindRules = new DentureKindRules(chkDentureType, chkToothPass, this);

    setUpTabOrder();
    setUpEnterMoves();
    setUpLeaveChecks();

    connect(ui->MaskEdBoxID, &MaskEdBox::enterPressed, this, &frmDenture::MaskEdBoxID_KeyPress);
    connect(ui->cmdSave, &QPushButton::clicked, this, &frmDenture::cmdSave_Click);
    connect(ui->cmdEdit, &QPushButton::clicked, this, &frmDenture::cmdEdit_Click);
    connect(ui->cmdDelete, &QPushButton::clicked, this, &frmDenture::cmdDelete_Click);
    connect(ui->cmdNext, &QPushButton::clicked, this, &frmDenture::cmdNext_Click);
    connect(ui->cmdExit, &QPushButton::clicked, this, &frmDenture::cmdExit_Click);
    showStoredPerson(false);
    // What is typed here goes into the exchange files: no field separator.
    FileSeparatorGuard::guardAll(this);
    TextBoxLimits::limitAll(this);

    Form_Load();
}

frmDenture::~frmDenture()
{
    // No check may run on fields that are being destroyed.
    delete m_leaving;
}

void frmDenture::setUpTabOrder()
{
    QList<QWidget*> order{ui->MaskEdBoxID,         ui->txtAge,           ui->optGender_0,       ui->optGender_1,
                          ui->txtName,             ui->cmbDisease,       ui->DTPickerExamDate,  ui->txtAddress,
                          ui->txtMoo,              ui->txtSoi,           ui->txtRoad,           ui->txtTambon,
                          ui->txtAmphur,           ui->txtProvince,      ui->txtZipCode,        ui->txtArt,
                          ui->txtExamName,         ui->txtDentureHistory_0, ui->txtDentureHistory_1, ui->txtDuration,
                          ui->txtDentureNeed_0,    ui->txtDentureNeed_1, ui->txtBookNumber,     ui->DTPickerBookDate};
    order += m_grid->boxesInTabOrder();
    order += {ui->chkScaling, ui->txtPermanentFilling, ui->txtPermanentExtraction, ui->chkOralSurgery};
    for (QCheckBox* box : chkDentureType)
        order += box;
    order += {ui->chkAdvise,        ui->cmbBudget,      ui->DTPickerImpressionDate, ui->DTPickerInsertDate,
              ui->txtPermitNo,      ui->txtDentistName, ui->txtCupCodeInsert,       ui->cmbClinicName,
              ui->DTPickerTreatmentDate};
    for (QCheckBox* box : chkToothPass)
        order += box;
    order += {ui->chkInsert, ui->cmdSave, ui->cmdEdit, ui->cmdNext, ui->cmdDelete, ui->cmdExit};
    for (int i = 1; i < order.size(); ++i)
        setTabOrder(order.at(i - 1), order.at(i));
}

void frmDenture::setUpEnterMoves()
{
    // The tab order is the Enter order, so Enter moves to the next field.
    for (const auto& move : DentureFieldRules::enterTable())
        enterMovesFocus(findChild<QWidget*>(move.from));
    // Enter from the age lands on "ชาย", whichever was chosen before.
    setGroupEntry(ui->optGender_0);
    ui->txtDentureNeed_1->installEventFilter(this);
}

void frmDenture::setUpLeaveChecks()
{
    m_leaving = new LeaveChecks(this);
    for (int i = 0; i < 2; ++i) {
        m_leaving->watch(txtDentureHistory[i], [this, i] { txtDentureHistory_LostFocus(i); });
        m_leaving->watch(txtDentureNeed[i], [this, i] { txtDentureNeed_LostFocus(i); });
    }
    m_leaving->watch(ui->MaskEdBoxID, [this] { MaskEdBoxID_LostFocus(); });
    m_leaving->watch(ui->txtAge, [this] { txtAge_LostFocus(); });
    m_leaving->watch(ui->txtExamName, [this] { txtExamName_LostFocus(); });
    m_leaving->watch(ui->txtArt, [this] { txtArt_LostFocus(); });
}

// ---------------------------------------------------------------- opening

void frmDenture::Form_Load()
{
    ui->SSTabDenture->setCurrentIndex(0);
    ui->txtCupCodeInsert->setText(CupCode);
    ui->cmbClinicName->setEditText(CupName);
    const QDate today = Clock::today();
    for (BuddhistDateEdit* picker : {ui->DTPickerTreatmentDate, ui->DTPickerBirthDate, ui->DTPickerImpressionDate,
                                     ui->DTPickerInsertDate, ui->DTPickerExamDate})
        picker->setDate(today);
}

void frmDenture::cmdExit_Click()
{
    // Entries not saved are dropped without a question.
    unloadWindow(this);
}

void frmDenture::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The window opens with the keyboard in the ID box; set here, once
    // the window is in its frame, so that the frame gives the focus to it.
    if (!m_opened) {
        m_opened = true;
        ui->MaskEdBoxID->setFocus(Qt::OtherFocusReason);
    }
}

// ---------------------------------------------------------------- keys

bool frmDenture::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ui->txtDentureNeed_1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            txtDentureNeed_1_Enter();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void frmDenture::MaskEdBoxID_KeyPress()
{
    // Moving on to the age box leaves the ID box: one look-up per Enter.
    const QScopedValueRollback<bool> guard(m_lookingUp, true);
    lookUp();
    moveFocusTo(ui->txtAge);
}

void frmDenture::MaskEdBoxID_LostFocus()
{
    if (m_lookingUp)
        return;
    const QString id = idFromBox();
    if (id.trimmed().isEmpty())
        return;
    if (id.trimmed().size() < 13) {
        box(Texts::incompleteIdOnLeave, Msg::OKOnly | Msg::Critical, Texts::warningTitle);
        ui->MaskEdBoxID->setFocus(Qt::OtherFocusReason);
        LeaveChecks::keepInView(ui->MaskEdBoxID);
        return;
    }
    const QScopedValueRollback<bool> guard(m_lookingUp, true);
    lookUp();
    moveFocusTo(ui->txtAge);
}

void frmDenture::lookUp()
{
    CurrentPID = idFromBox();
    m_shown.reset();
    std::optional<DentureCase> stored;
    std::optional<DentureChart> chart;
    try {
        const DentureRecords store = records();
        stored = store.liveCase(CurrentPID);
        if (stored)
            chart = store.liveChart(CurrentPID);
    } catch (const Db::Error& error) {
        showDatabaseError(Texts::lookUpFailed, error.message());
        showStoredPerson(false);
        return;
    }
    if (!stored) {
        // The person is new: what was typed stays, and only a save can
        // store it. What a looked-up person showed is theirs, not the new
        // ID's: it goes, so that no save stores it under the new ID.
        if (storedPersonShown()) {
            const QString shown = ui->MaskEdBoxID->maskText();
            ClearForm();
            ui->MaskEdBoxID->setMaskText(shown);
        }
        showStoredPerson(false);
        return;
    }
    box(Texts::foundNotice(ui->MaskEdBoxID->maskText()), Msg::OKOnly | Msg::Information, Texts::noticeTitle);
    showStoredPerson(true);
    LoadDentureRecord(*stored);
    if (chart)
        LoadToothExamination(*chart);
    m_shown = DentureRecords::Shown{gatherCase(), gatherChart()};
}

bool frmDenture::isThirteenDigits(const QString& id)
{
    if (id.size() != 13)
        return false;
    for (QChar c : id)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

QString frmDenture::idFromBox() const
{
    return MaskEdBox::citizenIdDigits(ui->MaskEdBoxID->maskText());
}

void frmDenture::clearIdBox()
{
    ui->MaskEdBoxID->setInputMask(QString());
    ui->MaskEdBoxID->clear();
    ui->MaskEdBoxID->setMask(MaskEdBox::citizenIdMask());
}

void frmDenture::showStoredPerson(bool stored)
{
    // The correction button lies under the save button: while a new person
    // is in hand it can be neither seen nor reached.
    ui->cmdSave->setVisible(!stored);
    ui->cmdEdit->setVisible(stored);
}

bool frmDenture::storedPersonShown() const
{
    return ui->cmdSave->isHidden();
}

// ---------------------------------------------------------------- save

bool frmDenture::refuse(const QString& message, int icon, int tab, QWidget* focus)
{
    box(message, Msg::OKOnly | icon, Texts::warningTitle);
    const LeaveChecks::Paused turning;
    ui->SSTabDenture->setCurrentIndex(tab);
    if (focus)
        focus->setFocus(Qt::OtherFocusReason);
    return false;
}

bool frmDenture::saveChecksPass()
{
    const QString id = CurrentPID.trimmed();
    // An ID with a gap inside is as incomplete as a short one.
    if (!id.isEmpty() && !isThirteenDigits(CurrentPID))
        return refuse(Texts::incompleteIdOnSave, Msg::Critical, 0, ui->MaskEdBoxID);
    if (id.isEmpty())
        return refuse(Texts::emptyIdOnSave, Msg::Information, 0, ui->MaskEdBoxID);
    if (ui->txtName->text().trimmed().isEmpty())
        return refuse(Texts::missingName, Msg::Information, 0, ui->txtName);
    // These four take a blank as an entry.
    const struct {
        QLineEdit* edit;
        const QString& message;
    } codes[] = {{txtDentureHistory[0], Texts::missingStatusUpper},
                 {txtDentureHistory[1], Texts::missingStatusLower},
                 {txtDentureNeed[0], Texts::missingNeedUpper},
                 {txtDentureNeed[1], Texts::missingNeedLower}};
    for (const auto& code : codes)
        if (code.edit->text().isEmpty())
            return refuse(code.message, Msg::Information, 0, code.edit);
    for (Family family : kFamilies)
        for (int tooth : DentureChart::teeth())
            if (m_grid->box(rowOf(family), tooth)->text().trimmed().isEmpty()) {
                const QString message = family == Family::Root    ? Texts::missingRoot(tooth)
                                        : family == Family::Crown ? Texts::missingCrown(tooth)
                                                                  : Texts::missingPerio(tooth);
                return refuse(message, Msg::Information, 1, nullptr);
            }
    if (ui->txtPermitNo->text().isEmpty())
        return refuse(Texts::missingPermitNo, Msg::Information, 2, ui->txtPermitNo);
    if (ui->txtDentistName->text().isEmpty())
        return refuse(Texts::missingDentistName, Msg::Information, 2, ui->txtDentistName);
    if (ui->cmbClinicName->currentText().isEmpty())
        return refuse(Texts::missingClinicName, Msg::Information, 2, ui->cmbClinicName);
    if (std::none_of(chkToothPass.begin(), chkToothPass.end(), [](QCheckBox* b) { return b->isChecked(); }))
        return refuse(Texts::missingClaimKind, Msg::Information, 2, nullptr);
    return true;
}

bool frmDenture::dateQuestionsPass()
{
    const QDate today = Clock::today();
    const struct {
        BuddhistDateEdit* picker;
        const QString& question;
        int tab;
    } dates[] = {{ui->DTPickerExamDate, Texts::examDateQuestion, 0},
                 {ui->DTPickerImpressionDate, Texts::impressionDateQuestion, 2}};
    for (const auto& date : dates) {
        if (date.picker->date() != today)
            continue;
        if (box(date.question, Msg::YesNo | Msg::Information, Texts::warningTitle) == Msg::Yes) {
            const LeaveChecks::Paused turning;
            ui->SSTabDenture->setCurrentIndex(date.tab);
            date.picker->setFocus(Qt::OtherFocusReason);
            return false;
        }
    }
    return true;
}

void frmDenture::cmdSave_Click()
{
    CurrentPID = idFromBox();
    if (!saveChecksPass() || !dateQuestionsPass())
        return;

    DentureRecords::Outcome outcome;
    try {
        outcome = records().add(gatherCase(), gatherChart(), DentureRecords::current());
    } catch (const Db::Error& error) {
        showDatabaseError(Texts::saveFailed, error.message());
        return;
    }
    if (outcome == DentureRecords::Outcome::RefusedLiveCaseExists) {
        refuse(Texts::alreadyOnFile(ui->MaskEdBoxID->maskText()), Msg::Critical, 0, ui->MaskEdBoxID);
        return;
    }
    QString message = Texts::saved;
    if (outcome == DentureRecords::Outcome::StoredChartRewritten)
        message += QStringLiteral("\r\n") + Texts::chartReplaced;
    box(message, Msg::OKOnly | Msg::Information, Texts::savedTitle);
    clearForNextPerson();
}

// ---------------------------------------------------------------- correction

void frmDenture::showChangedIdRefusal()
{
    box(Texts::changedId, Msg::OKOnly | Msg::Critical, Texts::warningTitle);
    ui->MaskEdBoxID->setMaskText(CurrentPID);
    const LeaveChecks::Paused turning;
    ui->SSTabDenture->setCurrentIndex(0);
}

void frmDenture::cmdEdit_Click()
{
    // Only a looked-up person can be corrected; the button is out of
    // reach otherwise.
    if (!storedPersonShown())
        return;
    if (CurrentPID.isEmpty()) {
        box(Texts::emptyIdOnCorrection, Msg::OKOnly | Msg::Critical, Texts::correctionTitle);
        return;
    }
    if (CurrentPID.trimmed().size() < 13) {
        box(Texts::incompleteIdOnCorrection, Msg::OKOnly | Msg::Critical, Texts::correctionTitle);
        return;
    }
    if (ui->chkInsert->isChecked() && ui->cmbBudget->currentText().trimmed().isEmpty() && !budgetAsShown()) {
        box(Texts::missingBudget, Msg::OKOnly | Msg::Information, Texts::warningTitle);
        return;
    }
    // A citizen ID is never changed in place: the wrong record is deleted
    // and entered anew.
    if (idFromBox() != CurrentPID) {
        showChangedIdRefusal();
        return;
    }

    DentureRecords::Outcome outcome;
    try {
        outcome = records().correct(gatherCase(), gatherChart(), DentureRecords::current(),
                                    m_shown ? &*m_shown : nullptr);
    } catch (const Db::Error& error) {
        showDatabaseError(Texts::saveFailed, error.message());
        return;
    }
    if (outcome == DentureRecords::Outcome::RefusedNoLiveCase) {
        box(Texts::noRecordToCorrect(ui->MaskEdBoxID->maskText()), Msg::OKOnly | Msg::Critical, Texts::warningTitle);
        return;
    }
    QString message = Texts::corrected;
    if (outcome == DentureRecords::Outcome::StoredWithoutChart)
        message += QStringLiteral("\r\n") + Texts::chartNotCorrected;
    box(message, Msg::OKOnly | Msg::Information, Texts::savedTitle);
    showStoredPerson(false);
    clearForNextPerson();
    setServiceUnitEnabled(true);
}

bool frmDenture::budgetAsShown() const
{
    // The office corrects what the unit sent: an inserted fitting the unit
    // sent without a budget source is no reason to make the office choose
    // one, which would then stand as the office's against the unit's own.
    if (!m_storeOptions.marksOfficeVersion || !m_shown)
        return false;
    return m_shown->denture.inserted == ui->chkInsert->isChecked()
        && m_shown->denture.budget.toString() == ui->cmbBudget->currentText().trimmed();
}

// ---------------------------------------------------------------- delete

void frmDenture::cmdDelete_Click()
{
    const QString shownId = idFromBox();
    // The key is the person looked up, and only while the box shows them.
    if (CurrentPID.trimmed().isEmpty() || shownId.trimmed().isEmpty()) {
        box(Texts::emptyIdOnDelete, Msg::OKOnly | Msg::Information, Texts::warningTitle);
        ui->MaskEdBoxID->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (!isThirteenDigits(CurrentPID)) {
        box(Texts::incompleteIdOnDelete, Msg::OKOnly | Msg::Critical, Texts::warningTitle);
        return;
    }
    if (shownId != CurrentPID) {
        showChangedIdRefusal();
        return;
    }

    const QString shown = ui->MaskEdBoxID->maskText();
    const DentureRecords records = this->records();
    try {
        const DentureRecords::Removal found = records.removable(CurrentPID);
        if (found.any()) {
            // No is the default: one Enter deletes nothing.
            if (box(Texts::deleteQuestion(shown, found.sent, found.chartKept), Msg::YesNo | Msg::Critical | Msg::DefaultButton2,
                    Texts::warningTitle)
                != Msg::Yes)
                return;
            const DentureRecords::Removal removed = records.remove(CurrentPID, DentureRecords::current());
            if (removed.liveCase)
                box(Texts::deletedCase(shown), Msg::OKOnly | Msg::Information, Texts::warningTitle);
            else if (removed.liveChart)
                box(Texts::deletedChartOnly(shown), Msg::OKOnly | Msg::Information, Texts::warningTitle);
        }
    } catch (const Db::Error& error) {
        showDatabaseError(Texts::deleteFailed, error.message());
        return;
    }
    CurrentPID.clear();
    cmdExit_Click();
}

// ---------------------------------------------------------------- next

void frmDenture::cmdNext_Click()
{
    showStoredPerson(false);
    clearForNextPerson();
    setServiceUnitEnabled(true);
}

void frmDenture::setServiceUnitEnabled(bool enabled)
{
    ui->txtCupCodeInsert->setEnabled(enabled);
    ui->cmbClinicName->setEnabled(enabled);
}

int frmDenture::say(const QString& prompt, int flags, const QString& title)
{
    return box(prompt, flags, title);
}

void frmDenture::clearForNextPerson()
{
    // The field the user was in is emptied, not left by the user: its
    // check must not run on the way to the ID box.
    const LeaveChecks::Paused clearing;
    ClearForm();
    ui->MaskEdBoxID->setFocus(Qt::OtherFocusReason);
}

void frmDenture::showDatabaseError(const QString& what, const QString& detail)
{
    box(what + QStringLiteral("\r\n") + detail, Msg::OKOnly | Msg::Critical, Texts::warningTitle);
}

// ---------------------------------------------------------------- record routines

DentureCase frmDenture::gatherCase() const
{
    auto trimmed = [](const QLineEdit* edit) { return QVariant(edit->text().trimmed()); };
    DentureCase c;
    c.pid = CurrentPID;
    c.name = trimmed(ui->txtName);
    if (ui->optGender_0->isChecked())
        c.gender = 0;
    else if (ui->optGender_1->isChecked())
        c.gender = 1;
    c.age = trimmed(ui->txtAge);
    c.examDate = ui->DTPickerExamDate->date();
    c.disease = ui->cmbDisease->currentText().trimmed();
    c.addressNo = trimmed(ui->txtAddress);
    c.moo = trimmed(ui->txtMoo);
    c.soi = trimmed(ui->txtSoi);
    c.road = trimmed(ui->txtRoad);
    c.amphur = trimmed(ui->txtAmphur);
    c.tambon = trimmed(ui->txtTambon);
    c.province = trimmed(ui->txtProvince);
    c.postCode = trimmed(ui->txtZipCode);
    c.dentistName = trimmed(ui->txtExamName);
    c.dentistCode = trimmed(ui->txtArt);
    c.dentureStatusUpper = trimmed(txtDentureHistory[0]);
    c.dentureStatusLower = trimmed(txtDentureHistory[1]);
    c.dentureDuration = trimmed(ui->txtDuration);
    c.dentureNeedUpper = trimmed(txtDentureNeed[0]);
    c.dentureNeedLower = trimmed(txtDentureNeed[1]);
    c.scaling = ui->chkScaling->isChecked();
    c.filling = trimmed(ui->txtPermanentFilling);
    c.extraction = trimmed(ui->txtPermanentExtraction);
    c.oralSurgery = ui->chkOralSurgery->isChecked();
    for (int i = 0; i < 4; ++i) {
        c.dentureType[i] = chkDentureType[i]->isChecked();
        c.refundType[i] = chkToothPass[i]->isChecked();
    }
    c.advise = ui->chkAdvise->isChecked();
    c.budget = ui->cmbBudget->currentText().trimmed();
    c.impressionDate = ui->DTPickerImpressionDate->date();
    c.insertDate = ui->DTPickerInsertDate->date();
    c.dentistInsertCode = trimmed(ui->txtPermitNo);
    c.dentistInsertName = trimmed(ui->txtDentistName);
    c.cupCodeInsert = trimmed(ui->txtCupCodeInsert);
    c.clinicNameInsert = ui->cmbClinicName->currentText().trimmed();
    c.recordDate = ui->DTPickerTreatmentDate->date();
    c.inserted = ui->chkInsert->isChecked();
    return c;
}

DentureChart frmDenture::gatherChart() const
{
    DentureChart chart;
    for (int tooth : DentureChart::teeth())
        for (Family family : kFamilies)
            chart.setCode(tooth, family, m_grid->box(rowOf(family), tooth)->text());
    return chart;
}

void frmDenture::LoadDentureRecord(const DentureCase& stored)
{
    recordLoading();
    const QString shown = ui->MaskEdBoxID->maskText();
    ClearForm();
    ui->MaskEdBoxID->setMaskText(shown);

    setText(ui->txtName, stored.name);
    if (stored.gender)
        (*stored.gender == 0 ? ui->optGender_0 : ui->optGender_1)->setChecked(true);
    setText(ui->txtAge, stored.age);
    setDate(ui->DTPickerBirthDate, stored.birthDate);
    setDate(ui->DTPickerExamDate, stored.examDate);
    setComboText(ui->cmbDisease, stored.disease);
    setText(ui->txtAddress, stored.addressNo);
    setText(ui->txtMoo, stored.moo);
    setText(ui->txtSoi, stored.soi);
    setText(ui->txtRoad, stored.road);
    setText(ui->txtAmphur, stored.amphur);
    setText(ui->txtTambon, stored.tambon);
    setText(ui->txtProvince, stored.province);
    setText(ui->txtZipCode, stored.postCode);
    setText(ui->txtExamName, stored.dentistName);
    setText(ui->txtArt, stored.dentistCode);
    setText(txtDentureHistory[0], stored.dentureStatusUpper);
    setText(txtDentureHistory[1], stored.dentureStatusLower);
    setText(ui->txtDuration, stored.dentureDuration);
    setText(txtDentureNeed[0], stored.dentureNeedUpper);
    setText(txtDentureNeed[1], stored.dentureNeedLower);
    setTick(ui->chkScaling, stored.scaling);
    setText(ui->txtPermanentFilling, stored.filling);
    setText(ui->txtPermanentExtraction, stored.extraction);
    setTick(ui->chkOralSurgery, stored.oralSurgery);
    // Kinds before claims, ticks only: each tick runs the rules as a
    // user's would.
    for (int i = 0; i < 4; ++i)
        if (stored.dentureType[i])
            chkDentureType[i]->setChecked(true);
    setTick(ui->chkAdvise, stored.advise);
    setComboText(ui->cmbBudget, stored.budget);
    setDate(ui->DTPickerImpressionDate, stored.impressionDate);
    setDate(ui->DTPickerInsertDate, stored.insertDate);
    setText(ui->txtPermitNo, stored.dentistInsertCode);
    setText(ui->txtDentistName, stored.dentistInsertName);
    setText(ui->txtCupCodeInsert, stored.cupCodeInsert);
    setComboText(ui->cmbClinicName, stored.clinicNameInsert);
    setDate(ui->DTPickerTreatmentDate, stored.recordDate);
    if (stored.inserted)
        ui->chkInsert->setChecked(true);
    for (int i = 0; i < 4; ++i)
        if (stored.refundType[i])
            chkToothPass[i]->setChecked(true);
    if (showsReceiptLetter()) {
        setText(ui->txtBookNumber, stored.bookNumber);
        setDate(ui->DTPickerBookDate, stored.receiveDate);
    }
}

void frmDenture::LoadToothExamination(const DentureChart& chart)
{
    // Set from code, the boxes run none of their checks.
    for (int tooth : DentureChart::teeth())
        for (Family family : kFamilies)
            m_grid->box(rowOf(family), tooth)->setText(chart.code(tooth, family));
}

void frmDenture::ClearForm()
{
    // Nothing the clearing passes through is left by the user.
    const LeaveChecks::Paused clearing;
    const QString cupCode = ui->txtCupCodeInsert->text();
    const QString clinic = ui->cmbClinicName->currentText();

    const QDate today = Clock::today();
    for (BuddhistDateEdit* picker : findChildren<BuddhistDateEdit*>())
        picker->setDate(today);
    // One at a time, so that each untick runs the kind rules.
    for (QCheckBox* check : findChildren<QCheckBox*>())
        check->setChecked(false);
    for (QRadioButton* option : {ui->optGender_0, ui->optGender_1}) {
        option->setAutoExclusive(false);
        option->setChecked(false);
        option->setAutoExclusive(true);
    }
    for (QLineEdit* edit : findChildren<QLineEdit*>()) {
        if (edit == ui->MaskEdBoxID || qobject_cast<QComboBox*>(edit->parentWidget()))
            continue;
        if (qobject_cast<QAbstractSpinBox*>(edit->parentWidget()))
            continue;
        edit->clear();
    }
    for (QComboBox* combo : findChildren<QComboBox*>()) {
        combo->setCurrentIndex(-1);
        combo->setEditText(QString());
    }
    clearIdBox();

    ui->txtCupCodeInsert->setText(cupCode);
    ui->cmbClinicName->setEditText(clinic);
    ui->SSTabDenture->setCurrentIndex(0);
}

void frmDenture::txtDentureNeed_1_Enter()
{
    // The box's check runs first, as its leaving would run it: a refused
    // code keeps the focus, and the tab, where they are.
    if (!checkDentureCode(txtDentureNeed[1]))
        return;
    // On its way to the first root box the focus passes through whatever
    // the turning tab offers; nothing is left there by the user.
    const LeaveChecks::Paused passing;
    ui->SSTabDenture->setCurrentIndex(1);
    m_grid->focusBox(Row::Root, DentureToothCodes::gridOrder().first());
}

// ---------------------------------------------------------------- field checks

bool frmDenture::checkDentureCode(QLineEdit* box)
{
    if (DentureFieldRules::isDentureCodeOrEmpty(box->text()))
        return true;
    remember(Msg::box(DentureFieldRules::dentureCodeMessage(), Msg::OKOnly | Msg::Information, kWarningTitle));
    box->clear();
    box->setFocus(Qt::OtherFocusReason);
    LeaveChecks::keepInView(box);
    return false;
}

void frmDenture::txtDentureHistory_LostFocus(int index)
{
    checkDentureCode(txtDentureHistory[index]);
}

void frmDenture::txtDentureNeed_LostFocus(int index)
{
    checkDentureCode(txtDentureNeed[index]);
}

void frmDenture::txtAge_LostFocus()
{
    // Going back to the ID box starts over with the person (an Enter too
    // many in the empty ID box after a save lands here): no warning about
    // an age not typed yet may take the digits typed into the ID box. The
    // age is checked when it is left for any other field.
    if (QApplication::focusWidget() == ui->MaskEdBoxID)
        return;
    if (DentureFieldRules::isProgrammeAge(ui->txtAge->text()))
        return;
    remember(Msg::box(DentureFieldRules::underAgeMessage(), Msg::OKOnly | Msg::Information, kWarningTitle));
    ui->txtAge->clear();
}

void frmDenture::txtExamName_LostFocus()
{
    ui->txtDentistName->setText(ui->txtExamName->text());
}

void frmDenture::txtArt_LostFocus()
{
    ui->txtPermitNo->setText(ui->txtArt->text());
}
