#pragma once
// The host's keyboard: text goes to the field that holds the input method.
#include <string>

namespace engine {

// Inserts the text as typed keys would; false (with the reason) when no field has the keyboard.
bool insertTextIntoAttachedField(const std::string& text, std::string* error);

}  // namespace engine
