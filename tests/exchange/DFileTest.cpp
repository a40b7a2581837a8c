#include "ProgramFolderFixture.h"

#include "exchange/DFile.h"
#include "exchange/SchoolExport.h"

#include <QDir>
#include <QFile>

using namespace exchange;

namespace {

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

} // namespace

TEST(DFileValues, TextOfEveryKindOfValue)
{
    struct Case {
        QVariant value;
        FieldKind kind;
        bool trim;
        QString expected;
    };
    const Case cases[] = {
        {QVariant(), FieldKind::Value, false, ""},
        {QVariant(QMetaType(QMetaType::QString)), FieldKind::Date, false, ""},
        {QStringLiteral("  ด.ญ. สมใจ "), FieldKind::Value, true, "ด.ญ. สมใจ"},
        {QStringLiteral("  ด.ญ. สมใจ "), FieldKind::Value, false, "  ด.ญ. สมใจ "},
        // Only blanks are trimmed; a tab is left for the line rule. Line
        // breaks and "@" would split the record at the office: never written.
        {QStringLiteral("\tก \r\n"), FieldKind::Value, true, "\tก"},
        {QStringLiteral("ซอย 5\nบ้าน@นา\r"), FieldKind::Value, false, "ซอย 5บ้านนา"},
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
    EXPECT_EQ(exportFileName(kind, inst, 2010, QDateTime(QDate(2011, 12, 31), QTime(23, 59))),
              QStringLiteral("Viviroz10701800012010123123" "59D2"));
    // The name rule cannot tell 1:15 from 11:05.
    EXPECT_EQ(exportFileName(kind, inst, 2011, QDateTime(QDate(2011, 5, 4), QTime(1, 15))),
              exportFileName(kind, inst, 2011, QDateTime(QDate(2011, 5, 4), QTime(11, 5))));
}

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
    EXPECT_EQ(builder.line({QStringLiteral(" x "), QVariant(), QStringLiteral("z")}),
              QStringLiteral("x@4/5/2554@@z@2011050403@"));
    // An "@" inside a value would make one field two at the office.
    const QString withAt = builder.line({QStringLiteral("a@b"), QVariant(), QStringLiteral("c\nd")});
    EXPECT_EQ(withAt.count(QLatin1Char('@')), kind.fields.size());
    EXPECT_EQ(withAt, QStringLiteral("ab@4/5/2554@@cd@2011050403@"));
}

class DFileWriterTest : public ProgramFolderFixture {
protected:
    QString exportDir() const { return path(QStringLiteral("Export")); }
    QString historyDir() const { return path(QStringLiteral("ExportHistory")); }
};

TEST_F(DFileWriterTest, WritesCodePage874WithCrLfAndCopiesIntoHistory)
{
    DFileWriter w(exportDir(), historyDir());
    w.create(QStringLiteral("VivirozTestD1"));
    w.writeLine(QStringLiteral("D1หัว\r\n"));
    w.writeRecord(QStringLiteral("ก\r\nข\tค\rง\nจ@"));
    w.writeLine(QStringLiteral("ส่งข้อมูลรวมทั้งสิ้น 1 ราย"));
    w.finish();

    // Header as built; in a record CR LF pairs and TABs go, a lone CR or LF stays.
    const QByteArray expected = QByteArray("D1\xCB\xD1\xC7\r\n\r\n")
        + "\xA1\xA2\xA4\r\xA7\n\xA8@\r\n"
        + "\xCA\xE8\xA7\xA2\xE9\xCD\xC1\xD9\xC5\xC3\xC7\xC1\xB7\xD1\xE9\xA7\xCA\xD4\xE9\xB9 1 \xC3\xD2\xC2\r\n";
    EXPECT_EQ(readAll(QDir(exportDir()).filePath("VivirozTestD1")), expected);
    EXPECT_EQ(readAll(QDir(historyDir()).filePath("VivirozTestD1")), expected);
    EXPECT_EQ(w.createdPaths().size(), 2);
}

TEST_F(DFileWriterTest, RefusesANameAlreadyInEitherFolderAndKeepsThatFile)
{
    for (const QString& folder : {exportDir(), historyDir()}) {
        const QString existing = QDir(folder).filePath(QStringLiteral("VivirozTestD2"));
        QFile f(existing);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("earlier run");
        f.close();

        DFileWriter w(exportDir(), historyDir());
        EXPECT_THROW(w.create(QStringLiteral("VivirozTestD2")), ExportRefused);
        w.removeCreated();
        EXPECT_EQ(readAll(existing), QByteArray("earlier run"));
        QFile::remove(existing);
    }
}

TEST_F(DFileWriterTest, MissingFolderIsRefusedBeforeAnyFileIsMade)
{
    ASSERT_TRUE(QDir(historyDir()).removeRecursively());
    DFileWriter w(exportDir(), historyDir());
    try {
        w.create(QStringLiteral("VivirozTestD3"));
        FAIL() << "no refusal";
    } catch (const ExportRefused& e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("ไม่พบโฟลเดอร์ "))) << e.message().toStdString();
    }
    EXPECT_FALSE(QFile::exists(QDir(exportDir()).filePath("VivirozTestD3")));
}

TEST_F(DFileWriterTest, RemoveCreatedClosesAndDeletesAPartFile)
{
    {
        DFileWriter w(exportDir(), historyDir());
        w.create(QStringLiteral("VivirozTestD4"));
        w.writeRecord(QStringLiteral("part@"));
        w.removeCreated();
    }
    EXPECT_FALSE(QFile::exists(QDir(exportDir()).filePath("VivirozTestD4")));
    // The same name can be written again at once.
    DFileWriter again(exportDir(), historyDir());
    again.create(QStringLiteral("VivirozTestD4"));
    again.finish();
    EXPECT_TRUE(QFile::exists(QDir(historyDir()).filePath("VivirozTestD4")));
}
