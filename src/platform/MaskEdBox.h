#pragma once
#include <QLineEdit>

// The masked edit box for citizen IDs ("#-####-#####-##-#") and phone
// numbers ("#-####-####"), blank as the prompt character. maskText() is
// every position of the box, blanks kept, so that the windows can take the
// digits from fixed positions. Enter is reported even while incomplete, so
// that Enter moves on from a half-typed ID too.
class MaskEdBox : public QLineEdit {
    Q_OBJECT
public:
    static QString citizenIdMask() { return QStringLiteral("#-####-#####-##-#"); }
    static QString phoneMask() { return QStringLiteral("#-####-####"); }

    explicit MaskEdBox(QWidget* parent = nullptr);

    // The mask as the windows write it, '#' for a digit position.
    void setMask(const QString& mask);
    QString mask() const { return m_mask; }

    // Full text with blanks at unfilled digit positions.
    QString maskText() const;
    // Puts a stored text in: its digits fill the digit positions in order.
    void setMaskText(const QString& text);
    // Only the digits typed, in order.
    QString digits() const;
    void clearDigits();

    // For a citizen-ID box: the 13 digits taken from their positions of the
    // text, and whether the trimmed text is shorter than 13 characters.
    static QString citizenIdDigits(const QString& maskText);

signals:
    void enterPressed();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    // A click into a box that holds no digit puts the caret at its start:
    // typed from the middle of the mask, the first digits would fill the
    // last places and the rest would be lost.
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void caretToStartWhenEmpty();

    QString m_mask;
};
