#pragma once
// ALSA's library writes its own complaints straight to standard error (on a machine without a
// sound card, eight lines of configuration errors each time SDL tries it), ahead of our one
// "no audio device" warning. Once this is called, they go to the information log instead: in the
// log file, and on the terminal only with -v. Process-wide; call on the main thread before the
// audio subsystem starts (SDL loads the same copy of the library, so it is heard too).

namespace engine::audio {

void SendAlsaMessagesToTheLog();

}  // namespace engine::audio
