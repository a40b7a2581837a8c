#pragma once
#include "platform/MessageBox.h"
#include "shell/ProgramState.h"

#include <QString>
#include <QStringList>

// What the sealant window's source files share.
namespace VivirozShared {

inline const QString& warningTitle()
{
    static const QString title = QStringLiteral("คำเตือน");
    return title;
}

// Keeps a message box's answer as the program keeps every answer.
inline void remember(int answer)
{
    MsgResult = QString::number(answer);
}

// The warning beside the tabs: how a record is corrected, and that a wrong
// citizen ID is deleted and entered anew.
inline QStringList correctionWarningLines()
{
    const QString q = QStringLiteral("\"");
    return {QStringLiteral("โปรดระวัง !!!"),
            QStringLiteral("หากต้องการแก้ไขข้อมูล: ให้กรอกหมายเลขบัตรประชาชนที่ต้องการแก้ไขแล้ว Enter เพื่อเรียกข้อมูลเก่าขึ้นมา"),
            QString(37, QLatin1Char(' ')) + QStringLiteral("จากนั้นให้ทำการแก้ไขตามที่ต้องการ แล้วกดปุ่มบันทึกการแก้ไข(สีเขียว)"),
            QStringLiteral("แต่หากต้องการแก้ไข ") + q + QStringLiteral("หมายเลขบัตรประชาชน") + q
                + QStringLiteral(": ท่านไม่สามารถทำตามวิธีข้างต้นได้ แต่ให้ทำดังต่อไปนี้"),
            QString(5, QLatin1Char(' '))
                + QStringLiteral("1. เรียกข้อมูลที่ท่านต้องการแก้ไข โดยกรอกหมายเลขบัตรประชาชนที่ต้องการแก้ไข(เลขที่ผิด) แล้วกด Enter"),
            QString(5, QLatin1Char(' ')) + QStringLiteral("2. จากนั้นให้ทำการ ") + q + QStringLiteral("ลบ") + q
                + QStringLiteral(" ข้อมูลดังกล่าวทิ้งเสียก่อน"),
            QString(5, QLatin1Char(' '))
                + QStringLiteral("3. กรอกข้อมูลใหม่ลงไปทั้งหมด (ข้อมูลทั่วไป ข้อมูลการตรวจฟันและข้อมูลการเคลือบหลุมร่องฟัน"),
            QString(),
            q + QStringLiteral("มิฉะนั้น ระบบจะแสดงผลผิดพลาด") + q};
}

} // namespace VivirozShared
