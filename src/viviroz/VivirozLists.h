#pragma once
#include "platform/RecordLimits.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <optional>

// The kept lists of the sealant window: schools, clinics and dentists.
// No widgets here; every value goes in as a bound parameter.
class VivirozLists {
public:
    // Widths the lists' columns hold; a longer text is refused, not cut.
    static constexpr int kSchoolWidth = 255;
    static constexpr int kClinicCodeWidth = RecordLimits::kClinicCodeLength;
    static constexpr int kClinicNameWidth = 255;
    static constexpr int kDentistWidth = 50;

    VivirozLists();
    explicit VivirozLists(const QSqlDatabase& db);

    struct Clinic {
        QString code;
        QString name;
    };
    // Ordered by name; entry i is item i of the clinic box.
    QList<Clinic> clinics() const;
    struct Dentist {
        QString permitNo;
        QString name;
    };
    // Ordered by licence number.
    QList<Dentist> dentists() const;

    // The name of the first clinic of a code (trimmed), if any.
    std::optional<QString> clinicNameByCode(const QString& code) const;
    // The name of the first dentist of a licence number (trimmed), if any.
    std::optional<QString> dentistNameByPermit(const QString& permitNo) const;

    // Each keeps one row per key by deleting the key's rows and inserting
    // it again, in one transaction. Texts are stored as they stand.
    // Throw Db::Error; nothing changes then.
    void saveSchool(const QString& school) const;
    void saveClinic(const QString& code, const QString& name) const;
    void saveDentist(const QString& permitNo, const QString& name) const;

    // The same writes on a transaction the caller holds open.
    static void keepSchool(const QSqlDatabase& db, const QString& school);
    static void keepClinic(const QSqlDatabase& db, const QString& code, const QString& name);
    static void keepDentist(const QSqlDatabase& db, const QString& permitNo, const QString& name);

    // The message for a text longer than its column, or nothing.
    static std::optional<QString> tooLong(const QString& text, int width, const QString& what);

private:
    QSqlDatabase connection() const;
    std::optional<QSqlDatabase> m_db;
};
