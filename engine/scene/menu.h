#pragma once
// A menu: a node at (0, 0) the size of the visible area (like a layer) that holds menu items
// and serves their touches through one swallowing one-touch listener.
//
// Touches: the menu claims a touch only when it is enabled and shown and the touch begins on
// one of its items that is hit (enabled, shown, inside; the item drawn last first). That item is
// selected at once. While the touch moves, the item under it is the selected one (sliding off
// unselects, coming back selects again); when the touch ends over an item, that item is
// unselected and activated, once. A cancelled touch only unselects. Inside a scroll view a drag
// is handed over to the view: the item is unselected and nothing is activated.
#include <type_traits>
#include <vector>

#include "engine/input/event_listener.h"
#include "engine/scene/menu_item.h"
#include "engine/scene/node.h"
#include "engine/scene/scroll_view.h"

namespace engine {

class Menu : public Node {
public:
    // Menu::create(a, b, c); a trailing null (nullptr or NULL) is accepted and ignored.
    template <class... Items>
    static Menu* create(Items... items) {
        std::vector<MenuItem*> list;
        (appendItem(list, items), ...);
        return createWithArray(list);
    }
    static Menu* createWithArray(const std::vector<MenuItem*>& items);
    static Menu* createWithItem(MenuItem* item) { return createWithArray({item}); }

    bool init() override;
    bool initWithArray(const std::vector<MenuItem*>& items);
    ~Menu() override;

    // A disabled menu claims no touch; its items keep their own state.
    void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    // The item selected by the touch in progress, or null.
    MenuItem* getSelectedItem() const { return selected_.get(); }

    void alignItemsVertically() { alignItemsVerticallyWithPadding(5); }
    void alignItemsVerticallyWithPadding(float padding);
    void alignItemsHorizontally() { alignItemsHorizontallyWithPadding(5); }
    void alignItemsHorizontallyWithPadding(float padding);

    void onEnter() override;
    void removeChild(Node* child, bool cleanup = true) override;
    const char* getDumpType() const override { return "Menu"; }
    void appendDumpFields(DumpFields& out) const override;

protected:
    Menu() = default;

private:
    template <class T>
    static void appendItem(std::vector<MenuItem*>& list, T item) {
        if constexpr (std::is_integral_v<T> || std::is_null_pointer_v<T>) {
            (void)item;  // the list terminator of the classic call form
        } else {
            static_assert(std::is_convertible_v<T, MenuItem*>, "Menu::create takes menu items");
            if (item) list.push_back(item);
        }
    }
    // The item hit at the touch, the one drawn last first.
    MenuItem* itemForTouch(const Touch* touch) const;
    void select(MenuItem* item);
    bool touchBegan(Touch* touch, Event* event);
    void touchMoved(Touch* touch, Event* event);
    void touchEnded(Touch* touch, Event* event);
    void touchCancelled(Touch* touch, Event* event);

    bool enabled_ = true;
    bool tracking_ = false;
    RefPtr<EventListenerTouchOneByOne> listener_;
    RefPtr<MenuItem> selected_;
    ScrollTouchHandOff handOff_;
};

}  // namespace engine
