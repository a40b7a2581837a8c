#pragma once
#include <QComboBox>

// An editable combo box whose typing completes itself from its list: on
// every change of the text it selects the first item that begins with the
// typed text (ignoring case), searching from the second item to the end and
// trying the first item last, and highlights the untyped rest. Right after
// Delete or Backspace the text is left as the user made it.
class ComboTypeAhead : public QComboBox {
    Q_OBJECT
public:
    explicit ComboTypeAhead(QWidget* parent = nullptr);

    // Off: the completion runs after Delete and Backspace as well, so that
    // erasing the highlighted rest of an item brings it straight back.
    void setSkipAfterDeletion(bool skip) { m_skipAfterDeletion = skip; }
    // An item equal to the typed text (ignoring case) wins before the prefix
    // search, so that "Ann" can be chosen when "Anna" follows it.
    void setExactMatchFirst(bool exact) { m_exactMatchFirst = exact; }

    // The index the rule picks for a text, or -1.
    int findTypeAhead(const QString& typed) const;

    // Runs the completion once more on the current text, as a window's OK
    // button does before it reads the box.
    void completeNow();

    // "1" right after Delete or Backspace, "0" after any other key.
    QString deletionFlag() const { return m_lastKeyDeleted ? QStringLiteral("1") : QStringLiteral("0"); }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void onTextChanged(const QString& text);
    void noteKey(const QKeyEvent* event);

    bool m_skipAfterDeletion = true;
    bool m_exactMatchFirst = false;
    bool m_lastKeyDeleted = false;
    bool m_completing = false;
};
