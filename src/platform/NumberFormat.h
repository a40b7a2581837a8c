#pragma once
#include <QString>
#include <QVariant>

// Number formats by pattern ("#0.00", "#,##0", "###,###",
// "#0.0#", "##.00"), rounding half away from zero. A "0" place always shows
// a digit, a "#" place only a significant one: "###,###" shows 0 as an empty
// text and "##.00" shows 0.5 as ".50"; decimals beyond the "0" places are
// shown only when they are not zero ("#0.0#": 12.5 gives "12.5").
namespace NumberFormat {

QString format(double value, const QString& pattern);

// The value in units of its last decimal place, rounded half away from zero
// exactly as format() prints it: 0.125 with 2 decimals gives 13 (satang).
qint64 scaledRound(double value, int decimals);
// How many decimal places a pattern prints at most ("#,##0.00" gives 2).
int decimals(const QString& pattern);

// A stored digit text (a citizen ID, a phone number) shown through a digit
// mask such as "0-####-#####-##-#": the text is read as a number and its
// digits fill the mask from the right; a "0" place without a digit shows 0,
// a "#" place nothing; other mask characters show as they stand. Null gives
// an empty text; a text that is not a number is shown as stored.
QString digitMask(const QVariant& stored, const QString& mask);

} // namespace NumberFormat
