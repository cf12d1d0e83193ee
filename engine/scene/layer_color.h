#pragma once
// A layer filled with one colour; its opacity is the colour's alpha (fades act on it).
#include "engine/base/color.h"
#include "engine/scene/layer.h"

namespace engine {

class LayerColor : public Layer {
public:
    static LayerColor* create();
    // Over the visible area.
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);
    bool initWithColor(const Color4B& color, float width, float height);

    Color4B getColor4B() const;
    const char* getDumpType() const override { return "LayerColor"; }
    void appendDumpFields(DumpFields& out) const override;

protected:
    LayerColor() = default;
};

}  // namespace engine
