#include "shell/FileSeparatorGuard.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QToolTip>
#include <QValidator>

#include <utility>

namespace FileSeparatorGuard {
namespace {

// Takes one separator out of whatever reaches the box and leaves the rest
// to the box's own validator, if it had one.
class SeparatorValidator : public QValidator {
public:
    SeparatorValidator(QLineEdit* box, const QValidator* inner, QChar refused, QString hint)
        : QValidator(box)
        , m_box(box)
        , m_inner(inner)
        , m_refused(refused)
        , m_hint(std::move(hint))
    {
    }

    State validate(QString& input, int& pos) const override
    {
        if (input.contains(m_refused)) {
            const int before = int(input.left(pos).count(m_refused));
            input.remove(m_refused);
            pos -= before;
            tell();
        }
        return m_inner ? m_inner->validate(input, pos) : Acceptable;
    }

    void fixup(QString& input) const override
    {
        input.remove(m_refused);
        if (m_inner)
            m_inner->fixup(input);
    }

    // Whether this validator, or one it leaves the rest to, refuses c.
    bool refuses(QChar c) const
    {
        if (c == m_refused)
            return true;
        const auto* inner = dynamic_cast<const SeparatorValidator*>(m_inner.data());
        return inner && inner->refuses(c);
    }

private:
    void tell() const
    {
        if (!m_box)
            return;
        QLineEdit* box = m_box;
        QToolTip::showText(box->mapToGlobal(QPoint(0, box->height())), m_hint, box);
    }

    QPointer<QLineEdit> m_box;
    QPointer<const QValidator> m_inner;
    QChar m_refused;
    QString m_hint;
};

bool alreadyGuarded(const QLineEdit* box, QChar c)
{
    const auto* guard = dynamic_cast<const SeparatorValidator*>(box->validator());
    return guard && guard->refuses(c);
}

void refuse(QLineEdit* box, QChar c, const QString& hint)
{
    if (!box || alreadyGuarded(box, c))
        return;
    box->setValidator(new SeparatorValidator(box, box->validator(), c, hint));
}

} // namespace

QString hint()
{
    return QStringLiteral("ไม่สามารถใช้เครื่องหมาย @ ได้ เนื่องจากเป็นเครื่องหมายคั่นข้อมูลในแฟ้มส่งออก ระบบจึงไม่รับเครื่องหมายนี้");
}

QString headerHint()
{
    return QStringLiteral("ไม่สามารถใช้เครื่องหมาย | ได้ เนื่องจากเป็นเครื่องหมายคั่นข้อมูลในแฟ้มส่งออก ระบบจึงไม่รับเครื่องหมายนี้");
}

void guard(QLineEdit* box)
{
    refuse(box, QChar(separator), hint());
}

void guardHeaderName(QLineEdit* box)
{
    refuse(box, QChar(headerSeparator), headerHint());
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
