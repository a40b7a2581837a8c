#pragma once
// The sealant window's plan and services tabs driven as the staff drive
// them, on a fresh program folder.
#include "FrmVivirozFixture.h"

#include "viviroz/ServicesTab.h"
#include "viviroz/TreatmentPlanTab.h"

#include <QAbstractButton>
#include <QPlainTextEdit>
#include <QSqlDatabase>
#include <QSqlQuery>

class PlanWindowTest : public FrmVivirozTest {
protected:
    // Clicks a button or box as the user does: nothing happens while it
    // or its frame is disabled.
    void click(const QString& name) { c<QAbstractButton>(name)->click(); }
    bool ticked(const QString& name) const { return c<QAbstractButton>(name)->isChecked(); }
    bool shown(const QString& name) const { return !c(name)->isHidden(); }
    bool enabled(const QString& name) const { return c(name)->isEnabledTo(w); }

    // Chooses a tab and types an ID into the box that takes the focus.
    void typeInto(int tab, const QString& pid)
    {
        c<QTabWidget>(QStringLiteral("SSTabViviroz"))->setCurrentIndex(tab);
        type(pid);
    }
    void setId(const char* box, const QString& pid)
    {
        c<MaskEdBox>(QLatin1String(box))->setMaskText(dashed(pid));
    }

    // A plan row of a pupil with the columns given ("col = 'v', ...").
    void planRow(const QString& pid, const QString& assignments) const
    {
        sql(QStringLiteral("INSERT INTO Filling_History (PID) VALUES (?)"), {pid});
        sql(QStringLiteral("UPDATE Filling_History SET ") + assignments + QStringLiteral(" WHERE ID = last_insert_rowid()"));
    }
    int rowCount(const QString& where = QStringLiteral("1")) const
    {
        return value(QStringLiteral("SELECT count(*) FROM Filling_History WHERE ") + where).toInt();
    }
    // A column of every row, in stored order, "-" for a missing value.
    QString column(const QString& name) const
    {
        return value(QStringLiteral("SELECT group_concat(coalesce(") + name
                     + QStringLiteral(", '-'), '|') FROM (SELECT * FROM Filling_History ORDER BY ID)"))
            .toString();
    }
    // What another program would read now: changes still in an open
    // transaction are not there.
    int committedRows() const
    {
        int count = -1;
        {
            QSqlDatabase probe = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("probe"));
            probe.setDatabaseName(path(QStringLiteral("SystemConfig")));
            if (probe.open()) {
                QSqlQuery q(QStringLiteral("SELECT count(*) FROM Filling_History"), probe);
                if (q.next())
                    count = q.value(0).toInt();
            }
            probe.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("probe"));
        return count;
    }
};
