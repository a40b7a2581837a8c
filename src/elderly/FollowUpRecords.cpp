/*
 * Validates one follow-up visit after a denture fitting and stores it in FollowUp. record takes
 * the checks that need no database first, then looks for a fitting case, and only then opens the
 * transaction that holds both the duplicate query and the insert. Each step that stops the entry
 * returns an Outcome with the message to show and the field to focus, so the caller shows the text
 * and this code opens no window.
 */
#include "elderly/FollowUpRecords.h"

#include "platform/Database.h"
#include "shell/ProgramState.h"

namespace {

QSqlDatabase db()
{
    return Db::connection(SystemControlConnection);
}

// Compares with '0' to '9' rather than asking QChar::isDigit, which would also accept Thai digits.
// A blank kept from the ID box fails here too, even when the length is 13.
bool isThirteenDigits(const QString& id)
{
    if (id.size() != 13)
        return false;
    for (QChar c : id)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

using Outcome = FollowUpRecords::Outcome;
using Field = FollowUpRecords::Field;

Outcome refused(const QString& message, Field focus)
{
    return {Outcome::Kind::Refused, message, focus};
}

} // namespace

QString FollowUpRecords::notFittedMessage()
{
    return QStringLiteral("หมายเลขบัตรประชาชนนี้ ไม่มีในฐานข้อมูลการใส่ฟัน กรุณากรอกหมายเลขบัตรประชาชนใหม่..อีกครั้ง !!     ");
}

QString FollowUpRecords::incompleteIdMessage()
{
    return QStringLiteral("กรุณากรอกหมายเลขบัตรประชาชนให้ครบ 13 หลัก       ");
}

QString FollowUpRecords::missingVisitMessage()
{
    return QStringLiteral("กรุณากรอกครั้งที่ทำการ Follow Up       ");
}

QString FollowUpRecords::badVisitMessage()
{
    return QStringLiteral("ครั้งที่ทำการ Follow Up ต้องเป็นตัวเลขจำนวนเต็มตั้งแต่ 1 ขึ้นไป กรุณากรอกใหม่อีกครั้ง       ");
}

QString FollowUpRecords::missingProblemMessage()
{
    return QStringLiteral("กรุณาเลือกลักษณะของปัญหา       ");
}

QString FollowUpRecords::missingServiceTypeMessage()
{
    return QStringLiteral("กรุณาเลือกรูปแบบการให้บริการ       ");
}

QString FollowUpRecords::savedMessage()
{
    return QStringLiteral("บันทึกผลการ Follow up เรียบร้อยแล้ว      ");
}

QString FollowUpRecords::duplicateMessage(const QString& visitText)
{
    return QStringLiteral("ข้อมูล Follow Up ครั้งที่ ") + visitText
           + QStringLiteral(" มีในฐานข้อมูลแล้ว กรุณาเลือกใส่หมายเลขการ Follow Up ใหม่อีกครั้ง ");
}

bool FollowUpRecords::hasFittingCase(const QString& idAsRead)
{
    // Every case counts, withdrawn ones too: the person was fitted.
    return Db::exists(db(), QStringLiteral("SELECT 1 FROM GeneralHistoryInsert WHERE PID = ?"), {idAsRead});
}

// Blanks around the number are dropped and leading zeros vanish in the conversion: " 02 " gives 2,
// so "02" and "2" are the same visit. "0" passes the digit loop and is turned away by the lower
// bound.
std::optional<int> FollowUpRecords::visitNumber(const QString& text)
{
    const QString digits = text.trimmed();
    if (digits.isEmpty())
        return std::nullopt;
    // Thai digits, signs and points are no visit number.
    for (QChar c : digits)
        if (c < u'0' || c > u'9')
            return std::nullopt;
    // Digits alone do not guarantee a usable value: 2147483648 does not fit an int, and toInt
    // reports that only through ok.
    bool ok = false;
    const int number = digits.toInt(&ok);
    if (!ok || number < 1)
        return std::nullopt;
    return number;
}

Outcome FollowUpRecords::record(const FollowUpEntry& entry, const QString& cupCode, const QDate& today) const
{
    const QString id = entry.idAsRead;
    // The trim serves this test only; the later checks and the insert use the ID as read. The
    // empty Outcome has the kind Ignored.
    if (id.trimmed().isEmpty())
        return {};
    // A gap inside the ID is as incomplete as a short one: no case has it.
    if (!isThirteenDigits(id))
        return refused(incompleteIdMessage(), Field::Id);
    // Not trimmed: a box holding only blanks passes here and gets the bad-number message from
    // visitNumber instead.
    if (entry.visitText.isEmpty())
        return refused(missingVisitMessage(), Field::Visit);
    const auto visit = visitNumber(entry.visitText);
    if (!visit)
        return refused(badVisitMessage(), Field::Visit);
    if (!entry.adjusted && !entry.advised)
        return refused(missingProblemMessage(), Field::Problem);
    // The text is tested, not the list position, so a typed service form passes and is stored with
    // position -1.
    if (entry.serviceText.isEmpty())
        return refused(missingServiceTypeMessage(), Field::ServiceType);
    // The window checks the case when the ID box is left; a visit must
    // never be stored without one, however the button was reached.
    if (!hasFittingCase(id))
        return {Outcome::Kind::NotFitted, notFittedMessage(), Field::Id};

    const QSqlDatabase conn = db();
    Db::Transaction transaction(conn);
    // Whichever unit recorded it, a number is used once per person.
    if (Db::exists(conn, QStringLiteral("SELECT 1 FROM FollowUp WHERE PID = ? AND Visit = ?"), {id, *visit}))
        return {Outcome::Kind::Duplicate, duplicateMessage(entry.visitText), Field::Visit};
    // Both boxes ticked store the advice.
    const QString problem = entry.advised ? QStringLiteral("1") : QStringLiteral("0");
    // A null QString would be bound as SQL NULL, so it is replaced by a non-null one before the
    // insert.
    const QString dentist = entry.dentist.isNull() ? QStringLiteral("") : entry.dentist;
    // Visit is stored as the parsed number, the same value the duplicate query compares, not as
    // the typed text.
    Db::exec(conn,
             QStringLiteral("INSERT INTO FollowUp (Cup_Code, UserName, PID, Visit, FollowUpDate, Problem, ServiceType, "
                            "RecordDate) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
             {cupCode, dentist, id, *visit, entry.followUpDate.toString(Qt::ISODate), problem, entry.serviceIndex,
              today.toString(Qt::ISODate)});
    transaction.commit();
    return {Outcome::Kind::Saved, savedMessage(), Field::Id};
}
