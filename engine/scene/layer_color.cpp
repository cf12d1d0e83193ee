/*
 * Makes a layer of a given colour and size, splitting a four-part colour into the node's colour
 * and opacity and joining them again on reading.
 */
#include "engine/scene/layer_color.h"

#include <new>
#include <string>

#include "engine/director/director.h"

namespace engine {

LayerColor* LayerColor::create() {
    return create(Color4B(0, 0, 0, 0));
}

LayerColor* LayerColor::create(const Color4B& color) {
    Size s = Director::getInstance()->getVisibleSize();
    return create(color, s.width, s.height);
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    auto* l = new (std::nothrow) LayerColor();
    if (!l || !l->initWithColor(color, width, height)) {
        delete l;
        return nullptr;
    }
    l->autorelease();
    return l;
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
    if (!Layer::init()) return false;
    // Must follow Layer::init, which sets the visible size and would overwrite this one.
    setContentSize(Size(width, height));
    setColor(Color3B(color.r, color.g, color.b));
    // Color4B(255, 0, 0, 128) is kept as colour (255, 0, 0) with opacity 128, so a later change of
    // opacity shows in the alpha that getColor4B returns.
    setOpacity(color.a);
    return true;
}

Color4B LayerColor::getColor4B() const {
    const Color3B& c = getColor();
    return {c.r, c.g, c.b, getOpacity()};
}

void LayerColor::appendDumpFields(DumpFields& out) const {
    const Color3B& c = getColor();
    // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) on a literal + a temporary string.
    std::string color = "[";
    color += std::to_string(c.r);
    color += ", ";
    color += std::to_string(c.g);
    color += ", ";
    color += std::to_string(c.b);
    color += "]";
    out.emplace_back("color", color);
}

}  // namespace engine
