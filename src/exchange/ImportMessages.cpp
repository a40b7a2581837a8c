/*
 * Builds the Thai texts an import shows its user: the count summary, the notes on single lines,
 * and the messages for a file that was refused, failed or could not be moved. Each function makes
 * its text from its arguments and the constants below and hands it back; showing it is left to the
 * caller. Texts that refuse a file for its content end in one shared sentence saying that nothing
 * was imported and the file is still in place. The coding messages follow what ImportLineReader
 * found, and the notes on lines get their reason wording from importNote.
 */
#include "exchange/ImportMessages.h"

#include "exchange/ImportDecision.h"
#include "exchange/ImportFieldCaptions.h"
#include "platform/ThaiDate.h"

#include <QDir>

#include <utility>

namespace exchange::ImportMessages {
namespace {

// Stands before a summary line, not after it, so a text can be extended by appending and does not
// end in an empty line. databaseFaultMessage also cuts the database's message at it.
const QString kCrLf = QStringLiteral("\r\n");

// The leading CR LF lets this follow a message directly. Two callers drop exactly those two
// characters with mid(2) to get the bare sentence, so a change to the lead must be made there too.
const QString kNotImported = QStringLiteral("\r\nระบบยังไม่ได้นำเข้าข้อมูลจากแฟ้มนี้ แฟ้มยังอยู่ที่เดิม");

// How far in from the refused line a count's parts stand, the parts of
// the lines taken as those of the lines refused.
constexpr int kPartIndent = 6;

constexpr QChar kNoBreakSpace(0x00A0);

QString blanks(int count)
{
    return QString(count, QLatin1Char(' '));
}

} // namespace

// The counts of taken, refused, kept and waiting lines add up to the total; the indented lines
// only split them up. A new outcome outside those four must join the total and get a line of its
// own, or the figures no longer add up.
QString summaryText(const ImportReaderInfo& info, const ImportOutcome& n)
{
    // A line the message box must wrap keeps the count and its unit
    // word together: "ราย" never stands alone on a line.
    QString unit = info.unitWord;
    // Only a leading blank is exchanged, in a copy, so info keeps its own word. An empty unit word
    // fails the test, and unit[0] is then not touched.
    if (unit.startsWith(QLatin1Char(' ')))
        unit[0] = kNoBreakSpace;
    // Captures unit by reference, after its blank was exchanged, so every count line gets the
    // no-break form.
    const auto line = [&](int indent, const QString& label, qint64 count) {
        return kCrLf + blanks(indent) + label + QString::number(count) + unit;
    };
    // Taken as the import log counts it: new rows and held rows the file's
    // later version rewrote, whole or around the office's changed fields.
    const qint64 taken = n.added + n.rewritten + n.merged;
    // With 5 added, 2 rewritten, 1 merged, 3 refused and 1 kept, taken is 8 and the total 8 + 3 +
    // 1 = 12. The reasons for refusal are not added, as refused already holds them.
    QString text = info.heading + blanks(25) + line(info.b1, QStringLiteral("จำนวนข้อมูลรวมทั้งสิ้น "), taken + n.refused + n.kept + n.waiting)
        + line(info.b2, QStringLiteral("ข้อมูลใช้ได้จำนวน "), taken);
    // Where held rows were rewritten, the parts of the lines taken.
    const std::pair<QString, qint64> takenParts[] = {
        {QStringLiteral("ข้อมูลใหม่จำนวน "), n.added},
        {QStringLiteral("ปรับปรุงข้อมูลเดิมตามแฟ้มจำนวน "), n.rewritten},
        {QStringLiteral("ปรับปรุงตามแฟ้มโดยคงค่าที่ สสจ. แก้ไขไว้ "), n.merged},
    };
    // With new rows alone, the split would repeat the line above it. With 5 added and 2 rewritten,
    // both parts are shown and the zero for merged is left out.
    if (taken != n.added)
        for (const auto& [label, count] : takenParts)
            if (count != 0)
                text += line(info.b3 + kPartIndent, label, count);
    // True when the refused line already tells the number of duplicates, by its label or because
    // all refused lines are duplicates. The table below then gets 0 for them, which its loop
    // skips. With 4 refused and 4 duplicates no reason follows; with 3 duplicates and 1 older,
    // both may be listed.
    const bool refusedAreDuplicates = info.refusedLabelCountsDuplicates || n.refused == n.duplicate;
    // A label that speaks of duplicates must not show the other refusals. With 4 refused, 3 of
    // them duplicates and 1 older, it shows 3, and the older one appears below at the same indent.
    text += line(info.b3, info.refusedLabel, info.refusedLabelCountsDuplicates ? n.duplicate : n.refused);
    // Why lines were not taken, where the refused line does not say it;
    // under a refused line that counts them all, set in as its parts.
    const int reasonIndent = info.b3 + (info.refusedLabelCountsDuplicates ? 0 : kPartIndent);
    const std::pair<QString, qint64> reasons[] = {
        {QStringLiteral("ข้อมูลซ้ำกับที่มีอยู่แล้วจำนวน "), refusedAreDuplicates ? 0 : n.duplicate},
        {QStringLiteral("ข้อมูลเก่ากว่าที่มีอยู่แล้วจำนวน "), n.older},
        {QStringLiteral("ข้อมูลของหน่วยบริการอื่นหรือปีงบประมาณอื่นจำนวน "), n.otherUnitOrYear},
        {QStringLiteral("ข้อมูลซ้ำกับรายการก่อนหน้าในแฟ้มเดียวกันจำนวน "), n.sameFile},
        {QStringLiteral("ข้อมูลไม่ตรงตามรูปแบบของแฟ้มจำนวน "), n.malformed},
        {QStringLiteral("ฐานข้อมูลไม่รับบันทึกจำนวน "), n.notStored},
    };
    for (const auto& [label, count] : reasons)
        if (count != 0)
            text += line(reasonIndent, label, count);
    // Kept and waiting lines are neither taken nor refused, so they stand level with the refused
    // line and not among its parts.
    if (n.kept != 0)
        text += line(info.b3, QStringLiteral("คงข้อมูลที่ สสจ. แก้ไขหรือยกเลิกไว้ "), n.kept);
    if (n.waiting != 0)
        text += line(info.b3, QStringLiteral("รอแฟ้มข้อมูลที่ยังไม่ได้นำเข้า "), n.waiting);
    // The footnote explains duplicates, and only them.
    if (info.skipRule == ImportReaderInfo::SkipRule::F && n.duplicate != 0) {
        // The lone blank between two line breaks makes an empty line before the footnote. The
        // first wording says that the unusable lines are duplicates, which holds only when the two
        // counts are equal; otherwise the note just explains what a duplicate is.
        text += kCrLf + QStringLiteral(" ") + kCrLf
            + (n.refused == n.duplicate
                   ? QStringLiteral(" หมายเหตุ: ข้อมูลที่ใช้ไม่ได้เนื่องจากซ้ำกับข้อมูลที่มีอยู่แล้วในฐานข้อมูล "
                                    "ซึ่งหน่วยบริการอาจจะส่งมาแล้วก่อนหน้านี้")
                   : QStringLiteral(" หมายเหตุ: ข้อมูลซ้ำคือข้อมูลที่มีอยู่แล้วในฐานข้อมูล "
                                    "ซึ่งหน่วยบริการอาจจะส่งมาแล้วก่อนหน้านี้"))
            + blanks(15);
    }
    return text;
}

// For callers that have no breakdown of the refusals. All counts are qint64, so arguments in the
// wrong order still compile: kept stands before merged here.
QString summaryText(const ImportReaderInfo& info, qint64 added, qint64 refused, qint64 rewritten, qint64 kept,
                    qint64 merged)
{
    ImportOutcome n;
    n.added = added;
    n.refused = refused;
    // Equal counts mark each refused line as a duplicate, so the summary lists no separate
    // duplicate line and the footnote takes its first wording.
    n.duplicate = refused;
    n.rewritten = rewritten;
    n.kept = kept;
    n.merged = merged;
    return summaryText(info, n);
}

// Picks the caption that is true of every line in the list. Without lines taken with a note, or
// without a subject to build on, the reader's fixed error caption serves.
QString listCaption(const ImportReaderInfo& info, const ImportOutcome& n)
{
    if (n.takenWithNote == 0 || info.listSubject.isEmpty())
        return info.errorCaption;
    // Only lines taken with a note: none refused, none kept as the office
    // has it, none waiting for a file.
    if (n.refused + n.kept + n.waiting == 0)
        return info.listSubject + QStringLiteral("ที่นำเข้าโดยมีหมายเหตุ");
    // Lines not taken and lines taken with a note share the list, so the caption names both.
    return info.listSubject + QStringLiteral("ที่นำข้อมูลเข้าไม่ได้ หรือนำเข้าโดยมีหมายเหตุ");
}

// Goes through importNote as itemNote does, so the reason reads the same in both.
QString keptNote(const QString& note)
{
    return importNote(note, ImportReason::OfficeWithdrew);
}

// The text promises that the record is held and will be imported by itself once the awaited file
// arrives. It therefore fits only a line the import really keeps for later; takenAfterWaitNote
// reports the end of that wait.
QString waitingNote(const QString& who)
{
    return who
        + QStringLiteral(" (รอแฟ้มข้อมูลที่ยังไม่ได้นำเข้า: เป็นการใส่ฟันครั้งใหม่ แต่แฟ้มที่หน่วยบริการยกเลิกการใส่ฟันครั้งก่อน "
                         "(ซึ่ง สสจ. ยกเลิกไว้แล้ว) ยังไม่ได้นำเข้า ระบบเก็บข้อมูลนี้ไว้และจะนำเข้าให้เองเมื่อนำเข้าแฟ้มนั้น "
                         "กรุณาขอให้หน่วยบริการส่งออกแฟ้มข้อมูลการใส่ฟันของวันที่ยกเลิกมาอีกครั้ง)");
}

QString takenAfterWaitNote(const QString& who)
{
    return who + QStringLiteral(" (นำเข้าการใส่ฟันครั้งใหม่ที่รอแฟ้มข้อมูลไว้จากการนำเข้าครั้งก่อนแล้ว)");
}

// The map and the sets are sorted, so days and run numbers come out ascending whatever order they
// were collected in. A day with runs 1 and 3 gets "1, 3" in brackets; a day with an empty set is
// named alone, and an empty map gives an empty text.
QString runsToSendAgain(const std::map<QDate, std::set<int>>& periodsOfDay)
{
    QStringList days;
    for (const auto& [day, periods] : periodsOfDay) {
        QString text = QStringLiteral("วันที่ ") + ThaiDate::longDate(day);
        if (!periods.empty()) {
            QStringList numbers;
            for (const int p : periods)
                numbers << QString::number(p);
            text += QStringLiteral(" (แฟ้มงวดที่ %1)").arg(numbers.join(QStringLiteral(", ")));
        }
        days << text;
    }
    return days.join(QStringLiteral(" และ"));
}

// A detail given by the caller wins over the column values, which serve only when it is empty.
// With neither, importNote is handed an empty text.
QString itemNote(const ImportReaderInfo& info, qint64 line, const QString& who, ImportReason reason,
                 const QString& detail, const QList<std::pair<QString, QString>>& given)
{
    QStringList fields;
    for (const auto& [column, value] : given)
        fields << importFieldCaption(info, column) + QStringLiteral(" \"") + value + QLatin1Char('"');
    QString known = detail;
    if (known.isEmpty())
        known = fields.join(QStringLiteral(", "));
    // The number is filled in before the note is appended, so a "%1" within a record's value stays
    // as it is.
    return QStringLiteral("บรรทัดที่ %1: ").arg(line) + importNote(who, reason, known);
}

QString copyMessageText(const QString& copyPath)
{
    return QStringLiteral("ระบบทำสำเนาแฟ้มข้อมูลที่ท่านนำเข้าไปยัง ") + kCrLf + QDir::toNativeSeparators(copyPath)
        + QStringLiteral(" เรียบร้อยแล้ว       ");
}

// Without the header's export day the file's data cannot be ranked as newer or older than the
// stored rows, which is why the whole file is refused.
QString noHeaderMessage(const QString& fileName)
{
    return QStringLiteral("แฟ้มข้อมูล %1 ไม่มีบรรทัดหัวแฟ้ม (บรรทัดแรกที่บอกรหัสหน่วยบริการและวันที่ส่งออก) "
                          "ระบบจึงบอกไม่ได้ว่าข้อมูลในแฟ้มใหม่กว่าหรือเก่ากว่าข้อมูลที่มีอยู่แล้ว "
                          "แฟ้มอาจถูกเปิดแก้ไขด้วยโปรแกรมอื่น กรุณาขอแฟ้มเดิมจากหน่วยบริการ "
                          "หรือให้หน่วยบริการส่งออกแฟ้มนี้ใหม่")
               .arg(fileName)
        + kNotImported;
}

// Covers a header cut off by the file's end and one lacking its export day. A cut file is no
// better in its original, so the text asks for a new export.
QString cutHeaderMessage(const QString& fileName)
{
    return QStringLiteral("แฟ้มข้อมูล %1 มีบรรทัดหัวแฟ้มไม่ครบ (แฟ้มสิ้นสุดก่อนจบบรรทัดหัวแฟ้ม "
                          "หรือบรรทัดหัวแฟ้มไม่มีวันที่ส่งออก) แฟ้มอาจถูกตัดสั้นหรือคัดลอกไม่สำเร็จ "
                          "กรุณาให้หน่วยบริการส่งออกแฟ้มนี้ใหม่")
               .arg(fileName)
        + kNotImported;
}

QString otherKindHeaderMessage(const QString& fileName, const QString& nameKind, const QString& headerKind)
{
    // The header's kind fills %2 and the name's kind %3, the reverse of the parameter order. One
    // arg call fills all three, so a percent sign in a file name is not taken for a place marker.
    return QStringLiteral("แฟ้มข้อมูล %1 เป็นแฟ้มข้อมูลอีกประเภทหนึ่ง: บรรทัดหัวแฟ้มบอกว่าเป็นแฟ้มข้อมูล %2 "
                          "ไม่ใช่แฟ้มข้อมูล %3 ตามชื่อแฟ้ม ข้อมูลในแฟ้มจึงนำเข้าเป็นแฟ้มข้อมูล %3 ไม่ได้ "
                          "กรุณานำเข้าแฟ้มนี้เป็นแฟ้มข้อมูล %2 (ชื่อแฟ้มลงท้ายด้วย %2 ตามที่หน่วยบริการส่งออก) "
                          "หรือขอแฟ้มที่ถูกต้องจากหน่วยบริการ")
               .arg(fileName, headerKind, nameKind)
        + kNotImported;
}

// Expects runDay as year, month and day in eight digits, such as 20240305; other text gives an
// invalid date. The digits are quoted beside the long date so the user can find them in the file.
// A Buddhist year shows up as a day far ahead: 2567 for 2024.
QString runDayMessage(const QString& fileName, const QString& runDay, RunDayFault fault, const QDate& today)
{
    const QDate day = QDate::fromString(runDay, QStringLiteral("yyyyMMdd"));
    const QString head = QStringLiteral("แฟ้มข้อมูล %1 มีบรรทัดหัวแฟ้มระบุวันที่ส่งออกเป็นวันที่ %2 (\"%3\" ในแฟ้ม) ")
                             .arg(fileName, ThaiDate::longDate(day), runDay);
    QString why;
    switch (fault) {
    case RunDayFault::AfterToday:
        why = QStringLiteral("ซึ่งเลยวันนี้ (%1) ไปแล้ว วันที่หรือปีของเครื่องที่ส่งออกอาจตั้งไว้ไม่ถูกต้อง "
                             "(เช่น ปีพุทธศักราชแทนปีคริสต์ศักราช) ")
                  .arg(ThaiDate::longDate(today));
        break;
    case RunDayFault::NotTheNamesDay:
        why = QStringLiteral("ไม่ตรงกับวันที่ในชื่อแฟ้ม แฟ้มอาจถูกเปลี่ยนชื่อหรือถูกแก้ไขด้วยโปรแกรมอื่น ");
        break;
    // Adds no cause; the message still reads whole, as head and the closing advice do not depend
    // on it.
    case RunDayFault::None:
        break;
    }
    return head + why
        + QStringLiteral("ระบบจึงบอกไม่ได้ว่าข้อมูลในแฟ้มใหม่กว่าหรือเก่ากว่าข้อมูลที่มีอยู่แล้ว "
                         "กรุณาให้หน่วยบริการตรวจวันที่ของเครื่องแล้วส่งออกแฟ้มนี้ใหม่ หรือขอแฟ้มเดิมจากหน่วยบริการ")
        + kNotImported;
}

// The reader ends a line at CR LF only, so a file saved with bare LF arrives as one long line
// holding lone breaks.
QString otherLineEndsMessage(const QString& fileName)
{
    return QStringLiteral("แฟ้มข้อมูล %1 ขึ้นบรรทัดใหม่ไม่เหมือนแฟ้มที่โปรแกรมสร้าง "
                          "(แต่ละบรรทัดของแฟ้มข้อมูลต้องจบด้วย CR LF) "
                          "แฟ้มอาจถูกเปิดแก้ไขหรือแปลงด้วยโปรแกรมอื่น กรุณาขอแฟ้มเดิมจากหน่วยบริการ")
               .arg(fileName)
        + kNotImported;
}

// The reader counts the line it stopped at, so its lineNumber() already names the overlong one.
QString tooLongLineMessage(const QString& fileName, qint64 line)
{
    return QStringLiteral("แฟ้มข้อมูล %1 บรรทัดที่ %2 ยาวเกินกว่าข้อมูลหนึ่งรายการ แฟ้มนี้ไม่ใช่แฟ้มข้อมูลที่โปรแกรมสร้าง")
               .arg(fileName)
               .arg(line)
        + kNotImported;
}

QString utf8Message(const QString& fileName)
{
    return QStringLiteral("แฟ้มข้อมูล %1 บันทึกด้วยรหัสอักขระ UTF-8 ไม่ใช่รหัสภาษาไทย (Windows-874 หรือ code page 874) "
                          "ของแฟ้มที่โปรแกรมสร้าง หากนำเข้า ชื่อและข้อความภาษาไทยจะอ่านไม่ออก "
                          "กรุณาขอแฟ้มเดิมจากหน่วยบริการ")
               .arg(fileName)
        + kNotImported;
}

// Whatever is neither NulByte nor Utf16 gets the UTF-8 text, CodePage874 included. A UTF-8 file
// without a byte-order mark keeps that value and is told by looksUtf8(), so the caller must have
// found a fault before asking here.
QString otherCodingMessage(const QString& fileName, ImportLineReader::Coding coding)
{
    if (coding == ImportLineReader::Coding::NulByte)
        return nulByteMessage(fileName);
    return coding == ImportLineReader::Coding::Utf16 ? utf16Message(fileName) : utf8Message(fileName);
}

// For a NUL after the start of the file. Without a byte-order mark, one among the first 4096 bytes
// makes the reader report Utf16 instead; one at byte 5000 gives this message.
QString nulByteMessage(const QString& fileName)
{
    return QStringLiteral("แฟ้มข้อมูล %1 มีอักขระรหัส 0 (NUL) ซึ่งแฟ้มข้อความภาษาไทย (Windows-874 หรือ code page 874) "
                          "ที่โปรแกรมสร้างไม่มี แฟ้มอาจเสียหายหรือบันทึกด้วยรหัสอักขระอื่น "
                          "กรุณาขอแฟ้มเดิมจากหน่วยบริการ")
               .arg(fileName)
        + kNotImported;
}

QString utf16Message(const QString& fileName)
{
    return QStringLiteral("แฟ้มข้อมูล %1 บันทึกด้วยรหัสอักขระ UTF-16 (Unicode) ไม่ใช่รหัสภาษาไทย "
                          "(Windows-874 หรือ code page 874) ของแฟ้มที่โปรแกรมสร้าง "
                          "แฟ้มอาจถูกเปิดแล้วบันทึกด้วยโปรแกรมอื่น กรุณาขอแฟ้มเดิมจากหน่วยบริการ")
               .arg(fileName)
        + kNotImported;
}

QString missingArchiveFolderMessage(const QString& folder)
{
    return QStringLiteral("ไม่พบโฟลเดอร์ %1\r\nกรุณาสร้างโฟลเดอร์นี้ก่อน แล้วจึงนำเข้าข้อมูลอีกครั้ง")
        .arg(QDir::toNativeSeparators(folder));
}

// Leaves out the shared closing sentence, which says the file is still in place: here it may have
// been imported and moved already.
QString cannotOpenMessage(const QString& path, const QString& archiveFolder)
{
    return QStringLiteral("ไม่สามารถเปิดแฟ้มข้อมูล %1 ได้\r\n"
                          "แฟ้มนี้อาจนำเข้าไปแล้ว (แฟ้มที่นำเข้าแล้วย้ายไปอยู่ในโฟลเดอร์ %2) "
                          "หรือถูกย้ายไปที่อื่น")
        .arg(QDir::toNativeSeparators(path), archiveFolder);
}

QString archiveCopyMessage(const QString& fileName, const QString& archiveFolder, Db::Fault fault,
                           const QString& systemWords)
{
    const QString stopped = QStringLiteral("ไม่สามารถทำสำเนาแฟ้มข้อมูล %1 ไปยังโฟลเดอร์ %2 ได้")
                                .arg(fileName, QDir::toNativeSeparators(archiveFolder));
    // An empty answer means there is no user wording for this fault; the system's own words, if
    // there are any, then follow in brackets.
    const QString told = Db::faultInUserWords(fault, stopped, kNotImported.mid(2), QStringLiteral("นำเข้าแฟ้มนี้อีกครั้ง"));
    if (!told.isEmpty())
        return told;
    return stopped + (systemWords.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(systemWords)) + kNotImported;
}

// Tries the user wording first, as archiveCopyMessage does, and falls back to the first line of
// the database's message.
QString databaseFaultMessage(const QString& fileName, const Db::Error& e)
{
    const QString stopped = QStringLiteral("บันทึกข้อมูลจากแฟ้มข้อมูล %1 ลงฐานข้อมูลไม่ได้").arg(fileName);
    const QString told = Db::faultInUserWords(e, stopped, kNotImported.mid(2), QStringLiteral("นำเข้าแฟ้มนี้อีกครั้ง"));
    if (!told.isEmpty())
        return told;
    // The database's own words, without the statement that follows them.
    return stopped + QStringLiteral(" (%1)").arg(e.message().section(kCrLf, 0, 0)) + kNotImported;
}

QString noTrailerMessage(const QString& fileName)
{
    return QStringLiteral("แฟ้มข้อมูล %1 ไม่มีบรรทัดสรุปจำนวนข้อมูลท้ายแฟ้ม (ส่งข้อมูลรวมทั้งสิ้น ... ราย) "
                          "แฟ้มอาจถูกตัดสั้นหรือส่งออกไม่สำเร็จ กรุณาให้หน่วยบริการส่งออกแฟ้มนี้ใหม่")
               .arg(fileName)
        + kNotImported;
}

// A trailer stating 120 with 118 records read shows both numbers, stated first.
QString trailerCountMessage(const QString& fileName, qint64 stated, qint64 read)
{
    return QStringLiteral("แฟ้มข้อมูล %1 แจ้งจำนวนข้อมูลท้ายแฟ้มไว้ %2 ราย แต่มีข้อมูลในแฟ้ม %3 ราย "
                          "แฟ้มไม่สมบูรณ์ กรุณาให้หน่วยบริการส่งออกแฟ้มนี้ใหม่")
               .arg(fileName)
               .arg(stated)
               .arg(read)
        + kNotImported;
}

// The data is already stored, so nothing here may suggest importing again. The blank before when
// is added only if there is one, as %2 touches the word before it.
QString importedBeforeMessage(const QString& fileName, const QString& copyPath, const QString& when)
{
    return QStringLiteral("แฟ้มข้อมูล %1 นำเข้าไปแล้ว%2 แต่โปรแกรมปิดลงก่อนย้ายแฟ้มไปเก็บ "
                          "ครั้งนี้ระบบจึงไม่ได้นำเข้าซ้ำ และย้ายแฟ้มไปไว้ที่ ")
               .arg(fileName, when.isEmpty() ? QString() : QLatin1Char(' ') + when)
        + kCrLf + QDir::toNativeSeparators(copyPath) + QStringLiteral(" เรียบร้อยแล้ว");
}

// The import itself succeeded and only the removal failed, so the text warns against a second
// import.
QString sourceStayedMessage(const QString& fileName, const QString& sourcePath)
{
    return QStringLiteral("ระบบนำเข้าข้อมูลจากแฟ้มข้อมูล %1 เรียบร้อยแล้ว แต่ลบแฟ้มออกจากที่เดิมไม่ได้ "
                          "(โฟลเดอร์หรือแฟลชไดรฟ์ที่เก็บแฟ้มอาจถูกตั้งให้อ่านได้อย่างเดียว)\r\n%2\r\n"
                          "แฟ้มนี้นำเข้าแล้ว กรุณาอย่านำเข้าซ้ำ และลบแฟ้มนี้เองหรือย้ายไปเก็บที่อื่น "
                          "เมื่อยกเลิกการตั้งค่าอ่านอย่างเดียวแล้ว")
        .arg(fileName, QDir::toNativeSeparators(sourcePath));
}

// Promises that the program moves the file by itself at its next start or import, so it suits only
// an archiving step that will be tried again.
QString importedNotArchivedMessage(const QString& fileName, const QString& why)
{
    return QStringLiteral("แฟ้มข้อมูล %1 นำเข้าไปแล้ว แต่ระบบยังย้ายสำเนาแฟ้มไปเก็บไม่ได้: %2\r\n"
                          "ครั้งนี้ระบบจึงไม่ได้นำเข้าซ้ำ แฟ้มยังอยู่ที่เดิม "
                          "เมื่อแก้ไขสาเหตุแล้ว ระบบจะย้ายแฟ้มให้เองเมื่อเปิดโปรแกรมหรือนำเข้าครั้งต่อไป")
        .arg(fileName, why);
}

} // namespace exchange::ImportMessages
