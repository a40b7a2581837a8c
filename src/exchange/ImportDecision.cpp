#include "exchange/ImportDecision.h"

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

QString importNote(const QString& who, ImportReason reason, const QString& detail, const QString& runs)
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
        why = QStringLiteral("แฟ้มบอกไม่ได้ว่าข้อมูลใดใหม่กว่า จึงปรับปรุงตามลำดับที่อ่านได้จากชื่อแฟ้มและการนำเข้า "
                             "หากไม่ถูกต้อง กรุณาขอให้หน่วยบริการส่งออกข้อมูลของ")
            + (runs.isEmpty() ? QStringLiteral("วันนั้น") : runs + QLatin1Char(' ')) + QStringLiteral("มาอีกครั้ง");
        if (!detail.isEmpty())
            why += QStringLiteral(" คงค่าที่ สสจ. แก้ไขไว้");
        break;
    }
    if (!detail.isEmpty())
        why += QStringLiteral(": ") + detail;
    return who + QStringLiteral(" (") + why + QLatin1Char(')');
}

} // namespace exchange
