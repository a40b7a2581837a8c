#pragma once
#include "elderly/PatientListWindow.h"

#include <memory>

namespace Ui {
class frmPatientList;
}

// The elderly people examined in active screening and those fitted with
// dentures in a month or a range of months, every record of this
// installation, each list with its printout.
class frmPatientList : public PatientListWindow {
    Q_OBJECT
public:
    explicit frmPatientList(QWidget* parent = nullptr);
    ~frmPatientList() override;

private:
    std::unique_ptr<Ui::frmPatientList> ui;
};
