#pragma once
// A one-line text input drawn with a system font: a placeholder while empty, the typed text
// otherwise, '*' per character with secure entry, and a cursor while it has the keyboard.
// The keyboard itself is modelled by InputMethod (engine/scene/ime.h).
#include <cstddef>
#include <string>

#include "engine/base/color.h"
#include "engine/scene/node.h"

namespace engine {

class TextField;

// Each notification comes before the step and answers whether the step is REFUSED (true keeps
// things as they are, false lets the step happen).
class TextFieldDelegate {
public:
    virtual ~TextFieldDelegate() = default;
    virtual bool onTextFieldAttachWithIME(TextField* sender) { return false; }
    virtual bool onTextFieldDetachWithIME(TextField* sender) { return false; }
    // `sender->getString()` is still the text from before this insertion.
    virtual bool onTextFieldInsertText(TextField* sender, const char* text, std::size_t len) { return false; }
    // `delText` is the character about to go (one UTF-8 sequence).
    virtual bool onTextFieldDeleteBackward(TextField* sender, const char* delText, std::size_t len) {
        return false;
    }
};

class TextField : public Node {
public:
    static constexpr const char* DEFAULT_FONT = "Helvetica";
    static constexpr float DEFAULT_FONT_SIZE = 18;

    static TextField* create(const std::string& placeholder = "", const std::string& fontName = DEFAULT_FONT,
                             float fontSize = DEFAULT_FONT_SIZE);
    static TextField* textFieldWithPlaceHolder(const std::string& placeholder, const std::string& fontName,
                                               float fontSize) {
        return create(placeholder, fontName, fontSize);
    }
    bool init() override;
    bool initWithPlaceHolder(const std::string& placeholder, const std::string& fontName, float fontSize);
    ~TextField() override;

    // The real text (never masked). Setting it asks no delegate.
    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    // Characters (UTF-8 sequences), not bytes.
    std::size_t getCharCount() const;
    void setPlaceHolder(const std::string& text);
    const std::string& getPlaceHolder() const { return placeholder_; }
    void setSecureTextEntry(bool secure);
    bool isSecureTextEntry() const { return secure_; }
    // What the field shows: the placeholder while empty, the text (masked with secure entry),
    // then the cursor while the field has the keyboard.
    std::string getDisplayText() const;

    void setDelegate(TextFieldDelegate* delegate) { delegate_ = delegate; }
    TextFieldDelegate* getDelegate() const { return delegate_; }
    // Shown by default.
    void setCursorEnabled(bool enabled);
    bool isCursorEnabled() const { return cursorEnabled_; }
    void setCursorChar(char c);
    char getCursorChar() const { return cursorChar_; }
    // The text colour; setColor sets its red, green and blue as well.
    void setTextColor(const Color4B& color);
    void setColor(const Color3B& color) override;
    const Color4B& getTextColor() const { return textColor_; }
    void setColorSpaceHolder(const Color4B& color) { placeholderColor_ = color; }
    const Color4B& getColorSpaceHolder() const { return placeholderColor_; }
    const std::string& getFontName() const { return fontName_; }
    float getFontSize() const { return fontSize_; }

    // Both answer whether the field has (attach) or no longer has (detach) the keyboard because
    // of this call; an attached field attaching again answers true and asks nobody.
    bool attachWithIME();
    bool detachWithIME();
    bool isAttachedWithIME() const;

    // Keyboard input, normally through InputMethod. Answer whether the text changed.
    bool insertText(const std::string& text);
    bool deleteBackward();

    void onExit() override;
    void cleanup() override;
    const char* getDumpType() const override { return "TextField"; }
    std::string getDumpName() const override { return fontName_; }
    void appendDumpFields(DumpFields& out) const override;

protected:
    TextField() = default;

private:
    friend class InputMethod;
    void updateContentSize();

    std::string text_;
    std::string placeholder_;
    std::string fontName_ = DEFAULT_FONT;
    float fontSize_ = DEFAULT_FONT_SIZE;
    bool secure_ = false;
    bool cursorEnabled_ = true;
    char cursorChar_ = '|';
    Color4B textColor_ = Color4B::BLACK;
    Color4B placeholderColor_{127, 127, 127, 255};
    TextFieldDelegate* delegate_ = nullptr;
};

}  // namespace engine
