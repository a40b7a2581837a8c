/*
 * Supplies fixed tooth orders and the rules that judge a code, choose a warning or withdraw a
 * sealing mark. The orders are function-local statics, built on first call and handed out by
 * reference, so callers share one copy. The rules work only from their arguments and keep nothing
 * between calls. Acceptance and its warning both turn on takesPrimaryCodes, and the mark guard
 * judges the loaded and the present code through allowsSealing.
 */
#include "viviroz/ToothChart.h"

namespace ToothChart {

const QList<int>& chartOrder()
{
    static const QList<int> order = {18, 17, 16, 15, 14, 13, 12, 11, 21, 22, 23, 24, 25, 26, 27, 28,
                                     38, 37, 36, 35, 34, 33, 32, 31, 41, 42, 43, 44, 45, 46, 47, 48};
    return order;
}

int nextTooth(int tooth)
{
    const int i = chartOrder().indexOf(tooth);
    // A tooth outside the chart gives index -1 and ends as 0, just like the last box, so 0 cannot
    // tell the two apart. Tooth 28 leads to 38, and 48 leads to 0.
    if (i < 0 || i + 1 >= chartOrder().size())
        return 0;
    return chartOrder().at(i + 1);
}

const QList<int>& storedOrder()
{
    // Differs from chartOrder only in the lower left quadrant, which runs 31 to 38 here and 38 to
    // 31 there, so the two lists cannot stand in for each other.
    static const QList<int> order = {18, 17, 16, 15, 14, 13, 12, 11, 21, 22, 23, 24, 25, 26, 27, 28,
                                     31, 32, 33, 34, 35, 36, 37, 38, 41, 42, 43, 44, 45, 46, 47, 48};
    return order;
}

const QList<int>& requiredOrder()
{
    static const QList<int> order = {17, 16, 15, 14, 13, 12, 11, 27, 26, 25, 24, 23, 22, 21,
                                     37, 36, 35, 34, 33, 32, 31, 47, 46, 45, 44, 43, 42, 41};
    return order;
}

const QList<int>& sealableMolars()
{
    static const QList<int> molars = {16, 26, 36, 46, 17, 27, 37, 47};
    return molars;
}

bool isFirstMolar(int tooth)
{
    return tooth == 16 || tooth == 26 || tooth == 36 || tooth == 46;
}

bool takesPrimaryCodes(int tooth)
{
    // Looks at the last digit alone: 16 gives 6 and passes, 17 gives 7 and fails.
    const int position = tooth % 10;
    return position >= 1 && position <= 6;
}

bool accepts(int tooth, const QString& code)
{
    static const QString permanent = QStringLiteral("012345689");
    static const QString primary = QStringLiteral("ABCDEFG");
    // Must come before at(0), which needs a non-empty string; it also turns away longer codes.
    if (code.size() != 1)
        return false;
    if (permanent.contains(code.at(0)))
        return true;
    // Letters depend on the position: C is accepted at 16 but not at 17. The digit 7 and small
    // letters are in neither set, so they fail everywhere.
    return takesPrimaryCodes(tooth) && primary.contains(code.at(0));
}

QString wrongCodeMessage(int tooth)
{
    if (takesPrimaryCodes(tooth))
        return QStringLiteral("ท่านกรอกรหัสผิด กรุณากรอกรหัสเฉพาะที่ปรากฎในคำแนะนำเท่านั้น !!!!      ");
    return QStringLiteral("ท่านกรอกรหัสผิด กรุณากรอกเฉพาะรหัสฟันแท้ที่กำหนดให้เท่านั้น !!!!      ");
}

QString sealedMolarMessage(int tooth, bool offerReexam)
{
    // Deleting the pupil, as an older advice had it, would take his earlier
    // examinations and sealings with it: the advice here changes nothing.
    QString text =
        QStringLiteral("ฟันซี่ #%1 ได้ทำการเคลือบหลุมร่องฟันเรียบร้อยแล้ว ไม่สามารถเปลี่ยนรหัสการวินิจฉัยได้        ").arg(tooth)
        + QStringLiteral("\r\n") + QStringLiteral("ระบบได้คืนรหัสเดิมให้แล้ว ข้อมูลที่บันทึกไว้ไม่มีการเปลี่ยนแปลง");
    if (offerReexam)
        text += QStringLiteral("\r\n")
            + QStringLiteral("หากเป็นการตรวจฟันครั้งใหม่ในชั้น ป.3 ให้กดปุ่ม 'ปรับเป็นประถม 3' ก่อนกรอกผลการตรวจ");
    return text;
}

QString withdrawnMarkMessage()
{
    return QStringLiteral("หากมีการเปลี่ยนรหัสจาก 0 หรือ 6 เป็นรหัสอื่น      ") + QStringLiteral("\r\n")
        + QStringLiteral("ระบบจะยกเลิกการเลือกซี่ฟันที่ต้องการเคลือบหลุมร่องฟันให้โดยอัตโนมัติ       ");
}

QString cannotSealMessage()
{
    return QStringLiteral("ไม่สามารถเคลือบหลุมร่องฟันได้ เนื่องจากผลการวินิจฉัยไม่เหมาะสมจะทำการเคลือบหลุมร่องฟัน      ");
}

bool allowsSealing(const QString& code)
{
    return code == QLatin1String("0") || code == QLatin1String("6");
}

bool guardWithdrawsMark(MarkGuard rule, const QString& loaded, const QString& now, bool marked)
{
    const bool applies = allowsSealing(loaded) || (rule == MarkGuard::LoadedZeroOrSixOrMarked && marked);
    // An empty code does not allow sealing, so blanking a box loaded with 0 also withdraws. A
    // molar loaded as 1, marked and now 3 withdraws only under LoadedZeroOrSixOrMarked.
    return applies && !allowsSealing(now);
}

const QList<int>& planTeeth()
{
    static const QList<int> teeth = [] {
        QList<int> t;
        for (int quadrant : {1, 2, 3, 4})
            for (int p = 8; p >= 1; --p)
                t.append(quadrant * 10 + p);
        for (int quadrant : {5, 6, 7, 8})
            for (int p = 5; p >= 1; --p)
                t.append(quadrant * 10 + p);
        return t;
    }();
    return teeth;
}

bool isPrimary(int tooth)
{
    // Enough to part the two sets because permanent numbers end at 48 and primary ones start at
    // 51.
    return tooth >= 51;
}

} // namespace ToothChart
