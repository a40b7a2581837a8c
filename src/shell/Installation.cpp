/*
 * Keeps the InitialSetup row in the system configuration database and answers questions drawn from
 * it. read() and save() both take the row with the lowest rowid, so the row that save() overwrites
 * is the one read() returns. Nothing is cached: isProvincialOffice() queries at each call, and
 * correctorName() does so when nobody is logged in.
 */
#include "shell/Installation.h"

#include "platform/Database.h"
#include "shell/ProgramState.h"

namespace Installation {

std::optional<Row> read()
{
    const auto rows = Db::rows(Db::connection(SystemConfigConnection),
                               QStringLiteral("SELECT Province_Code, Cup_Code, Cup_Name, ComputerNumber, "
                                              "Province_Name, UserName, UserNo FROM InitialSetup "
                                              "ORDER BY rowid LIMIT 1"));
    if (rows.isEmpty())
        return std::nullopt;
    const auto& r = rows.first();
    return Row{r.value(0).toString(), r.value(1).toString(), r.value(2).toString(), r.value(3).toString(),
               r.value(4).toString(), r.value(5).toString(), r.value(6).toString()};
}

bool isOfficeCode(const QString& cupCode)
{
    // Case counts: a code "1234X" is an office, while "1234x" and an empty code are not.
    return cupCode.endsWith(QLatin1Char('X'));
}

bool isProvincialOffice()
{
    const auto row = read();
    return row && isOfficeCode(row->Cup_Code);
}

QString correctorName()
{
    // The trimmed copy serves the test alone: a name of blanks counts as no login, and a real name
    // is returned untrimmed.
    const QString logged = RecorderName.toString().trimmed();
    if (!logged.isEmpty())
        return RecorderName.toString();
    const auto row = read();
    return row ? row->UserName : QString();
}

QString mainCaption(const Row& row)
{
    return QStringLiteral("โปรแกรมบันทึกข้อมูลโครงการYorvent สำหรับ CUP ") + row.Cup_Name
        + QStringLiteral(" จังหวัด") + row.Province_Name;
}

QList<Province> provinces()
{
    QList<Province> list;
    try {
        // Grouping folds a province's many units into one entry, but a code stored with two
        // spellings of its name gives two.
        const auto rows = Db::rows(Db::connection(SystemConfigConnection),
                                   QStringLiteral("SELECT Province_Code, Province_Name FROM CupDetail "
                                                  "GROUP BY Province_Code, Province_Name ORDER BY Province_Name COLLATE THAI"));
        for (const auto& r : rows)
            list.append(Province{r.value(0).toString(), r.value(1).toString()});
    } catch (const Db::Error&) {
        // The set-up then stops at its "choose a province" message.
    }
    return list;
}

bool save(const Row& row)
{
    QSqlDatabase db = Db::connection(SystemConfigConnection);
    Db::Transaction tx(db);
    // The order matches the placeholders of both statements; the UPDATE takes the rowid as an
    // eighth value.
    const QVariantList values{row.Province_Code, row.Cup_Code, row.Cup_Name, row.ComputerNumber,
                              row.Province_Name, row.UserName, row.UserNo};
    const auto first = Db::scalar(db, QStringLiteral("SELECT rowid FROM InitialSetup ORDER BY rowid LIMIT 1"));
    if (!first) {
        Db::exec(db,
                 QStringLiteral("INSERT INTO InitialSetup (Province_Code, Cup_Code, Cup_Name, ComputerNumber, "
                                "Province_Name, UserName, UserNo) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                 values);
    } else {
        QVariantList params = values;
        params.append(*first);
        Db::exec(db,
                 QStringLiteral("UPDATE InitialSetup SET Province_Code = ?, Cup_Code = ?, Cup_Name = ?, "
                                "ComputerNumber = ?, Province_Name = ?, UserName = ?, UserNo = ? WHERE rowid = ?"),
                 params);
    }
    tx.commit();
    // Still the answer from before the write, so true means that the INSERT ran.
    return !first;
}

QString officeAccessCode()
{
    return QStringLiteral("ZONELAB31415926");
}

} // namespace Installation
