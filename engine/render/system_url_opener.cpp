/*
 * Refuses the address before SDL sees it, so only web addresses reach the desktop; either failure
 * comes back as an Error naming the address.
 */
#include "engine/render/system_url_opener.h"

#include <SDL2/SDL.h>

namespace engine::render {

Result<void> SystemUrlOpener::Open(const std::string& address) {
    if (!IsWebAddress(address)) return Error{"not a web address, so not opened: \"" + address + "\""};
    if (SDL_OpenURL(address.c_str()) != 0)
        return Error{"the system could not open " + address + ": " + std::string(SDL_GetError())};
    return Ok();
}

}  // namespace engine::render
