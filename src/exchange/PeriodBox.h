#pragma once

class QLineEdit;

// The period-number box of the school-programme export windows.
namespace exchange {

// At most two digits typed: the period goes into every record's stamp. A
// longer drawn number is still shown whole (a length limit would cut it).
void preparePeriodBox(QLineEdit* box);

// Books the next period number into the box; when the counter gives none,
// says why and leaves the box empty for the user to fill.
void drawPeriodNumber(QLineEdit* box);

} // namespace exchange
