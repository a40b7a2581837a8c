#include "shell/PeriodChoice.h"

#include "platform/Clock.h"
#include "platform/ThaiDate.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QWidget>

namespace {

// A year list opened with no year chosen shows this year, highlighted but
// not chosen, instead of its first entries years back: the user still
// chooses (Enter, a click) or leaves it (Escape) with nothing chosen.
// The list's highlight is what the drop-down lines up with the box and
// scrolls to; opening it with no choice takes the highlight away, and this
// puts it back on this year at once.
class YearListOpensAtThisYear : public QObject {
public:
    explicit YearListOpensAtThisYear(QComboBox* box)
        : QObject(box)
        , m_box(box)
    {
        QObject::connect(box->view()->selectionModel(), &QItemSelectionModel::currentChanged, this,
                         [this](const QModelIndex& now) {
                             if (!now.isValid())
                                 highlightThisYear();
                         });
        highlightThisYear();
    }

private:
    void highlightThisYear()
    {
        if (m_box->currentIndex() >= 0)
            return;
        const int row = m_box->findText(QString::number(Clock::today().year() + ThaiDate::kEraOffset));
        if (row < 0)
            return;
        QAbstractItemView* view = m_box->view();
        const QModelIndex item = m_box->model()->index(row, m_box->modelColumn(), m_box->rootModelIndex());
        view->selectionModel()->setCurrentIndex(item, QItemSelectionModel::ClearAndSelect);
        view->scrollTo(item, QAbstractItemView::PositionAtCenter);
    }

    QComboBox* m_box;
};

} // namespace

Period Period::ofMonth(int month, int gregorianYear)
{
    Period p;
    p.month = month;
    p.year = gregorianYear;
    p.first = QDate(gregorianYear, month, 1);
    p.last = p.first.addMonths(1).addDays(-1);
    return p;
}

Period Period::between(int startMonth, int startYear, int finishMonth, int finishYear)
{
    Period p = ofMonth(startMonth, startYear);
    p.range = true;
    p.last = QDate(finishYear, finishMonth, 1).addMonths(1).addDays(-1);
    return p;
}

QString Period::condition(const QString& column) const
{
    return QStringLiteral("%1 >= ? AND %1 < ?").arg(column);
}

QVariantList Period::params() const
{
    return {ThaiDate::toStorage(first), ThaiDate::toStorage(last.addDays(1))};
}

PeriodChoice::PeriodChoice(const Controls& controls)
    : m_c(controls)
{
    for (QComboBox* box : {m_c.startMonth, m_c.finishMonth})
        if (box) {
            box->clear();
            box->addItems(monthItems());
            box->setCurrentIndex(-1);
            box->setEditText(QString());
        }
    for (QComboBox* box : {m_c.startYear, m_c.finishYear})
        if (box) {
            box->clear();
            box->addItems(yearItems());
            box->setCurrentIndex(-1);
            box->setEditText(QString());
            new YearListOpensAtThisYear(box);
        }
    if (m_c.duration) {
        m_c.duration->setChecked(false);
        QObject::connect(m_c.duration, &QCheckBox::toggled, m_c.duration, [this](bool) { chkDuration_Click(); });
    }
    if (m_c.toTime)
        m_c.toTime->setHidden(true);
}

const QStringList& PeriodChoice::monthItems()
{
    static const QStringList items = [] {
        QStringList names = ThaiDate::monthNames();
        names[6] = QStringLiteral("กรกฏาคม");
        return names;
    }();
    return items;
}

QStringList PeriodChoice::yearItems()
{
    // Next year too, so that a period can be chosen ahead at the year's turn.
    const int last = Clock::today().year() + 543 + 1;
    QStringList years;
    for (int y = 2548; y <= last; ++y)
        years << QString::number(y);
    return years;
}

int PeriodChoice::monthOf(const QComboBox* box)
{
    if (!box)
        return 0;
    // An editable box keeps its old index while the user types: the text is
    // what counts, and it counts only as one of the twelve items.
    const int index = monthItems().indexOf(box->currentText());
    return index < 0 ? 0 : index + 1;
}

int PeriodChoice::yearOf(const QComboBox* box)
{
    if (!box)
        return 0;
    const QString text = box->currentText().trimmed();
    if (text.isEmpty() || text.size() > 4)
        return 0;
    for (const QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return 0;
    const int gregorian = text.toInt() - ThaiDate::kEraOffset;
    return gregorian >= 1 ? gregorian : 0;
}

bool PeriodChoice::isRange() const
{
    return m_c.duration && m_c.duration->isChecked();
}

bool PeriodChoice::finishEqualsStart() const
{
    const int m = startMonth();
    const int y = startYear();
    return m != 0 && y != 0 && finishMonth() == m && finishYear() == y;
}

QString PeriodChoice::missingChoice(const MissingTexts& texts) const
{
    if (startMonth() == 0)
        return texts.startMonth;
    if (startYear() == 0)
        return texts.startYear;
    if (isRange()) {
        if (finishMonth() == 0)
            return texts.finishMonth;
        if (finishYear() == 0)
            return texts.finishYear;
    }
    return {};
}

Period PeriodChoice::period() const
{
    if (isRange())
        return Period::between(startMonth(), startYear(), finishMonth(), finishYear());
    return Period::ofMonth(startMonth(), startYear());
}

void PeriodChoice::chkDuration_Click()
{
    if (m_c.toTime && m_c.duration)
        m_c.toTime->setHidden(!m_c.duration->isChecked());
}
