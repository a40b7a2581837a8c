#pragma once
#include <QString>

// Citizen IDs for the tests: twelve digits and their check digit.
inline QString validPid(const QString& twelve)
{
    int sum = 0;
    for (int i = 0; i < 12; ++i)
        sum += (twelve.at(i).unicode() - '0') * (13 - i);
    int check = 11 - sum % 11;
    if (check >= 10)
        check -= 10;
    return twelve + QString::number(check);
}

// The same ID as the masked box shows it.
inline QString dashed(const QString& pid)
{
    return pid.left(1) + QLatin1Char('-') + pid.mid(1, 4) + QLatin1Char('-') + pid.mid(5, 5) + QLatin1Char('-')
        + pid.mid(10, 2) + QLatin1Char('-') + pid.mid(12, 1);
}

// The same ID with its last digit changed, so that the check fails.
inline QString wrongCheckDigit(const QString& pid)
{
    const int last = pid.right(1).toInt();
    return pid.left(12) + QString::number((last + 1) % 10);
}

#include <ostream>

// Readable QStrings in test failures.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}
