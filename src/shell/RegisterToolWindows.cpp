/*
 * Registers four windows by name for showing with Show::Mdi. Each factory creates its window and
 * runs Form_Load before handing it over, so the window is already loaded when the registry
 * receives it.
 */
#include "shell/RegisterToolWindows.h"

#include "shell/WindowRegistry.h"
#include "shell/frmAbout.h"
#include "shell/frmCompact.h"
#include "shell/frmDateAdjust.h"
#include "shell/frmEncrypt.h"

void registerToolWindows()
{
    auto& registry = WindowRegistry::instance();
    using Show = WindowRegistry::Show;
    registry.add(QStringLiteral("frmAbout"), [] {
        auto* w = new frmAbout;
        w->Form_Load();
        return static_cast<QWidget*>(w);
    }, Show::Mdi);
    // Answering No to its opening question leaves the window unopened.
    registry.add(QStringLiteral("frmCompact"), []() -> QWidget* {
        auto* w = new frmCompact;
        // A false result means there is nothing to show: the window is deleted here, while this
        // factory still holds the one pointer to it, and null is returned.
        if (!w->Form_Load()) {
            delete w;
            return nullptr;
        }
        return w;
    }, Show::Mdi);
    registry.add(QStringLiteral("frmDateAdjust"), [] {
        auto* w = new frmDateAdjust;
        w->Form_Load();
        return static_cast<QWidget*>(w);
    }, Show::Mdi);
    registry.add(QStringLiteral("frmEncrypt"), [] {
        auto* w = new frmEncrypt;
        w->Form_Load();
        return static_cast<QWidget*>(w);
    }, Show::Mdi);
}
