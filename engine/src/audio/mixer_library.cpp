#include "audio/mixer_library.hpp"

#include <dlfcn.h>

#include <map>
#include <memory>
#include <mutex>

namespace engine {
namespace {

struct Loaded {
    std::unique_ptr<MixerLibrary> library;  // null when it could not be loaded
    std::string problem;
};

#ifdef GRABLINE_MIXER_LINKED
// Builds that link SDL2_mixer (where a platform cannot load libraries at run time) take the
// functions' own addresses.
Loaded load(const char* /*soname*/) {
    return {std::make_unique<MixerLibrary>(MixerLibrary{
                Mix_Init, Mix_Quit, Mix_OpenAudio, Mix_CloseAudio, Mix_QuerySpec,
                Mix_AllocateChannels, Mix_LoadWAV_RW, Mix_FreeChunk, Mix_GroupAvailable, Mix_Volume,
                Mix_PlayChannel, Mix_Pause, Mix_Resume, Mix_HaltChannel, Mix_Playing}),
            {}};
}
#else
template <typename F>
bool look_up(void* handle, const char* name, F& function, std::string& problem) {
    function = reinterpret_cast<F>(::dlsym(handle, name));
    if (!function && problem.empty()) {
        const char* why = ::dlerror();
        problem = why ? why : name;
    }
    return function != nullptr;
}

Loaded load(const char* soname) {
    Loaded out;
    // Never unloaded: the device's mixing thread runs its code until the process ends.
    void* handle = ::dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = ::dlerror();
        out.problem = why ? why : std::string(soname) + " cannot be loaded";
        return out;
    }
    auto lib = std::make_unique<MixerLibrary>();
    std::string problem;
    bool all = true;
    all &= look_up(handle, "Mix_Init", lib->init, problem);
    all &= look_up(handle, "Mix_Quit", lib->quit, problem);
    all &= look_up(handle, "Mix_OpenAudio", lib->open_audio, problem);
    all &= look_up(handle, "Mix_CloseAudio", lib->close_audio, problem);
    all &= look_up(handle, "Mix_QuerySpec", lib->query_spec, problem);
    all &= look_up(handle, "Mix_AllocateChannels", lib->allocate_channels, problem);
    all &= look_up(handle, "Mix_LoadWAV_RW", lib->load_wav_rw, problem);
    all &= look_up(handle, "Mix_FreeChunk", lib->free_chunk, problem);
    all &= look_up(handle, "Mix_GroupAvailable", lib->group_available, problem);
    all &= look_up(handle, "Mix_Volume", lib->volume, problem);
    all &= look_up(handle, "Mix_PlayChannel", lib->play_channel, problem);
    all &= look_up(handle, "Mix_Pause", lib->pause, problem);
    all &= look_up(handle, "Mix_Resume", lib->resume, problem);
    all &= look_up(handle, "Mix_HaltChannel", lib->halt_channel, problem);
    all &= look_up(handle, "Mix_Playing", lib->playing, problem);
    if (!all) {
        out.problem = std::string(soname) + " lacks a function the game needs: " + problem;
        return out;
    }
    out.library = std::move(lib);
    return out;
}
#endif

}  // namespace

const MixerLibrary* load_mixer_library(std::string* problem, const char* soname) {
    static std::mutex mutex;
    // Kept to the very end of the process: a sound may still be closing after static objects go.
    static auto* const tried = new std::map<std::string, Loaded>();
    std::lock_guard lock(mutex);
    auto it = tried->find(soname);
    if (it == tried->end()) it = tried->emplace(soname, load(soname)).first;
    if (!it->second.library && problem) *problem = it->second.problem;
    return it->second.library.get();
}

}  // namespace engine
