/*
 * Passes plays and stops on to the recording fake, translating ids between the two ranges, and
 * notes stops of ids never handed out.
 */
#include "tests/reliability/audited_audio.hpp"

#include "engine/director.hpp"

namespace snug::reliability {

void AuditedAudio::devicePlayEffect(EffectId, const std::string& name, bool loop) {
    const std::uint32_t inner = effectIdValue(m_inner.playEffect(name, loop));
    if (m_played++ == 0) {
        m_firstInner = inner;
    }
}

// Our ids and the recording fake's advance together, one per play.
void AuditedAudio::deviceStopEffect(EffectId id) {
    // If the first play was 5 in the fake, our kIdBase + 3 becomes 5 + 3 - 1 = 7.
    m_inner.stopEffect(EffectId{m_firstInner + (effectIdValue(id) - kIdBase) - 1});
}

void AuditedAudio::ignoredStop(EffectId id, bool handedOut) {
    if (handedOut) {
        return;
    }
    const Director* director = Director::current();
    m_strays.push_back({id, director ? sceneKindOf(director->runningScene()) : std::nullopt});
}

} // namespace snug::reliability
