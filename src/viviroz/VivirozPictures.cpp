/*
 * Paints the molar and tick pictures at run time. Both molar pictures share one outline and one
 * canvas size and differ in colours and in the cross on the marked one, so they line up exactly
 * when one replaces or covers the other.
 */
#include "viviroz/VivirozPictures.h"

#include <QPainter>
#include <QPainterPath>

namespace VivirozPictures {
namespace {

QPainterPath crown()
{
    // The coordinates assume the 36 by 36 canvas. The shape mirrors around x = 18 and spans x from
    // 6 to 30, with the root tips at y = 34.
    QPainterPath p;
    p.moveTo(6, 12);
    p.cubicTo(6, 2, 14, 4, 18, 8);
    p.cubicTo(22, 4, 30, 2, 30, 12);
    p.cubicTo(30, 22, 28, 26, 26, 34);
    p.lineTo(22, 24);
    p.lineTo(14, 24);
    p.lineTo(10, 34);
    p.cubicTo(8, 26, 6, 22, 6, 12);
    p.closeSubpath();
    return p;
}

QPixmap canvas()
{
    QPixmap pm(36, 36);
    // A new pixmap's content is undefined until it is filled.
    pm.fill(Qt::transparent);
    return pm;
}

} // namespace

QPixmap molar()
{
    QPixmap pm = canvas();
    QPainter g(&pm);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(QColor(90, 90, 90), 1.5));
    g.setBrush(Qt::white);
    g.drawPath(crown());
    return pm;
}

QPixmap markedMolar()
{
    QPixmap pm = canvas();
    QPainter g(&pm);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(QColor(0, 70, 200), 1.5));
    g.setBrush(QColor(120, 170, 255));
    g.drawPath(crown());
    g.setPen(QPen(QColor(0, 40, 140), 2));
    // The cross is centred on x = 18 and stays inside the crown.
    g.drawLine(QPointF(12, 13), QPointF(24, 13));
    g.drawLine(QPointF(18, 9), QPointF(18, 19));
    return pm;
}

QPixmap tick()
{
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter g(&pm);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(QColor(0, 150, 0), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    g.drawPolyline(QPolygonF({QPointF(2, 8), QPointF(6, 13), QPointF(14, 3)}));
    return pm;
}

} // namespace VivirozPictures
