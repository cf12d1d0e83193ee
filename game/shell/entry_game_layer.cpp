/*
 * Shows the title screen, loads the game's data in timed steps and then brings in the buttons.
 * init puts up the artwork and schedules the steps; StartNextScene swaps the flying girl for the
 * menu, and Play leads to the map or straight into a level. The steps share state through
 * GlobalData and run in order only by their delays, so the saved data has to be loaded before the
 * later steps and the buttons read it.
 */
#include "game/shell/entry_game_layer.h"

#include "engine/action/actions.h"
#include "engine/armature/armature.h"
#include "engine/armature/armature_data_manager.h"
#include "engine/director/director.h"
#include "engine/input/event_dispatcher.h"
#include "engine/input/event_listener.h"
#include "engine/scene/menu.h"
#include "engine/scene/menu_item.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite_frame.h"
#include "engine/services/key_value_store.h"
#include "game/online/delete_account_layer.h"
#include "game/online/sign_in_layer.h"
#include "game/online/sign_out_layer.h"
#include "game/shell/game_constants.h"
#include "game/shell/global_data.h"
#include "game/shell/java_side.h"
#include "game/shell/music_play_manager.h"
#include "game/shell/preload_assets.h"
#include "game/shell/routes.h"
#include "game/shell/screen_layout.h"

using namespace engine;

namespace {
constexpr int kFlyingGirlTag = 666;
constexpr int kMenuTag = 7;
constexpr int kPlayItemTag = 1;
constexpr int kDeleteItemTag = 2;
constexpr int kAccountItemTag = 3;
// Shared by the sign-in, sign-out and delete-account panels, so a lookup by this tag does not tell
// which one is open.
constexpr int kAccountPanelTag = 800;

}  // namespace

// C linkage keeps the name unmangled, which JNI needs to find a native method by its name. The
// call itself does nothing.
extern "C" void Java_com_ZaziVizize_onGameCall() {}

Scene* EntryGameLayer::scene() {
    Scene* scene = Scene::create();
    if (!scene) return nullptr;
    // If the layer cannot be created the scene is still returned, empty, so a caller's null check
    // does not notice it.
    if (EntryGameLayer* layer = EntryGameLayer::create()) scene->addChild(layer, -1, ChallengeMapTag);
    return scene;
}

bool EntryGameLayer::init() {
    if (!Layer::init()) return false;
    Director* director = Director::getInstance();
    m_visibleSize = director->getVisibleSize();
    const float ox = director->getVisibleOrigin().x;
    m_iPlayPressed = 0;

    // Registered ahead of the Armature::create calls below, which ask for these armatures by name.
    ArmatureDataManager& armatures = ArmatureDataManager::instance();
    armatures.addArmatureFileInfo("Export/MainAnimation0.png", "Export/MainAnimation0.plist",
                                  "Export/MainAnimation.ExportJson");
    armatures.addArmatureFileInfo("Export/GirlFlying10.png", "Export/GirlFlying10.plist",
                                  "Export/GirlFlying1.ExportJson");
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile("PelmoraPNG.plist");

    GlobalData* data = GlobalData::instance();
    m_iSizeFitX = data->GetSizeFit(0);
    m_iSizeFitY = data->GetSizeFit(1);
    const float w = m_visibleSize.width, h = m_visibleSize.height;
    // Integer division: a vertical margin of 132 or 133 gives 66 + 180 = 246. StartNextScene
    // repeats the formula, so the Play button appears at the girl's height.
    const float playRow = static_cast<float>(m_iSizeFitY / 2 + 180);

    // One armature supplies three pieces of the screen through its movements: 2 the background, 0
    // the title and 1 the middle part. All three have z 0, so the background must be added first
    // to lie beneath the others.
    if (Armature* back = Armature::create("MainAnimation")) {
        back->setPosition(ox + w / 2, h / 2);
        ScaleToCover(back, m_visibleSize);
        back->getAnimation()->playWithIndex(2);
        addChild(back, 0);
    }
    if (Armature* title = Armature::create("MainAnimation")) {
        title->setPosition(ox + w / 2, h - 65);
        title->getAnimation()->playWithIndex(0);
        addChild(title, 0);
    }
    if (Armature* middle = Armature::create("MainAnimation")) {
        middle->setPosition(w / 2, h / 2 + 10);
        middle->getAnimation()->playWithIndex(1);
        addChild(middle, 0);
    }
    if (Armature* girl = Armature::create("GirlFlying1")) {
        girl->setPosition(w / 2 - 20, playRow);
        girl->setScale(1.1f);
        girl->getAnimation()->playWithIndex(0);
        addChild(girl, 4, kFlyingGirlTag);
    }

    // AppDelegate sets this window type at launch, so the saved data is loaded then. With another
    // type the three loading steps are skipped and the buttons come after 0.3 seconds.
    if (data->getWindowType() == WindowTypeLevelBoard) {
        // Separate delays return control to the main loop between the steps, so the screen can be
        // drawn while loading goes on. When changing a delay keep the order, with StartNextScene
        // last.
        scheduleOnce(SCHEDULE_SELECTOR(EntryGameLayer::LoadDataBegin1), 0.4f);
        scheduleOnce(SCHEDULE_SELECTOR(EntryGameLayer::LoadDataBegin2), 0.6f);
        scheduleOnce(SCHEDULE_SELECTOR(EntryGameLayer::LoadDataBegin3), 0.8f);
        scheduleOnce(SCHEDULE_SELECTOR(EntryGameLayer::StartNextScene), 1.0f);
    } else {
        scheduleOnce(SCHEDULE_SELECTOR(EntryGameLayer::StartNextScene), 0.3f);
    }

    auto* keys = EventListenerKeyboard::create();
    keys->onKeyReleased = [this](KeyCode code, Event*) { onKeyReleased(static_cast<int>(code)); };
    director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);
    return true;
}

void EntryGameLayer::onEnter() {
    Layer::onEnter();
}

void EntryGameLayer::onExit() {
    Layer::onExit();
}

void EntryGameLayer::LoadDataBegin1(float) {
    // The saved state is read in one transaction; the keys it seeds are committed together.
    engine::KeyValueStore::Transaction loading;
    GlobalData* data = GlobalData::instance();
    data->LoadPlayerData();
    data->SetGameRecord(1);
    // The sign decides, read after LoadPlayerData: below 0 removes the ads, above 0 shows the
    // start banner, and 0 does neither.
    if (data->getAdShow() < 0) PelmoraJava::GoogleRemoveAd();
    if (data->getAdShow() > 0) PelmoraJava::GoogleShowStartBanner(0);
}

void EntryGameLayer::LoadDataBegin2(float) {
    GlobalData* data = GlobalData::instance();
    data->UpdatePlayerIdData(0);
    PreloadGameAssets();
    // Valid at this point because LoadDataBegin1 has already loaded the player's data; the level
    // and the coin total are then passed to the Java side.
    m_iLevelOfCurrent = data->GetLevelOfCurrent();
    PelmoraJava::UserDataSet(0, m_iLevelOfCurrent);
    PelmoraJava::UserDataSet(3, data->getTotalCoin());
    PelmoraJava::SetShowSplash(1);
}

void EntryGameLayer::LoadDataBegin3(float) {
    PreloadMapArmatures();
}

void EntryGameLayer::StartNextScene(float) {
    removeChildByTag(kFlyingGirlTag);
    MusicPlayManager* music = MusicPlayManager::instance();
    // Music that is already playing carries on instead of starting again from the beginning.
    if (!music->IsPlayBackMusic()) music->PlayBackMusic("Music/MainBGM.mp3", true);

    const float w = m_visibleSize.width;
    const float fx = static_cast<float>(m_iSizeFitX), fy = static_cast<float>(m_iSizeFitY);
    const float playRow = static_cast<float>(m_iSizeFitY / 2 + 180);

    std::vector<MenuItem*> items;
    // Skips items that could not be created and sets the others to scale 0. An item stays
    // invisible until its own code below enlarges it, so a new button needs a scale action or a
    // setScale call.
    auto add = [&items](MenuItem* item, const Vec2& pos) -> MenuItem* {
        if (!item) return nullptr;
        item->setPosition(pos);
        item->setScale(0);
        items.push_back(item);
        return item;
    };
    m_pPlayButton = add(MenuItemImage::create("QV_Main_PlayBtn_1.png", "QV_Main_PlayBtn_2.png",
                                              [this](Ref* s) { MenuItemCallBack(s); }),
                        Vec2(w / 2, playRow));
    if (m_pPlayButton) {
        m_pPlayButton->setTag(kPlayItemTag);
        // Grows past full size and settles at 1.0 after 0.35 seconds, before the endless pulse
        // starts at 0.5; overlapping them would have two actions setting the same scale.
        m_pPlayButton->runAction(Sequence::create(ScaleTo::create(0.25f, 1.1f), ScaleTo::create(0.1f, 1.0f)));
    }
    if (MenuItem* del = add(
            MenuItemImage::create("DeleteAccount/DeleteAccount_1.png", "DeleteAccount/DeleteAccount_0.png",
                                  [this](Ref* s) { DeleteAccountCallFor(s); }),
            Vec2(fx + 430, fy + 760))) {
        del->setTag(kDeleteItemTag);
        del->runAction(ScaleTo::create(0.25f, 0.9f));
    }
    if (MenuItem* social = add(MenuItemImage::create("Main_FbBtn_1.png", "Main_FbBtn_2.png",
                                                     [this](Ref* s) { FaceBookCallFor(s); }),
                               Vec2(fx + 400, playRow))) {
        social->runAction(ScaleTo::create(0.25f, 0.9f));
    }
    if (MenuItem* account =
            add(MenuItemImage::create("SignLayer/QV_Main_Signin0.png", "SignLayer/QV_Main_Signin1.png",
                                      [this](Ref* s) { ChenJiuCallFor(s); }),
                Vec2(w / 2 - 160, playRow))) {
        account->setTag(kAccountItemTag);
        // Shown at its final size at once, without the growing action the other buttons get.
        account->setScale(0.8f);
    }
    if (MenuItem* privacy = add(MenuItemImage::create("PrivacyPolicy.png", "PrivacyPolicy.png",
                                                      [this](Ref* s) { PrivacyPolicyCallFor(s); }),
                                Vec2(fx + 240, playRow - 58))) {
        privacy->runAction(ScaleTo::create(0.25f, 0.3f));
    }
    // The menu sits at the origin, so the item positions above are also positions in the layer.
    if (Menu* menu = Menu::createWithArray(items)) {
        menu->setPosition(Vec2::ZERO);
        addChild(menu, 1, kMenuTag);
    }
    scheduleOnce(SCHEDULE_SELECTOR(EntryGameLayer::StartActionSchedule), 0.5f);
}

void EntryGameLayer::StartActionSchedule(float) {
    // Null when the button's images could not be loaded; there is then nothing to animate.
    if (!m_pPlayButton) return;
    // Width and height are stretched in opposite directions, and the cycle ends at 1.0 so that it
    // repeats without a jump: 0.52 seconds of movement, then 2 seconds of rest.
    m_pPlayButton->runAction(RepeatForever::create(Sequence::create(
        ScaleTo::create(0.18f, 1.16f, 0.84f), ScaleTo::create(0.1f, 1.0f, 1.0f),
        ScaleTo::create(0.1f, 0.9f, 1.1f), ScaleTo::create(0.14f, 1.0f, 1.0f), DelayTime::create(2.0f))));
}

void EntryGameLayer::MenuItemCallBack(Ref*) {
    MusicPlayManager::instance()->PlaySoundEffect("Music/buttonSub.mp3");
    // Lets one press through, so a quick second tap cannot start another scene change. The sound
    // still plays on each tap, and init sets the flag back to 0 for a new layer.
    if (m_iPlayPressed == 1) return;
    m_iPlayPressed = 1;

    GlobalData* data = GlobalData::instance();
    m_iUserLanguage = data->getUserLanguage();
    // Languages 0 to 6 are accepted; any other stored value becomes 0 and is written back.
    if (m_iUserLanguage < 0 || m_iUserLanguage > 6) {
        m_iUserLanguage = 0;
        data->setUserLanguage(0);
    }
    // Read again here because LoadDataBegin2, which also sets it, does not run when the screen
    // opens with another window type.
    m_iLevelOfCurrent = data->GetLevelOfCurrent();
    // A player past the first level picks one on the map; a new player goes straight into it.
    if (m_iLevelOfCurrent >= 2) {
        Routes::GoToLevelMap();
    } else {
        Routes::StartLevel(LevelStart{ModeNormal, 0, std::nullopt});
    }
}

void EntryGameLayer::ChenJiuCallFor(Ref*) {
    MusicPlayManager::instance()->PlaySoundEffect("Music/buttonSub.mp3");
    Node* panel = nullptr;
    // A player id of 1 or more counts as signed in and gets the sign-out panel; otherwise the
    // sign-in panel opens and is handed this layer.
    if (GlobalData::instance()->GetPlayerID() >= 1) {
        panel = SignOutLayer::create();
    } else {
        panel = SignInLayer::create(this);
    }
    if (!panel) return;
    panel->setPosition(Vec2::ZERO);
    // z 3 places the panel above the menu, which has z 1.
    addChild(panel, 3, kAccountPanelTag);
}

void EntryGameLayer::DeleteAccountCallFor(Ref*) {
    MusicPlayManager::instance()->PlaySoundEffect("Music/buttonSub.mp3");
    Node* panel = DeleteAccountLayer::create();
    if (!panel) return;
    panel->setPosition(Vec2::ZERO);
    addChild(panel, 3, kAccountPanelTag);
}

void EntryGameLayer::FaceBookCallFor(Ref*) {
    MusicPlayManager::instance()->PlaySoundEffect("Music/buttonSub.mp3");
    PelmoraJava::GoogleToFaceBook();
}

void EntryGameLayer::PrivacyPolicyCallFor(Ref*) {
    MusicPlayManager::instance()->PlaySoundEffect("Music/buttonSub.mp3");
    PelmoraJava::GoogleToPrivacyPolicy();
}

void EntryGameLayer::onKeyReleased(int keyCode) {
    // Acts when the back key is released and leaves the exit to the Java side; other keys are
    // ignored.
    if (keyCode == static_cast<int>(KeyCode::KEY_BACK)) PelmoraJava::GoogleExitGame();
}
