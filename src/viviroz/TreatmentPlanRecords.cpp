/*
 * Stores a child's treatment plan in Filling_History, one row per planned tooth or service, reads
 * it back and deletes single teeth. A save checks for a live pupil, then walks the teeth and then
 * the services in fixed orders, testing each for a duplicate before inserting it. storedPlan folds
 * the rows back into sets, using the same column names and tooth lists as the save. Values are
 * bound, while column names are joined into the SQL from the fixed texts of the helper functions.
 */
#include "viviroz/TreatmentPlanRecords.h"

#include "platform/Database.h"
#include "platform/ThaiDate.h"
#include "shell/ProgramState.h"

#include <QSqlRecord>

// The SQL text here reads live rows as FlagDelete = '1' (StoredMarks::FlagDelete::live).

namespace {

// A service counts as already on record when a row plans it (scaling) or
// when one was given (the others, which may be planned again until then).
QString duplicateTestColumn(TreatmentPlanRecords::Service service)
{
    using S = TreatmentPlanRecords::Service;
    switch (service) {
    // Scaling tests the column that its own insert sets to '1', so one planned scaling blocks the
    // next. The other services test a _History column that save does not fill, so planning them
    // does not block them.
    case S::Scaling:
        return QStringLiteral("Scaling");
    case S::TopicalFluoride:
        return QStringLiteral("TopicalFluoride_History");
    case S::OHI:
        return QStringLiteral("OHI_History");
    case S::Food:
        return QStringLiteral("Food_History");
    case S::CleanTooth:
        return QStringLiteral("CleanTooth_History");
    }
    return QString();
}

QList<int> buildOrder(std::initializer_list<int> quadrants)
{
    QList<int> out;
    for (int q : quadrants) {
        // Primary quadrants, 5 and up, have five teeth and the permanent ones eight: quadrant 5
        // gives 55 to 51, quadrant 1 gives 18 to 11.
        const int top = q >= 5 ? 5 : 8;
        for (int p = top; p >= 1; --p)
            out.append(q * 10 + p);
    }
    return out;
}

} // namespace

TreatmentPlanRecords::TreatmentPlanRecords() = default;

TreatmentPlanRecords::TreatmentPlanRecords(const QSqlDatabase& db)
    : m_db(db)
{
}

QSqlDatabase TreatmentPlanRecords::connection() const
{
    // A database given to the constructor wins; otherwise the shared connection is looked up
    // afresh on each call.
    return m_db ? *m_db : Db::connection(SystemConfigConnection);
}

const QList<int>& TreatmentPlanRecords::checkOrder()
{
    // Primary teeth come first, unlike in ToothChart::planTeeth. This order decides both the order
    // of the inserts and that of the reported duplicates.
    static const QList<int> order = buildOrder({5, 6, 7, 8, 1, 2, 3, 4});
    return order;
}

const QList<int>& TreatmentPlanRecords::pulpCheckOrder()
{
    static const QList<int> order = buildOrder({5, 6, 7, 8});
    return order;
}

QString TreatmentPlanRecords::toothColumn(Kind kind)
{
    switch (kind) {
    case Kind::Filling:
        return QStringLiteral("ToothNumber_Filling");
    case Kind::Extraction:
        return QStringLiteral("ToothNumber_Extraction");
    case Kind::Pulp:
        return QStringLiteral("ToothNumber_PulpTreatment");
    }
    return QString();
}

const QList<TreatmentPlanRecords::Service>& TreatmentPlanRecords::serviceOrder()
{
    static const QList<Service> order = {Service::Scaling, Service::TopicalFluoride, Service::OHI, Service::Food,
                                         Service::CleanTooth};
    return order;
}

QString TreatmentPlanRecords::serviceColumn(Service service)
{
    switch (service) {
    case Service::Scaling:
        return QStringLiteral("Scaling");
    case Service::TopicalFluoride:
        return QStringLiteral("TopicalFluoride");
    case Service::OHI:
        return QStringLiteral("OHI");
    case Service::Food:
        return QStringLiteral("Food");
    case Service::CleanTooth:
        return QStringLiteral("CleanTooth");
    }
    return QString();
}

bool TreatmentPlanRecords::hasLivePupil(const QSqlDatabase& db, const QString& pid)
{
    return Db::exists(db, QStringLiteral("SELECT 1 FROM GeneralHistory WHERE PID = ? AND FlagDelete = '1'"), {pid});
}

TreatmentPlanRecords::SaveResult TreatmentPlanRecords::save(const Plan& plan) const
{
    const QSqlDatabase db = connection();
    const QString operateDate = ThaiDate::toStorage(plan.operateDate);
    SaveResult result;

    Db::Transaction tx(db);
    if (!hasLivePupil(db, plan.pid)) {
        // Returns before the first insert, so an unknown or deleted pupil gets no plan rows.
        result.noPupil = true;
        return result;
    }
    // The teeth and order members are references: they point into the caller's plan and the static
    // lists, both of which outlive the loop, and nothing is copied.
    const struct {
        Kind kind;
        const std::set<int>& teeth;
        const QList<int>& order;
    } passes[] = {{Kind::Filling, plan.fillings, checkOrder()},
                  {Kind::Extraction, plan.extractions, checkOrder()},
                  {Kind::Pulp, plan.pulps, pulpCheckOrder()}};
    for (const auto& pass : passes) {
        const QString column = toothColumn(pass.kind);
        for (int tooth : pass.order) {
            // The loop runs over the order and not the chosen set, so a tooth missing from the
            // order is passed over without a report. A 16 among the pulps, for example, is neither
            // written nor listed as a duplicate.
            if (!pass.teeth.count(tooth))
                continue;
            const QString number = QString::number(tooth);
            // The test covers all of the child's rows whatever their year, school class or date,
            // so a tooth planned in an earlier year still counts as a duplicate for the same kind
            // of treatment. A filling and an extraction of one tooth sit in different columns and
            // do not clash.
            if (Db::exists(db,
                           QStringLiteral("SELECT 1 FROM Filling_History WHERE PID = ? AND ") + column
                               + QStringLiteral(" = ?"),
                           {plan.pid, number})) {
                // A duplicate tooth is noted and the pass goes on, so the remaining teeth are
                // still saved.
                result.duplicateTeeth.append({pass.kind, tooth});
                continue;
            }
            Db::exec(db,
                     QStringLiteral("INSERT INTO Filling_History (PID, ") + column
                         + QStringLiteral(", Cup_Code, SchoolClass, Operate_Date, Years) VALUES (?, ?, ?, ?, ?, ?)"),
                     {plan.pid, number, plan.cupCode, plan.schoolClass, operateDate, plan.years});
            ++result.added;
        }
    }

    for (Service service : serviceOrder()) {
        if (!plan.services.count(service))
            continue;
        if (Db::exists(db,
                       QStringLiteral("SELECT 1 FROM Filling_History WHERE PID = ? AND ") + duplicateTestColumn(service)
                           + QStringLiteral(" = '1'"),
                       {plan.pid})) {
            // Unlike a duplicate tooth, a duplicate service ends the loop. With Scaling, OHI and
            // Food chosen and OHI already given, Scaling is inserted, OHI is reported and Food is
            // not tried.
            result.duplicateService = service;
            break;
        }
        // The service column takes the literal '1' in fourth place, so the bound values run around
        // it: three before and two after. Their order differs from the tooth insert, where the
        // school class precedes the date.
        Db::exec(db,
                 QStringLiteral("INSERT INTO Filling_History (PID, Cup_Code, Operate_Date, ") + serviceColumn(service)
                     + QStringLiteral(", SchoolClass, Years) VALUES (?, ?, ?, '1', ?, ?)"),
                 {plan.pid, plan.cupCode, operateDate, plan.schoolClass, plan.years});
        ++result.added;
    }
    // Reached with duplicates too: the rows counted in added are kept even when the result also
    // names items that were refused.
    tx.commit();
    return result;
}

TreatmentPlanRecords::StoredPlan TreatmentPlanRecords::storedPlan(const QString& pid) const
{
    StoredPlan out;
    // The three tooth columns are read below by position, 0 to 2, so they must stay first and in
    // this order; the others are read by name.
    const auto rows = Db::rows(connection(),
                               QStringLiteral("SELECT ToothNumber_Filling, ToothNumber_Extraction, "
                                              "ToothNumber_PulpTreatment, Scaling, TopicalFluoride, OHI, Food, "
                                              "CleanTooth, CompleteCase FROM Filling_History WHERE PID = ? "
                                              "ORDER BY rowid"),
                               {pid});
    // Both iterators come from the same static list, as checkOrder returns a reference; with a
    // copy returned by each call they would not belong together.
    const std::set<int> teeth(checkOrder().begin(), checkOrder().end());
    const std::set<int> primary(pulpCheckOrder().begin(), pulpCheckOrder().end());
    // Only the exact decimal text of a tooth the tab carries counts, as the
    // display compares the stored text with each tooth's number.
    auto toothOf = [](const QVariant& v, const std::set<int>& known) {
        const QString text = v.toString();
        bool ok = false;
        const int tooth = text.toInt(&ok);
        // Turning the number back into text rejects forms such as "016", which parses as 16 but is
        // not the same text. NULL reads as empty text and fails to parse. Both give 0, which is no
        // tooth number, so the tests below skip them.
        return ok && known.count(tooth) && QString::number(tooth) == text ? tooth : 0;
    };
    const QString one = QStringLiteral("1");
    for (const QSqlRecord& r : rows) {
        if (int t = toothOf(r.value(0), teeth))
            out.fillings.insert(t);
        if (int t = toothOf(r.value(1), teeth))
            out.extractions.insert(t);
        // Checked against the primary teeth only, so a stored pulp treatment of 16 is left out
        // although a filling of 16 would count.
        if (int t = toothOf(r.value(2), primary))
            out.pulps.insert(t);
        for (Service service : serviceOrder())
            if (r.value(serviceColumn(service)).toString() == one)
                out.services.insert(service);
        // One row with the flag is enough to mark the whole case complete, and later rows never
        // reset it.
        if (r.value(QStringLiteral("CompleteCase")).toString() == one)
            out.completeCase = true;
    }
    return out;
}

int TreatmentPlanRecords::deleteTooth(const QString& pid, Kind kind, int tooth) const
{
    const QSqlDatabase db = connection();
    Db::Transaction tx(db);
    // Removes every row of the child that names this tooth for this kind, whatever its year or
    // date; the same tooth planned for another kind stays.
    const QSqlQuery q = Db::exec(db,
                                 QStringLiteral("DELETE FROM Filling_History WHERE PID = ? AND ") + toothColumn(kind)
                                     + QStringLiteral(" = ?"),
                                 {pid, QString::number(tooth)});
    // Gives 0 when no row matched; Qt reports -1 if the count cannot be determined.
    const int removed = q.numRowsAffected();
    tx.commit();
    return removed;
}
