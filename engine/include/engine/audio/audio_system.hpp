#pragma once
// Plugs sound into the frame: the mixer's clock follows game time; with a sound device clips
// are heard, otherwise (headless, or no device: one info line) they only keep time.
namespace engine {

class Runtime;

void install_audio(Runtime& rt, bool headless);
void register_audio_components();
/// Pauses every sound of the run, or lets them go on (a full-screen ad holds them).
void set_audio_paused(Runtime& rt, bool paused);
bool audio_paused(Runtime& rt);

}  // namespace engine
