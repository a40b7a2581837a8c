#include "exchange/ImportDecision.h"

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
    {[](HeldPolicy, const HeldFacts& h, const LineFacts&) { return !h.found; },
     {ImportAction::Add, ImportReason::None}},
    {[](HeldPolicy p, const HeldFacts&, const LineFacts&) { return p == HeldPolicy::Refuse; },
     {ImportAction::Refuse, ImportReason::HeldAlready}},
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
    // (a file imported twice, or under its set-aside name).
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
    {[](HeldPolicy, const HeldFacts& h, const LineFacts&) { return h.officeCorrected; },
     {ImportAction::Merge, ImportReason::FieldsKept}},
    {[](HeldPolicy, const HeldFacts&, const LineFacts&) { return true; },
     {ImportAction::Rewrite, ImportReason::None}},
};

// The place of the latest file of a name: after every "_n".
const QString kLatest = QStringLiteral("9999");

} // namespace

ImportVerdict decideImport(HeldPolicy policy, const HeldFacts& held, const LineFacts& line)
{
    for (const Case& c : kCases)
        if (c.applies(policy, held, line))
            return c.verdict;
    return {};
}

bool isTaken(ImportAction action)
{
    return action == ImportAction::Add || action == ImportAction::Rewrite || action == ImportAction::NewExamination
        || action == ImportAction::Merge;
}

namespace {

// The hour and minute ("HHmm") a school file's name carries after the
// run day's digits (year, month and day unpadded), "0000" where it cannot
// be read. Unpadded, three digits read two ways ("115": 1:15 or 11:05);
// the two-digit hour is taken then, as runs are made by day.
QString nameTime(const QString& fileName, const QDate& day)
{
    static const QString none = QStringLiteral("0000");
    QString base = fileName.left(qMax<qsizetype>(0, fileName.size() - 2));
    static const QRegularExpression setAsideTail(QStringLiteral("_\\d{1,4}$"));
    base.remove(setAsideTail);
    const QString dayDigits = QString::number(day.year()) + QString::number(day.month()) + QString::number(day.day());
    const qsizetype at = base.lastIndexOf(dayDigits);
    if (at < 0)
        return none;
    const QString rest = base.mid(at + dayDigits.size());
    if (rest.size() < 2 || rest.size() > 4)
        return none;
    for (QChar c : rest)
        if (!c.isDigit())
            return none;
    const auto valid = [](int h, int m) { return h <= 23 && m <= 59; };
    int hour = -1;
    int minute = -1;
    if (rest.size() == 2) {
        hour = rest.left(1).toInt();
        minute = rest.mid(1).toInt();
    } else if (rest.size() == 4) {
        hour = rest.left(2).toInt();
        minute = rest.mid(2).toInt();
    } else {
        const int twoDigitHour = rest.left(2).toInt();
        const int oneDigitMinute = rest.mid(2).toInt();
        const int oneDigitHour = rest.left(1).toInt();
        const int twoDigitMinute = rest.mid(1).toInt();
        if (twoDigitHour >= 10 && valid(twoDigitHour, oneDigitMinute)) {
            hour = twoDigitHour;
            minute = oneDigitMinute;
        } else if (twoDigitMinute >= 10) {
            hour = oneDigitHour;
            minute = twoDigitMinute;
        }
    }
    if (hour < 0 || !valid(hour, minute))
        return none;
    return QStringLiteral("%1%2").arg(hour, 2, 10, QLatin1Char('0')).arg(minute, 2, 10, QLatin1Char('0'));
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
    if (day.size() != 8)
        return {};
    for (QChar c : day)
        if (!c.isDigit())
            return {};
    static const QRegularExpression setAside(QStringLiteral("_(\\d{1,4})..$"));
    const QRegularExpressionMatch m = setAside.match(fileName);
    const QString place = m.hasMatch() ? m.captured(1).rightJustified(4, QLatin1Char('0')) : kLatest;
    const QDate date = QDate::fromString(day, QStringLiteral("yyyyMMdd"));
    const QString time = nameHasTime && date.isValid() ? nameTime(fileName, date) : QStringLiteral("0000");
    return day + QLatin1Char('-') + time + QLatin1Char('-') + place;
}

int compareImportVersions(const QString& a, const QString& b)
{
    // A row an earlier build wrote holds none; a file without a day gives "?".
    if (a.isEmpty() || b.isEmpty() || !a.front().isDigit() || !b.front().isDigit())
        return 0;
    return a.compare(b);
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
    }
    if (!detail.isEmpty())
        why += QStringLiteral(": ") + detail;
    return who + QStringLiteral(" (") + why + QLatin1Char(')');
}

} // namespace exchange
