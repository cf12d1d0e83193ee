/*
 * Registers armatures, preloads sounds and looks up common pictures before the screens need them.
 * PreloadGameAssets works through the fixed tables below, while PreloadMapArmatures takes its
 * names from a plist; both feed the one ArmatureDataManager. Sounds go through MusicPlayManager,
 * whose preload calls ignore the player's switches, so a sound is requested here even if it is
 * currently muted. For a new armature or sound of a fixed name, a new table entry is enough.
 */
#include "game/shell/preload_assets.h"

#include <string>

#include "engine/armature/armature_data_manager.h"
#include "engine/assets/asset_catalogue.h"
#include "engine/assets/plist.h"
#include "engine/base/format.h"
#include "engine/scene/sprite_frame.h"
#include "engine/scene/texture.h"
#include "game/shell/music_play_manager.h"

using namespace engine;

namespace {
// Armatures of every screen, registered in this order. An entry ending in ".ExportJson" is a
// description whose atlases the armature manager finds by itself.
const char* const kArmatureEntries[] = {
    "Export/GiftAnimation", "Export/PrizeFX", "Export/TargetEffect", "Export/anim1",
    "Export/BurstWaveAnimation", "Export/CaneSpieceAnimation", "Export/dh_ziti",
    "Export/WoodenSpieceAnimation", "Export/BasicBlast", "Export/BlueMonsterAnimation",
    "Export/RedMonsterAnimation", "Export/FairyAnimation", "Export/BeeEnergy", "Export/BeeBlast",
    "Export/BeeAnimation", "Export/CoinGetAni", "Export/SuperDealAni", "Export/ContinueAni",
    "Export/LockAnimation", "Export/TutorialArrowAni", "Export/Hand", "Export/BoosterTutorial",
    "Export/HoneyMonster", "Export/DropGemItem", "Export/ColorObstacleAnimation",
    "Export/CoinIconAnimation", "Export/liwuhe_1", "Export/DailyQuest_Box_Open",
    "Export/JuicyTimeAnimation", "Export/tx_girl", "Export/Newbies_Course", "Export/Game_Failed",
    "Export/Game_Quit", "Export/Openning_Target", "Export/SpecialElement_Effect",
    "Export/OpenningBooster_Effect", "Export/ObstacleSpiece", "Export/SpecialRay",
    "Export/Touch_To_Skip", "Export/Limit_BoxOpen", "Export/Limit_Box_StartGame",
    "Export/Limit_Activities_Girl", "Export/Limit_Activities_Box", "Export/light1",
    "Export/CoinShop_Comein", "Export/LuckyWheel", "Export/Win_Character", "Export/FruitTreeAnimation",
    "Export/SnailAnimation", "Export/ColorChangeAni", "Export/MachineEnergyAdd",
    "Export/BrambleAnimation", "OrderShop/Order_Cook", "OrderShop/Order_Machine",
    "OrderShop/Food_Ready", "OrderShop/Order_Course", "OrderShop/Order_Drink", "OrderShop/Order1_gifi",
    "OrderShop/Order_Gift", "Export/Moves_Arrow", "Export/Level_Cake_Upgrade", "Export/Level_Box_Open",
    "Export/Light", "Export/Level_Remind", "Export/GetLives_heartback.ExportJson",
    "ChallengeLevel/ChallengeLevel_AmScene1", "ChallengeLevel/ChallengeLevel_AmScene2",
    "ChallengeLevel/ChallengeLevel_AmScene3", "ChallengeLevel/Challenge_ArmActor",
    "ChallengeLevel/ChallengeLevel_OpenGift", "ChallengeLevel/Challengelevel_Open_Reward",
    "ChallengeLevel/ChallengeMenu_egg", "ChallengeLevel/ChallengeFlowerLife", "Export/DropGemItemColor",
    "Export/SpacePortal_Ani", "Export/BearObstacleAnimation", "Export/hid_button",
    "Export/Mushroom_sui.ExportJson", "Safe/Safe_CollecetCoins", "Safe/Safe_RuleDisplay",
    "Export/Game_Retry_LifeBroken", "ContinueWinBee/Limit_Activities_fox",
    "ContinueWinBee/Bees_Generator", "Export/HardLevel_RewardTipAnimation", "Export/BeginLayerTool",
    "RelifeVideo/Continue_Ads_NextAnimation", "ZeltPass/ZeltPass_ActivateBoard_Light",
    "ZeltPass/ZeltPass_ActivateReward_Light", "ZeltPass/ClockAnimation", "ZeltPass/ZeltPass_RuleDisplay",
    "ZeltPass/ZeltPass_Box_Open", "Cinema/SweetCinemaAnimation",
    "StrawBerry/StrawberryFeast_OpenBoard_Light", "StrawBerry/StrawberryFeast_Box_Animation",
};

// Kept apart from the effects because background music is preloaded through its own call.
const char* const kMusicFiles[] = {"Music/MainBGM.mp3", "Music/GameBGM.mp3", "OrderShop/Music/Order_BGM.mp3"};

// The chain notes are not listed here; PreloadGameAssets builds their names from a number.
const char* const kEffectFiles[] = {
    "Music/buttonSub.mp3", "Music/BlastTime.mp3", "Music/BoardSlide.mp3", "Music/Star_Achieved.mp3",
    "Music/StarShin1.mp3", "Music/StarShin2.mp3", "Music/StarShin3.mp3", "Music/Bow-timefruit.mp3",
    "Music/GameWin.mp3", "Music/Great.mp3", "Music/Cool.mp3", "Music/Awesome.mp3", "Music/WowAwesome.mp3",
    "Music/Red_Select.mp3", "Music/Red_Spin.mp3", "Music/Red_Bomb.mp3", "Music/GetCoin.mp3",
    "Music/GetReward.mp3", "OrderShop/Music/Dessert_Finish.mp3", "OrderShop/Music/Order2_Switch.mp3",
    "OrderShop/Music/Order_Coins.mp3", "OrderShop/Music/Order1_Renew.mp3",
    "OrderShop/Music/Dessert_Cook.mp3", "OrderShop/Music/Drink_Machine.mp3", "Music/QM_juiceSound_3.mp3",
    "Music/Bee_Flying.mp3", "Music/Bee_Bow.mp3", "Music/lighting_fly.mp3", "Music/lighting_land.mp3",
    "Music/lighting_run.mp3", "Music/lighting_start.mp3", "Music/lightingsingle_run.mp3",
    "Music/lighting_super.mp3", "Music/MovesCount.mp3", "Music/IceBreak.mp3", "Music/Lock.mp3",
    "Music/StonePiece.mp3", "Music/Monster/Start.mp3", "Music/Monster/Chuxian.mp3",
    "Music/Monster/Dianji.mp3", "Music/Monster/Hit.mp3", "Music/Monster/ShowPower.mp3",
    "Music/Monster/FenuNu.mp3", "Music/Monster/Xiaoshi.mp3",
};

// The length test has to come first: for "Light" (5) and ".ExportJson" (11) the subtraction would
// wrap round to a huge position and compare would throw. An empty suffix matches any string.
bool EndsWith(const std::string& s, const std::string& suffix) {
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}
// What every board shows: the tiles, their outline and the plain fruits. Their first lookups (a
// search of every asset root) are made here, at the cold start, not on the first board's
// building frame.
const char* const kBoardPictures[] = {"qv_cube1.png",         "qv_cube2.png",         "qv_cube_line1.png",
                                      "qv_cube_line2.png",    "qv_cube_line3.png",    "qv_cube_line4.png",
                                      "qv_cube_corner_1.png", "qv_cube_corner_2.png", "qv_cube_corner_3.png",
                                      "qv_cube_corner_4.png", "InvisibleGrid.png"};

// The results are dropped on purpose, as the calls are made for the lookups they cause. Tiles are
// looked up as picture files, fruits as sprite frames.
void LookUpBoardPictures() {
    for (const char* file : kBoardPictures)
        if (AssetCatalogue::instance().pictureSize(file)) TextureCache::getInstance()->addImage(file);
    SpriteFrameCache* frames = SpriteFrameCache::getInstance();
    // Covers Fruit1.png to Fruit6.png. A frame that the cache does not report is passed over
    // without a request.
    for (int colour = 1; colour <= 6; ++colour) {
        const std::string fruit = formatName64("Fruit%d.png", colour);
        if (frames->hasSpriteFrame(fruit)) frames->getSpriteFrameByName(fruit);
    }
}

}  // namespace

void RegisterArmatureEntry(const char* base) {
    ArmatureDataManager& manager = ArmatureDataManager::instance();
    std::string b(base);
    // Without this branch such an entry would get the endings a second time, giving names like
    // "Mushroom_sui.ExportJson0.png".
    if (EndsWith(b, ".ExportJson")) {
        manager.addArmatureFileInfo(b);
        return;
    }
    manager.addArmatureFileInfo(b + "0.png", b + "0.plist", b + ".ExportJson");
}

void PreloadGameAssets() {
    for (const char* entry : kArmatureEntries) RegisterArmatureEntry(entry);
    MusicPlayManager* music = MusicPlayManager::instance();
    for (const char* file : kMusicFiles) music->PreloadBackMusic(file);
    for (const char* file : kEffectFiles) music->PreloadSoundEffect(file);
    // Thirteen files, 0 and 12 included: the same range that PlayFruitLineEffect lets through.
    // Change the two limits together, or a playable note will miss its preload.
    for (int i = 0; i <= 12; ++i) music->PreloadSoundEffect(formatName64("Music/FruitSelect_%d.mp3", i));
    LookUpBoardPictures();
}

// Reads "MapList" as a flat list in groups of four values, of which only the second, the
// armature's name, is used here. Ten values make two groups: the names are at 1 and 5, and the
// values at 8 and 9 are left alone. An empty list registers nothing.
void PreloadMapArmatures() {
    ValueMap layout = readPlistDictionary("LevelChooseScene.plist");
    // `list` is a reference, so `layout` stays a named variable that lives until the loop is done.
    const ValueVector& list = valueAt(layout, "MapList").asValueVector();
    const std::size_t groups = list.size() / 4;  // a trailing incomplete group is ignored
    ArmatureDataManager& manager = ArmatureDataManager::instance();
    for (std::size_t g = 0; g < groups; ++g) {
        std::string name = list[4 * g + 1].asString();
        // The names follow the same pattern as in RegisterArmatureEntry, but each is limited in
        // length. The description's name has the longest fixed part, 18 characters against 12 and
        // 14, so it is the first to be refused. One refusal drops the whole armature and the loop
        // goes on with the next group, so no armature is registered with only some of its files.
        auto png = formatName(64, "Export/%s0.png", name.c_str());
        auto plist = formatName(64, "Export/%s0.plist", name.c_str());
        auto json = formatName(64, "Export/%s.ExportJson", name.c_str());
        // A name too long for the game's name buffers is refused rather than cut.
        if (!png || !plist || !json) continue;
        manager.addArmatureFileInfo(*png, *plist, *json);
    }
}
