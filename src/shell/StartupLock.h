#pragma once
#include "shell/Startup.h"

#include <QLockFile>
#include <QString>

namespace Startup {

// One running copy per program folder: the running copy holds a lock file in
// the folder until it ends. A second copy that started there would replace
// the database under the first one at its compaction. A copy that crashed
// leaves the file behind, but its process is gone (or the number now
// belongs to another program), so the next start takes the lock over.
class ProgramFolderLock {
public:
    explicit ProgramFolderLock(const QString& folder);

    enum class Result {
        Taken,
        HeldByAnotherCopy,
        Failed, // the lock file cannot be made (a read-only folder)
    };
    // Does not wait for another copy to end.
    Result take();
    QString folder() const { return m_folder; }

private:
    QString m_folder;
    QLockFile m_file;
};

// The lock file's name in the program folder.
QString lockFileName();

// The start before any window: takes the program folder for this copy,
// then runs MainOrExplain. False when the program is to end; the user was
// told why. A second copy ends here without touching any file.
bool StartOrExplain(ProgramFolderLock& lock, const FileFinisher& finishMore = {},
                    const EarlierBuildWork& settleMore = {});

} // namespace Startup
