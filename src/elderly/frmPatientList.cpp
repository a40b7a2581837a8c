/*
 * Hands this window's designer-made controls to PatientListWindow, the base class, and adds no
 * handling of its own beyond the tab order and the first focus.
 */
#include "elderly/frmPatientList.h"
#include "shell/EnterMovesFocus.h"
#include "ui_frmPatientList.h"

frmPatientList::frmPatientList(QWidget* parent)
    : PatientListWindow(parent)
    , ui(std::make_unique<Ui::frmPatientList>())
{
    // Must come first: the lists below pass on widget pointers that exist only after this call.
    ui->setupUi(this);
    // Through the period to the buttons.
    setTabChain({ui->cmbStartMonth, ui->cmbStartYear, ui->chkDuration, ui->cmbFininshMonth, ui->cmbFinishYear,
                 ui->cmdCheck, ui->cmdExit, ui->SSTabShow});
    setUpControls({ui->cmbStartMonth, ui->cmbStartYear, ui->chkDuration, ui->fraToTime, ui->cmbFininshMonth,
                   ui->cmbFinishYear, ui->cmdCheck, ui->cmdExit, ui->SSTabShow, ui->MSFlexGridShow,
                   ui->MSFlexGridShowInsert, ui->cmdGeneralPrint, ui->cmdExamPrint},
                  false);
    ui->cmbStartMonth->setFocus(Qt::OtherFocusReason);
}

frmPatientList::~frmPatientList() = default;
