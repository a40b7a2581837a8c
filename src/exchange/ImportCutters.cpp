#include "exchange/ImportCutters.h"

#include <algorithm>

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

// Field n of the line: the string already in that slot is reused, so that
// a file's lines allocate nothing once the first has been cut.
void put(QVector<QString>& fields, qsizetype n, QStringView value)
{
    if (n == fields.size())
        fields.append(QString());
    QString& slot = fields[n];
    slot.resize(value.size());
    if (!value.isEmpty())
        std::copy(value.begin(), value.end(), slot.data());
}

} // namespace

void cutFields(QStringView line, QVector<QString>& fields)
{
    qsizetype n = 0;
    qsizetype start = 0;
    for (qsizetype at = line.indexOf(kAt); at >= 0; at = line.indexOf(kAt, start)) {
        put(fields, n++, line.mid(start, at - start));
        start = at + 1;
    }
    fields.resize(n);
}

void cutD1Fields(QStringView line, QVector<QString>& fields)
{
    qsizetype n = 0;
    bool squeezing = false;
    qsizetype start = 0;
    for (qsizetype at = line.indexOf(kAt); at >= 0; at = line.indexOf(kAt, start)) {
        const QStringView field = line.mid(start, at - start);
        start = at + 1;
        if (blankOnly(field)) {
            put(fields, n++, QStringView());
            squeezing = true;
        } else if (squeezing) {
            put(fields, n++, squeezeNines(field));
        } else {
            put(fields, n++, field);
        }
    }
    fields.resize(n);
}

} // namespace exchange
