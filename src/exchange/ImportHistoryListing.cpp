/*
 * Builds the import log's pages, per-kind totals and counts from the ImportSummary table, with the
 * wording the grid shows around them. rewriteUnitCodes() does not run by itself: a caller has to
 * run it before list() and count(), since both filter on the Cup_Code it writes, and list() also
 * joins on it. list() sends each row through kindOf() and kindTexts() and formats its cells with
 * the helpers below. Apart from the database handle the object holds no state, so each call reads
 * the tables anew.
 */
#include "exchange/ImportHistoryListing.h"

#include "exchange/UnitFileImport.h"
#include "platform/Database.h"
#include "platform/NumberFormat.h"
#include "platform/ThaiDate.h"

#include <QSqlError>
#include <QSqlQuery>

namespace exchange {

namespace {

// A cell of a value that may be Null: Null shows as an empty cell.
QString cellText(const QVariant& value)
{
    return value.isNull() ? QString() : value.toString();
}

QString numberCell(const QVariant& value)
{
    return value.isNull() ? QString() : QString::number(value.toLongLong());
}

// Falls back to the stored text when the value does not read as a date, so an odd entry stays
// visible; Null ends as an empty cell.
QString dateCell(const QVariant& stored)
{
    const QDateTime day = ThaiDate::fromStorage(stored);
    return day.isValid() ? ThaiDate::longDate(day.date()) : cellText(stored);
}

} // namespace

ImportHistoryListing::ImportHistoryListing(QSqlDatabase systemConfig)
    : m_db(std::move(systemConfig))
{
}

QString ImportHistoryListing::choiceRefusal(bool allUnits, bool oneUnit, int unitIndex)
{
    // With neither option set the index is not looked at; with only allUnits set a negative index
    // is accepted.
    if (!allUnits && !oneUnit)
        return QStringLiteral("กรุณาเลือกเงื่อนไขที่ต้องการตรวจสอบ          ");
    if (oneUnit && unitIndex < 0)
        return QStringLiteral("กรุณาเลือก CUP ที่ต้องการตรวจสอบ          ");
    return {};
}

QString ImportHistoryListing::noResultMessage(const QString& comboText)
{
    return QStringLiteral("ไม่พบการนำเข้าข้อมูลสำหรับ CUP ") + comboText + QStringLiteral(" ตามที่ท่านต้องการ        ");
}

void ImportHistoryListing::rewriteUnitCodes()
{
    struct Change {
        qint64 rowid;
        QString code;
    };
    // Changes are gathered first and written later: the inner scope ends the SELECT before the
    // updates begin, so the table is not altered under an open cursor.
    QVector<Change> changes;
    {
        QSqlQuery q = Db::exec(m_db, QStringLiteral("SELECT rowid, FileName, Cup_Code FROM ImportSummary"));
        while (q.next()) {
            const QVariant stored = q.value(2);
            const QString code = importLogUnitCode(q.value(1).toString());
            // Exact comparison: a code stored in other letter case is mended too.
            if (stored.isNull() || stored.toString() != code)
                changes.append({q.value(0).toLongLong(), code});
        }
    }
    // When all codes already agree, no transaction is opened, so repeated calls only read.
    if (changes.isEmpty())
        return;
    Db::Transaction tx(m_db);
    QSqlQuery update(m_db);
    // One prepared statement serves all changes. A throw here or in the loop leaves before
    // commit().
    if (!update.prepare(QStringLiteral("UPDATE ImportSummary SET Cup_Code = ? WHERE rowid = ?")))
        throw Db::Error(update.lastError().text());
    for (const Change& c : changes) {
        update.bindValue(0, c.code);
        update.bindValue(1, c.rowid);
        if (!update.exec())
            throw Db::Error(update.lastError().text());
    }
    tx.commit();
}

ImportHistoryListing::Listing ImportHistoryListing::list(const std::optional<QString>& unitCode) const
{
    QString sql = QStringLiteral(
        "SELECT CupDetail.Cup_Name, ImportSummary.FileName, ImportSummary.ImportType, ImportSummary.Cup_Code, "
        "ImportSummary.TotalA, ImportSummary.TotalC, ImportSummary.ImportDate "
        "FROM ImportSummary INNER JOIN CupDetail ON ImportSummary.Cup_Code = CupDetail.Cup_Code");
    QVariantList params;
    if (unitCode) {
        sql += QStringLiteral(" WHERE ImportSummary.Cup_Code = ?");
        params.append(*unitCode);
    }
    // ImportDate alone does not settle the order of rows with equal dates; rowid makes the
    // numbering and the page breaks repeatable.
    sql += QStringLiteral(" ORDER BY ImportSummary.ImportDate DESC, ImportSummary.rowid DESC");

    Listing out;
    QSqlQuery q = Db::exec(m_db, sql, params);
    while (q.next()) {
        const qint64 index = out.rowCount++;
        // Pages fill in query order: index 499 is the last row of page 0, and index 500 opens page
        // 1. The index rises by one per row, so at most one page is added at a time.
        const qsizetype page = qsizetype(index / kRowsPerPage);
        if (page >= out.pages.size())
            out.pages.resize(page + 1);

        const QVariant totalA = q.value(4);
        const QVariant totalC = q.value(5);
        // The sum cell is blank only when both totals are Null. With TotalA 12 and TotalC Null,
        // the Null converts to 0 and the cell shows 12.
        const bool noTotals = totalA.isNull() && totalC.isNull();
        const qint64 sum = totalA.toLongLong() + totalC.toLongLong();
        const int kind = kindOf(q.value(2).toString(), q.value(1).toString());

        // The cells follow the order of headings(), not that of the SELECT: the unit code (value
        // 3) comes before its name (value 0). The row number runs on across pages, so page 1
        // starts at 501.
        out.pages[page].append(Row{QString(), QString::number(index + 1), cellText(q.value(3)), cellText(q.value(0)),
                                   cellText(q.value(1)), kind < 0 ? QString() : kindTexts(kind).cell,
                                   numberCell(totalA), numberCell(totalC),
                                   noTotals ? QString() : QString::number(sum), dateCell(q.value(6))});
        // A row of unknown kind is still listed, with an empty kind cell, but enters no total; the
        // totals can therefore add up to less than the sum column.
        if (kind >= 0)
            out.totals[kind] += sum;
    }
    // Short results are padded with empty pages: 1,200 rows fill three pages and two empty ones
    // follow. Use rowCount, not pages, to tell whether anything was found.
    if (out.pages.size() < kMinimumPages)
        out.pages.resize(kMinimumPages);
    return out;
}

// Reads ImportSummary without the join, so files can exceed the rowCount of list() when a unit is
// absent from CupDetail.
ImportHistoryListing::Counts ImportHistoryListing::count(const std::optional<QString>& unitCode) const
{
    const QString where = unitCode ? QStringLiteral(" WHERE Cup_Code = ?") : QString();
    QVariantList params;
    if (unitCode)
        params.append(*unitCode);
    Counts c;
    c.files = Db::scalar(m_db, QStringLiteral("SELECT count(*) FROM ImportSummary") + where, params)
                  .value_or(QVariant(0))
                  .toLongLong();
    // The filter sits inside the subquery, as the outer query sees only ImportDate. DISTINCT keeps
    // one Null if there are any, and count(ImportDate) then leaves it out.
    c.days = Db::scalar(m_db,
                        QStringLiteral("SELECT count(ImportDate) FROM (SELECT DISTINCT ImportDate FROM ImportSummary")
                            + where + QStringLiteral(")"),
                        params)
                 .value_or(QVariant(0))
                 .toLongLong();
    return c;
}

QStringList ImportHistoryListing::headings()
{
    return {QString(),
            QStringLiteral("ลำดับ"),
            QStringLiteral("รหัส CUP"),
            QStringLiteral("ชื่อ CUP"),
            QStringLiteral("ชื่อแฟ้มข้อมูล"),
            QStringLiteral("ประเภทข้อมูล"),
            QStringLiteral("ผ่าน A"),
            QStringLiteral("ติด C"),
            QStringLiteral("ข้อมูลรวม"),
            QStringLiteral("วันที่นำเข้า")};
}

// One width per column, in the order of headings(); both lists must keep kColumns entries. A twip
// is 1/1440 inch, so 500 is about 0.35 inch.
QVector<int> ImportHistoryListing::widthsInTwips()
{
    return {100, 500, 900, 2000, 3000, 1800, 800, 800, 1000, 1600};
}

QString ImportHistoryListing::pageCaption(int pageIndex)
{
    return QStringLiteral("หน้าที่ %1").arg(pageIndex + 1);
}

int ImportHistoryListing::kindOf(const QString& importType, const QString& fileName)
{
    static const QString types[] = {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"),
                                    QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5")};
    // Parallel to types. Enum values and type numbers part after "2", because TreatmentPlan has no
    // type of its own: type "3" gives ElderlyExam, whose value is 4.
    static const Kind kinds[] = {GeneralHistory, ToothExamination, Sealant, ElderlyExam, DentureFitting, ElderlyTooth};
    for (int i = 0; i < 6; ++i) {
        if (importType != types[i])
            continue;
        // The ending is matched with its letter case: type "2" with a name ending in "D4" gives
        // TreatmentPlan, while one ending in "d4" stays Sealant.
        if (kinds[i] == Sealant && fileName.endsWith(QLatin1String("D4")))
            return TreatmentPlan;
        return kinds[i];
    }
    return -1;
}

// Entries stand in the order of Kind, which is the index. There is no range check, so a caller
// must rule out the -1 of kindOf() first, as list() does. The table is static, so the returned
// reference stays valid.
const ImportHistoryListing::KindTexts& ImportHistoryListing::kindTexts(int kind)
{
    // A total adds the lines of the kind's files, taken (A) or not (C), as
    // the grid's "ข้อมูลรวม" does; not the people or teeth held: its label
    // and unit say so.
    static const KindTexts texts[KindCount] = {
        {QStringLiteral("ประวัติทั่วไป"), QStringLiteral("ประวัติทั่วไปรวม (A+C)"), QStringLiteral("รายการ")},
        {QStringLiteral("ข้อมูลการตรวจฟัน"), QStringLiteral("ข้อมูลการตรวจฟันรวม (A+C)"), QStringLiteral("รายการ")},
        {QStringLiteral("ข้อมูลการ Viviroz"), QStringLiteral("ข้อมูล Viviroz รวม (A+C)"), QStringLiteral("รายการ")},
        {QStringLiteral("ข้อมูลแผนการรักษาและการให้บริการ"),
         QStringLiteral("ข้อมูลแผนการรักษาและการให้บริการรวม (A+C)"), QStringLiteral("รายการ")},
        {QStringLiteral("ข้อมูลการตรวจสุขภาพช่องปากผู้สูงอายุ"),
         QStringLiteral("ข้อมูลการตรวจสุขภาพช่องปากผู้สูงอายุรวม (A+C)"), QStringLiteral("รายการ")},
        {QStringLiteral("ข้อมูลการใส่ฟัน"), QStringLiteral("ข้อมูลการใส่ฟันรวม (A+C)"), QStringLiteral("รายการ")},
        {QStringLiteral("ข้อมูลการตรวจฟันผู้สูงอายุเพื่อใส่ฟัน"),
         QStringLiteral("ข้อมูลการตรวจฟันผู้สูงอายุเพื่อใส่ฟันรวม (A+C)"), QStringLiteral("รายการ")},
    };
    return texts[kind];
}

QString ImportHistoryListing::totalText(qint64 total)
{
    // Zero is answered here because the pattern below has only optional # places and no 0 to force
    // a digit.
    if (total == 0)
        return QStringLiteral("0");
    return NumberFormat::format(double(total), QStringLiteral("###,###"));
}

} // namespace exchange
