#include "game/salon/salon_effects.hpp"

#include "engine/director.hpp"
#include "engine/services/audio_player.hpp"
#include "game/common/layout.hpp"

// A slot not played yet holds a placeholder id of its own, which a lift stops like any other.
SalonEffects::SalonEffects() {
    for (std::size_t slot = 0; slot < m_ids.size(); ++slot) {
        m_ids[slot] = snug::EffectId{kFirstPlaceholderEffectId + static_cast<unsigned>(slot)};
    }
}

void SalonEffects::play(Slot slot, const char* name, bool loop) {
    auto& audio = snug::Director::instance().audio();
    audio.stopAllEffects();
    m_ids[slot] = audio.playEffect(name, loop);
}

void SalonEffects::stopEach() const {
    auto& audio = snug::Director::instance().audio();
    for (const snug::EffectId id : m_ids) {
        audio.stopEffect(id);
    }
}
