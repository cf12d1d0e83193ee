#pragma once
// Menu items: touch targets of a Menu (engine/scene/menu.h).
//
// An item is hit only while it is enabled and shown (visible, non-zero scale, and so are its
// ancestors) and the point lies inside its world rectangle and inside every clipping scroll view
// above it. Its call-back gets the item; app code may also call a call-back with null.
#include <cstddef>
#include <functional>
#include <string>

#include "engine/scene/node.h"

namespace engine {

class Label;
class SpriteFrame;

class MenuItem : public Node {
public:
    using Callback = std::function<void(Ref*)>;

    static MenuItem* create(const Callback& callback = nullptr);
    bool init() override;
    bool initWithCallback(const Callback& callback);

    // Runs the call-back with this item when enabled. The item stays alive until the call-back
    // returns, even when the call-back removes it or the dialog around it.
    virtual void activate();
    virtual void selected();
    virtual void unselected();
    bool isSelected() const { return selected_; }
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    void setCallback(const Callback& callback) { callback_ = callback; }
    const Callback& getCallback() const { return callback_; }

    bool hitTest(const Vec2& worldPoint) const override;
    // The item's rectangle in its parent's space.
    Rect rect() const { return getBoundingBox(); }

    const char* getDumpType() const override { return "MenuItem"; }
    void appendDumpFields(DumpFields& out) const override;

protected:
    MenuItem() = default;

private:
    Callback callback_;
    bool enabled_ = true;
    bool selected_ = false;
};

// An item shown by up to three nodes (normal, selected, disabled), kept as its children at
// z 0 with no tag; the item's size is the normal image's.
class MenuItemSprite : public MenuItem {
public:
    static MenuItemSprite* create(Node* normal, Node* selected, Node* disabled = nullptr,
                                  const Callback& callback = nullptr);
    static MenuItemSprite* create(Node* normal, Node* selected, const Callback& callback);
    bool initWithNormalSprite(Node* normal, Node* selected, Node* disabled, const Callback& callback);

    void setNormalImage(Node* image);
    void setSelectedImage(Node* image);
    void setDisabledImage(Node* image);
    Node* getNormalImage() const { return normal_.get(); }
    Node* getSelectedImage() const { return selectedImage_.get(); }
    Node* getDisabledImage() const { return disabled_.get(); }

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

    // The picture shown now.
    std::string getDumpName() const override;

protected:
    MenuItemSprite() = default;
    void replaceImage(RefPtr<Node>& slot, Node* image);
    void updateImagesVisibility();

private:
    // Also children; held here too so that app code removing them leaves no dangling pointer.
    RefPtr<Node> normal_, selectedImage_, disabled_;
};

// An item made from picture files (real files or catalogue pictures). Creation gives null, and
// one log line, when a named picture is unknown; an empty name means "no such image".
class MenuItemImage : public MenuItemSprite {
public:
    static MenuItemImage* create();
    static MenuItemImage* create(const std::string& normal, const std::string& selected,
                                 const Callback& callback = nullptr);
    static MenuItemImage* create(const std::string& normal, const std::string& selected,
                                 const std::string& disabled, const Callback& callback = nullptr);
    // create(normal, selected, nullptr): no call-back (a null would also read as a picture name).
    static MenuItemImage* create(const std::string& normal, const std::string& selected, std::nullptr_t) {
        return create(normal, selected, "", Callback());
    }
    bool initWithNormalImage(const std::string& normal, const std::string& selected,
                             const std::string& disabled, const Callback& callback);

    void setNormalSpriteFrame(SpriteFrame* frame);
    void setSelectedSpriteFrame(SpriteFrame* frame);
    void setDisabledSpriteFrame(SpriteFrame* frame);

protected:
    MenuItemImage() = default;
};

// An item shown by a label (or any node); the label is its child and gives its size.
class MenuItemLabel : public MenuItem {
public:
    static MenuItemLabel* create(Node* label, const Callback& callback = nullptr);
    bool initWithLabel(Node* label, const Callback& callback);
    Node* getLabel() const { return label_.get(); }
    void setLabel(Node* label);
    // Sets the text when the label is a Label.
    void setString(const std::string& text);
    void setEnabled(bool enabled) override;
    std::string getDumpName() const override;
    void appendDumpFields(DumpFields& out) const override;

protected:
    MenuItemLabel() = default;

private:
    RefPtr<Node> label_;
    Color3B colorBeforeDisable_ = Color3B::WHITE;
};

}  // namespace engine
