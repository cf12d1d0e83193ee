/*
 * Hands text to the shared input method and turns a refusal into a message for the caller.
 */
#include "engine/testing/text_input.h"

#include "engine/scene/ime.h"

namespace engine {

bool insertTextIntoAttachedField(const std::string& text, std::string* error) {
    if (InputMethod::instance().insertText(text)) return true;
    if (error) *error = "no text field has the keyboard";
    return false;
}

}  // namespace engine
