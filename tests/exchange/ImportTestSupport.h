#pragma once
#include "platform/Cp874.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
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

inline QString d1Trailer(int n)
{
    return QStringLiteral("ส่งข้อมูลรวมทั้งสิ้น %1 ราย").arg(n);
}

inline bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

} // namespace importtest
