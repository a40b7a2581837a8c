#include "shell/FileSeparatorGuard.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QToolTip>
#include <QValidator>

namespace FileSeparatorGuard {
namespace {

// Takes the separator out of whatever reaches the box and leaves the rest
// to the box's own validator, if it had one.
class SeparatorValidator : public QValidator {
public:
    SeparatorValidator(QLineEdit* box, const QValidator* inner)
        : QValidator(box)
        , m_box(box)
        , m_inner(inner)
    {
    }

    State validate(QString& input, int& pos) const override
    {
        if (input.contains(QChar(separator))) {
            const int before = int(input.left(pos).count(QChar(separator)));
            input.remove(QChar(separator));
            pos -= before;
            tell();
        }
        return m_inner ? m_inner->validate(input, pos) : Acceptable;
    }

    void fixup(QString& input) const override
    {
        input.remove(QChar(separator));
        if (m_inner)
            m_inner->fixup(input);
    }

private:
    void tell() const
    {
        if (!m_box)
            return;
        QLineEdit* box = m_box;
        QToolTip::showText(box->mapToGlobal(QPoint(0, box->height())), hint(), box);
    }

    QPointer<QLineEdit> m_box;
    QPointer<const QValidator> m_inner;
};

bool alreadyGuarded(const QLineEdit* box)
{
    return dynamic_cast<const SeparatorValidator*>(box->validator()) != nullptr;
}

} // namespace

QString hint()
{
    return QStringLiteral("ไม่สามารถใช้เครื่องหมาย @ ได้ เนื่องจากเป็นเครื่องหมายคั่นข้อมูลในแฟ้มส่งออก ระบบจึงไม่รับเครื่องหมายนี้");
}

void guard(QLineEdit* box)
{
    if (!box || alreadyGuarded(box))
        return;
    box->setValidator(new SeparatorValidator(box, box->validator()));
}

void guard(QComboBox* box)
{
    if (box && box->isEditable())
        guard(box->lineEdit());
}

void guardAll(QWidget* window)
{
    for (QLineEdit* box : window->findChildren<QLineEdit*>()) {
        // A masked box takes digits only; a spin box's or a date box's
        // line is its own; a combo box's line is guarded as the combo's.
        if (!box->inputMask().isEmpty() || box->isReadOnly())
            continue;
        if (qobject_cast<QAbstractSpinBox*>(box->parentWidget()) || qobject_cast<QComboBox*>(box->parentWidget()))
            continue;
        guard(box);
    }
    for (QComboBox* box : window->findChildren<QComboBox*>())
        guard(box);
}

} // namespace FileSeparatorGuard
