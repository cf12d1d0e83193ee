#pragma once
// What the account panels call back on the entry scene that opened them.
#include "engine/base/ref.h"

class EntryAccountCalls {
public:
    // The entry scene's account button: the sign-in panel, or the sign-out panel once a player
    // id is stored.
    virtual void ChenJiuCallFor(engine::Ref* sender) = 0;

protected:
    ~EntryAccountCalls() = default;
};
