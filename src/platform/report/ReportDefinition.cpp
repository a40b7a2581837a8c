/*
 * Reads a JSON report definition into a Definition and checks it, so that layout code can rely on
 * its values. fromFile() supplies the bytes and the name used in messages, and fromJson() does the
 * parsing. Absent optional entries fall back to defaults, while a malformed document, an unknown
 * total or a definition with nothing to print throws Error.
 */
#include "platform/report/ReportDefinition.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace Rpt {

Error::Error(const QString& message)
    : std::runtime_error(message.toStdString())
    , m_message(message)
{
}

// One column with a total is enough to give every group a footer and the report a grand total
// line.
bool Definition::hasTotals() const
{
    for (const Column& c : columns)
        if (!c.total.isEmpty())
            return true;
    return false;
}

Definition Definition::fromFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("ไม่พบแฟ้มรายงาน %1").arg(path));
    // Only the last suffix is dropped from the name: "a.b.json" becomes "a.b".
    return fromJson(file.readAll(), QFileInfo(path).completeBaseName());
}

Definition Definition::fromJson(const QByteArray& json, const QString& name)
{
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &parseError);
    // Catches text that does not parse as well as valid JSON whose top level is an array.
    if (!doc.isObject())
        throw Error(QStringLiteral("แฟ้มรายงาน %1 ไม่ถูกต้อง: %2").arg(name, parseError.errorString()));
    const QJsonObject o = doc.object();

    Definition d;
    d.name = name;
    d.title = o.value(QLatin1String("title")).toString();
    if (o.value(QLatin1String("orientation")).toString() == QLatin1String("landscape"))
        d.orientation = QPageLayout::Landscape;
    d.query = o.value(QLatin1String("query")).toString();
    // Tested with contains() so that an absent label keeps the default, while one given as empty
    // replaces it.
    if (o.contains(QLatin1String("totalLabel")))
        d.totalLabel = o.value(QLatin1String("totalLabel")).toString();

    for (const auto& v : o.value(QLatin1String("parameters")).toArray()) {
        const QJsonObject p = v.toObject();
        d.parameters.append({p.value(QLatin1String("label")).toString(), p.value(QLatin1String("format")).toString()});
    }
    for (const auto& v : o.value(QLatin1String("groups")).toArray()) {
        const QJsonObject g = v.toObject();
        d.groups.append({g.value(QLatin1String("field")).toString(), g.value(QLatin1String("label")).toString()});
    }
    for (const auto& v : o.value(QLatin1String("columns")).toArray()) {
        const QJsonObject c = v.toObject();
        Column col;
        col.field = c.value(QLatin1String("field")).toString();
        col.heading = c.value(QLatin1String("heading")).toString(col.field);
        col.width = c.value(QLatin1String("width")).toDouble(1);
        // Widths are relative weights that the renderer divides by their sum, so each must be
        // positive.
        if (col.width <= 0)
            col.width = 1;
        const QString align = c.value(QLatin1String("align")).toString();
        col.align = align == QLatin1String("right")    ? Qt::AlignRight
                    : align == QLatin1String("center") ? Qt::AlignHCenter
                                                       : Qt::AlignLeft;
        col.format = c.value(QLatin1String("format")).toString();
        col.total = c.value(QLatin1String("total")).toString();
        // Totalling treats any non-empty value other than "count" as a sum, so a misspelt one is
        // refused here.
        if (!col.total.isEmpty() && col.total != QLatin1String("sum") && col.total != QLatin1String("count"))
            throw Error(QStringLiteral("แฟ้มรายงาน %1: ผลรวมของคอลัมน์ %2 ไม่ถูกต้อง").arg(name, col.field));
        d.columns.append(col);
    }
    if (d.columns.isEmpty() && d.parameters.isEmpty())
        throw Error(QStringLiteral("แฟ้มรายงาน %1 ไม่มีคอลัมน์").arg(name));
    return d;
}

} // namespace Rpt
