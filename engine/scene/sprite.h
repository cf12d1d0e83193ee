#pragma once
// A picture on screen: a picture file (a real file under the asset roots or a catalogue
// "pictures" entry) or a sprite-sheet frame. Sources are strict: create(file) never falls back
// to a frame, createWithSpriteFrameName never to a file; createWithFileOrFrame is the one helper
// that tries both. Creation with an unknown name gives null and one log line.
//
// Swapping the picture of a live sprite (setTexture, setSpriteFrame) keeps its tag, children,
// transform and actions; the content size follows the new picture.
#include <string>

#include "engine/base/color.h"
#include "engine/base/ref.h"
#include "engine/scene/node.h"

namespace engine {

class SpriteFrame;
class Texture2D;

class Sprite : public Node {
public:
    // A sprite without a picture (size 0), e.g. a holder for children.
    static Sprite* create();
    static Sprite* create(const std::string& file);
    static Sprite* createWithSpriteFrameName(const std::string& frameName);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    // A sprite showing the same picture as the sprite the texture came from.
    static Sprite* createWithTexture(Texture2D* texture);
    // The picture file when there is one, else the sheet frame of that name.
    static Sprite* createWithFileOrFrame(const std::string& name);

    bool init() override;
    bool initWithFile(const std::string& file);
    bool initWithSpriteFrameName(const std::string& frameName);
    bool initWithSpriteFrame(SpriteFrame* frame);
    bool initWithTexture(Texture2D* texture);

    // Shows another picture file. False, one log line and the old picture kept when unknown.
    bool setTexture(const std::string& file);
    void setTexture(Texture2D* texture);
    // What the sprite shows, as a texture (see engine/scene/texture.h); null without a picture.
    Texture2D* getTexture() const { return texture_.get(); }
    // Shows a sheet frame. False, one log line and the old picture kept when unknown.
    bool setSpriteFrame(const std::string& frameName);
    void setSpriteFrame(SpriteFrame* frame);
    void setDisplayFrame(SpriteFrame* frame) { setSpriteFrame(frame); }
    // The frame shown (a file shown is a frame "from file"); null without a picture.
    SpriteFrame* getSpriteFrame() const { return frame_.get(); }
    bool isFrameDisplayed(SpriteFrame* frame) const;
    // Only the content size changes: nothing is cut headless.
    void setTextureRect(const Rect& rect);

    // The file or frame name shown ("" without a picture).
    const std::string& getPictureName() const { return pictureName_; }
    // Whether the picture is a sheet frame (false for a file).
    bool isFrame() const { return isFrame_; }

    void setFlippedX(bool flipped) { flippedX_ = flipped; }
    void setFlippedY(bool flipped) { flippedY_ = flipped; }
    bool isFlippedX() const { return flippedX_; }
    bool isFlippedY() const { return flippedY_; }
    void setBlendFunc(const BlendFunc& blend) { blend_ = blend; }
    const BlendFunc& getBlendFunc() const { return blend_; }

    const char* getDumpType() const override { return "Sprite"; }
    std::string getDumpName() const override { return pictureName_; }
    void appendDumpFields(DumpFields& out) const override;

protected:
    Sprite() = default;
    void show(SpriteFrame* frame);

private:
    RefPtr<SpriteFrame> frame_;
    RefPtr<Texture2D> texture_;
    std::string pictureName_;
    bool isFrame_ = false;
    bool flippedX_ = false, flippedY_ = false;
    BlendFunc blend_;
};

}  // namespace engine
