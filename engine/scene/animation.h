#pragma once
// Frame animations: an Animation is a list of frames (sheet frames or whole picture files) with
// a delay per frame; Animate plays it on a Sprite as a timed action, frame k showing from
// k x delay (per loop) until the next one; the last frame stays at the end unless the animation
// restores the original frame. FlipX and FlipY mirror a sprite as instant actions.
#include <string>
#include <vector>

#include "engine/action/action.h"
#include "engine/base/ref.h"

namespace engine {

class SpriteFrame;

class Animation : public Ref {
public:
    static Animation* create();
    static Animation* create(const std::vector<SpriteFrame*>& frames, float delayPerUnit, unsigned loops = 1);
    static Animation* createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delayPerUnit,
                                             unsigned loops = 1) {
        return create(frames, delayPerUnit, loops);
    }
    // Sheet frames by name; null and one log line when a name is unknown.
    static Animation* create(const std::vector<std::string>& frameNames, float delayPerUnit,
                             unsigned loops = 1);

    void addSpriteFrame(SpriteFrame* frame);
    // A whole picture file as the next frame; false and one log line when unknown.
    bool addSpriteFrameWithFile(const std::string& file);
    bool addSpriteFrameWithFileName(const std::string& file) { return addSpriteFrameWithFile(file); }
    // A sheet frame by name as the next frame; false and one log line when unknown.
    bool addSpriteFrameWithName(const std::string& frameName);

    const std::vector<RefPtr<SpriteFrame>>& getFrames() const { return frames_; }
    void setDelayPerUnit(float delay) { delayPerUnit_ = delay; }
    float getDelayPerUnit() const { return delayPerUnit_; }
    void setLoops(unsigned loops) { loops_ = loops; }
    unsigned getLoops() const { return loops_; }
    void setRestoreOriginalFrame(bool restore) { restoreOriginalFrame_ = restore; }
    bool getRestoreOriginalFrame() const { return restoreOriginalFrame_; }
    // One loop: frames x delay.
    float getDuration() const { return static_cast<float>(frames_.size()) * delayPerUnit_; }

protected:
    Animation() = default;

private:
    std::vector<RefPtr<SpriteFrame>> frames_;
    float delayPerUnit_ = 0;
    unsigned loops_ = 1;
    bool restoreOriginalFrame_ = false;
};

class Animate : public ActionInterval {
public:
    // Null and one log line without an animation.
    static Animate* create(Animation* animation);
    Animate* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    Animation* getAnimation() const { return animation_.get(); }
    // The frame shown last (-1 before the first).
    int getCurrentFrameIndex() const { return current_; }

protected:
    Animate() = default;

private:
    RefPtr<Animation> animation_;
    RefPtr<SpriteFrame> original_;
    int current_ = -1;
};

class FlipX : public ActionInstant {
public:
    static FlipX* create(bool flipped);
    FlipX* clone() const override;
    FlipX* reverse() const override;
    void update(float t) override;

protected:
    FlipX() = default;
    bool flipped_ = false;
};

class FlipY : public ActionInstant {
public:
    static FlipY* create(bool flipped);
    FlipY* clone() const override;
    FlipY* reverse() const override;
    void update(float t) override;

protected:
    FlipY() = default;
    bool flipped_ = false;
};

}  // namespace engine
