/*
 * Drives Cmdlg with no dialog on screen: a chooser function gets the prepared DialogRecord, fills
 * in files or leaves it alone, and returns true for a choice and false for a cancel. The tests set
 * properties, call ShowOpen or ShowSave and read the names back from the same object. The chooser
 * is static state shared by all Cmdlg objects, so it must be reset when a test ends.
 */
#include "platform/Cmdlg.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

const QChar kNul(u'\0');

QString nuls(int n)
{
    return QString(n, kNul);
}

// Installs a chooser for one test; records what each dialog was given.
struct ScriptedChooser {
    explicit ScriptedChooser(std::function<bool(Cmdlg::Kind, Cmdlg::DialogRecord&)> answer)
    {
        Cmdlg::setChooser([this, answer](Cmdlg::Kind kind, Cmdlg::DialogRecord& r) {
            // Copied before the answer runs, so given holds the record as Cmdlg prepared it,
            // without the chosen files.
            given.append(r);
            kinds.append(kind);
            return answer(kind, r);
        });
    }
    // The installed lambda holds this object's address, so it has to go before the lists it writes
    // to are destroyed.
    ~ScriptedChooser() { Cmdlg::resetChooser(); }
    QList<Cmdlg::DialogRecord> given;
    QList<Cmdlg::Kind> kinds;
};

} // namespace

TEST(Cmdlg, PropertiesStartAsGivenAndKeepTheirRules)
{
    Cmdlg d(QStringLiteral("/opt/viviroz"));
    EXPECT_EQ(d.FilterIndex(), 1);
    EXPECT_EQ(d.DialogTitle(), "/opt/viviroz");
    EXPECT_FALSE(d.CancelPressed());
    EXPECT_FALSE(d.MultiSelect());
    EXPECT_TRUE(d.FileName().isEmpty());

    const Cmdlg::DialogRecord fresh = d.PrepareDialogRecord();
    EXPECT_EQ(fresh.structSize, 76);
    // The sizes follow from a maximum of 2048: one NUL more for the file buffer, half of it for
    // the title.
    EXPECT_EQ(fresh.fileBuffer, nuls(2049));
    EXPECT_EQ(fresh.titleBuffer, nuls(1024));
    // Description and pattern each end in a NUL, and one more NUL closes the list.
    EXPECT_EQ(fresh.filter, QStringLiteral("All Files (*.*)") + kNul + "*.*" + kNul + kNul);
    EXPECT_TRUE(fresh.defaultExtension.isEmpty());

    d.setFilterIndex(0);
    EXPECT_EQ(d.FilterIndex(), 1);
    d.setFilterIndex(2);
    EXPECT_EQ(d.FilterIndex(), 2);

    // Below 1024 (negative too) the buffer keeps 1024; the title buffer is
    // half of it, a half going to the even number.
    const std::pair<qint16, int> sizes[] = {{100, 1024}, {-5, 1024}, {1024, 1024}, {1030, 1030}, {1029, 1029}};
    for (const auto& [given, stored] : sizes) {
        d.setMaxFileSize(given);
        d.setFileName(QString());
        const Cmdlg::DialogRecord r = d.PrepareDialogRecord();
        // 100 and -5 are both stored as 1024 and give 1025 and 512; 1030 gives 1031 and 515.
        EXPECT_EQ(r.fileBuffer.size(), stored + 1) << given;
        EXPECT_EQ(r.titleBuffer.size(), given == 1029 ? 514 : stored / 2) << given;
    }
    d.setMaxFileSize(2048);
    d.setFileName(QStringLiteral("abc"));
    d.setDefaultExtension(QStringLiteral("*"));
    const Cmdlg::DialogRecord proposed = d.PrepareDialogRecord();
    // The name goes in front of the full 2048 NULs and takes none of their room, so the buffer is
    // 2051 long.
    EXPECT_EQ(proposed.fileBuffer, QStringLiteral("abc") + nuls(2048));
    EXPECT_EQ(proposed.defaultExtension, "*");
}

TEST(Cmdlg, TrimNull)
{
    // The first NUL ends the text, whatever follows it.
    const std::pair<QString, QString> cases[] = {
        {QString(), QString()},
        {QString(kNul) + "abc", QString()},
        {QStringLiteral("abc"), QStringLiteral("abc")},
        {QStringLiteral("ab") + kNul + "c" + kNul, QStringLiteral("ab")},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(Cmdlg::TrimNull(in), out) << in.toStdString();
}

TEST(Cmdlg, AChosenFileComesBackAsPathNameAndExtension)
{
    QString chosen;
    ScriptedChooser chooser([&](Cmdlg::Kind, Cmdlg::DialogRecord& r) {
        Cmdlg::fillChosen(r, {chosen});
        return true;
    });
    Cmdlg d;
    d.setInitDir(QStringLiteral("/p/Import"));
    d.setDialogTitle(QStringLiteral("เลือกแฟ้มข้อมูลที่ต้องการ"));
    d.setFlags(0x382000);
    // The extension is taken from the file name alone: the dot in the folder Import.d does not
    // count, and a closing dot gives an empty one.
    const std::pair<QString, QString> cases[] = {
        {"/p/Import/Viviroz107018000120115495D1", ""},
        {"/p/Import/report.txt", "txt"},
        {"/p/Import.d/name.", ""},
    };
    for (const auto& [path, ext] : cases) {
        chosen = path;
        d.ShowOpen();
        EXPECT_EQ(d.FileName(), QDir::toNativeSeparators(path));
        EXPECT_EQ(d.Filetitle(), QFileInfo(path).fileName());
        EXPECT_EQ(d.FileExtension(), ext) << path.toStdString();
        EXPECT_FALSE(d.CancelPressed());
        EXPECT_FALSE(d.MultiSelect());
    }
    ASSERT_EQ(chooser.given.size(), 3);
    EXPECT_EQ(chooser.given.at(0).initialDir, "/p/Import");
    EXPECT_EQ(chooser.given.at(0).title, "เลือกแฟ้มข้อมูลที่ต้องการ");
    EXPECT_EQ(chooser.given.at(0).flags, 0x382000);
    EXPECT_EQ(chooser.kinds.at(0), Cmdlg::Kind::Open);
    d.ShowSave();
    EXPECT_EQ(chooser.kinds.last(), Cmdlg::Kind::Save);
}

TEST(Cmdlg, ACancelledDialogEmptiesTheNamesWhateverTheyHeld)
{
    bool choose = true;
    ScriptedChooser chooser([&](Cmdlg::Kind, Cmdlg::DialogRecord& r) {
        if (choose)
            Cmdlg::fillChosen(r, {QStringLiteral("/a/b.txt")});
        return choose;
    });
    Cmdlg d;
    // The first call fills the names, so the cancel below has something to clear.
    d.ShowOpen();
    ASSERT_EQ(d.FileExtension(), "txt");
    choose = false;
    d.ShowOpen();
    EXPECT_TRUE(d.CancelPressed());
    EXPECT_FALSE(d.MultiSelect());
    EXPECT_TRUE(d.FileName().isEmpty());
    EXPECT_TRUE(d.Filetitle().isEmpty());
    EXPECT_TRUE(d.FileExtension().isEmpty());
}

TEST(Cmdlg, MultiSelectionKeepsTheRawBuffer)
{
    ScriptedChooser chooser([&](Cmdlg::Kind, Cmdlg::DialogRecord& r) {
        Cmdlg::fillChosen(r, {QStringLiteral("/a/one.txt"), QStringLiteral("/a/two.txt")});
        return true;
    });
    Cmdlg d;
    d.setFlags(0x382200);
    d.ShowOpen();
    EXPECT_TRUE(d.MultiSelect());
    EXPECT_TRUE(d.FileExtension().isEmpty());
    // The folder comes first, then the bare names, each ended by a NUL, with one more NUL after
    // the last.
    const QString head = QDir::toNativeSeparators("/a") + kNul + "one.txt" + kNul + "two.txt" + kNul + kNul;
    EXPECT_TRUE(d.FileName().startsWith(head));
    EXPECT_EQ(d.FileName().size(), 2049); // the rest of the buffer comes along
    // Trimming at the first NUL leaves only the folder here, so MultiSelect has to be asked before
    // FileName is used as a path.
    EXPECT_EQ(Cmdlg::TrimNull(d.FileName()), QDir::toNativeSeparators("/a"));

    // One file with the flag set is a single choice, its path NUL-padded.
    Cmdlg::setChooser([](Cmdlg::Kind, Cmdlg::DialogRecord& r) {
        Cmdlg::fillChosen(r, {QStringLiteral("/a/one.txt")});
        return true;
    });
    // This chooser took the place of the recording one, so the call is not in given; the
    // destructor of chooser still resets it.
    d.ShowOpen();
    EXPECT_FALSE(d.MultiSelect());
    EXPECT_EQ(d.FileExtension(), "txt");
    EXPECT_EQ(Cmdlg::TrimNull(d.FileName()), QDir::toNativeSeparators("/a/one.txt"));
}

TEST(Cmdlg, PatternsMatchNamesWithoutExtensionAsThePlatformDid)
{
    const QString units[] = {"Viviroz107018000120115495D1", "Viviroz1.txt"};
    // Qt's wildcards want a real dot for *.*, which the first name lacks, so the closing .* is
    // dropped.
    const QString pattern = cmdlgPatternForQt(QStringLiteral("Viviroz*.*"));
    EXPECT_EQ(pattern, "Viviroz*");
    for (const QString& name : units)
        EXPECT_TRUE(QRegularExpression(QRegularExpression::wildcardToRegularExpression(pattern)).match(name).hasMatch())
            << name.toStdString();
    EXPECT_FALSE(QRegularExpression(QRegularExpression::wildcardToRegularExpression(pattern))
                     .match(QStringLiteral("Denture1F1"))
                     .hasMatch());
    EXPECT_EQ(cmdlgPatternForQt(QStringLiteral("*.txt")), "*.txt");
}
