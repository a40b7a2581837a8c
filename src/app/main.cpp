#include "platform/Application.h"
#include "platform/Database.h"
#include "platform/MessageBox.h"
#include "shell/MDIfrmNewMenu.h"
#include "shell/RegisterShellWindows.h"
#include "shell/ProgramState.h"
#include "shell/StartupLock.h"

#ifdef SEALANT_HAS_VIVIROZ
#include "viviroz/RegisterVivirozWindows.h"
#endif
#ifdef SEALANT_HAS_EXCHANGE
#include "exchange/RegisterExchangeWindows.h"
#include "exchange/NationalF2History.h"
#include "exchange/UnitFileImport.h"
#include "shell/ProgramState.h"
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

    // Held until the program ends.
    Startup::ProgramFolderLock lock(ProgramState::programFolder());
    Startup::FileFinisher finishImports;
    Startup::EarlierBuildWork settleHoldings;
#ifdef SEALANT_HAS_EXCHANGE
    // An import the last run left between its commit and its archive
    // copy's rename is finished; an uncommitted one leaves nothing. A copy
    // that cannot take its name is told with the start's warnings.
    finishImports = [] {
        QStringList stuck;
        try {
            exchange::ArchiveFinishReport report;
            exchange::finishImportArchives(ProgramState::programFolder(), Db::connection(SystemConfigConnection),
                                           &report);
            for (const exchange::ArchiveFinishReport::Stuck& s : report.stuck)
                stuck << s.why;
        } catch (const Db::Error&) {
        }
        return stuck;
    };
    // Once, on a folder of an earlier build: what the nation holds of each
    // fitting; what the history files cannot tell yet is told.
    settleHoldings = exchange::settleNationalHoldingsAtStart;
#endif
    if (!Startup::StartOrExplain(lock, finishImports, settleHoldings))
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

    // The first-start set-up and the login run before the main window is
    // shown; closing them must not end the program as the last window.
    Application::setQuitOnLastWindowClosed(false);
    MDIfrmNewMenu window;
    try {
        // False: the set-up was not completed or the login was cancelled.
        if (!window.MDIForm_Load())
            return 0;
    } catch (const Db::Error& e) {
        Msg::box(QStringLiteral("ไม่สามารถเปิดฐานข้อมูลหลักของโปรแกรมได้ โปรแกรมจะปิดตัวลง\r\n") + e.message(),
                 Msg::OKOnly | Msg::Critical, QStringLiteral("คำเตือน"));
        return 1;
    }
    window.show();
    Application::setQuitOnLastWindowClosed(true);
    return app.exec();
}
