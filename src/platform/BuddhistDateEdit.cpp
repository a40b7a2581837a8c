#include "platform/BuddhistDateEdit.h"

#include "platform/MessageBox.h"
#include "platform/RecordLimits.h"
#include "platform/ThaiDate.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolTip>
#include <QScopedValueRollback>
#include <QSignalBlocker>

namespace {

const QChar kSeparator = QLatin1Char('/');

bool isAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// No further digit could belong to the part: a day of two digits or one
// above 3, a month of two digits or one above 1, a year of four.
bool partFull(int section, const QString& typed)
{
    switch (section) {
    case 0:
        return typed.size() >= 2 || typed.at(0) > QLatin1Char('3');
    case 1:
        return typed.size() >= 2 || typed.at(0) > QLatin1Char('1');
    default:
        return typed.size() >= 4;
    }
}

// The part a caret position stands in, for the three parts of a text.
int partAt(const QStringList& parts, int position)
{
    if (position <= parts.at(0).size())
        return 0;
    if (position <= parts.at(0).size() + 1 + parts.at(1).size())
        return 1;
    return 2;
}

// A focus change that comes back: another window or a popup takes the
// keyboard for a while.
bool isReturn(const QFocusEvent* event)
{
    return event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason;
}

int partStart(const QStringList& parts, int section)
{
    int start = 0;
    for (int i = 0; i < section; ++i)
        start += parts.at(i).size() + 1;
    return start;
}

} // namespace

BuddhistDateEdit::BuddhistDateEdit(QWidget* parent)
    : QDateEdit(parent)
{
    setDisplayFormat(QStringLiteral("d/M/yyyy"));
    // Only dates the office's import takes: a date saved here is never the
    // reason a record is refused there.
    setMinimumDate(RecordLimits::earliestDate());
    setMaximumDate(RecordLimits::latestDate());
    // A click in the text starts typing afresh where it lands.
    lineEdit()->installEventFilter(this);
    // A date set from outside ends what was being typed.
    connect(this, &QDateTimeEdit::dateChanged, this, [this] {
        if (!m_writing)
            endTyping();
    });
}

QString BuddhistDateEdit::shiftYear(const QString& text, int offset)
{
    const int slash = text.lastIndexOf(kSeparator);
    if (slash < 0)
        return text;
    const QString year = text.mid(slash + 1);
    if (year.size() != 4)
        return text;
    for (QChar c : year)
        if (!c.isDigit())
            return text;
    const int shifted = year.toInt() + offset;
    if (shifted < 1000 || shifted > 9999)
        return text;
    return text.left(slash + 1) + QString::number(shifted);
}

QValidator::State BuddhistDateEdit::validate(QString& input, int& pos) const
{
    // What is typed stays as typed until it is a whole date.
    if (m_showingTyped)
        return QValidator::Intermediate;
    QString gregorian = shiftYear(input, -ThaiDate::kEraOffset);
    const QString before = gregorian;
    const QValidator::State state = QDateEdit::validate(gregorian, pos);
    if (gregorian != before)
        input = shiftYear(gregorian, ThaiDate::kEraOffset);
    return state;
}

void BuddhistDateEdit::fixup(QString& input) const
{
    QString gregorian = shiftYear(input, -ThaiDate::kEraOffset);
    QDateEdit::fixup(gregorian);
    input = shiftYear(gregorian, ThaiDate::kEraOffset);
}

QString BuddhistDateEdit::textFromDateTime(const QDateTime& dateTime) const
{
    return shiftYear(QDateEdit::textFromDateTime(dateTime), ThaiDate::kEraOffset);
}

QDateTime BuddhistDateEdit::dateTimeFromText(const QString& text) const
{
    return QDateEdit::dateTimeFromText(shiftYear(text, -ThaiDate::kEraOffset));
}

BuddhistDateEdit::TypedParts BuddhistDateEdit::readTyped(const QString& keys, int firstSection)
{
    TypedParts r;
    r.section = firstSection;
    for (QChar c : keys) {
        if (c == kSeparator) {
            if (r.movedOn) {
                r.movedOn = false;
            } else if (r.section < 2) {
                // Also past a part not typed: it keeps what it showed.
                ++r.section;
            } else if (!r.parts[2].isEmpty()) {
                r.overflow = true;
                return r;
            }
            continue;
        }
        r.movedOn = false;
        if (r.section == 2 && r.parts[2].size() >= 4) {
            r.overflow = true;
            return r;
        }
        r.parts[r.section] += c;
        if (r.section < 2 && partFull(r.section, r.parts[r.section])) {
            ++r.section;
            r.movedOn = true;
        }
    }
    return r;
}

void BuddhistDateEdit::endTyping()
{
    m_typing = false;
    m_unfinished = false;
    m_keys.clear();
}

void BuddhistDateEdit::leaveTyping()
{
    // A date left unfinished (a year typed in part or refused, the 31st of
    // a month without one) is no date: the box shows again the one it had
    // before the typing rather than a mix of typed and old parts.
    if (m_typing && m_unfinished) {
        const QScopedValueRollback<bool> writing(m_writing, true);
        setDate(m_dateBefore);
    }
    endTyping();
}

bool BuddhistDateEdit::typeKey(QChar key)
{
    QLineEdit* edit = lineEdit();
    if (!m_typing) {
        const QStringList parts = edit->text().split(kSeparator);
        if (parts.size() != 3)
            return false;
        m_before = {parts.at(0), parts.at(1), parts.at(2)};
        // Ctrl+A selects from the start, so typing then begins at the day.
        const int at = edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
        m_firstSection = partAt(parts, at);
        m_dateBefore = date();
        m_keys.clear();
        m_typing = true;
    }

    const QString keys = m_keys + key;
    TypedParts typed = readTyped(keys, m_firstSection);
    // More than the parts from there can take: a whole date, read from the day.
    if (typed.overflow && m_firstSection != 0)
        typed = readTyped(keys, 0);
    if (typed.overflow)
        return true; // no part left for the key: it is refused

    QStringList shown;
    for (int i = 0; i < 3; ++i)
        shown.append(typed.parts.at(i).isEmpty() ? m_before.at(i) : typed.parts.at(i));
    if (typed.parts.at(2).size() == 4 && !RecordLimits::isThaiYearInRange(typed.parts.at(2).toInt())) {
        refuseYear(shown.at(0), shown.at(1));
        return true;
    }
    m_keys = keys;

    const int day = shown.at(0).toInt();
    const int month = shown.at(1).toInt();
    const QDate date = shown.at(2).size() == 4
        ? QDate(shown.at(2).toInt() - ThaiDate::kEraOffset, month, day)
        : QDate();

    const QScopedValueRollback<bool> writing(m_writing, true);
    const bool complete = date.isValid() && date >= minimumDate() && date <= maximumDate();
    m_unfinished = !complete;
    // A date not yet whole (a year typed in part, the 31st before its
    // month) is shown as typed; the value follows once it is a date.
    const QSignalBlocker block(complete ? nullptr : edit);
    if (complete) {
        setDate(date);
    } else {
        const QScopedValueRollback<bool> asTyped(m_showingTyped, true);
        edit->setText(shown.join(kSeparator));
    }
    // The caret stays in the part being typed; a part just reached is
    // selected, as the next digit replaces it.
    const QStringList now = edit->text().split(kSeparator);
    if (now.size() == 3) {
        const int start = partStart(now, typed.section);
        const int length = int(now.at(typed.section).size());
        if (typed.parts.at(typed.section).isEmpty())
            edit->setSelection(start, length);
        else
            edit->setCursorPosition(start + length);
    }
    return true;
}

void BuddhistDateEdit::refuseYear(const QString& day, const QString& month)
{
    // The day and month stay; the year is typed again from an empty part.
    // Until it is, the box holds no new date, and leaving it brings back
    // the date it had before.
    m_before = {day, month, QString()};
    m_firstSection = 2;
    m_keys.clear();
    m_unfinished = true;
    {
        const QScopedValueRollback<bool> writing(m_writing, true);
        // The day and month typed may have made a date with the old year.
        setDate(m_dateBefore);
    }
    const auto showKept = [this, day, month] {
        const QScopedValueRollback<bool> writing(m_writing, true);
        const QScopedValueRollback<bool> asTyped(m_showingTyped, true);
        const QSignalBlocker block(lineEdit());
        lineEdit()->setText(day + kSeparator + month + kSeparator);
        lineEdit()->setCursorPosition(int(lineEdit()->text().size()));
    };
    showKept();
    QApplication::beep();
    Msg::box(yearRefusedMessage(), Msg::OKOnly | Msg::Critical, QStringLiteral("คำเตือน"));
    // The box shows its date again while the message has the keyboard.
    if (m_typing)
        showKept();
}

QString BuddhistDateEdit::yearRefusedMessage()
{
    return QStringLiteral("ปี พ.ศ. ต้องอยู่ระหว่าง %1 ถึง %2 กรุณากรอกปีเป็นพุทธศักราช เช่น 2554")
        .arg(RecordLimits::kEarliestThaiYear)
        .arg(RecordLimits::kLatestThaiYear);
}

QString BuddhistDateEdit::typingHint()
{
    return QStringLiteral("กรอกวันที่เป็นตัวเลข วัน/เดือน/ปี พ.ศ. เช่น 1/6/2554");
}

QString BuddhistDateEdit::hint() const
{
    return toolTip().isEmpty() ? typingHint() : toolTip();
}

void BuddhistDateEdit::refuse(const QString& text)
{
    QApplication::beep();
    QToolTip::showText(mapToGlobal(QPoint(0, height())), hint(), this);
    emit keyRefused(text);
}

bool BuddhistDateEdit::focusNextPrevChild(bool next)
{
    // Tab leaves the box rather than stepping through its parts, so that a
    // user who tabs past a date does not type the next value into it.
    leaveTyping();
    return QWidget::focusNextPrevChild(next);
}

void BuddhistDateEdit::movePart(int step)
{
    endTyping();
    QLineEdit* edit = lineEdit();
    const QStringList parts = edit->text().split(kSeparator);
    if (parts.size() != 3)
        return;
    const int at = edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
    const int section = qBound(0, partAt(parts, at) + step, 2);
    edit->setSelection(partStart(parts, section), int(parts.at(section).size()));
}

void BuddhistDateEdit::keyPressEvent(QKeyEvent* event)
{
    const QString text = event->text();
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    const bool plain = !(modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    if (plain && !isReadOnly() && text.size() == 1 && (isAsciiDigit(text.at(0)) || text.at(0) == kSeparator)
        && typeKey(text.at(0))) {
        event->accept();
        return;
    }
    if (modifiers == Qt::NoModifier && (event->key() == Qt::Key_Left || event->key() == Qt::Key_Right)) {
        movePart(event->key() == Qt::Key_Left ? -1 : 1);
        event->accept();
        return;
    }
    // A character that no date holds is not dropped without a sign.
    if (plain && !isReadOnly() && !text.isEmpty() && text.at(0).isPrint() && !isAsciiDigit(text.at(0))
        && text.at(0) != kSeparator) {
        refuse(text);
        event->accept();
        return;
    }
    endTyping();
    QDateEdit::keyPressEvent(event);
}

void BuddhistDateEdit::focusInEvent(QFocusEvent* event)
{
    // Back from a message box or a popup, typing goes on where it was.
    if (!isReturn(event))
        endTyping();
    QDateEdit::focusInEvent(event);
}

void BuddhistDateEdit::focusOutEvent(QFocusEvent* event)
{
    // A message box or a popup taking the keyboard for a moment is no leave.
    if (isReturn(event)) {
        QDateEdit::focusOutEvent(event);
        return;
    }
    leaveTyping();
    QDateEdit::focusOutEvent(event);
}

void BuddhistDateEdit::mousePressEvent(QMouseEvent* event)
{
    endTyping();
    QDateEdit::mousePressEvent(event);
}

bool BuddhistDateEdit::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == lineEdit() && event->type() == QEvent::MouseButtonPress)
        endTyping();
    return QDateEdit::eventFilter(watched, event);
}
