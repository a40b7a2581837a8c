#pragma once
#include <QWidget>

#include <memory>

class PeriodChoice;
class QRadioButton;
namespace review {
enum class CheckPrint;
}

namespace Ui {
class frmChecking;
}

// The unit's check of its own records: general histories, tooth
// examinations and sealed teeth of a month or a range of months, by class,
// ordered by citizen ID or by school.
class frmChecking : public QWidget {
    Q_OBJECT
public:
    explicit frmChecking(QWidget* parent = nullptr);
    ~frmChecking() override;

    QSize sizeHint() const override;

    static QString helpText();

public slots:
    void cmdCheck_Click();
    void cmdGeneralPrint_Click();
    void cmdExamPrint_Click();
    void cmdVivirozPrint_Click();
    void cmdExit_Click();
    void chkHelp_Click();

private:
    void Form_Load();
    void layOutGrids();
    // The check's tests of the choices, with their messages; the prints
    // make them too, on the choices as they stand at the press.
    bool choicesPass();
    void print(review::CheckPrint which);
    // False when a database error stopped the fill (reported).
    bool ShowGeneralHistory();
    bool ShowToothExamination();
    bool ShowVivirozHistory();
    QString chosenClass() const;
    bool classChosen() const;

    std::unique_ptr<Ui::frmChecking> ui;
    std::unique_ptr<PeriodChoice> m_period;
};
