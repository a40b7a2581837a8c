/*
 * Starts a program detached, or passes its path to an installed launcher and returns that
 * launcher's answer.
 */
#include "platform/SystemTool.h"

#include <QFileInfo>
#include <QProcess>

namespace SystemTool {
namespace {
Launcher& launcher()
{
    static Launcher l;
    return l;
}
} // namespace

bool start(const QString& program)
{
    // An empty std::function tests false, so resetLauncher() brings back the real start.
    if (launcher())
        return launcher()(program);
    if (!QFileInfo(program).isExecutable())
        return false;
    return QProcess::startDetached(program, {});
}

void setLauncher(Launcher l)
{
    launcher() = std::move(l);
}

void resetLauncher()
{
    launcher() = nullptr;
}

} // namespace SystemTool
