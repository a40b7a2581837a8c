#pragma once
#include <QString>

class QEvent;
class QLayout;
class QWidget;

// Small helpers the sealant window and its tabs share.
namespace VivirozWidgets {

// A focus-out that counts as leaving the box: not one caused by a message
// box or another window taking activation, nor by a popup.
bool isLeaving(const QEvent* event);

// Empties a masked ID or phone box and puts its mask back.
void clearMaskBox(QWidget* box, const QString& mask);

// The grid cell of a tooth on a chart drawn as the dentist faces the child.
int chartColumn(int tooth);
// The grid row of a tooth on the plan and services charts: upper
// permanent, upper primary, lower primary, lower permanent.
int chartRow(int tooth);

void setBackground(QWidget* box, int red, int green, int blue);

} // namespace VivirozWidgets
