#pragma once
#include <QDateEdit>

// Date entry that shows and takes Buddhist-era years ("1/6/2549" is
// 1 June 2006), whatever the machine's locale. Qt has no Buddhist
// calendar, so the year is shifted between the text and the value: the
// value stays an ordinary Gregorian QDate.
class BuddhistDateEdit : public QDateEdit {
    Q_OBJECT
public:
    explicit BuddhistDateEdit(QWidget* parent = nullptr);

    QValidator::State validate(QString& input, int& pos) const override;
    void fixup(QString& input) const override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    QString textFromDateTime(const QDateTime& dateTime) const override;
    QDateTime dateTimeFromText(const QString& text) const override;

private:
    // Rewrites the year of a "d/M/yyyy" text between the eras; a year not
    // yet typed in full is left as it is.
    static QString shiftYear(const QString& text, int offset);

    // A full day or month moves on by itself; the slash typed after it
    // must not skip the next part too.
    bool m_movedOn = false;
};
