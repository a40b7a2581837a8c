#pragma once
#include <QDateEdit>

#include <array>

// Date entry that shows and takes Buddhist-era years ("1/6/2549" is
// 1 June 2006), whatever the machine's locale. Qt has no Buddhist
// calendar, so the year is shifted between the text and the value: the
// value stays an ordinary Gregorian QDate.
//
// Digits and "/" are read by the box itself rather than by Qt's section
// editing, which keeps an old day or mixes the parts when typing starts
// after a click or Ctrl+A: the keys typed since the box was entered,
// clicked or moved in fill the day, the month and the year in turn from
// the part where typing began, and a whole date typed in any part is read
// from the day.
//
// The box is one Tab stop: Tab and Shift+Tab leave it, Left/Right and "/"
// move between its parts. A key that cannot go into a date (a letter, a
// blank) is refused where the user sees it: the box keeps its date, the
// program beeps and the box's hint shows under it. A year outside the years
// a record may carry is refused with a message, and only the year is typed
// again.
class BuddhistDateEdit : public QDateEdit {
    Q_OBJECT
public:
    explicit BuddhistDateEdit(QWidget* parent = nullptr);

    QValidator::State validate(QString& input, int& pos) const override;
    void fixup(QString& input) const override;

    // What the keys typed so far put into the day, month and year ("" for
    // a part they did not reach), and the part the next digit goes into.
    struct TypedParts {
        std::array<QString, 3> parts;
        int section = 0;
        // The last digit filled its part and moved on: a "/" right after
        // it does not skip the next part too.
        bool movedOn = false;
        // A key found no part left to go into.
        bool overflow = false;
    };
    // Reads typed digits and "/" from a part (0 day, 1 month, 2 year); a
    // part moves on once no further digit could belong to it.
    static TypedParts readTyped(const QString& keys, int firstSection);

    // What a refused key shows: the box's tool tip, or the way a date is typed.
    QString hint() const;
    static QString typingHint();
    // The message of a year typed outside the years a record may carry.
    static QString yearRefusedMessage();

signals:
    // A typed character was refused (shown to the user as the hint).
    void keyRefused(const QString& text);

protected:
    bool focusNextPrevChild(bool next) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    QString textFromDateTime(const QDateTime& dateTime) const override;
    QDateTime dateTimeFromText(const QString& text) const override;

private:
    // Rewrites the year of a "d/M/yyyy" text between the eras; a year not
    // yet typed in full is left as it is.
    static QString shiftYear(const QString& text, int offset);

    // Puts one typed digit or "/" into the date; false when the text is not
    // a date of three parts and Qt's own editing must take the key.
    bool typeKey(QChar key);
    void endTyping();
    // Leaving the box: an unfinished date gives way to the date before.
    void leaveTyping();
    // Selects the part before or after the one the caret stands in.
    void movePart(int step);
    void refuse(const QString& text);
    // A whole year outside the range: the message, and the year to type again.
    void refuseYear(const QString& day, const QString& month);

    // The keys typed since typing began, the part they began in and the
    // three parts the text showed then.
    QString m_keys;
    int m_firstSection = 0;
    std::array<QString, 3> m_before;
    bool m_typing = false;
    // The date before typing began, and whether what is typed is not yet
    // a whole date.
    QDate m_dateBefore;
    bool m_unfinished = false;
    // Set while the box itself writes its text, so that the change is not
    // taken for one made from outside.
    bool m_writing = false;
    // Set while a date not yet whole is shown as typed.
    bool m_showingTyped = false;
};
