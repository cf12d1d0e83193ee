#pragma once
// Two-phase creation of the game's screens and dialogs: allocate without throwing, run init(),
// hand the object to the autorelease pool; nothing when init() fails.
#include <new>

#define GAME_CREATE_FUNC(T)                          \
    static T* create() {                             \
        T* object = new (std::nothrow) T();          \
        if (object && object->init()) {              \
            object->autorelease();                   \
            return object;                           \
        }                                            \
        delete object;                               \
        return nullptr;                              \
    }
