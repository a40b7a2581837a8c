/*
 * Helps a box's focus-out handler show a message without losing a click, and lays out small parts
 * of the sealant windows. isLeaving and pressedButton read the focus event; afterPress takes the
 * button found and either runs the work at once or parks it in an AfterRelease object, which
 * watches the button, posts the work to the event loop and deletes itself.
 */
#include "viviroz/VivirozWidgets.h"

#include "platform/MaskEdBox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFocusEvent>
#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace VivirozWidgets {

namespace {

// Waits on a pressed button for its release (or for it to vanish), then
// hands the work to the event loop, after the button's own click.
class AfterRelease : public QObject {
public:
    AfterRelease(QAbstractButton* button, QObject* context, std::function<void()> work)
        : QObject(button)
        , m_context(context)
        , m_work(std::move(work))
    {
        // The button is also the parent, so destroying it drops the waiting work.
        button->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        const auto type = event->type();
        if (type == QEvent::MouseButtonRelease || type == QEvent::Hide || type == QEvent::FocusOut) {
            // The zero timer fires after the current release has been handled, click included.
            // With the context passed along, Qt drops the call if that object dies first.
            if (m_context)
                QTimer::singleShot(0, m_context.data(), std::move(m_work));
            // Deletion is deferred, so the filter comes off now; a Hide following the release
            // would otherwise post the already moved work.
            parent()->removeEventFilter(this);
            deleteLater();
        }
        return false;
    }

private:
    QPointer<QObject> m_context;
    std::function<void()> m_work;
};

} // namespace

QAbstractButton* pressedButton(const QEvent* focusOut)
{
    if (focusOut->type() != QEvent::FocusOut
        || static_cast<const QFocusEvent*>(focusOut)->reason() != Qt::MouseFocusReason)
        return nullptr;
    // The focus is already on its new widget while the old one hears of it.
    return qobject_cast<QAbstractButton*>(QApplication::focusWidget());
}

void afterPress(QAbstractButton* pressed, QObject* context, std::function<void()> show)
{
    if (!pressed) {
        show();
        return;
    }
    new AfterRelease(pressed, context, std::move(show));
}

bool isLeaving(const QEvent* event)
{
    if (event->type() != QEvent::FocusOut)
        return false;
    const auto reason = static_cast<const QFocusEvent*>(event)->reason();
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

void clearMaskBox(QWidget* box, const QString& mask)
{
    auto* edit = qobject_cast<MaskEdBox*>(box);
    if (!edit)
        return;
    // The mask goes first, so that the box is emptied as plain text.
    edit->setInputMask(QString());
    edit->clear();
    edit->setMask(mask);
}

void wrapAtWidth(QLabel* label, int width)
{
    label->setMinimumWidth(width);
    label->setFixedHeight(label->heightForWidth(width));
    QSizePolicy policy = label->sizePolicy();
    policy.setHeightForWidth(false);
    label->setSizePolicy(policy);
}

int chartColumn(int tooth)
{
    // Tooth 16 gives quadrant 1, position 6 and column 2; tooth 26 gives column 13. The midline
    // lies between columns 7 and 8.
    const int quadrant = tooth / 10;
    const int position = tooth % 10;
    // Right side of the child (quadrants 1, 4, 5, 8) is drawn on the left.
    if (quadrant == 1 || quadrant == 4 || quadrant == 5 || quadrant == 8)
        return 8 - position;
    return 7 + position;
}

void setBackground(QWidget* box, int red, int green, int blue)
{
    box->setStyleSheet(QStringLiteral("background-color: rgb(%1, %2, %3);").arg(red).arg(green).arg(blue));
}

void showInPlaceOf(QWidget* shown, QWidget* other)
{
    other->hide();
    shown->show();
}

} // namespace VivirozWidgets

int VivirozWidgets::chartRow(int tooth)
{
    // Quadrants 3 and 4 fall to the default, the bottom row.
    switch (tooth / 10) {
    case 1:
    case 2:
        return 0;
    case 5:
    case 6:
        return 1;
    case 7:
    case 8:
        return 2;
    default:
        return 3;
    }
}
