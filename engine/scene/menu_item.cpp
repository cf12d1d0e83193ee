/*
 * Implements the items a menu presses: a plain one with a call-back, one shown by state images,
 * one that loads those images from files, and one shown by a label. The base class holds the
 * enabled and selected flags and runs the call-back. The image item overrides the state setters to
 * update the flag first and then choose the visible child. The label item recolours its child
 * instead. In both, the child shown sets the item's size: the normal image for one, the label for
 * the other.
 */
#include "engine/scene/menu_item.h"

#include <new>

#include "engine/base/log.h"
#include "engine/scene/label.h"
#include "engine/scene/scene_util.h"
#include "engine/scene/scroll_view.h"
#include "engine/scene/sprite.h"
#include "engine/scene/sprite_frame.h"

namespace engine {

// ---------------------------------------------------------------------------------------------
// MenuItem

MenuItem* MenuItem::create(const Callback& callback) {
    return finishCreate(new (std::nothrow) MenuItem(),
                        [&](MenuItem* m) { return m->initWithCallback(callback); });
}

bool MenuItem::init() {
    return initWithCallback(nullptr);
}

bool MenuItem::initWithCallback(const Callback& callback) {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    callback_ = callback;
    return true;
}

void MenuItem::activate() {
    if (!enabled_ || !callback_) return;
    // Holds the item through its own call-back, which may remove it from the menu.
    RefPtr<MenuItem> keep(this);
    // A copy: the call-back may replace itself while it runs.
    Callback callback = callback_;
    callback(this);
}

void MenuItem::selected() {
    selected_ = true;
}

void MenuItem::unselected() {
    selected_ = false;
}

void MenuItem::setEnabled(bool enabled) {
    enabled_ = enabled;
}

bool MenuItem::hitTest(const Vec2& worldPoint) const {
    // The flag is tested first, so a disabled item skips the walk up the tree and the matrix work.
    return enabled_ && Node::hitTest(worldPoint) &&
           ScrollView::isPointInsideScrollingAncestors(this, worldPoint);
}

void MenuItem::appendDumpFields(DumpFields& out) const {
    out.emplace_back("enabled", jsonBool(enabled_));
    if (selected_) out.emplace_back("selected", "true");
}

// ---------------------------------------------------------------------------------------------
// MenuItemSprite

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Node* disabled,
                                       const Callback& callback) {
    return finishCreate(new (std::nothrow) MenuItemSprite(), [&](MenuItemSprite* m) {
        return m->initWithNormalSprite(normal, selected, disabled, callback);
    });
}

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, const Callback& callback) {
    return create(normal, selected, nullptr, callback);
}

bool MenuItemSprite::initWithNormalSprite(Node* normal, Node* selected, Node* disabled,
                                          const Callback& callback) {
    if (!initWithCallback(callback)) return false;
    // Only the normal image is required. It gives the size and is the fallback for the other two
    // states, which may be null.
    if (!normal) {
        log("MenuItemSprite: no normal image");
        return false;
    }
    setNormalImage(normal);
    setSelectedImage(selected);
    setDisabledImage(disabled);
    return true;
}

// Puts an image into one state's slot and keeps the child list in step with the three slots. A
// null image empties the slot. The callers refresh visibility afterwards, since this method leaves
// it alone.
void MenuItemSprite::replaceImage(RefPtr<Node>& slot, Node* image) {
    if (slot.get() == image) return;
    // An image held by another node is refused and the slot keeps its old image. One that is
    // already a child of this item passes, because it may be serving another state.
    if (image && image->getParent() && image->getParent() != this) {
        log("MenuItemSprite: the image already has a parent");
        return;
    }
    // Keeps the old image alive after the slot lets go of it, so it can still be compared and
    // removed below.
    RefPtr<Node> keep(slot);
    Node* old = keep.get();
    // The slot must change before the check below, which looks at the slots as they will be. If
    // one node serves normal and selected and selected gets a new image, the node is still found
    // in normal_ and stays a child.
    slot.reset(image);
    // The same node may serve two states; it leaves only when no state uses it any more.
    bool stillUsed = old && (old == normal_.get() || old == selectedImage_.get() || old == disabled_.get());
    if (old && !stillUsed && old->getParent() == this) removeChild(old, true);
    if (image) {
        // With its corner as anchor and at (0, 0), the image starts at the item's own corner,
        // where the hit rectangle starts too.
        image->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
        image->setPosition(Vec2::ZERO);
        // A node shared by two states is added once; the second time it already has this parent.
        if (!image->getParent()) addChild(image, 0);
    }
}

void MenuItemSprite::setNormalImage(Node* image) {
    replaceImage(normal_, image);
    // normal_ is read back rather than `image`, because a refused image leaves the old one in
    // place. With no normal image the last size stays.
    if (normal_) setContentSize(normal_->getContentSize());
    updateImagesVisibility();
}

void MenuItemSprite::setSelectedImage(Node* image) {
    replaceImage(selectedImage_, image);
    updateImagesVisibility();
}

void MenuItemSprite::setDisabledImage(Node* image) {
    replaceImage(disabled_, image);
    updateImagesVisibility();
}

void MenuItemSprite::selected() {
    // The flag must be set before the refresh, which reads it through isSelected.
    MenuItem::selected();
    updateImagesVisibility();
}

void MenuItemSprite::unselected() {
    MenuItem::unselected();
    updateImagesVisibility();
}

void MenuItemSprite::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    updateImagesVisibility();
}

void MenuItemSprite::updateImagesVisibility() {
    // Which image shows: disabled when disabled (else normal), selected while selected (else
    // normal), normal otherwise.
    Node* shown = normal_.get();
    // Disabled wins over selected: an item disabled while pressed shows its disabled image, or the
    // normal one if it has none, but not the selected one.
    if (!isEnabled()) {
        if (disabled_) shown = disabled_.get();
    } else if (isSelected() && selectedImage_) {
        shown = selectedImage_.get();
    }
    // Compares nodes, not slots, so a node shared by two states gets the same answer both times
    // and is not hidden by its second slot.
    for (Node* image : {normal_.get(), selectedImage_.get(), disabled_.get()}) {
        if (image) image->setVisible(image == shown);
    }
}

std::string MenuItemSprite::getDumpName() const {
    Node* shown = nullptr;
    // Goes by the visible flags, not the item's state; if several images are visible, the last in
    // the order normal, selected, disabled gives the name.
    for (Node* image : {normal_.get(), selectedImage_.get(), disabled_.get()}) {
        if (image && image->isVisible()) shown = image;
    }
    return shown ? shown->getDumpName() : std::string();
}

// ---------------------------------------------------------------------------------------------
// MenuItemImage

MenuItemImage* MenuItemImage::create() {
    return finishCreate(new (std::nothrow) MenuItemImage(), [](MenuItemImage* m) { return m->init(); });
}

MenuItemImage* MenuItemImage::create(const std::string& normal, const std::string& selected,
                                     const Callback& callback) {
    return create(normal, selected, "", callback);
}

MenuItemImage* MenuItemImage::create(const std::string& normal, const std::string& selected,
                                     const std::string& disabled, const Callback& callback) {
    return finishCreate(new (std::nothrow) MenuItemImage(), [&](MenuItemImage* m) {
        return m->initWithNormalImage(normal, selected, disabled, callback);
    });
}

bool MenuItemImage::initWithNormalImage(const std::string& normal, const std::string& selected,
                                        const std::string& disabled, const Callback& callback) {
    // Tells "no such image" (empty name: true with a null sprite) from "unknown picture" (false).
    auto picture = [](const std::string& file, Sprite*& out) {
        out = nullptr;
        if (file.empty()) return true;
        out = Sprite::create(file);  // logs when the picture is unknown
        return out != nullptr;
    };
    Sprite *n = nullptr, *s = nullptr, *d = nullptr;
    // Stops at the first picture that fails. All three are loaded before any is attached, so a
    // failure leaves no child on the item. An empty normal name gets past this line but is then
    // refused by initWithNormalSprite.
    if (!picture(normal, n) || !picture(selected, s) || !picture(disabled, d)) return false;
    return initWithNormalSprite(n, s, d, callback);
}

void MenuItemImage::setNormalSpriteFrame(SpriteFrame* frame) {
    // A null frame leaves the current image in place, whereas setNormalImage(nullptr) would empty
    // the slot.
    if (frame) setNormalImage(Sprite::createWithSpriteFrame(frame));
}

void MenuItemImage::setSelectedSpriteFrame(SpriteFrame* frame) {
    if (frame) setSelectedImage(Sprite::createWithSpriteFrame(frame));
}

void MenuItemImage::setDisabledSpriteFrame(SpriteFrame* frame) {
    if (frame) setDisabledImage(Sprite::createWithSpriteFrame(frame));
}

// ---------------------------------------------------------------------------------------------
// MenuItemLabel

MenuItemLabel* MenuItemLabel::create(Node* label, const Callback& callback) {
    return finishCreate(new (std::nothrow) MenuItemLabel(),
                        [&](MenuItemLabel* m) { return m->initWithLabel(label, callback); });
}

bool MenuItemLabel::initWithLabel(Node* label, const Callback& callback) {
    if (!initWithCallback(callback)) return false;
    if (!label) {
        log("MenuItemLabel: no label");
        return false;
    }
    setLabel(label);
    return true;
}

void MenuItemLabel::setLabel(Node* label) {
    if (!label || label == label_.get()) return;
    // Checked before the old label is removed, so a refused label leaves the item as it was.
    if (label->getParent()) {
        log("MenuItemLabel: the label already has a parent");
        return;
    }
    // App code may have taken the old label out already; then there is nothing to remove here.
    if (label_ && label_->getParent() == this) removeChild(label_.get(), true);
    label_.reset(label);
    label->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    label->setPosition(Vec2::ZERO);
    addChild(label, 0);
    setContentSize(label->getContentSize());
}

void MenuItemLabel::setString(const std::string& text) {
    if (auto* l = dynamic_cast<Label*>(label_.get())) {
        l->setString(text);
        // New text can change the label's size, and the item's hit rectangle has to follow.
        setContentSize(l->getContentSize());
    }
}

void MenuItemLabel::setEnabled(bool enabled) {
    // Needed for the saved colour: a second setEnabled(false) would otherwise store the grey (126,
    // 126, 126) as the label's own colour, and enabling would bring back grey.
    if (enabled == isEnabled()) return;
    // A disabled label shows grey, and gets its own colour back when enabled again.
    if (label_) {
        if (!enabled) {
            colorBeforeDisable_ = label_->getColor();
            label_->setColor(Color3B(126, 126, 126));
        } else {
            label_->setColor(colorBeforeDisable_);
        }
    }
    MenuItem::setEnabled(enabled);
}

std::string MenuItemLabel::getDumpName() const {
    return label_ ? label_->getDumpName() : std::string();
}

void MenuItemLabel::appendDumpFields(DumpFields& out) const {
    MenuItem::appendDumpFields(out);
    if (auto* l = dynamic_cast<Label*>(label_.get())) out.emplace_back("text", jsonQuote(l->getString()));
}

}  // namespace engine
