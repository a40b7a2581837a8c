#pragma once
#include <QWidget>

#include <memory>

namespace Ui {
class frmTarget;
}

// Results against targets: each unit's sealed children and teeth of the
// programme year set against its target, with the province's totals.
class frmTarget : public QWidget {
    Q_OBJECT
public:
    explicit frmTarget(QWidget* parent = nullptr);
    ~frmTarget() override;

    QSize sizeHint() const override;

    // The fixed notes under the grid and beside it.
    static QStringList notes();
    static QString noteBoxText();

public slots:
    void cmdGoal_Click();
    void cmdExit_Click();

private slots:
    void goalClosed();

private:
    void Form_Load();
    void ShowTargetSummary();
    void layOutGrid();

    std::unique_ptr<Ui::frmTarget> ui;
};
