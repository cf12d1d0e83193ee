/*
 * Builds the level map scene and runs a vertical table of pages whose pictures repeat every 15,
 * filling each page with buttons, locks, clouds and armatures when the table asks for it. init
 * loads the layout lists and counts before the table exists, because the cell methods work from
 * them. The scroll callback limits the offset and records it, and onExit stores it for the next
 * init. Starting a level or leaving for the title raises m_iBusy, after which level taps do
 * nothing.
 */
#include "game/map/level_choose_layer.h"

#include <cmath>
#include <cstdlib>

#include "engine/action/actions.h"
#include "engine/armature/armature.h"
#include "engine/assets/plist.h"
#include "engine/base/format.h"
#include "engine/base/log.h"
#include "engine/director/director.h"
#include "engine/director/transition.h"
#include "engine/input/event_dispatcher.h"
#include "engine/input/event_listener.h"
#include "engine/scene/label.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"
#include "engine/scene/table_view_cell.h"
#include "engine/scene/ui_button.h"
#include "engine/services/key_value_store.h"
#include "game/map/choose_level_up_show.h"
#include "game/map/map_rules.h"
#include "game/map/map_tags.h"
#include "game/shell/entry_game_layer.h"
#include "game/shell/game_constants.h"
#include "game/shell/global_data.h"
#include "game/shell/level_list.h"
#include "game/shell/music_play_manager.h"
#include "game/shell/routes.h"

using namespace engine;

// The display of the scene built last, set by createScene; chooseCallback reaches the lives dialog
// through it and tests it for null first.
ChooseLevelUpShow* m_pGroupNumShow = nullptr;

namespace {

constexpr float kPageWidth = 480, kPageHeight = 800;
constexpr int kCyclePages = 15;

// Adds the first count entries and stops at the end of a shorter list; a count of 0 gives 0. For
// the list 6, 7, 5 a count of 2 gives 13, the index of the first button on page 2.
int SumFirst(const std::vector<int>& list, int count) {
    int sum = 0;
    for (int i = 0; i < count && i < static_cast<int>(list.size()); ++i) sum += list[i];
    return sum;
}

}  // namespace

Scene* LevelChooseLayer::createScene() {
    Scene* scene = Scene::create();
    if (!scene) return nullptr;
    if (LevelChooseLayer* map = LevelChooseLayer::create()) {
        map->setPosition(Vec2::ZERO);
        scene->addChild(map, -1, MainLayerTag);
    }
    // Cleared before the new display is made, so that nothing run during create can reach the
    // previous scene's display.
    m_pGroupNumShow = nullptr;
    ChooseLevelUpShow* show = ChooseLevelUpShow::create();
    m_pGroupNumShow = show;
    if (show) {
        show->setPosition(Vec2::ZERO);
        scene->addChild(show, 0, OverLayerTag);
    }
    return scene;
}

LevelChooseLayer::~LevelChooseLayer() {
    // The table was given this layer as data source and delegate. Both are cleared so that a table
    // kept alive elsewhere cannot call a destroyed layer.
    if (m_pTable) {
        m_pTable->setDataSource(nullptr);
        m_pTable->setDelegate(nullptr);
    }
}

// The map splits its lists as the saved state's loading does.
void LevelChooseLayer::SeperateStringArr(const std::string& text, std::vector<std::string>& out, char separator) {
    GlobalData::SeperateStringArr(text, out, separator);
}

void LevelChooseLayer::TransferStringToIntArr(const std::string& text, std::vector<int>& out) {
    GlobalData::TransferStringToIntArr(text, out);
}

bool LevelChooseLayer::init() {
    if (!Layer::init()) return false;
    GlobalData* data = GlobalData::instance();
    const Size visible = Director::getInstance()->getVisibleSize();
    m_fWidth = visible.width;
    m_fHeight = visible.height;
    m_iFitX = data->GetSizeFit(0);
    m_fScale = m_fWidth / kPageWidth;

    if (auto list = LevelList::Read(ModeNormal))
        m_iLevelCount = static_cast<int>(list->arraySize(LevelList::kEntries));
    const ValueMap layout = readPlistDictionary("LevelChooseScene.plist");
    for (const Value& v : valueAt(layout, "MapList").asValueVector()) m_MapList.push_back(v.asString());
    TransferStringToIntArr(valueAt(layout, "MapAniNum").asString(), m_PageArmatures);

    // One list holds the number of buttons on each page, the other a flat run of x and y values,
    // so button b of the cycle stands at entries 2b and 2b + 1.
    m_PageButtons = data->GetLevelChoosePosition(0);
    m_Positions = data->GetLevelChoosePosition(1);
    m_iCycle = SumFirst(m_PageButtons, static_cast<int>(m_PageButtons.size()));
    if (m_iCycle < kCyclePages) {
        // The layout gives fewer than one button a page: the map cannot be laid out.
        engine::log("level map: the layout has %d buttons per cycle, fewer than %d", m_iCycle, kCyclePages);
        // With fewer than 15 the integer division below would give 0 buttons a page, and an empty
        // list would make PageOfLevel divide by zero.
        m_iCycle = kCyclePages;
    }
    // The division is done on integers and drops the remainder before the cast: 100 buttons over
    // 15 pages give 6, not 6.67.
    const float perPage = static_cast<float>(m_iCycle / kCyclePages);

    m_iNewest = data->GetLevelOfCurrent();
    m_iCurrent = data->GetCurrentLevel();
    // A stored 0 is replaced by the newest level's index counted from 0, so newest level 20 gives
    // 19.
    if (m_iCurrent == 0) m_iCurrent = m_iNewest - 1;
    m_iShown = MapRules::LevelsShown(m_iNewest);
    m_iPages = MapRules::PageCount(m_iShown, perPage, m_fHeight);
    const int start = MapRules::StartOffset(data->GetChooseLayerY(), m_iCurrent, perPage, m_fHeight);
    m_iLowest = MapRules::LowestOffset(m_iNewest, m_iPages, perPage, m_fHeight);

    m_pTable = TableView::create(this, Size(std::floor(m_fWidth), std::floor(m_fHeight)));
    if (!m_pTable) return false;
    m_pTable->setDirection(ScrollView::Direction::VERTICAL);
    m_pTable->setVerticalFillOrder(TableView::VerticalFillOrder::BOTTOM_UP);
    m_pTable->setPosition(0, 0);
    m_pTable->setDelegate(this);
    addChild(m_pTable, 0, MapTableTag);
    // The cells are loaded before the start offset is set, so that the offset applies to a table
    // that already has its full content height.
    m_pTable->reloadData();
    m_pTable->setContentOffset(Vec2(0, static_cast<float>(start)), false);

    auto* keys = EventListenerKeyboard::create();
    keys->onKeyReleased = [this](KeyCode code, Event*) {
        if (code == KeyCode::KEY_BACK) ExitToMainScreen(nullptr);
    };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);
    m_iBusy = 0;
    return true;
}

void LevelChooseLayer::onExit() {
    GlobalData::instance()->SetChooseLayerY(m_iLastOffset);
    Layer::onExit();
}

// Takes whole cycles off first, then walks the page counts. With 100 buttons a cycle and pages of
// 6, 7 and so on, index 108 leaves 8 in cycle 1; 8 is past the first 6, the remaining 2 fits in
// the 7, and the result is page 16. A negative index gives page 0, and an index the counts do not
// cover gives the cycle's last page.
int LevelChooseLayer::PageOfLevel(int index) const {
    if (index < 0) return 0;
    const int cycle = index / m_iCycle;
    int b = index % m_iCycle;
    for (int d = 0; d < static_cast<int>(m_PageButtons.size()); ++d) {
        if (b < m_PageButtons[d]) return cycle * kCyclePages + d;
        b -= m_PageButtons[d];
    }
    return cycle * kCyclePages + kCyclePages - 1;
}

void LevelChooseLayer::scrollViewDidScroll(ScrollView* view) {
    if (!view) return;
    const float y = view->getContentOffset().y;
    m_iLastOffset = static_cast<int>(y);
    const float kept = MapRules::ClampOffset(y, m_iLowest);
    // The offset is set again only when the limit changed it, so scrolling within range leaves the
    // table's own movement alone.
    if (kept != y) view->setContentOffset(Vec2(0, kept), false);
}

Size LevelChooseLayer::cellSizeForTable(TableView*) { return Size(kPageWidth, kPageHeight); }

ssize_t LevelChooseLayer::numberOfCellsInTableView(TableView*) { return m_iPages + 3; }

TableViewCell* LevelChooseLayer::tableCellAtIndex(TableView* table, ssize_t idx) {
    const int i = static_cast<int>(idx);
    // Page 14 shows picture 15 and page 15 starts again with picture 1.
    const std::string picture = formatName64("Level_Bg_%d.jpg", i % kCyclePages + 1);
    TableViewCell* cell = table->dequeueCell();
    Sprite* background = nullptr;
    if (cell) {
        background = dynamic_cast<Sprite*>(cell->getChildByTag(MapPageBackgroundTag));
        if (background) {
            if (Sprite* fresh = Sprite::createWithFileOrFrame(picture)) background->setSpriteFrame(fresh->getSpriteFrame());
            // A reused cell still carries the buttons of its former page. Without this removal
            // they would stay, with their old level numbers, under the new ones.
            background->removeChildByTag(MapPageLayerTag);
        }
    } else {
        cell = TableViewCell::create();
        if (!cell) return nullptr;
    }
    if (!background) {
        background = Sprite::createWithFileOrFrame(picture);
        if (!background) background = Sprite::create();
        // Only the width is stretched, and the children stretch with it. Buttons, locks and the
        // arrow undo this with the inverse: at width 720 the scale is 1.5 and theirs is 0.667, so
        // they keep their shape while their x positions spread.
        background->setScaleX(m_fScale);
        background->setPosition(m_fWidth / 2, background->getContentSize().height / 2);
        cell->addChild(background, 0, MapPageBackgroundTag);
    }
    // Lower pages are drawn over higher ones: of 10 pages, page 0 gets order 10 and page 1 gets 9.
    cell->setLocalZOrder(m_iPages - i);
    // Tagged by its page so that a button can be named by a path of tags.
    cell->setTag(i);
    Node* page = Node::create();
    page->setPosition(0, 0);
    background->addChild(page, 1, MapPageLayerTag);
    ShowButtonEachScreen(i, page);
    return cell;
}

void LevelChooseLayer::ShowButtonEachScreen(int page, Node* pageLayer) {
    if (!pageLayer || page < 0) return;
    const int d = page % kCyclePages;
    const int q = page / kCyclePages;
    const int e = SumFirst(m_PageButtons, d);
    const int a = SumFirst(m_PageArmatures, d);
    // Runs before the button test below, so a page without buttons still gets its armatures.
    ShowAniEachScreen(d, pageLayer, a);
    if (d >= static_cast<int>(m_PageButtons.size()) || m_PageButtons[d] < 1) return;

    const float unscale = 1.0f / m_fScale;
    bool guide = false;
    Vec2 guideAt;
    for (int j = 0; j < m_PageButtons[d]; ++j) {
        const int b = e + j;
        if (2 * b + 1 >= static_cast<int>(m_Positions.size())) break;
        const float x = static_cast<float>(m_Positions[2 * b]);
        int yRaw = m_Positions[2 * b + 1];
        // Brings a height measured over the whole cycle back to this page: on page 2 a value of
        // 1950 becomes 1950 % 1600 = 350. Values up to 800 are taken as they are.
        if (d >= 1 && yRaw > 800) yRaw %= 800 * d;
        const float y = static_cast<float>(yRaw);
        // The level index counted from 0 over all cycles: with 100 buttons a cycle, button 8 of
        // cycle 1 is index 108 and its label reads 109.
        const int t = q * m_iCycle + b;
        if (t >= m_iShown) break;

        switch (MapRules::MarkOf(t, m_iNewest)) {
            case MapRules::LevelMark::Button: {
                const int hard = Routes::HardLevelOf(ModeNormal, t);
                auto* button = ui::Button::create(MapRules::ButtonPicture(hard, false),
                                                  MapRules::ButtonPicture(hard, true),
                                                  MapRules::ButtonPicture(hard, false));
                if (!button) break;
                button->setTouchEnabled(true);
                button->setPosition(Vec2(x, y));
                button->setScaleX(unscale);
                button->addTouchEventListener(
                    [this](Ref* sender, ui::Widget::TouchEventType type) { chooseCallback(sender, type); });
                // chooseCallback reads the level index back from the action tag; the node tag has
                // the base added and cannot be used for that directly.
                button->setActionTag(t);
                pageLayer->addChild(button, 1, MapLevelTagBase + t);
                const Size size = button->getContentSize();
                if (Label* number = Label::createWithBMFont("Select_Font_LevelBtnNum.fnt", std::to_string(t + 1))) {
                    number->setPosition(size.width / 2, size.height / 2 + 5);
                    button->addChild(number, 1, 1);
                }
                if (t + 1 == m_iNewest) {
                    if (Armature* light = Armature::create("light1")) {
                        light->setPosition(size.width / 2, size.height / 2);
                        light->getAnimation()->playWithIndex(0);
                        button->addChild(light, 0, 2);
                    }
                    // The arrow is only noted here and added after the loop, on the page and not
                    // on the button, 50 above the newest level.
                    guide = true;
                    guideAt = Vec2(x, y + 50);
                }
                const int stars = MapRules::StoredStars(t);
                if (stars >= 1) {
                    if (Sprite* star = Sprite::createWithFileOrFrame(formatName64("level_scene_Star%d.png", stars > 3 ? 3 : stars))) {
                        star->setPosition(size.width / 2, size.height / 2 - 20);
                        star->setScale(0.9f);
                        button->addChild(star, 1, 3);
                    }
                }
                break;
            }
            case MapRules::LevelMark::Lock: {
                const int hard = Routes::HardLevelOf(ModeNormal, t);
                if (auto* lock = ui::ImageView::create(MapRules::LockPicture(hard))) {
                    lock->setTouchEnabled(false);
                    lock->setPosition(Vec2(x, y));
                    lock->setScaleX(unscale);
                    pageLayer->addChild(lock, 1, MapLevelTagBase + t);
                }
                break;
            }
            case MapRules::LevelMark::Cloud: {
                Sprite* cloud = Sprite::createWithFileOrFrame(formatName64("yun%d.png", std::rand() % 3 + 1));
                if (!cloud) break;
                // Clouds carry the bare index as their tag, so this finds the cloud placed just
                // before on the same page. The new one goes to the other half: at width 480 with
                // no fit offset, a cloud on the left puts the next at 290 to 490, one on the right
                // at 50 to 200. The draw is repeated whenever the page is rebuilt.
                const Node* before = pageLayer->getChildByTag(t - 1);
                float cx;
                if (before && before->getPositionX() < m_fWidth / 2)
                    cx = std::floor(m_fWidth / 2 + 50 + static_cast<float>(std::rand() % 5) * 50 + static_cast<float>(m_iFitX));
                else if (before)
                    cx = static_cast<float>(m_iFitX + (std::rand() % 4) * 50 + 50);
                else
                    cx = static_cast<float>(m_iFitX + (std::rand() % 7) * 50 + 50);
                cloud->setPosition(cx, y);
                pageLayer->addChild(cloud, 4, t);
                break;
            }
        }
    }
    if (guide) {
        if (Sprite* arrow = Sprite::createWithFileOrFrame("level_scene_LevelGuide.png")) {
            arrow->setPosition(guideAt);
            arrow->setScaleX(unscale);
            // The two moves cancel out, so the arrow bobs without drifting.
            arrow->runAction(RepeatForever::create(Sequence::create(MoveBy::create(1.1f, Vec2(0, 10)),
                                                                   MoveBy::create(1.1f, Vec2(0, -10)))));
            pageLayer->addChild(arrow, 1, MapGuideTag);
        }
    }
}

void LevelChooseLayer::ShowAniEachScreen(int pageInCycle, Node* pageLayer, int firstArmature) {
    const int d = pageInCycle;
    if (d < 0 || d >= static_cast<int>(m_PageArmatures.size()) || m_PageArmatures[d] < 1) return;
    // Each armature takes four strings of the list: its point, its name, the animation index and
    // the z order. A short list ends the loop, while a bad point or an armature that cannot be
    // made skips just that entry.
    for (int k = firstArmature; k < firstArmature + m_PageArmatures[d]; ++k) {
        if (4 * k + 3 >= static_cast<int>(m_MapList.size())) break;
        const std::optional<Vec2> at = parsePointText(m_MapList[4 * k]);
        Armature* armature = Armature::create(m_MapList[4 * k + 1]);
        if (!at || !armature) continue;
        const float band = 800.0f * static_cast<float>(d);
        // On page 3 the band starts at 2400, so a height of 2500 becomes 100; a height not above
        // the band is kept.
        const float y = at->y > band ? std::floor(at->y - band) : std::floor(at->y);
        armature->setPosition(at->x, y);
        pageLayer->addChild(armature, std::atoi(m_MapList[4 * k + 3].c_str()));
        armature->getAnimation()->playWithIndex(std::atoi(m_MapList[4 * k + 2].c_str()));
    }
}

void LevelChooseLayer::chooseCallback(Ref* sender, ui::Widget::TouchEventType type) {
    if (type != ui::Widget::TouchEventType::ENDED || m_iBusy != 0) return;
    auto* button = dynamic_cast<ui::Widget*>(sender);
    if (!button) return;
    GlobalData* data = GlobalData::instance();
    // Returns before m_iBusy is raised, so the map still takes taps once the lives dialog has been
    // dealt with.
    if (data->getLifeNum() == 0) {
        if (m_pGroupNumShow) m_pGroupNumShow->LifeZeroEnterCall(nullptr);
        return;
    }
    const int t = button->getActionTag();
    // The start stops the map's music (when music is on) before anything else changes.
    MusicPlayManager::instance()->PlaySoundEffect("Music/buttonSub.mp3");
    // Raised before the start, so that a second button released while the scene changes cannot
    // start another level.
    m_iBusy = 1;
    Routes::StartLevel(LevelStart{ModeNormal, t, Routes::HardLevelOf(ModeNormal, t)});
}

// Also called by the back key with a null sender, which is why the argument is ignored. m_iBusy
// blocks level taps during the half-second fade.
void LevelChooseLayer::ExitToMainScreen(Ref*) {
    m_iBusy = 1;
    GlobalData::instance()->setWindowType(WindowTypeMap);
    if (Scene* title = EntryGameLayer::scene())
        Director::getInstance()->replaceScene(TransitionFade::create(0.5f, title));
}
