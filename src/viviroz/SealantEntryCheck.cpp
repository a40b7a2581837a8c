/*
 * Judges a sealing entry and supplies the texts that go with it, while showing nothing itself. The
 * two checks stop at the first problem, so the order of their tests decides which message the user
 * sees, and an empty result means the entry passed. The ID check returns prompt, icon and title
 * together; the claim check returns the prompt alone.
 */
#include "viviroz/SealantEntryCheck.h"

#include "platform/MessageBox.h"
#include "shell/SharedRoutines.h"
#include "viviroz/ExaminationEntry.h"
#include "viviroz/frmVivirozShared.h"

namespace SealantEntryCheck {

std::optional<Message> idProblem(const QString& id, const QString& emptyPrompt)
{
    const QString information = QStringLiteral("Information");
    if (id.trimmed().isEmpty())
        return Message{emptyPrompt, Msg::Information, VivirozShared::warningTitle()};
    if (id.trimmed().size() < 13)
        return Message{QStringLiteral("กรุณากรอกหมายเลขบัตรประชาชนให้ครบ 13 หลัก     "), Msg::Critical, information};
    // The register is asked last, so CheckPID gets no ID that is empty or shorter than 13
    // characters after trimming.
    if (!CheckPID(id))
        return Message{QStringLiteral("หมายเลขบัตรประชาชนไม่พบในฐานทะเบียนราฎษร์     "), Msg::Critical, information};
    return std::nullopt;
}

QString emptyIdOnOpening()
{
    return QStringLiteral("กรุณากรอกหมายเลขบัตรประชาชนก่อน กรอกข้อมูลการเคลือบหลุมร่องฟัน      ");
}

QString emptyIdOnSaving()
{
    return QStringLiteral("กรุณากรอกหมายเลขบัตรประชาชนให้ครบถ้วน     ");
}

std::optional<QString> claimProblem(const Claim& c)
{
    if (c.permitNo.trimmed().isEmpty())
        return QStringLiteral("กรุณากรอกหมายเลขใบประกอบโรคศิลป์ทันตแพทย์ที่ทำการเคลือบหลุมร่องฟันให้ครบถ้วน     ");
    // A clinic typed by hand passes: index -1 with some text is accepted, and only -1 with no text
    // is refused.
    if (c.clinicIndex < 0 && c.clinicText.isEmpty())
        return QStringLiteral("กรุณาเลือกชื่อคลินิกที่ให้บริการเคลือบหลุมร่องฟัน      ");
    if (c.clinicCode.trimmed().isEmpty())
        return QStringLiteral("กรุณากรอกหมายเลขใบอนุญาตเปิดสถานพยาบาลให้ครบถ้วน     ");
    // The floor day itself passes. The prompt spells the date out, so a change of saveDateFloor()
    // needs this text changed too.
    if (c.serviceDate < ExaminationCheck::saveDateFloor())
        return QStringLiteral("ให้บริการก่อนวันที่ 1 มิถุนายน 2548 ไม่สามารถเบิกได้     ");
    // A shown re-seal button is only an offer: without a ticked molar there
    // is nothing to record.
    if (c.molars.isEmpty())
        return QStringLiteral("กรุณาเลือกซี่ฟันที่ทำการเคลือบหลุมร่องฟัน         ");
    return std::nullopt;
}

QString unexaminedMolarMessage(int molar)
{
    return QStringLiteral("ฟันซี่ #") + QString::number(molar) + QStringLiteral(" ไม่มีประวัติการตรวจ ไม่สามารถเบิกได้ ");
}

QString savedMessage()
{
    return QStringLiteral("บันทึกผลการเคลือบหลุมร่องฟันเรียบร้อยแล้ว    ");
}

QString notFoundMessage()
{
    return QStringLiteral("ไม่พบข้อมูลหมายเลขบัตรประชาชนที่ท่านต้องการในฐานข้อมูล        ");
}

} // namespace SealantEntryCheck
