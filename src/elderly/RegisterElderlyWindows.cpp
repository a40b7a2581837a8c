/*
 * Enters the elderly programme's windows in the shared registry, each name paired with a lambda
 * that builds the window. The lambdas capture nothing and create a new, parentless window on every
 * run.
 */
#include "elderly/RegisterElderlyWindows.h"

#include "elderly/frmDenture.h"
#include "elderly/frmDentureEdit.h"
#include "elderly/frmElderlyExam.h"
#include "elderly/frmFollow.h"
#include "elderly/frmPatientList.h"
#include "elderly/frmCupCheckingDenture.h"
#include "shell/WindowRegistry.h"

void registerElderlyWindows()
{
    WindowRegistry::instance().add(QStringLiteral("frmElderlyExam"), [] { return new frmElderlyExam; });
    // Built without arguments, so its record store gets default DentureRecords::Options.
    WindowRegistry::instance().add(QStringLiteral("frmDenture"), [] { return new frmDenture; });
    WindowRegistry::instance().add(QStringLiteral("frmFollow"), [] { return new frmFollow; });
    WindowRegistry::instance().add(QStringLiteral("frmPatientList"), [] { return new frmPatientList; });
    WindowRegistry::instance().add(QStringLiteral("frmCupCheckingDenture"), [] { return new frmCupCheckingDenture; });
    WindowRegistry::instance().add(QStringLiteral("frmDentureEdit"), [] { return new frmDentureEdit; });
}
