/*
 * Plays frame lists on a sprite and mirrors sprites. Animate::update() maps its time t to a frame
 * index over all loops and sets a frame on the sprite just when that index changes. An action and
 * its clones share one Animation, whose frames and loop count are read again at each update.
 * startWithTarget() saves the sprite's frame so that stop() can put it back. Targets that are not
 * sprites are left alone.
 */
#include "engine/scene/animation.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "engine/base/log.h"
#include "engine/scene/scene_util.h"
#include "engine/scene/sprite.h"
#include "engine/scene/sprite_frame.h"

namespace engine {
namespace {
// In frame units: frame k starts at k x delay even when the summed frame times fall a hair short.
constexpr double kFrameEpsilon = 1e-4;
}  // namespace

Animation* Animation::create() {
    return finishCreate(new (std::nothrow) Animation(), [](Animation*) { return true; });
}

Animation* Animation::create(const std::vector<SpriteFrame*>& frames, float delayPerUnit, unsigned loops) {
    return finishCreate(new (std::nothrow) Animation(), [&](Animation* a) {
        for (SpriteFrame* f : frames) a->addSpriteFrame(f);
        a->delayPerUnit_ = delayPerUnit;
        a->loops_ = loops;
        return true;
    });
}

Animation* Animation::create(const std::vector<std::string>& frameNames, float delayPerUnit, unsigned loops) {
    return finishCreate(new (std::nothrow) Animation(), [&](Animation* a) {
        for (const std::string& name : frameNames) {
            // One unknown name fails the whole creation, unlike a null in the frame-list overload,
            // which is skipped.
            if (!a->addSpriteFrameWithName(name)) return false;
        }
        a->delayPerUnit_ = delayPerUnit;
        a->loops_ = loops;
        return true;
    });
}

void Animation::addSpriteFrame(SpriteFrame* frame) {
    if (!frame) {
        log("Animation: null frame ignored");
        return;
    }
    frames_.emplace_back(frame);
}

bool Animation::addSpriteFrameWithFile(const std::string& file) {
    SpriteFrame* frame = SpriteFrame::createWithFile(file);
    if (!frame) return false;  // the texture cache logged
    frames_.emplace_back(frame);
    return true;
}

bool Animation::addSpriteFrameWithName(const std::string& frameName) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName);
    if (!frame) return false;  // the cache logged
    frames_.emplace_back(frame);
    return true;
}

// ---------------------------------------------------------------------------------------------

Animate* Animate::create(Animation* animation) {
    return finishCreate(new (std::nothrow) Animate(), [&](Animate* a) {
        if (!animation) {
            log("Animate: no animation");
            return false;
        }
        a->animation_.reset(animation);
        // The length is fixed here: a later change to the delay does not reach this action, though
        // a clone computes it anew. Zero loops count as one; 4 frames at 0.1 s with 3 loops last
        // 1.2 s.
        return a->initWithDuration(animation->getDuration() *
                                   static_cast<float>(std::max(1u, animation->getLoops())));
    });
}

Animate* Animate::clone() const {
    return create(animation_.get());
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // -1 matches no index, so a restarted action sets frame 0 again even if it ended there.
    current_ = -1;
    original_.reset();
    if (auto* sprite = dynamic_cast<Sprite*>(target)) {
        // Must come before update(0), which replaces the frame to be saved.
        original_.reset(sprite->getSpriteFrame());
        // Frame 0 shows from the start.
        update(0);
    }
}

void Animate::update(float t) {
    auto* sprite = dynamic_cast<Sprite*>(target_);
    const auto& frames = animation_->getFrames();
    if (!sprite || frames.empty()) return;
    const double n = static_cast<double>(frames.size());
    const double units = n * static_cast<double>(std::max(1u, animation_->getLoops()));
    int index;
    // At t = 1 the modulo below would wrap round to frame 0, so the last frame is chosen directly.
    if (t >= 1) {
        index = static_cast<int>(frames.size()) - 1;
    } else {
        // With 4 frames and 2 loops there are 8 units: t = 0.625 gives unit 5, which is index 1 in
        // the second loop. A t below 0 ends at frame 0.
        double unit = std::floor(static_cast<double>(t) * units + kFrameEpsilon);
        index = static_cast<int>(std::fmod(std::max(0.0, unit), n));
    }
    if (index == current_) return;
    current_ = index;
    sprite->setSpriteFrame(frames[static_cast<std::size_t>(index)].get());
}

void Animate::stop() {
    // Applies whenever the action stops, finished or not, and reads target_ before the base
    // class's stop() runs. Without a saved frame the sprite keeps the one it shows.
    if (animation_->getRestoreOriginalFrame() && original_) {
        if (auto* sprite = dynamic_cast<Sprite*>(target_)) sprite->setSpriteFrame(original_.get());
    }
    original_.reset();
    ActionInterval::stop();
}

// ---------------------------------------------------------------------------------------------

FlipX* FlipX::create(bool flipped) {
    return finishCreate(new (std::nothrow) FlipX(), [&](FlipX* a) {
        a->flipped_ = flipped;
        return true;
    });
}

FlipX* FlipX::clone() const {
    return create(flipped_);
}
FlipX* FlipX::reverse() const {
    return create(!flipped_);
}

void FlipX::update(float) {
    // Sets the state and does not toggle it, so reverse() gives the opposite flag, not the
    // sprite's earlier one.
    if (auto* sprite = dynamic_cast<Sprite*>(target_)) sprite->setFlippedX(flipped_);
}

FlipY* FlipY::create(bool flipped) {
    return finishCreate(new (std::nothrow) FlipY(), [&](FlipY* a) {
        a->flipped_ = flipped;
        return true;
    });
}

FlipY* FlipY::clone() const {
    return create(flipped_);
}
FlipY* FlipY::reverse() const {
    return create(!flipped_);
}

void FlipY::update(float) {
    if (auto* sprite = dynamic_cast<Sprite*>(target_)) sprite->setFlippedY(flipped_);
}

}  // namespace engine
