#pragma once
#include "viviroz/SealantEntryCheck.h"
#include "viviroz/SealantRecords.h"

// The last steps of saving a sealing, alike in the sealant window's
// sealant tab and the correction window's sealant panel, once the claim
// passed its checks: the user's confirmation, the ID's checks, that the ID
// is still the child's the entry was opened for (the molars ticked were
// checked against that child's chart), and the save, in one transaction.
// Shows every message but the success notice; true when the sealing was
// stored.
bool confirmAndSaveSealing(const SealantEntryCheck::Claim& claim, const QString& idMaskText, const QString& openedFor,
                           const SealantRecords::Scope& scope);
