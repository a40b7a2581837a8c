#include "exchange/ImportFileName.h"

#include "exchange/ElderlyExport.h"
#include "exchange/ImportConverters.h"
#include "exchange/SchoolExport.h"

#include <QCryptographicHash>
#include <QDate>
#include <QRegularExpression>
#include <QVector>

#include <span>

namespace exchange {

namespace {

// The writers of the seven kinds, each with the tag it ends its header in.
std::span<const FileKind* const> writers()
{
    static const FileKind* const all[] = {&schoolKindD1(), &schoolKindD2(), &schoolKindD3(), &schoolKindD4(),
                                          &elderlyKindF1(), &elderlyKindF2Unit(), &elderlyKindF3()};
    return all;
}

// Whether the header ends in the tag its kind's writer ends it with (the
// header's first two characters name the kind). An earlier build began a
// D4 file's header "D3".
bool endsInItsKindsTag(QStringView header, QStringView& tag)
{
    const QStringView kind = header.first(qMin<qsizetype>(2, header.size()));
    for (const FileKind* w : writers()) {
        const bool ofKind = kind == w->headerKind || (kind == u"D3" && w == &schoolKindD4());
        if (ofKind && header.endsWith(w->headerTag)) {
            tag = w->headerTag;
            return true;
        }
    }
    return false;
}

// A blank the line may carry after the tag is no part of it.
QStringView withoutTrailingBlanks(QStringView header)
{
    while (!header.isEmpty() && header.back() == u' ')
        header.chop(1);
    return header;
}

// The run day right before the tag that ends the header; empty where
// there is none.
QString runDayBefore(QStringView header, QStringView tag)
{
    const qsizetype end = header.size() - tag.size();
    if (end < 10)
        return {};
    const QStringView day = header.sliced(end - 8, 8);
    if (!allDigits(day) || header.sliced(end - 10, 2) != u"||"
        || !QDate::fromString(day.toString(), QStringLiteral("yyyyMMdd")).isValid())
        return {};
    // Five values come before the day, each ended by "||" (a "|" inside a
    // name only adds to them): a header with fewer lost some of them.
    if (header.first(end - 8).count(u"||") < 5)
        return {};
    return day.toString();
}

} // namespace

QString headerRunDay(QStringView header)
{
    header = withoutTrailingBlanks(header);
    QStringView tag;
    if (!endsInItsKindsTag(header, tag))
        return {};
    return runDayBefore(header, tag);
}

QString kindOfFileName(const QString& fileName)
{
    const QString kind = fileName.right(2);
    for (const FileKind* w : writers())
        if (w->headerKind == kind)
            return kind;
    return {};
}

QString headerOfAnotherKind(QStringView header, const QString& fileName)
{
    const QString named = kindOfFileName(fileName);
    if (named.isEmpty())
        return {};
    header = withoutTrailingBlanks(header);
    const FileKind* found = nullptr;
    for (const FileKind* w : writers()) {
        if (!header.endsWith(w->headerTag))
            continue;
        // The name's own tag: the header is of the name's kind (a D4
        // header begun "D3" too), or cut inside it, as any other.
        if (w->headerKind == named)
            return {};
        if (runDayBefore(header, w->headerTag).isEmpty())
            continue;
        const bool ofProgramme = w->headerKind.front() == header.front();
        if (!found || (ofProgramme && found->headerKind.front() != header.front()))
            found = w;
    }
    return found ? found->headerKind : QString();
}

namespace {

// The place of a file under its name as the unit wrote it: it was the
// latest of its name when it was mailed, but a later run of that name may
// set it aside since, so it orders against no other place.
const QString kPlain = QStringLiteral("9999");
// A time that cannot be read (an earlier build's too).
const QString kNoTime = QStringLiteral("0000");

// A name without the place a unit gave it when it set the file aside
// ("_1") and without its kind (the last two characters).
QString nameStem(const QString& fileName)
{
    QString stem = fileName.left(qMax<qsizetype>(0, fileName.size() - 2));
    static const QRegularExpression setAsideTail(QStringLiteral("_\\d{1,4}$"));
    stem.remove(setAsideTail);
    return stem;
}

// An unpadded hour and minute ("930", "1430", "95"); -1 where they cannot
// be read. Three digits read two ways ("115": 1:15 or 11:05); the two-digit
// hour is taken then, as runs are made by day.
int hourMinute(QStringView rest)
{
    const auto valid = [](int h, int m) { return h <= 23 && m <= 59; };
    int hour = -1;
    int minute = -1;
    if (rest.size() == 2) {
        hour = rest.left(1).toInt();
        minute = rest.mid(1).toInt();
    } else if (rest.size() == 4) {
        hour = rest.left(2).toInt();
        minute = rest.mid(2).toInt();
    } else if (rest.size() == 3) {
        const int twoDigitHour = rest.left(2).toInt();
        const int oneDigitMinute = rest.mid(2).toInt();
        const int twoDigitMinute = rest.mid(1).toInt();
        if (twoDigitHour >= 10 && valid(twoDigitHour, oneDigitMinute)) {
            hour = twoDigitHour;
            minute = oneDigitMinute;
        } else if (twoDigitMinute >= 10) {
            hour = rest.left(1).toInt();
            minute = twoDigitMinute;
        }
    }
    return hour >= 0 && valid(hour, minute) ? hour * 100 + minute : -1;
}

// The hour and minute ("HHmm") a school file's name carries at its end,
// after a year and the run day's month and day: a unit's names write them
// unpadded after the export date's year (which may be the year before the
// run day), the office's national names pad month and day. kNoTime where
// no reading fits, or where two readings differ.
QString nameTime(const QString& fileName, const QDate& day)
{
    const QString stem = nameStem(fileName);
    const QString monthDays[] = {QString::number(day.month()) + QString::number(day.day()),
                                 day.toString(QStringLiteral("MMdd"))};
    int found = -1;
    for (const QString& md : monthDays)
        for (qsizetype t = 2; t <= 4; ++t) {
            const qsizetype at = stem.size() - t - md.size();
            if (at < 4 || QStringView(stem).mid(at, md.size()) != md || !allDigits(QStringView(stem).right(t)))
                continue;
            const QStringView year = QStringView(stem).mid(at - 4, 4);
            // The export date's year, near the run day's whatever it is.
            if (!allDigits(year) || qAbs(year.toInt() - day.year()) > 10)
                continue;
            const int time = hourMinute(QStringView(stem).right(t));
            if (time < 0)
                continue;
            if (found >= 0 && found != time)
                return kNoTime;
            found = time;
        }
    // 0:00 reads as no time: an earlier build wrote that for none.
    if (found <= 0)
        return kNoTime;
    return QStringLiteral("%1").arg(found, 4, 10, QLatin1Char('0'));
}

// A day as a file's name carries it: a year, then month and day unpadded
// ("2011" "5" "4") or, in the office's national names, padded ("05" "04").
struct NameDay {
    int year = 0;
    int month = 0;
    int day = 0;
    bool padded = false; // two digits each: may be a national name's
};

// How many digits end the text.
qsizetype trailingDigits(QStringView text)
{
    qsizetype n = 0;
    while (n < text.size() && text.at(text.size() - 1 - n) >= u'0' && text.at(text.size() - 1 - n) <= u'9')
        ++n;
    return n;
}

// Every way the digits that end a name's stem read as a year near the given
// one, a month and a day (in a school file's name before an hour and minute).
QVector<NameDay> nameDays(QStringView stem, bool withTime, int nearYear)
{
    QVector<NameDay> out;
    const qsizetype digits = trailingDigits(stem);
    // An hour and a minute unpadded: two to four digits.
    static const qsizetype kTimeLengths[] = {2, 3, 4};
    static const qsizetype kTimeless[] = {0};
    for (const qsizetype t : withTime ? std::span<const qsizetype>(kTimeLengths) : std::span<const qsizetype>(kTimeless)) {
        if (t > digits || (withTime && hourMinute(stem.right(t)) < 0))
            continue;
        for (qsizetype monthLength = 1; monthLength <= 2; ++monthLength)
            for (qsizetype dayLength = 1; dayLength <= 2; ++dayLength) {
                const qsizetype yearAt = stem.size() - t - dayLength - monthLength - 4;
                if (t + dayLength + monthLength + 4 > digits || stem.at(yearAt) == u'0')
                    continue;
                const QStringView month = stem.mid(yearAt + 4, monthLength);
                const QStringView day = stem.mid(yearAt + 4 + monthLength, dayLength);
                const bool padded = monthLength == 2 && dayLength == 2;
                // Unpadded numbers begin with no zero.
                if (!padded && (month.front() == u'0' || day.front() == u'0'))
                    continue;
                const NameDay read{stem.mid(yearAt, 4).toInt(), month.toInt(), day.toInt(), padded};
                // The export date's year, near the run day's whatever it is.
                if (read.month >= 1 && read.month <= 12 && read.day >= 1 && read.day <= 31
                    && qAbs(read.year - nearYear) <= 10)
                    out.append(read);
            }
    }
    return out;
}

// Whether the writer of a file of that kind, run on that day, could have
// named it so (the export date, which some names carry instead, is any).
bool writerNames(QStringView kind, const NameDay& read, const QDate& runDay)
{
    const bool monthDay = read.month == runDay.month() && read.day == runDay.day();
    const bool wholeDay = monthDay && read.year == runDay.year();
    if (kind == u"D1")
        return read.day == runDay.day() && (read.month == runDay.month() || (read.padded && runDay.month() >= 10));
    if (kind == u"D3")
        return wholeDay || (read.padded && read.month == runDay.month());
    if (kind == u"F1")
        return monthDay;
    return wholeDay;
}

// A short key of a name's stem: set-aside places order only among files
// of one stem.
QString stemKey(const QString& fileName)
{
    const QByteArray hash =
        QCryptographicHash::hash(nameStem(fileName).toLower().toUtf8(), QCryptographicHash::Sha1).toHex();
    return QString::fromLatin1(hash.left(8));
}

struct Version {
    bool known = false;
    QStringView day;
    QStringView time;  // "0000": none
    QStringView place; // kPlain: the name as written
    QStringView stem;  // empty: an earlier build's row
};

Version readVersion(const QString& v)
{
    Version out;
    if (v.size() < 18 || v.at(8) != u'-' || v.at(13) != u'-' || (v.size() > 18 && v.at(18) != u'-'))
        return out;
    out.day = QStringView(v).left(8);
    out.time = QStringView(v).mid(9, 4);
    out.place = QStringView(v).mid(14, 4);
    out.stem = QStringView(v).mid(qMin<qsizetype>(v.size(), 19));
    out.known = allDigits(out.day) && allDigits(out.time) && allDigits(out.place);
    return out;
}

int sign(int n)
{
    return n < 0 ? -1 : n > 0 ? 1 : 0;
}

} // namespace

QString archiveCopyName(const QString& fileName, int n)
{
    const qsizetype at = qMax<qsizetype>(0, fileName.size() - 2);
    return fileName.left(at) + QLatin1Char('(') + QString::number(n) + QLatin1Char(')') + fileName.mid(at);
}

QString withoutArchiveMark(const QString& fileName)
{
    static const QRegularExpression mark(QStringLiteral("\\(\\d+\\)(..)$"));
    return QString(fileName).replace(mark, QStringLiteral("\\1"));
}

namespace {

// The place a unit gave a file when it set it aside, as its name carries
// it ("_1": "1"); empty for the day's name as written.
QString setAsidePlace(const QString& fileName)
{
    static const QRegularExpression setAside(QStringLiteral("_(\\d{1,4})..$"));
    return setAside.match(fileName).captured(1);
}

} // namespace

QString importFileVersion(const QString& headerLine, const QString& givenName, bool nameHasTime)
{
    const QString fileName = withoutArchiveMark(givenName);
    const QString day = headerRunDay(headerLine);
    if (day.isEmpty())
        return {};
    const QString setAside = setAsidePlace(fileName);
    const QString place = setAside.isEmpty() ? kPlain : setAside.rightJustified(4, QLatin1Char('0'));
    const QDate date = QDate::fromString(day, QStringLiteral("yyyyMMdd"));
    const QString time = nameHasTime && date.isValid() ? nameTime(fileName, date) : kNoTime;
    return day + QLatin1Char('-') + time + QLatin1Char('-') + place + QLatin1Char('-') + stemKey(fileName);
}

bool oneFileCouldBear(const QString& oneName, const QString& otherName)
{
    const QString one = withoutArchiveMark(oneName);
    const QString other = withoutArchiveMark(otherName);
    // Names of other stems were given by hand: they tell nothing.
    if (nameStem(one).compare(nameStem(other), Qt::CaseInsensitive) != 0)
        return true;
    const QString x = setAsidePlace(one);
    const QString y = setAsidePlace(other);
    return x.isEmpty() || y.isEmpty() || x.toInt() == y.toInt();
}

int compareImportVersions(const QString& a, const QString& b)
{
    // A row an earlier build wrote may hold none; a file without a day "?".
    const Version x = readVersion(a);
    const Version y = readVersion(b);
    if (!x.known || !y.known)
        return 0;
    if (x.day != y.day)
        return sign(x.day.compare(y.day));
    if (x.time != kNoTime && y.time != kNoTime && x.time != y.time)
        return sign(x.time.compare(y.time));
    if (x.place != kPlain && y.place != kPlain && !x.stem.isEmpty() && x.stem == y.stem)
        return sign(x.place.compare(y.place));
    return 0;
}

int compareFittingVersions(const QString& a, const QString& b)
{
    const int order = compareImportVersions(a, b);
    if (order != 0)
        return order;
    const Version x = readVersion(a);
    const Version y = readVersion(b);
    if (!x.known || !y.known || x.day != y.day || x.time != y.time || x.stem.isEmpty() || x.stem != y.stem)
        return 0;
    static const QString firstSetAside = QStringLiteral("0001");
    if (x.place == kPlain && y.place == firstSetAside)
        return 2;
    if (x.place == firstSetAside && y.place == kPlain)
        return -2;
    return 0;
}

RunDayFault runDayFault(const QString& runDay, const QString& givenName, const QDate& today)
{
    const QDate day = QDate::fromString(runDay, QStringLiteral("yyyyMMdd"));
    if (!day.isValid())
        return RunDayFault::None;
    if (today.isValid() && day > today)
        return RunDayFault::AfterToday;
    const QString fileName = withoutArchiveMark(givenName);
    const QString kind = kindOfFileName(fileName);
    if (kind.isEmpty() || kind == u"F3")
        return RunDayFault::None;
    const QVector<NameDay> read = nameDays(nameStem(fileName), kind.front() == u'D', day.year());
    if (read.isEmpty())
        return RunDayFault::None;
    for (const NameDay& n : read)
        for (const int shift : {-1, 0, 1})
            if (writerNames(kind, n, day.addDays(shift)))
                return RunDayFault::None;
    return RunDayFault::NotTheNamesDay;
}

} // namespace exchange
