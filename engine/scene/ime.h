#pragma once
// The modelled keyboard. At most one text field has the keyboard at a time; the keyboard's keys
// (the host's `type` command, tests) go to that field.
//
// Switching: attaching a field while another has the keyboard first asks the current field's
// delegate whether it may detach, then the new field's whether it may attach; either refusal
// leaves everything as it was. A field that leaves the running scene or is destroyed loses the
// keyboard without its delegate being asked.
#include <string>

namespace engine {

class TextField;

class InputMethod {
public:
    static InputMethod& instance();

    // The field that has the keyboard, or null.
    TextField* getAttachedField() const { return attached_; }
    bool isKeyboardShown() const { return attached_ != nullptr; }

    // Typed text for the attached field. The text between line breaks is offered to the field as
    // one insertion; a line break is the return key: it asks the field to detach. What follows a
    // line break goes to whichever field has the keyboard then. False when no field has it.
    bool insertText(const std::string& text);
    // The same text as a phone keyboard sends it: one insertion per character (UTF-8 sequence),
    // so that a delegate sees the text grow one character at a time.
    bool typeCharacters(const std::string& text);
    // The backspace key. False when no field has the keyboard.
    bool deleteBackward();
    // Detaches the current field without asking anyone (the keyboard is dismissed).
    void dismiss();

    // Used by TextField: both answer whether the step happened.
    bool attach(TextField* field);
    bool detach(TextField* field);
    // Drops `field` if it has the keyboard, without asking its delegate.
    void forceDetach(TextField* field);

private:
    InputMethod() = default;
    TextField* attached_ = nullptr;  // not retained: a field detaches itself before it dies
};

using IME = InputMethod;

}  // namespace engine
