#pragma once
#include "exchange/UnitFileImport.h"

// What an import counted, given by its reasons: the refused total is
// their sum, as the import makes it.
inline exchange::ImportOutcome importCounts(exchange::ImportOutcome c)
{
    c.refused = c.duplicate + c.older + c.otherUnitOrYear + c.sameFile + c.malformed + c.notStored;
    return c;
}
