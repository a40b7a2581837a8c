#pragma once
#include <QWidget>

#include <memory>

namespace Ui {
class frmCompareData;
}

// The older cross-check of one unit's general histories and tooth
// examinations not yet sent twice, of every year, chosen by province and
// unit; it lists each side's unmatched rows with their exam dates and
// changes nothing.
class frmCompareData : public QWidget {
    Q_OBJECT
public:
    explicit frmCompareData(QWidget* parent = nullptr);
    ~frmCompareData() override;

    QSize sizeHint() const override;

public slots:
    void Combo2_Click();
    void cmdCheck_Click();
    void cmdExit_Click();

private:
    void Form_Load();

    std::unique_ptr<Ui::frmCompareData> ui;
};
