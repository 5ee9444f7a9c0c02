#include "engine/audio/alsa_messages.h"

#include "engine/core/log.h"

#include <alsa/asoundlib.h>

#include <cstdarg>
#include <cstdio>
#include <string>

namespace engine::audio {
namespace {

// The line format of ALSA's own handler, less the source position (of no use to a player).
void ToTheLog(const char* /*file*/, int /*line*/, const char* function, int error, const char* format, ...) {
    if (!log::InfoHeard()) return;
    char text[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    std::string out = std::string("audio: ALSA: ") + (function ? function : "?") + ": " + text;
    if (error != 0) out += std::string(" (") + snd_strerror(error) + ")";
    log::Info(out);
}

}  // namespace

void SendAlsaMessagesToTheLog() { snd_lib_error_set_handler(&ToTheLog); }

}  // namespace engine::audio
