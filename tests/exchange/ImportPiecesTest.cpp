#include "exchange/ImportConverters.h"
#include "exchange/ImportCutters.h"
#include "exchange/ImportD1File.h"
#include "exchange/ImportF2File.h"
#include "exchange/ImportLineReader.h"
#include "exchange/UnitFileImport.h"
#include "exchange/ImportLineCheck.h"
#include "platform/BuddhistDateEdit.h"
#include "platform/Cp874.h"
#include "platform/ThaiDate.h"

#include <QBuffer>

#include <gtest/gtest.h>

using namespace exchange;

namespace {

QStringList cut(void (*cutter)(QStringView, QVector<QString>&), const QString& line)
{
    QVector<QString> fields{QStringLiteral("left over")};
    cutter(line, fields);
    return QStringList(fields.begin(), fields.end());
}

QStringList readLines(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    // Lines far longer than a record: the reading across chunks is tried.
    ImportLineReader reader(buffer, 16 << 20);
    QStringList out;
    QString line;
    while (reader.next(line))
        out << line;
    return out;
}

} // namespace

TEST(ImportCutters, CommonCuttingKeepsEveryFieldAsItStands)
{
    const std::pair<QString, QStringList> cases[] = {
        {"", {}},
        {"abc", {}},
        {"a@b@", {"a", "b"}},
        {"a@b", {"a"}},              // text after the last "@" is no field
        {"@@", {"", ""}},
        {"  @ x @", {"  ", " x "}},  // blanks kept
        {"a@b@   ", {"a", "b"}},
        {"Xtrim@Xtrima@", {"Xtrim", "Xtrima"}},
    };
    for (const auto& [line, fields] : cases)
        EXPECT_EQ(cut(&cutFields, line), fields) << line.toStdString();
}

TEST(ImportCutters, D1CuttingEmptiesBlankFieldsAndSqueezesNinesAfterThem)
{
    const QString b9(9, ' ');
    const std::pair<QString, QStringList> cases[] = {
        {"a@ b @", {"a", " b "}},
        {"a@   @b@", {"a", "", "b"}},
        {"a@@x" + b9 + "y@", {"a", "", "xy"}},
        {"a@@x" + b9 + " y@", {"a", "", "x y"}},
        {"a@@x" + b9 + b9 + "y@", {"a", "", "xy"}},
        {"a@ " + b9 + "@x" + b9 + "y@", {"a", "", "xy"}}, // a blank field of ten
        {"x" + b9 + "y@@z@", {"x" + b9 + "y", "", "z"}},  // before the first empty field: kept
        {"a@@" + b9 + "@b@", {"a", "", "", "b"}},
        {"Xtrim@@Xtrim@", {"Xtrim", "", "Xtrim"}},         // the word is a value like any other
        {"a@b", {"a"}},
    };
    for (const auto& [line, fields] : cases)
        EXPECT_EQ(cut(&cutD1Fields, line), fields) << line.toStdString();
}

TEST(ImportCutters, F2CuttingSplitsAtEveryAtIntoTheSameListLineAfterLine)
{
    // One list for every line, as a file's lines are cut: what a line
    // leaves in it never shows in the next, and a field kept from an
    // earlier line keeps its value.
    const std::pair<QString, QStringList> cases[] = {
        {"  นายสมชาย@M@72@3/5/2554@ ", {"นายสมชาย", "M", "72", "3/5/2554", ""}},
        {"ab@cd@", {"ab", "cd", ""}},                  // shorter, fields of the same length
        {"@@x@", {"", "", "x", ""}},
        {"abc", {"abc"}},
        {"นายสมศรี@F@7@", {"นายสมศรี", "F", "7", ""}}, // longer again
        {"", {""}},
    };
    QVector<QString> fields;
    QString kept;
    for (const auto& [line, expected] : cases) {
        const QString before = kept;
        splitF2Line(line, fields);
        EXPECT_EQ(QStringList(fields.begin(), fields.end()), expected) << line.toStdString();
        EXPECT_EQ(kept, before);
        for (const QString& f : fields)
            EXPECT_FALSE(f.isNull()); // an empty field is an empty text, as a line's own
        kept = fields.front();
    }
    // Lines longer than a step of the search, a cut at every place, beside
    // another cut or apart from it.
    for (int at = 0; at < 26; ++at)
        for (const int gap : {1, 2, 9, 17}) {
            QString line(26, QChar(u'ก'));
            line[at] = u'@';
            if (at + gap < line.size())
                line[at + gap] = u'@';
            splitF2Line(line, fields);
            EXPECT_EQ(QStringList(fields.begin(), fields.end()), line.split(u'@')) << at << " " << gap;
        }
}

TEST(ImportConverters, EachColumnTypeTakesItsFieldOrRefusesIt)
{
    using K = ImportValue::Kind;
    struct Case {
        ColumnType type;
        QString field;
        bool ok;
        K kind;
        QString text;
        qint64 number;
    };
    const Case cases[] = {
        {ColumnType::Text, " a ", true, K::Text, " a ", 0},
        {ColumnType::Text, "", true, K::Text, "", 0},
        {ColumnType::TrimmedText, "  ก ข  ", true, K::Text, "ก ข", 0},
        {ColumnType::Integer, "7", true, K::Integer, "", 7},
        {ColumnType::Integer, " -12 ", true, K::Integer, "", -12},
        {ColumnType::Integer, "", true, K::Null, "", 0},
        {ColumnType::Integer, "  ", true, K::Null, "", 0},
        {ColumnType::Integer, "7.5", false, K::Integer, "", 0},
        {ColumnType::Integer, "๗", false, K::Integer, "", 0},
        {ColumnType::Integer, "-", false, K::Integer, "", 0},
        {ColumnType::Integer, "99999999999999999999", false, K::Integer, "", 0},
        {ColumnType::YesNo, "True", true, K::Integer, "", 1},
        {ColumnType::YesNo, "false", true, K::Integer, "", 0},
        {ColumnType::YesNo, "-1", true, K::Integer, "", 1},
        {ColumnType::YesNo, "", true, K::Null, "", 0},
        {ColumnType::YesNo, "ใช่", false, K::Integer, "", 0},
        {ColumnType::Date, "4/5/2554", true, K::Text, "2011-05-04", 0},
        {ColumnType::Date, "04/05/2554", true, K::Text, "2011-05-04", 0},
        {ColumnType::Date, "29/2/2555", true, K::Text, "2012-02-29", 0},
        {ColumnType::Date, "2/5/2554 10:15:30", true, K::Text, "2011-05-02 10:15:30", 0},
        {ColumnType::Date, "2/5/2554 0:00:00", true, K::Text, "2011-05-02 00:00:00", 0},
        {ColumnType::Date, "2/5/2554 9:05", true, K::Text, "2011-05-02 09:05:00", 0},
        {ColumnType::Date, "", true, K::Null, "", 0},
        {ColumnType::Date, "29/2/2554", false, K::Text, "", 0},
        {ColumnType::Date, "4/5/2011", false, K::Text, "", 0},   // a Christian-era year
        {ColumnType::Date, "4/5/54", false, K::Text, "", 0},
        {ColumnType::Date, "2011-05-04", false, K::Text, "", 0},
        {ColumnType::Date, "4/5/2554 25:00:00", false, K::Text, "", 0},
        {ColumnType::Date, "4/5/2554x", false, K::Text, "", 0},
        {ColumnType::Date, "4/5/25544", false, K::Text, "", 0},
        {ColumnType::ExportCount, "0", true, K::Integer, "", 1},
        {ColumnType::ExportCount, "2", true, K::Integer, "", 3},
        {ColumnType::ExportCount, "", true, K::Integer, "", 1},
        {ColumnType::ExportCount, "-1", false, K::Integer, "", 0},
        {ColumnType::ExportCount, "x", false, K::Integer, "", 0},
    };
    for (const Case& c : cases) {
        ImportValue v;
        v.buffer = QStringLiteral("old");
        const bool ok = convertField(c.type, c.field, v);
        EXPECT_EQ(ok, c.ok) << int(c.type) << " " << c.field.toStdString();
        if (!ok || !c.ok)
            continue;
        EXPECT_EQ(int(v.kind), int(c.kind)) << c.field.toStdString();
        EXPECT_EQ(v.text, c.text) << c.field.toStdString();
        EXPECT_EQ(v.number, c.number) << c.field.toStdString();
    }
}

// A unit's date box and the office's import take the same dates, and the
// grade box's list is the line check's: a record the unit could save is
// never refused at the office for its date or grade, nor the other way.
TEST(ImportConverters, TheOfficeTakesExactlyTheDatesAndGradesTheUnitsWindowsTake)
{
    const BuddhistDateEdit box;
    const QDate first = box.minimumDate();
    const QDate last = box.maximumDate();
    ASSERT_EQ(ThaiDate::shortDate(first), QStringLiteral("1/1/2400"));
    ASSERT_EQ(ThaiDate::shortDate(last), QStringLiteral("31/12/9999"));
    const std::pair<QDate, bool> dates[] = {
        {first.addDays(-1), false}, {first, true}, {first.addDays(1), true},
        {QDate(2011, 5, 4), true},  {last.addDays(-1), true}, {last, true},
    };
    for (const auto& [date, taken] : dates) {
        const QString text = ThaiDate::shortDate(date);
        QString stored;
        EXPECT_EQ(parseThaiDateToStorage(text, stored), taken) << text.toStdString();
        if (taken) {
            EXPECT_EQ(stored, ThaiDate::toStorage(date)) << text.toStdString();
        }
    }

    for (const char* grade : {"0", "1", "2", "3", "4", "5", "6", "7", "9", "13", "ป"}) {
        const bool taken = QByteArray(grade) == "1" || QByteArray(grade) == "3" || QByteArray(grade) == "6";
        EXPECT_EQ(fieldFits(FieldCheck::Grade, ColumnType::TrimmedText, QString::fromUtf8(grade)), taken) << grade;
    }
}

TEST(ImportLog, UnitCodeIsCutFromTheFileName)
{
    const std::pair<QString, QString> cases[] = {
        {"Viviroz107018000120115495D1", "10701"},
        {"Denture107018000120110504F2", "10701"},
        {"Viviroz8000X8000120115495D1", "8000X"},
        {"Viviroz1234X", "1234X"}, // exactly twelve
        {"ViviD1", "iviD1"},       // shorter: the last five
        {"abc", "abc"},
        {"", ""},
    };
    for (const auto& [name, code] : cases)
        EXPECT_EQ(importLogUnitCode(name), code) << name.toStdString();
}

TEST(ImportLines, OnlyCrLfEndsALine)
{
    EXPECT_EQ(readLines(""), QStringList());
    EXPECT_EQ(readLines("a\r\nb\r\n"), QStringList({"a", "b"}));
    EXPECT_EQ(readLines("a\r\n\r\nb"), QStringList({"a", "", "b"}));
    EXPECT_EQ(readLines("a\nb\rc\r\n"), QStringList({"a\nb\rc"}));
    EXPECT_EQ(readLines("a\r\r\n\n"), QStringList({"a\r", "\n"}));
    EXPECT_EQ(readLines(cp874::encode(QStringLiteral("ส่งข้อมูล")) + "\r\n"), QStringList({"ส่งข้อมูล"}));

    // A CR LF split between two reads, and a line longer than one read.
    for (int at : {256 * 1024 - 1, 256 * 1024, 256 * 1024 + 1}) {
        QByteArray bytes(at, 'x');
        bytes += "\r\n";
        bytes += QByteArray(600 * 1024, '@');
        bytes += "\r\nz";
        const QStringList lines = readLines(bytes);
        ASSERT_EQ(lines.size(), 3) << at;
        EXPECT_EQ(lines[0].size(), at);
        EXPECT_EQ(lines[1].size(), 600 * 1024);
        EXPECT_EQ(lines[2], "z");
    }
}

TEST(ImportLines, HeaderTrailerAndBlankLinesAreSkippedByTheirRule)
{
    using R = ImportReaderInfo::SkipRule;
    const std::tuple<R, QString, bool> cases[] = {
        {R::D, "", true},          {R::D, "   ", true},         {R::D, "D1xx", true},
        {R::D, "ส่งข้อมูล", true}, {R::D, "d1@", false},        {R::D, " D1", false},
        {R::D, "F1", false},       {R::F, "F1", true},          {R::F, "ส่งข้อ", true},
        {R::F, "ส่งข", false},     {R::F, "D1", false},         {R::F, "  ", true},
        {R::F, "f1", false},       {R::D, "1234@", false},
    };
    for (const auto& [rule, line, skipped] : cases)
        EXPECT_EQ(isSkippedLine(rule, line), skipped) << line.toStdString();
}

TEST(ImportLayouts, AD1LineIsReadByItsFieldCount)
{
    // From the fields read up to those written: the unit's line (0 to 41
    // read, 43 written) and the provincial office's (0 to 37, 39).
    const QVector<ImportLayout>& layouts = ImportD1File().layouts();
    for (int n = 0; n <= 50; ++n) {
        const int expected = (n == 42 || n == 43) ? 0 : (n == 38 || n == 39) ? 1 : -1;
        EXPECT_EQ(layoutForFieldCount(layouts, n), expected) << n;
    }
    // Every column of a layout reads a field the line has.
    for (const ImportLayout& l : layouts)
        for (const ImportColumn& c : l.columns)
            EXPECT_LT(c.field, l.minFields) << c.column.toStdString();
}
