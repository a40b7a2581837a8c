#pragma once
#include "review/RandomAudit.h"
#include "review/SampleDraw.h"

#include <QList>

#include <cstdint>
#include <vector>

namespace review {

// The sealed-tooth audit draw of one month, of a unit (from `Random`) or of
// a whole province (from `GlobalRandom`): reads the population and the
// stored sample, draws afresh when nothing is stored, and stores the draw in
// the sealed-tooth audit tables. The listed rows are kept as the window is
// to show and store them. Plain logic; database errors throw Db::Error.
class SealedToothDraw : public SampleDraw {
public:
    enum class Scope {
        Unit,     // the key names a unit
        Province, // the key names a province by its four-digit code
    };

    explicit SealedToothDraw(Scope scope);

    // The figures follow every request that reaches the database, an empty
    // population included; a stored sample is listed before an empty
    // population is said.
    Outcome request(const DrawKey& key, const QString& percentText, const RandomDraw::Source& source) override;
    void forget() override;
    // NothingToSave also when the month lost its whole population since the draw.
    SaveResult save() override;

    const DrawKey& key() const override { return m_key; }
    std::int64_t populationCount() const override { return m_populationCount; }
    std::int64_t sampleSize() const override { return m_sampleSize; }
    bool canSave() const override { return m_state == State::Fresh && !m_listed.isEmpty(); }
    bool canPrint() const override { return m_state == State::Stored; }
    QString printSql() const override { return storedDrawSql(); }
    QVariantList printParams() const override { return storedDrawParams(m_key); }

    // The listed teeth in grid order. A province draw lists names with their
    // prefix and phones masked ("0-0000-0000" when drawn, "#-####-####" when
    // kept); a unit draw lists them as stored.
    const QList<SealedTooth>& listed() const { return m_listed; }
    // The drawn positions of the last fresh draw, ascending.
    const std::vector<std::int64_t>& positions() const { return m_positions; }

private:
    enum class State { None, Fresh, Stored };

    QList<SealedTooth> drawnAsListed(QList<SealedTooth> drawn) const;
    QList<SealedTooth> storedAsListed(QList<SealedTooth> stored) const;

    Scope m_scope;
    DrawKey m_key;
    State m_state = State::None;
    std::int64_t m_populationCount = 0;
    std::int64_t m_sampleSize = 0;
    std::vector<std::int64_t> m_positions;
    QList<SealedTooth> m_listed;
};

} // namespace review
