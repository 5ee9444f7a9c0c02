#pragma once
// UrlOpener: opens a web page in the system's browser (the terms of service and the privacy
// policy behind the terms dialog's links). The windowed program registers one with
// engine::Services (engine/render/system_url_opener.h); headless commands register none, and
// there a link opens nothing. Tests register a fake.
//
// Only web addresses are ever opened: callers pass addresses from the shipped designer data,
// checked with IsWebAddress when the data loads, and an implementation refuses anything else
// (a file path or another scheme would have the system open a program or a local file).

#include "engine/core/result.h"

#include <string>
#include <string_view>

namespace engine {

// "http://" or "https://" (lowercase), a host of letters, digits, '.' and '-' with an optional
// ":port", then optionally a path, query and fragment of visible ASCII characters other than
// quotes, '<', '>', '\\', '`', '{', '}', '|' and '^'; at most 2000 characters. Deliberately
// narrower than every address a browser takes: nothing in it can be read as an option or a
// command by whatever the system starts to open it.
bool IsWebAddress(std::string_view text);

class UrlOpener {
  public:
    virtual ~UrlOpener() = default;
    // Asks the system to open `address`; an error says why it could not (not a web address,
    // no browser). Returns once the request is handed over, not when the page shows.
    virtual Result<void> Open(const std::string& address) = 0;
};

}  // namespace engine
