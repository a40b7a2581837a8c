#include "platform/Application.h"
#include "shell/MDIfrmNewMenu.h"
#include "shell/RegisterShellWindows.h"
#include "shell/Startup.h"

#ifdef SEALANT_HAS_VIVIROZ
#include "viviroz/RegisterVivirozWindows.h"
#endif
#ifdef SEALANT_HAS_EXCHANGE
#include "exchange/RegisterExchangeWindows.h"
#endif
#ifdef SEALANT_HAS_REVIEW
#include "review/RegisterReviewWindows.h"
#endif
#ifdef SEALANT_HAS_ELDERLY
#include "elderly/RegisterElderlyWindows.h"
#endif

int main(int argc, char** argv)
{
    Application app(argc, argv);
    Application::setApplicationName(QStringLiteral("Viviroz"));

    if (!Startup::MainOrExplain())
        return 1;

    registerShellWindows();
#ifdef SEALANT_HAS_VIVIROZ
    registerVivirozWindows();
#endif
#ifdef SEALANT_HAS_EXCHANGE
    registerExchangeWindows();
#endif
#ifdef SEALANT_HAS_REVIEW
    registerReviewWindows();
#endif
#ifdef SEALANT_HAS_ELDERLY
    registerElderlyWindows();
#endif

    MDIfrmNewMenu window;
    if (!window.MDIForm_Load())
        return 0;
    window.show();
    return app.exec();
}
