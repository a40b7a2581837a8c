#pragma once
#include <QApplication>

class QAbstractButton;

// The top of the event loop: an error that no handler caught is shown in a
// Thai message and the program keeps running. The transaction rules keep
// the data consistent when a handler stops half-way.
class Application : public QApplication {
    Q_OBJECT
public:
    Application(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

    // The message shown for an error no handler caught.
    static void reportUnhandled(const QString& detail);

    // Enter on this button moves the focus on, as on the fields around it,
    // instead of pressing it; Space still presses it.
    static void letEnterPass(QAbstractButton* button);
};
