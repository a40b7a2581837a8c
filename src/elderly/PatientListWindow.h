#pragma once
#include "elderly/PatientLists.h"

#include <QWidget>

#include <memory>
#include <optional>

class PeriodChoice;
class QCheckBox;
class QComboBox;
class QPushButton;
class QTabWidget;
class ReviewGrid;

// What the two elderly list windows share: the period boxes, Check with
// its refusals in their order, the screening and fitting grids, and their
// printouts. A window lays out its own controls and hands them over; the
// office's window adds the unit it lists.
class PatientListWindow : public QWidget {
    Q_OBJECT
public:
    ~PatientListWindow() override;

    QSize sizeHint() const override;

public slots:
    void cmdCheck_Click();
    void chkDuration_Click();
    void cmdGeneralPrint_Click();
    void cmdExamPrint_Click();
    void cmdExit_Click();

protected:
    struct Controls {
        QComboBox* cmbStartMonth = nullptr;
        QComboBox* cmbStartYear = nullptr;
        QCheckBox* chkDuration = nullptr;
        QWidget* fraToTime = nullptr;
        QComboBox* cmbFininshMonth = nullptr;
        QComboBox* cmbFinishYear = nullptr;
        QPushButton* cmdCheck = nullptr;
        QPushButton* cmdExit = nullptr;
        QTabWidget* SSTabShow = nullptr;
        ReviewGrid* MSFlexGridShow = nullptr;
        ReviewGrid* MSFlexGridShowInsert = nullptr;
        QPushButton* cmdGeneralPrint = nullptr;
        QPushButton* cmdExamPrint = nullptr;
    };

    explicit PatientListWindow(QWidget* parent = nullptr);
    // Connects the handlers and lays out the grids; `office` gives the
    // fitting grid the office's header and widths. Then runs Form_Load.
    void setUpControls(const Controls& controls, bool office);

    // Form_Load: tab 0, print buttons hidden.
    virtual void Form_Load();
    // After the period checks passed: takes the unit to list, or refuses.
    virtual bool takeUnit() { return true; }
    // The unit the lists and printouts are limited to; none: every unit.
    virtual std::optional<QString> unitFilter() const { return std::nullopt; }
    // Who the printed rows belong to, for the printout's heading.
    virtual QString printedUnitName() const;

    // A message with the warning title, the answer kept in MsgResult.
    static void refuse(const QString& text);

    const Controls& controls() const { return m_c; }

private:
    // The period checks of Check, in order, each refusal with its message.
    bool periodChecksPass();
    void ShowScreening();
    void ShowInsertion();
    void showList(PatientLists::List list, ReviewGrid* grid, const QString& nothingFound);
    void print(PatientLists::List list, const QString& reportName);

    Controls m_c;
    bool m_office = false;
    std::unique_ptr<PeriodChoice> m_period;
};
