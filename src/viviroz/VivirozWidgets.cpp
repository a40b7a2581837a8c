#include "viviroz/VivirozWidgets.h"

#include "platform/MaskEdBox.h"

#include <QFocusEvent>
#include <QWidget>

namespace VivirozWidgets {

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
    edit->setInputMask(QString());
    edit->clear();
    edit->setMask(mask);
}

int chartColumn(int tooth)
{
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

} // namespace VivirozWidgets

int VivirozWidgets::chartRow(int tooth)
{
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
