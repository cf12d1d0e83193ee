#pragma once
// A named bone of an armature: a plain child node, present only where the description or the
// catalogue lists bones. Its displayed opacity follows the armature's.
#include <string>

#include "engine/scene/node.h"

namespace engine {

class Bone : public Node {
public:
    static Bone* create(const std::string& name);
    using Node::init;
    bool init(const std::string& name);

    const std::string& getBoneName() const { return boneName_; }
    const char* getDumpType() const override { return "Bone"; }
    std::string getDumpName() const override { return boneName_; }

protected:
    Bone() = default;

private:
    std::string boneName_;
};

}  // namespace engine
