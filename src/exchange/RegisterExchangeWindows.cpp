/*
 * Hands the window registry one factory per exchange window, keyed by the window's name.
 * Registering builds no window: each lambda creates its own only when it is called, and captures
 * nothing, so it can outlive this function.
 */
#include "exchange/RegisterExchangeWindows.h"

#include "exchange/frmCmdlg.h"
#include "exchange/frmDentureExport.h"
#include "exchange/frmElderExamExport.h"
#include "exchange/frmExport.h"
#include "exchange/frmImportHistory.h"
#include "exchange/frmMainCupExport.h"
#include "exchange/frmMainDentureExport.h"
#include "exchange/frmNewExport.h"
#include "shell/WindowRegistry.h"

void registerExchangeWindows()
{
    auto& registry = WindowRegistry::instance();
    registry.add(QStringLiteral("frmCmdlg"), [] { return new frmCmdlg; });
    registry.add(QStringLiteral("frmExport"), [] { return new frmExport; });
    registry.add(QStringLiteral("frmImportHistory"), [] { return new frmImportHistory; });
    // Unlike its neighbours this goes through a static function of the class, which decides what
    // is returned; a plain new would bypass that.
    registry.add(QStringLiteral("frmMainCupExport"), [] { return frmMainCupExport::afterPendingDialog(); });
    registry.add(QStringLiteral("frmNewExport"), [] { return new frmNewExport; });
    registry.add(QStringLiteral("frmElderExamExport"), [] { return new frmElderExamExport; });
    registry.add(QStringLiteral("frmDentureExport"), [] { return new frmDentureExport; });
    registry.add(QStringLiteral("frmMainDentureExport"), [] { return new frmMainDentureExport; });
}
