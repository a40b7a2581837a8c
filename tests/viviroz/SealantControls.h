/*
 * Finds a window's controls by object name and keeps a typed pointer to each, so that tests can
 * act on them directly. The constructor does all the lookups, and a control that is absent or of
 * another type ends the program with its name. The pointers are borrowed, so they hold only as
 * long as the window that was searched.
 */
#pragma once
// The sealant tab's fixed controls, found by name as a user's test sees them.
#include "platform/BuddhistDateEdit.h"
#include "platform/MaskEdBox.h"
#include "shell/ComboTypeAhead.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

struct SealantControls {
    explicit SealantControls(QWidget* window)
    {
        // The type to search for comes from the pointer passed in: a QCheckBox*& leads to
        // findChild<QCheckBox*>, so the declared member type is also checked.
        auto find = [window](auto*& control, const char* name) {
            control = window->findChild<std::remove_reference_t<decltype(*control)>*>(QLatin1String(name));
            if (!control)
                qFatal("no control %s", name);
        };
        find(chkVivirozDetail, "chkVivirozDetail");
        find(fraDentistDetail, "fraDentistDetail");
        find(fraToothDetail, "fraToothDetail");
        find(fraToothDetail_7, "fraToothDetail_7");
        find(lblWarning, "lblWarning");
        find(lblbl_0, "lblbl_0");
        find(cmdVivirozSave, "cmdVivirozSave");
        find(txtTotalPay, "txtTotalPay");
        find(txtPermitNo, "txtPermitNo");
        find(txtClinicNo, "txtClinicNo");
        find(cmbClinicName, "cmbClinicName");
        find(cmbDentistName, "cmbDentistName");
        find(DTPickerTreatmentDate, "DTPickerTreatmentDate");
        find(MaskEdBoxVivirozPID, "MaskEdBoxVivirozPID");
    }

    QCheckBox* chkVivirozDetail;
    QWidget* fraDentistDetail;
    QWidget* fraToothDetail;
    QWidget* fraToothDetail_7;
    QWidget* lblWarning;
    QWidget* lblbl_0;
    QPushButton* cmdVivirozSave;
    QLineEdit* txtTotalPay;
    QLineEdit* txtPermitNo;
    QLineEdit* txtClinicNo;
    ComboTypeAhead* cmbClinicName;
    QComboBox* cmbDentistName;
    BuddhistDateEdit* DTPickerTreatmentDate;
    MaskEdBox* MaskEdBoxVivirozPID;
};
