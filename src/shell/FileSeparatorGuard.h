#pragma once
#include <QString>

class QComboBox;
class QLineEdit;
class QWidget;

// The exchange files (D1-D4, F1-F3) end every field with "@", and the
// export leaves an "@" inside a value out. A box whose value goes into a
// file therefore refuses the character at entry, typed or pasted, and says
// why beside the box, so that the unit and the office hold the same text.
namespace FileSeparatorGuard {

// The character the files separate their fields with.
inline constexpr char16_t separator = u'@';

// What the box says when it refuses the character.
QString hint();

// The first line of every file parts the installation's names (the unit,
// the province, the person responsible) with "||", and the export leaves
// a "|" inside a name out. A box whose value goes into it refuses "|" at
// entry in the same way.
inline constexpr char16_t headerSeparator = u'|';
QString headerHint();
void guardHeaderName(QLineEdit* box);

// One box, or an editable combo box's text. A validator the box already
// has keeps judging what remains.
void guard(QLineEdit* box);
void guard(QComboBox* box);

// Every free-text box and editable combo box of a window: masked boxes,
// date boxes, spin boxes and read-only boxes are left as they are.
void guardAll(QWidget* window);

} // namespace FileSeparatorGuard
