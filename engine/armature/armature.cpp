#include "engine/armature/armature.h"

#include <cstdio>
#include <new>

#include "engine/armature/armature_data_manager.h"
#include "engine/armature/bone.h"
#include "engine/base/log.h"
#include "engine/director/director.h"

namespace engine {
namespace {

// Sums of frame times drift; a movement ends when it is this close to its duration.
constexpr double kEndEpsilon = 1e-6;

const std::vector<MovementInfo>& noMovements() {
    static const std::vector<MovementInfo> none;
    return none;
}

std::string jsonString(const std::string& s) {
    std::string out = "\"";
    for (unsigned char c : s) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (c < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    out += buf;
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    return out + "\"";
}

}  // namespace

// ---- ArmatureAnimation

const std::vector<MovementInfo>& ArmatureAnimation::getMovements() const {
    return armature_ ? armature_->getArmatureData().movements : noMovements();
}

int ArmatureAnimation::getMovementCount() const {
    return static_cast<int>(getMovements().size());
}

int ArmatureAnimation::indexOf(const std::string& name) const {
    const std::vector<MovementInfo>& movs = getMovements();
    for (std::size_t i = 0; i < movs.size(); ++i) {
        if (movs[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

void ArmatureAnimation::play(const std::string& name, int durationTo, int loop) {
    int index = indexOf(name);
    if (index < 0) {
        log("Armature \"%s\": no movement \"%s\"", armature_ ? armature_->getArmatureName().c_str() : "",
            name.c_str());
        return;
    }
    start(index, loop);
}

void ArmatureAnimation::playWithIndex(int index, int durationTo, int loop) {
    if (index < 0 || index >= getMovementCount()) {
        log("Armature \"%s\": no movement with index %d",
            armature_ ? armature_->getArmatureName().c_str() : "", index);
        return;
    }
    start(index, loop);
}

void ArmatureAnimation::start(int index, int loop) {
    const MovementInfo& m = getMovements()[static_cast<std::size_t>(index)];
    ++generation_;
    current_ = m.name;
    currentIndex_ = index;
    duration_ = m.duration;
    loop_ = loop < 0 ? m.loop : loop != 0;
    elapsed_ = 0;
    playing_ = true;
    complete_ = false;
    paused_ = false;
    pendingStarts_.push_back(m.name);
    // Played during a frame (from a touch or an action's call-back, before the armature phase),
    // it starts with the next frame, as actions and timers armed during a frame do.
    Director* director = Director::getInstance();
    playedInFrame_ = director->isInFrame() ? director->getFrameCount() : 0;
}

void ArmatureAnimation::stop() {
    ++generation_;
    playing_ = false;
}

void ArmatureAnimation::reset() {
    ++generation_;
    ++resets_;
    playing_ = false;
    pendingStarts_.clear();
}

bool ArmatureAnimation::emit(MovementEventType type, const std::string& name, std::uint64_t generation) {
    if (callback_) {
        // Copies: the call-back may replace itself or drop the last reference to the armature.
        MovementEventCallback callback = callback_;
        RefPtr<Armature> keep(armature_);
        std::string movement = name;
        callback(armature_, type, movement);
    }
    return generation == generation_;
}

void ArmatureAnimation::update(float dt) {
    if (paused_) return;
    if (playedInFrame_ != 0) {
        Director* director = Director::getInstance();
        if (director->isInFrame() && director->getFrameCount() == playedInFrame_) return;
        playedInFrame_ = 0;
    }
    // Most ticks only count time: with no start to send and the cycle not yet over, no call-back
    // runs, so nothing needs keeping alive.
    if (pendingStarts_.empty()) {
        if (!playing_) return;
        const double next = elapsed_ + static_cast<double>(dt) * speedScale_;
        if (next < duration_ - kEndEpsilon) {
            elapsed_ = next;
            return;
        }
    }
    // A call-back may drop the last other reference; this object lives inside the armature.
    RefPtr<Armature> keep(armature_);
    std::uint64_t generation = generation_;
    if (!pendingStarts_.empty()) {
        std::vector<std::string> starts;
        starts.swap(pendingStarts_);
        std::uint64_t resets = resets_;
        for (std::size_t i = 0; i < starts.size(); ++i) {
            bool goOn = emit(START, starts[i], generation) && !paused_;
            if (resets != resets_) return;  // cleaned up: nothing more is sent
            if (!goOn) {
                // Stopped, paused or played again from the call-back: the starts not yet sent
                // still come, before any the call-back queued.
                pendingStarts_.insert(pendingStarts_.begin(), starts.begin() + static_cast<long>(i) + 1,
                                      starts.end());
                return;
            }
        }
    }
    if (!playing_) return;
    elapsed_ += static_cast<double>(dt) * speedScale_;
    if (elapsed_ < duration_ - kEndEpsilon) return;
    if (!loop_) {
        playing_ = false;
        complete_ = true;
        elapsed_ = duration_;
        emit(COMPLETE, current_, generation);
        return;
    }
    // One event per finished cycle; an empty cycle ends once per step.
    while (elapsed_ >= duration_ - kEndEpsilon) {
        elapsed_ = duration_ > 0 ? elapsed_ - duration_ : 0;
        if (elapsed_ < 0) elapsed_ = 0;
        if (!emit(LOOP_COMPLETE, current_, generation) || paused_ || duration_ <= 0) return;
    }
}

// ---- Armature

Armature* Armature::create(const std::string& name) {
    Armature* armature = new (std::nothrow) Armature();
    if (armature && armature->init(name)) {
        armature->autorelease();
        return armature;
    }
    delete armature;
    return nullptr;
}

bool Armature::init(const std::string& name) {
    if (!Node::init()) return false;
    const ArmatureInfo* info = ArmatureDataManager::instance().getArmatureData(name);
    if (!info || AssetCatalogue::instance().isMarkedMissing(name)) {
        log("Armature: unknown armature \"%s\"", name.c_str());
        return false;
    }
    data_ = *info;
    animation_ = std::make_unique<ArmatureAnimation>(this);
    setName(name);
    setContentSize(data_.size);
    setAnchorPoint(data_.anchor);
    // The armature's opacity reaches its bones (display only).
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    for (const std::string& boneName : data_.bones) {
        Bone* bone = Bone::create(boneName);
        if (!bone) continue;
        addChild(bone);
    }
    return true;
}

Armature::~Armature() {
    if (ticker_ != 0) Director::getInstance()->removeFrameTicker(ticker_);
}

Bone* Armature::getBone(const std::string& name) const {
    for (Node* child : getChildren()) {
        auto* bone = dynamic_cast<Bone*>(child);
        if (bone && bone->getBoneName() == name) return bone;
    }
    return nullptr;
}

void Armature::update(float dt) {
    if (animation_) animation_->update(dt);
}

void Armature::cleanup() {
    if (animation_) animation_->reset();
    Node::cleanup();
}

void Armature::onEnter() {
    Node::onEnter();
    // Armatures advance in the frame's ticker phase, after actions and before timers.
    Director* director = Director::getInstance();
    if (ticker_ != 0) director->removeFrameTicker(ticker_);  // left over from a director reset
    ticker_ = director->addFrameTicker([this](float dt) {
        if (!isPaused()) update(dt);
    });
}

void Armature::onExit() {
    if (ticker_ != 0) {
        Director::getInstance()->removeFrameTicker(ticker_);
        ticker_ = 0;
    }
    Node::onExit();
}

void Armature::appendDumpFields(DumpFields& out) const {
    out.emplace_back("movement", jsonString(animation_ ? animation_->getCurrentMovementID() : std::string()));
}

}  // namespace engine
