#include "exchange/ImportCutters.h"

namespace exchange {
namespace {

const QChar kAt(u'@');
const QChar kBlank(u' ');

bool blankOnly(QStringView s)
{
    for (QChar c : s)
        if (c != kBlank)
            return false;
    return true;
}

// Every run of n blanks keeps n mod 9 of them.
QString squeezeNines(QStringView s)
{
    QString out;
    out.reserve(s.size());
    qsizetype i = 0;
    while (i < s.size()) {
        if (s.at(i) != kBlank) {
            out += s.at(i++);
            continue;
        }
        qsizetype run = 0;
        while (i < s.size() && s.at(i) == kBlank) {
            ++run;
            ++i;
        }
        out += QString(run % 9, kBlank);
    }
    return out;
}

} // namespace

void cutFields(QStringView line, QVector<QString>& fields)
{
    fields.clear();
    qsizetype start = 0;
    for (qsizetype at = line.indexOf(kAt); at >= 0; at = line.indexOf(kAt, start)) {
        fields.append(line.mid(start, at - start).toString());
        start = at + 1;
    }
}

void cutD1Fields(QStringView line, QVector<QString>& fields)
{
    fields.clear();
    bool squeezing = false;
    qsizetype start = 0;
    for (qsizetype at = line.indexOf(kAt); at >= 0; at = line.indexOf(kAt, start)) {
        const QStringView field = line.mid(start, at - start);
        start = at + 1;
        if (blankOnly(field)) {
            fields.append(QString());
            squeezing = true;
        } else {
            fields.append(squeezing ? squeezeNines(field) : field.toString());
        }
    }
}

} // namespace exchange
