#pragma once
// What the end-of-run reward may ask of the challenge map that opened it.
class ChallengeMapCalls {
public:
    // The reward was collected: the ended run counts and the next run starts.
    virtual void EndRewardComeBack() = 0;

protected:
    ~ChallengeMapCalls() = default;
};
