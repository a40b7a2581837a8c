#include "ElderlyFileSupport.h"
#include "ProgramFolderFixture.h"

#include "exchange/ImportConverters.h"
#include "exchange/ImportCutters.h"
#include "exchange/ImportD1File.h"
#include "exchange/ImportD2File.h"
#include "exchange/ImportD3File.h"
#include "exchange/ImportD4File.h"
#include "exchange/ImportF1File.h"
#include "exchange/ImportF2File.h"
#include "exchange/ImportF3File.h"
#include "exchange/ImportLineCheck.h"
#include "exchange/ImportLineReader.h"
#include "exchange/UnitFileImport.h"
#include "platform/Cp874.h"
#include "platform/Database.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QSqlRecord>

#include <gtest/gtest.h>

// A randomized run over the line reader, the cutters and the converters,
// bounded in time (SEALANT_FUZZ_SECONDS, 3 by default; SEALANT_FUZZ_SEED to
// repeat a run). Seeds: the lines of the export's and the import's golden
// files; mutations favour what the cutting reacts to (blanks, "@", CR, LF).
using namespace exchange;
using namespace importtest;

namespace {

QList<QByteArray> seeds()
{
    QStringList office = d1Fields(QStringLiteral("1000000000005")).mid(0, 36);
    office << "1" << "4/5/2554" << "201105043";
    const QStringList lines = {
        d1Header(),
        d1Trailer(3),
        record(d1Fields(QStringLiteral("1234567890123"))),
        record(office),
        // The export's golden D1 and D2 lines.
        QStringLiteral("1234567890123@2/5/2554@ด.ญ. สมใจ ใจดี@7@15/1/2547@F@โรงเรียนบ้านนา@101@1@@123@4@@ถนนสุข@"
                       "ท่างิ้ว@เมือง@นครศรีธรรมราช@80000@2/5/2554@นาย ก@0-7531-1234@2@1@0@2@True@0@0@สมชาย@ฟันดี@10701@"
                       "ท.1234@2/5/2554 10:15:30@admin@admin@10701@0@4/5/2554@@@@1@201105043@"),
        QStringLiteral("1234567890123@2/5/2554@admin @10701@2/5/2554 8:00:00@0@0@2@0@0@0@0@0@0@0@0@0@0@1@0@0@"
                       "0@0@0@0@0@0@0@0@0@0@0@0@0@0@0@@True@False@False@True@0@4/5/2554@201105043@"),
        QStringLiteral("ส่งข้อมูลทั้งสิ้น 1 ราย"),
        // The elderly files' lines (from 7: F1, F2 of a unit and an office, F3).
        record(f1Fields(QStringLiteral("3100000000011"))),
        record(f2UnitFields(QStringLiteral("3100000000012"), {"1", "ผู้ลบ", "1/6/2554", "2", "ผู้แก้", "2/6/2554"})),
        record(f2OfficeFields(QStringLiteral("3100000000013"), {"1", "", "", "2", "ผู้แก้", "2/6/2554 10:00:00"})),
        record(f3Fields(QStringLiteral("3100000000014"))),
        fHeader(QStringLiteral("F1")),
        fTrailer(QStringLiteral("F2"), 2),
        // D2 to D4 lines (from 13): a provincial D2 line, the export's golden D3 and D4 lines.
        record(d2Fields(QStringLiteral("1000000000006")).mid(0, 37) + QStringList{"2", "6/5/2554", "201105063"}),
        QStringLiteral("1234567890123@ท.1234@16@ทพ.สมชาย @1234@คลินิกโรงเรียน@001@3/5/2554@1@@admin@10701@0@4/5/2554@"
                       "201105043@"),
        record(QStringList{"1234567890123", "10701", "1", "3/5/2554", "admin", "", "", "1", "1", "3/5/2554"}
               + QStringList(14, QString()) + QStringList{"4/5/2554", "201105043"}),
        record(d4Fields(QStringLiteral("1000000000007"))),
    };
    QList<QByteArray> out;
    for (const QString& l : lines)
        out << cp874::encode(l);
    return out;
}

// A refusal of the whole file (its line ends, its trailer, its code, more
// damaged lines than a few): each names the file first.
bool refusedWhole(const ImportError& e, const QString& name)
{
    return e.message().startsWith(QStringLiteral("แฟ้มข้อมูล ") + name + QLatin1Char(' '))
        || e.message().startsWith(QStringLiteral("แฟ้ม ") + name + QStringLiteral(" เสียหาย"));
}

const char kFavoured[] = {'@', ' ', ' ', ' ', '\r', '\n', '/', ':', '0', '9', 'D', 'F', '\xA1', '\xCA', '\xE8', '\x00',
                          '\t', '\x7F', '\xDB', 'X'};

QByteArray mutate(QByteArray s, QRandomGenerator& rng, const QList<QByteArray>& pool)
{
    const int edits = 1 + int(rng.bounded(8));
    for (int e = 0; e < edits; ++e) {
        const int pos = s.isEmpty() ? 0 : int(rng.bounded(s.size() + 1));
        switch (rng.bounded(6)) {
        case 0:
            s.insert(pos, kFavoured[rng.bounded(int(sizeof kFavoured))]);
            break;
        case 1:
            if (!s.isEmpty() && pos < s.size())
                s.remove(pos, 1 + int(rng.bounded(qMin<qsizetype>(12, s.size() - pos))));
            break;
        case 2:
            if (pos < s.size())
                s[pos] = char(rng.bounded(256));
            break;
        case 3:
            s.insert(pos, QByteArray(int(rng.bounded(30)), ' '));
            break;
        case 4:
            s.insert(pos, pool.at(int(rng.bounded(pool.size()))).left(int(rng.bounded(80))));
            break;
        default:
            s.insert(pos, QByteArray(int(rng.bounded(5)), '@'));
            break;
        }
    }
    return s;
}

QStringList readLines(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    // Lines far longer than a record: the cutting's time is what is tried.
    ImportLineReader reader(buffer, 16 << 20);
    QStringList out;
    QString line;
    while (reader.next(line))
        out << line;
    return out;
}

// What every line must satisfy, whatever its bytes.
void checkLine(const QString& line, QVector<QString>& fields)
{
    const qsizetype ats = line.count(QLatin1Char('@'));
    cutFields(line, fields);
    ASSERT_EQ(fields.size(), ats);
    if (ats > 0) {
        ASSERT_EQ(QStringList(fields.begin(), fields.end()).join(QLatin1Char('@')) + QLatin1Char('@'),
                  line.left(line.lastIndexOf(QLatin1Char('@')) + 1));
    }
    // F2: every "@" splits, blanks around the line aside.
    splitF2Line(line, fields);
    ASSERT_EQ(fields.size(), ats + 1);
    {
        qsizetype from = 0, to = line.size();
        while (from < to && line.at(from) == u' ')
            ++from;
        while (to > from && line.at(to - 1) == u' ')
            --to;
        ASSERT_EQ(QStringList(fields.begin(), fields.end()).join(QLatin1Char('@')), line.mid(from, to - from));
    }
    cutD1Fields(line, fields);
    ASSERT_EQ(fields.size(), ats);
    for (const QString& f : fields) {
        ASSERT_FALSE(f.contains(QLatin1Char('@')));
        // A field of blanks only is empty.
        ASSERT_FALSE(!f.isEmpty() && f.count(QLatin1Char(' ')) == f.size());
        for (ColumnType t : {ColumnType::Text, ColumnType::TrimmedText, ColumnType::Integer, ColumnType::YesNo,
                             ColumnType::Date, ColumnType::ExportCount, ColumnType::SentCount}) {
            ImportValue v;
            if (convertField(t, f, v) && t == ColumnType::Date && v.kind == ImportValue::Kind::Text) {
                const QString text = v.text.toString();
                ASSERT_TRUE(text.size() == 10 || text.size() == 19) << text.toStdString();
                ASSERT_TRUE(QDate::fromString(text.left(10), Qt::ISODate).isValid()) << text.toStdString();
            }
        }
    }
}

// What the rows of a reader's table hold that no window could have stored:
// a required column empty, an ID not of 13 digits, a text with a control
// character or an undefined byte, or longer than its box.
QStringList unstorable(const ImportReader& reader, const QSqlDatabase& db, const QString& table)
{
    QStringList out;
    QStringList seen;
    for (const ImportLayout& layout : reader.layouts())
        for (const ImportColumn& c : layout.columns) {
            if (seen.contains(c.column))
                continue;
            seen << c.column;
            const bool text = c.type == ColumnType::Text || c.type == ColumnType::TrimmedText;
            for (const QSqlRecord& r : Db::rows(db, QStringLiteral("SELECT [%1] FROM %2").arg(c.column, table))) {
                const QVariant v = r.value(0);
                const QString t = v.toString();
                const QString what = c.column + QStringLiteral(": \"") + t.left(40) + QLatin1Char('"');
                if (c.required && (v.isNull() || t.trimmed().isEmpty()))
                    out << what + QStringLiteral(" empty");
                if (c.check == FieldCheck::CitizenId && (t.size() != 13 || !fieldFits(c.check, c.type, t)))
                    out << what;
                if (text && !v.isNull()
                    && (!isCleanText(t) || t.size() > (c.maxLength > 0 ? c.maxLength : kLongestText)))
                    out << what;
                // A date column holds the date, converted.
                if (c.check != FieldCheck::ByType && c.check != FieldCheck::CitizenId && c.type != ColumnType::Date
                    && !v.isNull()
                    && !fieldFits(c.check, ColumnType::Text, t))
                    out << what;
            }
        }
    return out;
}

int fuzzSeconds()
{
    const int s = qEnvironmentVariableIntValue("SEALANT_FUZZ_SECONDS");
    return s > 0 ? s : 3;
}

} // namespace

TEST(ImportFuzz, RandomFilesNeitherCrashNorLoseBytes)
{
    const quint32 seed = qEnvironmentVariableIsSet("SEALANT_FUZZ_SEED")
        ? quint32(qEnvironmentVariableIntValue("SEALANT_FUZZ_SEED"))
        : QRandomGenerator::system()->generate();
    SCOPED_TRACE(testing::Message() << "SEALANT_FUZZ_SEED=" << seed);
    QRandomGenerator rng(seed);
    const QList<QByteArray> pool = seeds();
    QVector<QString> fields;
    QElapsedTimer timer;
    timer.start();
    qint64 files = 0;
    qint64 lines = 0;
    while (timer.elapsed() < fuzzSeconds() * 1000) {
        QByteArray bytes;
        const int n = int(rng.bounded(6));
        for (int i = 0; i < n; ++i)
            bytes += mutate(pool.at(int(rng.bounded(pool.size()))), rng, pool) + "\r\n";
        if (rng.bounded(2))
            bytes = mutate(bytes, rng, pool);
        const QStringList read = readLines(bytes);
        // Nothing lost or added: the lines and their CR LFs give the bytes back.
        QByteArray back;
        for (const QString& l : read)
            back += cp874::encode(l) + "\r\n";
        if (!bytes.endsWith("\r\n") && !read.isEmpty())
            back.chop(2);
        ASSERT_EQ(back, bytes);
        for (const QString& l : read) {
            ASSERT_FALSE(l.contains(QLatin1String("\r\n")));
            checkLine(l, fields);
            if (testing::Test::HasFatalFailure())
                return;
        }
        ++files;
        lines += read.size();
    }
    std::printf("[ fuzz     ] %lld files, %lld lines in %lld ms (seed %u)\n", static_cast<long long>(files),
                static_cast<long long>(lines), static_cast<long long>(timer.elapsed()), seed);
}

TEST(ImportFuzz, MegabyteLinesOfBlanksAndAtSignsAreReadAndCutWhole)
{
    const int mb = 1024 * 1024;
    const QByteArray cases[] = {
        QByteArray(mb, ' '),
        QByteArray(mb, '@'),
        "a@@" + QByteArray(mb, ' ') + "x@",
        QByteArray(mb / 2, ' ').replace(" ", "@ ").left(mb),
        "1@" + QByteArray(mb, ' ') + "@" + QByteArray(mb, 'x') + "@",
    };
    QVector<QString> fields;
    // Their time, at 1 MB and 4 MB, is printed by ImportBench.
    for (const QByteArray& c : cases) {
        SCOPED_TRACE(c.left(10).toStdString());
        const QStringList lines = readLines(c + "\r\n" + c);
        ASSERT_EQ(lines.size(), 2);
        EXPECT_EQ(lines.at(0), lines.at(1));
        checkLine(lines.at(0), fields);
    }
}

class ImportFuzzFiles : public ProgramFolderFixture {};

TEST_F(ImportFuzzFiles, RandomUnitFilesAreImportedWholeOrNotAtAll)
{
    setUpInstallation(QStringLiteral("8000X"), QStringLiteral("8000"));
    const quint32 seed = QRandomGenerator::system()->generate();
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    QRandomGenerator rng(seed);
    const QList<QByteArray> pool = seeds();
    // Per kind: its reader, its table, and the seed lines of its records.
    struct Kind {
        std::unique_ptr<ImportReader> reader;
        QString kind, table;
        QList<int> records;
    };
    Kind kinds[] = {
        {std::make_unique<ImportD1File>(), "D1", "GeneralHistory", {2, 3, 4}},
        {std::make_unique<ImportD2File>(), "D2", "ToothExamination", {5, 13}},
        {std::make_unique<ImportD3File>(), "D3", "VivirozHistory", {14}},
        {std::make_unique<ImportD4File>(), "D4", "Filling_History", {15, 16}},
    };
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.kind.toStdString());
        const QString count = QStringLiteral("SELECT count(*) FROM ") + k.table;
        for (int i = 0; i < 80; ++i) {
            // A unit's file or an office's national one.
            QByteArray bytes = (rng.bounded(2) ? pool.at(0) : cp874::encode(dOfficeHeader(d1Header()))) + "\r\n";
            for (int n = 0; n < 6; ++n) {
                const QByteArray& line = pool.at(k.records.at(int(rng.bounded(k.records.size()))));
                bytes += (rng.bounded(2) ? line : mutate(line, rng, pool)) + "\r\n";
            }
            // The trailer counts the six lines; a mutation that makes one
            // a skipped line or splits it miscounts, and the file is refused.
            bytes += cp874::encode(k.reader->info().trailerWords + QStringLiteral("6 ราย")) + "\r\n";
            const QString name = QStringLiteral("Viviroz10701800012011549%1").arg(i) + k.kind;
            ASSERT_TRUE(writeFile(path(name), bytes));
            const qint64 before = value(count).toLongLong();
            const qint64 logsBefore = value(QStringLiteral("SELECT count(*) FROM ImportSummary")).toLongLong();
            ImportRequest r;
            r.path = path(name);
            r.fileName = name;
            r.programFolder = folder();
            r.programmeYear = QStringLiteral("2554");
            r.today = QDate(2011, 5, 10);
            try {
                const ImportOutcome out = UnitFileImport(*k.reader, mainDb(), controlDb()).run(r);
                EXPECT_EQ(value(count).toLongLong(), before + out.added);
                EXPECT_EQ(value(QStringLiteral("SELECT TotalA || '/' || TotalC FROM ImportSummary ORDER BY rowid "
                                               "DESC LIMIT 1")),
                          QStringLiteral("%1/%2").arg(out.added + out.rewritten + out.merged).arg(out.refused + out.kept));
                EXPECT_FALSE(QFile::exists(path(name)));
                EXPECT_EQ(unstorable(*k.reader, mainDb(), k.table), QStringList()) << bytes.toHex().toStdString();
            } catch (const ImportError& e) {
                // Only the readers that stop may fail on a line; any may
                // refuse a file that is not what it claims.
                EXPECT_TRUE(k.kind == "D1" || k.kind == "D2" || refusedWhole(e, name)) << e.message().toStdString();
                EXPECT_EQ(value(count).toLongLong(), before);
                EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM ImportSummary")).toLongLong(), logsBefore);
                EXPECT_TRUE(QFile::exists(path(name)));
            }
        }
    }
}

TEST_F(ImportFuzzFiles, RandomElderlyFilesAreImportedWholeOrNotAtAll)
{
    setUpInstallation(QStringLiteral("8000X"), QStringLiteral("8000"));
    const quint32 seed = QRandomGenerator::system()->generate();
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    QRandomGenerator rng(seed);
    const QList<QByteArray> pool = seeds();
    const ImportF1File f1;
    const ImportF2File f2;
    const ImportF3File f3;
    // Reader, its table, the seeds of its lines.
    const std::tuple<const ImportReader*, QString, QList<int>> kinds[] = {
        {&f1, "GeneralHistory", {7}}, {&f2, "GeneralHistoryInsert", {8, 9}}, {&f3, "ToothExamination", {10}}};
    int imported = 0;
    for (int i = 0; i < 120; ++i) {
        const auto& [reader, table, lines] = kinds[i % 3];
        // A unit's file or an office's national one.
        QByteArray bytes = (rng.bounded(2) ? pool.at(11) : cp874::encode(fOfficeHeader(QStringLiteral("F1")))) + "\r\n";
        for (int k = 0; k < 6; ++k) {
            const QByteArray& line = pool.at(lines.at(int(rng.bounded(lines.size()))));
            bytes += (rng.bounded(2) ? line : mutate(line, rng, pool)) + "\r\n";
        }
        bytes += "\r\n" + cp874::encode(reader->info().trailerWords + QStringLiteral("6 ราย")) + "\r\n";
        const QString name = QStringLiteral("Denture10701800012011549%1F%2").arg(i).arg(i % 3 + 1);
        ASSERT_TRUE(writeFile(path(name), bytes));
        const QString countRows = QStringLiteral("SELECT count(*) FROM ") + table;
        const auto rowCount = [&] { return Db::scalar(controlDb(), countRows)->toLongLong(); };
        const qint64 before = rowCount();
        const qint64 logsBefore = value(QStringLiteral("SELECT count(*) FROM ImportSummary")).toLongLong();
        ImportRequest r;
        r.path = path(name);
        r.fileName = name;
        r.programFolder = folder();
        r.programmeYear = QStringLiteral("2554");
        r.today = QDate(2011, 5, 10);
        try {
            const ImportOutcome out = UnitFileImport(*reader, mainDb(), controlDb()).run(r);
            EXPECT_EQ(rowCount(), before + out.added);
            EXPECT_EQ(value(QStringLiteral("SELECT TotalA || '/' || TotalC FROM ImportSummary ORDER BY rowid DESC "
                                           "LIMIT 1")),
                      QStringLiteral("%1/%2").arg(out.added + out.rewritten + out.merged).arg(out.refused + out.kept));
            // Lines not taken are listed, and so are rewrites whose files
            // cannot be ordered (every file here is of one day and name).
            EXPECT_EQ(out.refusedNotes.size(), out.refused + out.kept + out.rewritten + out.merged);
            // Every line not taken is counted under one reason.
            EXPECT_EQ(out.refused, out.duplicate + out.older + out.otherUnitOrYear + out.sameFile + out.malformed
                                       + out.notStored);
            EXPECT_FALSE(QFile::exists(path(name)));
            EXPECT_EQ(unstorable(*reader, controlDb(), table), QStringList()) << bytes.toHex().toStdString();
            ++imported;
        } catch (const ImportError& e) {
            // F3 passes over what it cannot store.
            EXPECT_TRUE(reader != &f3 || refusedWhole(e, name)) << e.message().toStdString();
            EXPECT_EQ(rowCount(), before);
            EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM ImportSummary")).toLongLong(), logsBefore);
            EXPECT_TRUE(QFile::exists(path(name)));
        }
    }
    std::printf("[ fuzz     ] %d of 120 elderly files imported\n", imported);
}
