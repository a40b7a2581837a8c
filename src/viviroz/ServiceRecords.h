#pragma once
#include "viviroz/TreatmentPlanRecords.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>

#include <map>
#include <optional>
#include <set>

// The services given under a pupil's plan and the completion of the case,
// on the plan rows of Filling_History. No widgets here.
class ServiceRecords {
public:
    using Kind = TreatmentPlanRecords::Kind;
    using Service = TreatmentPlanRecords::Service;

    ServiceRecords();
    explicit ServiceRecords(const QSqlDatabase& db);

    // A pupil's ID as the rows carry it: 13 digits.
    static bool isPupilId(const QString& pid);
    // The done mark of an item of a kind or a service.
    static QString doneColumn(Kind kind);
    static QString doneColumn(Service service);

    // Whether the pupil has any plan row.
    bool hasPlan(const QString& pid) const;

    struct Shown {
        // Planned teeth per kind; true when the first row of the tooth is
        // marked given.
        std::map<int, bool> fillings;
        std::map<int, bool> extractions;
        std::map<int, bool> pulps;
        // Set when scaling is planned: whether the first such row is given.
        std::optional<bool> scaling;
        // The first pulp text of the pupil, when any row holds one.
        std::optional<QString> pulpText;
        // Topical fluoride, oral hygiene, snacks and brushing planned.
        std::set<Service> services;
        // Whether the first topical-fluoride row is given, as for scaling.
        bool topicalFluorideGiven = false;
    };
    Shown shown(const QString& pid) const;

    struct Given {
        std::set<int> fillings;
        std::set<int> extractions;
        std::set<int> pulps;
        bool scaling = false;
        // Written only when not blank; kept as typed.
        QString pulpText;
        std::set<Service> services; // besides scaling
    };
    struct PulpRowStamp {
        QString cupCode;
        QString schoolClass;
        QDate operateDate;
        QString years;
    };
    enum class SaveOutcome { Saved, NoPupil, NoGeneralHistory };
    // Marks the first plan row of each given item done and stores the pulp
    // text, in one transaction. Refuses an ID that is not a pupil's, or
    // one without a live general history (nothing is written then).
    // Throws Db::Error; nothing is stored then.
    SaveOutcome save(const QString& pid, const Given& given, const PulpRowStamp& stamp) const;

    // Whether the pupil's general history of the grade has any of the eight
    // molars sealed.
    bool anySealedMolar(const QString& pid, const QString& schoolClass) const;

    // Stamps every plan row of the pupil complete with the date, in one
    // statement; returns how many. Throws Db::Error; nothing is stamped then.
    int completeCase(const QString& pid, const QDate& date) const;

private:
    QSqlDatabase connection() const;

    std::optional<QSqlDatabase> m_db;
};
