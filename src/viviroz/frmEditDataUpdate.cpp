/*
 * Builds the correction window, fills its starting values and answers when a box is left or a
 * button is pressed. The constructor creates the chart and molar controls first, then connects the
 * handlers that look them up by tooth number, and lastly calls Form_Load for the dates, the
 * province and an empty pupil state. Events of the watched boxes reach eventFilter, which offers
 * them to m_fields, where setupFieldHandlers has registered the leave handlers. The check of a
 * first molar's code depends on m_currentPid, and uses the loaded codes only when m_loadedPid
 * names the same pupil.
 */
#include "viviroz/frmEditDataUpdate.h"

#include "platform/Clock.h"
#include "platform/Database.h"
#include "platform/MaskEdBox.h"
#include "platform/MessageBox.h"
#include "shell/EnterMovesFocus.h"
#include "shell/FileSeparatorGuard.h"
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

namespace {
const QString& kWarningTitle = VivirozShared::warningTitle();

// The order here is also the order of the cells on screen and of the Tab stops. A molar added here
// needs an entry in kToothPictureIndex too, since buildMolars reads it with at(), which throws on
// a missing key.
const QList<int> kFirstMolars = {16, 26, 36, 46};

// The chart pictures stand at these indexes, as the molars' frames order them.
const std::map<int, int> kToothPictureIndex = {{16, 16}, {26, 26}, {36, 37}, {46, 47}};

// A count of permanent teeth: more than a mouth holds, or not a number.
bool countOutOfRange(const QString& text)
{
    // An empty box passes as not filled in. Otherwise 32 is the highest count accepted, so 33 is
    // out of range.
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
    // Binding comes before setupFieldHandlers, which asks m_fields for the boxes to watch.
    m_fields.bind(ui);

    ui->MaskEdBoxID->setMask(MaskEdBox::citizenIdMask());
    ui->MaskEdBoxVivirozPID->setMask(MaskEdBox::citizenIdMask());
    ui->MaskEdBoxTel->setMask(MaskEdBox::phoneMask());
    ui->MaskEdBoxPhoneNumber->setMask(MaskEdBox::phoneMask());
    auto* gender = new QButtonGroup(this);
    gender->addButton(ui->optGender_0, 0);
    gender->addButton(ui->optGender_1, 1);
    // A new pupil's gender is chosen anew: Tab lands on "ชาย" while none is chosen.
    setGroupEntry(ui->optGender_0);
    ui->DTPickerBirthDate->setDate(QDate(2005, 7, 1));
    ui->cmbSchool->setEditable(true);
    ui->cmbClinicName->setEditable(true);
    // The school box completes after every change, deletions included.
    ui->cmbSchool->setSkipAfterDeletion(false);
    ui->cmbClinicName->setSkipAfterDeletion(false);

    // The empty last line makes the joined text end with a line break.
    QStringList warning = VivirozShared::correctionWarningLines();
    warning.append(QString());
    ui->Text1->setPlainText(warning.join(QLatin1Char('\n')));
    // The warning is only for reading, so neither Tab nor a click gives it the keyboard.
    ui->Text1->setFocusPolicy(Qt::NoFocus);
    ui->cmdPrint->hide();

    buildChart();
    buildMolars();
    // The sealant panel is closed until a pupil's sealing is entered.
    ui->fraToothDetail->hide();
    ui->fraDentistDetail->hide();
    ui->cmdVivirozSave->hide();
    // This has to follow buildMolars, so that the molar controls exist before any handler can look
    // for them.
    setupFieldHandlers();
    // What is typed here goes into the exchange files: no field separator.
    FileSeparatorGuard::guardAll(this);

    Form_Load();
    // The first stop of the tab order takes the keyboard when the window opens.
    ui->MaskEdBoxID->setFocus(Qt::OtherFocusReason);
}

frmEditDataUpdate::~frmEditDataUpdate()
{
    // This frees only the structure of pointers. The widgets are children of the window and are
    // destroyed by the QWidget base afterwards.
    delete ui;
}

void frmEditDataUpdate::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A window can be shown again after being hidden or minimized. Only the first showing places
    // the focus, so later ones leave the user where they were.
    if (m_shown)
        return;
    m_shown = true;
    // Opened from the menu, the window takes the keyboard at the ID box once
    // its frame has been activated.
    QTimer::singleShot(0, this, [this] {
        // Focus already inside the window is left alone. The timer is tied to this window, so
        // nothing runs if it is closed before the event loop gets here.
        if (!isAncestorOf(QApplication::focusWidget()))
            ui->MaskEdBoxID->setFocus(Qt::OtherFocusReason);
    });
}

QString frmEditDataUpdate::loadedCode(int molar) const
{
    // An empty result can mean that no code was loaded or that the loaded code was itself empty;
    // callers cannot tell the two apart. Using find keeps a query from adding an entry to the map.
    const auto it = m_loadedCode.find(molar);
    return it == m_loadedCode.end() ? QString() : it->second;
}

void frmEditDataUpdate::buildChart()
{
    m_chart.buildBoxes(ui->Frame8, ui->gridChart, this, ui->cmdTurn);
    ExaminationChart::buildLegend(ui->Frame7);
}

void frmEditDataUpdate::buildMolars()
{
    for (int molar : kFirstMolars) {
        ui->layoutChooseTooth->addWidget(m_chart.buildMolarCell(molar, kToothPictureIndex.at(molar), ui->fraChooseTooth));
        // The cell must be built first, since at() throws if the molar's box is not in the map
        // yet. The toggled signal also fires when code changes the tick, not just when the user
        // does.
        connect(chkTooth.at(molar), &QCheckBox::toggled, this, [this, molar] { chkTooth_Click(molar); });

        auto* passCell = new QWidget(ui->fraToothDetail);
        auto* v = new QVBoxLayout(passCell);
        v->setContentsMargins(2, 2, 2, 2);
        auto* pass = new QCheckBox(QString::number(molar), passCell);
        pass->setObjectName(QStringLiteral("chkToothPass_%1").arg(molar));
        auto* repair = new QPushButton(QStringLiteral("ซ่อม"), passCell);
        repair->setObjectName(QStringLiteral("cmdRepair_%1").arg(molar));
        repair->setToolTip(QStringLiteral("กดเพื่อบันทึกการเคลือบหลุมร่องฟันซ้ำ"));
        setBackground(repair, 255, 192, 128);
        // It is hidden explicitly because child widgets otherwise appear together with their
        // parent panel.
        repair->hide();
        v->addWidget(pass);
        v->addWidget(repair);
        ui->layoutToothDetail->addWidget(passCell);
        // Both maps must be filled for all four molars before the loop below reads them to set the
        // Tab order.
        chkToothPass[molar] = pass;
        cmdRepair[molar] = repair;
    }
    // After the chart: the molars to seal, then the rest of the tab.
    m_chart.chainMolarBoxes(kFirstMolars, ui->chkNewViviroz);
    // Each pair continues from the last widget placed, so the order runs from chkVivirozDetail to
    // the pass box and repair button of 16, then those of 26, 36 and 46, and ends at txtPermitNo.
    // Tab skips a repair button while it is hidden.
    QWidget* previous = ui->chkVivirozDetail;
    for (int molar : kFirstMolars) {
        setTabOrder(previous, chkToothPass.at(molar));
        setTabOrder(chkToothPass.at(molar), cmdRepair.at(molar));
        previous = cmdRepair.at(molar);
    }
    setTabOrder(previous, ui->txtPermitNo);
}

void frmEditDataUpdate::setupFieldHandlers()
{
    // The four sealant boxes are added to those m_fields lists, so that their events come through
    // eventFilter as well. A box with a leave handler below must have its events arrive there for
    // the handler to run.
    QList<QWidget*> fields = m_fields.watchedFields();
    fields << ui->txtDentistName << ui->txtPermitNo << ui->txtClinicNo << ui->cmbClinicName;
    for (QWidget* w : fields)
        w->installEventFilter(this);

    // The sealant tab's fields that have no other rule.
    m_fields.enterChain.insert({{ui->txtDentistName, ui->txtClinicNo},
                                {ui->txtPermitNo, ui->txtDentistName},
                                {ui->txtClinicNo, ui->cmbClinicName},
                                {ui->cmbClinicName, ui->DTPickerTreatmentDate}});
    // One handler serves the tooth boxes, which are told apart by the tooth number passed in.
    m_fields.onToothLeave([this](int tooth) { txtToothNumber_LostFocus(tooth); });
    m_fields.onLeave(ui->MaskEdBoxID, [this] { MaskEdBoxID_LostFocus(); });
    m_fields.onLeave(ui->txtAge, [this] { txtAge_LostFocus(); });
    m_fields.onLeave(ui->txtPermitNo, [this] { txtPermitNo_LostFocus(); });
    m_fields.onLeave(ui->txtClass, [this] { txtClass_LostFocus(); });
    m_fields.onLeave(ui->DTPickerExamDate, [this] { DTPickerExamDate_LostFocus(); });
    m_fields.onLeave(ui->txtPermanentFilling, [this] { txtPermanentFilling_LostFocus(); });
    m_fields.onLeave(ui->txtPermanentExtraction, [this] { txtPermanentExtraction_LostFocus(); });
    m_fields.onLeave(ui->cmbSchool, [this] { cmbSchool_LostFocus(); });

    // The ID box has a slot for Enter and another for being left, so both may be reached for the
    // same ID.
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
    // Saving a new pupil is the starting state, with the edit button hidden in the same place.
    VivirozWidgets::showInPlaceOf(ui->cmdSave, ui->cmdEdit);
    ui->SSTabViviroz->setCurrentIndex(0);
    try {
        ui->txtProvince->setText(VivirozRecords().installationProvinceName());
    } catch (const Db::Error&) {
        // Without the installation row the address province starts empty.
    }
    // These values describe one pupil and are cleared together. With m_currentPid empty,
    // txtToothNumber_LostFocus checks the typed code and stops before reading the database.
    m_loadedCode.clear();
    m_loadedPid.clear();
    m_loadedClass.clear();
    m_loadedChartRow = QVariant();
    m_currentPid.clear();
}

void frmEditDataUpdate::cmdExit_Click()
{
    unloadWindow(this);
}

void frmEditDataUpdate::cmdTurn_Click()
{
    // The page is turned before the focus is set, because Qt does not give the keyboard to a
    // widget on a hidden page until it is shown.
    ui->SSTabViviroz->setCurrentIndex(1);
    // The chart is typed next; the keyboard goes with the page.
    m_chart.focusFirst();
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
    // Ages 5 to 12 pass, both ends included, so 4 and 13 bring the message. It is only a warning:
    // the text stays as typed and the focus is not pulled back.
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
    // Unlike the age check, this one returns the user to the box. An empty grade is accepted
    // above, so clearing the box is a way out.
    ui->txtClass->setFocus(Qt::OtherFocusReason);
}

void frmEditDataUpdate::DTPickerExamDate_LostFocus()
{
    // A date equal to the floor is accepted. The message below spells its date out in the Buddhist
    // era, where 2548 is 2005, so a change of the floor needs a change of that text.
    if (ui->DTPickerExamDate->date() >= ExaminationCheck::saveDateFloor())
        return;
    remember(Msg::box(QStringLiteral("ให้บริการก่อนวันที่ 1 มิถุนายน 2548 ไม่สามารถเบิกได้     "), Msg::OKOnly | Msg::Critical,
                      kWarningTitle));
    // The rejected date is replaced with today's rather than kept for correction.
    ui->DTPickerExamDate->setDate(Clock::today());
}

void frmEditDataUpdate::txtPermanentFilling_LostFocus()
{
    // The message does not change the box, so an out-of-range count remains there after the
    // warning.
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
    // True stops the event here, so the box itself never receives it. Whatever m_fields does not
    // take goes on to the base class and then to the box.
    if (m_fields.route(watched, event, m_chart))
        return true;
    return QWidget::eventFilter(watched, event);
}

// ---------------------------------------------------------------- chart

void frmEditDataUpdate::txtToothNumber_LostFocus(int tooth)
{
    // The code check runs for every tooth. The sealing guard that follows applies to first molars
    // alone, and only with a pupil in hand, because it looks up that pupil's sealing rows.
    m_chart.checkCode(tooth);
    if (!ToothChart::isFirstMolar(tooth) || m_currentPid.isEmpty())
        return;
    // The codes loaded for another pupil say nothing about this one.
    const QString loaded = m_loadedPid == m_currentPid ? loadedCode(tooth) : QString();
    bool sealed = false;
    try {
        sealed = VivirozRecords().molarHasSealing(m_currentPid, tooth);
    } catch (const Db::Error& error) {
        showDatabaseError(QStringLiteral("ไม่สามารถอ่านข้อมูลการเคลือบหลุมร่องฟันจากฐานข้อมูลได้"), error.message());
        // Without an answer from the database the guard is skipped; sealed would still be false,
        // as if the molar had no sealing row.
        return;
    }
    // The guard weighs the stored sealing against the code the chart was loaded with. That code is
    // empty when the loaded chart belongs to another pupil, or when no chart was loaded.
    m_chart.guardFirstMolar(tooth, sealed, loaded, ToothChart::MarkGuard::LoadedZeroOrSixOrMarked);
}

void frmEditDataUpdate::chkTooth_Click(int molar)
{
    const QString code = txtToothNumber.at(molar)->text();
    // The sealing picture follows the tick only while the typed code allows sealing. For other
    // codes the picture is left as it was, and the message is kept back when no code has been
    // typed.
    if (ToothChart::allowsSealing(code))
        toothViviroz.at(molar)->setVisible(chkTooth.at(molar)->isChecked());
    else if (!code.isEmpty())
        remember(Msg::box(ToothChart::cannotSealMessage(), Msg::OKOnly | Msg::Critical, kWarningTitle));
}

void frmEditDataUpdate::chkNewViviroz_Click()
{
    // Only the first molars are passed, since buildMolars makes sealing boxes for no other teeth.
    m_chart.enableUnsealedMarks(kFirstMolars);
}
