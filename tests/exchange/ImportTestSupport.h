#pragma once
#include "platform/Cp874.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

// Unit files for the import tests, built byte by byte: code page 874,
// CR LF after every line.
namespace importtest {

inline QByteArray fileBytes(const QStringList& lines)
{
    QByteArray out;
    for (const QString& l : lines)
        out += cp874::encode(l) + "\r\n";
    return out;
}

// A file's bytes, or "<missing>" when it cannot be read.
inline QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

inline QString record(const QStringList& fields)
{
    return fields.join(QLatin1Char('@')) + QLatin1Char('@');
}

// A pupil's 43 fields as a unit writes them; change single fields by number.
inline QStringList d1Fields(const QString& pid)
{
    return {pid,          "2/5/2554",  "ด.ญ. สมใจ ใจดี", "7",      "15/1/2547", "F",      "โรงเรียนบ้านนา",
            "101",        "1",         "",               "123",    "4",         "",       "ถนนสุข",
            "ท่างิ้ว",    "เมือง",     "นครศรีธรรมราช",  "80000",  "2/5/2554",  "นาย ก",  "0-7531-1234",
            "2",          "1",         "0",              "2",      "True",      "0",      "0",
            "สมชาย",      "ฟันดี",     "10701",          "ท.1234", "2/5/2554 10:15:30", "admin", "admin",
            "10701",      "0",         "4/5/2554",       "1",      "2",         "0",      "1",
            "201105043"};
}

inline QString d1Header()
{
    return QStringLiteral("D110701||8000||โรงพยาบาลบ้านนาเดิม||นครศรีธรรมราช||ผู้รับผิดชอบ||20110504GeneralHistory");
}

// The header of a provincial office's D file: its code ends in "X".
inline QString dOfficeHeader(const QString& header)
{
    QString h = header;
    return h.replace(2, 5, QStringLiteral("8000X"));
}

inline QString d1Trailer(int n)
{
    return QStringLiteral("ส่งข้อมูลรวมทั้งสิ้น %1 ราย").arg(n);
}

// A pupil's tooth examination, 44 fields as a unit writes them: teeth
// 18 ... 48 in chart order carry "A" ... "Z", "a" ... "f" (field 5 is "A"),
// so that a tooth in the wrong column shows.
inline QStringList d2Fields(const QString& pid)
{
    QStringList f{pid, "2/5/2554", "admin ", "10701", "2/5/2554 8:00:00"};
    for (int i = 0; i < 32; ++i)
        f << QString(QChar(i < 26 ? u'A' + i : u'a' + (i - 26)));
    f << "True" << "" << "False" << "0" << "0" << "4/5/2554" << "201105043";
    return f;
}

// A sealed tooth, 15 fields.
inline QStringList d3Fields(const QString& pid, const QString& tooth)
{
    return {pid, "ท.1234", tooth, "ทพ.สมชาย ", "1234", "คลินิกโรงเรียน", "001", "3/5/2554", "1", "",
            "admin", "10701", "0", "4/5/2554", "201105043"};
}

// A treatment-plan item, 26 fields, every one distinct.
inline QStringList d4Fields(const QString& pid)
{
    return {pid, "10701", "1", "3/5/2554", "admin", "36", "46", "S", "C", "4/5/2554", "F1", "E1", "S1",
            "รักษาราก", "16", "P1", "T", "T1", "O", "O1", "B", "B1", "H", "H1", "4/5/2554", "201105043"};
}

inline QString dHeader(const QString& kind, const QString& tag)
{
    return kind + QStringLiteral("10701||8000||โรงพยาบาลบ้านนาเดิม||นครศรีธรรมราช||ผู้รับผิดชอบ||20110504") + tag;
}

// Lines of an import summary as the message box gets them: each count
// held to its unit word by a no-break space, so that a wrapped line never
// leaves "ราย" or "ซี่" alone.
inline QString summaryLines(const QString& text)
{
    static const QRegularExpression countAndUnit(QStringLiteral("(\\d) (ราย|ซี่)"));
    return QString(text).replace(countAndUnit, QStringLiteral("\\1\u00A0\\2"));
}

inline bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

} // namespace importtest
