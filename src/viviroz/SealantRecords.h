#pragma once
#include "shell/Compensation.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>

#include <optional>

// The sealings of the sealant tab: the defaults of an opening and the save.
// No widgets here: the tab gathers the values and shows the messages.
class SealantRecords {
public:
    SealantRecords();
    explicit SealantRecords(const QSqlDatabase& db);

    // The compensation for one first sealing, in baht.
    static constexpr double kCompensation = Compensation::perSealedTooth;
    // A total as the tab shows it: no leading zero, two decimals (".00").
    static QString formatTotal(double total);
    // The total a box holds: 0 when empty.
    static double parseTotal(const QString& text);

    // The installation's own unit, the default clinic.
    struct Clinic {
        QVariant name;
        QVariant code;
    };
    std::optional<Clinic> installationClinic() const;

    // The first live sealing of a child: whose licence, clinic and dentist
    // the entry starts with.
    struct Earlier {
        QVariant artId;
        QVariant clinicName;
        QVariant dentistName;
    };
    std::optional<Earlier> earlierSealing(const QString& pid) const;

    // One service as the tab holds it when saving.
    struct Service {
        QString pid;
        QList<int> molars; // the ticked molars, any order
        QString permitNo;
        QString dentistName;
        QString clinicName;
        QString clinicCode;
        QDate serviceDate;
    };
    struct Stamp {
        QVariant userName;
        QString cupCode;
        QString projectYear;
        QDate today;
    };
    struct Outcome {
        QList<int> firstSealings; // in the order written
        QList<int> reSealings;
    };
    // Writes the sealings (a first sealing adds a row and marks the molar
    // "2" in the live general history; a molar with a sealing that counts
    // has it turned into a re-sealing), then keeps the clinic and the
    // dentist in their lists: all in one transaction. Throws Db::Error;
    // nothing is stored then.
    Outcome save(const Service& service, const Stamp& stamp) const;
    // What a save writes besides the sealings: the sealant window marks a
    // first sealing in the general history and keeps its lists; the
    // provincial office records the sealings alone.
    struct Scope {
        bool markGeneralHistory = true;
        bool keepLists = true;
        static Scope provincialOffice() { return {false, false}; }
    };
    Outcome save(const Service& service, const Stamp& stamp, const Scope& scope) const;

    // The dentist's name on the first sealing of a licence number, whatever
    // the sealing's state; nothing when the number was never used.
    std::optional<QVariant> dentistOfLicence(const QString& artId) const;

    // The question before a save.
    static QString confirmation();
    // A save refused: the ID box no longer shows the child the entry was
    // opened for.
    static QString otherChildMessage();

    // The order the save takes the molars in.
    static const QList<int>& saveOrder();

private:
    QSqlDatabase connection() const;
    std::optional<QSqlDatabase> m_db;
};
