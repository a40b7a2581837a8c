#include "exchange/ImportDecision.h"

#include "exchange/ImportConverters.h"

#include <QCryptographicHash>
#include <QDate>
#include <QRegularExpression>

namespace exchange {
namespace {

struct Case {
    bool (*applies)(HeldPolicy, const HeldFacts&, const LineFacts&);
    ImportVerdict verdict;
};

bool gradesKnown(const HeldFacts& h, const LineFacts& l)
{
    return h.grade >= 0 && l.grade >= 0;
}

// First match wins; the last case always applies.
const Case kCases[] = {
    // A chart, sealing or plan goes with its pupil, as the pupil's own
    // line would.
    {[](HeldPolicy, const HeldFacts& h, const LineFacts&) { return h.personWithdrawn; },
     {ImportAction::Keep, ImportReason::OfficeWithdrew}},
    {[](HeldPolicy, const HeldFacts& h, const LineFacts&) { return h.personOtherUnit; },
     {ImportAction::Refuse, ImportReason::OtherUnit}},
    {[](HeldPolicy, const HeldFacts& h, const LineFacts&) { return h.personOtherYear; },
     {ImportAction::Refuse, ImportReason::OtherYear}},
    {[](HeldPolicy, const HeldFacts& h, const LineFacts&) { return !h.found; },
     {ImportAction::Add, ImportReason::None}},
    {[](HeldPolicy p, const HeldFacts&, const LineFacts&) { return p == HeldPolicy::Refuse; },
     {ImportAction::Refuse, ImportReason::HeldAlready}},
    // A live line after the record's withdrawal is a new record (a
    // re-fitted elder): the withdrawn row stays, and the new one is added.
    // Not one the office withdrew (the unit's re-send of it stays out),
    // nor an older line of the withdrawn record.
    {[](HeldPolicy, const HeldFacts& h, const LineFacts& l) {
         return l.live && (h.fileWithdrew || (h.unitWithdrew && l.versionOrder >= 0));
     },
     {ImportAction::Add, ImportReason::None}},
    // The lines of one file are one version: the first of an ID stands.
    {[](HeldPolicy, const HeldFacts& h, const LineFacts&) { return h.writtenByThisFile; },
     {ImportAction::Refuse, ImportReason::SameFile}},
    // A pupil re-examined in a later grade: a new examination, whoever
    // sends it and whatever the office did to the earlier one.
    {[](HeldPolicy, const HeldFacts& h, const LineFacts& l) { return gradesKnown(h, l) && l.grade > h.grade; },
     {ImportAction::NewExamination, ImportReason::LaterGrade}},
    {[](HeldPolicy, const HeldFacts& h, const LineFacts& l) { return gradesKnown(h, l) && l.grade < h.grade; },
     {ImportAction::Refuse, ImportReason::Older}},
    {[](HeldPolicy, const HeldFacts& h, const LineFacts&) { return !h.sameYear; },
     {ImportAction::Refuse, ImportReason::OtherYear}},
    {[](HeldPolicy, const HeldFacts& h, const LineFacts&) { return !h.sameUnit; },
     {ImportAction::Refuse, ImportReason::OtherUnit}},
    // A line that repeats the row is a duplicate whichever file brought it
    // (a file imported twice, or under its set-aside name). Of a newer
    // version it still moves the row's, so that a late mail of a version
    // between the two is older.
    {[](HeldPolicy, const HeldFacts& h, const LineFacts& l) {
         return h.identical && !h.officeWithdrew && l.versionOrder > 0;
     },
     {ImportAction::MoveVersion, ImportReason::Duplicate}},
    {[](HeldPolicy, const HeldFacts& h, const LineFacts&) { return h.identical && !h.officeWithdrew; },
     {ImportAction::Refuse, ImportReason::Duplicate}},
    {[](HeldPolicy, const HeldFacts&, const LineFacts& l) { return l.versionOrder < 0; },
     {ImportAction::Refuse, ImportReason::Older}},
    // A withdrawn row stays withdrawn, also against a line that repeats it.
    {[](HeldPolicy, const HeldFacts& h, const LineFacts&) { return h.officeWithdrew; },
     {ImportAction::Keep, ImportReason::OfficeWithdrew}},
    {[](HeldPolicy, const HeldFacts& h, const LineFacts&) { return h.identical; },
     {ImportAction::Refuse, ImportReason::Duplicate}},
    {[](HeldPolicy, const HeldFacts& h, const LineFacts&) { return h.officeCorrected && !h.officeFieldsKnown; },
     {ImportAction::Keep, ImportReason::OfficeCorrected}},
    // Versions the files cannot order: the later import wins, and the
    // list says so.
    {[](HeldPolicy, const HeldFacts& h, const LineFacts& l) { return h.officeCorrected && l.versionOrder == 0; },
     {ImportAction::Merge, ImportReason::Unordered}},
    {[](HeldPolicy, const HeldFacts& h, const LineFacts&) { return h.officeCorrected; },
     {ImportAction::Merge, ImportReason::FieldsKept}},
    {[](HeldPolicy, const HeldFacts&, const LineFacts& l) { return l.versionOrder == 0; },
     {ImportAction::Rewrite, ImportReason::Unordered}},
    {[](HeldPolicy, const HeldFacts&, const LineFacts&) { return true; },
     {ImportAction::Rewrite, ImportReason::None}},
};

// The place of a file under its name as the unit wrote it: it was the
// latest of its name when it was mailed, but a later run of that name may
// set it aside since, so it orders against no other place.
const QString kPlain = QStringLiteral("9999");
// A time that cannot be read (an earlier build's too).
const QString kNoTime = QStringLiteral("0000");

} // namespace

ImportVerdict decideImport(HeldPolicy policy, const HeldFacts& held, const LineFacts& line)
{
    for (const Case& c : kCases)
        if (c.applies(policy, held, line))
            return c.verdict;
    return {};
}

int programmeYearOfDay(QStringView day)
{
    if (day.size() < 7 || day.at(4) != u'-')
        return 0;
    bool yearOk = false;
    bool monthOk = false;
    const int year = day.left(4).toInt(&yearOk);
    const int month = day.mid(5, 2).toInt(&monthOk);
    if (!yearOk || !monthOk || month < 1 || month > 12)
        return 0;
    return (month >= 10 ? year + 1 : year) + 543;
}

bool isTaken(ImportAction action)
{
    return action == ImportAction::Add || action == ImportAction::Rewrite || action == ImportAction::NewExamination
        || action == ImportAction::Merge;
}

namespace {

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

QString importFileVersion(const QString& headerLine, const QString& givenName, bool nameHasTime)
{
    const QString fileName = withoutArchiveMark(givenName);
    const QStringList parts = headerLine.split(QStringLiteral("||"));
    if (parts.size() < 6)
        return {};
    const QString day = parts[5].left(8);
    if (day.size() != 8 || !allDigits(day))
        return {};
    static const QRegularExpression setAside(QStringLiteral("_(\\d{1,4})..$"));
    const QRegularExpressionMatch m = setAside.match(fileName);
    const QString place = m.hasMatch() ? m.captured(1).rightJustified(4, QLatin1Char('0')) : kPlain;
    const QDate date = QDate::fromString(day, QStringLiteral("yyyyMMdd"));
    const QString time = nameHasTime && date.isValid() ? nameTime(fileName, date) : kNoTime;
    return day + QLatin1Char('-') + time + QLatin1Char('-') + place + QLatin1Char('-') + stemKey(fileName);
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

QString importNote(const QString& who, ImportReason reason, const QString& detail)
{
    QString why;
    switch (reason) {
    case ImportReason::None:
        return who;
    case ImportReason::Duplicate:
    case ImportReason::HeldAlready:
        why = QStringLiteral("ซ้ำกับข้อมูลที่มีอยู่แล้ว");
        break;
    case ImportReason::Older:
        why = QStringLiteral("เก่ากว่าข้อมูลที่มีอยู่แล้ว");
        break;
    case ImportReason::OtherUnit:
        why = QStringLiteral("มีข้อมูลของหน่วยบริการอื่นอยู่แล้ว");
        break;
    case ImportReason::OtherYear:
        why = QStringLiteral("มีข้อมูลของปีงบประมาณอื่นอยู่แล้ว");
        break;
    case ImportReason::OfficeWithdrew:
    case ImportReason::OfficeCorrected:
        why = QStringLiteral("คงข้อมูลที่ สสจ. แก้ไขหรือยกเลิกไว้");
        break;
    case ImportReason::FieldsKept:
        why = QStringLiteral("ปรับปรุงตามแฟ้ม คงค่าที่ สสจ. แก้ไขไว้");
        break;
    case ImportReason::SameFile:
        why = QStringLiteral("ซ้ำกับรายการก่อนหน้าในแฟ้มเดียวกัน");
        break;
    case ImportReason::LaterGrade:
        why = QStringLiteral("ตรวจในชั้นที่สูงขึ้น นำเข้าเป็นการตรวจครั้งใหม่");
        break;
    case ImportReason::Unordered:
        why = QStringLiteral("แฟ้มบอกไม่ได้ว่าข้อมูลใดใหม่กว่า จึงปรับปรุงตามแฟ้มที่นำเข้าภายหลัง");
        if (!detail.isEmpty())
            why += QStringLiteral(" คงค่าที่ สสจ. แก้ไขไว้");
        break;
    }
    if (!detail.isEmpty())
        why += QStringLiteral(": ") + detail;
    return who + QStringLiteral(" (") + why + QLatin1Char(')');
}

} // namespace exchange
