#pragma once
#include <QList>
#include <QPageLayout>
#include <QString>
#include <QStringList>

#include <stdexcept>

// A report definition of our own: a JSON file in the program's reports
// folder, named after its report (GlobalTotalPay.json). Adding a report is
// writing such a file and handing the report its rows; no code per report.
//
//   {
//     "title": "...",                       heading of every page
//     "orientation": "portrait",            or "landscape"
//     "query": "SELECT ...",                its own query, read when the
//                                           report is pointed at a database
//     "parameters": [ {"label": "เดือน"} ], values given by position, from 1
//     "groups": [ {"field": "X", "label": "..."} ],   outer group first
//     "columns": [ {"field": "X", "heading": "...", "width": 2,
//                   "align": "left|center|right",
//                   "format": "#,##0.00" | "date" | "datetime",
//                   "total": "sum" | "count"} ],
//     "totalLabel": "รวมทั้งสิ้น"
//   }
//
// A definition without columns prints its parameters, one a line. Its own
// query may use the parameters as bound values :p1, :p2 ...
namespace Rpt {

class Error : public std::runtime_error {
public:
    explicit Error(const QString& message);
    QString message() const { return m_message; }

private:
    QString m_message;
};

struct Column {
    QString field;
    QString heading;
    double width = 1;
    Qt::Alignment align = Qt::AlignLeft;
    QString format;
    QString total; // "", "sum" or "count"
};

struct Group {
    QString field;
    QString label;
};

struct Parameter {
    QString label;
    QString format;
};

struct Definition {
    QString name;
    QString title;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QString query;
    QList<Parameter> parameters;
    QList<Group> groups;
    QList<Column> columns;
    QString totalLabel = QStringLiteral("รวมทั้งสิ้น");

    bool hasTotals() const;

    // Reads a definition file; throws Error with a Thai message.
    static Definition fromFile(const QString& path);
    static Definition fromJson(const QByteArray& json, const QString& name = QString());
};

} // namespace Rpt
