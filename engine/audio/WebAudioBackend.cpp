/*
 * Forwards every backend call to the page's JavaScript audio object through small EM_JS shims and
 * keeps no playing state on this side. Calls that start or preload a sound first check that the
 * file exists, then pass its path as a C string for the shim to convert. Stopping, pausing and
 * resuming share one shim for music and one for effects, with a number choosing the action.
 * Queries ask the page afresh each time.
 */
#include "engine/audio/WebAudioBackend.h"

#include <emscripten.h>

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"

// The page's audio (Module.pennyfieldAudio in platform/web/pennyfield.js). Without it every call
// is silent and nothing counts as sounding.
EM_JS(int, pf_audio_music, (const char* path, int loop), {
    return Module.pennyfieldAudio ? Module.pennyfieldAudio.playMusic(UTF8ToString(path), !!loop) : 0;
});
EM_JS(void, pf_audio_music_op, (int op), {
    if (Module.pennyfieldAudio) Module.pennyfieldAudio.musicOp(op);
});
EM_JS(int, pf_audio_music_playing, (), { return Module.pennyfieldAudio ? Module.pennyfieldAudio.musicPlaying() : 0; });
// `which` selects the volume: 0 for music, 1 for effects, as the two setters below pass it.
EM_JS(void, pf_audio_volume, (int which, float v), {
    if (Module.pennyfieldAudio) Module.pennyfieldAudio.volume(which, v);
});
EM_JS(int, pf_audio_effect, (unsigned id, const char* path, int loop), {
    return Module.pennyfieldAudio ? Module.pennyfieldAudio.playEffect(id, UTF8ToString(path), !!loop) : 0;
});
EM_JS(void, pf_audio_effect_op, (int op, unsigned id), {
    if (Module.pennyfieldAudio) Module.pennyfieldAudio.effectOp(op, id);
});
EM_JS(int, pf_audio_preload, (const char* path), {
    return Module.pennyfieldAudio ? Module.pennyfieldAudio.preload(UTF8ToString(path)) : 0;
});
// HEAPU32 is indexed in 32-bit words, so the byte address is shifted right by two: an `out` of
// 4096 starts at index 1024. At most `max` ids are written, and the result is the number written.
EM_JS(int, pf_audio_playing, (unsigned* out, int max), {
    if (!Module.pennyfieldAudio) return 0;
    var ids = Module.pennyfieldAudio.playingIds();
    var n = Math.min(ids.length, max);
    for (var i = 0; i < n; i++) HEAPU32[(out >> 2) + i] = ids[i];
    return n;
});
// Byte counts cross as doubles, JavaScript's own number type, which holds every 32-bit size
// exactly.
EM_JS(void, pf_audio_release, (double budget), {
    if (Module.pennyfieldAudio) Module.pennyfieldAudio.release(budget);
});
EM_JS(double, pf_audio_bytes, (), { return Module.pennyfieldAudio ? Module.pennyfieldAudio.bytes() : 0; });

namespace engine {
namespace {
// These numbers are what the page receives, so changing one here needs the same change there. The
// two enums differ: 1 pauses music but stops all effects.
enum MusicOp { kStop = 0, kPause = 1, kResume = 2 };
enum EffectOp { kStopOne = 0, kStopAll = 1, kPauseAll = 2, kResumeAll = 3 };

// A file that is not there is not handed to the page (it would only fail to decode later).
bool readable(const std::string& path) { return FileUtils::instance().exists(path); }
}  // namespace

bool WebAudioBackend::playMusic(const std::string& path, bool loop) {
    // A missing file returns before the page is called, so music already playing is left alone.
    if (!readable(path)) return false;
    return pf_audio_music(path.c_str(), loop ? 1 : 0) != 0;
}
void WebAudioBackend::stopMusic() { pf_audio_music_op(kStop); }
void WebAudioBackend::pauseMusic() { pf_audio_music_op(kPause); }
void WebAudioBackend::resumeMusic() { pf_audio_music_op(kResume); }
bool WebAudioBackend::isMusicPlaying() const { return pf_audio_music_playing() != 0; }
void WebAudioBackend::setMusicVolume(float volume) { pf_audio_volume(0, volume); }

bool WebAudioBackend::playEffect(unsigned id, const std::string& path, bool loop) {
    if (!readable(path)) return false;
    return pf_audio_effect(id, path.c_str(), loop ? 1 : 0) != 0;
}
void WebAudioBackend::stopEffect(unsigned id) { pf_audio_effect_op(kStopOne, id); }
void WebAudioBackend::stopAllEffects() { pf_audio_effect_op(kStopAll, 0); }
void WebAudioBackend::pauseAllEffects() { pf_audio_effect_op(kPauseAll, 0); }
void WebAudioBackend::resumeAllEffects() { pf_audio_effect_op(kResumeAll, 0); }
void WebAudioBackend::setEffectsVolume(float volume) { pf_audio_volume(1, volume); }
bool WebAudioBackend::preloadEffect(const std::string& path) {
    return readable(path) && pf_audio_preload(path.c_str()) != 0;
}

std::vector<unsigned> WebAudioBackend::playingEffects() const {
    // Room for 256 ids, the most one call reports. The resize then trims to the count written:
    // three sounding effects give three elements, and a page without audio gives an empty list.
    std::vector<unsigned> ids(256);
    ids.resize(size_t(pf_audio_playing(ids.data(), int(ids.size()))));
    return ids;
}

void WebAudioBackend::releaseUnusedSounds(size_t budgetBytes) { pf_audio_release(double(budgetBytes)); }
size_t WebAudioBackend::soundBytes() const { return size_t(pf_audio_bytes()); }

}  // namespace engine

// A line from the page's audio (a sound that failed to fetch or decode) in the game's log.
extern "C" EMSCRIPTEN_KEEPALIVE void pennyfield_log(const char* line) { engine::logFormat("%s", line); }
