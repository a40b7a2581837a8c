#pragma once
#include <QWidget>

#include <memory>

namespace Ui {
class frmDateAdjust;
}

// Makes the examination dates of the tooth examinations agree with those of
// the pupils' general histories.
class frmDateAdjust : public QWidget {
    Q_OBJECT
public:
    explicit frmDateAdjust(QWidget* parent = nullptr);
    ~frmDateAdjust() override;

    void Form_Load();

public slots:
    void cmdAdjust_Click();
    void cmdExit_Click();

private:
    std::unique_ptr<Ui::frmDateAdjust> ui;
};
