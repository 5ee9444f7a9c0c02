#pragma once
// The text label that shows a nick name. It is the user interface's text label; until that
// layer is part of this build, NickNameText is a minimal text holder with the same text
// interface (text(), SetText), so that swapping it for the real label is this one alias.

#include "engine/core/component.h"

#include <string>

class NickNameTextHolder : public engine::Component {
  public:
    const std::string& text() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }

  private:
    std::string text_;
};

using NickNameText = NickNameTextHolder;
