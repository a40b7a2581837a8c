/*
 * Holds the fixed rules of the tooth chart as stateless functions over constant lists, so that a
 * window can ask them without the rules knowing any control. A row and tooth number identify a
 * box; next() walks the boxes through gridOrder() and chains the three rows together. Typed text
 * is judged by accepts(), whose code lists are separate from the texts in legendLines(), so a
 * change to a row's codes has to be made in both. The extracted-tooth functions supply one root
 * code to test for and the two codes that follow from it, both of which accepts() takes for their
 * rows.
 */
#include "elderly/DentureToothCodes.h"

namespace DentureToothCodes {

QString arrayName(Row row)
{
    switch (row) {
    case Row::Root:
        return QStringLiteral("txtToothNumber");
    case Row::Crown:
        return QStringLiteral("txtCrownNumber");
    case Row::Perio:
        return QStringLiteral("txtPerio");
    }
    // Reached only by a value outside the three enumerators; the switch has no default, so a
    // compiler can warn when a new row is left out.
    return {};
}

const QList<int>& gridOrder()
{
    // Built once on the first call, so the returned reference stays valid for later callers.
    static const QList<int> order = {18, 17, 16, 15, 14, 13, 12, 11, 21, 22, 23, 24, 25, 26, 27, 28,
                                     38, 37, 36, 35, 34, 33, 32, 31, 41, 42, 43, 44, 45, 46, 47, 48};
    return order;
}

const QList<int>& upperColumns()
{
    static const QList<int> columns = {18, 17, 16, 15, 14, 13, 12, 11, 21, 22, 23, 24, 25, 26, 27, 28};
    return columns;
}

const QList<int>& lowerColumns()
{
    // Each position faces the tooth at the same position in upperColumns(): 48 lies under 18, 31
    // under 21. Typing runs through this row from its right end, since gridOrder() goes from 28 to
    // 38.
    static const QList<int> columns = {48, 47, 46, 45, 44, 43, 42, 41, 31, 32, 33, 34, 35, 36, 37, 38};
    return columns;
}

Step next(Row row, int tooth, bool byEnter)
{
    const int at = gridOrder().indexOf(tooth);
    // A number outside the chart gives the default Step, which is Stay.
    if (at < 0)
        return {};
    // Crossing the jaws needs no case of its own: 28 is at index 15, so index 16 gives 38 in the
    // same row. Only 48, at index 31, falls through to the switch.
    if (at + 1 < gridOrder().size())
        return {Step::Box, row, gridOrder().at(at + 1)};
    // The end of a row leads into the next row; the last periodontal box
    // leaves the grid on Enter only.
    switch (row) {
    case Row::Root:
        return {Step::Box, Row::Crown, gridOrder().first()};
    case Row::Crown:
        return {Step::Box, Row::Perio, gridOrder().first()};
    case Row::Perio:
        return byEnter ? Step{Step::AfterGrid, row, 0} : Step{};
    }
    return {};
}

int maxLength(Row row, int tooth)
{
    const bool firstMolar = tooth == 16 || tooth == 26 || tooth == 36 || tooth == 46;
    return row == Row::Root && firstMolar ? 2 : 1;
}

bool accepts(Row row, const QString& code)
{
    // Whole strings are compared, so an empty text, "05" or a lower-case "x" matches nothing in
    // any row.
    static const QStringList root = {"0", "1", "2", "3", "4", "5", "7", "8", "9"};
    static const QStringList crown = {"0", "1", "2", "3", "5", "7", "9"};
    static const QStringList perio = {"0", "1", "2", "3", "4", "9", "X"};
    switch (row) {
    case Row::Root:
        return root.contains(code);
    case Row::Crown:
        return crown.contains(code);
    case Row::Perio:
        return perio.contains(code);
    }
    return false;
}

QString refusalMessage(Row row)
{
    switch (row) {
    case Row::Root:
        return QStringLiteral("ท่านกรอกรหัสผิด กรุณากรอกเฉพาะรหัสการตรวจรากฟันเท่านั้น !!!!      ");
    case Row::Crown:
        return QStringLiteral("ท่านกรอกรหัสผิด กรุณากรอกเฉพาะรหัสการตรวจตัวฟันเท่านั้น !!!!      ");
    case Row::Perio:
        return QStringLiteral("ท่านกรอกรหัสผิด กรุณากรอกเฉพาะรหัสการตรวจปริทันต์เท่านั้น !!!!      ");
    }
    return {};
}

QString legendCaption(Row row)
{
    switch (row) {
    case Row::Root:
        return QStringLiteral("รากฟัน");
    case Row::Crown:
        return QStringLiteral("ตัวฟัน");
    case Row::Perio:
        return QStringLiteral("ปริทันต์");
    }
    return {};
}

QStringList legendLines(Row row)
{
    switch (row) {
    case Row::Root:
        return {QStringLiteral("  0   ปกติ (Sound)"),
                QStringLiteral("  1   ผุ (Decayed)"),
                QStringLiteral("  2   อุดแล้วผุ (Filled,with Decay)"),
                QStringLiteral("  3   อุดหรือครอบแล้วไม่ผุ (Filled,no De.)"),
                QStringLiteral("  4   รากฟันสึก"),
                QStringLiteral("  5   ฟันที่ถอนไปแล้ว"),
                QStringLiteral("   7   Bridge Abutment"),
                QStringLiteral("   8 รากไม่โผล่ (เหงือกไม่ร่น)"),
                QStringLiteral("  9   ตรวจไม่ได้(Excluded tooth)")};
    case Row::Crown:
        return {QStringLiteral("  0   ปกติ (Sound)"),
                QStringLiteral("  1   ผุ (Decayed)"),
                QStringLiteral("  2   อุดแล้วผุ (Filled,with Decay)"),
                QStringLiteral("  3   อุดหรือครอบแล้วไม่ผุ (Filled,no De.)"),
                QStringLiteral("  5   ถอน(Missing, due to any reason)"),
                QStringLiteral("   7   Bridge Abutment"),
                QStringLiteral("  9   ตรวจไม่ได้(Excluded tooth)")};
    case Row::Perio:
        // The extracted mark stands with the other findings, before
        // "cannot be examined".
        return {QStringLiteral("  0   ปกติ (Sound)"),
                QStringLiteral("  1   มีเลือดออก"),
                QStringLiteral("  2   มีหินปูน"),
                QStringLiteral("  3   Pocket ลึก 4-5 มม."),
                QStringLiteral("  4  Pocket ลึกตั้งแต่ 6 มม. ขึ้นไป"),
                QStringLiteral("   X   ฟันถอนไปแล้ว"),
                QStringLiteral("  9   ตรวจไม่ได้")};
    }
    return {};
}

bool isExtractedRoot(const QString& rootCode)
{
    return rootCode == QLatin1String("5");
}

QString extractedCrownCode()
{
    return QStringLiteral("5");
}

QString extractedPerioCode()
{
    return QStringLiteral("X");
}

} // namespace DentureToothCodes
