#pragma once
// Helpers for the shell's window tests: driving modal dialogs that the code
// under test runs with exec(), without blocking.
#include "ProgramFolderFixture.h"

#include "shell/ComboTypeAhead.h"
#include "shell/ProgramState.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

// Runs fn on the modal dialog named `name` as soon as it runs.
inline void driveModal(const QString& name, std::function<void(QDialog*)> fn)
{
    auto* timer = new QTimer;
    auto tries = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, tries, name, fn] {
        QWidget* w = QApplication::activeModalWidget();
        if (w && w->objectName() == name) {
            timer->stop();
            timer->deleteLater();
            fn(qobject_cast<QDialog*>(w));
        } else if (++*tries > 400) {
            timer->stop();
            timer->deleteLater();
        }
    });
    timer->start(5);
}

// Fails the test and closes any modal dialog that nobody drives, so that a
// wrong path never hangs the run.
class ModalGuard {
public:
    ModalGuard()
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            QWidget* w = QApplication::activeModalWidget();
            if (!w || w != m_seen) {
                m_seen = w;
                m_ticks = 0;
                return;
            }
            if (++m_ticks > 150) {
                ADD_FAILURE() << "modal window left open: " << w->objectName().toStdString();
                if (auto* d = qobject_cast<QDialog*>(w))
                    d->reject();
                m_ticks = 0;
            }
        });
        m_timer.start(20);
    }

private:
    QTimer m_timer;
    QPointer<QWidget> m_seen;
    int m_ticks = 0;
};

template <typename T>
T* child(QWidget* parent, const char* name)
{
    T* w = parent->findChild<T*>(QLatin1String(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
}

inline void click(QWidget* parent, const char* button)
{
    if (auto* b = child<QPushButton>(parent, button))
        QTest::mouseClick(b, Qt::LeftButton);
}

// Types a user name and a password into the login window and presses Enter
// in the password box.
inline void typeLogin(QDialog* login, const QString& name, const QString& password)
{
    auto* box = child<QComboBox>(login, "cmbRiskRecorderName");
    auto* pass = child<QLineEdit>(login, "txtRiskRecorderPassword");
    box->lineEdit()->clear();
    QTest::keyClicks(box, name);
    pass->clear();
    QTest::keyClicks(pass, password);
    QTest::keyClick(pass, Qt::Key_Return);
}

// Answers the login window with a name and password (it closes on success).
inline void loginWith(const QString& name, const QString& password)
{
    driveModal(QStringLiteral("frmUserPasswordSave"), [name, password](QDialog* d) {
        typeLogin(d, name, password);
        if (d->isVisible())
            d->reject();
    });
}

inline void cancelLogin()
{
    driveModal(QStringLiteral("frmUserPasswordSave"), [](QDialog* d) { click(d, "cmdRiskRecordCancle"); });
}
