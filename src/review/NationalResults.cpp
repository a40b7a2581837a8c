/*
 * Counts records per province and stores the totals, with the percentages worked out from them, in
 * TargetByDetail. The passes of a fixed table run in order inside one transaction: each groups its
 * counts by province, finds the province's rows, writes the total and, where the pass has one,
 * reads the row back to work out its progress. A separate read lists the rows whose targets are
 * empty or 0, and its lines are then wrapped in the text shown to the user.
 */
#include "review/NationalResults.h"

#include "platform/Database.h"

#include <QSqlQuery>
#include <QSqlRecord>

#include <optional>

namespace review {

namespace {

// One counting query with the columns it feeds. The order of kPasses matters: ExamProgress adds
// TotalP1 and TotalP3, so the pass that writes TotalP1 has to come before the one that works out
// ExamProgress.
struct Pass {
    const char* grouped;  // Province_Name, Total per province
    const char* total;    // the column the count goes to
    const char* progress; // the column worked out afterwards, or null
};

// Rows of units missing from CupDetail belong to no province.
const Pass kPasses[] = {
    {"SELECT c.Province_Name, count(*) FROM GeneralHistory g JOIN CupDetail c ON g.Cup_Code = c.Cup_Code "
     "WHERE g.SchoolClass = '1' GROUP BY c.Province_Name",
     "TotalP1", nullptr},
    {"SELECT c.Province_Name, count(*) FROM GeneralHistory g JOIN CupDetail c ON g.Cup_Code = c.Cup_Code "
     "WHERE g.SchoolClass = '3' GROUP BY c.Province_Name",
     "TotalP3", "ExamProgress"},
    {"SELECT c.Province_Name, sum(s.Total) FROM SumCaseOfViviroz s JOIN CupDetail c ON s.Cup_Code = c.Cup_Code "
     "GROUP BY c.Province_Name",
     "TotalVivirozByCase", "VivirozProgressByCase"},
    {"SELECT c.Province_Name, count(v.PatientPID) FROM VivirozHistory v JOIN CupDetail c ON v.Cup_Code = c.Cup_Code "
     "GROUP BY c.Province_Name",
     "TotalViviroz", "VivirozProgress"},
};

std::optional<double> number(const QVariant& v)
{
    if (v.isNull())
        return std::nullopt;
    return v.toDouble();
}

// value x 100 / reference; empty when an operand is empty or the reference 0.
QVariant percentOf(std::optional<double> value, std::optional<double> reference)
{
    // The reference is tested for 0 before the division; an empty QVariant is stored as Null.
    if (!value || !reference || *reference == 0)
        return QVariant();
    return *value * 100.0 / *reference;
}

// Works on a row read after its new total was written. A column other than the two tested here
// falls through to the VivirozTarget figure.
QVariant progress(const QString& column, const QSqlQuery& row)
{
    const auto v = [&](const char* name) { return number(row.value(QLatin1String(name))); };
    if (column == QLatin1String("ExamProgress")) {
        const auto p1 = v("TotalP1");
        const auto p3 = v("TotalP3");
        // Both grades must be present. With TotalP1 120, TotalP3 80 and SumExam 400 the result is
        // 200 x 100 / 400 = 50.
        return percentOf(p1 && p3 ? std::optional<double>(*p1 + *p3) : std::nullopt, v("SumExam"));
    }
    if (column == QLatin1String("VivirozProgressByCase")) {
        const auto p1 = v("P1");
        // The reference is half of P1: with P1 200 and 50 cases, 50 x 100 / 100 = 50. The division
        // by 2.0 keeps the half of an odd P1.
        return percentOf(v("TotalVivirozByCase"), p1 ? std::optional<double>(*p1 / 2.0) : std::nullopt);
    }
    return percentOf(v("TotalViviroz"), v("VivirozTarget"));
}

} // namespace

NationalResults::Outcome NationalResults::run(const QSqlDatabase& db)
{
    Outcome out;
    Db::Transaction tx(db);
    for (const Pass& pass : kPasses) {
        QList<std::pair<QVariant, QVariant>> counts;
        {
            // The counts are copied out so that the grouped query has ended before the updates
            // start.
            QSqlQuery q = Db::exec(db, QLatin1String(pass.grouped));
            while (q.next())
                counts.append({q.value(0), q.value(1)});
        }
        for (const auto& [province, total] : counts) {
            // Every row of the province's name, each by its own identity.
            QList<qint64> ids;
            {
                QSqlQuery q = Db::exec(db, QStringLiteral("SELECT rowid FROM TargetByDetail WHERE Province = ?"), {province});
                while (q.next())
                    ids.append(q.value(0).toLongLong());
            }
            // A Null province name also lands here, since = matches no row with Null; it is listed
            // as an empty text. The list is shared by the passes, hence the test for a name
            // already in it.
            if (ids.isEmpty()) {
                const QString name = province.toString();
                if (!out.skipped.contains(name))
                    out.skipped.append(name);
                continue;
            }
            for (qint64 id : ids) {
                // A column name cannot be bound as a parameter, so it is put into the text; it
                // comes only from the constants in kPasses.
                Db::exec(db, QStringLiteral("UPDATE TargetByDetail SET %1 = ? WHERE rowid = ?").arg(QLatin1String(pass.total)),
                         {total, id});
                if (!pass.progress)
                    continue;
                // Read back inside the same transaction, so the row shows the total just written
                // and those of the earlier passes.
                QSqlQuery row = Db::exec(db, QStringLiteral("SELECT * FROM TargetByDetail WHERE rowid = ?"), {id});
                row.next();
                const QVariant value = progress(QLatin1String(pass.progress), row);
                // Ends the read of this row before the same row is updated.
                row.finish();
                Db::exec(db, QStringLiteral("UPDATE TargetByDetail SET %1 = ? WHERE rowid = ?").arg(QLatin1String(pass.progress)),
                         {value, id});
            }
        }
    }
    tx.commit();
    return out;
}

QStringList NationalResults::missingTargets(const QSqlDatabase& db)
{
    struct Target {
        const char* column;
        const char* says;
    };
    static const Target targets[] = {
        {"SumExam", "ไม่มีเป้าหมายการตรวจ (SumExam) จึงไม่มีผลการตรวจ (%)"},
        {"P1", "ไม่มีจำนวนนักเรียน ป.1 (P1) จึงไม่มีผลการเคลือบรายคน (%)"},
        {"VivirozTarget", "ไม่มีเป้าหมายการเคลือบ (VivirozTarget) จึงไม่มีผลการเคลือบรายซี่ (%)"},
    };
    QStringList lines;
    const auto rows = Db::rows(db, QStringLiteral("SELECT Province, SumExam, P1, VivirozTarget FROM TargetByDetail "
                                                  "ORDER BY Province COLLATE THAI, rowid"));
    for (const QSqlRecord& r : rows) {
        QStringList missing;
        // The targets stand in the order of the select list, after Province: targets[i] describes
        // column i + 1, so the two must be changed together.
        for (int i = 0; i < 3; ++i)
            if (r.value(i + 1).isNull() || r.value(i + 1).toDouble() == 0)
                missing << QString::fromUtf8(targets[i].says);
        if (!missing.isEmpty())
            lines << QStringLiteral("- ") + r.value(0).toString() + QStringLiteral(": ") + missing.join(QStringLiteral(", "));
    }
    return lines;
}

QString NationalResults::missingTargetsMessage(const QStringList& lines)
{
    return QStringLiteral("ร้อยละความก้าวหน้าบางรายการคำนวณไม่ได้ เพราะยังไม่มีเป้าหมายของจังหวัดในตาราง TargetByDetail "
                          "(เป้าหมายได้รับจาก Olvane และโปรแกรมนี้ไม่มีหน้าจอบันทึกเป้าหมายระดับจังหวัด):\r\n")
        + lines.join(QStringLiteral("\r\n"));
}

} // namespace review
