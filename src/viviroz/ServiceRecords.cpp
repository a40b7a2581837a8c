/*
 * Reads and updates a pupil's plan rows in Filling_History: which planned items have been given,
 * the pulp text and the completion of the case. A row holds the planned item in one column and its
 * done mark in another. For teeth, scaling and fluoride the row with the lowest ID decides, and
 * saving marks that same row, so a saved item reads back as given. Writes run in a transaction and
 * count only once committed.
 */
#include "viviroz/ServiceRecords.h"

#include "platform/Database.h"
#include "platform/ThaiDate.h"
#include "shell/ProgramState.h"

#include <QSqlRecord>

namespace {

using Kind = ServiceRecords::Kind;
using Service = ServiceRecords::Service;

// Ends in an open AND, so a condition has to follow, and the pupil's ID is always the first value
// bound.
const QString kFirstRowOf = QStringLiteral("SELECT ID FROM Filling_History WHERE PID = ? AND ");

// Marks the first row (in the order the rows were stored) that matches a
// condition; a given item without its plan row changes nothing.
void markFirst(const QSqlDatabase& db, const QString& doneColumn, const QString& condition, const QVariantList& params)
{
    // For tooth 16 planned in rows 5 and 9, the inner query yields 5 and only that row is marked.
    // With no match it yields NULL, which equals no ID, so nothing changes. Column names cannot be
    // bound and are joined into the text; the values go in as parameters, pupil first.
    Db::exec(db,
             QStringLiteral("UPDATE Filling_History SET ") + doneColumn + QStringLiteral(" = '1' WHERE ID = (")
                 + kFirstRowOf + condition + QStringLiteral(" ORDER BY ID LIMIT 1)"),
             params);
}

} // namespace

ServiceRecords::ServiceRecords() = default;

ServiceRecords::ServiceRecords(const QSqlDatabase& db)
    : m_db(db)
{
}

QSqlDatabase ServiceRecords::connection() const
{
    // A database given to the constructor wins; otherwise the program's configured connection is
    // looked up at each call.
    return m_db ? *m_db : Db::connection(SystemConfigConnection);
}

// Compares against the ASCII digits because QChar::isDigit would also accept Thai ones, which
// would not match IDs stored in ASCII. Twelve digits or an inner space fail; no check digit is
// computed.
bool ServiceRecords::isPupilId(const QString& pid)
{
    if (pid.size() != 13)
        return false;
    for (QChar ch : pid)
        if (ch < QLatin1Char('0') || ch > QLatin1Char('9'))
            return false;
    return true;
}

// The done column for fillings bears the same name as the table itself.
QString ServiceRecords::doneColumn(Kind kind)
{
    switch (kind) {
    case Kind::Filling:
        return QStringLiteral("Filling_History");
    case Kind::Extraction:
        return QStringLiteral("Extraction_History");
    case Kind::Pulp:
        return QStringLiteral("Pulp_History");
    }
    return QString();
}

QString ServiceRecords::doneColumn(Service service)
{
    // shown() spells out Scaling_History and TopicalFluoride_History, so the names built here must
    // keep agreeing with it.
    return TreatmentPlanRecords::serviceColumn(service) + QStringLiteral("_History");
}

bool ServiceRecords::hasPlan(const QString& pid) const
{
    // A row that save() inserted for pulp text alone counts as well.
    return Db::exists(connection(), QStringLiteral("SELECT 1 FROM Filling_History WHERE PID = ?"), {pid});
}

ServiceRecords::Shown ServiceRecords::shown(const QString& pid) const
{
    const QSqlDatabase db = connection();
    Shown out;
    const QString one = QStringLiteral("1");
    const struct {
        Kind kind;
        std::map<int, bool>& teeth;
        const QList<int>& order;
    } passes[] = {{Kind::Filling, out.fillings, TreatmentPlanRecords::checkOrder()},
                  {Kind::Extraction, out.extractions, TreatmentPlanRecords::checkOrder()},
                  {Kind::Pulp, out.pulps, TreatmentPlanRecords::pulpCheckOrder()}};
    for (const auto& pass : passes) {
        // One query per kind fetches all of the pupil's rows, and the teeth are then matched in
        // memory.
        const QString toothColumn = TreatmentPlanRecords::toothColumn(pass.kind);
        // The first row of each tooth decides whether it was given.
        const auto rows = Db::rows(db,
                                   QStringLiteral("SELECT ") + toothColumn + QStringLiteral(", ") + doneColumn(pass.kind)
                                       + QStringLiteral(" FROM Filling_History WHERE PID = ? ORDER BY ID"),
                                   {pid});
        for (int tooth : pass.order) {
            const QString number = QString::number(tooth);
            for (const QSqlRecord& r : rows) {
                // Rows come in ID order and the search stops at the first match: if the first row
                // of tooth 16 is unmarked and a later one is marked, the tooth counts as not
                // given. A tooth without a row gets no entry, which means not planned.
                if (r.value(0).toString().compare(number, Qt::CaseInsensitive) == 0) {
                    pass.teeth[tooth] = r.value(1).toString() == one;
                    break;
                }
            }
        }
    }

    // No row leaves scaling unset, meaning not planned; false means planned but not yet given.
    if (const auto given = Db::rows(db,
                                    QStringLiteral("SELECT Scaling_History FROM Filling_History WHERE PID = ? "
                                                   "AND Scaling = '1' ORDER BY ID LIMIT 1"),
                                    {pid});
        !given.isEmpty())
        out.scaling = given.first().value(0).toString() == one;

    if (const auto given = Db::scalar(db,
                                      QStringLiteral("SELECT TopicalFluoride_History FROM Filling_History WHERE PID = ? "
                                                     "AND TopicalFluoride = '1' ORDER BY ID LIMIT 1"),
                                      {pid}))
        out.topicalFluorideGiven = given->toString() == one;

    // Blank texts are passed over, and so are NULL ones, since a comparison with NULL is not true.
    if (const auto text = Db::scalar(db,
                                     QStringLiteral("SELECT Pulp_Treatment FROM Filling_History WHERE PID = ? "
                                                    "AND trim(Pulp_Treatment) <> '' ORDER BY ID LIMIT 1"),
                                     {pid}))
        out.pulpText = text->toString();

    // For these services one planned row is enough, whichever it is, so no order is needed.
    for (Service service : {Service::TopicalFluoride, Service::OHI, Service::Food, Service::CleanTooth})
        if (Db::exists(db,
                       QStringLiteral("SELECT 1 FROM Filling_History WHERE PID = ? AND ")
                           + TreatmentPlanRecords::serviceColumn(service) + QStringLiteral(" = '1'"),
                       {pid}))
            out.services.insert(service);
    return out;
}

// Marks are only ever set, never taken back: an item missing from given keeps the mark it has.
ServiceRecords::SaveOutcome ServiceRecords::save(const QString& pid, const Given& given, const PulpRowStamp& stamp) const
{
    if (!isPupilId(pid))
        return SaveOutcome::NoPupil;
    const QSqlDatabase db = connection();
    // Opened before the pupil is looked up, so that check and the writes belong together.
    // Returning without commit stores nothing.
    Db::Transaction tx(db);
    if (!TreatmentPlanRecords::hasLivePupil(db, pid))
        return SaveOutcome::NoGeneralHistory;

    const struct {
        Kind kind;
        const std::set<int>& teeth;
        const QList<int>& order;
    } passes[] = {{Kind::Filling, given.fillings, TreatmentPlanRecords::checkOrder()},
                  {Kind::Extraction, given.extractions, TreatmentPlanRecords::checkOrder()},
                  {Kind::Pulp, given.pulps, TreatmentPlanRecords::pulpCheckOrder()}};
    // The order lists drive the loop, so a tooth in given that its list does not hold is ignored.
    for (const auto& pass : passes)
        for (int tooth : pass.order)
            if (pass.teeth.count(tooth))
                markFirst(db, doneColumn(pass.kind), TreatmentPlanRecords::toothColumn(pass.kind) + QStringLiteral(" = ?"),
                          {pid, QString::number(tooth)});

    if (given.scaling)
        markFirst(db, doneColumn(Service::Scaling), QStringLiteral("Scaling = '1'"), {pid});

    // A blank text leaves the stored one alone; it does not erase it.
    if (!given.pulpText.trimmed().isEmpty()) {
        // Finds the same row shown() takes the text from, so an edit replaces what was displayed.
        // Without such a row a new one is added, and only then is the stamp used.
        const auto row = Db::scalar(db, kFirstRowOf + QStringLiteral("trim(Pulp_Treatment) <> '' ORDER BY ID LIMIT 1"),
                                    {pid});
        if (row)
            Db::exec(db, QStringLiteral("UPDATE Filling_History SET Pulp_Treatment = ? WHERE ID = ?"),
                     {given.pulpText, *row});
        else
            Db::exec(db,
                     QStringLiteral("INSERT INTO Filling_History (PID, Cup_Code, SchoolClass, Operate_Date, Years, "
                                    "Pulp_Treatment) VALUES (?, ?, ?, ?, ?, ?)"),
                     {pid, stamp.cupCode, stamp.schoolClass, ThaiDate::toStorage(stamp.operateDate), stamp.years,
                      given.pulpText});
    }

    for (Service service : {Service::TopicalFluoride, Service::OHI, Service::Food, Service::CleanTooth})
        if (given.services.count(service))
            markFirst(db, doneColumn(service), TreatmentPlanRecords::serviceColumn(service) + QStringLiteral(" = '1'"),
                      {pid});
    tx.commit();
    return SaveOutcome::Saved;
}

// One sealed molar is enough, and a row of another grade does not count. The brackets make the
// numbers column names; bare, they would be plain numbers.
bool ServiceRecords::anySealedMolar(const QString& pid, const QString& schoolClass) const
{
    return Db::exists(connection(),
                      QStringLiteral("SELECT 1 FROM GeneralHistory WHERE PID = ? AND SchoolClass = ? AND "
                                     "([16] = '2' OR [26] = '2' OR [36] = '2' OR [46] = '2' OR [17] = '2' "
                                     "OR [27] = '2' OR [37] = '2' OR [47] = '2')"),
                      {pid, schoolClass});
}

// Stamps the rows whether or not their items were given, so the caller must check that first. A
// second call replaces the date, and a pupil without rows gives 0.
int ServiceRecords::completeCase(const QString& pid, const QDate& date) const
{
    const QSqlDatabase db = connection();
    Db::Transaction tx(db);
    const QSqlQuery q = Db::exec(db,
                                 QStringLiteral("UPDATE Filling_History SET CompleteCase = '1', CompleteDate = ? "
                                                "WHERE PID = ?"),
                                 {ThaiDate::toStorage(date), pid});
    const int stamped = q.numRowsAffected();
    tx.commit();
    return stamped;
}
