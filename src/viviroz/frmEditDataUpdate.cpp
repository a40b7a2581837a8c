#include "viviroz/frmEditDataUpdate.h"

#include "platform/Clock.h"
#include "platform/Database.h"
#include "platform/MaskEdBox.h"
#include "platform/MessageBox.h"
#include "shell/EnterMovesFocus.h"
#include "shell/KeyKinds.h"
#include "shell/SharedRoutines.h"
#include "ui_frmEditDataUpdate.h"
#include "viviroz/ExaminationEntry.h"
#include "viviroz/ToothChart.h"
#include "viviroz/VivirozPictures.h"
#include "viviroz/VivirozRecords.h"
#include "viviroz/VivirozWidgets.h"
#include "viviroz/frmVivirozShared.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiSubWindow>
#include <QTimer>

using VivirozShared::remember;
using VivirozWidgets::setBackground;

using KeyKinds::isDigitOrBackspace;
using KeyKinds::isEnter;
using KeyKinds::isTyped;
using KeyKinds::typesCharacter;

namespace {
const QString& kWarningTitle = VivirozShared::warningTitle();

const QList<int> kFirstMolars = {16, 26, 36, 46};

// The chart pictures stand at these indexes, as the molars' frames order them.
const std::map<int, int> kToothPictureIndex = {{16, 16}, {26, 26}, {36, 37}, {46, 47}};

void warnDigitsOnly()
{
    remember(Msg::box(ExaminationCheck::wrongDigitWarning(), Msg::OKOnly | Msg::Critical, kWarningTitle));
}

// A count of permanent teeth: more than a mouth holds, or not a number.
bool countOutOfRange(const QString& text)
{
    const QString t = text.trimmed();
    return !t.isEmpty() && (!ExaminationCheck::isWholeNumber(t) || t.toInt() > 32);
}

} // namespace

frmEditDataUpdate::frmEditDataUpdate(QWidget* parent)
    : QWidget(parent)
    , ui(new Ui::frmEditDataUpdate)
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("frmEditDataUpdate"));

    ui->MaskEdBoxID->setMask(MaskEdBox::citizenIdMask());
    ui->MaskEdBoxVivirozPID->setMask(MaskEdBox::citizenIdMask());
    ui->MaskEdBoxTel->setMask(MaskEdBox::phoneMask());
    ui->MaskEdBoxPhoneNumber->setMask(MaskEdBox::phoneMask());
    auto* gender = new QButtonGroup(this);
    gender->addButton(ui->optGender_0, 0);
    gender->addButton(ui->optGender_1, 1);
    ui->DTPickerBirthDate->setDate(QDate(2005, 7, 1));
    ui->cmbSchool->setEditable(true);
    ui->cmbClinicName->setEditable(true);
    // The school box completes after every change, deletions included.
    ui->cmbSchool->setSkipAfterDeletion(false);
    ui->cmbClinicName->setSkipAfterDeletion(false);

    QStringList warning = VivirozShared::correctionWarningLines();
    warning.append(QString());
    ui->Text1->setPlainText(warning.join(QLatin1Char('\n')));
    ui->Text1->setFocusPolicy(Qt::NoFocus);
    ui->cmdPrint->hide();

    buildChart();
    buildMolars();
    // The sealant panel is closed until a pupil's sealing is entered.
    ui->fraToothDetail->hide();
    ui->fraDentistDetail->hide();
    ui->cmdVivirozSave->hide();
    setupFieldHandlers();

    Form_Load();
    // The first stop of the tab order takes the keyboard when the window opens.
    ui->MaskEdBoxID->setFocus(Qt::OtherFocusReason);
}

frmEditDataUpdate::~frmEditDataUpdate()
{
    delete ui;
}

void frmEditDataUpdate::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    // Opened from the menu, the window takes the keyboard at the ID box once
    // its frame has been activated.
    QTimer::singleShot(0, this, [this] {
        if (!isAncestorOf(QApplication::focusWidget()))
            ui->MaskEdBoxID->setFocus(Qt::OtherFocusReason);
    });
}

QString frmEditDataUpdate::loadedCode(int molar) const
{
    const auto it = m_loadedCode.find(molar);
    return it == m_loadedCode.end() ? QString() : it->second;
}

void frmEditDataUpdate::buildChart()
{
    auto* grid = ui->gridChart;
    grid->setHorizontalSpacing(2);
    const QString tip = QStringLiteral("กรณีพบทั้งฟันแท้และน้ำนม ให้วินิจฉัยโดยยึดฟันแท้เป็นหลัก โดยให้กรอกเพียงรหัสเดียวเท่านั้น");
    auto numberLabel = [&](int tooth, int row) {
        auto* l = new QLabel(QString::number(tooth), ui->Frame8);
        l->setAlignment(Qt::AlignCenter);
        grid->addWidget(l, row, VivirozWidgets::chartColumn(tooth));
    };
    for (int tooth : {55, 54, 53, 52, 51, 61, 62, 63, 64, 65})
        numberLabel(tooth, 0);
    for (int tooth : {85, 84, 83, 82, 81, 71, 72, 73, 74, 75})
        numberLabel(tooth, 5);
    for (int tooth : ToothChart::chartOrder()) {
        const bool upper = tooth < 30;
        numberLabel(tooth, upper ? 1 : 4);
        auto* box = new QLineEdit(ui->Frame8);
        box->setObjectName(QStringLiteral("txtToothNumber_%1").arg(tooth));
        box->setMaxLength(1);
        box->setAlignment(Qt::AlignCenter);
        box->setFixedWidth(32);
        box->setToolTip(tip);
        setBackground(box, 255, 255, 192);
        if (ToothChart::isFirstMolar(tooth))
            setBackground(box, 255, 128, 128);
        grid->addWidget(box, upper ? 2 : 3, VivirozWidgets::chartColumn(tooth));
        txtToothNumber[tooth] = box;
        m_toothOf[box] = tooth;
        box->installEventFilter(this);
    }
    setChartDefaults();
    QWidget* previous = ui->cmdTurn;
    for (int tooth : ToothChart::chartOrder()) {
        setTabOrder(previous, txtToothNumber.at(tooth));
        previous = txtToothNumber.at(tooth);
    }
}

void frmEditDataUpdate::setChartDefaults()
{
    for (const auto& [tooth, box] : txtToothNumber)
        box->setText(tooth % 10 >= 7 ? QStringLiteral("8") : QString());
}

void frmEditDataUpdate::buildMolars()
{
    for (int molar : kFirstMolars) {
        auto* cell = new QFrame(ui->fraChooseTooth);
        cell->setObjectName(QStringLiteral("fraMolar_%1").arg(molar));
        cell->setFrameShape(QFrame::StyledPanel);
        auto* grid = new QGridLayout(cell);
        grid->setContentsMargins(2, 2, 2, 2);
        auto picture = [&](const QString& name, int index, const QPixmap& pixmap, Qt::Alignment align) {
            auto* l = new QLabel(cell);
            l->setObjectName(name + QStringLiteral("_%1").arg(index));
            l->setPixmap(pixmap);
            grid->addWidget(l, 0, 0, align);
            return l;
        };
        Tooth[kToothPictureIndex.at(molar)]
            = picture(QStringLiteral("Tooth"), kToothPictureIndex.at(molar), VivirozPictures::molar(), Qt::AlignCenter);
        toothViviroz[molar] = picture(QStringLiteral("toothViviroz"), molar, VivirozPictures::markedMolar(), Qt::AlignCenter);
        toothCheck[molar] = picture(QStringLiteral("toothCheck"), molar, VivirozPictures::tick(), Qt::AlignRight | Qt::AlignTop);
        toothViviroz[molar]->hide();
        toothCheck[molar]->hide();
        auto* box = new QCheckBox(QString::number(molar), cell);
        box->setObjectName(QStringLiteral("chkTooth_%1").arg(molar));
        grid->addWidget(box, 1, 0, Qt::AlignCenter);
        chkTooth[molar] = box;
        ui->layoutChooseTooth->addWidget(cell);
        connect(box, &QCheckBox::toggled, this, [this, molar] { chkTooth_Click(molar); });

        auto* passCell = new QWidget(ui->fraToothDetail);
        auto* v = new QVBoxLayout(passCell);
        v->setContentsMargins(2, 2, 2, 2);
        auto* pass = new QCheckBox(QString::number(molar), passCell);
        pass->setObjectName(QStringLiteral("chkToothPass_%1").arg(molar));
        auto* repair = new QPushButton(QStringLiteral("ซ่อม"), passCell);
        repair->setObjectName(QStringLiteral("cmdRepair_%1").arg(molar));
        repair->setToolTip(QStringLiteral("กดเพื่อบันทึกการเคลือบหลุมร่องฟันซ้ำ"));
        setBackground(repair, 255, 192, 128);
        repair->hide();
        v->addWidget(pass);
        v->addWidget(repair);
        ui->layoutToothDetail->addWidget(passCell);
        chkToothPass[molar] = pass;
        cmdRepair[molar] = repair;
    }
    // After the chart: the molars to seal, then the rest of the tab.
    QWidget* previous = txtToothNumber.at(48);
    for (int molar : kFirstMolars) {
        setTabOrder(previous, chkTooth.at(molar));
        previous = chkTooth.at(molar);
    }
    setTabOrder(previous, ui->chkNewViviroz);
    previous = ui->chkVivirozDetail;
    for (int molar : kFirstMolars) {
        setTabOrder(previous, chkToothPass.at(molar));
        setTabOrder(chkToothPass.at(molar), cmdRepair.at(molar));
        previous = cmdRepair.at(molar);
    }
    setTabOrder(previous, ui->txtPermitNo);
}

void frmEditDataUpdate::setupFieldHandlers()
{
    const QList<QWidget*> fields = {
        ui->MaskEdBoxID, ui->txtAge, ui->txtClass, ui->txtName, ui->cmbSchool, ui->DTPickerExamDate,
        ui->txtParentName, ui->txtAddress, ui->txtMoo, ui->txtSoi, ui->txtRoad, ui->txtTambon, ui->txtAmphur,
        ui->txtProvince, ui->txtZipCode, ui->txtArt, ui->txtExamName, ui->txtPermanentFilling,
        ui->txtPermanentExtraction, ui->txtDentistName, ui->txtPermitNo, ui->txtClinicNo, ui->cmbClinicName};
    for (QWidget* w : fields)
        w->installEventFilter(this);

    // Where Enter moves the focus from the fields that have no other rule.
    m_enterChain = {{ui->txtName, ui->cmbSchool},
                    {ui->DTPickerExamDate, ui->txtParentName},
                    {ui->txtParentName, ui->txtAddress},
                    {ui->txtAddress, ui->txtMoo},
                    {ui->txtSoi, ui->txtRoad},
                    {ui->txtRoad, ui->txtTambon},
                    {ui->txtTambon, ui->txtAmphur},
                    {ui->txtAmphur, ui->txtProvince},
                    {ui->txtProvince, ui->txtZipCode},
                    {ui->txtExamName, ui->txtExamLname},
                    {ui->txtPermanentFilling, ui->txtPermanentExtraction},
                    {ui->txtDentistName, ui->txtClinicNo},
                    {ui->txtPermitNo, ui->txtDentistName},
                    {ui->txtClinicNo, ui->cmbClinicName},
                    {ui->cmbClinicName, ui->DTPickerTreatmentDate}};

    connect(ui->MaskEdBoxID, &MaskEdBox::enterPressed, this, &frmEditDataUpdate::MaskEdBoxID_KeyPress);
    connect(ui->MaskEdBoxTel, &MaskEdBox::enterPressed, this, [this] { moveFocusTo(ui->txtParentName); });
    connect(ui->MaskEdBoxPhoneNumber, &MaskEdBox::enterPressed, this, [this] { moveFocusTo(ui->txtArt); });
    connect(ui->cmdSave, &QPushButton::clicked, this, &frmEditDataUpdate::cmdSave_Click);
    connect(ui->cmdExit, &QPushButton::clicked, this, &frmEditDataUpdate::cmdExit_Click);
    connect(ui->cmdEdit, &QPushButton::clicked, this, &frmEditDataUpdate::cmdEdit_Click);
    connect(ui->cmdDelete, &QPushButton::clicked, this, &frmEditDataUpdate::cmdDelete_Click);
    connect(ui->cmdNext, &QPushButton::clicked, this, &frmEditDataUpdate::cmdNext_Click);
    connect(ui->cmdTurn, &QPushButton::clicked, this, &frmEditDataUpdate::cmdTurn_Click);
    connect(ui->chkNewViviroz, &QCheckBox::toggled, this, &frmEditDataUpdate::chkNewViviroz_Click);
    connectSealantPanel();
}

// ---------------------------------------------------------------- window

void frmEditDataUpdate::Form_Load()
{
    ui->DTPickerExamDate->setDate(Clock::today());
    ui->DTPickerTreatmentDate->setDate(Clock::today());
    ui->cmdSave->setEnabled(true);
    ui->SSTabViviroz->setCurrentIndex(0);
    try {
        ui->txtProvince->setText(VivirozRecords().installationProvinceName());
    } catch (const Db::Error&) {
        // Without the installation row the address province starts empty.
    }
    m_loadedCode.clear();
    m_loadedPid.clear();
    m_loadedClass.clear();
    m_currentPid.clear();
}

void frmEditDataUpdate::cmdExit_Click()
{
    unloadWindow(this);
}

void frmEditDataUpdate::cmdTurn_Click()
{
    ui->SSTabViviroz->setCurrentIndex(1);
    // The chart is typed next; the keyboard goes with the page.
    moveFocusTo(txtToothNumber.at(ToothChart::chartOrder().first()));
}

void frmEditDataUpdate::showDatabaseError(const QString& what, const QString& detail)
{
    remember(Msg::box(what + QStringLiteral("\r\n") + detail, Msg::OKOnly | Msg::Critical, kWarningTitle));
}

// ---------------------------------------------------------------- fields

void frmEditDataUpdate::txtAge_LostFocus()
{
    const QString age = ui->txtAge->text().trimmed();
    if (age.isEmpty())
        return;
    if (!ExaminationCheck::isWholeNumber(age) || age.toInt() > 12 || age.toInt() < 5)
        remember(Msg::box(ExaminationCheck::ageWarning(), Msg::OKOnly | Msg::Information, kWarningTitle));
}

void frmEditDataUpdate::txtClass_LostFocus()
{
    const QString grade = ui->txtClass->text().trimmed();
    if (grade.isEmpty() || grade == QLatin1String("1") || grade == QLatin1String("3"))
        return;
    remember(Msg::box(QStringLiteral("ต้องเป็นนักเรียนประถม 1 หรือประถม 3 เท่านั้น         "), Msg::OKOnly | Msg::Information,
                      kWarningTitle));
    ui->txtClass->setFocus(Qt::OtherFocusReason);
}

void frmEditDataUpdate::DTPickerExamDate_LostFocus()
{
    if (ui->DTPickerExamDate->date() >= ExaminationCheck::saveDateFloor())
        return;
    remember(Msg::box(QStringLiteral("ให้บริการก่อนวันที่ 1 มิถุนายน 2548 ไม่สามารถเบิกได้     "), Msg::OKOnly | Msg::Critical,
                      kWarningTitle));
    ui->DTPickerExamDate->setDate(Clock::today());
}

void frmEditDataUpdate::txtPermanentFilling_LostFocus()
{
    if (countOutOfRange(ui->txtPermanentFilling->text()))
        remember(Msg::box(ExaminationCheck::fillingWarning(), Msg::OKOnly | Msg::Critical, kWarningTitle));
}

void frmEditDataUpdate::txtPermanentExtraction_LostFocus()
{
    // The extraction count is checked with the filling count's message.
    if (countOutOfRange(ui->txtPermanentExtraction->text()))
        remember(Msg::box(ExaminationCheck::fillingWarning(), Msg::OKOnly | Msg::Critical, kWarningTitle));
}

void frmEditDataUpdate::cmbSchool_LostFocus()
{
    ui->cmbSchool->completeNow();
}

// ---------------------------------------------------------------- events

bool frmEditDataUpdate::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::FocusIn:
        m_focused = watched;
        break;
    case QEvent::FocusOut: {
        if (m_focused != watched)
            break;
        m_focused = nullptr;
        if (!VivirozWidgets::isLeaving(event))
            break;
        if (const auto it = m_toothOf.find(watched); it != m_toothOf.end())
            txtToothNumber_LostFocus(it->second);
        else if (watched == ui->MaskEdBoxID)
            MaskEdBoxID_LostFocus();
        else if (watched == ui->txtAge)
            txtAge_LostFocus();
        else if (watched == ui->txtPermitNo)
            txtPermitNo_LostFocus();
        else if (watched == ui->txtClass)
            txtClass_LostFocus();
        else if (watched == ui->DTPickerExamDate)
            DTPickerExamDate_LostFocus();
        else if (watched == ui->txtPermanentFilling)
            txtPermanentFilling_LostFocus();
        else if (watched == ui->txtPermanentExtraction)
            txtPermanentExtraction_LostFocus();
        else if (watched == ui->cmbSchool)
            cmbSchool_LostFocus();
        break;
    }
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        if (const auto it = m_toothOf.find(watched); it != m_toothOf.end()) {
            if (isEnter(key)) {
                txtToothNumber_KeyPress(it->second);
                break;
            }
            // A box holds one code: a character typed replaces it and moves
            // on at once; keys that type nothing leave the focus in the box.
            if (!typesCharacter(key))
                break;
            KeyKinds::typeOver(static_cast<QLineEdit*>(watched), key);
            txtToothNumber_CodeTyped(it->second);
            return true;
        }
        if (fieldKeyPress(static_cast<QWidget*>(watched), key))
            return true;
        break;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

bool frmEditDataUpdate::fieldKeyPress(QWidget* field, QKeyEvent* e)
{
    const bool enter = isEnter(e);
    if (field == ui->txtAge) {
        // The first character of an empty box passes unchecked.
        if (enter)
            moveFocusTo(ui->txtClass);
        else if (isTyped(e) && !ui->txtAge->text().trimmed().isEmpty() && !isDigitOrBackspace(e))
            warnDigitsOnly();
    } else if (field == ui->txtClass) {
        if (enter)
            moveFocusTo(ui->txtName);
        else if (isTyped(e) && !isDigitOrBackspace(e))
            warnDigitsOnly();
    } else if (field == ui->txtMoo || field == ui->txtZipCode || field == ui->txtArt) {
        auto* box = static_cast<QLineEdit*>(field);
        if (enter) {
            if (!box->text().trimmed().isEmpty())
                moveFocusTo(field == ui->txtMoo       ? static_cast<QWidget*>(ui->txtSoi)
                            : field == ui->txtZipCode ? static_cast<QWidget*>(ui->MaskEdBoxPhoneNumber)
                                                      : static_cast<QWidget*>(ui->txtExamName));
            return true;
        }
        // Refused, as the message says: a letter kept here would be stored
        // as the village number, postcode or licence.
        if (isTyped(e) && !isDigitOrBackspace(e)) {
            warnDigitsOnly();
            return true;
        }
    } else if (enter) {
        if (field == ui->cmbSchool) {
            moveFocusTo(ui->MaskEdBoxTel);
            return true;
        }
        if (const auto it = m_enterChain.find(field); it != m_enterChain.end()) {
            moveFocusTo(it->second);
            return true;
        }
    }
    return false;
}

// ---------------------------------------------------------------- chart

void frmEditDataUpdate::focusNextTooth(int tooth)
{
    if (const int next = ToothChart::nextTooth(tooth))
        moveFocusTo(txtToothNumber.at(next));
}

void frmEditDataUpdate::txtToothNumber_KeyPress(int tooth)
{
    focusNextTooth(tooth);
}

void frmEditDataUpdate::txtToothNumber_CodeTyped(int tooth)
{
    if (!txtToothNumber.at(tooth)->text().isEmpty())
        focusNextTooth(tooth);
}

void frmEditDataUpdate::txtToothNumber_LostFocus(int tooth)
{
    QLineEdit* box = txtToothNumber.at(tooth);
    box->setText(box->text().toUpper());
    const QString code = box->text().trimmed();
    if (!code.isEmpty() && !ToothChart::accepts(tooth, code)) {
        box->clear();
        box->setFocus(Qt::OtherFocusReason);
        remember(Msg::box(ToothChart::wrongCodeMessage(tooth), Msg::OKOnly | Msg::Critical, kWarningTitle));
    }
    if (!ToothChart::isFirstMolar(tooth) || m_currentPid.isEmpty())
        return;
    // The codes loaded for another pupil say nothing about this one.
    const QString loaded = m_loadedPid == m_currentPid ? loadedCode(tooth) : QString();
    bool sealed = false;
    try {
        sealed = VivirozRecords().molarHasSealing(m_currentPid, tooth);
    } catch (const Db::Error& error) {
        showDatabaseError(QStringLiteral("ไม่สามารถอ่านข้อมูลการเคลือบหลุมร่องฟันจากฐานข้อมูลได้"), error.message());
        return;
    }
    if (sealed) {
        remember(Msg::box(ToothChart::sealedMolarMessage(tooth), Msg::OKOnly | Msg::Critical, kWarningTitle));
        box->setText(loaded);
        return;
    }
    if (ToothChart::guardWithdrawsMark(ToothChart::MarkGuard::AnyLoadedCode, loaded, box->text())) {
        remember(Msg::box(ToothChart::withdrawnMarkMessage(), Msg::OKOnly | Msg::Critical, kWarningTitle));
        toothViviroz.at(tooth)->hide();
    }
}

void frmEditDataUpdate::chkTooth_Click(int molar)
{
    const QString code = txtToothNumber.at(molar)->text();
    if (ToothChart::allowsSealing(code))
        toothViviroz.at(molar)->setVisible(chkTooth.at(molar)->isChecked());
    else if (!code.isEmpty())
        remember(Msg::box(ToothChart::cannotSealMessage(), Msg::OKOnly | Msg::Critical, kWarningTitle));
}

void frmEditDataUpdate::chkNewViviroz_Click()
{
    for (int molar : kFirstMolars)
        if (toothCheck.at(molar)->isHidden())
            chkTooth.at(molar)->setEnabled(true);
}
