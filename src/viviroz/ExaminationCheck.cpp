/*
 * Decides whether an entry may be saved and turns its typed texts into the values to store.
 * firstProblem stops at the first rule that fails and returns the message with its flags, title
 * and field; showing it and moving the focus are left to the caller. The number conversions do not
 * report bad text themselves, so the entry has to pass firstProblem before its counts and age are
 * converted.
 */
#include "viviroz/ExaminationEntry.h"

#include "platform/MaskEdBox.h"
#include "platform/MessageBox.h"
#include "platform/RecordLimits.h"
#include "platform/ThaiDate.h"
#include "shell/SharedRoutines.h"
#include "viviroz/ToothChart.h"

QString ExaminationEntry::pid() const
{
    return MaskEdBox::citizenIdDigits(idMaskText);
}

QString phoneDigits(const QString& maskText)
{
    // Characters 1, 3 to 6 and 8 to 11 of the box.
    QString out;
    // Positions 2 and 7 are the mask's hyphens: "1-2345-6789" gives "123456789". The size test
    // lets a shorter text through with the digits it has, and a blank between digits stays in the
    // result.
    for (int p : {1, 3, 4, 5, 6, 8, 9, 10, 11})
        if (p - 1 < maskText.size())
            out += maskText.at(p - 1);
    return out.trimmed();
}

namespace StoredValue {

QString trimmedOrEmpty(const QString& text)
{
    const QString t = text.trimmed();
    return t.isEmpty() ? QString(QLatin1String("")) : t;
}

int count(const QString& text)
{
    // toInt gives 0 for text that is no number, which could not be told from an empty box;
    // isWholeNumber has to refuse such text first.
    return text.trimmed().isEmpty() ? 0 : text.trimmed().toInt();
}

QVariant age(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return QVariant(QMetaType::fromType<int>());
    return t.toInt();
}

QString phoneBoxText(const QString& stored)
{
    QString digits;
    for (QChar c : stored)
        if (c.isDigit())
            digits += c;
    // Stored "12-345678" has eight digits and becomes "012345678". A blank text would come out as
    // nine zeros, so callers test for that first; more than nine digits are returned uncut.
    if (digits.size() < 9)
        digits = QString(9 - digits.size(), QLatin1Char('0')) + digits;
    return digits;
}

QString toothColumn(int tooth)
{
    return QLatin1Char('[') + QString::number(tooth) + QLatin1Char(']');
}

} // namespace StoredValue

namespace ExaminationCheck {

namespace {
const QString kInformation = QStringLiteral("Information");
const QString kWarning = QStringLiteral("คำเตือน");

EntryProblem critical(const QString& prompt, const QString& title = kInformation)
{
    return {prompt, Msg::OKOnly | Msg::Critical, title};
}
} // namespace

// Blanks around the number are ignored, but an empty text is false, so callers for whom the field
// is optional test for emptiness themselves. A sign or decimal point fails, as in "-1" or "2.5".
// The comparison with '0' to '9' also refuses Thai digits, which QChar::isDigit would let through
// although toInt cannot read them.
bool isWholeNumber(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    for (QChar c : t)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

QString ageWarning()
{
    return QStringLiteral("อายุไม่สอดคล้องกับชั้นเรียน กรุณาตรวจสอบข้อมูลอีกครั้ง    ");
}

QString fillingWarning()
{
    return QStringLiteral("โปรดตรวจสอบจำนวนซี่ฟันที่ต้องอุด เนื่องจากมีจำนวนเกินกว่าจำนวนฟันแท้ในปาก    ");
}

QString extractionWarning()
{
    return QStringLiteral("โปรดตรวจสอบจำนวนซี่ฟันที่ต้องถอน เนื่องจากมีจำนวนเกินกว่าจำนวนฟันแท้ในปาก    ");
}

QString wrongDigitWarning()
{
    return QStringLiteral("กรอกเฉพาะตัวเลขเท่านั้น         ");
}

QString gradeWarning()
{
    return QStringLiteral("ต้องเป็นนักเรียนประถม 1 ประถม 3 หรือประถม 6 เท่านั้น         ");
}

// The year is Buddhist: 2548 is 2005. The floor itself is accepted, so 1/6/2548 passes and
// 31/5/2548 is refused.
QDate saveDateFloor()
{
    return ThaiDate::parseShortDate(QStringLiteral("1/6/2548"));
}

QDate fieldDateFloor()
{
    return ThaiDate::parseShortDate(QStringLiteral("1/6/2549"));
}

std::optional<EntryProblem> birthDateProblem(const ExaminationEntry& e)
{
    // The comparison is strict: a birth date equal to the examination date is a problem too.
    if (e.birthDate < e.examDate)
        return std::nullopt;
    return EntryProblem{QStringLiteral("วันเกิดต้องเป็นวันก่อนวันที่มารับบริการ กรุณากรอกวันเกิดของนักเรียนก่อนบันทึกข้อมูล     "),
                        Msg::OKOnly | Msg::Critical, kWarning, EntryProblem::Field::BirthDate};
}

// The order decides which single message the user sees when several fields are wrong, so moving a
// check changes what is reported first.
std::optional<EntryProblem> firstProblem(const ExaminationEntry& e, const SaveRules& rules)
{
    const QString pid = e.pid();
    if (rules.untrimmedEmptyId ? pid.isEmpty() : pid.trimmed().isEmpty())
        return critical(QStringLiteral("กรุณากรอกหมายเลขบัตรประชาชนก่อนบันทึกข้อมูล     "));
    if (pid.trimmed().size() < 13)
        return critical(QStringLiteral("กรุณากรอกหมายเลขบัตรประชาชนให้ครบ 13 หลัก     "));
    // Comes after the length test, so that CheckPID is asked only about a complete ID.
    if (!CheckPID(pid))
        return critical(QStringLiteral("หมายเลขบัตรประชาชนไม่พบในฐานทะเบียนราฎษร์     "));
    // Both are false when no button is chosen, the state clearGender leaves behind.
    if (!e.male && !e.female)
        return critical(QStringLiteral("กรุณาเลือกเพศนักเรียนก่อนบันทึกข้อมูล     "));
    if (e.name.trimmed().isEmpty())
        return critical(QStringLiteral("กรุณากรอกชื่อนักเรียนก่อนบันทึกข้อมูล     "));
    if (e.schoolClass.trimmed().isEmpty())
        return critical(QStringLiteral("กรุณากรอกชั้นเรียนก่อนบันทึกข้อมูล     "));
    // The office refuses the line of any other grade.
    if (!RecordLimits::isGrade(e.schoolClass.trimmed()))
        return EntryProblem{gradeWarning(), Msg::OKOnly | Msg::Information, kWarning, EntryProblem::Field::Grade};
    if (e.school.trimmed().isEmpty())
        return critical(QStringLiteral("กรุณากรอกชื่อโรงเรียนก่อนบันทึกข้อมูล     "));
    if (e.examDate < saveDateFloor())
        return critical(QStringLiteral("ให้บริการก่อนวันที่ 1 มิถุนายน 2548 ไม่สามารถเบิกได้     "), kWarning);
    if (rules.birthDateBeforeExam)
        if (const auto problem = birthDateProblem(e))
            return problem;
    for (int tooth : ToothChart::requiredOrder()) {
        const auto it = e.teeth.find(tooth);
        // A tooth absent from the map counts as blank. Only presence is tested here; whether a
        // code suits its tooth is settled by checkCode.
        if (it == e.teeth.end() || it->second.trimmed().isEmpty())
            return EntryProblem{QStringLiteral("กรุณากรอกข้อมูลการตรวจฟันซี่ #") + QString::number(tooth)
                                    + QStringLiteral(" ให้ครบถ้วน          "),
                                Msg::OKOnly | Msg::Information, kWarning};
    }
    // A value that is not a number would be stored as text in a numeric
    // column: refuse it with the field's own warning.
    if (!e.age.trimmed().isEmpty() && !isWholeNumber(e.age))
        return EntryProblem{ageWarning(), Msg::OKOnly | Msg::Information, kWarning};
    if (!e.filling.trimmed().isEmpty() && !isWholeNumber(e.filling))
        return critical(fillingWarning(), kWarning);
    if (!e.extraction.trimmed().isEmpty() && !isWholeNumber(e.extraction))
        return critical(rules.fillingMessageForBoth ? fillingWarning() : extractionWarning(), kWarning);
    return std::nullopt;
}

} // namespace ExaminationCheck
