#pragma once
// SDL2_mixer, loaded when a sound device is wanted rather than when the program starts: with the
// decoders it is linked against it maps some seventy libraries, which would otherwise all be
// loaded and relocated before the first frame. Every function the engine calls is looked up
// once; the library stays loaded until the process ends.
#include <SDL_mixer.h>

#include <string>

namespace engine {

/// The soname the library is loaded by (the package ships it beside the program).
inline constexpr const char* mixer_soname = "libSDL2_mixer-2.0.so.0";

struct MixerLibrary {
    decltype(&Mix_Init) init;
    decltype(&Mix_Quit) quit;
    decltype(&Mix_OpenAudio) open_audio;
    decltype(&Mix_CloseAudio) close_audio;
    decltype(&Mix_QuerySpec) query_spec;
    decltype(&Mix_AllocateChannels) allocate_channels;
    decltype(&Mix_LoadWAV_RW) load_wav_rw;
    decltype(&Mix_FreeChunk) free_chunk;
    decltype(&Mix_GroupAvailable) group_available;
    decltype(&Mix_Volume) volume;
    decltype(&Mix_PlayChannel) play_channel;
    decltype(&Mix_Pause) pause;
    decltype(&Mix_Resume) resume;
    decltype(&Mix_HaltChannel) halt_channel;
    decltype(&Mix_Playing) playing;
};

/// The library loaded by `soname`, or null with the reason in `problem` (the library or one of
/// its functions cannot be found). Safe from any thread; each soname is tried once per process.
const MixerLibrary* load_mixer_library(std::string* problem, const char* soname = mixer_soname);

}  // namespace engine
