#include "exchange/frmDentureExport.h"
#include "ui_frmDentureExport.h"

#include <QHeaderView>

frmDentureExport::frmDentureExport(QWidget* parent)
    : ElderlyExportWindow(parent)
    , ui(std::make_unique<Ui::frmDentureExport>())
{
    ui->setupUi(this);
    setUpControls();
    ui->MSFlexGridAll->verticalHeader()->hide();

    Form_Load();
}

frmDentureExport::~frmDentureExport() = default;
