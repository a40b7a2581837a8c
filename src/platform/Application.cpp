#include "platform/Application.h"

#include "platform/Database.h"
#include "platform/MessageBox.h"

#include <exception>

Application::Application(int& argc, char** argv)
    : QApplication(argc, argv)
{
}

bool Application::notify(QObject* receiver, QEvent* event)
{
    try {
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
