#include "engine/backends/null/silent_audio_player.hpp"

namespace snug {

// Nothing sounds, and nothing is read: a run without sound costs no file access for it.
void SilentAudioPlayer::devicePlayMusic(const std::string&, bool) {}

void SilentAudioPlayer::devicePlayEffect(EffectId, const std::string&, bool) {}

} // namespace snug
