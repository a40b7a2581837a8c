#include "elderly/RegisterElderlyWindows.h"

#include "elderly/frmDenture.h"
#include "elderly/frmElderlyExam.h"
#include "shell/WindowRegistry.h"

void registerElderlyWindows()
{
    WindowRegistry::instance().add(QStringLiteral("frmElderlyExam"), [] { return new frmElderlyExam; });
    WindowRegistry::instance().add(QStringLiteral("frmDenture"), [] { return new frmDenture; });
}
