#pragma once
#include <QByteArrayView>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>

struct FolderEntry;
namespace Db {
enum class Fault;
} // namespace Db

// A file that is written under a temporary name beside its final one (the
// final name with ".part" added, in the same folder) and takes its final
// name only when it is complete and on disk. A crash or a power cut then
// never leaves a half-written file under a name that looks finished; what
// it leaves is a ".part" file, which removeLeftovers() clears away.
//
// Every call reports failure by its result; error() tells why.
class StagedFile {
public:
    explicit StagedFile(QString finalPath);
    // Closes the file; removes nothing (see discard()).
    ~StagedFile();
    StagedFile(const StagedFile&) = delete;
    StagedFile& operator=(const StagedFile&) = delete;

    static QString suffix(); // ".part"

    QString finalPath() const { return m_finalPath; }
    QString stagingPath() const { return m_finalPath + suffix(); }

    // Creates the temporary file; an existing one is never replaced.
    bool open();
    bool write(QByteArrayView bytes);
    // Writes the whole of another file. Where the file system can, the
    // copy shares the source's blocks until either is written, or is made
    // inside the system without passing through this program.
    bool copyFrom(const QString& sourcePath);
    // Puts everything written on disk and closes the file.
    bool finish();
    // Gives the finished file its final name. A file that already has that
    // name is never replaced: the call fails instead.
    bool publish();
    bool isPublished() const { return m_published; }
    // Closes the file and removes it under whichever name it has.
    void discard();

    QString error() const { return m_error; }
    // The last failure was the disk's (or the user's quota's) lack of room.
    bool diskFull() const;
    // The last failure was a folder the program may not write into: read
    // only, a write-protected disk or stick, or no right to write there.
    bool readOnly() const;
    // The last failure as a fault the user can put right (Db::Fault::Other
    // for any other).
    Db::Fault fault() const;

    // Makes the renames and creations in a folder survive a power cut.
    static bool syncFolder(const QString& folder);
    // Removes the ".part" files that ended runs left in a folder, except
    // the paths in keep (paths without links); returns how many were
    // removed.
    static int removeLeftovers(const QString& folder, const QSet<QString>& keep = {});
    // The names of the ".part" files in a folder. The folder is read by
    // name alone, which costs little however many other files it holds.
    static QStringList stagedIn(const QString& folder);
    // The same among entries of the folder read before.
    static QStringList stagedIn(const QString& folder, const QVector<FolderEntry>& entries);
    // Gives the ".part" file of finalPath its final name, never replacing a
    // file of that name; a ".part" file that is already that very file (a
    // rename cut short) just goes. False with why in *error otherwise.
    static bool publishStaged(const QString& finalPath, QString* error);

private:
    bool fail(const QString& what);
    bool failSystem(int code); // errno
    void closeFile();

    QString m_finalPath;
    int m_fd = -1;
    qint64 m_written = 0;
    qint64 m_writebackStart = 0;
    bool m_created = false;
    bool m_published = false;
    QString m_error;
    int m_errorCode = 0;
};
