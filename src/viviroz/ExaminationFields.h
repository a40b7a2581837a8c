#pragma once
#include "viviroz/ExaminationEntry.h"

#include <QList>
#include <QSqlRecord>

#include <functional>
#include <map>
#include <optional>

class BuddhistDateEdit;
class ComboTypeAhead;
class ExaminationChart;
struct ExaminationChartControls;
class MaskEdBox;
class QCheckBox;
class QEvent;
class QKeyEvent;
class QLineEdit;
class QObject;
class QRadioButton;
class QWidget;

// The general-history and examination fields that the sealant window and
// the provincial correction window both carry under the same names, and
// what both windows do with them alike: read them into an entry, fill them
// from a stored general history, check the ID box before a look-up, move
// the focus on Enter, warn of a non-digit, and route the focus and key
// events of the watched controls (a chart box's to the chart).
class ExaminationFields {
public:
    MaskEdBox* MaskEdBoxID = nullptr;
    QLineEdit* txtAge = nullptr;
    QLineEdit* txtClass = nullptr;
    QLineEdit* txtName = nullptr;
    ComboTypeAhead* cmbSchool = nullptr;
    MaskEdBox* MaskEdBoxTel = nullptr;
    BuddhistDateEdit* DTPickerExamDate = nullptr;
    BuddhistDateEdit* DTPickerBirthDate = nullptr;
    QRadioButton* optGender_0 = nullptr;
    QRadioButton* optGender_1 = nullptr;
    QLineEdit* txtParentName = nullptr;
    QLineEdit* txtAddress = nullptr;
    QLineEdit* txtMoo = nullptr;
    QLineEdit* txtSoi = nullptr;
    QLineEdit* txtRoad = nullptr;
    QLineEdit* txtTambon = nullptr;
    QLineEdit* txtAmphur = nullptr;
    QLineEdit* txtProvince = nullptr;
    QLineEdit* txtZipCode = nullptr;
    MaskEdBox* MaskEdBoxPhoneNumber = nullptr;
    QLineEdit* txtArt = nullptr;
    QLineEdit* txtExamName = nullptr;
    QLineEdit* txtExamLname = nullptr;
    QLineEdit* txtPermanentFilling = nullptr;
    QLineEdit* txtPermanentExtraction = nullptr;
    QCheckBox* chkScaling = nullptr;

    // Takes the fields from a window's generated form.
    template <class Ui>
    void bind(Ui* ui)
    {
        MaskEdBoxID = ui->MaskEdBoxID;
        txtAge = ui->txtAge;
        txtClass = ui->txtClass;
        txtName = ui->txtName;
        cmbSchool = ui->cmbSchool;
        MaskEdBoxTel = ui->MaskEdBoxTel;
        DTPickerExamDate = ui->DTPickerExamDate;
        DTPickerBirthDate = ui->DTPickerBirthDate;
        optGender_0 = ui->optGender_0;
        optGender_1 = ui->optGender_1;
        txtParentName = ui->txtParentName;
        txtAddress = ui->txtAddress;
        txtMoo = ui->txtMoo;
        txtSoi = ui->txtSoi;
        txtRoad = ui->txtRoad;
        txtTambon = ui->txtTambon;
        txtAmphur = ui->txtAmphur;
        txtProvince = ui->txtProvince;
        txtZipCode = ui->txtZipCode;
        MaskEdBoxPhoneNumber = ui->MaskEdBoxPhoneNumber;
        txtArt = ui->txtArt;
        txtExamName = ui->txtExamName;
        txtExamLname = ui->txtExamLname;
        txtPermanentFilling = ui->txtPermanentFilling;
        txtPermanentExtraction = ui->txtPermanentExtraction;
        chkScaling = ui->chkScaling;
        setUpEnterChain();
    }

    // The fields whose keys and leaving both windows watch.
    QList<QWidget*> watchedFields() const;
    // Where Enter moves the focus from the plain fields; a window adds its own.
    std::map<QWidget*, QWidget*> enterChain;
    // Whether Enter is kept from a field once it moved the focus on.
    bool enterConsumed = true;

    // What runs when a watched control is left (not for a message box or a
    // popup taking the focus): a field's handler, or the chart's for a box.
    void onLeave(QObject* field, std::function<void()> handler);
    void onToothLeave(std::function<void(int)> handler);
    // A watched control's event; true when it is consumed.
    bool route(QObject* watched, QEvent* event, ExaminationChart& chart);

    // What the general-history fields and the chart hold now; `molars` are
    // the molars whose marks the window carries.
    ExaminationEntry gather(const ExaminationChartControls& chart, const QList<int>& molars) const;
    // The fields from a stored general history; a missing value keeps what
    // the field holds.
    void show(const QSqlRecord& generalHistory) const;
    // Looks up the child in the ID box: `find` gets the ID's digits and the
    // box's text once the ID is complete and the register takes it (after
    // the message otherwise; none for an empty box). A look-up asked for
    // while one runs (a focus move inside it) does nothing.
    void lookUp(const std::function<void(const QString& id, const QString& idText)>& find);
    void clearGender() const;

    // A Yes/No column, stored as 1 or 0 and tested as "not 0".
    static bool isYes(const QVariant& value);
    static void warnDigitsOnly();

private:
    void setUpEnterChain();
    bool keyPress(QWidget* field, QKeyEvent* key);
    std::optional<QString> idToLookUp() const;

    std::map<const QObject*, std::function<void()>> m_onLeave;
    std::function<void(int)> m_onToothLeave;
    // The control that last took the focus: a focus-out of any other is the
    // echo of a focus change made inside a handler and is not a leave.
    QObject* m_focused = nullptr;
    bool m_finding = false;
    // The birth date the last stored child left in its box.
    mutable QDate m_shownBirthDate;
};
