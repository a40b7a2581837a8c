/*
 * Puts children and their sealing rows into the test database and reads results back as text. A
 * child and its sealings are linked by the same PID alone, so a test may leave either side out;
 * children() makes matching pairs in bulk. SetUp prepares the installation before any row goes in.
 * table() and count() then read what a step left behind, so a test can compare whole result sets.
 */
#pragma once
// Children sealed by the province's units, for the retention audit's draw,
// recording and summary: each child has a general history of the programme
// year and sealing rows of its own.
#include "ReviewFixture.h"

#include "review/RetentionTables.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>

class RetentionFixture : public ReviewFixture {
protected:
    using Rows = QList<QStringList>;

    void SetUp() override
    {
        ReviewFixture::SetUp();
        setUpInstallation(QStringLiteral("8000X"), QStringLiteral("8000"));
    }

    // The school, the parent and the unit 10701 are fixed; phone and year can be varied.
    void child(const QString& pid, const QString& name, const char* phone = "0812345678", const char* years = "2554")
    {
        sql(QStringLiteral("INSERT INTO GeneralHistory (PID, Cup_Code, ExamDate, PatientName, School, S_Tel, "
                           "ParentName, PatientPhone, years, FlagDelete) VALUES (?, '10701', '2011-05-02', ?, "
                           "'วัดเกาะ', '075-123456', 'นายพ่อ', ?, ?, '1')"),
            {pid, name, QString::fromLatin1(phone), QString::fromLatin1(years)});
    }
    // The year is fixed at 2554 here, so a sealing can differ from its child by unit, date, tooth
    // or flag, but not by year.
    void seal(const QString& pid, const char* date, const char* tooth, const char* cup = "10701", const char* flag = "1")
    {
        sql(QStringLiteral("INSERT INTO VivirozHistory (PatientPID, Cup_Code, VivirozDate, ToothNumber, VivirozHistory, "
                           "ClinicName, years, FlagDelete) VALUES (?, ?, ?, ?, '1', 'รพ.สต.บ้านนา', '2554', ?)"),
            {pid, QString::fromLatin1(cup), QString::fromLatin1(date), QString::fromLatin1(tooth),
             QString::fromLatin1(flag)});
    }
    // n children of unit 10701, each sealed once on 16 in May 2011.
    void children(int n)
    {
        for (int i = 0; i < n; ++i) {
            // The number is padded to five digits, which gives a 13-digit PID: i = 7 makes
            // 1200000000007.
            const QString pid = QStringLiteral("12000000%1").arg(i, 5, 10, QLatin1Char('0'));
            child(pid, QStringLiteral("เด็ก %1").arg(i));
            seal(pid, "2011-05-10", "16");
        }
    }

    Rows table(const QString& query)
    {
        QSqlQuery q(mainDb());
        // A query that fails is reported with its text, and the test goes on with an empty result.
        EXPECT_TRUE(q.exec(query)) << query.toStdString();
        Rows out;
        while (q.next()) {
            QStringList row;
            // NULL is written as <null>, so an expected row can tell it from an empty string.
            for (int i = 0; i < q.record().count(); ++i)
                row << (q.value(i).isNull() ? QStringLiteral("<null>") : q.value(i).toString());
            out << row;
        }
        return out;
    }
    qint64 count(const char* t) { return value(QStringLiteral("SELECT count(*) FROM ") + QLatin1String(t)).toLongLong(); }
};
