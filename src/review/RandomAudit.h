#pragma once
#include "shell/RandomDraw.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <cstdint>
#include <vector>

// The sealed-tooth audit draw of a provincial office: the population of a
// unit's month, the draw from it, the stored draw and its save. Database
// errors throw Db::Error.
namespace review {

// One sealed tooth with its pupil's contact data, as the population view
// and the stored draw give it.
struct SealedTooth {
    QString patientPid;
    QString toothNumber;
    QString clinicName;
    QString patientName;
    QString school;
    QString schoolPhone;
    QString parentName;
    QString patientPhone;
    QVariant sealingDate; // as stored
    QString cupCode;      // the unit, or the province in a province draw
    QString patientGender; // "M", "F"; province draw only
};

// A unit and a month as the draw was made: every later step (save, print)
// uses these, not what the boxes show by then.
struct DrawKey {
    QString cupCode;
    QString cupName;
    int month = 0;           // 1..12
    QString monthName;       // as the month list shows it ("กรกฏาคม")
    QString buddhistYear;    // "2554"
    int gregorianYear = 0;   // 2011

    QString monthText() const { return QString::number(month); }
    QString yearText() const { return QString::number(gregorianYear); }
};

// Creates the stored-draw table when it is missing; a failure is ignored.
void ensureRandomCupTable();

// The population of a draw: the unit's live sealed teeth of the month,
// newest sealing first, ties in the order they were recorded.
QList<SealedTooth> population(const DrawKey& key);
// The stored draw of the unit and month, newest sealing first.
QList<SealedTooth> storedDraw(const DrawKey& key);

// The drawn teeth in population order; positions drawn whose pupil has no
// citizen ID are left out (they are not replaced).
QList<SealedTooth> drawnTeeth(const QList<SealedTooth>& population, const std::vector<std::int64_t>& positions);

// Grid cells of the draw window (columns 2 to 10).
QString shownPid(const QString& pid);     // "#-####-#####-##-#"
QString shownPhone(const QString& phone); // "0-####-####"
QString shownDate(const QVariant& stored);

enum class SaveResult {
    Saved,
    NoPopulation,  // the unit has no sealed tooth in the month any more
    AlreadyStored, // the month already has its header
};

// Stores a draw in one transaction: the audit rows, the monthly header and
// the stored-draw rows, or nothing at all. Throws Db::Error after rolling
// back.
SaveResult saveDraw(const DrawKey& key, const QList<SealedTooth>& drawn);

// Stores `rows` as they are to be kept (names and phones as shown) in one
// transaction, when `populationSql` with `populationParams` still finds a
// row and the month has no header yet. The school phone is written only
// with `withSchoolPhone`. Throws Db::Error after rolling back.
SaveResult storeSample(const DrawKey& key, const QString& populationSql, const QVariantList& populationParams,
                       const QList<SealedTooth>& rows, bool withSchoolPhone);

// The province draw: `key.cupCode` holds the four-digit province code.
QList<SealedTooth> provincePopulation(const DrawKey& key);
QList<SealedTooth> provinceKeptSample(const DrawKey& key);
// The pupil's name as the province draw lists it: "ดช." for a boy, "ดญ."
// for a girl, no prefix otherwise.
QString prefixedName(const SealedTooth& tooth);
// Stores a province draw whose rows are as the grid shows them.
SaveResult saveProvinceDraw(const DrawKey& key, const QList<SealedTooth>& shown);

// The refusal of a second sample for the draw's unit (or province) and month.
QString sampleAlreadyStoredMessage(const DrawKey& key);

// The stored-draw query of the print and its bound values.
QString storedDrawSql();
QVariantList storedDrawParams(const DrawKey& key);

} // namespace review
