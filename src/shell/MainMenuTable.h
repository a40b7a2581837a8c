#pragma once
#include <QList>
#include <QString>

// The main window's menu as data: items in order, each with its level
// (0 a title on the menu bar, 1 an entry of its drop-down list, 2 and 3
// entries of sub-menus headed by the keyless or keyed item before them).
struct MainMenuItem {
    int level = 0;
    QString key; // empty for separators and keyless heads
    QString caption; // "-" draws a separator
    QString description;
    bool icon = false;
    // False for the items added for the keys no stored item carries.
    bool stored = true;
};

const QList<MainMenuItem>& mainMenuItems();
