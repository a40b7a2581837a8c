/*
 * Completes typed text from the list of an editable combo box. A key press is first noted in
 * m_lastKeyDeleted, by keyPressEvent or by the filter on the line edit; the text change that
 * follows reaches onTextChanged, which asks findTypeAhead for an item and writes it into the box
 * with the untyped rest highlighted.
 */
#include "shell/ComboTypeAhead.h"

#include <QKeyEvent>
#include <QLineEdit>

ComboTypeAhead::ComboTypeAhead(QWidget* parent)
    : QComboBox(parent)
{
    // Comes first because a box that is not editable has no line edit to install the filter on.
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    // Qt's own completer would fight the rule below.
    setCompleter(nullptr);
    // Keys typed straight into the line edit do not pass keyPressEvent.
    lineEdit()->installEventFilter(this);
    connect(this, &QComboBox::editTextChanged, this, &ComboTypeAhead::onTextChanged);
}

int ComboTypeAhead::findTypeAhead(const QString& typed) const
{
    // Any item starts with an empty text, so without this an emptied box would fill itself again.
    if (typed.isEmpty() || count() == 0)
        return -1;
    // With "Ann", "Bob", "Anna" and "ann" typed, this returns 0; the prefix search alone starts at
    // "Bob" and returns 2.
    if (m_exactMatchFirst)
        for (int i = 0; i < count(); ++i)
            if (itemText(i).compare(typed, Qt::CaseInsensitive) == 0)
                return i;
    for (int i = 1; i < count(); ++i)
        if (itemText(i).startsWith(typed, Qt::CaseInsensitive))
            return i;
    return itemText(0).startsWith(typed, Qt::CaseInsensitive) ? 0 : -1;
}

void ComboTypeAhead::completeNow()
{
    // The flag is lifted for one call and put back, so deletionFlag still tells of the user's last
    // key.
    const bool saved = m_lastKeyDeleted;
    m_lastKeyDeleted = false;
    onTextChanged(currentText());
    m_lastKeyDeleted = saved;
}

void ComboTypeAhead::noteKey(const QKeyEvent* event)
{
    if (m_skipAfterDeletion)
        m_lastKeyDeleted = event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace;
}

void ComboTypeAhead::keyPressEvent(QKeyEvent* event)
{
    // Noted before the base class handles the key, since that changes the text and onTextChanged
    // then reads the flag.
    noteKey(event);
    QComboBox::keyPressEvent(event);
}

bool ComboTypeAhead::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == lineEdit() && event->type() == QEvent::KeyPress)
        noteKey(static_cast<QKeyEvent*>(event));
    return QComboBox::eventFilter(watched, event);
}

void ComboTypeAhead::onTextChanged(const QString& text)
{
    // setCurrentIndex and setText below change the text themselves and would call this method
    // again.
    if (m_completing || m_lastKeyDeleted)
        return;
    QLineEdit* edit = lineEdit();
    if (!edit)
        return;
    // Read before the item is written, which moves the caret.
    const int caret = edit->cursorPosition();
    const int index = findTypeAhead(text);
    if (index < 0)
        return;
    m_completing = true;
    setCurrentIndex(index);
    const QString full = itemText(index);
    edit->setText(full);
    const int start = qMin(caret, int(full.size()));
    // The negative length selects backwards and leaves the caret after the typed part. For "An"
    // and "Anna" it is setSelection(4, -2): "na" is highlighted and the next key replaces it.
    edit->setSelection(full.size(), start - int(full.size()));
    m_completing = false;
}
