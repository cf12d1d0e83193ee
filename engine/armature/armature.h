#pragma once
// A skeletal armature, headless: a node with the content size of its description, named bones
// as children, and an animation that plays one movement at a time and reports movement events.
//
// Movement events (delivered from the armature's frame step, never from inside play()):
// - START for every play (also one replaced before it was delivered), at the next step;
// - COMPLETE once when a non-looping movement reaches its end; it then stays the current
//   movement, not playing, until the next play;
// - LOOP_COMPLETE at the end of every cycle of a looping movement, which never completes;
// - a movement replaced by another, or stopped, sends neither; an unknown name or index changes
//   nothing and sends nothing.
// The call-back may play again or remove the armature: the armature stays alive until the call
// returns, and nothing more is sent for the old movement. A movement played during a frame (its
// own step included) starts, with its START event, in the next frame's step. Without a play the armature
// shows its first pose (current movement "").
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/asset_catalogue.h"
#include "engine/base/color.h"
#include "engine/scene/node.h"

namespace engine {

class Armature;
class Bone;

enum MovementEventType { START = 0, COMPLETE = 1, LOOP_COMPLETE = 2 };

using MovementEventCallback =
    std::function<void(Armature*, MovementEventType, const std::string& movementID)>;

class ArmatureAnimation {
public:
    explicit ArmatureAnimation(Armature* armature) : armature_(armature) {}
    ArmatureAnimation(const ArmatureAnimation&) = delete;
    ArmatureAnimation& operator=(const ArmatureAnimation&) = delete;

    // `durationTo` is the blend time in frames into the first pose (-1: the data's); it does not
    // delay the movement headless. `loop` -1 keeps the movement's own loop flag, 0 plays once,
    // anything else loops.
    void play(const std::string& name, int durationTo = -1, int loop = -1);
    void playWithIndex(int index, int durationTo = -1, int loop = -1);
    void playByIndex(int index, int durationTo = -1, int loop = -1) {
        playWithIndex(index, durationTo, loop);
    }

    // The movement played last ("" before any play); it stays after complete and stop.
    const std::string& getCurrentMovementID() const { return current_; }
    int getCurrentMovementIndex() const { return currentIndex_; }
    // A movement is running: played, not complete, not stopped and not paused.
    bool isPlaying() const { return playing_ && !paused_; }
    bool isComplete() const { return complete_; }
    bool isPaused() const { return paused_; }
    bool isLooping() const { return loop_; }
    // Seconds into the current cycle.
    double getCurrentTime() const { return elapsed_; }

    void pause() { paused_ = true; }
    void resume() { paused_ = false; }
    // Ends the movement without an event; the current name stays.
    void stop();
    // Multiplies the frame time (negative counts as 0).
    void setSpeedScale(float scale) { speedScale_ = scale < 0 ? 0 : scale; }
    float getSpeedScale() const { return speedScale_; }

    int getMovementCount() const;
    bool hasMovement(const std::string& name) const { return indexOf(name) >= 0; }
    const std::vector<MovementInfo>& getMovements() const;

    void setMovementEventCallFunc(MovementEventCallback callback) { callback_ = std::move(callback); }

    // One frame step: delivers pending starts, advances the movement and sends its end events.
    void update(float dt);
    // Drops everything pending: no event is sent for what was playing (removal with clean-up).
    void reset();

private:
    int indexOf(const std::string& name) const;
    void start(int index, int loop);
    // Calls the call-back; false when the step must stop (replaced, stopped or cleaned up).
    bool emit(MovementEventType type, const std::string& name, std::uint64_t generation);

    Armature* armature_;
    MovementEventCallback callback_;
    std::string current_;
    int currentIndex_ = -1;
    double duration_ = 0;
    double elapsed_ = 0;
    bool loop_ = false;
    bool playing_ = false;
    bool complete_ = false;
    bool paused_ = false;
    float speedScale_ = 1;
    std::uint64_t generation_ = 0;  // bumps at every play, stop and reset
    std::uint64_t resets_ = 0;
    std::uint64_t playedInFrame_ = 0;  // the director's frame of the last play, 0 outside frames
    std::vector<std::string> pendingStarts_;
};

class Armature : public Node {
public:
    // Null (and one log line) when no registered description has that name.
    static Armature* create(const std::string& name);
    using Node::init;
    bool init(const std::string& name);
    ~Armature() override;

    ArmatureAnimation* getAnimation() { return animation_.get(); }
    const ArmatureAnimation* getAnimation() const { return animation_.get(); }
    const std::string& getArmatureName() const { return data_.name; }
    const ArmatureInfo& getArmatureData() const { return data_; }
    // Blending is state only (nothing is drawn); some armatures glow additively.
    void setBlendFunc(const BlendFunc& blend) { blend_ = blend; }
    const BlendFunc& getBlendFunc() const { return blend_; }
    // The bone child of that name, or null.
    Bone* getBone(const std::string& name) const;

    // One frame step of the animation; the director's frame ticker calls it while the armature
    // is running and not paused.
    void update(float dt) override;
    void cleanup() override;
    void onEnter() override;
    void onExit() override;

    const char* getDumpType() const override { return "Armature"; }
    std::string getDumpName() const override { return data_.name; }
    void appendDumpFields(DumpFields& out) const override;

protected:
    Armature() = default;

private:
    ArmatureInfo data_;
    std::unique_ptr<ArmatureAnimation> animation_;
    BlendFunc blend_;
    std::uint64_t ticker_ = 0;  // the director's frame ticker while running
};

}  // namespace engine
