#pragma once
#include "review/SampleDraw.h"
#include "shell/RandomDraw.h"

#include <QWidget>

#include <functional>
#include <memory>

class PeriodChoice;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class ReviewGrid;

// The audit draw windows of a provincial office: a place (unit or
// province), a month and a percentage; the draw button lists a fresh draw
// or the month's stored sample, the save stores the fresh draw once and the
// print shows the stored sample. This base holds that flow over a
// SampleDraw; each window names its place list, its grid and what it says
// of a month with nothing to draw.
class DrawWindow : public QWidget {
    Q_OBJECT
public:
    ~DrawWindow() override;

    QSize sizeHint() const override;

    // Tests script the uniform numbers of every draw window; by default
    // every fresh draw takes a generator seeded afresh.
    using SourceFactory = std::function<RandomDraw::Source()>;
    static void setSourceFactory(SourceFactory factory);

    const review::DrawKey& drawKey() const { return m_draw->key(); }

public slots:
    void cmdCheck_Click();
    void cmdRandomSave_Click();
    void cmdRandom_Click();
    void cmdExit_Click();
    // Windows with the (hidden) range controls keep the frame in step.
    void chkDuration_Click();

protected:
    // The controls every draw window names alike; the range controls are
    // absent from a window that offers none.
    struct Controls {
        QComboBox* cmbCUP = nullptr;
        QComboBox* cmbStartMonth = nullptr;
        QComboBox* cmbStartYear = nullptr;
        QLineEdit* txtTotalTeeth = nullptr;
        QLineEdit* txtPercent = nullptr;
        QLineEdit* txtRandomCase = nullptr;
        QPushButton* cmdCheck = nullptr;
        QPushButton* cmdRandomSave = nullptr;
        QPushButton* cmdRandom = nullptr;
        QPushButton* cmdExit = nullptr;
        ReviewGrid* MSFlexGridRandom = nullptr;
        QCheckBox* chkDuration = nullptr;
        QWidget* fraToTime = nullptr;
        QComboBox* cmbFininshMonth = nullptr;
        QComboBox* cmbFinishYear = nullptr;
    };
    template <class Ui>
    static Controls controlsOf(Ui& ui)
    {
        return {ui.cmbCUP,   ui.cmbStartMonth, ui.cmbStartYear,  ui.txtTotalTeeth, ui.txtPercent,
                ui.txtRandomCase, ui.cmdCheck, ui.cmdRandomSave, ui.cmdRandom,  ui.cmdExit,
                ui.MSFlexGridRandom};
    }
    template <class Ui>
    static Controls controlsWithRangeOf(Ui& ui)
    {
        Controls c = controlsOf(ui);
        c.chkDuration = ui.chkDuration;
        c.fraToTime = ui.fraToTime;
        c.cmbFininshMonth = ui.cmbFininshMonth;
        c.cmbFinishYear = ui.cmbFinishYear;
        return c;
    }

    explicit DrawWindow(QWidget* parent);
    // Called once the window's controls exist: keys, tab order and buttons,
    // the draw behind them and the report its print shows.
    void startDraw(const Controls& controls, review::SampleDraw& draw, const QString& report);

    const Controls& controls() const { return m_c; }

    // The code and name of the chosen place into the key; false after the
    // window's refusal when none is chosen (the focus then goes to the box).
    virtual bool choosePlace(review::DrawKey& key) = 0;
    virtual void layOutGrid() = 0;
    // Lists the draw's rows in the grid.
    virtual void showListed() = 0;
    // A month with nothing to draw: the sealed-tooth windows show the
    // figures and say there is no sealed tooth.
    virtual void reportNoPopulation();
    // Writes the draw's population count and sample size.
    void showFigures();

private:
    void RandomSample(const review::DrawKey& key);
    void forgetDraw();

    Controls m_c;
    std::unique_ptr<PeriodChoice> m_period;
    review::SampleDraw* m_draw = nullptr;
    QString m_report;
};
