// Unit files that are not what they claim are refused whole: lines that do
// not end in CR LF, a file cut short or with a trailer that counts other
// records, text saved as UTF-8. Nothing of such a file is stored, logged or
// archived, and the file stays in Import.
#include "ElderlyFileSupport.h"
#include "ImportTestSupport.h"
#include "OfficeImportFixture.h"

#include "exchange/ImportD1File.h"
#include "exchange/ImportD2File.h"
#include "exchange/ImportD3File.h"
#include "exchange/ImportD4File.h"
#include "exchange/ImportF1File.h"
#include "exchange/ImportF2File.h"
#include "exchange/ImportF3File.h"
#include "exchange/ImportFileName.h"
#include "exchange/ImportLineReader.h"
#include "exchange/ImportMessages.h"
#include "exchange/UnitFileImport.h"
#include "platform/Clock.h"
#include "platform/Cp874.h"
#include "platform/Database.h"

#include <QDir>
#include <QFile>

#include <memory>

using namespace exchange;
using namespace importtest;

namespace {

const QString kD1 = QStringLiteral("Viviroz107018000120115495D1");
const QString kD2 = QStringLiteral("Viviroz107018000120115495D2");
const QString kF1 = QStringLiteral("Denture10701800012011510F1");
const QString kF2 = QStringLiteral("Denture10701800012011510F2");
const QString kF3 = QStringLiteral("Denture10701800012011510F3");

QByteArray d1File(int records, int trailer)
{
    QStringList lines{d1Header()};
    for (int i = 0; i < records; ++i)
        lines << record(d1Fields(QStringLiteral("10000000000%1").arg(i + 10)));
    if (trailer >= 0)
        lines << d1Trailer(trailer);
    return fileBytes(lines);
}

QByteArray f1File(int records, int trailer)
{
    QStringList lines{fHeader("F1")};
    for (int i = 0; i < records; ++i)
        lines << record(f1Fields(QStringLiteral("30000000000%1").arg(i + 10)));
    lines << QString(); // the empty line before the trailer
    if (trailer >= 0)
        lines << fTrailer("F1", trailer);
    return fileBytes(lines);
}

// A device of a file that never ends a line in CR LF, telling how much of
// it was read.
class EndlessLfFile : public QIODevice {
public:
    explicit EndlessLfFile(qint64 size)
        : m_size(size)
    {
        open(QIODevice::ReadOnly);
    }
    bool isSequential() const override { return true; }
    qint64 given() const { return m_given; }

protected:
    qint64 readData(char* data, qint64 max) override
    {
        const qint64 n = qMin(max, m_size - m_given);
        for (qint64 i = 0; i < n; ++i)
            data[i] = (m_given + i) % 100 == 99 ? '\n' : 'x';
        m_given += n;
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    qint64 m_size;
    qint64 m_given = 0;
};

} // namespace

class ImportRefusalTest : public OfficeImportFixture {
protected:
    qint64 storedRows() const
    {
        return value("SELECT (SELECT count(*) FROM GeneralHistory) + (SELECT count(*) FROM ToothExamination)")
                   .toLongLong()
            + Db::scalar(controlDb(), "SELECT (SELECT count(*) FROM GeneralHistory) + "
                                      "(SELECT count(*) FROM ToothExamination) + "
                                      "(SELECT count(*) FROM GeneralHistoryInsert)")
                  ->toLongLong();
    }

    // The file is refused with that message and left as it was; nothing
    // of it is stored, logged or archived.
    void expectRefused(const ImportReader& reader, const QString& name, const QByteArray& bytes,
                       const QString& message, const std::string& what)
    {
        try {
            import(reader, name, bytes);
            ADD_FAILURE() << what << ": imported";
        } catch (const ImportError& e) {
            EXPECT_EQ(e.message(), message) << what;
            EXPECT_TRUE(e.message().contains(name)) << what;
        }
        EXPECT_EQ(storedRows(), 0) << what;
        EXPECT_EQ(value("SELECT count(*) FROM ImportSummary"), 0) << what;
        EXPECT_EQ(value("SELECT count(*) FROM ImportArchiveCopy"), 0) << what;
        EXPECT_EQ(readAll(importPath(name)), bytes) << what;
        for (const char* archive : {"ImportHistory", "ImportDentureHistory"})
            EXPECT_TRUE(QDir(path(QLatin1String(archive))).isEmpty()) << what << " " << archive;
        QFile::remove(importPath(name));
    }
};

TEST_F(ImportRefusalTest, LinesEndedByCrOrLfAloneRefuseTheWholeFile)
{
    const auto convert = [](QByteArray bytes, const char* end) { return bytes.replace("\r\n", end); };
    struct Case {
        const ImportReader& reader;
        QString name;
        QByteArray bytes;
        const char* what;
    };
    const ImportD1File d1;
    const ImportF1File f1;
    const Case cases[] = {
        {d1, kD1, convert(d1File(2, 2), "\n"), "D1, LF"},
        {d1, kD1, convert(d1File(2, 2), "\r"), "D1, CR"},
        {f1, kF1, convert(f1File(3, 3), "\n"), "F1, LF"},
        {f1, kF1, convert(f1File(3, 3), "\r"), "F1, CR"},
        // Records without a header: the trailer hides behind a lone break.
        {d1, kD1, convert(d1File(2, 2).mid(d1File(0, -1).size()), "\n"), "D1 without header, LF"},
    };
    for (const Case& c : cases)
        expectRefused(c.reader, c.name, c.bytes, ImportMessages::otherLineEndsMessage(c.name), c.what);
}

TEST_F(ImportRefusalTest, ALoneLfInsideAValueRefusesItsLineNamingTheField)
{
    // Only CR LF ends a line, so a lone LF stays inside its value; no box
    // of a window holds one, so the line is refused and the file's other
    // lines are read on.
    QStringList fields = d1Fields(QStringLiteral("1000000000077"));
    fields[10] = QStringLiteral("12\nหมู่บ้านใหม่");
    const ImportOutcome out =
        import(ImportD1File(), kD1,
               fileBytes({d1Header(), record(fields), record(d1Fields(QStringLiteral("1000000000078"))), d1Trailer(2)}));
    EXPECT_EQ(out.added, 1);
    EXPECT_EQ(out.malformed, 1);
    EXPECT_EQ(out.refusedNotes,
              QStringList{QStringLiteral("บรรทัดที่ 2: ข้อมูลช่องที่ 11 (บ้านเลขที่) มีอักขระที่บันทึกไม่ได้ "
                                         "(อักขระควบคุม การขึ้นบรรทัดใหม่ หรือรหัสที่ไม่ใช่อักษรภาษาไทย)")});
    EXPECT_EQ(value("SELECT group_concat(PID) FROM GeneralHistory"), QStringLiteral("1000000000078"));
}

TEST_F(ImportRefusalTest, AnOverlongLineIsNeverReadWhole)
{
    // 64 MB without one CR LF: the reader stops near the longest record.
    EndlessLfFile device(64 << 20);
    ImportLineReader reader(device);
    QString line;
    EXPECT_FALSE(reader.next(line));
    EXPECT_TRUE(reader.tooLongLine());
    EXPECT_TRUE(reader.lineHasLoneBreak());
    EXPECT_LT(device.given(), ImportLineReader::kDefaultMaxLineBytes + (1 << 20));

    // A long line without any break is refused as no unit file's.
    const QByteArray bytes = fileBytes({d1Header(), QString(200000, QLatin1Char('x')), d1Trailer(1)});
    expectRefused(ImportD1File(), kD1, bytes, ImportMessages::tooLongLineMessage(kD1, 2), "long line");
}

TEST_F(ImportRefusalTest, AFileCutShortOrMiscountedIsRefusedWhole)
{
    QByteArray recordAfterTrailer = d1File(2, 2);
    recordAfterTrailer += fileBytes({record(d1Fields(QStringLiteral("1000000000099")))});
    const struct {
        QByteArray bytes;
        QString message;
        const char* what;
    } d1Cases[] = {
        {d1File(2, -1), ImportMessages::noTrailerMessage(kD1), "no trailer"},
        {d1File(2, -1).chopped(2), ImportMessages::noTrailerMessage(kD1), "no trailer, last CR LF lost"},
        {d1File(2, 3), ImportMessages::trailerCountMessage(kD1, 3, 2), "trailer counts more"},
        {d1File(3, 1), ImportMessages::trailerCountMessage(kD1, 1, 3), "trailer counts fewer"},
        {recordAfterTrailer, ImportMessages::noTrailerMessage(kD1), "a record after the trailer"},
        {fileBytes({d1Header(), record(d1Fields("1000000000010")), QStringLiteral("ส่งข้อมูลรวมทั้งสิ้น ราย")}),
         ImportMessages::noTrailerMessage(kD1), "trailer without a number"},
        // D1 counts with "รวม"; D2's words are another reader's.
        {fileBytes({d1Header(), record(d1Fields("1000000000010")), QStringLiteral("ส่งข้อมูลทั้งสิ้น 1 ราย")}),
         ImportMessages::noTrailerMessage(kD1), "another kind's trailer"},
        // Every record line lost: the trailer still counts them.
        {d1File(0, 5), ImportMessages::trailerCountMessage(kD1, 5, 0), "trailer counts records, none there"},
    };
    for (const auto& c : d1Cases)
        expectRefused(ImportD1File(), kD1, c.bytes, c.message, c.what);

    // The elderly files: what an export that failed in the middle leaves
    // (records and the empty line, no trailer), and a wrong count.
    expectRefused(ImportF1File(), kF1, f1File(2, -1), ImportMessages::noTrailerMessage(kF1), "F1 cut short");
    expectRefused(ImportF1File(), kF1, f1File(2, 1), ImportMessages::trailerCountMessage(kF1, 1, 2), "F1 count");
    QStringList f3{fHeader("F3"), record(f3Fields("3000000000001")), QString()};
    expectRefused(ImportF3File(), kF3, fileBytes(f3), ImportMessages::noTrailerMessage(kF3), "F3 cut short");
    expectRefused(ImportF1File(), kF1, f1File(0, 5), ImportMessages::trailerCountMessage(kF1, 5, 0),
                  "F1 trailer counts records, none there");
    expectRefused(ImportD2File(), kD2,
                  fileBytes({dHeader("D2", "ToothExamination"), QStringLiteral("ส่งข้อมูลทั้งสิ้น 5 ราย")}),
                  ImportMessages::trailerCountMessage(kD2, 5, 0), "D2 trailer counts records, none there");
}

TEST_F(ImportRefusalTest, TrailersThatCountTheirRecordsImport)
{
    // D2 writes its trailer without "รวม"; blanks after it are no matter.
    const ImportOutcome d2 = import(ImportD2File(), kD2,
                                    fileBytes({dHeader("D2", "ToothExamination"), record(d2Fields("1000000000001")),
                                               record(d2Fields("1000000000002")),
                                               QStringLiteral("ส่งข้อมูลทั้งสิ้น 2 ราย  ")}));
    EXPECT_EQ(d2.added, 2);
    const ImportOutcome f1 = import(ImportF1File(), kF1, f1File(2, 2));
    EXPECT_EQ(f1.added, 2);
    // A header and a trailer of none: logged as none, as ever.
    for (const QByteArray& bytes : {fileBytes({d1Header(), d1Trailer(0)}), fileBytes({d1Header(), QString(), d1Trailer(0)})}) {
        const ImportOutcome out = import(ImportD1File(), kD1, bytes);
        EXPECT_EQ(out.added + out.refused, 0);
        EXPECT_FALSE(QFile::exists(importPath(kD1)));
    }
    EXPECT_EQ(value("SELECT count(*) FROM ImportSummary WHERE TotalA = 0 AND TotalC = 0"), 2);
}

TEST_F(ImportRefusalTest, AFileWithoutItsWholeHeaderIsRefusedWhole)
{
    // The header's run day versions every line: without it a line could
    // not be ordered against the row held, and a later send could not
    // tell it was newer.
    const QByteArray d1 = d1File(2, 2);
    const QByteArray d1Head = cp874::encode(d1Header());
    const QByteArray f1 = f1File(2, 2);
    const QByteArray f1Head = cp874::encode(fHeader("F1"));
    QString noDay = d1Header();
    noDay.replace(QStringLiteral("20110504"), QStringLiteral("2011"));
    const QString f2HeadOfF1Tag = QString(fHeader("F2")).replace("InsertHistory", "GeneralHistoryDenture");
    const QByteArray f2OfF1Tag =
        fileBytes({f2HeadOfF1Tag, record(f2UnitFields("3000000000010")), QString(), fTrailer("F2", 1)});
    const ImportD1File d;
    const ImportF1File f;
    const ImportF2File f2;
    const struct {
        const ImportReader& reader;
        QString name;
        QByteArray bytes;
        QString message;
        const char* what;
    } cases[] = {
        {d, kD1, d1.mid(d1Head.size() + 2), ImportMessages::noHeaderMessage(kD1), "D1 without header"},
        {f, kF1, f1.mid(f1Head.size() + 2), ImportMessages::noHeaderMessage(kF1), "F1 without header"},
        {d, kD1, fileBytes({d1Trailer(0)}), ImportMessages::noHeaderMessage(kD1), "D1 trailer alone"},
        {d, kD1, d1Head.left(30), ImportMessages::cutHeaderMessage(kD1), "D1 cut in its header"},
        {f, kF1, f1Head, ImportMessages::cutHeaderMessage(kF1), "F1 cut before its header's CR LF"},
        {d, kD1, QByteArray(d1).replace(d1Head, cp874::encode(noDay)), ImportMessages::cutHeaderMessage(kD1),
         "D1 header without its run day"},
        {d, kD1, QByteArray(), ImportMessages::cutHeaderMessage(kD1), "empty file"},
        // Cut right after its header: the trailer is missing.
        {d, kD1, fileBytes({d1Header()}), ImportMessages::noTrailerMessage(kD1), "D1 header alone"},
        // A whole header of another kind than the name's: the file is of
        // that kind, its lines of that kind's layout.
        {f2, kF2, f2OfF1Tag, ImportMessages::otherKindHeaderMessage(kF2, "F2", "F1"), "F2 header ending in F1's tag"},
        {f2, kF2, f1, ImportMessages::otherKindHeaderMessage(kF2, "F2", "F1"), "an F1 file named F2"},
        {d, kD1, QByteArray(d1).replace(d1Head, cp874::encode(QString(d1Header()).replace("GeneralHistory", "FillingHistory"))),
         ImportMessages::otherKindHeaderMessage(kD1, "D1", "D4"), "D1 header ending in D4's tag"},
        // Cut right after the tag: the header may go on.
        {f2, kF2, cp874::encode(f2HeadOfF1Tag), ImportMessages::cutHeaderMessage(kF2),
         "F2 cut right after another kind's tag"},
    };
    for (const auto& c : cases)
        expectRefused(c.reader, c.name, c.bytes, c.message, c.what);
    EXPECT_NE(ImportMessages::noHeaderMessage(kD1), ImportMessages::cutHeaderMessage(kD1));
    EXPECT_NE(ImportMessages::otherKindHeaderMessage(kF2, "F2", "F1"), ImportMessages::cutHeaderMessage(kF2));
}

// A header's run day versions every line of its file: a day the unit
// cannot have run on would make each line newer than the unit's genuine
// later files for ever. A day after the office's today (a clock set years
// ahead, a Buddhist-era year) or other than the day the name carries
// refuses the file whole, as a header cut short does, naming the day; the
// same file with its genuine header is taken. An F3 name carries the
// export date, which a past day's send may have: it says nothing.
TEST_F(ImportRefusalTest, AHeaderOfADayTheUnitCannotHaveRunOnIsRefusedWhole)
{
    const QString pid = QStringLiteral("3100100555121");
    const struct Kind {
        std::shared_ptr<ImportReader> reader;
        const char* kind;
        QString name; // of the header's genuine day: 4 May (D), 10 May (F), 2011
        QStringList lines;
        const char* runDay;
        const char* yearsAhead; // a unit clock five years ahead, its name too
    } kinds[] = {
        {std::make_shared<ImportD1File>(), "D1", kD1, {d1Header(), record(d1Fields(pid)), d1Trailer(1)}, "20110504",
         "Viviroz107018000120165495D1"},
        {std::make_shared<ImportD2File>(), "D2", kD2,
         {dHeader("D2", "ToothExamination"), record(d2Fields(pid)), QStringLiteral("ส่งข้อมูลทั้งสิ้น 1 ราย")},
         "20110504", "Viviroz107018000120165495D2"},
        {std::make_shared<ImportD3File>(), "D3", QStringLiteral("Viviroz107018000120115495D3"),
         {dHeader("D3", "VivirozHistory"), record(d3Fields(pid, "16")), d1Trailer(1)}, "20110504",
         "Viviroz107018000120165495D3"},
        {std::make_shared<ImportD4File>(), "D4", QStringLiteral("Viviroz107018000120115495D4"),
         {dHeader("D4", "FillingHistory"), record(d4Fields(pid)), d1Trailer(1)}, "20110504",
         "Viviroz107018000120165495D4"},
        {std::make_shared<ImportF1File>(), "F1", QStringLiteral("Denture10701800012011510F1"),
         {fHeader("F1"), record(f1Fields(pid)), QString(), fTrailer("F1", 1)}, "20110510",
         "Denture10701800012016510F1"},
        {std::make_shared<ImportF2File>(), "F2", QStringLiteral("Denture10701800012011510F2"),
         {fHeader("F2"), record(f2UnitFields(pid)), QString(), fTrailer("F2", 1)}, "20110510",
         "Denture10701800012016510F2"},
        {std::make_shared<ImportF3File>(), "F3", QStringLiteral("Denture10701800012011510F3"),
         {fHeader("F3"), record(f3Fields(pid)), QString(), fTrailer("F3", 1)}, "20110510",
         "Denture10701800012016510F3"},
    };
    const QDate today = Clock::today();
    const auto withDay = [](const Kind& k, const QString& day) {
        QStringList lines = k.lines;
        lines[0].replace(QLatin1String(k.runDay), day);
        return fileBytes(lines);
    };
    for (const Kind& k : kinds) {
        const QString runDay = QLatin1String(k.runDay);
        const struct {
            const char* what;
            QString name;
            QString day;
            RunDayFault fault;
        } cases[] = {
            {"a clock years ahead", QLatin1String(k.yearsAhead), QString(runDay).replace("2011", "2016"),
             RunDayFault::AfterToday},
            {"a Buddhist-era year", k.name, QString(runDay).replace("2011", "2554"), RunDayFault::AfterToday},
            {"tomorrow", k.name, QStringLiteral("20110511"), RunDayFault::AfterToday},
            {"another day than the name's", k.name, QStringLiteral("20110420"), RunDayFault::NotTheNamesDay},
        };
        for (const auto& c : cases) {
            if (QLatin1String(k.kind) == QLatin1String("F3") && c.fault == RunDayFault::NotTheNamesDay)
                continue;
            expectRefused(*k.reader, c.name, withDay(k, c.day),
                          ImportMessages::runDayMessage(c.name, c.day, c.fault, today),
                          std::string(k.kind) + " " + c.what);
        }
    }
    for (const Kind& k : kinds)
        EXPECT_EQ(import(*k.reader, k.name, withDay(k, QLatin1String(k.runDay))).added, 1) << k.kind;
    // An F3 of a past export day's send: its name carries that day.
    const Kind& f3 = kinds[6];
    QByteArray pastDay = withDay(f3, QStringLiteral("20110420"));
    pastDay.replace(pid.toLatin1(), "3100100555139");
    EXPECT_EQ(import(*f3.reader, QStringLiteral("Denture10701800012011510_1F3"), pastDay).added, 1);

    // The message names the day as the header writes it and as a Thai date.
    const QString message = ImportMessages::runDayMessage(kD1, "25540504", RunDayFault::AfterToday, today);
    EXPECT_TRUE(message.contains(QStringLiteral("4 พฤษภาคม 3097"))) << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("\"25540504\""))) << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("10 พฤษภาคม 2554"))) << message.toStdString();
    EXPECT_NE(ImportMessages::runDayMessage(kD1, "20110420", RunDayFault::NotTheNamesDay, today),
              ImportMessages::cutHeaderMessage(kD1));
}

TEST_F(ImportRefusalTest, AFileSavedAsUtf8IsRefusedWhole)
{
    const QStringList lines{d1Header(), record(d1Fields("1000000000001")), record(d1Fields("1000000000002")),
                            d1Trailer(2)};
    const QByteArray utf8 = lines.join(QStringLiteral("\r\n")).toUtf8() + "\r\n";
    expectRefused(ImportD1File(), kD1, utf8, ImportMessages::utf8Message(kD1), "UTF-8");
    expectRefused(ImportD1File(), kD1, "\xEF\xBB\xBF" + utf8, ImportMessages::utf8Message(kD1), "UTF-8 with BOM");
    // A value the column refuses stops the file before its end: the text
    // read so far is UTF-8, and that is what is said.
    QStringList bad = lines;
    bad[2] = record(d1Fields("1000000000002")).replace(QStringLiteral("15/1/2547"), QStringLiteral("๑๕/๑/๒๕๔๗"));
    expectRefused(ImportD1File(), kD1, bad.join(QStringLiteral("\r\n")).toUtf8() + "\r\n",
                  ImportMessages::utf8Message(kD1), "UTF-8, bad value");
}

TEST_F(ImportRefusalTest, AFileOfAnotherCodingIsRefusedAsNotInTheThaiCodePage)
{
    // The unit's own file, re-saved by an editor: with a UTF-8 mark in
    // front of its code-page text, or as UTF-16 in either byte order.
    const auto utf16 = [](const QByteArray& cp874Bytes, bool bigEndian, bool mark) {
        const QString text = cp874::decode(cp874Bytes);
        QByteArray out;
        if (mark)
            out += bigEndian ? "\xFE\xFF" : "\xFF\xFE";
        for (QChar c : text) {
            const char hi = char(c.unicode() >> 8), lo = char(c.unicode() & 0xFF);
            out += bigEndian ? QByteArray{&hi, 1} + QByteArray{&lo, 1} : QByteArray{&lo, 1} + QByteArray{&hi, 1};
        }
        return out;
    };
    struct Case {
        const ImportReader& reader;
        QString name;
        QByteArray bytes;
        bool utf16;
        const char* what;
    };
    const ImportD1File d1;
    const ImportF1File f1;
    const QByteArray d = d1File(3, 3);
    const QByteArray f = f1File(3, 3);
    const Case cases[] = {
        {d1, kD1, "\xEF\xBB\xBF" + d, false, "D1, code page with a UTF-8 mark"},
        {f1, kF1, "\xEF\xBB\xBF" + f, false, "F1, code page with a UTF-8 mark"},
        {d1, kD1, utf16(d, false, true), true, "D1, UTF-16 LE with mark"},
        {d1, kD1, utf16(d, true, true), true, "D1, UTF-16 BE with mark"},
        {d1, kD1, utf16(d, false, false), true, "D1, UTF-16 LE without mark"},
        {d1, kD1, utf16(d, true, false), true, "D1, UTF-16 BE without mark"},
        {f1, kF1, utf16(f, false, true), true, "F1, UTF-16 LE with mark"},
        {f1, kF1, utf16(f, true, false), true, "F1, UTF-16 BE without mark"},
    };
    for (const Case& c : cases) {
        const QString message = c.utf16 ? ImportMessages::utf16Message(c.name) : ImportMessages::utf8Message(c.name);
        EXPECT_TRUE(message.contains(QStringLiteral("code page 874"))) << c.what;
        expectRefused(c.reader, c.name, c.bytes, message, c.what);
    }
}

TEST_F(ImportRefusalTest, CodePage874KeepsEveryByteEvenWhereItLooksLikeUtf8)
{
    // "รถ" is C3 B6 in code page 874, a valid UTF-8 pair: the name is read
    // as the code page's. A byte the code page leaves undefined is no
    // letter any window stores: its line is refused, whichever it is.
    QByteArray bytes = cp874::encode(d1Header()) + "\r\n";
    QStringList fields = d1Fields(QStringLiteral("1000000000005"));
    fields[2] = QStringLiteral("ด.ช. รถ");
    bytes += cp874::encode(record(fields)) + "\r\n";
    const QList<int> undefined{0x81, 0x8A, 0x99, 0xDB, 0xDE, 0xFC, 0xFF};
    for (int b : undefined) {
        fields = d1Fields(QStringLiteral("10000000001%1").arg(b, 2, 16));
        fields[2] = QStringLiteral("NAME");
        bytes += cp874::encode(record(fields)).replace("NAME", cp874::encode(QStringLiteral("ด.ช. รถ ")) + char(b))
            + "\r\n";
    }
    bytes += cp874::encode(d1Trailer(1 + int(undefined.size()))) + "\r\n";
    // More damaged lines than a file may have: it is refused whole.
    try {
        import(ImportD1File(), kD1, bytes);
        ADD_FAILURE() << "imported";
    } catch (const ImportError& e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("แฟ้ม %1 เสียหาย").arg(kD1))) << e.message().toStdString();
    }
    EXPECT_EQ(value("SELECT count(*) FROM GeneralHistory"), 0);
    // One such line among good ones is refused alone.
    const QList<QByteArray> lines = bytes.split('\n');
    const QByteArray few = lines.at(0) + "\n" + lines.at(2) + "\n" + lines.at(1) + "\n"
        + cp874::encode(d1Trailer(2)) + "\r\n";
    const ImportOutcome out = import(ImportD1File(), QStringLiteral("Viviroz107018000120115442D1"), few);
    EXPECT_EQ(out.added, 1);
    EXPECT_EQ(out.malformed, 1);
    EXPECT_EQ(value("SELECT PatientName FROM GeneralHistory").toString(), QStringLiteral("ด.ช. รถ"));

    // A file of ASCII only is no UTF-8 file either.
    bool multiByte = false;
    EXPECT_TRUE(isValidUtf8("abc@", 4, multiByte));
    EXPECT_FALSE(multiByte);
}
