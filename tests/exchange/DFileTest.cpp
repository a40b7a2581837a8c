/*
 * Exercises the export of records to files in Thai code page 874, from the text of a single value
 * up to a whole run over two folders. Values become record lines in a RecordLineBuilder, and a
 * DFileWriter puts lines into the copies that a DFileRun keeps in the export and the history
 * folder. A full run goes through begin, create, write, finish and commit in that order; until the
 * commit the copies carry a ".part" name, and a run that ends without it takes them back. Later
 * tests put taken names, read-only folders and leftovers in the way, and the last compares two
 * ways of encoding a record.
 */
#include "ProgramFolderFixture.h"
#include "ReadOnlyPath.h"
#include "SmallDisk.h"

#include "exchange/DFile.h"
#include "exchange/SchoolExport.h"
#include "platform/Cp874.h"
#include "platform/Database.h"
#include "platform/SqliteNative.h"
#include "shell/SharedRoutines.h"
#include "shell/Startup.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSqlQuery>

#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

using namespace exchange;

namespace {

// A file that cannot be opened gives "<missing>" and not an empty array, so a check against
// QByteArray() passes only for a file that exists and is empty.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

} // namespace

// Dates come out as day/month/year in the Buddhist era, so 2011 + 543 gives 2554. Day, month and
// hour lose their leading zeros while minutes and seconds keep two digits, as in 8:05:09, and a
// time of midnight is left out altogether.
TEST(DFileValues, TextOfEveryKindOfValue)
{
    struct Case {
        QVariant value;
        FieldKind kind;
        bool trim;
        QString expected;
    };
    // The expected texts pin down the order of the steps. "@" has to go before the CR LF pairs: in
    // "c\r@\nd" its removal creates a pair, which then goes too and leaves "cd". Pairs have to go
    // before lone CRs: "a\r\r\nb" gives "ab", whereas dropping CRs first would leave an LF behind.
    // Blanks are trimmed after that, or the blank before the CR LF in "\tก \r\n" would survive.
    const Case cases[] = {
        {QVariant(), FieldKind::Value, false, ""},
        {QVariant(QMetaType(QMetaType::QString)), FieldKind::Date, false, ""},
        {QStringLiteral("  ด.ญ. สมใจ "), FieldKind::Value, true, "ด.ญ. สมใจ"},
        {QStringLiteral("  ด.ญ. สมใจ "), FieldKind::Value, false, "  ด.ญ. สมใจ "},
        // Only blanks are trimmed; a tab is left for the line rule. CR LF,
        // a lone CR and "@" would split the record at the office: never
        // written. A lone LF splits nothing there and stays.
        {QStringLiteral("\tก \r\n"), FieldKind::Value, true, "\tก"},
        {QStringLiteral("ซอย 5\nบ้าน@นา\r"), FieldKind::Value, false, "ซอย 5\nบ้านนา"},
        {QStringLiteral("a\r\r\nb\n\nc\r@\nd"), FieldKind::Value, false, "ab\n\ncd"},
        {QStringLiteral(" \n "), FieldKind::Value, true, "\n"},
        {qlonglong(7), FieldKind::Value, true, "7"},
        {12.5, FieldKind::Value, false, "12.5"},
        {QStringLiteral("2011-05-04"), FieldKind::Date, false, "4/5/2554"},
        {QStringLiteral("2011-12-31 00:00:00"), FieldKind::Date, false, "31/12/2554"},
        {QStringLiteral("2011-05-02 10:15:30"), FieldKind::Date, false, "2/5/2554 10:15:30"},
        {QStringLiteral("2011-05-02 08:05:09"), FieldKind::Date, false, "2/5/2554 8:05:09"},
        {QStringLiteral("2011-05-02T10:15:30"), FieldKind::Date, false, "2/5/2554 10:15:30"},
        {QDate(2011, 5, 4), FieldKind::Date, false, "4/5/2554"},
        // What cannot be read as a day is written as stored.
        {QStringLiteral("2011-02-30"), FieldKind::Date, false, "2011-02-30"},
        {QStringLiteral("2011-05-02 25:00:00"), FieldKind::Date, false, "2011-05-02 25:00:00"},
        {QStringLiteral("ไม่ใช่วันที่"), FieldKind::Date, false, "ไม่ใช่วันที่"},
        {qlonglong(1), FieldKind::YesNo, false, "True"},
        {qlonglong(-1), FieldKind::YesNo, false, "True"},
        {qlonglong(0), FieldKind::YesNo, false, "False"},
        // No Yes/No value is ever missing: a Null one counts as False.
        {QVariant(QMetaType(QMetaType::LongLong)), FieldKind::YesNo, false, "False"},
        {QVariant(), FieldKind::YesNo, true, "False"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(valueText(c.value, c.kind, c.trim), c.expected) << c.value.toString().toStdString();
}

// The name is prefix, cupCode, provinceCode, computerNumber, year, month, day, hour, minute and
// suffix, joined without separators or padding. For 4 May 2011 at 9:05 the tail is 2011, 5, 4, 9,
// 5 and D2. Without padding different times can meet: 1:15 and 11:05 both end in 115.
TEST(DFileValues, FileNameHasNoLeadingZeros)
{
    FileKind kind;
    kind.prefix = QStringLiteral("Viviroz");
    kind.suffix = QStringLiteral("D2");
    Installation inst;
    inst.cupCode = QStringLiteral("10701");
    inst.provinceCode = QStringLiteral("8000");
    inst.computerNumber = QStringLiteral("1");
    EXPECT_EQ(exportFileName(kind, inst, 2011, QDateTime(QDate(2011, 5, 4), QTime(9, 5))),
              QStringLiteral("Viviroz107018000120115495D2"));
    // The year in the name is the one passed in, not that of the clock: 2010 is written here
    // although the export takes place on 31 December 2011.
    EXPECT_EQ(exportFileName(kind, inst, 2010, QDateTime(QDate(2011, 12, 31), QTime(23, 59))),
              QStringLiteral("Viviroz10701800012010123123" "59D2"));
    // The name rule cannot tell 1:15 from 11:05.
    EXPECT_EQ(exportFileName(kind, inst, 2011, QDateTime(QDate(2011, 5, 4), QTime(1, 15))),
              exportFileName(kind, inst, 2011, QDateTime(QDate(2011, 5, 4), QTime(11, 5))));
}

// ExportDay and ExportStamp fields have no column. columns() therefore lists three names for five
// fields, and line() takes three values in that order, while the builder fills in the other two
// from its own texts.
TEST(DFileValues, RecordLineEndsEveryFieldWithAt)
{
    FileKind kind;
    kind.trimValues = true;
    kind.fields = {{QStringLiteral("a"), FieldKind::Value},
                   {QString(), FieldKind::ExportDay},
                   {QStringLiteral("b"), FieldKind::Date},
                   {QStringLiteral("c"), FieldKind::Value},
                   {QString(), FieldKind::ExportStamp}};
    EXPECT_EQ(kind.columns(), QStringList({"a", "b", "c"}));
    const RecordLineBuilder builder(kind, QStringLiteral("4/5/2554"), QStringLiteral("2011050403"));
    // The Null date still gets its "@", which is why two stand in a row after the day. Dropping an
    // empty field would shift every later one.
    EXPECT_EQ(builder.line({QStringLiteral(" x "), QVariant(), QStringLiteral("z")}),
              QStringLiteral("x@4/5/2554@@z@2011050403@"));
    // An "@" inside a value would make one field two at the office.
    const QString withAt = builder.line({QStringLiteral("a@b"), QVariant(), QStringLiteral("c\r\nd")});
    // The number of "@" must equal the number of fields whatever the values hold, here 5. The ones
    // found in values are removed, not replaced, so "a@b" becomes "ab".
    EXPECT_EQ(withAt.count(QLatin1Char('@')), kind.fields.size());
    EXPECT_EQ(withAt, QStringLiteral("ab@4/5/2554@@cd@2011050403@"));
}

// Gives the tests the two folders a run writes to, both inside the program folder that the base
// fixture provides.
class DFileWriterTest : public ProgramFolderFixture {
protected:
    QString exportDir() const { return path(QStringLiteral("Export")); }
    QString historyDir() const { return path(QStringLiteral("ExportHistory")); }
    // The file names in a folder, in order, joined by blanks.
    static std::string namesIn(const QString& folder)
    {
        // Returns one sorted string, so a single comparison covers both which files exist and that
        // there are no others. An empty folder gives "".
        return QDir(folder).entryList(QDir::Files, QDir::Name).join(QLatin1Char(' ')).toStdString();
    }
};

// writeLine and writeRecord differ in what they clean. writeLine keeps the CR LF already in the
// header and adds its own, so a blank line follows; writeRecord first drops CR LF pairs and TABs.
// Both end the line with CR LF.
TEST_F(DFileWriterTest, WritesCodePage874WithCrLfAndCopiesIntoHistory)
{
    DFileRun run(mainDb(), exportDir(), historyDir());
    run.begin();
    DFileWriter w(run);
    w.create(QStringLiteral("VivirozTestD1"));
    w.writeLine(QStringLiteral("D1หัว\r\n"));
    w.writeRecord(QStringLiteral("ก\r\nข\tค\rง\nจ@"));
    w.writeLine(QStringLiteral("ส่งข้อมูลรวมทั้งสิ้น 1 ราย"));
    w.finish();
    // The transaction is needed only by the commit here; the files were already written and
    // finished without one.
    Db::Transaction tx(mainDb());
    run.commit(tx);

    // Header as built; in a record CR LF pairs and TABs go, a lone CR or LF stays.
    const QByteArray expected = QByteArray("D1\xCB\xD1\xC7\r\n\r\n")
        + "\xA1\xA2\xA4\r\xA7\n\xA8@\r\n"
        + "\xCA\xE8\xA7\xA2\xE9\xCD\xC1\xD9\xC5\xC3\xC7\xC1\xB7\xD1\xE9\xA7\xCA\xD4\xE9\xB9 1 \xC3\xD2\xC2\r\n";
    // Thai letters take one byte each in this code page: ก, U+0E01, is A1 and ข, U+0E02, is A2.
    EXPECT_EQ(readAll(QDir(exportDir()).filePath("VivirozTestD1")), expected);
    EXPECT_EQ(readAll(QDir(historyDir()).filePath("VivirozTestD1")), expected);
    EXPECT_EQ(run.fileNames(), QStringList({"VivirozTestD1"}));
}

// Hooks look at the folders from inside commit(), at moments that cannot be seen once it has
// returned.
TEST_F(DFileWriterTest, FilesKeepTemporaryNamesUntilTheRunCommitsThenAllTakeTheirNames)
{
    Db::Transaction tx(mainDb());
    DFileRun run(mainDb(), exportDir(), historyDir());
    run.begin();
    for (const char* name : {"VivirozTestD1", "VivirozTestD2"}) {
        DFileWriter w(run);
        w.create(QLatin1String(name));
        w.writeLine(QStringLiteral("หัว"));
        w.finish();
    }
    // Complete, on disk, yet nothing looks sent.
    const std::string parts = "VivirozTestD1.part VivirozTestD2.part";
    EXPECT_EQ(namesIn(exportDir()), parts);
    EXPECT_EQ(namesIn(historyDir()), parts);
    EXPECT_EQ(readAll(QDir(exportDir()).filePath("VivirozTestD2.part")), QByteArray("\xCB\xD1\xC7\r\n"));

    // The marks and the record of the four copies are committed while the
    // copies keep their temporary names; the record goes once they have
    // their names.
    auto recorded = [&] { return value(QStringLiteral("SELECT count(*) FROM ExportRunFile")).toInt(); };
    std::string seenBeforeTheCommit;
    std::vector<std::string> seenAfterIt;
    // Starts at -1 so that a rename hook that never ran cannot pass for a count. The hook
    // overwrites it each time, so it ends up with the count seen just before the last rename.
    int recordAfterIt = -1;
    DFileRun::Hooks hooks;
    hooks.beforeCommit = [&] { seenBeforeTheCommit = namesIn(exportDir()) + " / " + namesIn(historyDir()); };
    hooks.beforeRename = [&](int named) {
        seenAfterIt.push_back(std::to_string(named) + ": " + namesIn(exportDir()) + " / " + namesIn(historyDir()));
        recordAfterIt = recorded();
    };
    run.commit(tx, hooks);
    EXPECT_EQ(seenBeforeTheCommit, parts + " / " + parts);
    // Four copies take four renames, and the hook gets the number already done, 0 to 3. The order
    // is file by file, the Export copy before the history copy: D1, D1, D2, D2. After each step
    // the files not yet reached still show ".part".
    EXPECT_EQ(seenAfterIt, (std::vector<std::string>{
                               "0: " + parts + " / " + parts,
                               "1: VivirozTestD1 VivirozTestD2.part / " + parts,
                               "2: VivirozTestD1 VivirozTestD2.part / VivirozTestD1 VivirozTestD2.part",
                               "3: VivirozTestD1 VivirozTestD2 / VivirozTestD1 VivirozTestD2.part",
                           }));
    // All four rows are still there before the last rename. Were they deleted one by one or
    // earlier, a cut at this point would leave a ".part" file with nothing to tell that its export
    // was committed.
    EXPECT_EQ(recordAfterIt, 4);
    const std::string finals = "VivirozTestD1 VivirozTestD2";
    EXPECT_EQ(namesIn(exportDir()), finals);
    EXPECT_EQ(namesIn(historyDir()), finals);
    EXPECT_EQ(recorded(), 0);
}

TEST_F(DFileWriterTest, ARunThatEndsWithoutItsCommitTakesBackEveryFileUnderEitherName)
{
    // At three points: a file half written, every file complete, and
    // everything ready but the commit failing.
    for (int stop = 0; stop < 3; ++stop) {
        {
            // The order of declaration matters: locals are destroyed in reverse, so the writers go
            // first, then the run, and the transaction last. The run thus takes back its files
            // while the transaction is still open.
            Db::Transaction tx(mainDb());
            DFileRun run(mainDb(), exportDir(), historyDir());
            run.begin();
            DFileWriter first(run);
            first.create(QStringLiteral("VivirozTestD1"));
            first.writeLine(QStringLiteral("ครบ"));
            first.finish();
            DFileWriter second(run);
            second.create(QStringLiteral("VivirozTestD2"));
            second.writeRecord(QStringLiteral("ครึ่ง@"));
            // continue leaves the inner block, which destroys the writers and the run, but it also
            // skips the folder checks after that block for stops 0 and 1.
            if (stop == 0)
                continue;
            second.finish();
            if (stop == 1)
                continue;
            DFileRun::Hooks failing;
            // Throws after both files are finished but before the database commit. EXPECT_THROW
            // catches the error, so the run is then destroyed at the normal end of the block.
            failing.beforeCommit = [] { throw Db::Error(QStringLiteral("ล้มเหลว")); };
            EXPECT_THROW(run.commit(tx, failing), Db::Error);
        }
        EXPECT_EQ(namesIn(exportDir()), "") << stop;
        EXPECT_EQ(namesIn(historyDir()), "") << stop;
    }
    // Nothing is held open: the same names can be written again at once.
    Db::Transaction tx(mainDb());
    DFileRun again(mainDb(), exportDir(), historyDir());
    again.begin();
    DFileWriter w(again);
    w.create(QStringLiteral("VivirozTestD2"));
    // A file finished without any line is still created, with no bytes in it.
    w.finish();
    again.commit(tx);
    EXPECT_EQ(readAll(QDir(historyDir()).filePath("VivirozTestD2")), QByteArray());
}

// create() does the refusing: begin() is not called here. A name taken in just one of the two
// folders is enough, so each folder gets its turn at holding the earlier file.
TEST_F(DFileWriterTest, RefusesANameAlreadyInEitherFolderAndKeepsThatFile)
{
    for (const QString& folder : {exportDir(), historyDir()}) {
        const QString existing = QDir(folder).filePath(QStringLiteral("VivirozTestD2"));
        QFile f(existing);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("earlier run");
        f.close();

        {
            DFileRun run(mainDb(), exportDir(), historyDir());
            DFileWriter w(run);
            EXPECT_THROW(w.create(QStringLiteral("VivirozTestD2")), ExportRefused);
        }
        EXPECT_EQ(readAll(existing), QByteArray("earlier run"));
        QFile::remove(existing);
        // With the earlier file removed both folders must be empty. This shows that the refused
        // create() left no copy in the other folder, nor one under a temporary name.
        EXPECT_TRUE(QDir(exportDir()).isEmpty());
        EXPECT_TRUE(QDir(historyDir()).isEmpty());
    }
}

// An earlier file gets a number before its suffix, the lowest one free in its own folder. In
// Export "_1" is taken, so D1 becomes VivirozTest_2D1; in the history folder the same name becomes
// VivirozTest_1D1. The two copies of one export can therefore end up with different names.
TEST_F(DFileWriterTest, AKeepingRunSaysEveryEarlierFileItMovedAsideInEachFolder)
{
    // D1 is in both folders, and Export still holds an older "_1" copy;
    // D2 is only in the history folder; D3 is new.
    auto place = [](const QString& folder, const char* name) {
        // Each file holds its own first name as content, so after the renames the content still
        // tells which file it was. A failed ASSERT_TRUE leaves only this lambda, not the test.
        QFile f(QDir(folder).filePath(QLatin1String(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(name);
    };
    place(exportDir(), "VivirozTestD1");
    place(exportDir(), "VivirozTest_1D1");
    place(historyDir(), "VivirozTestD1");
    place(historyDir(), "VivirozTestD2");

    Db::Transaction tx(mainDb());
    DFileRun run(mainDb(), exportDir(), historyDir(), DFileRun::SameName::KeepEarlier);
    run.begin();
    for (const char* name : {"VivirozTestD1", "VivirozTestD2", "VivirozTestD3"}) {
        DFileWriter w(run);
        w.create(QLatin1String(name));
        w.writeLine(QStringLiteral("หัว"));
        w.finish();
    }
    run.commit(tx);
    EXPECT_EQ(namesIn(exportDir()), "VivirozTestD1 VivirozTestD2 VivirozTestD3 VivirozTest_1D1 VivirozTest_2D1");
    EXPECT_EQ(namesIn(historyDir()), "VivirozTestD1 VivirozTestD2 VivirozTestD3 VivirozTest_1D1 VivirozTest_1D2");
    EXPECT_EQ(readAll(QDir(exportDir()).filePath("VivirozTest_2D1")), QByteArray("VivirozTestD1"));
    EXPECT_EQ(readAll(QDir(historyDir()).filePath("VivirozTest_1D2")), QByteArray("VivirozTestD2"));

    // The note has one line for each copy moved, not for each name, so D1 appears twice with its
    // two new names. D3 was new and is not mentioned. The text starts with CR LF because it is
    // made to follow another message.
    EXPECT_EQ(keptFilesNote(run.keptFiles()),
              QStringLiteral("\r\nแฟ้มชื่อเดียวกันที่ส่งออกไว้ก่อนหน้านี้ ได้เปลี่ยนชื่อเพื่อเก็บไว้ดังนี้"
                             "\r\n- แฟ้ม VivirozTestD1 เปลี่ยนชื่อเป็น VivirozTest_2D1 (โฟลเดอร์ Export)"
                             "\r\n- แฟ้ม VivirozTestD1 เปลี่ยนชื่อเป็น VivirozTest_1D1 (โฟลเดอร์ ExportHistory)"
                             "\r\n- แฟ้ม VivirozTestD2 เปลี่ยนชื่อเป็น VivirozTest_1D2 (โฟลเดอร์ ExportHistory)"
                             "\r\nข้อมูลในแฟ้มที่เปลี่ยนชื่อบันทึกว่าส่งออกแล้ว หากยังไม่ได้ส่งแฟ้มนั้น กรุณาส่งแฟ้มนั้นไปด้วย"));
    // With nothing moved there is no heading either, so the note can be appended without a check.
    EXPECT_EQ(keptFilesNote({}), QString());
}

// The name was still free when create() looked, so the clash can only be noticed at the commit.
// The commit must then fail instead of replacing the other program's file, and the cleanup must
// remove the run's own copies without touching that file, although it has the name the run wanted.
TEST_F(DFileWriterTest, ANameTakenWhileTheRunWroteIsNotReplacedAndTheRunsFilesGo)
{
    QFile other(QDir(historyDir()).filePath(QStringLiteral("VivirozTestD2")));
    {
        Db::Transaction tx(mainDb());
        DFileRun run(mainDb(), exportDir(), historyDir());
        run.begin();
        for (const char* name : {"VivirozTestD1", "VivirozTestD2"}) {
            DFileWriter w(run);
            w.create(QLatin1String(name));
            w.writeLine(QStringLiteral("ของรอบนี้"));
            w.finish();
        }
        // Another program writes the second name into the history folder.
        ASSERT_TRUE(other.open(QIODevice::WriteOnly));
        other.write("other");
        other.close();
        EXPECT_THROW(run.commit(tx), ExportError);
    }
    EXPECT_EQ(namesIn(exportDir()), "");
    EXPECT_EQ(namesIn(historyDir()), "VivirozTestD2");
    EXPECT_EQ(readAll(other.fileName()), QByteArray("other"));
}

// Only the history folder is missing, yet Export has to stay empty too. create() must refuse by
// itself as well, since a caller could reach it after a begin() that failed.
TEST_F(DFileWriterTest, MissingFolderIsRefusedBeforeAnyFileIsMade)
{
    ASSERT_TRUE(QDir(historyDir()).removeRecursively());
    DFileRun run(mainDb(), exportDir(), historyDir());
    // A try block is used in place of EXPECT_THROW because the text of the message is checked as
    // well.
    try {
        run.begin();
        FAIL() << "no refusal";
    } catch (const ExportRefused& e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("ไม่พบโฟลเดอร์ "))) << e.message().toStdString();
    }
    DFileWriter w(run);
    EXPECT_THROW(w.create(QStringLiteral("VivirozTestD3")), ExportRefused);
    EXPECT_TRUE(QDir(exportDir()).isEmpty());
}

TEST_F(DFileWriterTest, AFolderThatTakesNoFileIsToldInThaiWithWhatToDo)
{
    // A folder set read-only, and a write-protected stick: the system's own
    // words ("Read-only file system") tell the user neither why in Thai
    // nor what to do.
    for (const bool stick : {false, true}) {
        const QString folder = stick ? historyDir() : exportDir();
        // Just one of the two helpers exists in each pass and the other pointer is null, hence the
        // null checks below. Both stay alive to the end of the pass, so the folder is still locked
        // while the export runs.
        const std::unique_ptr<ReadOnlyPath> readOnly = stick ? nullptr : std::make_unique<ReadOnlyPath>(folder);
        const std::unique_ptr<SmallDisk> disk =
            stick ? std::make_unique<SmallDisk>(folder, 16, SmallDisk::Lock::On) : nullptr;
        // Not every machine can set up these conditions. The pass is then left out with a line of
        // output, so that a missing lock does not count as a failure of the export.
        if ((readOnly && !readOnly->ok()) || (disk && !disk->ok())) {
            std::cout << "left out here: " << (stick ? "write-protected disk" : "read-only folder") << '\n';
            continue;
        }
        // runExport turns an exception from the run into an ExportFailure, so it does not matter
        // here whether begin() or create() is the one that fails.
        const std::optional<ExportFailure> failure = runExport([&] {
            DFileRun run(mainDb(), exportDir(), historyDir());
            run.begin();
            DFileWriter w(run);
            w.create(QStringLiteral("VivirozTestD1"));
        });
        ASSERT_TRUE(failure.has_value());
        // A folder that cannot be written to is a failure and not a refusal, unlike a missing
        // folder or a name already taken, which throw ExportRefused.
        EXPECT_FALSE(failure->refused);
        const QString shown = QDir::toNativeSeparators(folder);
        for (const QString& part : {shown, QStringLiteral("อ่านได้อย่างเดียว"), QStringLiteral("ป้องกันการเขียน"),
                                    QStringLiteral("ระบบยังไม่ได้บันทึกว่าข้อมูลใดส่งออกแล้ว"),
                                    QStringLiteral("แล้วจึงส่งออกข้อมูลอีกครั้ง")})
            EXPECT_TRUE(failure->message.contains(part)) << failure->message.toStdString();
        // The folder path may contain Latin letters, so it is taken out first. Any letter left
        // after that would come from a system message in English that slipped into the Thai text.
        EXPECT_FALSE(QString(failure->message).remove(shown).contains(QRegularExpression(QStringLiteral("[A-Za-z]"))))
            << failure->message.toStdString();
        EXPECT_EQ(namesIn(exportDir()), "");
    }
}

// begin() is checked for the two folders of its own run, Startup::Main() for all four. Only names
// ending in ".part" go; "Sent" stands for a finished file and must survive both. No row in
// ExportRunFile names these leftovers, so they belong to no committed run.
TEST_F(DFileWriterTest, LeftoversOfRunsCutShortGoBeforeARunAndAtEveryStart)
{
    auto put = [](const QString& path) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
    };
    const QStringList folders{"Export", "ExportHistory", "ExportDenture", "ExportDentureHistory"};
    auto leftovers = [&] {
        for (const QString& folder : folders) {
            put(path(folder + QStringLiteral("/Viviroz10701800012011549" "5D3.part")));
            put(path(folder + QStringLiteral("/Sent")));
        }
    };

    leftovers();
    DFileRun run(mainDb(), exportDir(), historyDir());
    run.begin();
    EXPECT_EQ(namesIn(exportDir()), "Sent");
    EXPECT_EQ(namesIn(historyDir()), "Sent");

    leftovers();
    Startup::Main();
    for (const QString& folder : folders)
        EXPECT_EQ(namesIn(path(folder)), "Sent") << folder.toStdString();
}

// A rename on a file system without a rename that never replaces links the
// final name, then unlinks the temporary one: cut in between, both names
// are the same file, and the next start just drops the temporary name.
TEST_F(DFileWriterTest, ARecordedFileCutInsideItsRenameKeepsItsOneCopy)
{
    const QString final = QDir(exportDir()).filePath(QStringLiteral("VivirozTestD1"));
    QFile f(final);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("sent");
    f.close();
    // A hard link gives the same file a second name, just as a rename cut between its two steps
    // would leave it.
    ASSERT_EQ(::link(QFile::encodeName(final).constData(), QFile::encodeName(final + ".part").constData()), 0);
    // The row marks the file as part of a committed run. It holds the folder's name and the final
    // file name, without a path and without ".part".
    sql(QStringLiteral("INSERT INTO ExportRunFile (Folder, FileName) VALUES ('Export', 'VivirozTestD1')"));

    Startup::RemoveUnfinishedExportFiles();
    // Removing one of two links leaves the data under the other, so the content is checked as
    // well. The row must go too, or the next start would find work for a file that is already in
    // place.
    EXPECT_EQ(namesIn(exportDir()), "VivirozTestD1");
    EXPECT_EQ(readAll(final), QByteArray("sent"));
    EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM ExportRunFile")).toInt(), 0);
}

// The record lines an export writes straight from SQLite's bytes are the
// very bytes of the general way (line(), the line rule, the code page), for
// every kind of stored value.
TEST_F(DFileWriterTest, RecordsReadStraightFromTheDatabaseMatchTheGeneralWayByteForByte)
{
    // The column has no type, so SQLite converts nothing on storing: the text "1" stays text and
    // the number 1 stays an integer. With a declared type some of these kinds would merge and go
    // untested.
    sql(QStringLiteral("CREATE TABLE Sample (v)"));
    const QVariantList texts = {
        "", " ", "  x  ", "ด.ญ. สมใจ ใจดี", " ภาษาไทย ๑๒๓ ฿ ", "a@b", "@", "\r", "\n", "\r\n", " \r\n ",
        "a\r\r\nb\n\nc\r@\nd", "x\r", "\r\tx", "\t x ", " x\t", "ก\tข", "€ “ข” – ‥", "\u0E3B\u0E00\u0E7F",
        "😀 ก", "ก\u00A0ข", "0", "1", "-3", " 1", "yes", "2011-05-04", "2011-05-02 10:15:30",
        "2011-05-02T08:05:09", "2011-05-02 00:00:00", "2011-05-02 00:00:01", "2011-02-30",
        "2011-05-02 25:00:00", "2011-05-02x10:15:30", "2011-05-02 10-15-30", "abcd-ef-gh", "2011-5-2",
        "Viviroz||8000",
    };
    for (const QVariant& t : texts)
        sql(QStringLiteral("INSERT INTO Sample (v) VALUES (?)"), {t});
    // Numbers, Null, a blob, and bytes that are not UTF-8.
    sql(QStringLiteral("INSERT INTO Sample (v) VALUES (NULL), (0), (1), (-1), (9007199254740993), (12.5), (1.0), "
                       "(1e20), (-0.001), (X'00FF'), (CAST(X'E0B8' AS TEXT)), (CAST(X'E0B841' AS TEXT)), "
                       "(CAST(X'41C0AF42' AS TEXT)), (CAST(X'E0B9BF' AS TEXT)), (CAST(X'410042' AS TEXT))"));

    // Untrimmed, every value trimmed, the first field alone trimmed.
    for (const int trim : {0, 1, 2}) {
        FileKind kind;
        kind.trimValues = trim == 1;
        // Every row is written as plain value, date and Yes/No, so each stored kind meets each
        // conversion, including those it does not suit. The third member trims that one field even
        // when trimValues is off.
        kind.fields = {{QStringLiteral("v"), FieldKind::Value, trim == 2}, {QString(), FieldKind::ExportDay},
                       {QStringLiteral("v"), FieldKind::Date},            {QStringLiteral("v"), FieldKind::YesNo},
                       {QStringLiteral("v"), FieldKind::Value},           {QString(), FieldKind::ExportStamp}};
        // The TAB at the end of the stamp is deliberate: the general way runs the line rule over
        // the whole line, so the straight way has to drop it from the fixed texts too.
        const RecordLineBuilder builder(kind, QStringLiteral("4/5/2554"), QStringLiteral("2011050412\t"));
        // rowid fills column 0, which is why the values start at 1 in both loops. The ordering
        // makes the two readings run in step, so the rows can be compared by position.
        const QString select = QStringLiteral("SELECT rowid, v, v, v, v FROM Sample ORDER BY rowid");

        QList<QByteArray> general;
        QSqlQuery q(mainDb());
        ASSERT_TRUE(q.exec(select));
        while (q.next()) {
            // The general way builds the text, applies the line rule and encodes last. Its result
            // is the measure for the bytes written straight from the statement.
            QString line = builder.line({q.value(1), q.value(2), q.value(3), q.value(4)});
            general << cp874::encode(RemoveLineBreaks(line));
        }
        Db::NativeStatement rows(mainDb(), select);
        int i = 0;
        while (rows.step()) {
            QByteArray straight;
            builder.appendEncoded(straight, rows, 1);
            // Stops the test before at(i) could read past the end, should the second reading
            // return more rows. The check after the loop catches the opposite case, too few rows.
            ASSERT_LT(i, general.size());
            EXPECT_EQ(straight, general.at(i)) << "row " << i + 1 << " trim " << trim;
            ++i;
        }
        EXPECT_EQ(i, general.size());
    }
    // Only the field asked for loses its blanks.
    FileKind kind;
    kind.fields = {{QStringLiteral("v"), FieldKind::Value, true}, {QStringLiteral("v"), FieldKind::Value}};
    EXPECT_EQ(RecordLineBuilder(kind, {}, {}).line({QStringLiteral("  x  "), QStringLiteral("  x  ")}),
              QStringLiteral("x@  x  @"));
}
