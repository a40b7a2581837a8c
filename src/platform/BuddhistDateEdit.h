#pragma once
#include <QDateEdit>

// Date entry that shows and takes Buddhist-era years ("4/5/2554"); Qt has
// no Buddhist calendar of its own. The value is the ordinary QDate.
class BuddhistDateEdit : public QDateEdit {
    Q_OBJECT
public:
    explicit BuddhistDateEdit(QWidget* parent = nullptr);

protected:
    QString textFromDateTime(const QDateTime& dateTime) const override;
    QDateTime dateTimeFromText(const QString& text) const override;
    QValidator::State validate(QString& input, int& pos) const override;
    void fixup(QString& input) const override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // Takes the typed text as the value, or shows the value again.
    void commitText();
};
