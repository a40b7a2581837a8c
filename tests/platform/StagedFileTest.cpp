/*
 * Takes a staged file through open, write or copyFrom, finish and publish, and compares the bytes
 * on disk with those that went in. Every test has a temporary folder of its own, so leftovers can
 * be found by listing it. Some tests stop before publish and read the file at its staging path.
 * The last one checks how staged files are told from their neighbours by name and kind.
 */
#include "platform/StagedFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QByteArray readAll(const QString& path)
{
    // A file that cannot be opened reads as empty, so a missing file and an empty one look alike
    // here.
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A failed ASSERT leaves this helper and not the test that called it.
void writeAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// Every byte value, over more than one buffer's worth.
QByteArray sampleBytes(int size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    // Seven times 256 is 0 modulo 256, so without i / 251 the bytes would repeat every 256 and a
    // misplaced 64 KiB block would go unseen. With it, byte 0 is 0 and byte 65536 is 261 & 0xFF =
    // 5.
    for (int i = 0; i < size; ++i)
        bytes[i] = char((i * 7 + i / 251) & 0xFF);
    return bytes;
}

} // namespace

TEST(StagedFile, CopiesAnotherFileWholeAfterWhatWasWritten)
{
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("source"));
    // Nothing, one byte, both sides of the 64 KiB mark, and three such blocks with 17 bytes over.
    for (const int size : {0, 1, 65535, 65536, 3 * 65536 + 17}) {
        const QByteArray bytes = sampleBytes(size);
        writeAll(source, bytes);
        for (const bool headFirst : {false, true}) {
            const QString target = dir.filePath(QStringLiteral("copy-%1-%2").arg(size).arg(headFirst));
            StagedFile staged(target);
            ASSERT_TRUE(staged.open());
            if (headFirst) {
                ASSERT_TRUE(staged.write("head"));
            }
            ASSERT_TRUE(staged.copyFrom(source)) << staged.error().toStdString();
            ASSERT_TRUE(staged.finish());
            ASSERT_TRUE(staged.publish());
            EXPECT_EQ(readAll(target), (headFirst ? QByteArray("head") : QByteArray()) + bytes) << size;
        }
    }
}

TEST(StagedFile, ACopyKeepsItsBytesWhenItsSourceIsWrittenOver)
{
    // The source rewritten in place, as cp does over an existing file.
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("source"));
    const QByteArray first = sampleBytes(100000);
    writeAll(source, first);
    StagedFile staged(dir.filePath(QStringLiteral("copy")));
    ASSERT_TRUE(staged.open());
    ASSERT_TRUE(staged.copyFrom(source));
    ASSERT_TRUE(staged.finish());
    // Truncating and writing reuses the same file, so a copy that still shared its data with the
    // source would now hold 5000 x's.
    writeAll(source, QByteArray(5000, 'x'));
    EXPECT_EQ(readAll(staged.stagingPath()), first);
}

TEST(StagedFile, AMissingSourceFailsWithWhy)
{
    QTemporaryDir dir;
    StagedFile staged(dir.filePath(QStringLiteral("copy")));
    ASSERT_TRUE(staged.open());
    EXPECT_FALSE(staged.copyFrom(dir.filePath(QStringLiteral("none"))));
    EXPECT_FALSE(staged.error().isEmpty());
    // A source that is not there must not be taken for a lack of space.
    EXPECT_FALSE(staged.diskFull());
    staged.discard();
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

TEST(StagedFile, CopiesAFileTheSystemCannotCopyItself)
{
    // The system's own files say they are empty: their bytes are read.
    QTemporaryDir dir;
    StagedFile staged(dir.filePath(QStringLiteral("copy")));
    ASSERT_TRUE(staged.open());
    ASSERT_TRUE(staged.copyFrom(QStringLiteral("/proc/self/status")));
    ASSERT_TRUE(staged.finish());
    EXPECT_TRUE(readAll(staged.stagingPath()).startsWith("Name:"));
}

TEST(StagedFile, StagedFilesAreFoundAmongManyOthers)
{
    // Only files under the temporary suffix, through a link too; folders,
    // broken links and other files are not.
    QTemporaryDir dir;
    const QDir root(dir.path());
    for (int i = 0; i < 300; ++i)
        writeAll(root.filePath(QStringLiteral("Viviroz%1D1").arg(i)), "x");
    writeAll(root.filePath(QStringLiteral("a.part")), "a");
    writeAll(root.filePath(QStringLiteral(".part")), "hidden");
    writeAll(root.filePath(QStringLiteral("c.part.txt")), "c");
    // The suffix is matched by case, so this name is left out.
    writeAll(root.filePath(QStringLiteral("upper.PART")), "u");
    root.mkdir(QStringLiteral("folder.part"));
    ASSERT_TRUE(QFile::link(root.filePath(QStringLiteral("a.part")), root.filePath(QStringLiteral("link.part"))));
    ASSERT_TRUE(QFile::link(root.filePath(QStringLiteral("gone")), root.filePath(QStringLiteral("broken.part"))));
    QStringList found = StagedFile::stagedIn(dir.path());
    // The order of the names is not part of what is checked.
    found.sort();
    EXPECT_EQ(found, (QStringList{QStringLiteral(".part"), QStringLiteral("a.part"), QStringLiteral("link.part")}));
    EXPECT_TRUE(StagedFile::stagedIn(root.filePath(QStringLiteral("none"))).isEmpty());
}
