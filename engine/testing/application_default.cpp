// Kept in its own file: the linker takes this member only when no library before it (the
// game) defines the delegate factory.
#include "engine/testing/application.h"

namespace engine {

__attribute__((weak)) Application* createGameApplication() {
    return nullptr;
}

}  // namespace engine
