#include "shell/SharedRoutines.h"

#include "platform/Cp874.h"
#include "platform/Database.h"
#include "shell/ProgramState.h"
#include "shell/WindowRegistry.h"

#include <QEvent>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QWidget>

namespace {

// Centres a window where it is shown: a child of the main window in the
// work area, any other window on the free part of its screen. A window
// larger than its room keeps its top-left corner (and title bar) in view.
void centreNow(QWidget* window)
{
    if (auto* sub = WindowRegistry::subWindowOf(window)) {
        QMdiArea* area = sub->mdiArea();
        if (!area || sub->isMaximized() || sub->isMinimized())
            return;
        const QSize room = area->viewport()->size();
        sub->move(qMax(0, (room.width() - sub->width()) / 2), qMax(0, (room.height() - sub->height()) / 2));
        return;
    }
    if (!window->isWindow())
        return;
    QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect room = screen->availableGeometry();
    const QSize size = window->frameGeometry().size();
    window->move(room.x() + qMax(0, (room.width() - size.width()) / 2),
                 room.y() + qMax(0, (room.height() - size.height()) / 2));
}

// A window is usually centred by its load, before it is shown and before
// the main window has put it into its work area: it is centred again once
// it is shown where it belongs, at its final size.
class CentreWhenShown : public QObject {
public:
    explicit CentreWhenShown(QWidget* window)
        : QObject(window)
    {
        setObjectName(name());
        window->installEventFilter(this);
    }
    static QString name() { return QStringLiteral("CentreWhenShown"); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show) {
            auto* window = static_cast<QWidget*>(watched);
            window->removeEventFilter(this);
            deleteLater();
            centreNow(window);
        }
        return false;
    }
};

} // namespace

QRect fitInside(const QRect& frame, const QRect& room)
{
    const QSize size = frame.size().boundedTo(room.size());
    const int x = qBound(room.left(), frame.left(), room.left() + room.width() - size.width());
    const int y = qBound(room.top(), frame.top(), room.top() + room.height() - size.height());
    return QRect(QPoint(x, y), size);
}

void keepInsideScreen(QWidget* window)
{
    if (!window || !window->isWindow())
        return;
    QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect frame = window->frameGeometry();
    const QRect fitted = fitInside(frame, screen->availableGeometry());
    if (fitted.size() != frame.size())
        window->resize((fitted.size() - (frame.size() - window->size())).expandedTo(window->minimumSize()));
    if (fitted.topLeft() != frame.topLeft())
        window->move(fitted.topLeft());
}

void unloadWindow(QWidget* window)
{
    if (auto* sub = WindowRegistry::subWindowOf(window))
        sub->close();
    else
        window->close();
}

void CenterForm(QWidget* window)
{
    if (!window)
        return;
    if (!window->isVisible() && !window->findChild<QObject*>(CentreWhenShown::name(), Qt::FindDirectChildrenOnly))
        new CentreWhenShown(window);
    centreNow(window);
}

namespace {

QString shift(const QString& text, const QString& key, int direction)
{
    const QString upperKey = key.toUpper();
    if (upperKey.isEmpty())
        return text;
    const QByteArray keyBytes = cp874::encode(upperKey);
    const int length = keyBytes.size();
    QString out;
    out.reserve(text.size());
    for (int i = 1; i <= text.size(); ++i) {
        const int a = cp874::encode(QString(text.at(i - 1))).at(0) & 0xFF;
        const int b = static_cast<unsigned char>(keyBytes.at(i % length));
        const int c = ((a + direction * b) % 256 + 256) % 256;
        out.append(cp874::toUnicode(static_cast<unsigned char>(c)));
    }
    return out;
}

} // namespace

QString EncryptText(const QString& text, const QString& key)
{
    return shift(text, key, +1);
}

QString DecryptText(const QString& text, const QString& key)
{
    return shift(text, key, -1);
}

QString passwordKey()
{
    return QStringLiteral("Kestrilo");
}

QString ReplaceAll(const QString& source, const QString& search, const QString& replacement)
{
    if (search.isEmpty() || replacement.contains(search))
        return source;
    QString out = source;
    // Each search starts again at the first character, so that a removal
    // that joins two halves into a new occurrence removes that one too;
    // with a replacement free of the search text this always ends.
    for (int at = out.indexOf(search); at >= 0; at = out.indexOf(search))
        out.replace(at, search.size(), replacement);
    return out;
}

bool CheckPID(const QString& id)
{
    static const QStringList placeholders = {
        QStringLiteral("9999000299999"), QStringLiteral("8888000388888"), QStringLiteral("8888888888886"),
        QStringLiteral("7777000477777"), QStringLiteral("6666000566666"), QStringLiteral("5555000655555"),
        QStringLiteral("4444000744444"), QStringLiteral("3333000833333"), QStringLiteral("2222000922222"),
        QStringLiteral("1111111111119"), QStringLiteral("1212121212121")};
    if (placeholders.contains(id))
        return false;
    if (id.size() < 13)
        return false;
    int sum = 0;
    for (int i = 0; i < 12; ++i) {
        const QChar c = id.at(i);
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
        sum += (c.unicode() - '0') * (13 - i);
    }
    const QChar last = id.at(id.size() - 1);
    if (last < QLatin1Char('0') || last > QLatin1Char('9'))
        return false;
    int check = 11 - sum % 11;
    if (check >= 10)
        check -= 10; // 10 and 11 become 0 and 1
    if (last.unicode() - '0' == check)
        return true;
    try {
        const QSqlDatabase db = Db::connection(SystemConfigConnection);
        return Db::exists(db, QStringLiteral("SELECT PID FROM Accpid WHERE PID = ?"), {id});
    } catch (const Db::Error&) {
        return false;
    }
}

QString RemoveLineBreaks(QString& text)
{
    text.remove(QStringLiteral("\r\n"));
    QString out = text;
    out.remove(QLatin1Char('\t'));
    return out;
}

QString NullToEmpty(const QVariant& value)
{
    if (value.isNull() || !value.isValid())
        return QString();
    return value.toString();
}
