/*
 * Lets the user pick a scope and a grade, has ExamIndicators compute the figures and writes them
 * into fifteen boxes. The constructor wires the options and lists and then runs Form_Load, which
 * enables one tab's options according to whether CupCode is that of a provincial office. Choosing
 * an option shows and refills the list it needs; cmdCheck_Click then turns the checked options
 * into a Scope and a Grade and passes them on with ProjectYear. A change of option or list empties
 * the boxes, so figures and choice stay in step.
 */
#include "review/frmAnalysis.h"
#include "ui_frmAnalysis.h"

#include "platform/Database.h"
#include "platform/MessageBox.h"
#include "shell/EnterMovesFocus.h"
#include "shell/SharedRoutines.h"
#include "shell/UnitPicker.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QLineEdit>
#include <QCoreApplication>
#include <QMdiSubWindow>
#include <QPointer>

namespace {

// An office's code is the province code with an X behind it: for ProvinceCode 50, CupCode 50X is
// the office and 5001 is not.
bool isProvincialOffice()
{
    return CupCode == ProvinceCode + QLatin1Char('X');
}

} // namespace

frmAnalysis::frmAnalysis(QWidget* parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::frmAnalysis>())
{
    ui->setupUi(this);

    // The scope options of both tabs are one choice.
    m_scopes = new QButtonGroup(this);
    for (QRadioButton* option : {ui->optcup_0, ui->optcup_1, ui->optProvCheck_0, ui->optProvCheck_1,
                                 ui->optProvCheck_2})
        m_scopes->addButton(option);
    // The boxes are found by object name, index 0 being txtD1 and index 14 txtD15. The form must
    // keep those names, as clearFigures and cmdCheck_Click use the pointers unchecked.
    for (int i = 0; i < 15; ++i)
        m_boxes[i] = findChild<QLineEdit*>(QStringLiteral("txtD%1").arg(i + 1));

    for (QRadioButton* option : {ui->optcup_0, ui->optcup_1})
        connect(option, &QRadioButton::toggled, this, [this](bool on) {
            // toggled is emitted for the option losing its check as well as for the one gaining
            // it; acting on the latter alone fills the list once per change.
            if (on)
                optcup_Click();
        });
    for (QRadioButton* option : {ui->optProvCheck_0, ui->optProvCheck_1, ui->optProvCheck_2})
        connect(option, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                optProvCheck_Click();
        });
    // Figures stay only beside the choice they were counted for.
    for (QRadioButton* option : {ui->optcup_0, ui->optcup_1, ui->optProvCheck_0, ui->optProvCheck_1,
                                 ui->optProvCheck_2, ui->optClass_0, ui->optClass_1, ui->optClass_3, ui->optClass_2})
        connect(option, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                clearFigures();
        });
    for (QComboBox* list : {ui->cmbSchool_2, ui->cmbCUP, ui->cmbSchool_1})
        connect(list, &QComboBox::currentIndexChanged, this, &frmAnalysis::clearFigures);
    // Enter moves on from an option or a list, as in every window; on a
    // button (autoDefault) it presses it.
    for (QWidget* field : std::initializer_list<QWidget*>{
             ui->optcup_0, ui->optcup_1, ui->cmbSchool_2, ui->optProvCheck_0, ui->optProvCheck_1, ui->cmbCUP,
             ui->optProvCheck_2, ui->cmbSchool_1, ui->optClass_0, ui->optClass_1, ui->optClass_3, ui->optClass_2})
        enterMovesFocus(field);
    connect(ui->cmdCheck, &QPushButton::clicked, this, &frmAnalysis::cmdCheck_Click);
    connect(ui->cmdExit, &QPushButton::clicked, this, &frmAnalysis::cmdExit_Click);
    Form_Load();
}

// Defined here because the header merely declares Ui::frmAnalysis, and unique_ptr needs the full
// type to delete it.
frmAnalysis::~frmAnalysis() = default;

void frmAnalysis::Form_Load()
{
    for (QWidget* w : std::initializer_list<QWidget*>{ui->lblSchoolCup, ui->cmbSchool_2, ui->lblCup, ui->cmbCUP,
                                                      ui->lblSchool, ui->cmbSchool_1, ui->lblShow_0, ui->lblShow_1,
                                                      ui->SSTabResult}) {
        // The window keeps its size: what appears later has its place.
        QSizePolicy policy = w->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        w->setSizePolicy(policy);
        w->hide();
    }
    const bool office = isProvincialOffice();
    // Tab 1 goes with the office's options and tab 0 with the unit's own; the loops below enable
    // one set and disable the other.
    ui->SSTabAnalysis->setCurrentIndex(office ? 1 : 0);
    for (QRadioButton* option : {ui->optcup_0, ui->optcup_1})
        option->setEnabled(!office);
    for (QRadioButton* option : {ui->optProvCheck_0, ui->optProvCheck_1, ui->optProvCheck_2})
        option->setEnabled(office);
    (office ? ui->optProvCheck_0 : ui->optcup_0)->setFocus();
}

// With the whole unit chosen no list is needed, so the school list is hidden. Filling it again on
// each switch to one school drops an earlier pick.
void frmAnalysis::optcup_Click()
{
    const bool school = ui->optcup_1->isChecked();
    ui->lblSchoolCup->setVisible(school);
    ui->cmbSchool_2->setVisible(school);
    if (school)
        FillCupSchoolCombo();
}

void frmAnalysis::optProvCheck_Click()
{
    const bool unit = ui->optProvCheck_1->isChecked();
    const bool school = ui->optProvCheck_2->isChecked();
    ui->lblCup->setVisible(unit);
    ui->cmbCUP->setVisible(unit);
    ui->lblSchool->setVisible(school);
    ui->cmbSchool_1->setVisible(school);
    if (unit)
        FillCupCombo();
    if (school)
        FillAllSchoolCombo();
}

void frmAnalysis::FillCupSchoolCombo()
{
    ui->cmbSchool_2->clear();
    ui->cmbSchool_2->addItems(
        ExamIndicators::unitSchools(Db::connection(SystemConfigConnection), CupCode, ProjectYear));
    ui->cmbSchool_2->setCurrentIndex(-1); // nothing picked yet
}

void frmAnalysis::FillAllSchoolCombo()
{
    ui->cmbSchool_1->clear();
    ui->cmbSchool_1->addItems(ExamIndicators::provinceSchools(Db::connection(SystemConfigConnection), ProjectYear));
    ui->cmbSchool_1->setCurrentIndex(-1);
}

// m_unitCodes and the items of cmbCUP come from the same call and must stay in step, as
// chosenScope uses an index from the list to look up the code.
void frmAnalysis::FillCupCombo()
{
    m_unitCodes = UnitPicker::fill(ui->cmbCUP, ProvinceCode);
    ui->cmbCUP->setCurrentIndex(-1);
}

void frmAnalysis::warn(const QString& text)
{
    MsgResult = QString::number(Msg::box(text, Msg::OKOnly | Msg::Information, QStringLiteral("คำเตือน")));
}

// The option numbers do not follow the grades: optClass_3 is grade Six and optClass_2 takes any
// grade.
std::optional<ExamIndicators::Grade> frmAnalysis::chosenGrade() const
{
    using Grade = ExamIndicators::Grade;
    if (ui->optClass_0->isChecked())
        return Grade::One;
    if (ui->optClass_1->isChecked())
        return Grade::Three;
    if (ui->optClass_3->isChecked())
        return Grade::Six;
    if (ui->optClass_2->isChecked())
        return Grade::Any;
    return std::nullopt;
}

// The unit's own scopes carry CupCode, the province and its schools leave the code empty, and a
// picked unit contributes its code from m_unitCodes. School scopes carry the text shown in their
// list.
std::optional<ExamIndicators::Scope> frmAnalysis::chosenScope()
{
    using Kind = ExamIndicators::ScopeKind;
    if (ui->optcup_0->isChecked())
        return ExamIndicators::Scope{Kind::Unit, CupCode, QString()};
    if (ui->optcup_1->isChecked())
        return ExamIndicators::Scope{Kind::UnitSchool, CupCode, ui->cmbSchool_2->currentText()};
    if (ui->optProvCheck_0->isChecked())
        return ExamIndicators::Scope{Kind::Province, QString(), QString()};
    if (ui->optProvCheck_1->isChecked()) {
        const int index = UnitPicker::listIndex(ui->cmbCUP);
        // Without a pick, or with an index past the codes, there is no entry to read: at() needs a
        // valid index.
        if (index < 0 || index >= m_unitCodes.size()) {
            warn(QStringLiteral("กรุณาเลือก CUP ที่ต้องการ"));
            return std::nullopt;
        }
        return ExamIndicators::Scope{Kind::ProvinceUnit, m_unitCodes.at(index).CupCode, QString()};
    }
    if (ui->optProvCheck_2->isChecked())
        return ExamIndicators::Scope{Kind::ProvinceSchool, QString(), ui->cmbSchool_1->currentText()};
    return std::nullopt;
}

void frmAnalysis::cmdCheck_Click()
{
    if (!m_scopes->checkedButton()) {
        warn(QStringLiteral("กรุณาเลือกเงื่อนไขที่ต้องการวิเคราะห์           "));
        return;
    }
    const std::optional<ExamIndicators::Grade> grade = chosenGrade();
    if (!grade) {
        warn(QStringLiteral("กรุณาเลือกชั้นเรียนที่ต้องการวิเคราะห์ข้อมูล         "));
        return;
    }
    // chosenScope shows its own warning when no unit is picked, so the return below stays silent.
    const std::optional<ExamIndicators::Scope> scope = chosenScope();
    if (!scope)
        return;

    ui->SSTabResult->show();
    ui->lblShow_0->show();
    ui->lblShow_1->show();
    // Whatever happens, the waiting note goes and the button comes back
    // with the focus it had (disabling it passes the focus on).
    struct Restore {
        frmAnalysis* w;
        // Taken when restore is built, before cmdCheck is disabled, as disabling moves the focus.
        // QPointer turns null if that widget is deleted meanwhile.
        QPointer<QWidget> focused = QApplication::focusWidget();
        ~Restore()
        {
            w->ui->lblShow_0->hide();
            w->ui->lblShow_1->hide();
            w->ui->cmdCheck->setEnabled(true);
            if (focused)
                focused->setFocus();
        }
    } restore{this};
    ui->cmdCheck->setEnabled(false);
    // Paint the note before the counting; no click or key is taken meanwhile.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);

    // compute has to return at least fifteen texts, in the order txtD1 to txtD15. If it throws,
    // the loop below is not reached and the boxes keep what they showed.
    const QStringList texts =
        ExamIndicators::compute(Db::connection(SystemConfigConnection), *scope, *grade, ProjectYear);
    for (int i = 0; i < 15; ++i)
        m_boxes[i]->setText(texts.at(i));
}

void frmAnalysis::clearFigures()
{
    for (QLineEdit* box : m_boxes)
        box->clear();
}

void frmAnalysis::cmdExit_Click()
{
    unloadWindow(this);
}
