#pragma once
// Shakes a node around the position it had when the shake started; the jitter grows from
// nothing to the full strength over the duration, and stop() always puts the node back.
#include "engine/action/action.h"

class ShakeAction : public engine::ActionInterval {
public:
    static ShakeAction* create(float duration, float strength);

    void startWithTarget(engine::Node* target) override;
    void stop() override;
    void update(float t) override;
    // Copying and reversing are not supported.
    engine::Action* clone() const override { return nullptr; }
    engine::Action* reverse() const override { return nullptr; }

protected:
    ShakeAction() = default;
    bool initWithDuration(float duration, float strength);

private:
    float m_initial_x = 0;
    float m_initial_y = 0;
    float m_strength_x = 0;
    float m_strength_y = 0;
};
