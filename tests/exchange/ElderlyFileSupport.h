#pragma once
#include "ImportTestSupport.h"

#include <QString>
#include <QStringList>

// Lines of the elderly files F1 to F3 as the unit's and the office's
// exports write them: every field followed by "@"; change single fields
// by number.
namespace importtest {

inline QString fHeader(const QString& kind)
{
    return kind + QStringLiteral("10701||8000||โรงพยาบาลบ้านนาเดิม||นครศรีธรรมราช||ผู้รับผิดชอบ||20110510")
        + (kind == "F1" ? "GeneralHistoryDenture" : kind == "F2" ? "InsertHistory" : "VivirozHistory");
}

// The header a provincial office's file carries: its code ends in "X".
inline QString fOfficeHeader(const QString& kind)
{
    return fHeader(kind).replace(kind + QStringLiteral("10701"), kind + QStringLiteral("8000X"));
}

inline QString fTrailer(const QString& kind, int n)
{
    return (kind == "F2" ? QStringLiteral("ส่งข้อมูลทั้งสิ้น %1 ราย") : QStringLiteral("ส่งข้อมูลรวมทั้งสิ้น %1 ราย")).arg(n);
}

// An elder's oral examination: 36 fields.
inline QStringList f1Fields(const QString& pid)
{
    return {pid,     "นางสมศรี มีสุข", "1",  "67",  "6",        "1",          "0",       "6",     "0",
            "1",     "8",              "2",  "0",   "8",        "1",          "0",       "1",     "2",
            "1",     "0",              "3",  "True", "ทพญ. ฟันดี", "10701",    "A12",     "2/5/2554", "0",
            "",      "1",              "",   "",    "",         "",           "",        "10/5/2554", "201105103"};
}

// Places 0 to 38 of a denture fitting, `Insert` at 5.
inline QStringList f2Leading(const QString& pid)
{
    return {pid,        "นายสมชาย ใจดี", "M",      "72",      "3/5/2554", "9",        "เบาหวาน",
            "12",       "4",             "",       "ถนนสุข",  "เมือง",    "ท่างิ้ว",  "นครศรีธรรมราช",
            "80000",    "ทพ. หนึ่ง",     "ท.1111", "0",       "3",        "5",        "0",
            "3",        "1",             "2",      "1",       "0",        "03",       "1",
            "UC",       "5/5/2554",      "20/5/2554", "ท.2222", "ทพ. สอง", "10701",    "รพ.บ้านนา",
            "20/5/2554 9:30:00", "02",   "0",      ""};
}

struct F2Tail {
    QString flagDelete = "1", deletePerson, deleteDate, flagEdit, editPerson, editDate;
};

// A unit's line: 51 fields, 52 pieces.
inline QStringList f2UnitFields(const QString& pid, const F2Tail& t = {})
{
    return f2Leading(pid) + QStringList{t.flagDelete, "", t.deletePerson, "", t.deleteDate, "", t.editPerson, "",
                                         t.editDate,   "", "10/5/2554",  "2011051001"};
}

// An office's line: 53 fields, 54 pieces.
inline QStringList f2OfficeFields(const QString& pid, const F2Tail& t = {})
{
    return f2Leading(pid) + QStringList{t.flagDelete, "", t.deletePerson, "", t.deleteDate, "", t.flagEdit, "",
                                         t.editPerson, "", t.editDate,     "", "10/5/2554",  "2011051001"};
}

// The run the lines above come from, as a guess note names it for the
// unit to send again: the header's day and the stamp's period.
inline const QString kF2Run = QStringLiteral("วันที่ 10 พฤษภาคม 2554 (แฟ้มงวดที่ 1)");

// The older unit line: 46 fields, 47 pieces.
inline QStringList f2OlderFields(const QString& pid, const F2Tail& t = {})
{
    return f2Leading(pid) + QStringList{t.flagDelete, t.deletePerson, t.deleteDate, t.editPerson, t.editDate,
                                         "10/5/2554", "2011051001"};
}

// The older line without `Insert`: 52 fields, 53 pieces.
inline QStringList f2NoInsertFields(const QString& pid, const F2Tail& t = {})
{
    QStringList f = f2Leading(pid);
    f.removeAt(5);
    f += QStringList{t.flagDelete, t.deletePerson, t.deleteDate, t.editPerson, t.editDate};
    while (f.size() < 52)
        f << QStringLiteral("x");
    return f;
}

// A tooth chart: 104 fields; the code of chart field k (5 to 100) is
// k mod 10, and the last one carries the writer's blank.
inline QStringList f3Fields(const QString& pid)
{
    QStringList f{pid, "2/5/2554", "admin", "10701", "2/5/2554 8:00:00"};
    for (int k = 5; k <= 100; ++k)
        f << QString::number(k % 10);
    f[100] += QLatin1Char(' ');
    f << "2" << "" << "25545201";
    return f;
}

} // namespace importtest
