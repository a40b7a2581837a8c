// Which archive copy, if any, holds the bytes of a file brought for import.
#include "exchange/ImportedCopy.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>

using namespace exchange;

namespace {

void write(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

TEST(ImportedCopyTest, OnlyACopyOfTheSameBytesIsFoundWhateverItsName)
{
    QTemporaryDir dir;
    const QDir root(dir.path());
    root.mkpath(QStringLiteral("ImportHistory"));
    const QString archive = root.filePath(QStringLiteral("ImportHistory"));
    const QByteArray big = QByteArray(3 << 20, 'x') + "tail-a";
    write(archive + QStringLiteral("/VivirozA_1D1"), "D1 header\r\nline 1\r\n");
    write(archive + QStringLiteral("/VivirozB"), big);
    write(archive + QStringLiteral("/staged.part"), "an import whose copy is not named yet");
    write(archive + QStringLiteral("/empty"), "");
    struct Row {
        const char* what;
        QByteArray bytes;
        const char* found; // the copy's name, or "" for none
    };
    const Row rows[] = {
        {"the same bytes under another name", "D1 header\r\nline 1\r\n", "VivirozA_1D1"},
        {"same size, one byte other", "D1 header\r\nline 2\r\n", ""},
        {"a byte more", "D1 header\r\nline 1\r\n\r\n", ""},
        {"a big file differing only at its end", QByteArray(3 << 20, 'x') + "tail-b", ""},
        {"a big file of the same bytes", big, "VivirozB"},
        {"a copy still under its temporary name", "an import whose copy is not named yet", "staged.part"},
        {"an empty file says nothing", "", ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        const QString incoming = root.filePath(QStringLiteral("incoming"));
        write(incoming, r.bytes);
        const std::optional<ImportedCopy> copy = findImportedCopy(incoming, archive);
        EXPECT_EQ(copy ? QFileInfo(copy->path).fileName() : QString(), QLatin1String(r.found));
        if (copy) {
            EXPECT_TRUE(copy->importedAt.isValid());
        }
    }
    EXPECT_FALSE(findImportedCopy(root.filePath(QStringLiteral("missing")), archive));
    EXPECT_FALSE(findImportedCopy(root.filePath(QStringLiteral("incoming")), root.filePath(QStringLiteral("no folder"))));
}

TEST(ImportedCopyTest, CopiesAddedOrRemovedBetweenImportsAreSeen)
{
    // The folder is listed at each import: a copy put there since the last
    // one is found, one taken away is not, and only copies of the file's
    // kind count (its letters without case).
    QTemporaryDir dir;
    const QDir root(dir.path());
    root.mkpath(QStringLiteral("ImportHistory"));
    const QString archive = root.filePath(QStringLiteral("ImportHistory"));
    const QString incoming = root.filePath(QStringLiteral("Viviroz107011D2"));
    write(incoming, "D2 header\r\nline 1\r\n");
    for (int i = 0; i < 50; ++i)
        write(archive + QStringLiteral("/Viviroz%1D2").arg(i), QByteArray("D2 header\r\nline ") + QByteArray::number(i + 100));
    EXPECT_FALSE(findImportedCopy(incoming, archive));

    write(archive + QStringLiteral("/VivirozSameD1"), "D2 header\r\nline 1\r\n");
    EXPECT_FALSE(findImportedCopy(incoming, archive)) << "a copy of another kind";
    write(archive + QStringLiteral("/VivirozSame(2)d2"), "D2 header\r\nline 1\r\n");
    const std::optional<ImportedCopy> copy = findImportedCopy(incoming, archive);
    ASSERT_TRUE(copy);
    EXPECT_EQ(QFileInfo(copy->path).fileName(), QStringLiteral("VivirozSame(2)d2"));
    EXPECT_EQ(copy->importedAt.toSecsSinceEpoch(), QFileInfo(copy->path).lastModified().toSecsSinceEpoch());

    ASSERT_TRUE(QFile::remove(copy->path));
    EXPECT_FALSE(findImportedCopy(incoming, archive));
    write(archive + QStringLiteral("/VivirozSameD2.part"), "D2 header\r\nline 1\r\n");
    EXPECT_TRUE(findImportedCopy(incoming, archive));
    ASSERT_TRUE(QFile::remove(archive + QStringLiteral("/VivirozSameD2.part")));

    // A copy of the file's size but other bytes, seen at one import, then
    // another file put under its name: the new file is what counts.
    const QString other = archive + QStringLiteral("/VivirozOtherD2");
    write(other, "D2 header\r\nline 9\r\n");
    EXPECT_FALSE(findImportedCopy(incoming, archive));
    write(other + QStringLiteral(".new"), "D2 header\r\nline 1\r\n");
    ASSERT_EQ(::rename(QFile::encodeName(other + QStringLiteral(".new")).constData(), QFile::encodeName(other).constData()), 0);
    const std::optional<ImportedCopy> replaced = findImportedCopy(incoming, archive);
    ASSERT_TRUE(replaced);
    EXPECT_EQ(replaced->path, other);
    // and the other way round: a copy seen equal, then replaced by other bytes.
    write(other + QStringLiteral(".new"), "D2 header\r\nline 8\r\n");
    ASSERT_EQ(::rename(QFile::encodeName(other + QStringLiteral(".new")).constData(), QFile::encodeName(other).constData()), 0);
    EXPECT_FALSE(findImportedCopy(incoming, archive));
}
