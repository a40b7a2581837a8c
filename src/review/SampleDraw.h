#pragma once
#include "review/RandomAudit.h"
#include "shell/RandomDraw.h"

#include <QString>
#include <QVariantList>

#include <cstdint>

namespace review {

// What a draw window asks of its audit draw, whichever tables it draws
// from: a request for a unit's (or province's) month, the listing it
// leaves, its save and the query of its print. Plain logic; database
// errors throw Db::Error.
class SampleDraw {
public:
    enum class Outcome {
        PercentMissing,  // blank, not a number, or not above 0
        PercentAbove100, // more than the whole population
        NoPopulation,    // nothing to draw from in the month
        StoredShown,     // the month's stored sample, listed instead of a draw
        Drawn,           // a fresh draw
    };
    enum class SaveResult { Saved, AlreadyStored, NothingToSave };

    virtual ~SampleDraw() = default;

    // Checks the percentage, reads the month and either lists its stored
    // sample or draws afresh with numbers of `source`. The key is kept for
    // the save and the print.
    virtual Outcome request(const DrawKey& key, const QString& percentText, const RandomDraw::Source& source) = 0;
    // Nothing listed any more (the grid was cleared).
    virtual void forget() = 0;
    // Stores the fresh draw in one transaction, or nothing at all; throws
    // Db::Error after rolling back, the draw staying ready to be saved again.
    virtual SaveResult save() = 0;

    virtual const DrawKey& key() const = 0;
    virtual std::int64_t populationCount() const = 0;
    virtual std::int64_t sampleSize() const = 0;
    // A fresh draw of at least one row, not yet saved.
    virtual bool canSave() const = 0;
    // A listing whose sample is in the database (stored or just saved).
    virtual bool canPrint() const = 0;

    // The print's query of the stored sample of the key's month, and its values.
    virtual QString printSql() const = 0;
    virtual QVariantList printParams() const = 0;
};

} // namespace review
