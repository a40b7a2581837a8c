#pragma once
#include <QObject>

class QMenuBar;

// The keyboard's way into a window's menu bar, as desktop programs give
// it: F10, or Alt pressed and let go on its own, opens the first title;
// the arrows, Enter and Escape then work as in any open menu. Keys of
// other windows (a dialog over the bar's window, an open menu) are left
// alone, and so is Alt held for a shortcut or a change of layout.
class MenuBarKeys : public QObject {
public:
    // Lives as long as the bar.
    explicit MenuBarKeys(QMenuBar* bar);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void openFirstTitle();

    QMenuBar* m_bar;
    // Alt is down and nothing else came since.
    bool m_altAlone = false;
};
