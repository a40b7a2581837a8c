#pragma once

class QWidget;

// A text a window stores goes into the exchange files, and the office
// takes no longer text than a file's column carries. Every free-text box
// and editable combo box of a window that sets no length of its own takes
// no more than that, so that the unit never stores what the office would
// refuse. Masked, date, spin and read-only boxes are left as they are.
namespace TextBoxLimits {

void limitAll(QWidget* window);

} // namespace TextBoxLimits
