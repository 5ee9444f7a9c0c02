#pragma once
// SystemUrlOpener: the UrlOpener of the windowed program, on SDL's URL opener (the desktop's
// default browser). It opens web addresses only (engine::IsWebAddress) and refuses the rest.

#include "engine/services/url_opener.h"

namespace engine::render {

class SystemUrlOpener : public UrlOpener {
  public:
    Result<void> Open(const std::string& address) override;
};

}  // namespace engine::render
