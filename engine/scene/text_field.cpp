/*
 * Holds typed text as UTF-8 bytes and derives the shown string and content size from it. Each
 * setter that alters the text, placeholder or masking ends in updateContentSize, so the size
 * follows the state. Which field has the keyboard is not stored here: attach, detach and the
 * attached test go to the shared InputMethod, which is why leaving the scene, cleanup and
 * destruction each withdraw the field there. Insertion and deletion ask the delegate first and
 * hold a reference to the field while they do.
 */
#include "engine/scene/text_field.h"

#include <new>

#include "engine/base/log.h"
#include "engine/scene/ime.h"
#include "engine/scene/scene_util.h"

namespace engine {

namespace {

// Continuation bytes have the form 10xxxxxx, so counting the other bytes counts characters. "é" is
// C3 A9: C3 masks to C0 and counts, A9 masks to 80 and does not, giving 1.
bool isContinuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

std::size_t utf8Count(const std::string& s) {
    std::size_t n = 0;
    for (char c : s) n += isContinuationByte(c) ? 0 : 1;
    return n;
}

// A system font has no metrics here; half the font size per character keeps layouts plausible.
constexpr float kCharWidthPerPoint = 0.5f;

}  // namespace

TextField* TextField::create(const std::string& placeholder, const std::string& fontName, float fontSize) {
    return finishCreate(new (std::nothrow) TextField(), [&](TextField* f) {
        return f->initWithPlaceHolder(placeholder, fontName, fontSize);
    });
}

bool TextField::init() {
    return initWithPlaceHolder("", DEFAULT_FONT, DEFAULT_FONT_SIZE);
}

bool TextField::initWithPlaceHolder(const std::string& placeholder, const std::string& fontName,
                                    float fontSize) {
    if (!Node::init()) return false;
    // Written as a negated comparison so that NaN takes the default too, along with zero and
    // negative sizes.
    if (!(fontSize > 0)) {
        log("TextField: bad font size %g, using %g", static_cast<double>(fontSize),
            static_cast<double>(DEFAULT_FONT_SIZE));
        fontSize = DEFAULT_FONT_SIZE;
    }
    placeholder_ = placeholder;
    fontName_ = fontName.empty() ? DEFAULT_FONT : fontName;
    fontSize_ = fontSize;
    setAnchorPoint(Vec2(0, 0.5f));
    Node::setColor(Color3B::BLACK);
    updateContentSize();
    return true;
}

TextField::~TextField() {
    InputMethod::instance().forceDetach(this);
}

void TextField::setString(const std::string& text) {
    text_ = text;
    updateContentSize();
}

std::size_t TextField::getCharCount() const {
    return utf8Count(text_);
}

void TextField::setPlaceHolder(const std::string& text) {
    placeholder_ = text;
    updateContentSize();
}

void TextField::setSecureTextEntry(bool secure) {
    secure_ = secure;
    updateContentSize();
}

void TextField::setTextColor(const Color4B& color) {
    textColor_ = color;
    Node::setColor(Color3B(color.r, color.g, color.b));
}

void TextField::setColor(const Color3B& color) {
    Node::setColor(color);
    // Node colour has no alpha, so the text colour keeps the alpha it had from setTextColor.
    textColor_ = Color4B(color.r, color.g, color.b, textColor_.a);
}

void TextField::setCursorEnabled(bool enabled) {
    cursorEnabled_ = enabled;
}

void TextField::setCursorChar(char c) {
    cursorChar_ = c;
}

std::string TextField::getDisplayText() const {
    std::string shown;
    if (text_.empty()) {
        shown = placeholder_;
    } else if (secure_) {
        shown.assign(utf8Count(text_), '*');
    } else {
        shown = text_;
    }
    // Appended after masking, so the cursor shows as itself in a secure field, and it follows the
    // placeholder in an empty one.
    if (cursorEnabled_ && isAttachedWithIME()) shown += cursorChar_;
    return shown;
}

void TextField::updateContentSize() {
    // Neither masking nor the cursor counts towards the width, so it stays the same when the
    // keyboard comes or goes. Four characters at size 18 give 4 * 18 * 0.5 = 36 wide and 18 high.
    std::size_t chars = text_.empty() ? utf8Count(placeholder_) : utf8Count(text_);
    setContentSize(Size(static_cast<float>(chars) * fontSize_ * kCharWidthPerPoint, fontSize_));
}

bool TextField::attachWithIME() {
    return InputMethod::instance().attach(this);
}

bool TextField::detachWithIME() {
    return InputMethod::instance().detach(this);
}

bool TextField::isAttachedWithIME() const {
    return InputMethod::instance().getAttachedField() == this;
}

// Splits the input at newlines, which are never stored. With "ab\ncd" on an attached field, "ab"
// is offered and appended, then the field detaches: if that succeeds "cd" is dropped, if it is
// refused the loop resumes at byte 3 and appends "cd". A field without the keyboard takes both
// chunks. The result is true once one chunk has gone in, even if others were refused.
bool TextField::insertText(const std::string& text) {
    // The delegate may release the field from inside a callback; this reference keeps it alive
    // until the loop is done.
    RefPtr<TextField> keep(this);
    bool changed = false;
    std::size_t pos = 0;
    for (;;) {
        std::size_t nl = text.find('\n', pos);
        std::string chunk = text.substr(pos, nl == std::string::npos ? std::string::npos : nl - pos);
        if (!chunk.empty() &&
            !(delegate_ && delegate_->onTextFieldInsertText(this, chunk.data(), chunk.size()))) {
            text_ += chunk;
            changed = true;
            updateContentSize();
        }
        if (nl == std::string::npos) break;
        // The return key: the field asks to give the keyboard up; what is typed after it is
        // lost with the keyboard unless the field keeps it.
        if (isAttachedWithIME()) {
            detachWithIME();
            if (!isAttachedWithIME()) break;
        }
        pos = nl + 1;
    }
    return changed;
}

bool TextField::deleteBackward() {
    if (text_.empty()) return false;
    RefPtr<TextField> keep(this);
    // Steps back from the last byte to the start of its character. For "aé" (61 C3 A9) it goes
    // from 2 to 1, so both bytes of "é" go together. The start > 0 test ends the walk even if the
    // text holds nothing but continuation bytes.
    std::size_t start = text_.size() - 1;
    while (start > 0 && isContinuationByte(text_[start])) --start;
    std::string gone = text_.substr(start);
    if (delegate_ && delegate_->onTextFieldDeleteBackward(this, gone.data(), gone.size())) return false;
    // The delegate may have changed the text; delete from what is there now.
    if (text_.size() >= gone.size() && text_.compare(text_.size() - gone.size(), gone.size(), gone) == 0) {
        text_.erase(text_.size() - gone.size());
    } else if (!text_.empty()) {
        // The delegate left other text that no longer ends in the announced character, so nothing
        // is cut. Text the delegate emptied passes both tests and is reported as a change.
        return false;
    }
    updateContentSize();
    return true;
}

void TextField::onExit() {
    // A panel that closes takes its fields' keyboard with it; nobody is asked.
    InputMethod::instance().forceDetach(this);
    Node::onExit();
}

void TextField::cleanup() {
    InputMethod::instance().forceDetach(this);
    Node::cleanup();
}

void TextField::appendDumpFields(DumpFields& out) const {
    // Uses the displayed text rather than text_, so a secure field dumps asterisks; a visible
    // cursor is part of the value.
    out.emplace_back("text", jsonQuote(getDisplayText()));
    out.emplace_back("attached", jsonBool(isAttachedWithIME()));
}

}  // namespace engine
