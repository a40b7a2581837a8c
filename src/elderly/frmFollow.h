#pragma once
#include <QWidget>

#include <memory>

namespace Ui {
class frmFollow;
}

// Records one visit after a denture fitting for a person who has a fitting
// case. The window only adds visits.
class frmFollow : public QWidget {
    Q_OBJECT
public:
    explicit frmFollow(QWidget* parent = nullptr);
    ~frmFollow() override;

public slots:
    void MaskEdBoxVivirozPID_LostFocus();
    void cmdRecord_Click();
    void cmdExit_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Form_Load();
    // Empties the ID, visit, problem and service form; the date and the
    // dentist stay for the next visit.
    void ClearForm();
    void clearIdBox();
    // The 13 digit places of the ID box, blanks kept.
    QString idAsRead() const;
    int box(const QString& prompt, int flags);

    std::unique_ptr<Ui::frmFollow> ui;
    bool m_checkingId = false;
};
