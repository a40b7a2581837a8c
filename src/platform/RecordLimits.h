#pragma once
#include "platform/ThaiDate.h"

#include <QDate>
#include <QStringView>

// What a stored record may hold that a unit sends and the office takes:
// the windows refuse at entry what the office's import would refuse, so
// both read their limits here and cannot drift apart.
namespace RecordLimits {

// The years a date may carry, Buddhist era. A smaller year is a
// Christian-era year typed or written without Thai settings; a file writes
// four digits.
constexpr int kEarliestThaiYear = 2400;
constexpr int kLatestThaiYear = 9999;

inline QDate earliestDate()
{
    return QDate(kEarliestThaiYear - ThaiDate::kEraOffset, 1, 1);
}

inline QDate latestDate()
{
    return QDate(kLatestThaiYear - ThaiDate::kEraOffset, 12, 31);
}

inline bool isThaiYearInRange(int year)
{
    return year >= kEarliestThaiYear && year <= kLatestThaiYear;
}

// The most characters a text column carries in a file and holds at the
// office where its box sets no length of its own.
constexpr int kLongestText = 255;

// A clinic's code in the sealant window: a private clinic's licence
// number, or a public hospital's five-digit code.
constexpr int kClinicCodeLength = 50;

// The grades of the school programme, one character each.
inline constexpr QStringView kGrades = u"136";

inline bool isGrade(QStringView grade)
{
    return grade.size() == 1 && kGrades.contains(grade.front());
}

} // namespace RecordLimits
