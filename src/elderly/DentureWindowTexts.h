/*
 * Holds the Thai message texts of the denture window as constants and as small functions that
 * build a text around a tooth number or a shown ID. The constants are inline, so the sources that
 * include this header share one object of each. The functions keep no state: each call returns a
 * new string made from its arguments alone. The wording states outcomes, such as nothing saved or
 * a chart kept, so a caller must pick the text and set the flags to match what the store really
 * did.
 */
#pragma once
#include <QString>

// The messages of the denture window's look-up and commands. The
// incomplete-ID message ends in a different number of blanks where it is
// shown by the save, the leaving of the ID box, the correction and the
// delete; each is kept as its own text.
namespace DentureWindowTexts {

inline const QString warningTitle = QStringLiteral("คำเตือน");
inline const QString noticeTitle = QStringLiteral("แสดงผล");
inline const QString savedTitle = QStringLiteral("แก้ไขข้อมูล");
inline const QString correctionTitle = QStringLiteral("Information");

// The trailing blanks belong to the texts. Trimming them or merging look-alike messages changes
// what is shown.
inline const QString incompleteIdOnSave = QStringLiteral("กรุณากรอกหมายเลขบัตรประชาชนให้ครบ 13 หลัก        ");
inline const QString incompleteIdOnLeave = QStringLiteral("กรุณากรอกหมายเลขบัตรประชาชนให้ครบ 13 หลัก       ");
inline const QString incompleteIdOnCorrection = QStringLiteral("กรุณากรอกหมายเลขบัตรประชาชนให้ครบ 13 หลัก     ");
inline const QString incompleteIdOnDelete = QStringLiteral("กรุณากรอกหมายเลขบัตรประชาชนให้ครบ 13 หลัก        ");
inline const QString emptyIdOnSave = QStringLiteral("กรุณากรอกหมายเลขบัตรประชาชน 13 หลัก     ");
inline const QString emptyIdOnCorrection = QStringLiteral("กรุณากรอกหมายเลขบัตรประชาชนก่อนบันทึกข้อมูล     ");
inline const QString emptyIdOnDelete = QStringLiteral("กรุณากรอกหมายเลขบัตรประชาชนก่อน           ");

// Upper and lower jaw have separate texts for both the denture status and the need, so the user is
// told which of the four answers is absent.
inline const QString missingName = QStringLiteral("กรุณากรอกชื่อผู้สูงอายุให้ครบถ้วน   ");
inline const QString missingStatusUpper = QStringLiteral("กรุณากรอกสภาวะการมีฟันเทียมบนให้ครบถ้วน   ");
inline const QString missingStatusLower = QStringLiteral("กรุณากรอกสภาวะการมีฟันเทียมล่างให้ครบถ้วน   ");
inline const QString missingNeedUpper = QStringLiteral("กรุณากรอกจำเป็นในการทำฟันเทียมบนให้ครบถ้วน   ");
inline const QString missingNeedLower = QStringLiteral("กรุณากรอกความจำเป็นในการทำฟันเทียมล่างให้ครบถ้วน   ");
// The tooth number replaces %1 right after the # sign, so missingRoot(18) names the tooth as #18.
// The number is not checked against the chart; whatever is passed is shown.
inline QString missingRoot(int tooth)
{
    return QStringLiteral("กรุณากรอกข้อมูลการตรวจรากฟันซี่ #%1 ให้ครบถ้วน          ").arg(tooth);
}
// Same pattern as missingRoot, but the wording points to the crown box. Passing a tooth to the
// wrong one of the three functions would send the user to the wrong row of the chart.
inline QString missingCrown(int tooth)
{
    return QStringLiteral("กรุณากรอกข้อมูลการตรวจตัวฟันซี่ #%1 ให้ครบถ้วน          ").arg(tooth);
}
inline QString missingPerio(int tooth)
{
    return QStringLiteral("กรุณากรอกข้อมูลการตรวจปริทันต์ซี่ #%1 ให้ครบถ้วน          ").arg(tooth);
}
inline const QString missingPermitNo = QStringLiteral("กรุณากรอกหมายเลขใบประกอบโรคศิลป์ของทันตแพทย์   ");
inline const QString missingDentistName = QStringLiteral("กรุณากรอกชื่อทันตแพทย์   ");
inline const QString missingClinicName = QStringLiteral("กรุณากรอกชื่อคลินิก   ");
inline const QString missingClaimKind = QStringLiteral("กรุณาเลือกประเภทการขอเบิก      ");
inline const QString missingBudget = QStringLiteral("กรุณาเลือกแหล่งงบประมาณด้วย       ");

// Both date questions are worded for a date equal to today's. Yes means the user wants to change
// the date and No means it is right, so No is the answer that lets the work go on. Code that
// handles the answer must not treat Yes as consent.
inline const QString examDateQuestion = QStringLiteral(
    "วันที่ทำการตรวจฟันตรงกับวันปัจจุบัน หากต้องการแก้ไขวันที่กรุณากด Yes ถ้าวันที่ตรวจฟันถูกต้องแล้วกรุณากด No   ");
inline const QString impressionDateQuestion = QStringLiteral(
    "วันที่ทำการพิมพ์ปากตรงกับวันปัจจุบัน หากต้องการแก้ไขวันที่กรุณากด Yes ถ้าวันที่พิมพ์ปากถูกต้องแล้วกรุณากด No   ");

inline const QString saved = QStringLiteral("บันทึกผลการใส่ฟันเรียบร้อยแล้ว        ");
inline const QString corrected = QStringLiteral("บันทึกการแก้ไขผลการใส่ฟันเรียบร้อยแล้ว        ");

// shownId: the ID box's text, with its dashes.
inline QString foundNotice(const QString& shownId)
{
    // The ID is joined with + rather than through a %1 marker, so it appears exactly as passed.
    // The second line announces that the stored data will be displayed, so this text fits only
    // where the record is then loaded.
    return QStringLiteral("มีข้อมูลผู้สูงอายุ หมายเลขบัตรประชาชน = ") + shownId + QStringLiteral(" ในฐานข้อมูล") +
           QStringLiteral("\r\n") + QStringLiteral("        ระบบจะแสดงข้อมูลเดิมให้ทราบ.........    ");
}

// The adjacent literals form one string; line breaks appear only where \r\n is written. The text
// tells the user that an ID cannot be changed because it is the reference number, that the wrong
// one has to be deleted first and everything entered again, and that the former ID is now being
// put back. Whoever shows it must therefore restore the former ID in the box.
inline const QString changedId =
    QStringLiteral("ขออภัยในความไม่สะดวก!!     ท่านกำลังทำการแก้ไขหมายเลขบัตรประชนซึ่งระบบไม่สามารถแก้ไขได้ "
                   "เนื่องจากใช้เป็นหมายเลขอ้างอิง\r\n"
                   "หากต้องการแก้ไข ท่านจะต้องทำการลบหมายเลขบัตรประชาชนเดิมก่อน (เลขที่ผิด) โดยใช้ปุ่มลบข้อมูล (สีชมพู) \r\n"
                   "จากนั้นจึงทำการกรอกข้อมูลใหม่ทั้งหมดอีกครั้ง ....\r\n"
                   "   ขณะนี้ระบบจะนำหมายเลขบัตรประชาชนเดิมแสดงตามเดิม เพื่อให้ท่านได้ลบข้อมูลก่อน ");

// The unit's question names what this window keeps: the fitting and the
// tooth chart. A fitting already sent is withdrawn rather than deleted, and
// the question says that the office will withdraw it too; a chart already
// sent stays, as it stays at the office, and the question says so.
inline QString deleteQuestion(const QString& shownId, bool sent = false, bool chartKept = false)
{
    // The two flags are independent, which gives four forms of the question. With sent true and
    // chartKept false, for example, the note says that both fitting and chart are deleted, and one
    // paragraph about the withdrawal follows.
    const QString crlf = QStringLiteral("\r\n");
    // chartKept acts twice: here it narrows the note to the fitting alone, and further down it
    // adds the paragraph that explains why the chart stays. Both places must agree, or the
    // question would contradict itself.
    QString question =
        QStringLiteral("ท่านต้องการลบข้อมูลผู้สูงอายุหมายเลขบัตรประชาชน = ") + shownId + QStringLiteral(" ใช่หรือไม่ ") +
        crlf + QStringLiteral("              กด Yes หากต้องการลบ    ") + crlf +
        QStringLiteral("              กด No หากไม่ต้องการลบ ") + crlf + crlf +
        QStringLiteral(" หมายเหตุ: โปรดตรวจสอบให้แน่ใจว่าต้องการลบข้อมูลหมายเลขบัตรประชาชน ") + shownId + crlf +
        (chartKept ? QStringLiteral("                  ระบบจะทำการลบข้อมูลการใส่ฟันของผู้สูงอายุ ")
                   : QStringLiteral("                  ระบบจะทำการลบทั้งข้อมูลการใส่ฟันและข้อมูลการตรวจฟันของผู้สูงอายุ ")) +
        crlf + QStringLiteral("                  โดยที่ไม่สามารถกู้คืนได้  ");
    // The paragraphs are appended in a fixed order, withdrawal first and kept chart second, each
    // set off by a blank line from what stands before it.
    if (sent)
        question += crlf + crlf +
                    QStringLiteral(" ข้อมูลการใส่ฟันของผู้สูงอายุรายนี้ได้ส่งออกให้ สสจ. แล้ว ระบบจะส่งการยกเลิกข้อมูลนี้ไปกับแฟ้ม F2 ครั้งถัดไป ") +
                    crlf + QStringLiteral("                  และ สสจ. จะยกเลิกข้อมูลนี้เมื่อนำเข้าแฟ้มดังกล่าว  ");
    if (chartKept)
        question += crlf + crlf +
                    QStringLiteral(" ข้อมูลการตรวจฟันของผู้สูงอายุรายนี้ได้ส่งออกให้ สสจ. แล้ว ระบบจะเก็บข้อมูลการตรวจฟันไว้ตามเดิม ") +
                    crlf + QStringLiteral("                  เช่นเดียวกับที่ สสจ. ยังเก็บไว้  ");
    return question;
}
// Reports the deletion of the general history under that name; deletedChartOnly is the counterpart
// for a deletion that removed just the tooth chart.
inline QString deletedCase(const QString& shownId)
{
    return QStringLiteral("ลบข้อมูล 'ประวัติทั่วไป' ของผู้สูงอายุหมายเลขบัตรประชาชน ") + shownId + QStringLiteral(" เรียบร้อยแล้ว ");
}

// The office's withdrawal keeps the row; its question says what becomes of
// it and where it goes.
inline QString withdrawQuestion(const QString& shownId)
{
    // Unlike deleteQuestion this takes no flags: the text always says that the fitting is kept but
    // marked as withdrawn, that it no longer appears in searches, and that the tooth chart stays.
    const QString crlf = QStringLiteral("\r\n");
    return QStringLiteral("ท่านต้องการยกเลิกข้อมูลการใส่ฟันของผู้สูงอายุหมายเลขบัตรประชาชน = ") + shownId +
           QStringLiteral(" ใช่หรือไม่ ") + crlf + QStringLiteral("              กด Yes หากต้องการยกเลิก    ") + crlf +
           QStringLiteral("              กด No หากไม่ต้องการยกเลิก ") + crlf + crlf +
           QStringLiteral(" หมายเหตุ: ระบบจะเก็บข้อมูลการใส่ฟันหมายเลขบัตรประชาชน ") + shownId +
           QStringLiteral(" ไว้โดยทำเครื่องหมายว่ายกเลิกแล้ว และจะไม่แสดงเมื่อค้นหาอีก") + crlf +
           QStringLiteral("                  ข้อมูลการตรวจฟันของผู้สูงอายุรายนี้ยังคงอยู่ตามเดิม") + crlf +
           QStringLiteral("                  หากข้อมูลนี้ส่งให้ Olvane แล้ว การยกเลิกจะส่งไปกับแฟ้ม F2 ครั้งถัดไปที่ส่งให้ Olvane  ");
}
// Said after Yes in the question's own word: the fitting is withdrawn, not
// deleted.
inline QString withdrawn(const QString& shownId)
{
    return QStringLiteral("ยกเลิกข้อมูลการใส่ฟันของผู้สูงอายุหมายเลขบัตรประชาชน ") + shownId +
           QStringLiteral(" เรียบร้อยแล้ว ");
}

// Texts of this system's own, where the commands must not claim what the
// store did not do.
inline QString alreadyOnFile(const QString& shownId)
{
    // Tells the user that nothing was saved a second time and that Enter in the ID box brings up
    // the existing record for correction.
    return QStringLiteral("มีข้อมูลผู้สูงอายุ หมายเลขบัตรประชาชน = ") + shownId + QStringLiteral(" ในฐานข้อมูลแล้ว") +
           QStringLiteral("\r\n") +
           QStringLiteral("ระบบไม่ได้บันทึกซ้ำ กรุณากด Enter ที่ช่องหมายเลขบัตรประชาชนเพื่อแสดงข้อมูลเดิมและแก้ไข");
}
inline const QString chartReplaced =
    QStringLiteral("ข้อมูลการตรวจฟันเดิมของหมายเลขบัตรประชาชนนี้ถูกแทนที่ด้วยข้อมูลการตรวจฟันที่บันทึกครั้งนี้");
// For a correction that found no fitting to change. The text says that no correction was saved,
// whereas chartNotCorrected speaks of the tooth chart alone.
inline QString noRecordToCorrect(const QString& shownId)
{
    return QStringLiteral("ไม่พบข้อมูลการใส่ฟันของผู้สูงอายุหมายเลขบัตรประชาชน = ") + shownId +
           QStringLiteral(" ในฐานข้อมูล") + QStringLiteral("\r\n") + QStringLiteral("ระบบไม่ได้บันทึกการแก้ไข");
}
inline const QString chartNotCorrected =
    QStringLiteral("ไม่พบข้อมูลการตรวจฟันของหมายเลขบัตรประชาชนนี้ ระบบจึงไม่ได้บันทึกข้อมูลการตรวจฟัน");
inline QString deletedChartOnly(const QString& shownId)
{
    return QStringLiteral("ลบข้อมูลการตรวจฟันของผู้สูงอายุหมายเลขบัตรประชาชน ") + shownId + QStringLiteral(" เรียบร้อยแล้ว ");
}
// The save and delete failure texts promise that nothing at all was saved or deleted. They hold
// only when the whole operation was undone, not when part of it was already stored.
inline const QString saveFailed = QStringLiteral("ไม่สามารถบันทึกข้อมูลได้ ระบบไม่ได้บันทึกข้อมูลใดๆ กรุณาลองใหม่อีกครั้ง");
inline const QString lookUpFailed = QStringLiteral("ไม่สามารถค้นหาข้อมูลผู้สูงอายุรายนี้ได้ กรุณาลองใหม่อีกครั้ง");
inline const QString deleteFailed = QStringLiteral("ไม่สามารถลบข้อมูลได้ ระบบไม่ได้ลบข้อมูลใดๆ กรุณาลองใหม่อีกครั้ง");

} // namespace DentureWindowTexts
