/*
 * Moves the inner player's effect ids into a range above kIdBase and back again, and records a
 * stop of any other id with the running scene's kind.
 */
#include "tests/reliability/audited_audio.hpp"

#include "engine/director.hpp"

namespace snug::reliability {

unsigned AuditedAudio::playEffect(const std::string& name, bool loop) {
    const unsigned inner = m_inner.playEffect(name, loop);
    if (m_played++ == 0) {
        m_firstInner = inner;
    }
    // Assumes consecutive inner ids: with a first id of 1, inner id 5 becomes kIdBase + 5.
    return kIdBase + (inner - m_firstInner) + 1;
}

void AuditedAudio::stopEffect(unsigned id) {
    if (id > kIdBase && static_cast<std::uint64_t>(id - kIdBase) <= m_played) {
        m_inner.stopEffect(m_firstInner + (id - kIdBase) - 1);
        return;
    }
    const Director* director = Director::current();
    m_strays.push_back({id, director ? sceneKindOf(director->runningScene()) : std::nullopt});
}

} // namespace snug::reliability
