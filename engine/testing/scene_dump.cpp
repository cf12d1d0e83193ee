/*
 * Walks a node tree depth first and writes it as nested JSON into a single buffer. Each node
 * contributes a fixed set of keys, then the fields its own kind appends, then its children by
 * recursion. Action tags come from the director's action manager, so a dump reflects what is
 * running at the time of the call.
 */
#include "engine/testing/scene_dump.h"

#include <vector>

#include "engine/action/action.h"
#include "engine/action/action_manager.h"
#include "engine/director/director.h"
#include "engine/scene/node.h"
#include "engine/testing/json_util.h"

namespace engine {

using testing_detail::JsonWriter;
using testing_detail::writeNumber;
using testing_detail::writeRaw;
using testing_detail::writeString;

namespace {

void writePair(JsonWriter& w, double x, double y) {
    w.StartArray();
    writeNumber(w, x);
    writeNumber(w, y);
    w.EndArray();
}

// Where the node's position lands in world space.
Vec2 worldPosition(const Node* node) {
    // A position is expressed in the parent's space, so the parent does the conversion; a root's
    // position already counts as world space.
    const Node* parent = node->getParent();
    return parent ? parent->convertToWorldSpace(node->getPosition()) : node->getPosition();
}

// Hidden nodes and their subtrees are written too, with "visible" false, unlike in the schematic
// picture.
void writeNode(JsonWriter& w, const Node* node) {
    w.StartObject();
    w.Key("type");
    w.String(node->getDumpType());
    w.Key("tag");
    w.Int(node->getTag());
    w.Key("z");
    w.Int(node->getLocalZOrder());
    w.Key("name");
    writeString(w, node->getDumpName());
    w.Key("pos");
    writePair(w, node->getPosition().x, node->getPosition().y);
    Vec2 world = worldPosition(node);
    w.Key("world");
    writePair(w, world.x, world.y);
    w.Key("size");
    writePair(w, node->getContentSize().width, node->getContentSize().height);
    w.Key("scale");
    writePair(w, node->getScaleX(), node->getScaleY());
    w.Key("rotation");
    writeNumber(w, node->getRotation());
    w.Key("opacity");
    w.Int(node->getOpacity());
    w.Key("visible");
    w.Bool(node->isVisible());
    w.Key("actions");
    w.StartArray();
    for (const Action* action : Director::getInstance()->getActionManager()->getActionsOfTarget(node))
        w.Int(action->getTag());
    w.EndArray();
    DumpFields extra;
    node->appendDumpFields(extra);
    // The values are JSON text already, hence writeRaw. Keys go out as given, so a node kind has
    // to choose names that differ from the fixed ones here.
    for (const auto& [key, json] : extra) {
        writeString(w, key);
        writeRaw(w, json);
    }
    w.Key("children");
    w.StartArray();
    for (const Node* child : node->getChildren()) writeNode(w, child);
    w.EndArray();
    w.EndObject();
}

}  // namespace

std::string dumpNodeTree(const Node* root) {
    rapidjson::StringBuffer buffer;
    JsonWriter w(buffer);
    if (!root) {
        w.Null();
    } else {
        writeNode(w, root);
    }
    return buffer.GetString();
}

}  // namespace engine
