/*
 * Seeds three elders into an elderly table, writes them out as a file, empties the table, imports
 * the file and compares the rows column by column. F1 files come from the unit's own export run,
 * while F2 and F3 lines are put together here from lists of slots that name a column, an empty
 * field or a fixed text. The four trips share one control database and add to one list of
 * differences, so they run in order and the F2 table is cleared between its two trips. The closing
 * expectation spells out the accepted differences, so a newly lost or altered column fails the
 * test.
 */
#include "ElderlyFileSupport.h"
#include "ProgramFolderFixture.h"

#include "exchange/ElderlyExport.h"
#include "exchange/ImportF1File.h"
#include "exchange/ImportF2File.h"
#include "exchange/ImportF3File.h"
#include "exchange/UnitFileImport.h"
#include "platform/Clock.h"
#include "platform/Database.h"
#include "platform/ThaiDate.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>

// Rows of a seeded unit (and office) written the way the elderly exports
// write F1, F2 and F3 lines, imported into an empty office database: what
// comes back, column by column, against what was written.
using namespace exchange;
using namespace importtest;

namespace {

// A field as the writers turn a column's value into text.
QString fieldText(const QSqlRecord& row, const QString& column)
{
    const QVariant v = row.value(column);
    // Tested before the general Null rule, because a Null here is written as "False" and not as an
    // empty field. That is why a Null comes back as 0.
    if (column == "Functionality")
        return v.isNull() || v.toLongLong() == 0 ? QStringLiteral("False") : QStringLiteral("True");
    if (v.isNull())
        return {};
    if (column.endsWith("Date")) {
        const QString s = v.toString();
        // The stored length tells the two forms apart: "2011-04-01" has 10 characters and is
        // written as a date, "2011-05-01 09:31:15" has 19 and keeps its time.
        return s.size() > 10 ? ThaiDate::shortDateTime(QDateTime::fromString(s, "yyyy-MM-dd HH:mm:ss"))
                             : ThaiDate::shortDate(QDate::fromString(s, Qt::ISODate));
    }
    return v.toString();
}

// A slot: a column, "" for the empty field the layout puts there, or "=text".
QString recordLine(const QSqlRecord& row, const QStringList& places, int blankAfter = -1)
{
    // Each slot is closed by "@", the last one too, so the places PID, "" and "=10/5/2554" give
    // "1000000000001@@10/5/2554@". The slot whose zero-based index is blankAfter gets a blank
    // before its "@"; the default of -1 matches no slot.
    QString line;
    for (int i = 0; i < places.size(); ++i) {
        const QString& s = places[i];
        line += s.startsWith('=') ? s.mid(1) : s.isEmpty() ? QString() : fieldText(row, s);
        line += i == blankAfter ? QStringLiteral(" @") : QStringLiteral("@");
    }
    return line;
}

QStringList columnsOf(const QSqlDatabase& db, const QString& table)
{
    QStringList out;
    QSqlQuery q(db);
    q.exec(QStringLiteral("PRAGMA table_info(%1)").arg(table));
    while (q.next())
        out << q.value(1).toString();
    return out;
}

QStringList f1Slots()
{
    QStringList s{"PID", "Name", "Gender", "Age", "UpperAnteriorTotal", "UpperAnteriorDecay", "UpperAnteriorMobility",
                  "LowerAnteriorTotal", "LowerAnteriorDecay", "LowerAnteriorMobility", "UpperPosteriorTotal",
                  "UpperPosteriorDecay", "UpperPosteriorMobility", "LowerPosteriorTotal", "LowerPosteriorDecay",
                  "LowerPosteriorMobility", "ServiceAccessibility", "DentureType", "UpperTP", "LowerTP",
                  "WorkingDuration", "Functionality", "Examiner", "CUP_Code", "ArtNo", "ExamDate", "ExportFlag",
                  "ExportDate", "FlagDelete", "DeletePerson", "DeleteDate", "FlagEdit", "EditPerson", "EditDate"};
    return s << "=10/5/2554" << "=201105103";
}

QStringList f2Slots(bool office)
{
    QStringList s{"PID", "Name", "Sex", "Age", "ExamDate", "Insert", "Disease", "AddressNo", "Moo", "Soi", "Road",
                  "Amphur", "Tambon", "Province", "PostCode", "DentistName", "DentistCode", "DentureStatusUpper",
                  "DentureStatusLower", "DentureDuration", "DentureNeedUpper", "DentureNeedLower", "Scaling",
                  "Filling", "Extraction", "OralSurgery", "DentureType", "Advise", "Budget", "ImpressionDate",
                  "InsertDate", "DentistInsertCode", "DentistInsertName", "Cup_CodeInsert", "ClinicNameInsert",
                  "RecordDate", "RefundType", "ExportFlag", "ExportDate"};
    // From here on each flag or person column is followed by an empty slot. An office line has
    // FlagEdit and its empty slot as well, so it is two slots longer than a unit's, and leaving
    // them out would shift the fields behind them.
    s << "FlagDelete" << "" << "DeletePerson" << "" << "DeleteDate" << "";
    if (office)
        s << "FlagEdit" << "";
    // 10/5/2554 is the fixed clock's day, 10 May 2011, in the Buddhist era (2011 + 543).
    return s << "EditPerson" << "" << "EditDate" << "" << "=10/5/2554" << "=2011051001";
}

QStringList f3Slots()
{
    QStringList s{"PID", "ExamDate", "UserName", "Cup_Code", "RecordDate"};
    // Three columns for each tooth, in the order f3ToothOrder gives: a tooth numbered 36 adds 36C,
    // 36R and 36P. The order must follow the layout, since a field is known only by its place in
    // the line.
    for (int tooth : f3ToothOrder())
        for (const char* code : {"C", "R", "P"})
            s << QString::number(tooth) + code;
    return s << "ExportFlag" << "ExportDate" << "=25545201";
}

// A value of a column whose window offers codes or a short box, as the
// window stores it; invalid for the others.
QVariant windowValue(const QString& table, const QString& c, int n)
{
    const QString digit = QString::number(n);
    if (c == "Gender")
        return QString::number(n % 2);
    if (c == "Sex")
        return n % 2 ? QStringLiteral("M") : QStringLiteral("F");
    // Compared without regard to case because the tables spell it both CUP_Code and Cup_Code.
    if (c.compare("Cup_Code", Qt::CaseInsensitive) == 0 || c == "Cup_CodeInsert")
        return QStringLiteral("1070") + digit;
    if (c == "ArtNo")
        return QStringLiteral("A100") + digit;
    if (c == "Insert")
        return QStringLiteral("9");
    // These columns alternate 1, 0, 1 over the three rows, so both values make the trip. The table
    // is checked too, as the rule is meant for GeneralHistoryInsert alone.
    if (table == "GeneralHistoryInsert" && (c == "Scaling" || c == "OralSurgery" || c == "Advise"))
        return QString::number(n % 2);
    if (c == "DentureType" || c == "ServiceAccessibility" || c == "RefundType")
        return QStringLiteral("0") + digit;
    if (table == "GeneralHistoryInsert" && c == "Age")
        return QStringLiteral("6") + digit;
    if (c == "PostCode")
        return QStringLiteral("8000") + digit;
    if (c.startsWith("DentureStatus") || c.startsWith("DentureNeed") || c == "DentureDuration")
        return digit;
    // An invalid value tells seed to go on to its later rules, which give a number, a chart digit
    // or a Thai text.
    return {};
}

} // namespace

class ImportElderlyRoundTripTest : public ProgramFolderFixture {
protected:
    // The elderly tables are SystemControl's.
    void sqlc(const QString& statement, const QVariantList& params = {}) const
    {
        // A database error becomes a recorded test failure instead of an exception, so the test
        // runs on and still reports the differences it finds.
        try {
            Db::exec(controlDb(), statement, params);
        } catch (const Db::Error& e) {
            ADD_FAILURE() << e.message().toStdString();
        }
    }
    QVariant valuec(const QString& query, const QVariantList& params = {}) const
    {
        try {
            const auto v = Db::scalar(controlDb(), query, params);
            return v ? *v : QVariant();
        } catch (const Db::Error& e) {
            ADD_FAILURE() << e.message().toStdString();
            return {};
        }
    }
    void SetUp() override
    {
        ProgramFolderFixture::SetUp();
        setUpInstallation(QStringLiteral("8000X"), QStringLiteral("8000"));
        // The export date and the import's idea of today are both read from this clock. The seeded
        // dates, at latest 3 May 2011, lie before it.
        Clock::setFixed(QDateTime(QDate(2011, 5, 10), QTime(14, 0)));
    }

    // Three elders with a value in every column, then the Nulls a unit's
    // rows commonly hold.
    void seed(const QString& table, const QStringList& nulls)
    {
        // Read from the database and not listed here, so a column added to the table is seeded and
        // compared without a change to this test.
        const QStringList columns = columnsOf(controlDb(), table);
        for (int n = 1; n <= 3; ++n) {
            QVariantList values;
            QStringList marks;
            for (const QString& c : columns) {
                marks << "?";
                // The order of these branches matters. RecordDate and EditDate carry a time, so
                // they come before the rule for names ending in "Date": row 2 gets "2011-05-02
                // 09:32:15" for them but "2011-04-02" for ExamDate. Functionality runs 1, 0, Null,
                // and FlagEdit 5, 6, 7. A chart box takes its column's first digit plus the row
                // number, so 36C in row 2 holds 5.
                if (c == "PID")
                    values << QStringLiteral("100000000000%1").arg(n);
                else if (c == "RecordDate" || c == "EditDate")
                    values << QStringLiteral("2011-05-0%1 09:3%1:15").arg(n);
                else if (c.endsWith("Date"))
                    values << QStringLiteral("2011-04-0%1").arg(n);
                else if (c == "Functionality")
                    values << (n == 3 ? QVariant() : QVariant(n % 2));
                else if (c == "YEARS")
                    values << QStringLiteral("2553");
                else if (c == "FlagDelete")
                    values << QStringLiteral("1");
                else if (c == "FlagEdit")
                    values << QString::number(n + 4);
                else if (const QVariant v = windowValue(table, c, n); v.isValid())
                    values << v;
                else if (c == "ExportFlag" || (table == "GeneralHistory" && c != "Name" && c != "Gender"
                                                && !c.contains("Service") && c != "DentureType" && c != "Examiner"
                                                && c != "CUP_Code" && c != "ArtNo" && !c.contains("Person")
                                                && c != "FlagEdit"))
                    values << n + 1;
                else if (c.size() == 3 && c[0].isDigit())
                    values << QString(QChar(u'0' + (c[0].digitValue() + n) % 10));
                else if (nulls.contains(c))
                    values << QVariant();
                else
                    values << QStringLiteral("ค่า %1 %2").arg(c).arg(n);
            }
            // Done after the values are filled, because an earlier branch may have given the
            // column one, as it does for DeleteDate. Every name passed must be a column of the
            // table: indexOf would give -1 for another, which is no valid index.
            for (const QString& c : nulls)
                values[columns.indexOf(c)] = QVariant();
            // The office's own mark: no unit's row holds it.
            for (const char* own : {"OfficeEditDate", "OfficeEditFields", "ImportVersion"})
                if (columns.contains(QLatin1String(own)))
                    values[columns.indexOf(QLatin1String(own))] = QVariant();
            // With no column list, the values are matched by position, one mark for each column.
            sqlc(QStringLiteral("INSERT INTO %1 VALUES (%2)").arg(table, marks.join(',')), values);
        }
    }

    QList<QSqlRecord> rows(const QString& table) const
    {
        // Sorting by PID puts the same elder at the same index before and after the import,
        // whatever order the rows were inserted in.
        return Db::rows(controlDb(), QStringLiteral("SELECT * FROM %1 ORDER BY PID").arg(table));
    }

    // Written, emptied, imported: each difference once, as
    // "kind column: before -> after".
    QStringList roundTrip(const QString& kind, const ImportReader& reader, const QString& table,
                          const QStringList& places, int blankAfter = -1)
    {
        if (kind == "F1") // the unit's run sends new rows only
            sqlc(QStringLiteral("UPDATE GeneralHistory SET ExportFlag = 0"));
        // Taken after the ExportFlag reset, so that the reset itself does not count as a
        // difference, and before the export run, which may touch the rows.
        const QList<QSqlRecord> before = rows(table);
        // Only the first two letters of the kind go into the name: F2unit and F2office both give
        // F2. The full word picks the header and labels the differences.
        QString name = QStringLiteral("Denture107018000120115%1").arg(kind.left(2));
        if (kind == "F1") {
            // Written by the unit's own run.
            ElderlyExportOptions o;
            o.period = QStringLiteral("3");
            o.exportDate = Clock::today();
            // The run chooses the file's name and hands it back. The copy puts the file where the
            // other kinds are written, so one request serves them all.
            name = ElderlyExport(mainDb(), controlDb(), path("ExportDenture"), path("ExportDentureHistory"))
                       .runUnitF1(o)
                       .fileName;
            EXPECT_TRUE(QFile::copy(path("ExportDenture/") + name, path(name)));
        } else {
            QStringList lines{kind == "F2office" ? fOfficeHeader("F2") : fHeader(kind.left(2))};
            for (const QSqlRecord& r : before)
                lines << recordLine(r, places, blankAfter);
            // An empty line parts the records from the trailer, and the trailer gives the number
            // of records, here 3.
            lines << QString() << fTrailer(kind.left(2), int(before.size()));
            EXPECT_TRUE(writeFile(path(name), fileBytes(lines)));
        }
        // Emptied only once the file exists, as the export reads its rows from this table.
        // Whatever is found afterwards came from the file.
        sqlc(QStringLiteral("DELETE FROM ") + table);
        ImportRequest req;
        req.path = path(name);
        req.fileName = name;
        req.programFolder = folder();
        // Differs on purpose from the seeded 2553, so the expected "YEARS: 2553 -> 2554" shows
        // that the year comes from the request and not from the file.
        req.programmeYear = QStringLiteral("2554");
        req.today = Clock::today();
        const ImportOutcome out = UnitFileImport(reader, mainDb(), controlDb()).run(req);
        EXPECT_EQ(out.added, before.size()) << kind.toStdString();

        const QList<QSqlRecord> after = rows(table);
        QStringList diff;
        // The count check above does not stop the test, so the loop ends at the shorter list
        // instead of reading past it.
        for (int i = 0; i < before.size() && i < after.size(); ++i)
            for (int c = 0; c < before[i].count(); ++c) {
                // The version of the file a row came from is the import's own mark.
                if (before[i].fieldName(c) == QLatin1String("ImportVersion"))
                    continue;
                const QVariant a = before[i].value(c);
                const QVariant b = after[i].value(c);
                // A Null and an empty text both turn into "", so Null is compared on its own.
                // Comparing the rest as text lets a number 5 match the text "5".
                if (a.isNull() != b.isNull() || a.toString() != b.toString())
                    diff << QStringLiteral("%1 %2: %3 -> %4")
                                .arg(kind, before[i].fieldName(c), a.isNull() ? "NULL" : a.toString(),
                                     b.isNull() ? "NULL" : b.toString());
            }
        // The first of equal entries stays in place. YEARS changes alike in all three rows and is
        // told once, while DeleteDate differs by row and is told three times. The expected list
        // therefore follows rows first, then columns.
        diff.removeDuplicates();
        return diff;
    }
};

TEST_F(ImportElderlyRoundTripTest, WrittenRowsComeBackColumnByColumn)
{
    QStringList diff;
    seed("GeneralHistory", {"DeleteDate", "DeletePerson"});
    // Gives one row with no edit mark beside two that have one. The Null FlagEdit comes back as
    // empty text, while the Null EditDate stays Null and so is missing from the expected list.
    sqlc("UPDATE GeneralHistory SET FlagEdit = NULL, EditDate = NULL WHERE PID = '1000000000002'");
    diff << roundTrip("F1", ImportF1File(), "GeneralHistory", f1Slots());

    // What the nation holds is the office's own record, in no file.
    seed("GeneralHistoryInsert", {"BirthDate", "BookNumber", "ReceiveDate", "ImpressionDate", "Soi", "NationalHeld"});
    diff << roundTrip("F2unit", ImportF2File(), "GeneralHistoryInsert", f2Slots(false));
    // The first trip's import left its three rows here; without this the second would start from
    // six.
    sqlc("DELETE FROM GeneralHistoryInsert");
    // Soi and ImpressionDate are left filled this time, so both the Null and the filled form of
    // each are tried across the two trips.
    seed("GeneralHistoryInsert", {"BirthDate", "BookNumber", "ReceiveDate", "NationalHeld"});
    diff << roundTrip("F2office", ImportF2File(), "GeneralHistoryInsert", f2Slots(true));

    // The denture window fills every box of the chart.
    seed("ToothExamination", {"EditDate"});
    // The other rows hold FlagDelete 1, the same as the default, and would hide that the file does
    // not carry it. A 0 that comes back as 1 brings it out.
    sqlc("UPDATE ToothExamination SET FlagDelete = '0', FlagEdit = '1' WHERE PID = '1000000000003'");
    diff << roundTrip("F3", ImportF3File(), "ToothExamination", f3Slots(), 100);

    // What the files do not carry, or the readers define.
    EXPECT_EQ(diff, QStringList({
                        // A Null text is written as an empty field and read back as empty text.
                        "F1 DeletePerson: NULL -> ",
                        "F1 YEARS: 2553 -> 2554",
                        "F1 FlagEdit: NULL -> ",
                        // A Null Yes/No is written "False".
                        "F1 Functionality: NULL -> 0",
                        "F2unit Soi: NULL -> ",
                        // F2 carries DeleteDate and FlagEdit, but never stores them.
                        "F2unit DeleteDate: 2011-04-01 -> NULL",
                        "F2unit FlagEdit: 5 -> NULL",
                        "F2unit YEARS: 2553 -> 2554",
                        "F2unit DeleteDate: 2011-04-02 -> NULL",
                        "F2unit FlagEdit: 6 -> NULL",
                        "F2unit DeleteDate: 2011-04-03 -> NULL",
                        "F2unit FlagEdit: 7 -> NULL",
                        "F2office DeleteDate: 2011-04-01 -> NULL",
                        "F2office FlagEdit: 5 -> NULL",
                        "F2office YEARS: 2553 -> 2554",
                        "F2office DeleteDate: 2011-04-02 -> NULL",
                        "F2office FlagEdit: 6 -> NULL",
                        "F2office DeleteDate: 2011-04-03 -> NULL",
                        "F2office FlagEdit: 7 -> NULL",
                        // F3 carries no flags: the table's defaults.
                        "F3 FlagEdit: 5 -> NULL",
                        "F3 YEARS: 2553 -> 2554",
                        "F3 FlagEdit: 6 -> NULL",
                        "F3 FlagDelete: 0 -> 1",
                        "F3 FlagEdit: 1 -> NULL",
                    }))
        << diff.join('\n').toStdString();
}
