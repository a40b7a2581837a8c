#include "shell/TextBoxLimits.h"

#include "platform/RecordLimits.h"

#include <QAbstractSpinBox>
#include <QLineEdit>

namespace TextBoxLimits {
namespace {

// What a QLineEdit takes when nobody set its length.
constexpr int kUnset = 32767;

} // namespace

void limitAll(QWidget* window)
{
    // A combo box's text is its own line edit, a child of the combo.
    for (QLineEdit* box : window->findChildren<QLineEdit*>()) {
        if (!box->inputMask().isEmpty() || box->isReadOnly() || qobject_cast<QAbstractSpinBox*>(box->parentWidget()))
            continue;
        if (box->maxLength() == kUnset)
            box->setMaxLength(RecordLimits::kLongestText);
    }
}

} // namespace TextBoxLimits
