/*
 * Stores, reads, corrects and withdraws one elder's denture fitting, a row of
 * GeneralHistoryInsert, together with the tooth chart in ToothExamination, both found by PID. A
 * write first gathers names and values in a Columns list and then turns it into one statement, so
 * a column left out of an update keeps its stored value. The four writing methods open a
 * transaction before they look for the live row, and their refusals come before anything is
 * written. The options given at construction decide whether a correction is a unit's, written
 * whole, or the office's, cut down to the changed columns and marked with them.
 */
#include "elderly/DentureRecords.h"

#include "elderly/ElderlyExamRecords.h"
#include "platform/Clock.h"
#include "platform/Database.h"
#include "platform/ThaiDate.h"
#include "shell/Installation.h"
#include "shell/OfficeEditMarks.h"
#include "shell/ProgramState.h"
#include "shell/StoredMarks.h"

#include <QSqlRecord>
#include <QStringList>

#include <stdexcept>

// The SQL text here reads live rows as FlagDelete = '1' (StoredMarks::FlagDelete::live).

namespace {

QSqlDatabase db()
{
    return Db::connection(SystemControlConnection);
}

// A text that a save always writes: a missing one is the empty text, never
// Null (Qt binds a null QString as Null).
QString text(const QVariant& value)
{
    const QString s = value.toString();
    return s.isNull() ? QStringLiteral("") : s;
}

// A missing or invalid day becomes Null, where text() would give the empty text; written by an
// update, it clears the stored day.
QVariant storedDate(const QVariant& value)
{
    const QDate date = value.toDate();
    return date.isValid() ? QVariant(ThaiDate::toStorage(date)) : QVariant();
}

QString tick(bool ticked)
{
    return ticked ? QStringLiteral("1") : QStringLiteral("0");
}

// Column names and values in the order they are written; every name goes
// into the statement in brackets ([Insert], [11C]).
struct Columns {
    // Runs in step with values: position i of one belongs to position i of the other. The names
    // are kept in their bracketed form, so look them up in that form.
    QStringList names;
    QVariantList values;

    void add(const QString& name, const QVariant& value)
    {
        names.append(Db::bracketed(name));
        values.append(value);
    }

    // Two columns give "INSERT INTO t ([PID], [Name]) VALUES (?, ?)". The values are bound, while
    // the table name goes into the text itself, so it has to be a fixed name from the code.
    void insert(const QSqlDatabase& conn, const char* table) const
    {
        QStringList marks;
        for (int i = 0; i < names.size(); ++i)
            marks.append(QStringLiteral("?"));
        Db::exec(conn,
                 QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                     .arg(QLatin1String(table), names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                 values);
    }

    void update(const QSqlDatabase& conn, const char* table, const QVariant& rowid) const
    {
        QStringList assignments;
        for (const QString& name : names)
            assignments.append(name + QStringLiteral(" = ?"));
        QVariantList params = values;
        // The row's number is bound last because its question mark stands after those of the SET
        // list.
        params.append(rowid);
        Db::exec(conn,
                 QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?")
                     .arg(QLatin1String(table), assignments.join(QStringLiteral(", "))),
                 params);
    }
};

// Makes Null and the empty text equal for changedSince: a field read as Null and left blank on
// screen does not count as changed.
QString asText(const QVariant& value)
{
    return value.isNull() ? QStringLiteral("") : value.toString();
}

// The columns of `now` whose value is not the one `before` gives them: what
// the user changed on screen.
Columns changedSince(const Columns& now, const Columns& before)
{
    Columns changed;
    for (int i = 0; i < now.names.size(); ++i) {
        const qsizetype at = before.names.indexOf(now.names[i]);
        // A column that `before` lacks counts as changed: a tick that was neither yes nor no when
        // shown, and is now set, has no counterpart there. A column that `now` lacks is not
        // reported at all.
        if (at < 0 || asText(before.values[at]) != asText(now.values[i])) {
            changed.names.append(now.names[i]);
            changed.values.append(now.values[i]);
        }
    }
    return changed;
}

// The case's columns from PID to RecordDate, in the table's order.
Columns caseColumns(const DentureCase& c, bool withServiceUnit)
{
    // The order is for the reader only; each value travels with its name. Texts and days are
    // always in the list, so an update overwrites them even when they are empty, while gender and
    // the three ticks may be absent.
    Columns set;
    set.add(QStringLiteral("PID"), text(c.pid));
    set.add(QStringLiteral("Name"), text(c.name));
    // An unknown gender leaves Sex out: an update keeps the stored letter and an insert leaves the
    // column to the table's default.
    if (c.gender == 0 || c.gender == 1)
        set.add(QStringLiteral("Sex"), *c.gender == 0 ? QStringLiteral("M") : QStringLiteral("F"));
    set.add(QStringLiteral("Age"), text(c.age));
    set.add(QStringLiteral("ExamDate"), storedDate(c.examDate));
    set.add(QStringLiteral("Disease"), text(c.disease));
    set.add(QStringLiteral("AddressNo"), text(c.addressNo));
    set.add(QStringLiteral("Moo"), text(c.moo));
    set.add(QStringLiteral("Soi"), text(c.soi));
    set.add(QStringLiteral("Road"), text(c.road));
    set.add(QStringLiteral("Amphur"), text(c.amphur));
    set.add(QStringLiteral("Tambon"), text(c.tambon));
    set.add(QStringLiteral("Province"), text(c.province));
    set.add(QStringLiteral("PostCode"), text(c.postCode));
    set.add(QStringLiteral("DentistName"), text(c.dentistName));
    set.add(QStringLiteral("DentistCode"), text(c.dentistCode));
    set.add(QStringLiteral("DentureStatusUpper"), text(c.dentureStatusUpper));
    set.add(QStringLiteral("DentureStatusLower"), text(c.dentureStatusLower));
    set.add(QStringLiteral("DentureDuration"), text(c.dentureDuration));
    set.add(QStringLiteral("DentureNeedUpper"), text(c.dentureNeedUpper));
    set.add(QStringLiteral("DentureNeedLower"), text(c.dentureNeedLower));
    // The same holds for each tick: no answer writes no column, which is not the same as "0", the
    // answer no.
    if (c.scaling)
        set.add(QStringLiteral("Scaling"), tick(*c.scaling));
    set.add(QStringLiteral("Filling"), text(c.filling));
    set.add(QStringLiteral("Extraction"), text(c.extraction));
    if (c.oralSurgery)
        set.add(QStringLiteral("OralSurgery"), tick(*c.oralSurgery));
    set.add(QStringLiteral("DentureType"), text(ElderlyExamRecords::digitCode(c.dentureType)));
    if (c.advise)
        set.add(QStringLiteral("Advise"), tick(*c.advise));
    set.add(QStringLiteral("Budget"), text(c.budget));
    set.add(QStringLiteral("ImpressionDate"), storedDate(c.impressionDate));
    set.add(QStringLiteral("InsertDate"), storedDate(c.insertDate));
    set.add(QStringLiteral("DentistInsertCode"), text(c.dentistInsertCode));
    set.add(QStringLiteral("DentistInsertName"), text(c.dentistInsertName));
    // Left out, the two columns of the place of insertion keep what is stored; a correction by the
    // office relies on this.
    if (withServiceUnit) {
        set.add(QStringLiteral("Cup_CodeInsert"), text(c.cupCodeInsert));
        set.add(QStringLiteral("ClinicNameInsert"), text(c.clinicNameInsert));
    }
    set.add(QStringLiteral("RecordDate"), storedDate(c.recordDate));
    return set;
}

// The chart's columns as a save or correction writes them: who, where and
// when, then the 96 codes in walking order.
Columns chartColumns(const DentureCase& c, const DentureChart& chart, const DentureRecords::Stamp& stamp,
                     bool withUnit, bool withRecorder = true)
{
    // The two switches drop the unit and the recorder with the day of recording. PID and ExamDate
    // are always written and repeat the case's, so a corrected examination day reaches both
    // tables.
    Columns set;
    set.add(QStringLiteral("PID"), text(c.pid));
    set.add(QStringLiteral("ExamDate"), storedDate(c.examDate));
    if (withRecorder)
        set.add(QStringLiteral("UserName"), stamp.recorderName);
    if (withUnit)
        set.add(QStringLiteral("Cup_Code"), text(stamp.cupCode));
    if (withRecorder)
        set.add(QStringLiteral("RecordDate"), storedDate(stamp.today));
    // 32 teeth with three codes each, starting with 18C, 18R and 18P. A code never set goes in as
    // empty, so writing the full list replaces the whole stored chart.
    for (int tooth : DentureChart::teeth())
        for (auto family : {DentureChart::Family::Root, DentureChart::Family::Crown, DentureChart::Family::Perio})
            set.add(DentureChart::column(tooth, family), text(chart.code(tooth, family)));
    return set;
}

// Should several rows be live, the lowest rowid wins, by the same condition and order as in
// liveCase, so that a correction meets the row that was read for the screen.
std::optional<QVariant> liveCaseRow(const QSqlDatabase& conn, const QString& pid)
{
    return Db::scalar(conn,
                      QStringLiteral("SELECT rowid FROM GeneralHistoryInsert WHERE PID = ? AND FlagDelete = '1' "
                                     "ORDER BY rowid LIMIT 1"),
                      {pid});
}

// Passes over rows that are not live, unlike chartRow, so that a removal deletes or reports a live
// chart only.
std::optional<QVariant> liveChartRow(const QSqlDatabase& conn, const QString& pid)
{
    return Db::scalar(conn,
                      QStringLiteral("SELECT rowid FROM ToothExamination WHERE PID = ? AND FlagDelete = '1' "
                                     "ORDER BY rowid LIMIT 1"),
                      {pid});
}

// The chart row of an ID whatever its FlagDelete: one per person.
std::optional<QVariant> chartRow(const QSqlDatabase& conn, const QString& pid)
{
    // Saves and corrections look here, without the FlagDelete condition, because an insert beside
    // a row that is not live would give the person a second chart.
    return Db::scalar(conn, QStringLiteral("SELECT rowid FROM ToothExamination WHERE PID = ? ORDER BY rowid LIMIT 1"),
                      {pid});
}

// The rowid has to come from a look-up in the same transaction: first() needs a row to be there,
// and an empty result is not handled.
QSqlRecord storedRow(const QSqlDatabase& conn, const char* table, const QVariant& rowid)
{
    return Db::rows(conn, QStringLiteral("SELECT * FROM %1 WHERE rowid = ?").arg(QLatin1String(table)), {rowid}).first();
}

// Who corrected or withdrew at the office: never nobody.
QVariant officeSigner(const DentureRecords::Stamp& stamp)
{
    // A name made of blanks counts as missing, and the installation's corrector signs instead.
    if (!stamp.recorderName.toString().trimmed().isEmpty())
        return stamp.recorderName;
    return Installation::correctorName();
}

// The office's marks on a row it changed: the day and the union of the
// columns it changed so far.
void addOfficeMarks(Columns& set, const QSqlRecord& stored, const QStringList& changed, const QDate& today)
{
    // `stored` has to be the row as it was before the update, since the columns of earlier
    // corrections are taken from it. If the name was corrected first and the age is now, both stay
    // listed.
    set.add(QStringLiteral("OfficeEditDate"), storedDate(today));
    set.add(QStringLiteral("OfficeEditFields"),
            OfficeEditMarks::mergedFields(stored.value(QStringLiteral("OfficeEditFields")).toString(), changed));
}

// Null stays an invalid value here, apart from a stored empty text. The difference is lost on the
// way back, where text() writes both as empty.
QVariant readText(const QSqlRecord& row, const char* column)
{
    const QVariant v = row.value(QLatin1String(column));
    return v.isNull() ? QVariant() : QVariant(v.toString());
}

// Only the day is kept; a time stored with it is dropped, and a value that is no date reads as
// missing.
QVariant readDate(const QSqlRecord& row, const char* column)
{
    const QDateTime stamp = ThaiDate::fromStorage(row.value(QLatin1String(column)));
    return stamp.isValid() ? QVariant(stamp.date()) : QVariant();
}

// Anything but "1" or "0", Null included, is no answer. caseColumns then leaves the column out, so
// reading a row and correcting it does not turn an unanswered question into a no.
std::optional<bool> readTick(const QSqlRecord& row, const char* column)
{
    const QString v = row.value(QLatin1String(column)).toString();
    if (v == QLatin1String("1"))
        return true;
    if (v == QLatin1String("0"))
        return false;
    return std::nullopt;
}

} // namespace

// --- DentureChart ---

const std::array<int, 32>& DentureChart::teeth()
{
    // Tooth numbers have the quadrant as first digit and the place counted from the midline as
    // second. The walk takes each quadrant from 8 to 1. It sets the order of the written columns
    // only; index() places the codes in memory by a rule of its own.
    static const std::array<int, 32> order{
        18, 17, 16, 15, 14, 13, 12, 11, 28, 27, 26, 25, 24, 23, 22, 21,
        38, 37, 36, 35, 34, 33, 32, 31, 48, 47, 46, 45, 44, 43, 42, 41,
    };
    return order;
}

// 48 is quadrant 4, place 8 and passes; 19 fails on its place and 50 on its quadrant.
bool DentureChart::isTooth(int tooth)
{
    const int quadrant = tooth / 10;
    const int place = tooth % 10;
    return quadrant >= 1 && quadrant <= 4 && place >= 1 && place <= 8;
}

QString DentureChart::column(int tooth, Family family)
{
    if (!isTooth(tooth))
        throw std::invalid_argument("not a tooth of the chart");
    // The order has to follow the values of Family, which serve as the index: tooth 11 with Crown
    // gives "11R". The same names are used for writing and for reading.
    static const char letters[] = {'C', 'R', 'P'}; // root, crown, periodontal
    return QString::number(tooth) + QLatin1Char(letters[static_cast<int>(family)]);
}

int DentureChart::index(int tooth, Family family)
{
    if (!isTooth(tooth))
        throw std::invalid_argument("not a tooth of the chart");
    // Quadrants of eight teeth, three codes to a tooth: tooth 11 with Root gives 0, and tooth 48
    // with Perio gives (3 * 8 + 7) * 3 + 2 = 95, the last of the 96 places. The check above keeps
    // every other number out of the array.
    return ((tooth / 10 - 1) * 8 + (tooth % 10 - 1)) * 3 + static_cast<int>(family);
}

// A code never set is a null text in the array and is handed out as empty, so callers need not
// tell the two apart.
QString DentureChart::code(int tooth, Family family) const
{
    const QString& c = m_codes[index(tooth, family)];
    return c.isNull() ? QStringLiteral("") : c;
}

void DentureChart::setCode(int tooth, Family family, const QString& code)
{
    m_codes[index(tooth, family)] = code.isNull() ? QStringLiteral("") : code;
}

// --- DentureRecords ---

DentureRecords::Options DentureRecords::provincialCorrection()
{
    // Starts from the default options and changes four. marksOfficeVersion weighs most: it sends
    // correct() down the branch that writes changed columns only. With correctionMakesUnsent off,
    // a chart that add() rewrites keeps its ExportFlag too.
    Options options;
    options.correctionKeepsServiceUnit = true;
    options.newChartWithoutUnit = true;
    options.correctionMakesUnsent = false;
    options.marksOfficeVersion = true;
    return options;
}

// Reads the program-wide recorder and unit and today's date at the moment of the call. Take it
// anew for each save: one kept past midnight would date the record with the day before.
DentureRecords::Stamp DentureRecords::current()
{
    return {RecorderName, CupCode, Clock::today()};
}

// StoredWithoutChart counts as stored, since the case was committed and merely no chart row was
// there to correct.
bool DentureRecords::stored(Outcome outcome)
{
    return outcome == Outcome::Stored || outcome == Outcome::StoredChartRewritten ||
           outcome == Outcome::StoredWithoutChart;
}

DentureRecords::DentureRecords(Options options)
    : m_options(options)
{
}

std::optional<DentureCase> DentureRecords::liveCase(const QString& pid) const
{
    const auto found = Db::rows(db(),
                                QStringLiteral("SELECT * FROM GeneralHistoryInsert WHERE PID = ? AND FlagDelete = '1' "
                                               "ORDER BY rowid LIMIT 1"),
                                {pid});
    if (found.isEmpty())
        return std::nullopt;
    const QSqlRecord& row = found.first();
    DentureCase c;
    c.pid = row.value(QStringLiteral("PID")).toString();
    c.name = readText(row, "Name");
    // Any other letter, or none, leaves the gender unset, and a later correction then leaves Sex
    // as it is stored.
    const QString sex = row.value(QStringLiteral("Sex")).toString();
    if (sex == QLatin1String("M"))
        c.gender = 0;
    else if (sex == QLatin1String("F"))
        c.gender = 1;
    c.age = readText(row, "Age");
    // BirthDate is read here but is not among caseColumns, so correct() leaves it as stored; the
    // same holds for BookNumber and ReceiveDate below.
    c.birthDate = readDate(row, "BirthDate");
    c.examDate = readDate(row, "ExamDate");
    c.disease = readText(row, "Disease");
    c.addressNo = readText(row, "AddressNo");
    c.moo = readText(row, "Moo");
    c.soi = readText(row, "Soi");
    c.road = readText(row, "Road");
    c.amphur = readText(row, "Amphur");
    c.tambon = readText(row, "Tambon");
    c.province = readText(row, "Province");
    c.postCode = readText(row, "PostCode");
    c.dentistName = readText(row, "DentistName");
    c.dentistCode = readText(row, "DentistCode");
    c.dentureStatusUpper = readText(row, "DentureStatusUpper");
    c.dentureStatusLower = readText(row, "DentureStatusLower");
    c.dentureDuration = readText(row, "DentureDuration");
    c.dentureNeedUpper = readText(row, "DentureNeedUpper");
    c.dentureNeedLower = readText(row, "DentureNeedLower");
    c.scaling = readTick(row, "Scaling");
    c.filling = readText(row, "Filling");
    c.extraction = readText(row, "Extraction");
    c.oralSurgery = readTick(row, "OralSurgery");
    c.dentureType = ElderlyExamRecords::ticksOf(row.value(QStringLiteral("DentureType")).toString());
    c.advise = readTick(row, "Advise");
    c.budget = readText(row, "Budget");
    c.impressionDate = readDate(row, "ImpressionDate");
    c.insertDate = readDate(row, "InsertDate");
    c.dentistInsertCode = readText(row, "DentistInsertCode");
    c.dentistInsertName = readText(row, "DentistInsertName");
    c.cupCodeInsert = readText(row, "Cup_CodeInsert");
    c.clinicNameInsert = readText(row, "ClinicNameInsert");
    c.recordDate = readDate(row, "RecordDate");
    // Only "9" means inserted; Null, the empty text and any other value read as false.
    c.inserted = row.value(QStringLiteral("Insert")).toString() == QLatin1String("9");
    c.refundType = ElderlyExamRecords::ticksOf(row.value(QStringLiteral("RefundType")).toString());
    c.bookNumber = readText(row, "BookNumber");
    c.receiveDate = readDate(row, "ReceiveDate");
    return c;
}

std::optional<DentureChart> DentureRecords::liveChart(const QString& pid) const
{
    const auto found = Db::rows(db(),
                                QStringLiteral("SELECT * FROM ToothExamination WHERE PID = ? AND FlagDelete = '1' "
                                               "ORDER BY rowid LIMIT 1"),
                                {pid});
    if (found.isEmpty())
        return std::nullopt;
    const QSqlRecord& row = found.first();
    DentureChart chart;
    // Columns are fetched by name, so their order in the table does not matter. A Null code turns
    // into the empty text in setCode.
    for (int tooth : DentureChart::teeth())
        for (auto family : {DentureChart::Family::Root, DentureChart::Family::Crown, DentureChart::Family::Perio})
            chart.setCode(tooth, family, row.value(DentureChart::column(tooth, family)).toString());
    return chart;
}

// Refuses a second live fitting for the same PID; a withdrawn one does not stand in the way, and
// the new row is inserted beside it. The chart differs: a person has one, which is overwritten if
// it exists and inserted otherwise. The outcome tells the caller which of the two happened.
DentureRecords::Outcome DentureRecords::add(const DentureCase& denture, const DentureChart& chart,
                                            const Stamp& stamp) const
{
    const QSqlDatabase conn = db();
    // Opened before the check, so that the look-up, the case and its chart belong to one
    // transaction.
    Db::Transaction transaction(conn);
    if (liveCaseRow(conn, denture.pid))
        return Outcome::RefusedLiveCaseExists;

    Columns row = caseColumns(denture, true);
    row.add(QStringLiteral("RefundType"), text(ElderlyExamRecords::digitCode(denture.refundType)));
    // An insert may leave the column out when nothing was inserted; a correction has to write the
    // empty text instead, to take back an earlier "9".
    if (denture.inserted)
        row.add(QStringLiteral("Insert"), QStringLiteral("9"));
    row.insert(conn, "GeneralHistoryInsert");

    Outcome outcome = Outcome::Stored;
    if (const auto existing = chartRow(conn, denture.pid)) {
        // The rewritten chart takes the unit and the recorder of this save, whatever
        // newChartWithoutUnit says; that option governs the insert below only.
        Columns rewritten = chartColumns(denture, chart, stamp, true);
        // A count of 0 marks the chart as not yet sent in its new form, even if the old form went
        // out before.
        if (m_options.correctionMakesUnsent)
            rewritten.add(QStringLiteral("ExportFlag"), 0);
        rewritten.update(conn, "ToothExamination", *existing);
        outcome = Outcome::StoredChartRewritten;
    } else {
        chartColumns(denture, chart, stamp, !m_options.newChartWithoutUnit).insert(conn, "ToothExamination");
    }
    transaction.commit();
    return outcome;
}

// Corrects the live case and then the chart, each in its own table and within one transaction.
// `shown` is what the window displayed before the user's changes and matters to the office's
// branch only; without it the office compares every column with the stored row. No chart is
// created here.
DentureRecords::Outcome DentureRecords::correct(const DentureCase& denture, const DentureChart& chart,
                                                const Stamp& stamp, const Shown* shown) const
{
    const QSqlDatabase conn = db();
    Db::Transaction transaction(conn);
    const auto live = liveCaseRow(conn, denture.pid);
    if (!live)
        return Outcome::RefusedNoLiveCase;
    const bool office = m_options.marksOfficeVersion;

    // Builds both the new and the shown case, so that the two lists are made by the same rules and
    // a difference between them comes from the values.
    const auto correctedCase = [this](const DentureCase& c) {
        Columns row = caseColumns(c, !m_options.correctionKeepsServiceUnit);
        row.add(QStringLiteral("RefundType"), text(ElderlyExamRecords::digitCode(c.refundType)));
        row.add(QStringLiteral("Insert"), c.inserted ? QStringLiteral("9") : QStringLiteral(""));
        return row;
    };
    Columns row = correctedCase(denture);
    if (office) {
        // The office writes what its user changed on screen and nothing
        // the window merely showed, and marks only a row whose values it
        // changed, recording which columns, so that the unit's later
        // version of the other columns still comes through.
        if (shown)
            row = changedSince(row, correctedCase(shown->denture));
        const QSqlRecord stored = storedRow(conn, "GeneralHistoryInsert", *live);
        // Taken before the marks are added, because edit day and signer would themselves count as
        // changes. If the user turns 65 into 66 and the row already holds 66, the list is empty
        // and the row stays unmarked.
        const QStringList changed = OfficeEditMarks::changedColumns(stored, row.names, row.values);
        if (!changed.isEmpty()) {
            row.add(QStringLiteral("FlagEdit"), StoredMarks::FlagEdit::pending());
            row.add(QStringLiteral("EditPerson"), officeSigner(stamp));
            row.add(QStringLiteral("EditDate"), storedDate(stamp.today));
            addOfficeMarks(row, stored, changed, stamp.today);
            row.update(conn, "GeneralHistoryInsert", *live);
        }
    } else {
        // A unit's correction writes and marks the row even if no value differs, and signs with
        // the recorder's name as given, without officeSigner.
        row.add(QStringLiteral("FlagEdit"), StoredMarks::FlagEdit::pending());
        row.add(QStringLiteral("EditPerson"), stamp.recorderName);
        row.add(QStringLiteral("EditDate"), storedDate(stamp.today));
        // A correction after a send goes out again, inserted or not.
        if (m_options.correctionMakesUnsent)
            row.add(QStringLiteral("ExportFlag"), 0);
        row.update(conn, "GeneralHistoryInsert", *live);
    }

    // Stands unless a chart row is found below; the case counts as corrected either way.
    Outcome outcome = Outcome::StoredWithoutChart;
    if (const auto existing = chartRow(conn, denture.pid)) {
        if (office) {
            // The chart keeps the unit and the recorder who examined; the
            // office's correction waits for its next national send, as the
            // fitting's does.
            Columns corrected = chartColumns(denture, chart, stamp, false, false);
            if (shown)
                corrected = changedSince(corrected, chartColumns(shown->denture, shown->chart, stamp, false, false));
            const QSqlRecord stored = storedRow(conn, "ToothExamination", *existing);
            // The chart is judged apart from the case: a changed tooth code marks this row alone,
            // a changed name the case alone, while a changed examination day marks both.
            const QStringList changed = OfficeEditMarks::changedColumns(stored, corrected.names, corrected.values);
            if (!changed.isEmpty()) {
                corrected.add(QStringLiteral("FlagEdit"), StoredMarks::FlagEdit::pending());
                corrected.add(QStringLiteral("EditDate"), storedDate(stamp.today));
                addOfficeMarks(corrected, stored, changed, stamp.today);
                corrected.update(conn, "ToothExamination", *existing);
            }
        } else {
            // Here the chart takes the unit, the recorder and the recording day from the stamp,
            // and all 96 codes are written.
            Columns corrected = chartColumns(denture, chart, stamp, true);
            if (m_options.correctionMakesUnsent)
                corrected.add(QStringLiteral("ExportFlag"), 0);
            corrected.update(conn, "ToothExamination", *existing);
        }
        // Also the outcome when the office's comparison found nothing to write: it tells that a
        // chart exists, not that a row was changed.
        outcome = Outcome::Stored;
    }
    transaction.commit();
    return outcome;
}

// Foretells what remove() would do, without writing, by the same look-ups and the same test. A
// change to the rules there has to be made here too, or the answer given beforehand no longer fits
// the deed.
DentureRecords::Removal DentureRecords::removable(const QString& pid) const
{
    const QSqlDatabase conn = db();
    Removal found;
    if (const auto live = liveCaseRow(conn, pid)) {
        found.liveCase = true;
        found.sent = wasSent(conn, "GeneralHistoryInsert", *live);
    }
    if (const auto chart = liveChartRow(conn, pid)) {
        // A sent chart would stay and an unsent one would be deleted, so liveChart and chartKept
        // are never both true.
        found.chartKept = wasSent(conn, "ToothExamination", *chart);
        found.liveChart = !found.chartKept;
    }
    return found;
}

bool DentureRecords::wasSent(const QSqlDatabase& conn, const char* table, const QVariant& rowid)
{
    // A correction after a send, or the reset for sending everything anew,
    // puts the count back to 0; the day of the send stays, and the office
    // still holds the record.
    const auto sent = Db::scalar(
        conn,
        QStringLiteral("SELECT ExportFlag > 0 OR coalesce(ExportDate, '') <> '' FROM %1 WHERE rowid = ?").arg(QLatin1String(table)),
        {rowid});
    // A count of 0 with a day of sending gives 1, so sent. A Null count without such a day makes
    // the whole expression Null, which reads as 0, so not sent.
    return sent && sent->toLongLong() != 0;
}

// Case and chart are judged separately, each by its own sending: a sent case with an unsent chart
// is kept as withdrawn while the chart is deleted. If no live row of either kind exists, nothing
// is written and no flag is set.
DentureRecords::Removal DentureRecords::remove(const QString& pid, const Stamp& stamp) const
{
    const QSqlDatabase conn = db();
    Db::Transaction transaction(conn);
    Removal removed;
    if (const auto live = liveCaseRow(conn, pid)) {
        removed.liveCase = true;
        removed.sent = wasSent(conn, "GeneralHistoryInsert", *live);
        if (removed.sent)
            // The office holds the fitting: the row stays, withdrawn and
            // unsent, so that the next F2 tells the office to withdraw it.
            Db::exec(conn,
                     QStringLiteral("UPDATE GeneralHistoryInsert SET FlagDelete = ?, DeletePerson = ?, "
                                    "DeleteDate = ?, ExportFlag = 0 WHERE rowid = ?"),
                     {StoredMarks::FlagDelete::withdrawn(), stamp.recorderName, storedDate(stamp.today), *live});
        else
            Db::exec(conn, QStringLiteral("DELETE FROM GeneralHistoryInsert WHERE rowid = ?"), {*live});
    }
    if (const auto chart = liveChartRow(conn, pid)) {
        // A chart that was sent stays untouched and live, even when its case goes; add() will
        // overwrite it at the next fitting.
        removed.chartKept = wasSent(conn, "ToothExamination", *chart);
        if (!removed.chartKept) {
            Db::exec(conn, QStringLiteral("DELETE FROM ToothExamination WHERE rowid = ?"), {*chart});
            removed.liveChart = true;
        }
    }
    transaction.commit();
    return removed;
}

// The office's way to end a fitting: unlike remove() it never deletes the row, does not ask
// whether it was sent and leaves both ExportFlag and the chart alone. False means that no live
// fitting was found and nothing was written.
bool DentureRecords::withdraw(const QString& pid, const Stamp& stamp) const
{
    const QSqlDatabase conn = db();
    Db::Transaction transaction(conn);
    const auto live = liveCaseRow(conn, pid);
    if (!live)
        return false;
    // Read before the update replaces the list of office-changed columns: FlagDelete joins those
    // already there, so an earlier correction of the name stays on record beside the withdrawal.
    const QSqlRecord stored = storedRow(conn, "GeneralHistoryInsert", *live);
    // A fitting already passed on is pending again; one never passed on
    // keeps its mark. The next national F2 carries the withdrawal where the
    // nation holds the fitting (NationalHeld).
    Db::exec(conn,
             QStringLiteral("UPDATE GeneralHistoryInsert SET FlagDelete = ?, DeletePerson = ?, DeleteDate = ?, "
                            "OfficeEditDate = ?, OfficeEditFields = ?, "
                            "FlagEdit = CASE WHEN FlagEdit IS NULL OR FlagEdit = '' THEN FlagEdit ELSE ? END "
                            "WHERE rowid = ?"),
             {StoredMarks::FlagDelete::withdrawn(), officeSigner(stamp), storedDate(stamp.today), storedDate(stamp.today),
              OfficeEditMarks::mergedFields(stored.value(QStringLiteral("OfficeEditFields")).toString(),
                                            {QStringLiteral("FlagDelete")}),
              StoredMarks::FlagEdit::pending(), *live});
    transaction.commit();
    return true;
}
