/*
 * Gives the window registry a name, a factory and a show mode for two windows; each factory builds
 * a new window whenever it is called.
 */
#include "viviroz/RegisterVivirozWindows.h"

#include "shell/WindowRegistry.h"
#include "viviroz/frmEditDataUpdate.h"
#include "viviroz/frmViviroz.h"

void registerVivirozWindows()
{
    WindowRegistry::instance().add(
        QStringLiteral("frmViviroz"), [] { return new frmViviroz; }, WindowRegistry::Show::MdiMaximized);
    WindowRegistry::instance().add(QStringLiteral("frmEditDataUpdate"), [] { return new frmEditDataUpdate; },
                                   WindowRegistry::Show::Mdi);
}
