#pragma once
#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <optional>
#include <set>

// A pupil's treatment plan in Filling_History: one row per plan item.
// No widgets here: the plan tab gathers the ticks and shows the messages.
class TreatmentPlanRecords {
public:
    enum class Kind { Filling, Extraction, Pulp };
    enum class Service { Scaling, TopicalFluoride, OHI, Food, CleanTooth };

    // Uses the program's connection to SystemConfig.
    TreatmentPlanRecords();
    explicit TreatmentPlanRecords(const QSqlDatabase& db);

    // The order the plan walks the teeth: primary teeth first (55-51,
    // 65-61, 75-71, 85-81), then permanent (18-11, 28-21, 38-31, 48-41).
    static const QList<int>& checkOrder();
    // The 20 primary teeth in the same order.
    static const QList<int>& pulpCheckOrder();
    // The column naming the tooth of an item of a kind.
    static QString toothColumn(Kind kind);
    // The services in the order the save handles them.
    static const QList<Service>& serviceOrder();
    // The column a service's plan row sets to "1".
    static QString serviceColumn(Service service);

    struct Plan {
        QString pid;
        QString schoolClass;
        QDate operateDate;
        QString cupCode;
        QString years;
        std::set<int> fillings;
        std::set<int> extractions;
        std::set<int> pulps;
        std::set<Service> services;
    };
    struct ToothItem {
        Kind kind;
        int tooth;
    };
    struct SaveResult {
        // Teeth already planned, in the order they were met; nothing was
        // written for them.
        QList<ToothItem> duplicateTeeth;
        // The service already planned (scaling) or given (the others); the
        // save ended there, with the items before it stored.
        std::optional<Service> duplicateService;
        int added = 0;
        // The ID has no live general history: nothing was stored, since a
        // plan without its pupil would go out in D4 on its own.
        bool noPupil = false;
    };
    // Whether the ID has a live general history, the pupil a plan belongs to.
    static bool hasLivePupil(const QSqlDatabase& db, const QString& pid);
    // Stores every item not yet on record, in one transaction, and only
    // for a pupil on record. Throws Db::Error; nothing is stored then.
    SaveResult save(const Plan& plan) const;

    struct StoredPlan {
        std::set<int> fillings;
        std::set<int> extractions;
        std::set<int> pulps;
        std::set<Service> services;
        bool completeCase = false;
    };
    StoredPlan storedPlan(const QString& pid) const;

    // Removes every plan row of the pupil with the tooth in the kind's
    // column, in one transaction; returns how many. Throws Db::Error.
    int deleteTooth(const QString& pid, Kind kind, int tooth) const;

private:
    QSqlDatabase connection() const;

    std::optional<QSqlDatabase> m_db;
};
