#include "exchange/frmMainDentureExport.h"
#include "ui_frmMainDentureExport.h"

#include <QHeaderView>

frmMainDentureExport::frmMainDentureExport(QWidget* parent)
    : ElderlyExportWindow(parent)
    , ui(std::make_unique<Ui::frmMainDentureExport>())
{
    ui->setupUi(this);
    setUpControls();
    ui->MSFlexGridAll->verticalHeader()->hide();
    ui->MSFlexGridAllDenture->verticalHeader()->hide();
    Form_Load();
}

frmMainDentureExport::~frmMainDentureExport() = default;
