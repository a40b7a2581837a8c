#pragma once
#include <QEvent>
#include <QHash>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>


// Every window of the system is opened by name through here: one instance
// per name, created on first use, brought to the front while open, loaded
// afresh after it was closed. Subsystem libraries register their windows at
// start; a name nobody registered opens nothing.
class WindowRegistry {
public:
    enum class Show {
        Mdi,          // modeless child of the main window
        MdiMaximized, // the same, maximized
        Modal,        // a dialog run with exec()
        Free,         // modeless, standing free over the main window
    };
    // A factory may give null: the window asked first and the user
    // cancelled, so nothing opens.
    using Factory = std::function<QWidget*()>;

    static WindowRegistry& instance();

    void add(const QString& name, Factory factory, Show show = Show::Mdi);
    bool has(const QString& name) const;

    // Opens the window; returns it (for a modal one, after it closed: null),
    // or null when no window of that name is registered. A window that is
    // open already comes back restored and in front, and is then sent
    // chosenAgainEvent() so that it can show what is true now.
    QWidget* open(const QString& name);
    // The same in another mode than the registered one (a window that one
    // command opens modeless and another modally).
    QWidget* open(const QString& name, Show show);
    // The open instance, or null.
    QWidget* find(const QString& name) const;

    // The event an open window receives when it is chosen again.
    static QEvent::Type chosenAgainEvent();

    // The names of every registered window.
    QStringList names() const;

    // The work-area frame a window stands in (also when the window scrolls
    // inside it), or null for a window of its own.
    static QMdiSubWindow* subWindowOf(const QWidget* window);

    void setMdiArea(QMdiArea* area);
    QMdiArea* mdiArea() const { return m_area; }

    // Closes every open instance (tests, and the main window's close).
    void closeAll();
    void clear(); // forgets registrations too (tests)

private:
    QMdiSubWindow* placeInWorkArea(QWidget* window);
    void bringBack(QWidget* window);

    struct Entry {
        Factory factory;
        Show show = Show::Mdi;
    };
    QHash<QString, Entry> m_entries;
    QHash<QString, QPointer<QWidget>> m_open;
    QPointer<QMdiArea> m_area;
};
