// A damaged record line never puts a value into a wrong column: every
// reader is fed lines that lost a field at every place, gained one at
// every place, or carry no proper citizen ID. Each such line is refused
// with its line number and reason, or (where what it lost is a field no
// column takes) read exactly as the whole line is. A file with more than a
// few such lines is refused whole.
#include "ElderlyFileSupport.h"
#include "ImportTestSupport.h"
#include "OfficeImportFixture.h"

#include "exchange/ElderlyExport.h"
#include "exchange/ImportD1File.h"
#include "exchange/ImportD2File.h"
#include "exchange/ImportD3File.h"
#include "exchange/ImportD4File.h"
#include "exchange/ImportF1File.h"
#include "exchange/ImportF2File.h"
#include "exchange/ImportF3File.h"
#include "exchange/ImportFieldCaptions.h"
#include "exchange/ImportLineCheck.h"
#include "exchange/ImportMessages.h"
#include "exchange/UnitFileImport.h"
#include "platform/Clock.h"
#include "platform/Database.h"

#include <QFile>
#include <QMap>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>

using namespace exchange;
using namespace importtest;

namespace {

const QString kPid = QStringLiteral("1234567890123");

// A pupil's chart as the examination window stores it: every code of the
// school chart's list, in turn.
QStringList d2Line(const QString& pid)
{
    static const QString codes = QStringLiteral("0123456ABCDEFG89");
    QStringList f{pid, "2/5/2554", "admin", "10701", "2/5/2554 8:00:00"};
    for (int i = 0; i < 32; ++i)
        f << QString(codes.at(i % codes.size()));
    f << "True" << "False" << "True" << "False" << "0" << "4/5/2554" << "201105043";
    return f;
}

// An elder's chart as the denture window stores it: root, crown and
// periodontal codes from their lists, in turn; the writer's blank after
// the last one.
QStringList f3Line(const QString& pid)
{
    static const QStringList root{"0", "1", "2", "3", "4", "5", "7", "8", "9"};
    static const QStringList crown{"0", "1", "2", "3", "5", "7", "9"};
    static const QStringList perio{"0", "1", "2", "3", "4", "9", "X"};
    QStringList f{pid, "2/5/2554", "admin", "10701", "2/5/2554 8:00:00"};
    for (int t = 0; t < 32; ++t)
        f << root[t % root.size()] << crown[(t + 1) % crown.size()] << perio[(t + 2) % perio.size()];
    f[100] += QLatin1Char(' ');
    f << "2" << "" << "25545201";
    return f;
}

struct Kind {
    const char* name;
    std::function<std::unique_ptr<ImportReader>()> reader;
    std::function<QStringList(const QString& pid)> fields;
    QString header;
    QString trailer; // %1: the count
    QString table;
    bool control;    // the elderly programme's database
};

QVector<Kind> kinds()
{
    const QString dTrailer = QStringLiteral("ส่งข้อมูลรวมทั้งสิ้น %1 ราย");
    const QString d2Trailer = QStringLiteral("ส่งข้อมูลทั้งสิ้น %1 ราย");
    F2Tail office;
    office.flagEdit = QStringLiteral("0");
    return {
        {"D1", [] { return std::make_unique<ImportD1File>(); }, d1Fields, d1Header(), dTrailer, "GeneralHistory",
         false},
        {"D2", [] { return std::make_unique<ImportD2File>(); }, d2Line, dHeader("D2", "ToothExamination"), d2Trailer,
         "ToothExamination", false},
        {"D3", [] { return std::make_unique<ImportD3File>(); },
         [](const QString& pid) { return d3Fields(pid, QStringLiteral("16")); }, dHeader("D3", "VivirozHistory"),
         dTrailer, "VivirozHistory", false},
        {"D4", [] { return std::make_unique<ImportD4File>(); }, d4Fields, dHeader("D3", "FillingHistory"), dTrailer,
         "Filling_History", false},
        {"F1", [] { return std::make_unique<ImportF1File>(); }, [](const QString& pid) { return f1Fields(pid); },
         fHeader("F1"), fTrailer("F1", 0).replace(QLatin1String(" 0 "), QLatin1String(" %1 ")), "GeneralHistory",
         true},
        {"F2", [] { return std::make_unique<ImportF2File>(); },
         [](const QString& pid) { return f2UnitFields(pid); }, fHeader("F2"),
         fTrailer("F2", 0).replace(QLatin1String(" 0 "), QLatin1String(" %1 ")), "GeneralHistoryInsert", true},
        {"F2", [] { return std::make_unique<ImportF2File>(); },
         [office](const QString& pid) { return f2OfficeFields(pid, office); }, fOfficeHeader("F2"),
         fTrailer("F2", 0).replace(QLatin1String(" 0 "), QLatin1String(" %1 ")), "GeneralHistoryInsert", true},
        {"F3", [] { return std::make_unique<ImportF3File>(); }, f3Line, fHeader("F3"),
         fTrailer("F3", 0).replace(QLatin1String(" 0 "), QLatin1String(" %1 ")), "ToothExamination", true},
    };
}

// The fields of a record line as its reader cuts them.
QVector<QString> cut(const ImportReader& reader, const QStringList& fields)
{
    QVector<QString> out;
    reader.cut(record(fields), out);
    return out;
}

// What each column of the line's layout would be stored as.
QMap<QString, QString> storedValues(const ImportLayout& layout, const QVector<QString>& fields)
{
    QMap<QString, QString> out;
    for (const ImportColumn& c : layout.columns) {
        ImportValue v;
        const QString field = fields.value(c.field);
        if (!convertField(c.type, field, v))
            out.insert(c.column, QStringLiteral("<not stored>"));
        else if (v.kind == ImportValue::Kind::Integer)
            out.insert(c.column, QString::number(v.number));
        else
            out.insert(c.column, v.kind == ImportValue::Kind::Null ? QStringLiteral("<null>") : v.text.toString());
    }
    return out;
}

} // namespace

// Every place a field can be lost or gained, for every reader: the line
// is refused, or every column it fills gets the value the whole line
// gives it.
TEST(ImportDamagedLine, NoLayoutTakesALineWhoseValuesSitOnePlaceOff)
{
    for (const Kind& k : kinds()) {
        const std::unique_ptr<ImportReader> reader = k.reader();
        const QVector<ImportLayout>& layouts = reader->layouts();
        const QStringList whole = k.fields(kPid);
        LineFault fault;
        const int wholeLayout = layoutForLine(layouts, cut(*reader, whole), fault);
        ASSERT_GE(wholeLayout, 0) << k.name << ": " << lineFaultNote(2, fault).toStdString();
        const QMap<QString, QString> expected = storedValues(layouts[wholeLayout], cut(*reader, whole));

        for (int at = 0; at <= whole.size(); ++at) {
            QVector<QStringList> damaged;
            if (at < whole.size()) {
                QStringList lost = whole;
                lost.removeAt(at);
                damaged << lost;
            }
            QStringList gained = whole;
            gained.insert(at, QStringLiteral("9"));
            damaged << gained;
            for (const QStringList& line : damaged) {
                const std::string what = std::string(k.name) + (line.size() < whole.size() ? " lost " : " gained ")
                    + std::to_string(at);
                const QVector<QString> fields = cut(*reader, line);
                LineFault f;
                const int l = layoutForLine(layouts, fields, f);
                if (l < 0) {
                    EXPECT_NE(f.kind, LineFault::Kind::None) << what;
                    continue;
                }
                // An office's F2 line that lost a field of its first 39 has
                // the piece count of the older line without `Insert` and
                // values of its kinds: the line alone does not tell, its
                // file's header and first line do (below).
                if (QLatin1String(k.name) == QLatin1String("F2") && layouts[l].minFields == 53)
                    continue;
                const QMap<QString, QString> read = storedValues(layouts[l], fields);
                for (auto it = read.begin(); it != read.end(); ++it)
                    EXPECT_EQ(it.value().toStdString(),
                              expected.value(it.key(), QStringLiteral("<no column>")).toStdString())
                        << what << " layout " << l << ": column " << it.key().toStdString();
            }
        }
    }
}

// What the readers' own writers leave in a field passes: blanks, a dash
// in a text, empty dates, numbers and codes.
TEST(ImportDamagedLine, EmptyAndBlankFieldsFit)
{
    for (const Kind& k : kinds()) {
        const std::unique_ptr<ImportReader> reader = k.reader();
        for (const ImportLayout& layout : reader->layouts())
            for (const ImportColumn& c : layout.columns) {
                if (c.check == FieldCheck::CitizenId)
                    continue;
                for (const char* text : {"", " ", "   "})
                    EXPECT_TRUE(fieldFits(c.check, c.type, QString::fromLatin1(text)))
                        << k.name << " " << c.column.toStdString() << " \"" << text << "\"";
                if (c.type == ColumnType::Text || c.type == ColumnType::TrimmedText)
                    if (c.check == FieldCheck::ByType) {
                        EXPECT_TRUE(fieldFits(c.check, c.type, QStringLiteral("-"))) << c.column.toStdString();
                    }
            }
    }
    EXPECT_TRUE(fieldFits(FieldCheck::DentureRoot, ColumnType::Text, QStringLiteral("12"))); // a first molar's root
    EXPECT_TRUE(fieldFits(FieldCheck::ChartTooth, ColumnType::Text, QStringLiteral("b")));
    EXPECT_FALSE(fieldFits(FieldCheck::ChartTooth, ColumnType::Text, QStringLiteral("4/5/2554")));
    EXPECT_FALSE(fieldFits(FieldCheck::DenturePerio, ColumnType::Text, QStringLiteral("25545201")));
    EXPECT_FALSE(fieldFits(FieldCheck::MolarMark, ColumnType::Text, QStringLiteral("201109022")));
    EXPECT_FALSE(fieldFits(FieldCheck::Grade, ColumnType::Text, QStringLiteral("2")));
    EXPECT_FALSE(fieldFits(FieldCheck::Flag, ColumnType::Text, QStringLiteral("4/5/2554")));
}

// A line's check of each checked column agrees with the field's own
// check, also for the one-character and empty fields it passes at once.
TEST(ImportDamagedLine, ALineChecksEachFieldAsTheFieldAlone)
{
    const FieldCheck checks[] = {FieldCheck::ChartTooth, FieldCheck::DentureRoot, FieldCheck::DenturePerio,
                                 FieldCheck::MolarMark,  FieldCheck::Grade,       FieldCheck::Tick,
                                 FieldCheck::Gender,     FieldCheck::Empty,       FieldCheck::InsertMark,
                                 FieldCheck::DeleteMark, FieldCheck::DentureCode, FieldCheck::SealingMark,
                                 FieldCheck::UnitCode};
    const char16_t* fields[] = {u"", u" ", u"0", u"2", u"5", u"9", u"A", u"z", u"M", u"-", u"@", u"[", u"`",
                                u"{", u"\u0e01", u"12", u"4/5/2554"};
    for (FieldCheck check : checks) {
        ImportLayout layout;
        layout.minFields = layout.maxFields = 1;
        ImportColumn column;
        column.column = QStringLiteral("Box");
        column.check = check;
        layout.columns << column;
        for (const char16_t* text : fields) {
            const QString field = QString::fromUtf16(text);
            LineFault fault;
            std::vector<ImportValue> values;
            EXPECT_EQ(lineFits(layout, {field}, fault, &values), fieldFits(check, ColumnType::Text, field))
                << int(check) << " \"" << field.toStdString() << "\"";
        }
    }
}

class ImportDamagedFileTest : public OfficeImportFixture {
protected:
    QSqlDatabase db(const Kind& k) const { return k.control ? controlDb() : mainDb(); }

    qint64 rows(const Kind& k) const
    {
        return Db::scalar(db(k), QStringLiteral("SELECT count(*) FROM %1").arg(k.table))->toLongLong();
    }

    QByteArray file(const Kind& k, const QList<QStringList>& records) const
    {
        QStringList lines{k.header};
        for (const QStringList& r : records)
            lines << record(r);
        if (QString(k.name).startsWith(QLatin1Char('F')))
            lines << QString();
        lines << k.trailer.arg(records.size());
        return fileBytes(lines);
    }
};

// A damaged line of a file is refused and named with its line and field or
// its missing ID; the file's other lines are stored.
TEST_F(ImportDamagedFileTest, ALineThatDoesNotFitIsNamedAndTheOthersAreStored)
{
    int n = 0;
    for (const Kind& k : kinds()) {
        const std::unique_ptr<ImportReader> reader = k.reader();
        struct Case {
            QStringList line;
            QString note;
        };
        QStringList lostOne = k.fields(QStringLiteral("1000000000001"));
        lostOne.removeAt(lostOne.size() - 3);
        const QVector<Case> cases{
            {k.fields(QString()), QStringLiteral("บรรทัดที่ 3: ไม่มีเลขบัตรประชาชน")},
            {k.fields(QStringLiteral("12345")), QStringLiteral("บรรทัดที่ 3: เลขบัตรประชาชน \"12345\" ไม่ใช่ตัวเลข 13 หลัก")},
            {k.fields(QStringLiteral("123456789012x")),
             QStringLiteral("บรรทัดที่ 3: เลขบัตรประชาชน \"123456789012x\" ไม่ใช่ตัวเลข 13 หลัก")},
            {lostOne, QStringLiteral("บรรทัดที่ 3: ")},
        };
        QVector<Case> all = cases;
        // A record line of an F file that begins "ส" is no trailer: it is
        // read, and refused for its ID.
        if (k.name[0] == 'F')
            all.append({k.fields(QStringLiteral("ส000000000001")),
                        QStringLiteral("บรรทัดที่ 3: เลขบัตรประชาชน \"ส000000000001\" ไม่ใช่ตัวเลข 13 หลัก")});
        for (const Case& c : all) {
            const std::string what = std::string(k.name) + " " + c.line.value(0).toStdString() + " "
                + std::to_string(c.line.size());
            Db::exec(db(k), QStringLiteral("DELETE FROM %1").arg(k.table));
            const QString name = QStringLiteral("Case%1").arg(++n) + QLatin1String(k.name);
            const QStringList other = k.fields(QStringLiteral("3000000000003"));
            ImportOutcome out;
            try {
                out = import(*reader, name, file(k, {other, c.line}));
            } catch (const ImportError& e) {
                ADD_FAILURE() << what << ": " << e.message().toStdString();
                continue;
            }
            EXPECT_EQ(out.added, 1) << what;
            EXPECT_EQ(out.refused, 1) << what;
            EXPECT_EQ(out.malformed, 1) << what;
            ASSERT_EQ(out.refusedNotes.size(), 1) << what;
            EXPECT_TRUE(out.refusedNotes[0].startsWith(c.note)) << what << ": " << out.refusedNotes[0].toStdString();
            EXPECT_EQ(rows(k), 1) << what;
        }
    }
}

// A D1 line that lost one of the second molars
// would put the export stamp into [47].
TEST_F(ImportDamagedFileTest, AD1LineThatLostASecondMolarNamesTheStampInItsPlace)
{
    const Kind k = kinds()[0];
    const std::unique_ptr<ImportReader> reader = k.reader();
    QStringList line = d1Fields(kPid);
    line.removeAt(39);
    const ImportOutcome out = import(*reader, QStringLiteral("StampD1"), file(k, {line}));
    EXPECT_EQ(out.added, 0);
    EXPECT_EQ(out.rewritten, 0);
    ASSERT_EQ(out.refusedNotes.size(), 1);
    EXPECT_EQ(out.refusedNotes[0], QStringLiteral("บรรทัดที่ 2: ข้อมูลช่องที่ 42 (ฟันที่ต้องเคลือบหลุมร่องฟัน ซี่ 47) ไม่ตรงตามรูปแบบของแฟ้ม: \"201105043\""));
    EXPECT_EQ(rows(k), 0);

    // An F1 line that lost FlagDelete.
    const Kind f1 = kinds()[4];
    QStringList elder = f1Fields(kPid);
    elder.removeAt(28);
    const ImportOutcome outF1 = import(*f1.reader(), QStringLiteral("FlagF1"), file(f1, {elder}));
    EXPECT_EQ(outF1.added, 0);
    ASSERT_EQ(outF1.refusedNotes.size(), 1);
    EXPECT_TRUE(outF1.refusedNotes[0].startsWith(QStringLiteral("บรรทัดที่ 2: ไม่มีข้อมูลช่องที่ 29 (การยกเลิกข้อมูล)")))
        << outF1.refusedNotes[0].toStdString();
    EXPECT_EQ(rows(f1), 0);
}

// More damaged lines than a few: nothing of the file is stored or logged,
// it stays in Import, and the message names the lines.
TEST_F(ImportDamagedFileTest, ManyDamagedLinesRefuseTheWholeFile)
{
    for (const Kind& k : {kinds()[0], kinds()[7]}) {
        const std::unique_ptr<ImportReader> reader = k.reader();
        QList<QStringList> records;
        QVector<qint64> damagedLines;
        for (int i = 0; i < kMostDamagedLines + 3; ++i) {
            QStringList r = k.fields(QStringLiteral("10000000000%1").arg(i + 10));
            if (i >= 1 && i <= kMostDamagedLines + 1) {
                r.removeAt(3);
                damagedLines << i + 2;
            }
            records << r;
        }
        const QString name = QStringLiteral("Damaged") + QLatin1String(k.name);
        const QByteArray bytes = file(k, records);
        try {
            import(*reader, name, bytes);
            ADD_FAILURE() << k.name << ": imported";
        } catch (const ImportError& e) {
            EXPECT_EQ(e.message(), damagedFileMessage(name, damagedLines)) << k.name;
        }
        EXPECT_EQ(rows(k), 0) << k.name;
        EXPECT_EQ(value("SELECT count(*) FROM ImportSummary"), 0) << k.name;
        QFile f(importPath(name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << k.name;
        EXPECT_EQ(f.readAll(), bytes) << k.name;
    }
    // A few damaged lines are refused one by one.
    const Kind k = kinds()[1];
    QList<QStringList> records;
    for (int i = 0; i < kMostDamagedLines + 2; ++i) {
        QStringList r = d2Line(QStringLiteral("10000000000%1").arg(i + 10));
        if (i < kMostDamagedLines)
            r.removeAt(7);
        records << r;
    }
    const ImportOutcome out = import(*k.reader(), QStringLiteral("FewD2"), file(k, records));
    EXPECT_EQ(out.added, 2);
    EXPECT_EQ(out.malformed, kMostDamagedLines);
    EXPECT_EQ(out.refusedNotes.size(), kMostDamagedLines);
}

namespace {

// The layout a file's header and its first (whole) line choose, ready for
// the file's later lines.
struct ChosenLayout {
    std::unique_ptr<ImportReader> reader;
    std::unique_ptr<FileLayoutChoice> choice;
};

ChosenLayout chosenFor(const Kind& k)
{
    ChosenLayout c{k.reader(), nullptr};
    c.choice = std::make_unique<FileLayoutChoice>(c.reader->layouts());
    c.choice->setHeader(k.header);
    LineFault fault;
    EXPECT_GE(c.choice->forLine(cut(*c.reader, k.fields(kPid)), fault), 0)
        << k.name << ": " << lineFaultNote(2, fault).toStdString();
    return c;
}

// The fault of a later line of the file, or None when it is read.
LineFault laterLineFault(ChosenLayout& c, const QStringList& line)
{
    LineFault fault;
    std::vector<ImportValue> values;
    if (c.choice->forLine(cut(*c.reader, line), fault, &values) >= 0)
        fault.kind = LineFault::Kind::None;
    return fault;
}

const Kind& kindNamed(const QVector<Kind>& all, const char* name, bool office = false)
{
    for (const Kind& k : all)
        if (QLatin1String(k.name) == QLatin1String(name) && (k.header.contains(QLatin1String("8000X")) == office))
            return k;
    return all.front();
}

} // namespace

// Once a file's writer and layout are known, a line that lost or gained a
// field anywhere is refused, whatever its values: the national F2 line
// that lost one of its first fields no longer passes as the older line
// without `Insert`, nor a unit's line one field short as an office's.
TEST(ImportDamagedLine, AFilesLaterLineOfAnotherFieldCountIsRefused)
{
    for (const Kind& k : kinds()) {
        ChosenLayout c = chosenFor(k);
        const QStringList whole = k.fields(kPid);
        for (int at = 0; at <= whole.size(); ++at) {
            QStringList gained = whole;
            gained.insert(at, QStringLiteral("9"));
            QVector<QStringList> damaged{gained};
            if (at < whole.size()) {
                QStringList lost = whole;
                lost.removeAt(at);
                damaged << lost;
            }
            for (const QStringList& line : damaged) {
                const LineFault f = laterLineFault(c, line);
                EXPECT_EQ(f.kind, LineFault::Kind::FieldCount)
                    << k.name << (line.size() < whole.size() ? " lost " : " gained ") << at;
            }
        }
        // The whole line still reads.
        EXPECT_EQ(laterLineFault(c, whole).kind, LineFault::Kind::None) << k.name;
    }
}

// The header names the writer: an office's line in a unit's file, or a
// unit's in an office's, is none the writer could have written.
TEST(ImportDamagedLine, TheHeaderNamesTheWriterWhoseLayoutsAreRead)
{
    EXPECT_EQ(writerOfHeader(d1Header()), LayoutWriter::Unit);
    EXPECT_EQ(writerOfHeader(dOfficeHeader(d1Header())), LayoutWriter::Office);
    EXPECT_EQ(writerOfHeader(fOfficeHeader("F2")), LayoutWriter::Office);
    EXPECT_EQ(writerOfHeader(u"F2"), LayoutWriter::Any);

    QStringList officeD1 = d1Fields(kPid).mid(0, 36);
    officeD1 << "1" << "4/5/2554" << "201105043";
    F2Tail tail;
    tail.flagEdit = QStringLiteral("0");
    struct Case {
        const char* what;
        std::function<std::unique_ptr<ImportReader>()> reader;
        QString header;
        QStringList line;
        bool read;
    };
    const auto d1 = [] { return std::make_unique<ImportD1File>(); };
    const auto f2 = [] { return std::make_unique<ImportF2File>(); };
    const Case cases[] = {
        {"a unit's D1 line from a unit", d1, d1Header(), d1Fields(kPid), true},
        {"an office's D1 line from an office", d1, dOfficeHeader(d1Header()), officeD1, true},
        {"an office's D1 line from a unit", d1, d1Header(), officeD1, false},
        {"a unit's D1 line from an office", d1, dOfficeHeader(d1Header()), d1Fields(kPid), false},
        {"a unit's F2 line from a unit", f2, fHeader("F2"), f2UnitFields(kPid), true},
        {"an office's F2 line from an office", f2, fOfficeHeader("F2"), f2OfficeFields(kPid, tail), true},
        {"an office's F2 line from a unit", f2, fHeader("F2"), f2OfficeFields(kPid, tail), false},
        {"a unit's F2 line from an office", f2, fOfficeHeader("F2"), f2UnitFields(kPid), false},
        {"the older F2 line without Insert from an office", f2, fOfficeHeader("F2"), f2NoInsertFields(kPid), false},
        {"the older F2 line without Insert from a unit", f2, fHeader("F2"), f2NoInsertFields(kPid), true},
        {"an office's D1 line without a header", d1, QString(), officeD1, true},
    };
    for (const Case& c : cases) {
        const std::unique_ptr<ImportReader> reader = c.reader();
        FileLayoutChoice choice(reader->layouts());
        choice.setHeader(c.header);
        LineFault fault;
        EXPECT_EQ(choice.forLine(cut(*reader, c.line), fault) >= 0, c.read) << c.what;
        if (!c.read) {
            EXPECT_EQ(fault.kind, LineFault::Kind::FieldCount) << c.what;
        }
    }
}

// Every field the writer's window requires before a save is required in
// its line: an empty one refuses the line, named.
TEST(ImportDamagedLine, ARequiredFieldLeftEmptyRefusesTheLineNamingIt)
{
    const QVector<Kind> all = kinds();
    const std::map<std::string, std::vector<std::pair<int, const char*>>> required = {
        {"D1", {{1, "RecordDate"}, {2, "PatientName"}, {5, "PatientGender"}, {6, "School"}, {8, "SchoolClass"},
                {18, "ExamDate"}}},
        {"D2", {{6, "17"}, {35, "47"}, {1, "ExamDate"}, {4, "RecordDate"}}},
        {"D3", {{2, "ToothNumber"}, {4, "PermitNo"}, {5, "ClinicName"}, {6, "ClinicCode"}, {7, "VivirozDate"}}},
        {"D4", {{3, "Operate_Date"}}},
        {"F1", {{1, "Name"}, {3, "Age"}, {25, "ExamDate"}}},
        {"F2", {{1, "Name"}, {31, "DentistInsertCode"}, {32, "DentistInsertName"}, {34, "ClinicNameInsert"},
                {36, "RefundType"}, {4, "ExamDate"}}},
        {"F3", {{5, "18C"}, {100, "48P"}, {1, "ExamDate"}, {4, "RecordDate"}}},
    };
    for (const Kind& k : all) {
        ChosenLayout c = chosenFor(k);
        for (const auto& [field, column] : required.at(k.name)) {
            for (const char* empty : {"", "   "}) {
                QStringList line = k.fields(kPid);
                line[field] = QLatin1String(empty);
                const LineFault f = laterLineFault(c, line);
                EXPECT_EQ(f.kind, LineFault::Kind::Missing) << k.name << " " << column;
                EXPECT_EQ(lineFaultNote(7, f),
                          QStringLiteral("บรรทัดที่ 7: ไม่มีข้อมูลช่องที่ %1 (%2) ซึ่งต้องกรอกก่อนบันทึก")
                              .arg(field + 1)
                              .arg(QLatin1String(column)))
                    << k.name;
            }
        }
        // A required date swapped with an empty text field: refused, for
        // the date is missing or sits where a text cannot take it.
        const auto& [dateField, dateColumn] = required.at(k.name).back();
        const QStringList whole = k.fields(kPid);
        for (int other = 0; other < whole.size(); ++other) {
            if (!whole[other].isEmpty() || other == dateField)
                continue;
            QStringList swapped = whole;
            swapped.swapItemsAt(dateField, other);
            EXPECT_NE(laterLineFault(c, swapped).kind, LineFault::Kind::None)
                << k.name << " " << dateColumn << " swapped with field " << other + 1;
        }
    }
}

// A citizen ID is one form in every file kind: 13 digits and nothing else,
// so that blanks around it never make a second person.
TEST(ImportDamagedLine, ACitizenIdWithBlanksIsRefusedInEveryKind)
{
    for (const Kind& k : kinds()) {
        ChosenLayout c = chosenFor(k);
        for (const QString& id : {QStringLiteral(" 1234567890123"), QStringLiteral("1234567890123 "),
                                  QStringLiteral("123456 7890123"), QStringLiteral("1234567890123\t")}) {
            const LineFault f = laterLineFault(c, k.fields(id));
            // F2 cuts the line with its blanks at both ends trimmed: a
            // blank before the ID is gone before the ID is read.
            if (QLatin1String(k.name) == QLatin1String("F2") && id.startsWith(QLatin1Char(' '))) {
                EXPECT_EQ(cut(*c.reader, k.fields(id)).value(0), QStringLiteral("1234567890123"));
                continue;
            }
            EXPECT_EQ(f.kind, LineFault::Kind::BadCitizenId) << k.name << " \"" << id.toStdString() << "\"";
        }
    }
}

// What no window could store refuses its line, the field named: a control
// character or a line break, a byte the code page leaves undefined, a text
// longer than its box, a Yes/No or a code off the window's list.
TEST(ImportDamagedLine, AValueNoWindowCouldStoreRefusesItsLineNamingTheField)
{
    using K = LineFault::Kind;
    const QVector<Kind> all = kinds();
    struct Case {
        const char* kind;
        bool office;
        int field;
        QString value;
        K fault;
        const char* column;
    };
    const QString thai50 = QString(50, QChar(u'ก'));
    const Case cases[] = {
        {"D1", false, 12, QStringLiteral("ซอย\rหนึ่ง"), K::BadText, "P_Soi"},
        {"D1", false, 12, QStringLiteral("ซอย\nหนึ่ง"), K::BadText, "P_Soi"},
        {"D1", false, 12, QStringLiteral("ซอย\tหนึ่ง"), K::BadText, "P_Soi"},
        {"D1", false, 12, QStringLiteral("ซอย") + QChar(0) + QStringLiteral("หนึ่ง"), K::BadText, "P_Soi"},
        {"D1", false, 2, QStringLiteral("ด.ช. ") + QChar(0xF7DB), K::BadText, "PatientName"},
        {"D1", false, 2, thai50, K::None, "PatientName"},
        {"D1", false, 2, thai50 + QStringLiteral("ก"), K::TooLong, "PatientName"},
        {"D1", false, 6, QString(255, QChar(u'ร')), K::None, "School"},
        {"D1", false, 6, QString(5000, QChar(u'ร')), K::TooLong, "School"},
        {"D1", false, 25, QStringLiteral("9"), K::BadField, "Scaling"},
        {"D1", false, 25, QStringLiteral("22"), K::BadField, "Scaling"},
        {"D1", false, 5, QStringLiteral("7"), K::BadField, "PatientGender"},
        {"D1", false, 3, QStringLiteral("-7"), K::BadField, "PatientAge"},
        {"D1", false, 3, QStringLiteral("107"), K::TooLong, "PatientAge"},
        {"D2", false, 37, QStringLiteral("9"), K::BadField, "TopicalFluoride"},
        {"D2", false, 5, QString(), K::None, "18"}, // a third molar may be left empty
        {"D2", false, 7, QStringLiteral("A\nB"), K::BadField, "16"},
        {"D3", false, 8, QStringLiteral("x"), K::BadField, "VivirozHistory"},
        {"D4", false, 4, QStringLiteral("ผู้ทำ\r"), K::BadText, "Operator"},
        {"F1", false, 2, QStringLiteral("7"), K::BadField, "Gender"},
        {"F1", false, 21, QStringLiteral("22"), K::BadField, "Functionality"},
        {"F1", false, 17, QStringLiteral("30"), K::BadField, "DentureType"},
        {"F1", false, 22, QString(5000, QChar(u'ท')), K::TooLong, "Examiner"},
        {"F1", false, 3, QStringLiteral("123"), K::TooLong, "Age"},
        {"F2", false, 2, QStringLiteral("7"), K::BadField, "Sex"},
        {"F2", false, 5, QStringLiteral("1"), K::BadField, "Insert"},
        {"F2", false, 22, QStringLiteral("2"), K::BadField, "Scaling"},
        {"F2", false, 36, QStringLiteral("0123"), K::None, "RefundType"},
        {"F2", false, 36, QStringLiteral("0124"), K::BadField, "RefundType"},
        {"F2", false, 6, QStringLiteral("เบาหวาน") + QChar(0xF7FF), K::BadText, "Disease"},
        {"F2", true, 15, QStringLiteral("ทพ.\nหนึ่ง"), K::BadText, "DentistName"},
        {"F3", false, 8, QStringLiteral("\r"), K::BadField, "17C"},
        {"F3", false, 2, QStringLiteral("admin\n"), K::BadText, "UserName"},
    };
    for (const Case& t : cases) {
        const Kind& k = kindNamed(all, t.kind, t.office);
        ChosenLayout c = chosenFor(k);
        QStringList line = k.fields(kPid);
        line[t.field] = t.value;
        const LineFault f = laterLineFault(c, line);
        EXPECT_EQ(f.kind, t.fault) << t.kind << " " << t.column << " " << t.value.left(20).toStdString();
        if (t.fault != K::None) {
            EXPECT_EQ(f.field, t.field) << t.kind << " " << t.column;
            EXPECT_EQ(f.column, QLatin1String(t.column)) << t.kind;
            EXPECT_TRUE(lineFaultNote(4, f).contains(QStringLiteral("ข้อมูลช่องที่ %1 (%2)").arg(t.field + 1).arg(
                QLatin1String(t.column))))
                << lineFaultNote(4, f).toStdString();
        }
    }
}

// A refused line names its field as the windows caption it, never by its
// column: every column and every named field no column takes, of every
// layout of every kind, has a caption of its own; through the import the
// note carries it.
TEST_F(ImportDamagedFileTest, ARefusedLineNamesItsFieldByTheWindowsCaption)
{
    for (const Kind& k : kinds()) {
        const std::unique_ptr<ImportReader> reader = k.reader();
        for (const ImportLayout& layout : reader->layouts()) {
            for (const ImportColumn& c : layout.columns)
                EXPECT_NE(importFieldCaption(reader->info(), c.column), c.column) << k.name;
            for (const UnstoredField& u : layout.unstored)
                if (!u.name.isEmpty()) {
                    EXPECT_NE(importFieldCaption(reader->info(), u.name), u.name) << k.name;
                }
        }
    }
    struct Case {
        const char* kind;
        int field;
        QString value;
        QString note;
    };
    const Case cases[] = {
        {"D1", 33, QStringLiteral("admin\t"),
         QStringLiteral("บรรทัดที่ 2: ข้อมูลช่องที่ 34 (ผู้แก้ไขข้อมูล) มีอักขระที่บันทึกไม่ได้ (อักขระควบคุม "
                        "การขึ้นบรรทัดใหม่ หรือรหัสที่ไม่ใช่อักษรภาษาไทย)")},
        {"D1", 10, QStringLiteral("12345678901"),
         QStringLiteral("บรรทัดที่ 2: ข้อมูลช่องที่ 11 (บ้านเลขที่) ยาว 11 ตัวอักษร เกินกว่าที่ช่องนี้รับได้ (10 ตัวอักษร)")},
        {"D2", 38, QStringLiteral("Maybe"),
         QStringLiteral("บรรทัดที่ 2: ข้อมูลช่องที่ 39 (อาหารว่าง) ไม่ตรงตามรูปแบบของแฟ้ม: \"Maybe\"")},
        {"D3", 7, QString(),
         QStringLiteral("บรรทัดที่ 2: ไม่มีข้อมูลช่องที่ 8 (วันที่ให้บริการ) ซึ่งต้องกรอกก่อนบันทึก")},
        {"D4", 14, QStringLiteral("161"),
         QStringLiteral("บรรทัดที่ 2: ข้อมูลช่องที่ 15 (ซี่ฟันที่จะทำ Pulpotomy หรือ Pulpectomy) ยาว 3 ตัวอักษร "
                        "เกินกว่าที่ช่องนี้รับได้ (2 ตัวอักษร)")},
        {"D4", 24, QString(),
         QStringLiteral("บรรทัดที่ 2: ข้อมูลช่องที่ 25 (วันที่ส่งออกข้อมูล) ไม่ตรงตามรูปแบบของแฟ้ม: \"\"")},
        {"F1", 22, QStringLiteral("ทพ.\nหนึ่ง"),
         QStringLiteral("บรรทัดที่ 2: ข้อมูลช่องที่ 23 (ผู้ตรวจ) มีอักขระที่บันทึกไม่ได้ (อักขระควบคุม "
                        "การขึ้นบรรทัดใหม่ หรือรหัสที่ไม่ใช่อักษรภาษาไทย)")},
        {"F3", 2, QStringLiteral("admin\n"),
         QStringLiteral("บรรทัดที่ 2: ข้อมูลช่องที่ 3 (ผู้บันทึกข้อมูล) มีอักขระที่บันทึกไม่ได้ (อักขระควบคุม "
                        "การขึ้นบรรทัดใหม่ หรือรหัสที่ไม่ใช่อักษรภาษาไทย)")},
    };
    const QVector<Kind> all = kinds();
    int n = 0;
    for (const Case& t : cases) {
        const Kind& k = kindNamed(all, t.kind);
        QStringList line = k.fields(kPid);
        line[t.field] = t.value;
        Db::exec(db(k), QStringLiteral("DELETE FROM %1").arg(k.table));
        const ImportOutcome out =
            import(*k.reader(), QStringLiteral("Named%1").arg(++n) + QLatin1String(k.name), file(k, {line}));
        EXPECT_EQ(out.refusedNotes, QStringList{t.note}) << t.kind << " " << t.field;
    }
}

// Through the whole import: the national F2 line that
// lost a field, the F1 line without a name for a held elder, a citizen ID
// with a blank, a NUL byte far into the file. Nothing of a refused line is
// stored; a NUL refuses the file.
TEST_F(ImportDamagedFileTest, RefusedLinesStoreNothingAndANulRefusesTheFile)
{
    const QVector<Kind> all = kinds();
    // An office's F2: the second line lost its `Insert`.
    const Kind& f2 = kindNamed(all, "F2", true);
    QStringList lost = f2.fields(QStringLiteral("1000000000002"));
    lost.removeAt(5);
    ImportOutcome out = import(*f2.reader(), QStringLiteral("Denture8000X800012011510F2"),
                               file(f2, {f2.fields(QStringLiteral("1000000000001")), lost}));
    EXPECT_EQ(out.added, 1);
    EXPECT_EQ(out.refusedNotes,
              QStringList{QStringLiteral("บรรทัดที่ 3: มีข้อมูล 53 ช่อง ไม่ตรงกับรายการอื่นของแฟ้มนี้ซึ่งมี 54 ช่อง "
                                         "(ข้อมูลขาดหรือเกินไป)")});
    EXPECT_EQ(Db::scalar(controlDb(), QStringLiteral("SELECT group_concat(PID || ':' || [Insert] || ':' || AddressNo) "
                                                     "FROM GeneralHistoryInsert"))
                  ->toString(),
              QStringLiteral("1000000000001:9:12"));

    // An F1 line without a name never rewrites the held elder; one whose
    // ID has a blank is no second person.
    const Kind& f1 = kindNamed(all, "F1");
    Db::exec(controlDb(), QStringLiteral("INSERT INTO GeneralHistory (PID, Name, CUP_Code, YEARS) "
                                         "VALUES ('3000000000003', 'นางเดิม', '10701', '2554')"));
    QStringList noName = f1.fields(QStringLiteral("3000000000003"));
    noName[1].clear();
    out = import(*f1.reader(), QStringLiteral("Denture10701800012011510F1"),
                 file(f1, {noName, f1.fields(QStringLiteral("3000000000003 "))}));
    EXPECT_EQ(out.added + out.rewritten + out.merged, 0);
    EXPECT_EQ(out.malformed, 2);
    EXPECT_EQ(Db::scalar(controlDb(), QStringLiteral("SELECT group_concat(quote(PID) || ':' || Name) FROM GeneralHistory"))
                  ->toString(),
              QStringLiteral("'3000000000003':นางเดิม"));

    // A NUL byte after the first 4 KB: the file is of another coding.
    const Kind& d1 = kindNamed(all, "D1");
    QList<QStringList> records;
    for (int i = 0; i < 30; ++i)
        records << d1.fields(QStringLiteral("10000000001%1").arg(i, 2, 10, QLatin1Char('0')));
    QByteArray bytes = file(d1, records);
    ASSERT_GT(bytes.size(), 4096);
    const qsizetype at = bytes.lastIndexOf(cp874::encode(QStringLiteral("ถนนสุข")));
    bytes.insert(at + 2, '\0');
    const QString name = QStringLiteral("Viviroz10701800012011549D1");
    try {
        import(*d1.reader(), name, bytes);
        ADD_FAILURE() << "imported";
    } catch (const ImportError& e) {
        EXPECT_EQ(e.message(), ImportMessages::nulByteMessage(name));
    }
    EXPECT_EQ(rows(d1), 0);
    EXPECT_EQ(readAll(importPath(name)), bytes);
}

// Clean text is tested four characters at a time: a bad character is
// found in every place of a text, and no good one is taken for bad.
TEST(ImportDamagedLine, CleanTextFindsABadCharacterInEveryPlace)
{
    const QString good = QStringLiteral("กข ~A€…‘’“”–— ฿๛") + QChar(0x00A0) + QChar(0x0E3A);
    EXPECT_TRUE(isCleanText(good));
    EXPECT_TRUE(isCleanText(QString()));
    for (const QChar bad : {QChar(0), QChar(u'\t'), QChar(u'\n'), QChar(u'\r'), QChar(0x1F), QChar(0x7F),
                            QChar(0xF781), QChar(0xF7FF)})
        for (int at = 0; at <= 9; ++at) {
            QString text = QString(10, QChar(u'ก'));
            text[at] = bad;
            EXPECT_FALSE(isCleanText(text)) << int(bad.unicode()) << " at " << at;
            EXPECT_FALSE(isCleanText(QStringView(text).first(at + 1))) << int(bad.unicode()) << " last at " << at;
        }
    // Just beside the bad ranges.
    EXPECT_TRUE(isCleanText(QStringLiteral("    ~~~~ ! ! ")));
}

// A value too long is named with its length as it would be stored and the
// box's.
TEST(ImportDamagedLine, ATooLongValueIsNamedWithItsLengthAndTheBoxs)
{
    const QVector<Kind> all = kinds();
    ChosenLayout c = chosenFor(kindNamed(all, "F2"));
    QStringList line = f2UnitFields(kPid);
    line[14] = QStringLiteral("  800001  "); // PostCode, stored as read
    EXPECT_EQ(lineFaultNote(2, laterLineFault(c, line)),
              QStringLiteral("บรรทัดที่ 2: ข้อมูลช่องที่ 15 (PostCode) ยาว 10 ตัวอักษร เกินกว่าที่ช่องนี้รับได้ (5 ตัวอักษร)"));
    ChosenLayout d1 = chosenFor(kindNamed(all, "D1"));
    line = d1Fields(kPid);
    line[17] = QStringLiteral(" 800001 "); // P_Zip, stored trimmed
    EXPECT_EQ(lineFaultNote(2, laterLineFault(d1, line)),
              QStringLiteral("บรรทัดที่ 2: ข้อมูลช่องที่ 18 (P_Zip) ยาว 6 ตัวอักษร เกินกว่าที่ช่องนี้รับได้ (5 ตัวอักษร)"));
}

namespace {

// What a column stores of a line's field: the first row's value.
QString storedColumn(const QSqlDatabase& db, const QString& table, const QString& key, const QString& column)
{
    return Db::scalar(db, QStringLiteral("SELECT [%1] FROM %2 WHERE [%3] = ? ORDER BY rowid").arg(column, table, key),
                      {kPid})
        ->toString();
}

// The columns of the line's layout that hold a code from a window's list.
QVector<ImportColumn> checkedColumns(const ImportReader& reader, const QStringList& line)
{
    LineFault fault;
    const int l = layoutForLine(reader.layouts(), cut(reader, line), fault);
    EXPECT_GE(l, 0) << lineFaultNote(2, fault).toStdString();
    QVector<ImportColumn> out;
    for (const ImportColumn& c : reader.layouts().value(l).columns)
        if (c.check != FieldCheck::ByType && c.check != FieldCheck::CitizenId
            && (c.type == ColumnType::Text || c.type == ColumnType::TrimmedText))
            out << c;
    return out;
}

} // namespace

// A code written with blanks around it is stored as its window stores it,
// in every checked column of every kind: a live mark stays live, a fitting
// stays inserted, a tooth and a unit stay themselves.
TEST_F(ImportDamagedFileTest, APaddedCodeIsStoredAsTheWindowStoresIt)
{
    int n = 0;
    for (const Kind& k : kinds()) {
        const std::unique_ptr<ImportReader> reader = k.reader();
        QStringList line = k.fields(kPid);
        const QVector<ImportColumn> checked = checkedColumns(*reader, line);
        ASSERT_FALSE(checked.isEmpty()) << k.name;
        for (const ImportColumn& c : checked)
            if (!line[c.field].trimmed().isEmpty())
                line[c.field] = QLatin1Char(' ') + line[c.field] + QStringLiteral("  ");
        Db::exec(db(k), QStringLiteral("DELETE FROM %1").arg(k.table));
        const ImportOutcome out =
            import(*reader, QStringLiteral("Padded%1").arg(++n) + QLatin1String(k.name), file(k, {line}));
        ASSERT_EQ(out.added, 1) << k.name << ": " << out.refusedNotes.join(QLatin1Char('|')).toStdString();
        const QStringList whole = k.fields(kPid);
        for (const ImportColumn& c : checked)
            EXPECT_EQ(storedColumn(db(k), k.table, reader->layouts().front().columns.front().column, c.column),
                      whole[c.field].trimmed())
                << k.name << " " << c.column.toStdString();
    }
}

// A unit's live fitting whose marks and unit came padded goes on to the
// nation in the office's next F2, live, inserted and the unit's.
TEST_F(ImportDamagedFileTest, APaddedFittingGoesToTheNationLiveAndInserted)
{
    const QVector<Kind> all = kinds();
    const Kind& k = kindNamed(all, "F2");
    F2Tail tail;
    tail.flagDelete = QStringLiteral(" 1 ");
    QStringList line = f2UnitFields(kPid, tail);
    line[5] = QStringLiteral("  9");
    line[33] = QStringLiteral(" 10701 "); // Cup_CodeInsert
    const ImportOutcome out = import(*k.reader(), QStringLiteral("PaddedF2"), file(k, {line}));
    ASSERT_EQ(out.added, 1) << out.refusedNotes.join(QLatin1Char('|')).toStdString();

    ElderlyExportOptions o;
    o.period = QStringLiteral("3");
    o.exportDate = Clock::today();
    ElderlyExport exporter(mainDb(), controlDb(), path("ExportDenture"), path("ExportDentureHistory"));
    const ElderlyExportResult sent = exporter.runOfficeF2(o, QStringLiteral("8000X"));
    ASSERT_EQ(sent.count, 1);
    const QList<QByteArray> lines = readAll(path("ExportDenture/") + sent.fileName).split('\n');
    ASSERT_GE(lines.size(), 2);
    const QStringList pieces = cp874::decode(lines[1].trimmed()).split(QLatin1Char('@'));
    ASSERT_EQ(pieces.size(), 54);
    EXPECT_EQ(pieces[0], kPid);
    EXPECT_EQ(pieces[5], QStringLiteral("9"));   // Insert
    EXPECT_EQ(pieces[33], QStringLiteral("10701")); // Cup_CodeInsert
    EXPECT_EQ(pieces[39], QStringLiteral("1"));  // FlagDelete
}

// What every window writes, and only that: a live mark "1" or "0", the
// unit's code, a status or need from the list, no payment mark. Any other
// value refuses its line, named with its line and field.
TEST_F(ImportDamagedFileTest, AMarkOffTheWindowsListOrAnEmptyUnitCodeRefusesTheLine)
{
    struct Case {
        const char* kind;
        bool office;
        int field;
        QString value;
        QString note;
    };
    const QString missing = QStringLiteral("บรรทัดที่ 2: ไม่มีข้อมูลช่องที่ %1 (%2) ซึ่งต้องกรอกก่อนบันทึก");
    const QString bad = QStringLiteral("บรรทัดที่ 2: ข้อมูลช่องที่ %1 (%2) ไม่ตรงตามรูปแบบของแฟ้ม: \"%3\"");
    const Case cases[] = {
        {"F1", false, 28, "", missing.arg(29).arg("การยกเลิกข้อมูล")},
        {"F1", false, 28, "7", bad.arg(29).arg("การยกเลิกข้อมูล", "7")},
        {"F1", false, 28, "2", bad.arg(29).arg("การยกเลิกข้อมูล", "2")},
        {"F2", false, 39, "", missing.arg(40).arg("การยกเลิกข้อมูล")},
        {"F2", false, 39, "7", bad.arg(40).arg("การยกเลิกข้อมูล", "7")},
        {"F2", true, 39, "  ", missing.arg(40).arg("การยกเลิกข้อมูล")},
        {"F2", false, 17, "4", bad.arg(18).arg("สภาวะการมีฟันเทียม บน", "4")},
        {"F2", false, 21, "x", bad.arg(22).arg("ความจำเป็นในการทำฟันเทียม ล่าง", "x")},
        {"D3", false, 9, "1", bad.arg(10).arg("การจ่ายเงินชดเชย", "1")},
        {"D3", false, 8, "4", bad.arg(9).arg("การเคลือบหลุมร่องฟัน (ครั้งแรก/ซ้ำ/ยกเลิก)", "4")},
        {"D1", false, 35, "", missing.arg(36).arg("รหัส CUP")},
        {"D2", false, 3, " ", missing.arg(4).arg("รหัส CUP")},
        {"D3", false, 11, "", missing.arg(12).arg("รหัส CUP")},
        {"D4", false, 1, "", missing.arg(2).arg("รหัส CUP")},
        {"F1", false, 23, "", missing.arg(24).arg("PCU/CUP/สสจ.")},
        {"F2", false, 33, "", missing.arg(34).arg("รหัส CUP")},
        {"F3", false, 3, "", missing.arg(4).arg("รหัส CUP")},
    };
    int n = 0;
    const QVector<Kind> all = kinds();
    for (const Case& t : cases) {
        const Kind& k = kindNamed(all, t.kind, t.office);
        QStringList line = k.fields(kPid);
        line[t.field] = t.value;
        Db::exec(db(k), QStringLiteral("DELETE FROM %1").arg(k.table));
        const ImportOutcome out =
            import(*k.reader(), QStringLiteral("OffList%1").arg(++n) + QLatin1String(k.name), file(k, {line}));
        EXPECT_EQ(out.added + out.rewritten, 0) << t.kind << " " << t.field;
        ASSERT_EQ(out.refusedNotes.size(), 1) << t.kind << " " << t.field;
        EXPECT_TRUE(out.refusedNotes[0].startsWith(t.note))
            << t.kind << " " << t.field << ": " << out.refusedNotes[0].toStdString();
        EXPECT_EQ(rows(k), 0) << t.kind << " " << t.field;
    }
}

// The export day and stamp are on every line a writer writes: one that
// swapped places with an empty text leaves its place empty, which refuses
// the line, the text that holds it named beside the empty place. Every
// such place of every kind, with the nearest text that may be left empty,
// and the swaps seen in damaged files.
TEST_F(ImportDamagedFileTest, TheExportDayOrStampSwappedWithAnEmptyTextRefusesTheLine)
{
    struct Swap {
        const Kind* kind;
        int mark;
        int text;
    };
    const QVector<Kind> all = kinds();
    QVector<Swap> swaps;
    for (const Kind& k : all) {
        const std::unique_ptr<ImportReader> reader = k.reader();
        const QStringList whole = k.fields(kPid);
        LineFault fault;
        const ImportLayout& layout = reader->layouts()[layoutForLine(reader->layouts(), cut(*reader, whole), fault)];
        QVector<int> marks;
        for (const ImportColumn& c : layout.columns)
            if (c.check == FieldCheck::ExportDay)
                marks << c.field;
        for (const UnstoredField& u : layout.unstored)
            if (u.check == FieldCheck::ExportDay || u.check == FieldCheck::ExportStamp)
                marks << u.field;
        ASSERT_FALSE(marks.isEmpty()) << k.name;
        for (int d : marks) {
            int nearest = -1;
            for (const ImportColumn& c : layout.columns)
                if (c.check == FieldCheck::ByType && !c.required
                    && (c.type == ColumnType::Text || c.type == ColumnType::TrimmedText)
                    && (nearest < 0 || std::abs(c.field - d) < std::abs(nearest - d)))
                    nearest = c.field;
            ASSERT_GE(nearest, 0) << k.name;
            swaps.append({&k, d, nearest});
        }
    }
    const Kind& d1 = kindNamed(all, "D1");
    const Swap seen[] = {{&d1, 42, 14},  // the stamp, P_Tambon
                         {&d1, 37, 31}}; // the export day, Dent_ID
    for (const Swap& s : seen)
        if (std::none_of(swaps.begin(), swaps.end(), [&](const Swap& o) {
                return o.kind == s.kind && o.mark == s.mark && o.text == s.text;
            }))
            swaps.append(s);
    int n = 0;
    for (const Swap& s : swaps) {
        const Kind& k = *s.kind;
        QStringList line = k.fields(kPid);
        const QString mark = line[s.mark];
        ASSERT_FALSE(mark.isEmpty()) << k.name << " " << s.mark;
        line[s.mark] = QString();
        line[s.text] = mark;
        const std::string what =
            std::string(k.name) + " " + std::to_string(s.mark + 1) + " in " + std::to_string(s.text + 1);
        Db::exec(db(k), QStringLiteral("DELETE FROM %1").arg(k.table));
        const ImportOutcome out =
            import(*k.reader(), QStringLiteral("Swapped%1").arg(++n) + QLatin1String(k.name), file(k, {line}));
        EXPECT_EQ(out.added, 0) << what;
        ASSERT_EQ(out.refusedNotes.size(), 1) << what;
        EXPECT_TRUE(out.refusedNotes[0].startsWith(QStringLiteral("บรรทัดที่ 2: ข้อมูลช่องที่ %1 (").arg(s.text + 1)))
            << what << ": " << out.refusedNotes[0].toStdString();
        EXPECT_TRUE(out.refusedNotes[0].contains(QStringLiteral(" แต่ช่องที่ %1 (").arg(s.mark + 1)))
            << what << ": " << out.refusedNotes[0].toStdString();
        EXPECT_EQ(rows(k), 0) << what;

        // An empty mark with nothing that reads as it elsewhere: the mark's
        // own place is named.
        line[s.text] = QString();
        const ImportOutcome lost =
            import(*k.reader(), QStringLiteral("Lost%1").arg(n) + QLatin1String(k.name), file(k, {line}));
        EXPECT_EQ(lost.added, 0) << what;
        ASSERT_EQ(lost.refusedNotes.size(), 1) << what;
        EXPECT_TRUE(lost.refusedNotes[0].startsWith(QStringLiteral("บรรทัดที่ 2: ข้อมูลช่องที่ %1 (").arg(s.mark + 1)))
            << what << ": " << lost.refusedNotes[0].toStdString();
    }
}

// A free text holds whatever its box took: a house number, a road or an
// examiner that reads as a date (with or without its time) or as the digits
// of an export stamp is a window's value, and every free text of every
// kind holding one at once is taken and stored as typed, with the line's
// optional dates filled and empty. A swap of an optional date with an
// empty text looks the same, and cannot be told.
TEST_F(ImportDamagedFileTest, ATextThatReadsAsADateOrAStampIsTakenAsTypedInEveryFreeText)
{
    const QStringList texts{QStringLiteral("12/12/2554"), QStringLiteral("1/1/2554"),
                            QStringLiteral("2/5/2554 10:15:30"), QStringLiteral("1234567")};
    int n = 0;
    for (const Kind& k : kinds()) {
        const std::unique_ptr<ImportReader> reader = k.reader();
        LineFault fault;
        const ImportLayout& layout =
            reader->layouts()[layoutForLine(reader->layouts(), cut(*reader, k.fields(kPid)), fault)];
        for (const QString& text : texts) {
            for (const bool datesEmpty : {false, true}) {
                QStringList line = k.fields(kPid);
                QMap<QString, QString> typed;
                bool emptied = false;
                for (const ImportColumn& c : layout.columns) {
                    const bool freeText = c.check == FieldCheck::ByType
                        && (c.type == ColumnType::Text || c.type == ColumnType::TrimmedText);
                    if (freeText && (c.maxLength == 0 || text.size() <= c.maxLength)) {
                        line[c.field] = text;
                        typed.insert(c.column, text);
                    } else if (datesEmpty && c.type == ColumnType::Date && !c.required
                               && c.check == FieldCheck::ByType) {
                        emptied = emptied || !line[c.field].isEmpty();
                        line[c.field] = QString();
                    }
                }
                // A kind without an optional date that is filled has one case.
                if (datesEmpty && !emptied)
                    continue;
                const std::string what = std::string(k.name) + " \"" + text.toStdString() + "\""
                    + (datesEmpty ? " dates empty" : " dates filled");
                ASSERT_FALSE(typed.isEmpty()) << what;
                Db::exec(db(k), QStringLiteral("DELETE FROM %1").arg(k.table));
                const ImportOutcome out =
                    import(*reader, QStringLiteral("Typed%1").arg(++n) + QLatin1String(k.name), file(k, {line}));
                EXPECT_EQ(out.added, 1) << what;
                EXPECT_EQ(out.refusedNotes, QStringList()) << what;
                const auto stored = Db::rows(db(k), QStringLiteral("SELECT * FROM %1").arg(k.table));
                ASSERT_EQ(stored.size(), 1) << what;
                for (auto it = typed.cbegin(); it != typed.cend(); ++it)
                    EXPECT_EQ(stored[0].value(it.key()).toString(), *it) << what << " " << it.key().toStdString();
            }
        }
    }
}

// The denture window records its day on every save: a unit's F2 line whose
// record day is empty was damaged on its way, and is refused as a line
// without its export day is: naming the free text where it went, beside
// the empty place, else the empty place itself. The lines of the older
// layouts and of an office are read as they stand, an empty record day
// taken: their rows may come from writers that left it empty.
TEST_F(ImportDamagedFileTest, AnF2RecordDayEmptyBesideADayInAFreeTextRefusesTheUnitsLine)
{
    const QVector<Kind> all = kinds();
    const Kind& unit = kindNamed(all, "F2");
    const Kind& office = kindNamed(all, "F2", true);
    const ImportF2File reader;
    struct Row {
        const char* what;
        const Kind* kind;
        QStringList line;
        int recordDay;
        int text;         // the free text it moves into; -1: it is only emptied
        const char* day;  // what the text then holds; "": the record day's own value
        const char* left; // what stays in the record day's place
        bool refused;
    };
    F2Tail edited;
    edited.flagEdit = QStringLiteral("0");
    const QStringList unitLine = f2UnitFields(kPid);
    const QStringList olderLine = f2OlderFields(kPid);
    const QStringList noInsertLine = f2NoInsertFields(kPid);
    const QStringList officeLine = f2OfficeFields(kPid, edited);
    const Row cases[] = {
        {"into the house number", &unit, unitLine, 35, 7, "", "", true},
        {"into the empty lane", &unit, unitLine, 35, 9, "", "", true},
        {"into the clinic beside it", &unit, unitLine, 35, 34, "", "", true},
        {"into the road, without its time", &unit, unitLine, 35, 10, "20/5/2554", "", true},
        {"into the inserting dentist's licence", &unit, unitLine, 35, 31, "", "", true},
        {"only emptied", &unit, unitLine, 35, -1, "", "", true},
        {"only blanks left", &unit, unitLine, 35, -1, "", "  ", true},
        {"the older line into the house number", &unit, olderLine, 35, 7, "", "", false},
        {"the older line only emptied", &unit, olderLine, 35, -1, "", "", false},
        {"the line without Insert into the house number", &unit, noInsertLine, 34, 6, "", "", false},
        {"the line without Insert only emptied", &unit, noInsertLine, 34, -1, "", "", false},
        {"the office's line into the house number", &office, officeLine, 35, 7, "", "", false},
        {"the office's line only emptied", &office, officeLine, 35, -1, "", "", false},
    };
    int n = 0;
    for (const Row& r : cases) {
        SCOPED_TRACE(r.what);
        QStringList line = r.line;
        const QString day = *r.day ? QString::fromUtf8(r.day) : line[r.recordDay];
        ASSERT_FALSE(line[r.recordDay].isEmpty());
        line[r.recordDay] = QString::fromUtf8(r.left);
        if (r.text >= 0)
            line[r.text] = day;
        Db::exec(controlDb(), QStringLiteral("DELETE FROM GeneralHistoryInsert"));
        const ImportOutcome out = import(reader, QStringLiteral("RecordDay%1F2").arg(++n), file(*r.kind, {line}));
        if (r.refused) {
            EXPECT_EQ(out.added, 0);
            ASSERT_EQ(out.refusedNotes.size(), 1);
            if (r.text >= 0) {
                EXPECT_TRUE(
                    out.refusedNotes[0].startsWith(QStringLiteral("บรรทัดที่ 2: ข้อมูลช่องที่ %1 (").arg(r.text + 1)))
                    << out.refusedNotes[0].toStdString();
                EXPECT_TRUE(out.refusedNotes[0].contains(QStringLiteral(" แต่ช่องที่ 36 (วันที่บันทึกข้อมูล) ")))
                    << out.refusedNotes[0].toStdString();
            } else {
                // As the empty export day's note: the place and what it holds.
                EXPECT_EQ(out.refusedNotes[0],
                          QStringLiteral("บรรทัดที่ 2: ข้อมูลช่องที่ 36 (วันที่บันทึกข้อมูล) ไม่ตรงตามรูปแบบของแฟ้ม: \"%1\"")
                              .arg(QString::fromUtf8(r.left)));
            }
            EXPECT_EQ(rows(*r.kind), 0);
        } else {
            EXPECT_EQ(out.added, 1);
            EXPECT_EQ(out.refusedNotes, QStringList());
            EXPECT_TRUE(Db::scalar(controlDb(), QStringLiteral("SELECT RecordDate FROM GeneralHistoryInsert"))->isNull());
        }
    }
}

// A unit's F2 line carries the day its row was last sent, empty on the
// row's first send alone (its count then 0, or none where the row had no
// count): an empty sent day says which of an elder's fittings a line is.
// A line whose count says the row went before, with its sent day empty and
// a free text holding a day, lost the day there, and is refused as an
// emptied record day is, naming the text. A first send is taken whatever
// its texts hold, and so are the older layouts' and the office's lines,
// where an empty sent day tells nothing; a sent day only emptied, with no
// day elsewhere, cannot be told from a first send and is taken too.
TEST_F(ImportDamagedFileTest, AnF2SentDayEmptyBesideADayInAFreeTextRefusesTheUnitsLineOfARowSentBefore)
{
    const QVector<Kind> all = kinds();
    const Kind& unit = kindNamed(all, "F2");
    const Kind& office = kindNamed(all, "F2", true);
    const ImportF2File reader;
    const QString sentDay = QStringLiteral("5/5/2554");
    struct Row {
        const char* what;
        const Kind* kind;
        QStringList line;
        const char* count; // the line's send count
        int text;          // the free text the sent day moves into; -1: it is only emptied
        bool refused;
    };
    const QStringList unitLine = f2UnitFields(kPid);
    const QStringList olderLine = f2OlderFields(kPid);
    F2Tail edited;
    edited.flagEdit = QStringLiteral("0");
    const QStringList officeLine = f2OfficeFields(kPid, edited);
    const Row cases[] = {
        {"sent once, into the house number", &unit, unitLine, "1", 7, true},
        {"sent twice, into the empty lane", &unit, unitLine, "2", 9, true},
        {"sent once, into the clinic's name", &unit, unitLine, "1", 34, true},
        {"sent once, into who withdrew it", &unit, unitLine, "1", 41, true},
        {"a first send whose house number reads as a day", &unit, unitLine, "0", 7, false},
        {"a first send of a row without a count", &unit, unitLine, "", 7, false},
        {"sent once, only emptied", &unit, unitLine, "1", -1, false},
        {"the older line sent once, into the house number", &unit, olderLine, "1", 7, false},
        {"the office's line sent once, into the house number", &office, officeLine, "1", 7, false},
    };
    constexpr int kCount = 37;
    constexpr int kSentDay = 38;
    int n = 0;
    for (const Row& r : cases) {
        SCOPED_TRACE(r.what);
        QStringList line = r.line;
        ASSERT_TRUE(line[kSentDay].isEmpty());
        line[kCount] = QString::fromUtf8(r.count);
        if (r.text >= 0)
            line[r.text] = sentDay;
        Db::exec(controlDb(), QStringLiteral("DELETE FROM GeneralHistoryInsert"));
        const ImportOutcome out = import(reader, QStringLiteral("SentDay%1F2").arg(++n), file(*r.kind, {line}));
        if (r.refused) {
            EXPECT_EQ(out.added, 0);
            ASSERT_EQ(out.refusedNotes.size(), 1);
            EXPECT_TRUE(
                out.refusedNotes[0].startsWith(QStringLiteral("บรรทัดที่ 2: ข้อมูลช่องที่ %1 (").arg(r.text + 1)))
                << out.refusedNotes[0].toStdString();
            EXPECT_TRUE(out.refusedNotes[0].contains(QStringLiteral(" แต่ช่องที่ 39 (วันที่ส่งออกข้อมูล) ")))
                << out.refusedNotes[0].toStdString();
            EXPECT_EQ(rows(*r.kind), 0);
        } else {
            EXPECT_EQ(out.added, 1);
            EXPECT_EQ(out.refusedNotes, QStringList());
        }
    }
}
