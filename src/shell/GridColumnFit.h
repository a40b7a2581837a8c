#pragma once
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QTableView>
#include <QTimer>

// Keeps a grid's columns wide enough for what they show: each column is as
// wide as its widest shown cell and its heading, never narrower than the
// width the window gave it, and the last column takes the room left over.
// A width of 0 (a hidden column) stays 0. The fit runs after the grid's
// rows or size changed, once per burst of changes; scrolling down only
// widens columns, so that the grid does not jump under the user.
class GridColumnFit : public QObject {
    Q_OBJECT
public:
    // Attaches the fit to a grid once; later calls return the same one.
    static GridColumnFit* attach(QTableView* view);
    // Attaches it to every grid inside a window.
    static void attachAll(QWidget* window);
    static GridColumnFit* of(const QTableView* view);

    // Fits the columns now instead of after the pending events.
    void fitNow();
    // The grid asks its window for the width its columns need, so that a
    // narrow list shows every column without a horizontal scroll bar.
    void setGridFollowsColumns(bool follows);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit GridColumnFit(QTableView* view);
    void watchModel();
    void schedule(bool growOnly = false);
    void fit(bool growOnly);
    int contentWidth(int column) const;

    QPointer<QTableView> m_view;
    // The viewport the filter watches, kept on its own: its events still
    // come while the grid is being destroyed, when the grid's own members
    // may no longer be called.
    QPointer<QWidget> m_viewport;
    QPointer<QAbstractItemModel> m_model;
    QHash<int, int> m_least; // the widths the window gave, by column
    QTimer m_timer;
    bool m_growOnly = true;
    bool m_fitting = false;
    bool m_gridFollowsColumns = false;
};
