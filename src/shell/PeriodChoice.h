#pragma once
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantList>

class QCheckBox;
class QComboBox;
class QWidget;

// A month, or a range of whole months, chosen by Thai month name and
// Buddhist-era year. Days run from `first` to `last` inclusive; the query
// condition is the half-open range [first, day after last) on ISO text, so
// that a stored value with a time of day on the last day still falls in,
// and an index on the date column can serve it.
struct Period {
    bool range = false;
    int month = 0; // start month 1..12
    int year = 0;  // start year, Gregorian
    QDate first;
    QDate last;

    static Period ofMonth(int month, int gregorianYear);
    static Period between(int startMonth, int startYear, int finishMonth, int finishYear);

    // "<column> >= ? AND <column> < ?"
    QString condition(const QString& column) const;
    // The two bound values of condition(): the first day, the day after the last.
    QVariantList params() const;
};

// The period controls every review window carries: start month and year,
// the range box "เลือกเป็นช่วง" and, in the frame it shows, the finish month
// and year. Fills the lists (nothing chosen), keeps the frame's visibility in
// step with the box (the finish choice stays while hidden) and reads the
// choice. A typed text counts only when it equals an item (month) or is a
// number (year); anything else reads as no choice.
class PeriodChoice {
public:
    struct Controls {
        QComboBox* startMonth = nullptr;
        QComboBox* startYear = nullptr;
        QCheckBox* duration = nullptr; // may be null (windows without a range)
        QWidget* toTime = nullptr;
        QComboBox* finishMonth = nullptr;
        QComboBox* finishYear = nullptr;
    };

    explicit PeriodChoice(const Controls& controls);
    PeriodChoice(const PeriodChoice&) = delete;
    PeriodChoice& operator=(const PeriodChoice&) = delete;

    // "มกราคม" .. "ธันวาคม", July spelled "กรกฏาคม" as the lists show it.
    static const QStringList& monthItems();
    // "2548" through the current Buddhist-era year plus one, by the program's clock.
    static QStringList yearItems();

    // 1..12, or 0 when the box holds no month.
    static int monthOf(const QComboBox* box);
    // The Gregorian year, or 0 when the box holds no year.
    static int yearOf(const QComboBox* box);

    bool isRange() const;
    int startMonth() const { return monthOf(m_c.startMonth); }
    int startYear() const { return yearOf(m_c.startYear); }
    int finishMonth() const { return monthOf(m_c.finishMonth); }
    int finishYear() const { return yearOf(m_c.finishYear); }
    // The finish boxes name the same month and year as the start boxes
    // (both chosen), whether or not the range box is ticked.
    bool finishEqualsStart() const;
    // What each window says of a box left without a choice.
    struct MissingTexts {
        QString startMonth, startYear, finishMonth, finishYear;
    };
    // The text of the first box without a choice (the finish boxes only in a
    // range), or an empty text when every needed box holds one.
    QString missingChoice(const MissingTexts& texts) const;
    // The chosen period; call only when the needed boxes hold a choice.
    Period period() const;

    // chkDuration_Click: the finish frame shows while the box is ticked.
    void chkDuration_Click();

    const Controls& controls() const { return m_c; }

private:
    Controls m_c;
};
