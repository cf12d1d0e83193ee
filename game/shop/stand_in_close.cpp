/*
 * Puts a lone close button 50 units in from the top right corner of the visible area and wires its
 * press to the caller's callback.
 */
#include "game/shop/stand_in_close.h"

#include "engine/director/director.h"
#include "engine/scene/menu.h"
#include "engine/scene/menu_item.h"

using namespace engine;

bool AddStandInClose(Node* dialog, int menuTag, int closeTag, const std::function<void(Ref*)>& onClose) {
    const Size visible = Director::getInstance()->getVisibleSize();
    MenuItemImage* close = MenuItemImage::create("QV_CloseBtn_1.png", "QV_CloseBtn_2.png", onClose);
    if (!close) return false;
    close->setTag(closeTag);
    close->setPosition(visible.width - 50, visible.height - 50);
    Menu* menu = Menu::createWithItem(close);
    if (!menu) return false;
    // With the menu at the dialog's origin, the item's position counts from the dialog's own
    // corner.
    menu->setPosition(0, 0);
    dialog->addChild(menu, 1, menuTag);
    return true;
}
