/*
 * Runs the shared flow of the draw windows: check, draw or show the stored sample, save, print.
 * The derived window supplies the place and the grid, the SampleDraw holds the key, the figures
 * and what may be saved or printed, and this class keeps the buttons in step with it. startDraw
 * must run before any slot, since the slots use the controls, the period and the draw it sets.
 */
#include "review/DrawWindow.h"

#include "platform/Database.h"
#include "platform/MessageBox.h"
#include "review/CheckWindowSupport.h"
#include "shell/EnterMovesFocus.h"
#include "shell/PeriodChoice.h"
#include "shell/ReviewGrid.h"
#include "shell/SharedRoutines.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

using namespace review;

namespace {

const QString kWarn = QStringLiteral("คำเตือน");

// The factory is a function-local static, built at first use and shared by every draw window;
// while it is empty, RandomSample falls back to RandomDraw::fresh().
DrawWindow::SourceFactory& sourceFactory()
{
    static DrawWindow::SourceFactory factory;
    return factory;
}

} // namespace

void DrawWindow::setSourceFactory(SourceFactory factory)
{
    sourceFactory() = std::move(factory);
}

DrawWindow::DrawWindow(QWidget* parent)
    : QWidget(parent)
{
}

// Defined here because the header only forward-declares PeriodChoice, and the unique_ptr needs the
// complete type to delete it.
DrawWindow::~DrawWindow() = default;

QSize DrawWindow::sizeHint() const
{
    return {917, 600};
}

void DrawWindow::startDraw(const Controls& controls, SampleDraw& draw, const QString& report)
{
    m_c = controls;
    // Only the address is kept, so the caller's SampleDraw must stay alive as long as the window
    // uses it.
    m_draw = &draw;
    m_report = report;
    m_period = std::make_unique<PeriodChoice>(PeriodChoice::Controls{
        m_c.cmbStartMonth, m_c.cmbStartYear, m_c.chkDuration, m_c.fraToTime, m_c.cmbFininshMonth, m_c.cmbFinishYear});
    // A window without range controls leaves the last two boxes null, hence the test in the loop.
    for (QComboBox* box : {m_c.cmbStartMonth, m_c.cmbStartYear, m_c.cmbFininshMonth, m_c.cmbFinishYear})
        if (box)
            preparePeriodCombo(box);
    if (m_c.chkDuration) {
        // The range is never offered: the draw is of one month.
        m_c.chkDuration->setHidden(true);
        // Not tested for null: a window that passes chkDuration must pass fraToTime as well.
        m_c.fraToTime->setHidden(true);
        connect(m_c.chkDuration, &QCheckBox::toggled, this, &DrawWindow::chkDuration_Click);
    }
    enterMovesFocus(m_c.cmbCUP);
    enterMovesFocus(m_c.txtPercent);
    setTabChain({m_c.cmbCUP, m_c.cmbStartMonth, m_c.cmbStartYear, m_c.txtPercent, m_c.cmdCheck, m_c.cmdRandomSave,
                 m_c.MSFlexGridRandom, m_c.cmdRandom, m_c.cmdExit});
    connect(m_c.cmdCheck, &QPushButton::clicked, this, &DrawWindow::cmdCheck_Click);
    connect(m_c.cmdRandomSave, &QPushButton::clicked, this, &DrawWindow::cmdRandomSave_Click);
    connect(m_c.cmdRandom, &QPushButton::clicked, this, &DrawWindow::cmdRandom_Click);
    connect(m_c.cmdExit, &QPushButton::clicked, this, &DrawWindow::cmdExit_Click);
    // Both start disabled, as there is nothing to save or print until a check succeeds.
    m_c.cmdRandomSave->setEnabled(false);
    m_c.cmdRandom->setEnabled(false);
}

void DrawWindow::chkDuration_Click()
{
    m_period->chkDuration_Click();
}

void DrawWindow::forgetDraw()
{
    // The buttons follow the grid: a draw no longer on screen is neither
    // saved nor printed.
    m_c.MSFlexGridRandom->clearRows();
    m_draw->forget();
    m_c.cmdRandomSave->setEnabled(false);
    m_c.cmdRandom->setEnabled(false);
}

void DrawWindow::cmdCheck_Click()
{
    DrawKey key;
    // The place is asked for before the old draw is dropped, so a refusal here leaves the grid and
    // buttons as they were. The refusals further down come after forgetDraw and leave the grid
    // empty.
    if (!choosePlace(key)) {
        m_c.cmbCUP->setFocus();
        return;
    }
    forgetDraw();
    // A month or year of 0 means that none is chosen.
    if (m_period->startMonth() == 0) {
        refuse(QStringLiteral("กรุณาเลือกเดือนเริ่มต้นที่ต้องการตรวจสอบข้อมูล        "));
        return;
    }
    if (m_period->startYear() == 0) {
        refuse(QStringLiteral("กรุณาเลือกปีเริ่มต้นที่ต้องการตรวจสอบข้อมูล        "));
        return;
    }
    key.month = m_period->startMonth();
    key.monthName = m_c.cmbStartMonth->currentText();
    key.buddhistYear = m_c.cmbStartYear->currentText();
    key.gregorianYear = m_period->startYear();
    RandomSample(key);
}

// Asks the SampleDraw for the key's sample and shows the outcome. Only StoredShown and Drawn get
// past the switch; the other outcomes return with save and print still disabled by forgetDraw.
void DrawWindow::RandomSample(const DrawKey& key)
{
    const RandomDraw::Source source = sourceFactory() ? sourceFactory()() : RandomDraw::fresh();
    SampleDraw::Outcome outcome;
    try {
        outcome = m_draw->request(key, m_c.txtPercent->text(), source);
    } catch (const Db::Error& e) {
        // A request that threw may have stopped halfway, so its state is dropped before the error
        // is shown.
        m_draw->forget();
        reportDatabaseError(e.message());
        return;
    }
    switch (outcome) {
    case SampleDraw::Outcome::PercentMissing:
        refuse(QStringLiteral("กรุณากรอกร้อยละของข้อมูลที่ต้องการสุ่มตรวจสอบ      "));
        m_c.txtPercent->setFocus();
        return;
    case SampleDraw::Outcome::PercentAbove100:
        refuse(RandomDraw::above100Message(), kWarn);
        m_c.txtPercent->setFocus();
        return;
    case SampleDraw::Outcome::NoPopulation:
        reportNoPopulation();
        return;
    case SampleDraw::Outcome::StoredShown:
    case SampleDraw::Outcome::Drawn:
        break;
    }
    showFigures();
    layOutGrid();
    // The figures and the laid-out grid are in place before this message, and the rows are listed
    // after it.
    if (outcome == SampleDraw::Outcome::StoredShown)
        Msg::box(QStringLiteral("พบข้อมูลของการสุ่มที่ได้บันทึกไว้ก่อนแล้ว"), Msg::OKOnly | Msg::Information,
                 QStringLiteral("ข้อมูลการสุ่ม"));
    showListed();
    // A draw of nothing would only block its month for good.
    m_c.cmdRandomSave->setEnabled(m_draw->canSave());
    m_c.cmdRandom->setEnabled(m_draw->canPrint());
}

void DrawWindow::showFigures()
{
    m_c.txtTotalTeeth->setText(QString::number(m_draw->populationCount()));
    m_c.txtRandomCase->setText(QString::number(m_draw->sampleSize()));
}

void DrawWindow::reportNoPopulation()
{
    showFigures();
    layOutGrid();
    reportNothingFound(QStringLiteral("ไม่พบข้อมูลการเคลือบหลุมร่องฟันในช่วงเวลาที่ท่านต้องการ     "));
}

// Stores the draw on screen. On a database error the buttons stay as they are, so the save can be
// tried again.
void DrawWindow::cmdRandomSave_Click()
{
    if (!m_draw->canSave())
        return;
    SampleDraw::SaveResult result;
    try {
        result = m_draw->save();
    } catch (const Db::Error& e) {
        reportSampleNotSaved(e.message());
        return;
    }
    if (result == SampleDraw::SaveResult::NothingToSave)
        return;
    // AlreadyStored also ends with print enabled and save disabled, because in both cases the
    // month now has a stored sample.
    reportSampleSave(result == SampleDraw::SaveResult::AlreadyStored ? SampleSave::AlreadyStored : SampleSave::Stored,
                     m_draw->key());
    m_c.cmdRandom->setEnabled(true);
    m_c.cmdRandomSave->setEnabled(false);
}

void DrawWindow::cmdRandom_Click()
{
    // The stored rows of the drawn place and month, whatever the lists show now.
    if (!m_draw->canPrint())
        return;
    previewSample(m_report, m_draw->printSql(), m_draw->printParams(), m_draw->key(), this);
}

void DrawWindow::cmdExit_Click()
{
    unloadWindow(this);
}
