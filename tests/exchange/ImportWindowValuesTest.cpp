// Every edge value the windows store, written by the program's own exports
// of both writers and read back by the office: the longest text each box
// takes, each code of its list, the first and the last day, and the empty
// fields a window leaves. No line is refused; every row comes back.
#include "ProgramFolderFixture.h"

#include "exchange/ElderlyExport.h"
#include "exchange/ImportD1File.h"
#include "exchange/ImportD2File.h"
#include "exchange/ImportD3File.h"
#include "exchange/ImportD4File.h"
#include "exchange/ImportF1File.h"
#include "exchange/ImportF2File.h"
#include "exchange/ImportF3File.h"
#include "exchange/ImportLineCheck.h"
#include "exchange/NationalExport.h"
#include "exchange/SchoolExport.h"
#include "exchange/UnitFileImport.h"
#include "platform/Clock.h"
#include "platform/Database.h"

#include <QDir>
#include <QFile>
#include <QSqlRecord>

#include <gtest/gtest.h>

#include <memory>

using namespace exchange;

namespace {

// Rows holding the extreme values of a reader's columns go into the tables, an export writes them
// to files, and the import reads those files back into the emptied tables. seed takes its columns
// from the reader's own layouts, so the values follow the checks that later judge them. importBack
// must run after the export, because it deletes the rows the export reads. This one moment ties
// the steps together: it is the clock's time, the export date and the latest day a date column
// holds.
const QDateTime kNow(QDate(2011, 5, 10), QTime(14, 0));

// The columns a writer's export selection and marks decide, as a row
// waiting for its first send holds them.
QVariant selectionValue(const QString& column, bool office)
{
    // Zero here and the nulls below make up the state of a row not yet sent.
    if (column == QLatin1String("ExportFlag"))
        return 0;
    // Null is the wanted value here, yet the fall-through at the end also returns an invalid
    // QVariant. The caller tells the two apart by column name, so a further column that must stay
    // null has to be named in seed as well.
    if (column == QLatin1String("ExportDate") || column == QLatin1String("FlagEdit"))
        return QVariant();
    if (column == QLatin1String("FlagDelete"))
        return QStringLiteral("1");
    // Cup_Code is matched without regard to case, Cup_CodeInsert only as spelled. Office rows
    // carry another code than unit rows, 10702 against 10701.
    if (column.compare(QLatin1String("Cup_Code"), Qt::CaseInsensitive) == 0
        || column == QLatin1String("Cup_CodeInsert"))
        return office ? QStringLiteral("10702") : QStringLiteral("10701");
    return {};
}

// The value of a column in the row of that edge: the most a window stores
// (longest, last of its list, latest day) or the least (empty where the
// window allows it, first of its list, earliest day).
QVariant edgeValue(const ImportColumn& c, bool most, int row)
{
    // Eleven fixed digits and the row number padded to two make thirteen: row 1 gives
    // 1000000000001 and row 2 gives 1000000000002. The number keeps the two rows of a table apart,
    // so most plays no part here.
    if (c.check == FieldCheck::CitizenId)
        return QStringLiteral("10000000000%1").arg(row, 2, 10, QLatin1Char('0'));
    // The check is asked before the type, since a column with a code list takes only its codes
    // whatever its type. Checks not named here fall through to the type below.
    switch (c.check) {
    case FieldCheck::Gender:
        return most ? QStringLiteral("M") : QStringLiteral("F");
    case FieldCheck::ElderGender:
    case FieldCheck::Tick:
        return most ? QStringLiteral("1") : QStringLiteral("0");
    case FieldCheck::TickedCodes:
        // An optional field may be left without a tick, so its least value is empty; a required
        // one needs at least a single code.
        return most ? QStringLiteral("0123") : c.required ? QStringLiteral("0") : QStringLiteral("");
    case FieldCheck::InsertMark:
        return most ? QStringLiteral("9") : QStringLiteral("");
    case FieldCheck::MolarMark:
        return most ? QStringLiteral("2") : QStringLiteral("0");
    case FieldCheck::Grade:
        return most ? QStringLiteral("6") : QStringLiteral("1");
    case FieldCheck::Flag:
        return most ? QStringLiteral("2") : QStringLiteral("1");
    case FieldCheck::DeleteMark:
        return most ? QStringLiteral("1") : QStringLiteral("0");
    case FieldCheck::DentureCode:
        return most ? QStringLiteral("3") : QStringLiteral("");
    case FieldCheck::SealingMark:
        return most ? QStringLiteral("3") : QStringLiteral("1");
    case FieldCheck::Empty:
        return QStringLiteral("");
    case FieldCheck::PermanentTooth:
        return most ? QStringLiteral("47") : QStringLiteral("16");
    case FieldCheck::ChartTooth:
        return most ? QStringLiteral("G") : QStringLiteral("0");
    case FieldCheck::DentureRoot:
        return most ? QStringLiteral("12") : QStringLiteral("0");
    case FieldCheck::DentureCrown:
    case FieldCheck::DenturePerio:
        return most ? QStringLiteral("9") : QStringLiteral("0");
    default:
        break;
    }
    switch (c.type) {
    case ColumnType::Date:
        // The first day a claim is taken, and today with a time of day.
        return most ? QStringLiteral("2011-05-10 09:05:00") : QStringLiteral("2005-06-01");
    case ColumnType::Integer:
        // As many nines as the column is wide, so a maxLength of 2 gives 99; a column with no
        // stated length gets 9999.
        return most ? QString(c.maxLength > 0 ? c.maxLength : 4, QLatin1Char('9')) : QStringLiteral("0");
    case ColumnType::YesNo:
        return most ? 1 : 0;
    // Counts start at zero in both rows, as the rows have not been sent yet.
    case ColumnType::ExportCount:
    case ColumnType::SentCount:
        return 0;
    default:
        break;
    }
    // Optional text is stored as an empty string, not null. Required text goes on and gets a
    // single letter.
    if (!most && !c.required)
        return QStringLiteral("");
    // Thai letters with their marks, up to the box's length.
    const QString letters = QStringLiteral("ก่ข้ค๊ง๋จ์ฉัชิซีฌึญืฎุฏูฐเฑแฒโณใดไตๆถ฿ทธนบปผฝพฟภมยรฤลฦวศษสหฬอฮ");
    // Length counts QChars, and a Thai vowel or tone mark takes one of its own: a length of 3
    // gives a consonant, its tone mark and the next consonant. The letters repeat when the box is
    // longer than the list, and a column without a limit is filled to kLongestText.
    const int length = most ? (c.maxLength > 0 ? c.maxLength : kLongestText) : 1;
    QString text;
    for (int i = 0; i < length; ++i)
        text += letters.at(i % letters.size());
    return text;
}

class ImportWindowValuesTest : public ProgramFolderFixture {
protected:
    void SetUp() override
    {
        ProgramFolderFixture::SetUp();
        // Set after the base fixture is up, so that the import's today equals the export date on
        // whatever day the test runs.
        Clock::setFixed(kNow);
    }

    QSqlDatabase db(bool control) const { return control ? controlDb() : mainDb(); }

    // Two rows of the table, the most and the least of every column the
    // reader's layouts fill, waiting for their first send.
    void seed(const ImportReader& reader, const QString& table, bool office, int firstRow)
    {
        // The reader says which database its rows live in; importBack asks the same question, so
        // both work on the same table.
        const bool control = reader.info().target == ImportReaderInfo::Target::SystemControl;
        // The first pass writes the most and the second the least, under the numbers firstRow and
        // firstRow + 1.
        for (int r = 0; r < 2; ++r) {
            QStringList names;
            QVariantList values;
            for (const ImportLayout& layout : reader.layouts())
                for (const ImportColumn& c : layout.columns) {
                    // Layouts of one reader may share a column. It is inserted once, with the
                    // value that suits the first layout naming it.
                    if (names.contains(c.column))
                        continue;
                    names << c.column;
                    const QVariant chosen = selectionValue(c.column, office);
                    // A valid selection value wins. An invalid one is kept as null only for the
                    // two columns named here; for others it means that no selection value applies
                    // and the edge value is used.
                    values << (chosen.isValid() || c.column == QLatin1String("ExportDate") || c.column == "FlagEdit"
                                   ? chosen
                                   : edgeValue(c, r == 0, firstRow + r));
                }
            // The year column is named by the reader's info and added apart from the layout
            // columns. Its value is the same 2554 that the import request carries.
            const QString year = reader.info().yearColumn;
            names << year;
            values << QStringLiteral("2554");
            QStringList marks;
            QStringList quoted;
            // One placeholder per name keeps the marks in step with the values: columns A and B
            // give ([A],[B]) and (?,?).
            for (const QString& n : names) {
                marks << QStringLiteral("?");
                quoted << QLatin1Char('[') + n + QLatin1Char(']');
            }
            Db::exec(db(control),
                     QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                         .arg(table, quoted.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
                     values);
        }
    }

    // The file read back into the emptied table: every line is taken.
    void importBack(const ImportReader& reader, const QString& table, const QString& file, const QString& what)
    {
        SCOPED_TRACE(what.toStdString());
        // A failed ASSERT leaves only this function; the calling test goes on with its next file.
        ASSERT_FALSE(file.isEmpty());
        const bool control = reader.info().target == ImportReaderInfo::Target::SystemControl;
        // Counted after the export and before the delete, this is the number of rows the import
        // has to add again.
        const qint64 rows = Db::scalar(db(control), QStringLiteral("SELECT count(*) FROM ") + table)->toLongLong();
        // With the old rows gone, a line read back can only be a new row and not a repeat of one
        // already held.
        Db::exec(db(control), QStringLiteral("DELETE FROM ") + table);
        const QString name = QFileInfo(file).fileName();
        // QFile::copy does not overwrite, so the name must still be free in the program folder.
        // The import gets this copy and not the exported file itself.
        ASSERT_TRUE(QFile::copy(file, path(name)));
        ImportRequest request;
        request.path = path(name);
        request.fileName = name;
        request.programFolder = folder();
        request.programmeYear = QStringLiteral("2554");
        request.today = Clock::today();
        const ImportOutcome out = UnitFileImport(reader, mainDb(), controlDb()).run(request);
        // Comparing with an empty list, rather than testing its size, makes a failure print the
        // refusal notes themselves.
        EXPECT_EQ(out.refusedNotes, QStringList());
        EXPECT_EQ(out.malformed, 0);
        EXPECT_EQ(out.added, rows);
    }
};

} // namespace

TEST_F(ImportWindowValuesTest, TheUnitsSchoolFilesPassTheOfficesCheckWhole)
{
    setUpInstallation();
    const ImportD1File d1;
    const ImportD2File d2;
    const ImportD3File d3;
    const ImportD4File d4;
    seed(d1, QStringLiteral("GeneralHistory"), false, 1);
    seed(d2, QStringLiteral("ToothExamination"), false, 1);
    seed(d3, QStringLiteral("VivirozHistory"), false, 1);
    seed(d4, QStringLiteral("Filling_History"), false, 1);
    SchoolExportOptions o;
    o.period = QStringLiteral("3");
    o.exportDate = kNow.date();
    o.programmeYear = QStringLiteral("2554");
    const SchoolExportResult result =
        SchoolExport(mainDb(), SchoolExport::exportFolder(), SchoolExport::historyFolder()).run(o);
    // The loop below takes names by index, so a wrong count must end the test here.
    ASSERT_EQ(result.fileNames.size(), 4);
    // Readers, tables and exported file names are matched by position alone; a change in the order
    // of one must be made in the others.
    const ImportReader* readers[] = {&d1, &d2, &d3, &d4};
    const char* tables[] = {"GeneralHistory", "ToothExamination", "VivirozHistory", "Filling_History"};
    for (int i = 0; i < 4; ++i)
        importBack(*readers[i], QLatin1String(tables[i]), QDir(SchoolExport::exportFolder()).filePath(result.fileNames.at(i)),
                   result.fileNames.at(i));
}

TEST_F(ImportWindowValuesTest, TheOfficesNationalSchoolFilesPassTheOfficesCheckWhole)
{
    // The office code given here is the same one passed to the export as cupCode below.
    setUpInstallation(QStringLiteral("8000X"), QStringLiteral("8000"));
    const ImportD1File d1;
    const ImportD2File d2;
    const ImportD3File d3;
    // The rows carry the office variant of the unit code, 10702.
    seed(d1, QStringLiteral("GeneralHistory"), true, 1);
    seed(d2, QStringLiteral("ToothExamination"), true, 1);
    seed(d3, QStringLiteral("VivirozHistory"), true, 1);
    NationalExportOptions o;
    o.period = QStringLiteral("3");
    o.exportDate = kNow.date();
    o.programmeYear = QStringLiteral("2554");
    o.cupCode = QStringLiteral("8000X");
    const NationalExportResult result =
        NationalExport(mainDb(), SchoolExport::exportFolder(), SchoolExport::historyFolder()).run(o);
    ASSERT_EQ(result.fileNames.size(), 3);
    const ImportReader* readers[] = {&d1, &d2, &d3};
    const char* tables[] = {"GeneralHistory", "ToothExamination", "VivirozHistory"};
    for (int i = 0; i < 3; ++i)
        importBack(*readers[i], QLatin1String(tables[i]), QDir(SchoolExport::exportFolder()).filePath(result.fileNames.at(i)),
                   result.fileNames.at(i));
}

TEST_F(ImportWindowValuesTest, TheElderlyFilesOfUnitsAndOfficesPassTheOfficesCheckWhole)
{
    const ImportF1File f1;
    const ImportF2File f2;
    const ImportF3File f3;
    for (const bool office : {false, true}) {
        SCOPED_TRACE(office ? "office" : "unit");
        if (office)
            setUpInstallation(QStringLiteral("8000X"), QStringLiteral("8000"));
        else
            setUpInstallation();
        // The second pass would otherwise start with the rows the first one imported back, which
        // have the same citizen numbers as the new seeds.
        for (const char* table : {"GeneralHistory", "GeneralHistoryInsert", "ToothExamination"})
            Db::exec(controlDb(), QStringLiteral("DELETE FROM ") + QLatin1String(table));
        seed(f1, QStringLiteral("GeneralHistory"), office, 1);
        seed(f2, QStringLiteral("GeneralHistoryInsert"), office, 1);
        seed(f3, QStringLiteral("ToothExamination"), office, 1);
        ElderlyExportOptions o;
        o.period = QStringLiteral("3");
        o.exportDate = kNow.date();
        ElderlyExport exporter(mainDb(), controlDb(), path("ExportDenture"), path("ExportDentureHistory"));
        const QString folder = path("ExportDenture/");
        const QString code = QStringLiteral("8000X");
        // Elements in braces are evaluated in order, so F1, F2 and F3 are written one after
        // another, and before the first importBack empties a table.
        const QString files[] = {
            folder + (office ? exporter.runOfficeF1(o, code) : exporter.runUnitF1(o)).fileName,
            folder + (office ? exporter.runOfficeF2(o, code) : exporter.runUnitF2(o)).fileName,
            folder + (office ? exporter.runOfficeF3(o, code) : exporter.runUnitF3(o)).fileName,
        };
        importBack(f1, QStringLiteral("GeneralHistory"), files[0], files[0]);
        importBack(f2, QStringLiteral("GeneralHistoryInsert"), files[1], files[1]);
        importBack(f3, QStringLiteral("ToothExamination"), files[2], files[2]);
        // The exported files are removed so that the office pass does not find those of the unit
        // pass in the export folder.
        for (const QString& f : files)
            QFile::remove(f);
    }
}
