/*
 * Runs one month's sealed-tooth draw for a unit or a province, the scope fixed at construction
 * choosing which population, stored sample and save functions are used. A request moves the state
 * from None to Stored when the month has a sample, or to Fresh after a draw; saving turns Fresh
 * into Stored. That state decides whether the listing may be saved or printed.
 */
#include "review/SealedToothDraw.h"

#include "platform/NumberFormat.h"

namespace review {

SealedToothDraw::SealedToothDraw(Scope scope)
    : m_scope(scope)
{
}

// The key and both figures stay; only the listing, the positions and the state go.
void SealedToothDraw::forget()
{
    m_state = State::None;
    m_positions.clear();
    m_listed.clear();
}

SampleDraw::Outcome SealedToothDraw::request(const DrawKey& key, const QString& percentText,
                                             const RandomDraw::Source& source)
{
    // Clearing first means a refused percentage, or a database error further down, leaves no
    // earlier listing that could be saved under the new key.
    forget();
    m_key = key;
    const RandomDraw::Percent percent = RandomDraw::readPercent(percentText);
    if (percent.status == RandomDraw::Percent::Empty || percent.status == RandomDraw::Percent::NotPositive)
        return Outcome::PercentMissing;
    if (percent.status == RandomDraw::Percent::Above100)
        return Outcome::PercentAbove100;

    const bool unit = m_scope == Scope::Unit;
    const QList<SealedTooth> teeth = unit ? population(key) : provincePopulation(key);
    QList<SealedTooth> stored = unit ? storedDraw(key) : provinceKeptSample(key);
    // Set before the outcome is chosen, so a stored listing also shows today's population and the
    // size this percentage would give, which may differ from the rows listed.
    m_populationCount = teeth.size();
    m_sampleSize = RandomDraw::sampleSize(percent.value, m_populationCount);

    if (!stored.isEmpty()) {
        m_listed = storedAsListed(std::move(stored));
        m_state = State::Stored;
        return Outcome::StoredShown;
    }
    if (teeth.isEmpty())
        return Outcome::NoPopulation;
    m_positions = RandomDraw::positions(m_populationCount, m_sampleSize, source);
    // Province rows are reshaped here, before listing, so save() later passes on the prefixed
    // names and masked phones.
    m_listed = drawnAsListed(drawnTeeth(teeth, m_positions));
    m_state = State::Fresh;
    return Outcome::Drawn;
}

QList<SealedTooth> SealedToothDraw::drawnAsListed(QList<SealedTooth> drawn) const
{
    if (m_scope == Scope::Province)
        for (SealedTooth& t : drawn) {
            t.patientName = prefixedName(t);
            t.patientPhone = NumberFormat::digitMask(t.patientPhone, QStringLiteral("0-0000-0000"));
        }
    return drawn;
}

QList<SealedTooth> SealedToothDraw::storedAsListed(QList<SealedTooth> stored) const
{
    // Kept province names already carry their prefix; kept phones their dashes.
    if (m_scope == Scope::Province)
        for (SealedTooth& t : stored)
            t.patientPhone = NumberFormat::digitMask(t.patientPhone, QStringLiteral("#-####-####"));
    return stored;
}

SampleDraw::SaveResult SealedToothDraw::save()
{
    if (!canSave())
        return SaveResult::NothingToSave;
    // If this throws, the state is still Fresh and the same draw can be saved again.
    const review::SaveResult result =
        m_scope == Scope::Unit ? saveDraw(m_key, m_listed) : saveProvinceDraw(m_key, m_listed);
    // Returns before the state changes, so the listing stays Fresh.
    if (result == review::SaveResult::NoPopulation)
        return SaveResult::NothingToSave;
    // Shown as stored from now on: the draw cannot be saved a second time.
    m_state = State::Stored;
    return result == review::SaveResult::AlreadyStored ? SaveResult::AlreadyStored : SaveResult::Saved;
}

} // namespace review
