#pragma once
#include "viviroz/ExaminationEntry.h"
#include "viviroz/VivirozCorrection.h"
#include "viviroz/VivirozDeletion.h"

#include <QString>

#include <functional>
#include <optional>

// The correct and delete commands of the sealant window and of the
// provincial correction window, as far as both go alike: the checks of the
// child in hand, the question, the store and the messages. Each window
// gives its scope and does what follows on screen.
namespace LoadedChildCommands {

// Corrects the child in hand (`pid`) from the entry. A refused entry, a
// failed store and a child no longer on file end with their message and
// no outcome; `restoreLoadedId` runs when the ID box no longer shows the
// child. Otherwise the store's outcome, for the window to announce.
std::optional<VivirozCorrection::Outcome> correct(const ExaminationEntry& entry, const QString& pid,
                                                  const VivirozCorrection::Scope& scope,
                                                  const std::function<void()>& restoreLoadedId);

// Where a deletion stopped; every step but Deleted has shown its message
// (a declined question aside).
enum class Deletion {
    NoChild,      // no child in hand: the ID box is to take the focus
    IdIncomplete,
    IdChanged,    // the box shows another ID: the loaded one is to go back
    ReadFailed,
    Declined,
    Failed,
    Deleted,      // the child's rows are gone (or there were none)
};
// Deletes the child in hand, `pid`, named in the question as the ID box
// shows it, after the user's yes.
Deletion deleteChild(const QString& pid, const QString& idMaskText, const VivirozDeletion& deletion);

} // namespace LoadedChildCommands
