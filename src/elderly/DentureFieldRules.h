#pragma once
#include <QList>
#include <QString>

// The input rules of the denture windows' ordinary fields, apart from any
// window: the denture status and need codes, the age check and where Enter
// leads.
namespace DentureFieldRules {

// Status (txtDentureHistory) and need (txtDentureNeed) boxes take exactly
// "0" to "3", compared as typed; an empty box passes.
bool isDentureCodeOrEmpty(const QString& text);
QString dentureCodeMessage();

// The number the age text starts with: leading blanks skipped, a text
// that starts with no number (the empty text included) counts as 0.
double leadingNumber(const QString& text);
// Whether the age box holds an age of the programme (60 or over).
bool isProgrammeAge(const QString& ageText);
QString underAgeMessage();

// Enter in a field moves the focus to the next field of this table, which
// is also the windows' tab order. Fields not listed leave Enter alone; the
// ID box (the look-up) and the lower need box (into the tooth grid) have
// rules of their own.
struct EnterMove {
    QString from;
    QString to;
};
const QList<EnterMove>& enterTable();

} // namespace DentureFieldRules
