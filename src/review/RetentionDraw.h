#pragma once
#include "review/RandomAudit.h"
#include "review/SampleDraw.h"
#include "shell/RandomDraw.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <array>
#include <cstdint>
#include <vector>

// The retention audit's sample of a unit's month: the children the unit
// sealed in the month (one row per child and sealing day), a random share
// of them with a flag per first molar, the stored sample, and its save into
// the retention tables. Plain logic without widgets; database errors throw
// Db::Error.
namespace review {

// One child of the population or of a stored sample.
struct RetentionChild {
    QString patientPid; // 13 digits as stored
    QVariant patientName;
    QVariant school;
    QVariant schoolPhone;
    QVariant parentName;
    QVariant patientPhone; // as stored (a stored sample keeps it as shown)
    QString cupCode;
    QVariant clinicName;   // the sealing unit's name
    QVariant sealingDate;  // as stored
    // "1" when the unit sealed the molar 16, 26, 36, 46 (in this order) in
    // the month, "0" when not; a stored sample gives what it holds.
    std::array<QVariant, 4> molars;
};

class RetentionDraw : public SampleDraw {
public:
    // The first molars in the order the audited one is chosen; every child
    // of a sample has one of them sealed.
    static const std::array<QString, 4>& molarNumbers();

    // Checks the percentage, reads the population and either lists the
    // stored sample of the month or draws from the population with numbers
    // of `source` (asked only for a fresh draw). The key is kept for the
    // save and the print. The population count and the sample size stay as
    // they were when the percentage is refused or the population is empty
    // (NoPopulation: the unit sealed no child of the programme year on a
    // first molar in the month).
    Outcome request(const DrawKey& key, const QString& percentText, const RandomDraw::Source& source) override;

    // Nothing listed any more (the grid was cleared).
    void forget() override;

    const DrawKey& key() const override { return m_key; }
    std::int64_t populationCount() const override { return m_populationCount; }
    std::int64_t sampleSize() const override { return m_sampleSize; }
    // Children of the month the last request left out of the population,
    // sealed on no first molar.
    qint64 leftOutCount() const { return m_leftOut; }
    // What the window says of them; empty when there are none.
    QString leftOutNote() const;
    // The listed children, in grid order.
    const QList<RetentionChild>& listed() const { return m_listed; }
    // The drawn positions of the last fresh draw, ascending.
    const std::vector<std::int64_t>& positions() const { return m_positions; }
    // A fresh draw of at least one child, not yet saved.
    bool canSave() const override { return m_state == State::Fresh && !m_listed.isEmpty(); }
    // A listing whose sample is in the database (stored or just saved).
    bool canPrint() const override { return m_state == State::Stored; }

    // Stores the fresh draw in one transaction: the header with the sample
    // size, one sample row per listed child and one audit row for each
    // child's first flagged molar; refused (nothing written) when the month
    // already has a sample row or a header. Throws Db::Error after rolling
    // back, the draw staying ready to be saved again.
    SaveResult save() override;

    // The refusal of a second sample, with the draw's month and year.
    QString alreadyStoredMessage() const;

    // The population of a unit's month in the order of its grouping: the
    // rows of children with a first molar the unit sealed in the month.
    // The audit checks a first molar, so a child sealed on other teeth only
    // (a grade-6 pupil sealed on second molars) could never be recorded and
    // is left out; `leftOut`, when given, receives how many such children.
    static QList<RetentionChild> population(const DrawKey& key, qint64* leftOut = nullptr);
    // The stored sample of a unit's month, newest sealing first; none when
    // the table is missing.
    static QList<RetentionChild> storedSample(const DrawKey& key);
    // The rows at the positions, in population order, leaving out rows
    // without a citizen ID.
    static QList<RetentionChild> pick(const QList<RetentionChild>& population, const std::vector<std::int64_t>& positions);
    // The first of 16, 26, 36, 46 flagged "1", or empty.
    static QString auditedMolar(const RetentionChild& child);

    // The print's query of the stored sample and its bound values.
    static QString storedSampleSql();
    static QVariantList storedSampleParams(const DrawKey& key);
    QString printSql() const override { return storedSampleSql(); }
    QVariantList printParams() const override { return storedSampleParams(m_key); }

private:
    enum class State { None, Fresh, Stored };

    DrawKey m_key;
    State m_state = State::None;
    std::int64_t m_populationCount = 0;
    std::int64_t m_sampleSize = 0;
    qint64 m_leftOut = 0;
    std::vector<std::int64_t> m_positions;
    QList<RetentionChild> m_listed;
};

} // namespace review
