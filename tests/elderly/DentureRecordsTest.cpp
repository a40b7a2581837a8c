/*
 * Checks how denture cases and their tooth charts are stored, corrected, withdrawn, removed and
 * read back, by calling DentureRecords and then reading the two control tables with plain SQL.
 * Builders give a filled case and charts, and the SQL helpers also put rows into states set up by
 * hand, such as already sent or withdrawn. A default DentureRecords acts as the unit, one built
 * from provincialCorrection() as the office, and many expectations turn on where the two differ. A
 * save or correction touches one case row and one chart row for the same PID, and the two must
 * succeed or fail together.
 */
#include "ProgramFolderFixture.h"

#include "elderly/DentureRecords.h"
#include "platform/Clock.h"
#include "platform/Database.h"
#include "shell/ProgramState.h"

#include <QSet>
#include <QSqlField>
#include <QSqlRecord>

namespace {

using Family = DentureChart::Family;

// Default person of the builders and row look-ups, so a test that names no PID stays on one case
// and one chart.
const QString kPid = QStringLiteral("3100100555123");
// The day of the fixed clock and of both stamps. The literals '2011-08-15' in the expectations are
// this date as ISO text and must move with it.
const QDate kToday(2011, 8, 15);

// A query without a result gives an invalid QVariant, which reads as Null, as 0 through toInt()
// and as empty text through toString().
QVariant controlValue(const QString& query, const QVariantList& params = {})
{
    const auto v = Db::scalar(Db::connection(SystemControlConnection), query, params);
    return v ? *v : QVariant();
}

// Writes past DentureRecords to set marks such as ExportFlag or FlagDelete. Several callers give
// no WHERE, so their statement changes each row of the table, withdrawn ones and other persons'
// included.
void controlSql(const QString& statement, const QVariantList& params = {})
{
    Db::exec(Db::connection(SystemControlConnection), statement, params);
}

QList<QSqlRecord> controlRows(const QString& query, const QVariantList& params = {})
{
    return Db::rows(Db::connection(SystemControlConnection), query, params);
}

QStringList columnsOf(const char* table)
{
    QStringList names;
    for (const QSqlRecord& row : controlRows(QStringLiteral("PRAGMA table_info(%1)").arg(QLatin1String(table))))
        names.append(row.value(QStringLiteral("name")).toString());
    return names;
}

// Every value of every row, to tell that a refused or failed write changed nothing.
QString snapshot()
{
    QString all;
    // Ordering by rowid gives the rows a fixed sequence, so two snapshots of unchanged tables are
    // equal as text.
    for (const char* table : {"GeneralHistoryInsert", "ToothExamination"})
        for (const QSqlRecord& row : controlRows(QStringLiteral("SELECT rowid, * FROM %1 ORDER BY rowid").arg(QLatin1String(table)))) {
            // Null gets a mark of its own, so a write that turned Null into empty text, or the
            // reverse, still changes the snapshot.
            for (int i = 0; i < row.count(); ++i)
                all += row.value(i).isNull() ? QStringLiteral("<null>|") : row.value(i).toString() + QLatin1Char('|');
            all += QLatin1Char('\n');
        }
    return all;
}

// A case with each field filled that the windows write. The read-only columns, such as birthDate
// and bookNumber, are left unset, so an added row has Null there.
DentureCase someCase(const QString& pid = kPid)
{
    DentureCase c;
    c.pid = pid;
    c.name = QStringLiteral("นางสมศรี ใจดี");
    // Sex is given as a number and stored as a letter: 1 becomes F and 0 becomes M. An unset value
    // means no choice was made.
    c.gender = 1;
    c.age = QStringLiteral("68");
    c.examDate = QDate(2011, 7, 1);
    c.disease = QStringLiteral("เบาหวาน");
    c.addressNo = QStringLiteral("12/3");
    c.moo = QStringLiteral("4");
    // Empty text on purpose: it has to reach the table as '' and not as Null, which the column
    // test and the reading test both rely on.
    c.soi = QStringLiteral("");
    c.road = QStringLiteral("สุขุมวิท");
    c.amphur = QStringLiteral("เมือง");
    c.tambon = QStringLiteral("ในเมือง");
    c.province = QStringLiteral("ขอนแก่น");
    c.postCode = QStringLiteral("40000");
    c.dentistName = QStringLiteral("ทพ.ก");
    c.dentistCode = QStringLiteral("1234");
    c.dentureStatusUpper = QStringLiteral("0");
    c.dentureStatusLower = QStringLiteral("2");
    c.dentureDuration = QStringLiteral("3");
    c.dentureNeedUpper = QStringLiteral("3");
    c.dentureNeedLower = QStringLiteral("1");
    c.scaling = true;
    c.filling = QStringLiteral("2");
    c.extraction = QStringLiteral("1");
    c.oralSurgery = false;
    // Each ticked position is stored as its index digit, so positions 1 and 2 here become the text
    // '12' in DentureType. RefundType below follows the same rule and becomes '1'.
    c.dentureType = {false, true, true, false};
    c.advise = true;
    c.budget = QStringLiteral("High cost");
    c.impressionDate = QDate(2011, 7, 5);
    c.insertDate = QDate(2011, 8, 1);
    c.dentistInsertCode = QStringLiteral("5678");
    c.dentistInsertName = QStringLiteral("ทพ.ข");
    c.cupCodeInsert = QStringLiteral("10701");
    c.clinicNameInsert = QStringLiteral("คลินิกหนึ่ง");
    // Differs from kToday so that the case's own record date can be told from the stamp's day,
    // which goes into the chart's RecordDate.
    c.recordDate = QDate(2011, 8, 2);
    c.refundType = {false, true, false, false};
    c.inserted = true;
    return c;
}

// Every box a different text, so that a crossed or doubled column shows.
DentureChart distinctChart(const QString& tag = QString())
{
    // With the tag b, the crown of tooth 36 reads crown36b. A different tag makes a second chart
    // differ from the first in all boxes, so a rewrite can be told from the chart it replaced.
    DentureChart chart;
    for (int tooth : DentureChart::teeth()) {
        chart.setCode(tooth, Family::Root, QStringLiteral("root%1%2").arg(tooth).arg(tag));
        chart.setCode(tooth, Family::Crown, QStringLiteral("crown%1%2").arg(tooth).arg(tag));
        chart.setCode(tooth, Family::Perio, QStringLiteral("perio%1%2").arg(tooth).arg(tag));
    }
    return chart;
}

// Puts one code into all 96 boxes, three for each of 32 teeth. Changing a single box afterwards
// must then show up as a single changed column.
DentureChart uniformChart(const QString& code)
{
    DentureChart chart;
    for (int tooth : DentureChart::teeth())
        for (Family f : {Family::Root, Family::Crown, Family::Perio})
            chart.setCode(tooth, f, code);
    return chart;
}

// A stamp holds the recorder's name, the unit code and the day, in that order. These two differ in
// name and code, so a row shows which of them signed it.
const DentureRecords::Stamp kUnit{QStringLiteral("พยาบาลหน่วย"), QStringLiteral("10701"), kToday};
const DentureRecords::Stamp kOffice{QStringLiteral("ผู้ใช้ สสจ."), QStringLiteral("4000X"), kToday};

// A column's value as text, or "<null>": Null and the empty text stay apart.
QString shown(const QVariant& v)
{
    return v.isNull() ? QStringLiteral("<null>") : v.toString();
}

// Live means FlagDelete holds the text '1'; a withdrawn row has '0'. Without a match the record is
// empty. Taking the first row is enough because add() refuses a second live case for the same PID.
QSqlRecord liveCaseRow(const QString& pid = kPid)
{
    const auto rows = controlRows(
        QStringLiteral("SELECT * FROM GeneralHistoryInsert WHERE PID = ? AND FlagDelete = '1'"), {pid});
    return rows.isEmpty() ? QSqlRecord() : rows.first();
}

// Unlike liveCaseRow this does not look at FlagDelete. A person has one chart row, and the tests
// need to see it even when liveChart() would not return it.
QSqlRecord chartRow(const QString& pid = kPid)
{
    const auto rows = controlRows(QStringLiteral("SELECT * FROM ToothExamination WHERE PID = ?"), {pid});
    return rows.isEmpty() ? QSqlRecord() : rows.first();
}

} // namespace

// Runs each test on the program folder of the base fixture with the clock held at 10:15 on kToday.
// The fixed day matters where a stamp comes from DentureRecords::current(); kUnit and kOffice
// carry the day themselves.
class DentureRecordsTest : public ProgramFolderFixture {
protected:
    void SetUp() override
    {
        ProgramFolderFixture::SetUp();
        Clock::setFixed(QDateTime(kToday, QTime(10, 15)));
    }
};

// Both column lists are compared whole and in order, so a column that is added, dropped or moved
// fails the test. The second half saves one case and checks each column for Null or not Null.
TEST_F(DentureRecordsTest, TablesKeepTheirColumnOrderAndNewRowsAreLiveUnsentAndNullElsewhere)
{
    EXPECT_EQ(columnsOf("GeneralHistoryInsert"),
              QStringList({"PID", "Name", "Sex", "Age", "ExamDate", "Insert", "Disease", "AddressNo", "Moo", "Soi",
                           "Road", "Amphur", "Tambon", "Province", "PostCode", "DentistName", "DentistCode",
                           "DentureStatusUpper", "DentureStatusLower", "DentureDuration", "DentureNeedUpper",
                           "DentureNeedLower", "Scaling", "Filling", "Extraction", "OralSurgery", "DentureType",
                           "Advise", "Budget", "ImpressionDate", "InsertDate", "DentistInsertCode",
                           "DentistInsertName", "Cup_CodeInsert", "ClinicNameInsert", "RecordDate", "RefundType",
                           "ExportFlag", "ExportDate", "FlagDelete", "DeletePerson", "DeleteDate", "EditPerson",
                           "EditDate", "FlagEdit", "YEARS", "BirthDate", "BookNumber", "ReceiveDate",
                           "OfficeEditDate", "OfficeEditFields", "ImportVersion", "NationalHeld"}));
    // Builds the expected 110 names: 5 leading columns, 96 tooth columns and 9 trailing ones. The
    // letter changes slowest, so the tooth part runs 11C to 18C, 21C and so on to 48C, then the R
    // columns, then the P columns up to 48P.
    QStringList chartColumns{"PID", "ExamDate", "UserName", "Cup_Code", "RecordDate"};
    for (const char* letter : {"C", "R", "P"})
        for (int quadrant = 1; quadrant <= 4; ++quadrant)
            for (int place = 1; place <= 8; ++place)
                chartColumns.append(QString::number(quadrant * 10 + place) + QLatin1String(letter));
    chartColumns << "FlagDelete" << "ExportFlag" << "ExportDate" << "FlagEdit" << "EditDate" << "YEARS"
                 << "OfficeEditDate" << "OfficeEditFields" << "ImportVersion";
    EXPECT_EQ(columnsOf("ToothExamination"), chartColumns);
    // Counts the indexes whose text contains (PID), that is, an index on PID alone. Indexes that
    // SQLite makes by itself have no SQL text in sqlite_master and are not counted.
    for (const char* table : {"GeneralHistoryInsert", "ToothExamination"})
        EXPECT_EQ(controlValue(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' "
                                              "AND tbl_name = ? AND sql LIKE '%(PID)%'"),
                               {QLatin1String(table)})
                      .toInt(),
                  1)
            << table;

    // A case without sex and not yet inserted: only what the add writes is set.
    DentureCase c = someCase();
    // Without these two lines Sex and Insert would hold F and 9 and could not stand in the list of
    // unwritten columns below.
    c.gender.reset();
    c.inserted = false;
    ASSERT_EQ(DentureRecords().add(c, distinctChart(), kUnit), DentureRecords::Outcome::Stored);

    // The loop checks both ways: a listed column must be Null and an unlisted one must not. Soi is
    // unlisted although its text is empty, so add() has to store '' there. A new column in the
    // table must be sorted into one of the two groups.
    const QSet<QString> unwrittenCase{"Sex",      "Insert",   "ExportDate", "DeletePerson", "DeleteDate", "EditPerson",
                                      "EditDate", "FlagEdit", "YEARS",      "BirthDate",    "BookNumber", "ReceiveDate",
                                      "OfficeEditDate", "OfficeEditFields", "ImportVersion", "NationalHeld"};
    const QSqlRecord row = liveCaseRow();
    ASSERT_FALSE(row.isEmpty());
    for (int i = 0; i < row.count(); ++i) {
        const QString name = row.fieldName(i);
        if (unwrittenCase.contains(name)) {
            EXPECT_TRUE(row.value(i).isNull()) << name.toStdString();
        } else {
            EXPECT_FALSE(row.value(i).isNull()) << name.toStdString();
        }
    }
    EXPECT_EQ(row.value("FlagDelete").toString(), QStringLiteral("1"));
    EXPECT_EQ(row.value("ExportFlag").toInt(), 0);

    // Cup_Code is not listed because this is a unit's save. A chart added by the office leaves
    // that column Null.
    const QSet<QString> unwrittenChart{"ExportDate", "FlagEdit", "EditDate", "YEARS", "OfficeEditDate",
                                       "OfficeEditFields", "ImportVersion"};
    const QSqlRecord chart = chartRow();
    ASSERT_FALSE(chart.isEmpty());
    for (int i = 0; i < chart.count(); ++i) {
        const QString name = chart.fieldName(i);
        EXPECT_EQ(chart.value(i).isNull(), unwrittenChart.contains(name)) << name.toStdString();
    }
    EXPECT_EQ(chart.value("FlagDelete").toString(), QStringLiteral("1"));
    EXPECT_EQ(chart.value("ExportFlag").toInt(), 0);
}

// Each case is added, checked, corrected and checked again on one row. The second check tells the
// values a correction replaces from those it keeps: leaving the sex out keeps the stored letter,
// while inserted set to false writes empty text over the 9.
TEST_F(DentureRecordsTest, SaveAndCorrectionStoreSexInsertKindsAndServiceUnitAsTheWindowsGaveThem)
{
    // What a window hands over. The two arrays are the ticks for the kinds made and the kinds
    // claimed, by position.
    struct Entry {
        std::optional<int> gender;
        bool inserted;
        std::array<bool, 4> made;
        std::array<bool, 4> claimed;
        const char* unitCode;
        const char* clinic;
        const char* name;
    };
    // The columns expected afterwards. Sex and Insert are QVariant because Null and empty text
    // mean different things there: a new case not yet inserted has Null, and a corrected one has
    // ''.
    struct Stored {
        QVariant sex;
        QVariant insert;
        const char* made;
        const char* claimed;
        const char* unitCode;
        const char* clinic;
        const char* name;
    };
    struct Case {
        const char* what;
        bool office;
        Entry add;
        Stored afterAdd;
        Entry correction;
        Stored afterCorrection;
    };
    const QVariant null;
    // The kinds turn into index digits in rising order: ticks at 1 and 3 give '13', a tick at 0
    // alone gives '0' and no tick gives ''. Names keep their outer spaces, and an empty name is
    // stored as empty text.
    const Case cases[] = {
        {"male, inserted, SD with TP>=16; corrected to no choice, not inserted, no kinds", false,
         {0, true, {false, true, true, false}, {false, true, true, false}, "10701", "คลินิกหนึ่ง", "นายก "},
         {"M", "9", "12", "12", "10701", "คลินิกหนึ่ง", "นายก "},
         {std::nullopt, false, {}, {}, "10702", "คลินิกสอง", " นายก"},
         {"M", "", "", "", "10702", "คลินิกสอง", " นายก"}},
        {"no sex, not inserted, no kinds; corrected to female, inserted, CD", false,
         {std::nullopt, false, {}, {}, "10701", "คลินิกหนึ่ง", "นางข"},
         {null, null, "", "", "10701", "คลินิกหนึ่ง", "นางข"},
         {1, true, {true, false, false, false}, {true, false, false, false}, "10701", "คลินิกหนึ่ง", ""},
         {"F", "9", "0", "0", "10701", "คลินิกหนึ่ง", ""}},
        {"TP<16 claimed apart from SD made; corrected to male", false,
         {1, true, {false, true, false, true}, {false, false, false, true}, "10701", "คลินิกหนึ่ง", "นางค"},
         {"F", "9", "13", "3", "10701", "คลินิกหนึ่ง", "นางค"},
         {0, true, {false, true, false, true}, {false, true, false, true}, "10701", "คลินิกหนึ่ง", "นางค"},
         {"M", "9", "13", "13", "10701", "คลินิกหนึ่ง", "นางค"}},
        {"office: added with the office's unit, its correction keeps the stored unit", true,
         {0, false, {false, false, true, false}, {false, false, true, false}, "4000X", "สสจ.", "นายง"},
         {"M", null, "2", "2", "4000X", "สสจ.", "นายง"},
         {0, true, {false, false, true, false}, {false, false, true, false}, "10799", "อื่น", "นายง"},
         {"M", "9", "2", "2", "4000X", "สสจ.", "นายง"}},
    };

    // Lays the seven varied fields over a full case. The case is taken by value, so each call
    // starts from a fresh someCase().
    auto apply = [](DentureCase c, const Entry& e) {
        c.gender = e.gender;
        c.inserted = e.inserted;
        c.dentureType = e.made;
        c.refundType = e.claimed;
        c.cupCodeInsert = QString::fromUtf8(e.unitCode);
        c.clinicNameInsert = QString::fromUtf8(e.clinic);
        c.name = QString::fromUtf8(e.name);
        return c;
    };
    // A failing ASSERT in here leaves only this lambda, so the loop goes on to the next step. That
    // is why the messages name both the case and the step.
    auto expectStored = [](const QString& pid, const Stored& s, const char* what, const char* step) {
        const QSqlRecord row = liveCaseRow(pid);
        ASSERT_FALSE(row.isEmpty()) << what << " " << step;
        EXPECT_EQ(shown(row.value("Sex")), shown(s.sex)) << what << " " << step;
        EXPECT_EQ(shown(row.value("Insert")), shown(s.insert)) << what << " " << step;
        EXPECT_EQ(row.value("DentureType").toString(), QString::fromUtf8(s.made)) << what << " " << step;
        // Checked on its own because toString() gives empty text for Null too, and the comparison
        // above would accept a Null when no kind is ticked.
        EXPECT_FALSE(row.value("DentureType").isNull()) << what << " " << step;
        EXPECT_EQ(row.value("RefundType").toString(), QString::fromUtf8(s.claimed)) << what << " " << step;
        EXPECT_FALSE(row.value("RefundType").isNull()) << what << " " << step;
        EXPECT_EQ(row.value("Cup_CodeInsert").toString(), QString::fromUtf8(s.unitCode)) << what << " " << step;
        EXPECT_EQ(row.value("ClinicNameInsert").toString(), QString::fromUtf8(s.clinic)) << what << " " << step;
        EXPECT_EQ(row.value("Name").toString(), QString::fromUtf8(s.name)) << what << " " << step;
        EXPECT_FALSE(row.value("Name").isNull()) << what << " " << step;
    };

    qint64 n = 0;
    for (const Case& c : cases) {
        // Gives the first case 3100100555001, the next 3100100555002 and so on, so that the cases
        // do not meet each other's live rows.
        const QString pid = QString::number(3100100555000 + ++n);
        // The role decides what happens to the service unit. A unit's correction replaces 10701
        // with 10702, while the office's correction offers 10799 and the stored 4000X with its
        // clinic name has to stay.
        const DentureRecords records =
            c.office ? DentureRecords(DentureRecords::provincialCorrection()) : DentureRecords();
        const auto stamp = c.office ? kOffice : kUnit;
        ASSERT_EQ(records.add(apply(someCase(pid), c.add), uniformChart("0"), stamp), DentureRecords::Outcome::Stored)
            << c.what;
        expectStored(pid, c.afterAdd, c.what, "add");
        ASSERT_EQ(records.correct(apply(someCase(pid), c.correction), uniformChart("1"), stamp),
                  DentureRecords::Outcome::Stored)
            << c.what;
        expectStored(pid, c.afterCorrection, c.what, "correction");
        // Counts withdrawn rows as well, so a correction that set the old row aside and inserted a
        // new one would give 2.
        EXPECT_EQ(controlValue(QStringLiteral("SELECT COUNT(*) FROM GeneralHistoryInsert WHERE PID = ?"), {pid}).toInt(),
                  1)
            << c.what;
    }
}

// Tests the mapping from tooth and family to column twice: through column() directly, and by
// saving a chart whose boxes all differ and reading the table by hand-built names.
TEST_F(DentureRecordsTest, ChartColumnsHoldRootInCCrownInRPerioInPAndReadBack)
{
    // The letters do not follow the family names. R holds the crown and not the root, so taking
    // the letter from the first letter of the family would cross the two columns.
    EXPECT_EQ(DentureChart::column(36, Family::Root), QStringLiteral("36C"));
    EXPECT_EQ(DentureChart::column(36, Family::Crown), QStringLiteral("36R"));
    EXPECT_EQ(DentureChart::column(36, Family::Perio), QStringLiteral("36P"));
    // A tooth number has a quadrant from 1 to 4 and a place from 1 to 8. Thus 10 and 19 fail on
    // the place, 51 on the quadrant, and 0, 9 and 110 lie outside altogether.
    for (int notATooth : {10, 19, 29, 51, 0, 9, 110})
        EXPECT_THROW(DentureChart::column(notATooth, Family::Root), std::invalid_argument) << notATooth;
    // Setting a code checks the number as well, so a wrong tooth fails when the chart is filled
    // and not only when it is saved.
    EXPECT_THROW(DentureChart().setCode(49, Family::Perio, QStringLiteral("1")), std::invalid_argument);
    // The set drops repeats, so a size of 32 means 32 different teeth. The list starts at 18 and
    // ends at 41, which is not the order of the table's columns.
    QSet<int> teeth;
    for (int tooth : DentureChart::teeth())
        teeth.insert(tooth);
    EXPECT_EQ(teeth.size(), 32);
    EXPECT_EQ(DentureChart::teeth().front(), 18);
    EXPECT_EQ(DentureChart::teeth().back(), 41);

    ASSERT_EQ(DentureRecords().add(someCase(), distinctChart(), kUnit), DentureRecords::Outcome::Stored);
    const QSqlRecord row = chartRow();
    for (int quadrant = 1; quadrant <= 4; ++quadrant)
        for (int place = 1; place <= 8; ++place) {
            // The name is put together here and not taken from DentureChart::column(), so an error
            // in that mapping cannot cancel itself out between writing and checking.
            const QString t = QString::number(quadrant * 10 + place);
            EXPECT_EQ(row.value(t + "C").toString(), "root" + t);
            EXPECT_EQ(row.value(t + "R").toString(), "crown" + t);
            EXPECT_EQ(row.value(t + "P").toString(), "perio" + t);
        }
    EXPECT_EQ(row.value("PID").toString(), kPid);
    // The exam date comes from the case. The recorder, unit and record date come from the stamp,
    // so RecordDate is the stamp's day and not the 2011-08-02 of the case.
    EXPECT_EQ(row.value("ExamDate").toString(), QStringLiteral("2011-07-01"));
    EXPECT_EQ(row.value("UserName").toString(), QStringLiteral("พยาบาลหน่วย"));
    EXPECT_EQ(row.value("Cup_Code").toString(), QStringLiteral("10701"));
    EXPECT_EQ(row.value("RecordDate").toString(), QStringLiteral("2011-08-15"));

    const auto loaded = DentureRecords().liveChart(kPid);
    ASSERT_TRUE(loaded.has_value());
    // Reading back must give an equal chart, which shows that liveChart() undoes the same mapping
    // that add() used.
    EXPECT_EQ(*loaded, distinctChart());
    EXPECT_EQ(loaded->code(36, Family::Crown), QStringLiteral("crown36"));
}

// The office's stamp carries the code 4000X, yet a chart it adds has no unit. Cup_Code names who
// examined, and neither the add nor the later correction by the office may fill it.
TEST_F(DentureRecordsTest, OfficeAddsAChartWithoutUnitAndItsCorrectionKeepsWhoExamined)
{
    const DentureRecords office(DentureRecords::provincialCorrection());
    ASSERT_EQ(office.add(someCase(), uniformChart("0"), kOffice), DentureRecords::Outcome::Stored);
    EXPECT_TRUE(chartRow().value("Cup_Code").isNull());
    // Added, not corrected: no version of the office's yet.
    EXPECT_TRUE(liveCaseRow().value("OfficeEditDate").isNull());
    EXPECT_EQ(chartRow().value("UserName").toString(), QStringLiteral("ผู้ใช้ สสจ."));
    EXPECT_EQ(chartRow().value("48P").toString(), QStringLiteral("0"));

    // The case is the same as stored and only the chart goes from 0 to 9, which lets the test see
    // that the two rows are marked independently.
    ASSERT_EQ(office.correct(someCase(), uniformChart("9"), kOffice), DentureRecords::Outcome::Stored);
    // The office never becomes the examining unit.
    EXPECT_TRUE(chartRow().value("Cup_Code").isNull());
    EXPECT_EQ(chartRow().value("11C").toString(), QStringLiteral("9"));
    // Only the chart changed: only the chart is the office's.
    EXPECT_TRUE(liveCaseRow().value("OfficeEditDate").isNull());
    EXPECT_EQ(chartRow().value("OfficeEditDate").toString(), QStringLiteral("2011-08-15"));

    // The unit window's records write the unit's code into a new chart.
    ASSERT_EQ(DentureRecords().add(someCase(QStringLiteral("3100100555124")), uniformChart("0"), kUnit),
              DentureRecords::Outcome::Stored);
    EXPECT_EQ(chartRow(QStringLiteral("3100100555124")).value("Cup_Code").toString(), QStringLiteral("10701"));
}

// The steps run one after the other on the same two rows, so each correction is compared with what
// the step before left. The list of changed columns grows over the steps and is not started
// afresh.
TEST_F(DentureRecordsTest, AnOfficeCorrectionMarksOnlyTheChangedRowWithItsColumnsAndKeepsTheUnitsRecorder)
{
    // The unit's fitting and chart, sent and passed on.
    ASSERT_EQ(DentureRecords().add(someCase(), uniformChart("0"), kUnit), DentureRecords::Outcome::Stored);
    // FlagEdit '1' is the starting mark that an office change must turn into '0', while a row
    // without a change keeps '1'. ExportFlag 1 is there to show that the office leaves it alone.
    controlSql(QStringLiteral("UPDATE GeneralHistoryInsert SET ExportFlag = 1, FlagEdit = '1'"));
    // The record date is moved away from kToday. Otherwise a correction that stamped the chart
    // anew with today's date would look the same as one that kept it.
    controlSql(QStringLiteral("UPDATE ToothExamination SET ExportFlag = 1, FlagEdit = '1', RecordDate = '2011-08-01'"));
    const DentureRecords office(DentureRecords::provincialCorrection());

    // One correction by the office with the list and mark expected on each row afterwards.
    struct Step {
        const char* what;
        DentureCase fitting;
        DentureChart chart;
        QString caseFields;  // "<null>": the row is not the office's
        QString caseMark;    // FlagEdit after the step
        QString chartFields;
        QString chartMark;
    };
    DentureCase olderAge = someCase();
    olderAge.age = QStringLiteral("69");
    DentureChart crown13 = uniformChart("0");
    // A single box differs from the stored chart, and the crown of tooth 13 lives in 13R, so that
    // is the one name expected in the list.
    crown13.setCode(13, Family::Crown, QStringLiteral("1"));
    // Starts from the corrected age, because going back to someCase() would change the age a
    // second time. The new columns are then Name and DentureType, added behind the Age already
    // listed.
    DentureCase renamed = olderAge;
    renamed.name = QStringLiteral("นางสมศรี ใจงาม");
    renamed.dentureType = {true, true, true, false};
    const Step steps[] = {
        {"nothing changed", someCase(), uniformChart("0"), "<null>", "1", "<null>", "1"},
        {"one age", olderAge, uniformChart("0"), "Age", "0", "<null>", "1"},
        {"one tooth code", olderAge, crown13, "Age", "0", "13R", "0"},
        {"name and kinds", renamed, crown13, "Age,Name,DentureType", "0", "13R", "0"},
    };
    // For example, the step with one age makes the fitting's list Age and its mark '0', while the
    // chart still shows Null and '1'. The next step sends the same age again with one new code, so
    // only the chart's list and mark move.
    for (const Step& step : steps) {
        ASSERT_EQ(office.correct(step.fitting, step.chart, kOffice), DentureRecords::Outcome::Stored) << step.what;
        const QSqlRecord c = liveCaseRow();
        const QSqlRecord t = chartRow();
        EXPECT_EQ(shown(c.value("OfficeEditFields")), step.caseFields) << step.what;
        EXPECT_EQ(shown(c.value("FlagEdit")), step.caseMark) << step.what;
        EXPECT_EQ(shown(t.value("OfficeEditFields")), step.chartFields) << step.what;
        EXPECT_EQ(shown(t.value("FlagEdit")), step.chartMark) << step.what;
        // Who examined stays; who corrected signs the fitting.
        EXPECT_EQ(t.value("UserName").toString(), QStringLiteral("พยาบาลหน่วย")) << step.what;
        EXPECT_EQ(t.value("Cup_Code").toString(), QStringLiteral("10701")) << step.what;
        EXPECT_EQ(t.value("RecordDate").toString(), QStringLiteral("2011-08-01")) << step.what;
        EXPECT_EQ(c.value("Cup_CodeInsert").toString(), QStringLiteral("10701")) << step.what;
        // The office's correction does not make the row unsent. A correction by the unit sets this
        // value to 0.
        EXPECT_EQ(c.value("ExportFlag").toInt(), 1) << step.what;
    }
    EXPECT_EQ(liveCaseRow().value("EditPerson").toString(), QStringLiteral("ผู้ใช้ สสจ."));
    EXPECT_EQ(liveCaseRow().value("OfficeEditDate").toString(), QStringLiteral("2011-08-15"));
    // The office's change dates the chart through EditDate, while its RecordDate above stays the
    // examiner's.
    EXPECT_EQ(chartRow().value("EditDate").toString(), QStringLiteral("2011-08-15"));
    EXPECT_EQ(chartRow().value("13R").toString(), QStringLiteral("1"));
}

// Covers the stamp without a recorder's name: the correction and the withdrawal must still be
// signed, in EditPerson and in DeletePerson.
TEST_F(DentureRecordsTest, WithoutALoginTheSetUpsResponsiblePersonSignsTheOfficesCorrectionAndWithdrawal)
{
    setUpInstallation(QStringLiteral("8000X"), QStringLiteral("8000"));
    // A Null name stands for nobody logged in. It has to be cleared before current() is called,
    // because the stamp takes the name from this program-wide variable.
    RecorderName = QVariant();
    ASSERT_EQ(DentureRecords().add(someCase(), uniformChart("0"), kUnit), DentureRecords::Outcome::Stored);
    const DentureRecords office(DentureRecords::provincialCorrection());
    DentureCase corrected = someCase();
    // The age has to differ from the stored one. A correction that changes nothing is not marked
    // as the office's.
    corrected.age = QStringLiteral("70");
    ASSERT_EQ(office.correct(corrected, uniformChart("0"), DentureRecords::current()), DentureRecords::Outcome::Stored);
    EXPECT_EQ(liveCaseRow().value("EditPerson").toString(), QStringLiteral("ผู้รับผิดชอบ"));

    ASSERT_TRUE(office.withdraw(kPid, DentureRecords::current()));
    // Reads by PID alone, because the row is withdrawn by now and liveCaseRow() would not find it.
    EXPECT_EQ(controlValue(QStringLiteral("SELECT DeletePerson FROM GeneralHistoryInsert WHERE PID = ?"), {kPid}).toString(),
              QStringLiteral("ผู้รับผิดชอบ"));
}

// Looks at what a withdrawal does to the FlagEdit mark and to the list of office columns that it
// finds on the row.
TEST_F(DentureRecordsTest, AWithdrawalOfAFittingPassedOnWaitsForTheNationalSendAndOneNeverPassedOnDoesNot)
{
    const DentureRecords office(DentureRecords::provincialCorrection());
    // The first two values are put on the row before the withdrawal, the last two are expected
    // after it.
    struct Case {
        const char* pid;
        QVariant flagEdit;
        QVariant officeFields;
        QString markAfter;
        QString fieldsAfter;
    };
    // Null and empty marks stay as they are; 1, 5 and 0 all end as 0. FlagDelete is added behind
    // what the list holds, so Age becomes Age,FlagDelete, but a list that already names it is left
    // unchanged.
    const Case cases[] = {
        {"1000000000001", QVariant(), QVariant(), "<null>", "FlagDelete"},
        {"1000000000002", QStringLiteral(""), QVariant(), "", "FlagDelete"},
        {"1000000000003", QStringLiteral("1"), QVariant(), "0", "FlagDelete"},
        {"1000000000004", QStringLiteral("5"), QStringLiteral("Age"), "0", "Age,FlagDelete"},
        {"1000000000005", QStringLiteral("0"), QStringLiteral("FlagDelete,Age"), "0", "FlagDelete,Age"},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(office.add(someCase(QString::fromLatin1(c.pid)), uniformChart("0"), kUnit),
                  DentureRecords::Outcome::Stored);
        // Sets the mark and the list directly, after the add has left both Null, so that each case
        // starts from its own combination.
        controlSql(QStringLiteral("UPDATE GeneralHistoryInsert SET FlagEdit = ?, OfficeEditFields = ? WHERE PID = ?"),
                   {c.flagEdit, c.officeFields, QString::fromLatin1(c.pid)});
        ASSERT_TRUE(office.withdraw(QString::fromLatin1(c.pid), kOffice));
        const auto row = controlRows(QStringLiteral("SELECT * FROM GeneralHistoryInsert WHERE PID = ?"),
                                     {QString::fromLatin1(c.pid)});
        ASSERT_EQ(row.size(), 1);
        EXPECT_EQ(row.first().value("FlagDelete").toString(), QStringLiteral("0")) << c.pid;
        // Compared through shown() because the first two cases differ only in Null against empty
        // text, and the withdrawal must not turn one into the other.
        EXPECT_EQ(shown(row.first().value("FlagEdit")), c.markAfter) << c.pid;
        EXPECT_EQ(row.first().value("OfficeEditFields").toString(), c.fieldsAfter) << c.pid;
        EXPECT_EQ(row.first().value("OfficeEditDate").toString(), QStringLiteral("2011-08-15")) << c.pid;
    }
}

// Two fittings that differ only in having been sent go through the same removal. The sent one must
// stay as a withdrawn row that can go out again, while the other leaves no trace.
TEST_F(DentureRecordsTest, TheUnitsRemovalKeepsAFittingAlreadySentWithdrawnAndDeletesOneNeverSent)
{
    const DentureRecords unit;
    const QString sent = QStringLiteral("1000000000011");
    const QString unsent = QStringLiteral("1000000000012");
    for (const QString& pid : {sent, unsent})
        ASSERT_EQ(unit.add(someCase(pid), uniformChart("0"), kUnit), DentureRecords::Outcome::Stored);
    // This is the only difference between the two fittings, so it alone must decide between
    // keeping and deleting the row.
    controlSql(QStringLiteral("UPDATE GeneralHistoryInsert SET ExportFlag = 2, ExportDate = '2011-08-10' WHERE PID = ?"),
               {sent});

    // removable() only looks. The calls to remove() after it still find the live case and the live
    // chart.
    EXPECT_TRUE(unit.removable(sent).sent);
    EXPECT_FALSE(unit.removable(unsent).sent);
    // The result tells what was found: a live case, a live chart, and whether the case had been
    // sent. The last one tells the caller which of the two ways the removal went.
    const DentureRecords::Removal a = unit.remove(sent, kUnit);
    EXPECT_TRUE(a.liveCase && a.liveChart && a.sent);
    const DentureRecords::Removal b = unit.remove(unsent, kUnit);
    EXPECT_TRUE(b.liveCase && b.liveChart && !b.sent);

    const auto kept = controlRows(QStringLiteral("SELECT * FROM GeneralHistoryInsert"));
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(kept.first().value("PID").toString(), sent);
    EXPECT_EQ(kept.first().value("FlagDelete").toString(), QStringLiteral("0"));
    // Goes from 2 back to 0, which makes the withdrawn row unsent. The office's withdraw() leaves
    // the count as it is.
    EXPECT_EQ(kept.first().value("ExportFlag").toInt(), 0);
    EXPECT_EQ(kept.first().value("DeletePerson").toString(), QStringLiteral("พยาบาลหน่วย"));
    EXPECT_EQ(kept.first().value("DeleteDate").toString(), QStringLiteral("2011-08-15"));
    // The unit's own delete is no decision of the office's.
    EXPECT_TRUE(kept.first().value("OfficeEditDate").isNull());
    EXPECT_FALSE(unit.liveCase(sent).has_value());
    EXPECT_FALSE(unit.removable(sent).any());
    // Both charts are deleted, also that of the fitting whose case row is kept. A withdrawal by
    // the office keeps the chart.
    EXPECT_TRUE(controlRows(QStringLiteral("SELECT * FROM ToothExamination")).isEmpty());
    // A new fitting of the same person is a new live case beside it.
    EXPECT_EQ(unit.add(someCase(sent), uniformChart("0"), kUnit), DentureRecords::Outcome::Stored);
}

// Runs a unit's correction over rows whose columns were all given old values beforehand, then
// tells apart what is overwritten, what is reset and what is kept.
TEST_F(DentureRecordsTest, CorrectionStampsTheCaseRewritesTheChartMakesBothUnsentAndKeepsWithdrawalAndYearColumns)
{
    // A withdrawn row of the same person, inserted first. An update that matched on the PID alone
    // would change it too.
    controlSql(QStringLiteral(
        "INSERT INTO GeneralHistoryInsert (PID, Name, Sex, [Insert], FlagDelete, ExportFlag, ExportDate, "
        "DeletePerson, DeleteDate, FlagEdit, EditPerson, EditDate, YEARS, BirthDate, BookNumber, ReceiveDate) "
        "VALUES (?, 'ถอนแล้ว', 'F', '9', '0', 1, '2011-05-01', 'สสจ', '2011-05-02', '1', 'ก', '2011-05-03', "
        "'2554', NULL, NULL, NULL)"),
                {kPid});
    // The row to be corrected. FlagDelete is left to the table's default, which makes it live, and
    // the sending, withdrawal and year columns are filled so that a lost value would show.
    controlSql(QStringLiteral(
        "INSERT INTO GeneralHistoryInsert (PID, Name, Sex, ExportFlag, ExportDate, DeletePerson, DeleteDate, "
        "FlagEdit, EditPerson, EditDate, YEARS, BirthDate, BookNumber, ReceiveDate) "
        "VALUES (?, 'เดิม', 'F', 2, '2011-06-01', 'x', '2011-06-02', '9', 'ข', '2011-06-03', '2554', "
        "'1940-01-31', 'สธ 0001/2554', '2011-06-20')"),
                {kPid});
    // The chart starts with another recorder, unit and date, so that the new stamp can be seen in
    // each of these columns.
    controlSql(QStringLiteral("INSERT INTO ToothExamination (PID, UserName, Cup_Code, RecordDate, ExportFlag, "
                              "ExportDate, FlagEdit, EditDate, YEARS, [11C]) "
                              "VALUES (?, 'ก', '10799', '2011-06-01', 3, '2011-06-05', '1', '2011-06-06', '2553', '5')"),
                {kPid});

    DentureCase c = someCase();
    // No choice of sex must keep the stored F, and not inserted must write empty text where Insert
    // was Null.
    c.gender.reset();
    c.inserted = false;
    c.birthDate = QDate(1950, 1, 1); // read only: not written
    c.bookNumber = QStringLiteral("พิมพ์เอง");
    DentureChart chart = distinctChart();
    // An empty code and a single space are both written as given, without trimming and without
    // turning into Null.
    chart.setCode(11, Family::Root, QStringLiteral(""));
    chart.setCode(12, Family::Root, QStringLiteral(" "));
    ASSERT_EQ(DentureRecords().correct(c, chart, kUnit), DentureRecords::Outcome::Stored);

    const auto rows = controlRows(QStringLiteral("SELECT * FROM GeneralHistoryInsert ORDER BY rowid"));
    // Still two rows: the live one was changed in place and no row was added.
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows.at(0).value("Name").toString(), QStringLiteral("ถอนแล้ว")); // the withdrawn row is left alone
    EXPECT_EQ(rows.at(0).value("FlagEdit").toString(), QStringLiteral("1"));
    const QSqlRecord& live = rows.at(1);
    EXPECT_EQ(live.value("Name").toString(), QStringLiteral("นางสมศรี ใจดี"));
    EXPECT_EQ(live.value("Sex").toString(), QStringLiteral("F")); // no choice keeps the stored sex
    EXPECT_EQ(shown(live.value("Insert")), QStringLiteral(""));
    EXPECT_EQ(live.value("FlagEdit").toString(), QStringLiteral("0"));
    EXPECT_EQ(live.value("EditPerson").toString(), QStringLiteral("พยาบาลหน่วย"));
    EXPECT_EQ(live.value("EditDate").toString(), QStringLiteral("2011-08-15"));
    // Comes from the case, while EditDate above is the stamp's day.
    EXPECT_EQ(live.value("RecordDate").toString(), QStringLiteral("2011-08-02"));
    EXPECT_EQ(live.value("ExamDate").toString(), QStringLiteral("2011-07-01"));
    // A yes or no is stored as '1' or '0'.
    EXPECT_EQ(live.value("Scaling").toString(), QStringLiteral("1"));
    EXPECT_EQ(live.value("OralSurgery").toString(), QStringLiteral("0"));
    EXPECT_EQ(live.value("FlagDelete").toString(), QStringLiteral("1"));
    // Sent before: the next F2 export sends the correction.
    EXPECT_EQ(live.value("ExportFlag").toInt(), 0);
    // Only the flag is reset. The date of the last export and the older withdrawal columns stay as
    // they were.
    EXPECT_EQ(live.value("ExportDate").toString(), QStringLiteral("2011-06-01"));
    EXPECT_EQ(live.value("DeletePerson").toString(), QStringLiteral("x"));
    EXPECT_EQ(live.value("DeleteDate").toString(), QStringLiteral("2011-06-02"));
    EXPECT_EQ(live.value("YEARS").toString(), QStringLiteral("2554"));
    // The case handed over said 1950-01-01 and a typed book number. Both are ignored, so what the
    // table held before survives a correction.
    EXPECT_EQ(live.value("BirthDate").toString(), QStringLiteral("1940-01-31"));
    EXPECT_EQ(live.value("BookNumber").toString(), QStringLiteral("สธ 0001/2554"));
    EXPECT_EQ(live.value("ReceiveDate").toString(), QStringLiteral("2011-06-20"));
    // A unit's correction is no version of the office's.
    EXPECT_TRUE(live.value("OfficeEditDate").isNull());

    const QSqlRecord t = chartRow();
    EXPECT_EQ(t.value("PID").toString(), kPid);
    EXPECT_EQ(t.value("ExamDate").toString(), QStringLiteral("2011-07-01"));
    // A unit's correction signs the chart anew with its own name, unit code and day. The office's
    // correction leaves these three alone.
    EXPECT_EQ(t.value("UserName").toString(), QStringLiteral("พยาบาลหน่วย"));
    EXPECT_EQ(t.value("Cup_Code").toString(), QStringLiteral("10701"));
    EXPECT_EQ(t.value("RecordDate").toString(), QStringLiteral("2011-08-15"));
    EXPECT_EQ(shown(t.value("11C")), QStringLiteral("")); // an empty box stays empty text, not Null
    EXPECT_EQ(t.value("12C").toString(), QStringLiteral(" "));
    EXPECT_EQ(t.value("48P").toString(), QStringLiteral("perio48"));
    EXPECT_EQ(t.value("ExportFlag").toInt(), 0); // and the next F3 export the chart
    EXPECT_EQ(t.value("ExportDate").toString(), QStringLiteral("2011-06-05"));
    // FlagEdit and EditDate on the chart are not touched by the unit, although the same correction
    // sets both on the case.
    EXPECT_EQ(t.value("FlagEdit").toString(), QStringLiteral("1"));
    EXPECT_EQ(t.value("EditDate").toString(), QStringLiteral("2011-06-06"));
    EXPECT_EQ(t.value("YEARS").toString(), QStringLiteral("2553"));
    EXPECT_EQ(t.value("FlagDelete").toString(), QStringLiteral("1"));

    // The office's correction keeps the counts the unit's files brought.
    controlSql(QStringLiteral("UPDATE GeneralHistoryInsert SET ExportFlag = 2"));
    // Both counts are raised again after the unit's correction set them to 0; otherwise there
    // would be nothing to keep.
    controlSql(QStringLiteral("UPDATE ToothExamination SET ExportFlag = 3"));
    // The stamp is still the unit's. What makes this an office correction is how the
    // DentureRecords object was built.
    ASSERT_EQ(DentureRecords(DentureRecords::provincialCorrection()).correct(c, chart, kUnit),
              DentureRecords::Outcome::Stored);
    EXPECT_EQ(controlValue(QStringLiteral("SELECT ExportFlag FROM GeneralHistoryInsert WHERE FlagDelete = '1'")).toInt(),
              2);
    EXPECT_EQ(chartRow().value("ExportFlag").toInt(), 3);
}

// The live case limits a save to one per person, but the chart row is found by PID whatever its
// state. A new fitting after a withdrawal therefore adds a case row and reuses the chart row.
TEST_F(DentureRecordsTest, ASaveAfterAWithdrawalAddsANewLiveCaseAndRewritesTheKeptChart)
{
    ASSERT_EQ(DentureRecords().add(someCase(), distinctChart(), kUnit), DentureRecords::Outcome::Stored);
    // Marks the chart as sent, so that the rewrite can be seen to reset ExportFlag and keep
    // ExportDate.
    controlSql(QStringLiteral("UPDATE ToothExamination SET ExportFlag = 1, ExportDate = '2011-08-10'"));
    controlSql(QStringLiteral("UPDATE GeneralHistoryInsert SET FlagDelete = '0', DeletePerson = 'สสจ'"));
    EXPECT_FALSE(DentureRecords().liveCase(kPid).has_value());

    DentureCase again = someCase();
    again.name = QStringLiteral("ชื่อใหม่");
    again.examDate = QDate(2011, 8, 12);
    // Name, unit code and day all differ from kUnit, so each of the chart's signing columns must
    // change with the rewrite.
    const DentureRecords::Stamp later{QStringLiteral("คนที่สอง"), QStringLiteral("10702"), kToday.addDays(1)};
    // This outcome tells the caller that an existing chart was overwritten, which plain Stored
    // does not say.
    EXPECT_EQ(DentureRecords().add(again, distinctChart(QStringLiteral("b")), later),
              DentureRecords::Outcome::StoredChartRewritten);

    // The withdrawn row comes first by rowid and the new live one second. Value 0 is the name and
    // value 1 the FlagDelete mark.
    const auto rows = controlRows(QStringLiteral("SELECT Name, FlagDelete FROM GeneralHistoryInsert ORDER BY rowid"));
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows.at(0).value(1).toString(), QStringLiteral("0"));
    EXPECT_EQ(rows.at(1).value(0).toString(), QStringLiteral("ชื่อใหม่"));
    EXPECT_EQ(rows.at(1).value(1).toString(), QStringLiteral("1"));

    EXPECT_EQ(controlValue(QStringLiteral("SELECT COUNT(*) FROM ToothExamination")).toInt(), 1);
    const QSqlRecord t = chartRow();
    EXPECT_EQ(t.value("36R").toString(), QStringLiteral("crown36b"));
    EXPECT_EQ(t.value("ExamDate").toString(), QStringLiteral("2011-08-12"));
    EXPECT_EQ(t.value("UserName").toString(), QStringLiteral("คนที่สอง"));
    EXPECT_EQ(t.value("Cup_Code").toString(), QStringLiteral("10702"));
    EXPECT_EQ(t.value("RecordDate").toString(), QStringLiteral("2011-08-16"));
    // The chart sent before goes out again with the new case.
    EXPECT_EQ(t.value("ExportFlag").toInt(), 0);
    EXPECT_EQ(t.value("ExportDate").toString(), QStringLiteral("2011-08-10"));

    // A chart row that is not live is rewritten too (one row per person),
    // though the look-up does not show it.
    controlSql(QStringLiteral("DELETE FROM GeneralHistoryInsert"));
    controlSql(QStringLiteral("UPDATE ToothExamination SET FlagDelete = '0'"));
    // liveChart() goes by FlagDelete, whereas add() below finds the same row by PID. Without that
    // difference a second chart row for the person would appear.
    EXPECT_FALSE(DentureRecords().liveChart(kPid).has_value());
    EXPECT_EQ(DentureRecords().add(someCase(), distinctChart(QStringLiteral("c")), kUnit),
              DentureRecords::Outcome::StoredChartRewritten);
    EXPECT_EQ(controlValue(QStringLiteral("SELECT COUNT(*) FROM ToothExamination")).toInt(), 1);
    EXPECT_EQ(chartRow().value("11P").toString(), QStringLiteral("perio11c"));
}

// Covers the two refusals, a save over a live case and a correction without one, and the
// correction that stores the case alone. Refusals come back as outcomes and do not throw.
TEST_F(DentureRecordsTest, RefusalsStoreNothingAndACorrectionWithoutAChartAddsNone)
{
    ASSERT_EQ(DentureRecords().add(someCase(), distinctChart(), kUnit), DentureRecords::Outcome::Stored);
    const QString before = snapshot();

    DentureCase other = someCase();
    // A different name here and the tag x on the chart mean that a write to either row would
    // change the snapshot.
    other.name = QStringLiteral("อีกคน");
    EXPECT_EQ(DentureRecords().add(other, distinctChart(QStringLiteral("x")), kUnit),
              DentureRecords::Outcome::RefusedLiveCaseExists);
    EXPECT_EQ(snapshot(), before);

    // Withdrawn meanwhile: the correction finds no live case.
    controlSql(QStringLiteral("UPDATE GeneralHistoryInsert SET FlagDelete = '0'"));
    const QString withdrawn = snapshot();
    EXPECT_EQ(DentureRecords().correct(other, distinctChart(QStringLiteral("x")), kUnit),
              DentureRecords::Outcome::RefusedNoLiveCase);
    // A person never stored gets the same answer as one whose case is withdrawn; the outcome does
    // not tell them apart.
    EXPECT_EQ(DentureRecords().correct(someCase(QStringLiteral("3999999999999")), distinctChart(), kUnit),
              DentureRecords::Outcome::RefusedNoLiveCase);
    EXPECT_EQ(snapshot(), withdrawn);

    // A live case whose chart row was removed: the case only.
    controlSql(QStringLiteral("UPDATE GeneralHistoryInsert SET FlagDelete = '1'"));
    controlSql(QStringLiteral("DELETE FROM ToothExamination"));
    // A correction changes a chart that is there and does not create one. Creating a chart row
    // belongs to add().
    EXPECT_EQ(DentureRecords().correct(other, distinctChart(), kUnit), DentureRecords::Outcome::StoredWithoutChart);
    EXPECT_EQ(liveCaseRow().value("Name").toString(), QStringLiteral("อีกคน"));
    EXPECT_EQ(controlValue(QStringLiteral("SELECT COUNT(*) FROM ToothExamination")).toInt(), 0);

    using O = DentureRecords::Outcome;
    // The case row is written in all three of these outcomes, also when there is no chart. In the
    // two refusals neither table changes.
    EXPECT_TRUE(DentureRecords::stored(O::Stored));
    EXPECT_TRUE(DentureRecords::stored(O::StoredChartRewritten));
    EXPECT_TRUE(DentureRecords::stored(O::StoredWithoutChart));
    EXPECT_FALSE(DentureRecords::stored(O::RefusedLiveCaseExists));
    EXPECT_FALSE(DentureRecords::stored(O::RefusedNoLiveCase));
}

// The triggers make the chart write fail inside the database, so that the test can see whether the
// case write is undone with it.
TEST_F(DentureRecordsTest, AFailingChartWriteLeavesNoCaseAndAFailingChartRewriteLeavesTheCaseUncorrected)
{
    // ABORT takes back only the statement that failed and leaves earlier ones in the transaction.
    // A case row written before the chart would stay unless the whole save is rolled back.
    controlSql(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON ToothExamination "
                              "BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
    EXPECT_THROW(DentureRecords().add(someCase(), distinctChart(), kUnit), Db::Error);
    EXPECT_EQ(controlValue(QStringLiteral("SELECT COUNT(*) FROM GeneralHistoryInsert")).toInt(), 0);
    // Has to go before the next add, which needs its chart insert to succeed.
    controlSql(QStringLiteral("DROP TRIGGER refuse"));

    ASSERT_EQ(DentureRecords().add(someCase(), distinctChart(), kUnit), DentureRecords::Outcome::Stored);
    const QString before = snapshot();
    // Fires on updates this time, since a correction rewrites the existing chart row and does not
    // insert one.
    controlSql(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON ToothExamination "
                              "BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
    DentureCase changed = someCase();
    changed.name = QStringLiteral("แก้แล้ว");
    EXPECT_THROW(DentureRecords().correct(changed, distinctChart(QStringLiteral("y")), kUnit), Db::Error);
    EXPECT_EQ(snapshot(), before);

    // A save whose chart row exists fails at the rewrite: no case either.
    controlSql(QStringLiteral("UPDATE GeneralHistoryInsert SET FlagDelete = '0'"));
    // Taken after the case was withdrawn. The trigger is still in place, and the chart row from
    // the first save exists, so the next add takes the update path and meets it.
    const QString withdrawn = snapshot();
    EXPECT_THROW(DentureRecords().add(changed, distinctChart(QStringLiteral("y")), kUnit), Db::Error);
    EXPECT_EQ(snapshot(), withdrawn);
}

// Reads a row first as add() left it, then with values that add() would not write, and last with
// marks that are not live. Unreadable values must come back as Null or unset without stopping the
// rest of the row.
TEST_F(DentureRecordsTest, ReadingKeepsNullApartAndReadsWhatTheWindowsShow)
{
    ASSERT_EQ(DentureRecords().add(someCase(), distinctChart(), kUnit), DentureRecords::Outcome::Stored);
    auto stored = DentureRecords().liveCase(kPid);
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->pid, kPid);
    EXPECT_EQ(stored->name, QVariant(QStringLiteral("นางสมศรี ใจดี")));
    EXPECT_EQ(stored->gender, 1);
    EXPECT_EQ(stored->soi, QVariant(QStringLiteral(""))); // an empty text is not Null
    // The table holds ISO text, but the date comes back as a QDate, so callers need not parse it.
    EXPECT_EQ(stored->examDate, QVariant(QDate(2011, 7, 1)));
    EXPECT_EQ(stored->recordDate, QVariant(QDate(2011, 8, 2)));
    EXPECT_EQ(stored->scaling, true);
    EXPECT_EQ(stored->oralSurgery, false);
    EXPECT_EQ(stored->dentureType, (std::array<bool, 4>{false, true, true, false}));
    EXPECT_EQ(stored->refundType, (std::array<bool, 4>{false, true, false, false}));
    EXPECT_TRUE(stored->inserted);
    EXPECT_EQ(stored->cupCodeInsert, QVariant(QStringLiteral("10701")));
    EXPECT_TRUE(stored->birthDate.isNull());
    EXPECT_TRUE(stored->bookNumber.isNull());

    // What other writers may leave: Null, odd marks, kinds out of order.
    controlSql(QStringLiteral("UPDATE GeneralHistoryInsert SET Name = NULL, Sex = 'm', ExamDate = NULL, "
                              "Scaling = '', Advise = NULL, DentureType = '31', RefundType = NULL, [Insert] = '', "
                              "Cup_CodeInsert = NULL, ImpressionDate = 'not a date', BirthDate = '1940-01-31', "
                              "BookNumber = 'สธ 1', ReceiveDate = '2011-06-20'"));
    // The case was read into a copy, so it has to be loaded again to see the changed row.
    stored = DentureRecords().liveCase(kPid);
    ASSERT_TRUE(stored.has_value());
    EXPECT_TRUE(stored->name.isNull());
    // Only the stored capital letters count: a small m is not read as M and leaves the sex unset.
    EXPECT_FALSE(stored->gender.has_value());
    EXPECT_TRUE(stored->examDate.isNull());
    // Text that is no date reads as Null, the same as a stored Null.
    EXPECT_TRUE(stored->impressionDate.isNull());
    // Empty text and Null both read as no answer, which is kept apart from a stored '0' that reads
    // as false.
    EXPECT_FALSE(stored->scaling.has_value());
    EXPECT_FALSE(stored->advise.has_value());
    // Each digit sets its own position, whatever the order: '31' sets 3 and 1, just as '13' would.
    EXPECT_EQ(stored->dentureType, (std::array<bool, 4>{false, true, false, true}));
    EXPECT_EQ(stored->refundType, (std::array<bool, 4>{}));
    EXPECT_FALSE(stored->inserted);
    EXPECT_TRUE(stored->cupCodeInsert.isNull());
    // These three columns are read although the windows' saves do not write them.
    EXPECT_EQ(stored->birthDate, QVariant(QDate(1940, 1, 31)));
    EXPECT_EQ(stored->bookNumber, QVariant(QStringLiteral("สธ 1")));
    EXPECT_EQ(stored->receiveDate, QVariant(QDate(2011, 6, 20)));

    // A code without a value reads as "" and the rest of the chart still reads.
    controlSql(QStringLiteral("UPDATE ToothExamination SET [17C] = NULL, [11P] = NULL"));
    const auto chart = DentureRecords().liveChart(kPid);
    ASSERT_TRUE(chart.has_value());
    // Starts from the saved chart and empties the same two boxes, since column 17C is the root of
    // tooth 17 and 11P the perio of tooth 11.
    DentureChart expected = distinctChart();
    expected.setCode(17, Family::Root, QString());
    expected.setCode(11, Family::Perio, QString());
    EXPECT_EQ(*chart, expected);
    EXPECT_EQ(chart->code(17, Family::Root), QStringLiteral(""));
    EXPECT_EQ(chart->code(41, Family::Perio), QStringLiteral("perio41"));

    // Only live rows are found.
    controlSql(QStringLiteral("UPDATE GeneralHistoryInsert SET FlagDelete = '0'"));
    // Null is not live either: the mark has to be '1' for the chart to be found.
    controlSql(QStringLiteral("UPDATE ToothExamination SET FlagDelete = NULL"));
    EXPECT_FALSE(DentureRecords().liveCase(kPid).has_value());
    EXPECT_FALSE(DentureRecords().liveChart(kPid).has_value());
}

// current() gathers the stamp from the two program-wide variables and the clock, so all three must
// be set before it is called.
TEST_F(DentureRecordsTest, TheCurrentStampIsTheLoggedInUserTheInstallationAndToday)
{
    RecorderName = QStringLiteral("admin");
    CupCode = QStringLiteral("10701");
    const auto stamp = DentureRecords::current();
    EXPECT_EQ(stamp.recorderName, QVariant(QStringLiteral("admin")));
    EXPECT_EQ(stamp.cupCode, QStringLiteral("10701"));
    EXPECT_EQ(stamp.today, kToday);
}

// Three rows share the table: one withdrawn earlier, the live one of the same person and a live
// one of another. Only the second may change, and only in the columns that belong to a withdrawal.
TEST_F(DentureRecordsTest, AWithdrawalMarksOnlyTheFirstLiveCaseAndKeepsEverythingElse)
{
    const DentureRecords office(DentureRecords::provincialCorrection());
    // A withdrawn row beside the live one, and another person's live row.
    controlSql(QStringLiteral("INSERT INTO GeneralHistoryInsert (PID, Name, FlagDelete, DeletePerson) "
                              "VALUES (?, 'ถอนไว้ก่อน', '0', 'คนก่อน')"),
               {kPid});
    // The earlier row is withdrawn and so does not stand in the way of this save.
    ASSERT_EQ(office.add(someCase(), distinctChart(), kUnit), DentureRecords::Outcome::Stored);
    ASSERT_EQ(office.add(someCase(QStringLiteral("1234567890121")), distinctChart(), kUnit),
              DentureRecords::Outcome::Stored);
    // Sets the same marks on all three rows. The withdrawal has to leave them as they are, and the
    // values would show it if it did not.
    controlSql(QStringLiteral("UPDATE GeneralHistoryInsert SET ExportFlag = 2, FlagEdit = '0', EditPerson = 'แก้ไว้'"));
    // The chart alone is turned into text here, since snapshot() also covers the case table, which
    // is meant to change.
    const QString chartBefore = [] {
        QString all;
        const QSqlRecord t = chartRow();
        for (int i = 0; i < t.count(); ++i)
            all += shown(t.value(i)) + QLatin1Char('|');
        return all;
    }();

    EXPECT_TRUE(office.withdraw(kPid, kOffice));

    const auto rows = controlRows(QStringLiteral("SELECT PID, Name, FlagDelete, DeletePerson, DeleteDate, ExportFlag, "
                                                 "FlagEdit, EditPerson, OfficeEditDate FROM GeneralHistoryInsert "
                                                 "ORDER BY rowid"));
    // In rowid order, row 0 is the earlier withdrawal, row 1 the case just withdrawn and row 2 the
    // other person.
    ASSERT_EQ(rows.size(), 3);
    // The earlier withdrawn row is untouched.
    EXPECT_EQ(rows.at(0).value("DeletePerson").toString(), QStringLiteral("คนก่อน"));
    EXPECT_TRUE(rows.at(0).value("DeleteDate").isNull());
    EXPECT_EQ(rows.at(1).value("FlagDelete").toString(), QStringLiteral("0"));
    EXPECT_EQ(rows.at(1).value("DeletePerson").toString(), QStringLiteral("ผู้ใช้ สสจ."));
    EXPECT_EQ(rows.at(1).value("DeleteDate").toString(), QStringLiteral("2011-08-15"));
    // The office's own version: a unit's later file leaves it withdrawn.
    EXPECT_EQ(rows.at(1).value("OfficeEditDate").toString(), QStringLiteral("2011-08-15"));
    EXPECT_TRUE(rows.at(0).value("OfficeEditDate").isNull());
    EXPECT_TRUE(rows.at(2).value("OfficeEditDate").isNull());
    // An office withdrawal keeps the count, unlike the unit's remove(), which resets it to 0.
    EXPECT_EQ(rows.at(1).value("ExportFlag").toInt(), 2);
    EXPECT_EQ(rows.at(1).value("FlagEdit").toString(), QStringLiteral("0"));
    // The withdrawal is signed in DeletePerson, so the name of whoever last corrected the fitting
    // is kept.
    EXPECT_EQ(rows.at(1).value("EditPerson").toString(), QStringLiteral("แก้ไว้"));
    EXPECT_EQ(rows.at(2).value("FlagDelete").toString(), QStringLiteral("1"));
    QString chartAfter;
    const QSqlRecord t = chartRow();
    for (int i = 0; i < t.count(); ++i)
        chartAfter += shown(t.value(i)) + QLatin1Char('|');
    // The whole chart row is compared, marks included: withdrawing a case does not withdraw or
    // stamp its chart.
    EXPECT_EQ(chartAfter, chartBefore);
    EXPECT_FALSE(office.liveCase(kPid).has_value());

    // Nothing live left: nothing to withdraw, nothing written.
    const QString before = snapshot();
    // A second withdrawal returns false and does not sign the withdrawn row again, so the first
    // name and date stand.
    EXPECT_FALSE(office.withdraw(kPid, kOffice));
    EXPECT_EQ(snapshot(), before);
}
