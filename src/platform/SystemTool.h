#pragma once
#include <QString>

#include <functional>

// Starts another program without waiting for it (the system-information
// tool of the About box). Tests install a launcher that records the call.
namespace SystemTool {

using Launcher = std::function<bool(const QString& program)>;

// False when the program could not be started.
bool start(const QString& program);

void setLauncher(Launcher launcher);
void resetLauncher();

} // namespace SystemTool
