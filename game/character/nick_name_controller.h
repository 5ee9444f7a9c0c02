#pragma once
// NickNameController: the nick-name label above a character. At start it finds the placement
// of the scene's main camera; every frame, after the camera has moved (late handler), it turns
// its object so that its forward axis points at the camera, with the world's up as up. Without
// a main camera at start it does not turn.

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/scene_object.h"
#include "game/character/nick_name_label.h"

#include <string>

class NickNameController : public engine::Component {
  public:
    engine::Handle<engine::SceneObject> mainCamera;  // the main camera's object, found at start
    engine::Handle<NickNameText> NickNameLabel;      // set by the designer

    // Sets the label's text (nothing when no label is set).
    void SetNickName(std::string value);

  protected:
    void OnStart() override;
    void OnLateFrame() override;
};
