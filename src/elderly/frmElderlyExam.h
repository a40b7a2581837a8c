#pragma once
#include "elderly/ElderlyExamRecords.h"

#include <QString>
#include <QWidget>

#include <array>
#include <memory>

class QCheckBox;
class QLineEdit;
class QRadioButton;

namespace Ui {
class frmElderlyExam;
}

// The elderly oral-examination window: one examination per citizen ID,
// looked up when the ID box is left, added or corrected by the save.
class frmElderlyExam : public QWidget {
    Q_OBJECT
public:
    explicit frmElderlyExam(QWidget* parent = nullptr);
    ~frmElderlyExam() override;

    // The window's texts, exactly as shown.
    static QString incompleteIdMessage();
    static QString alreadyRecordedQuestion(const QString& idAsShown);
    static QString savedMessage(const QString& pid);
    static QString correctedMessage(const QString& pid);
    static QString ageWarning();

public slots:
    void MaskEdBoxID_LostFocus();
    void txtAge_LostFocus();
    void cmdSave_Click();
    void cmdExit_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Form_Load();
    void FillCupCombo();
    void ClearForm();
    void LoadElderlyExam(const StoredElderlyExam& stored, const QString& unitShown);
    void SaveElderlyExam();

    // Empties what the loader fills, keeping the ID box, the examiner, the
    // licence and the unit.
    void clearEntries();
    void clearIdBox();
    ElderlyExam examOnScreen() const;
    // The first number box holding something other than digits, or null.
    QLineEdit* firstNonNumberBox() const;
    int box(const QString& prompt, int flags, const QString& title);

    std::unique_ptr<Ui::frmElderlyExam> ui;
    std::array<QLineEdit*, 12> txtExam{};
    std::array<QRadioButton*, 2> optGender{};
    std::array<QRadioButton*, 2> optCanUse{};
    std::array<QCheckBox*, 4> chkDentureType{};
    std::array<QCheckBox*, 4> chkService{};

    // The ID of the last click of the save button.
    QString m_currentPid;
    // The ID whose examination was loaded last; empty after a clearing.
    QString m_loadedPid;
    bool m_lookingUp = false;
};
