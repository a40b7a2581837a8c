#pragma once
#include <QDialog>

#include <memory>

class PeriodChoice;

namespace Ui {
class frmGIS;
}

// Writes every listed unit's indicators into the table the map system
// reads, labelled with the month and year chosen.
class frmGIS : public QDialog {
    Q_OBJECT
public:
    explicit frmGIS(QWidget* parent = nullptr);
    ~frmGIS() override;

public slots:
    void cmdCheck_Click();
    void cmdExit_Click();

private:
    std::unique_ptr<Ui::frmGIS> ui;
    std::unique_ptr<PeriodChoice> m_period;
};
