/*
 * Creates named bone nodes in two steps, construction and then init, handing out an autoreleased
 * object or null.
 */
#include "engine/armature/bone.h"

#include <new>

namespace engine {

Bone* Bone::create(const std::string& name) {
    Bone* bone = new (std::nothrow) Bone();
    if (bone && bone->init(name)) {
        bone->autorelease();
        return bone;
    }
    // `bone` is null after a failed allocation, which delete accepts.
    delete bone;
    return nullptr;
}

bool Bone::init(const std::string& name) {
    if (!Node::init()) return false;
    boneName_ = name;
    setName(name);
    // Bones show the armature's opacity and colour.
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    return true;
}

}  // namespace engine
