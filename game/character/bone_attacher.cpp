/*
 * Copies the bone's position each frame; an empty handle leaves the object where it stood.
 */
#include "game/character/bone_attacher.h"

void BoneAttacher::OnFrame() {
    if (engine::SceneObject* bone = Bone.get()) placement().SetPosition(bone->placement().position());
}
