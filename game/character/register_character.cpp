/*
 * Makes the characters' designer fields known to the registry. SidePalette describes its own
 * fields, while the other two components have theirs listed here.
 */
#include "game/character/register_character.h"
#include "game/character/side_palette.h"

#include "game/character/bone_attacher.h"
#include "game/character/nick_name_controller.h"

void RegisterCharacterTypes(engine::data::Registry& r) {
    SidePalette::RegisterType(r);
    r.Component<BoneAttacher>("BoneAttacher").Field("Bone", &BoneAttacher::Bone);
    // mainCamera is found at start, not set by designers.
    r.Component<NickNameController>("NickNameController").Field("NickNameLabel", &NickNameController::NickNameLabel);
}
