#include "platform/Application.h"

#include "platform/Database.h"
#include "platform/MessageBox.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QPushButton>

#include <exception>

Application::Application(int& argc, char** argv)
    : QApplication(argc, argv)
{
}

namespace {

const char kEnterPasses[] = "enterPassesButton";

// Enter on a focused button presses it in every window, as Space does: a
// keyboard user reaches a button by Enter or Tab and must be able to use it.
// Buttons that press themselves on Enter (auto-default), and those that a
// row of fields walked by Enter passes over, are left to their own handling.
bool pressFocusedButtonOnEnter(QObject* receiver, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
        || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    auto* button = qobject_cast<QPushButton*>(receiver);
    if (!button || button->autoDefault() || button->isDefault() || !button->hasFocus() || !button->isEnabled()
        || button->property(kEnterPasses).toBool())
        return false;
    button->click();
    return true;
}

} // namespace

bool Application::notify(QObject* receiver, QEvent* event)
{
    try {
        if (pressFocusedButtonOnEnter(receiver, event))
            return true;
        return QApplication::notify(receiver, event);
    } catch (const Db::Error& e) {
        reportUnhandled(e.message());
    } catch (const std::exception& e) {
        reportUnhandled(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        reportUnhandled(QString());
    }
    return false;
}

void Application::reportUnhandled(const QString& detail)
{
    QString text = QStringLiteral("เกิดข้อผิดพลาด ไม่สามารถทำรายการนี้ได้");
    if (!detail.isEmpty())
        text += QStringLiteral("\r\n") + detail;
    text += QStringLiteral("\r\nข้อมูลที่ยังไม่ได้บันทึกของรายการนี้ไม่ถูกบันทึก โปรแกรมยังทำงานต่อได้");
    Msg::box(text, Msg::OKOnly | Msg::Critical, QStringLiteral("ข้อผิดพลาด"));
}

void Application::letEnterPass(QAbstractButton* button)
{
    button->setProperty(kEnterPasses, true);
}
