/*
 * Routes typed keys to the one field that attached_ points at and asks delegates before attach()
 * or detach() moves the keyboard. A delegate answers true to refuse. Since attached_ does not own
 * the field, calls into a delegate or field are made under a local RefPtr, which keeps the field
 * alive if the callback drops it.
 */
#include "engine/scene/ime.h"

#include "engine/base/log.h"
#include "engine/base/ref.h"
#include "engine/scene/text_field.h"

namespace engine {

InputMethod& InputMethod::instance() {
    static InputMethod ime;
    return ime;
}

bool InputMethod::attach(TextField* field) {
    if (!field) return false;
    // Already attached counts as success, and no delegate is asked.
    if (attached_ == field) return true;
    RefPtr<TextField> incoming(field);
    if (attached_) {
        RefPtr<TextField> current(attached_);
        TextFieldDelegate* d = current->getDelegate();
        if (d && d->onTextFieldDetachWithIME(current.get())) return false;
    }
    // attached_ still names the old field here, so a refusal needs nothing undone.
    TextFieldDelegate* d = field->getDelegate();
    if (d && d->onTextFieldAttachWithIME(field)) return false;
    attached_ = field;  // the previous field, if any, no longer has the keyboard
    return true;
}

bool InputMethod::detach(TextField* field) {
    if (!field || attached_ != field) return false;
    RefPtr<TextField> keep(field);
    TextFieldDelegate* d = field->getDelegate();
    if (d && d->onTextFieldDetachWithIME(field)) return false;
    if (attached_ != field) return false;  // the delegate moved the keyboard itself
    attached_ = nullptr;
    return true;
}

void InputMethod::forceDetach(TextField* field) {
    if (field && attached_ == field) attached_ = nullptr;
}

void InputMethod::dismiss() {
    attached_ = nullptr;
}

bool InputMethod::insertText(const std::string& text) {
    if (!attached_) {
        // The typed text itself may be a password: only its length is logged.
        log("keyboard: no text field has the keyboard; %zu bytes dropped", text.size());
        return false;
    }
    RefPtr<TextField> field(attached_);
    field->insertText(text);
    return true;
}

bool InputMethod::typeCharacters(const std::string& text) {
    if (!attached_) {
        // The typed text itself may be a password: only its length is logged.
        log("keyboard: no text field has the keyboard; %zu bytes dropped", text.size());
        return false;
    }
    std::size_t pos = 0;
    // attached_ is read anew for each character, since an insertion may move or drop the keyboard.
    // Once no field has it, the rest of the text is left out and the result is still true.
    while (pos < text.size() && attached_) {
        // Takes in the continuation bytes (10xxxxxx): for C3 A9, end goes from pos + 1 to pos + 2,
        // so both bytes are inserted together.
        std::size_t end = pos + 1;
        while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
        RefPtr<TextField> field(attached_);
        field->insertText(text.substr(pos, end - pos));
        pos = end;
    }
    return true;
}

bool InputMethod::deleteBackward() {
    if (!attached_) {
        log("keyboard: no text field has the keyboard; backspace dropped");
        return false;
    }
    RefPtr<TextField> field(attached_);
    field->deleteBackward();
    return true;
}

}  // namespace engine
