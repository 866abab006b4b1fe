#pragma once

// The salon's sound effects: every cue stops the others, and the id of the last cue started for each
// purpose is kept so a lift can stop them one by one.

#include "engine/services/audio_player.hpp"

#include <array>

class SalonEffects {
public:
    // The eleven effect slots: the id of the effect last started for each purpose.
    enum Slot {
        NormalSound,
        HappySound,
        SadSound,
        BlowSound,
        WeirdSound,
        DryerSound,
        ScissorsSound,
        OilSound,
        DyeSound,
        CurlSound,
        ButtonSound,
        kEffectSlotCount
    };

    SalonEffects();

    // Stops every effect, starts `name` and keeps its id in `slot`.
    void play(Slot slot, const char* name, bool loop = false);
    // Stops the last effect of each slot, the button sound of a pick made by this touch included.
    void stopEach() const;

    [[nodiscard]] snug::EffectId idIn(Slot slot) const { return m_ids[slot]; }

private:
    std::array<snug::EffectId, kEffectSlotCount> m_ids{};
};
