/*
 * Reads the challenge map that is up in the running scene and reports it twice, as lines for the
 * terminal and as JSON, both registered under the name "challenge". The two reports share the same
 * helpers for the level list and the offer, so they agree on states and paths. Nothing is kept
 * between calls: each report looks the map up again and reads it through a const view or its
 * getters. Registration binds no harness; the callbacks ask for the current one when they run.
 */
#include "app/challenge_commands.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <vector>

#include "engine/scene/scene.h"
#include "engine/scene/ui_button.h"
#include "engine/testing/harness.h"
#include "engine/testing/host_registry.h"
#include "game/events/challenge_choose_level.h"
#include "game/events/challenge_fail_reward.h"
#include "game/events/challenge_rules.h"
#include "game/shell/game_constants.h"

namespace pelmora {

namespace {

// The map is looked for among the scene's children by tag alone, so the cast is what proves its
// type. A missing child and a node of another class both come out as null, which leaves callers
// one test to make.
ChallengeChooseLevel* RunningChallenge(engine::Harness& harness) {
    engine::Scene* scene = harness.runningScene();
    return scene ? dynamic_cast<ChallengeChooseLevel*>(scene->getChildByTag(ChallengeMapTag)) : nullptr;
}

// `state` points at a string literal, so a copy of the record owns nothing but its path.
struct LevelState {
    int number = 0;
    const char* state = "";  // "cleared", "next" or "locked"
    bool gift = false;
    std::string path;
};

// Numbers run from 1, as the level tags in the paths do. With NextLevel() at 4, levels 1 to 3 are
// "cleared", 4 is "next" and the rest "locked"; a NextLevel() beyond kLevels makes all of them
// "cleared".
std::vector<LevelState> Levels(const ChallengeChooseLevel& map) {
    std::vector<LevelState> out;
    for (int n = 1; n <= ChallengeRules::kLevels; ++n) {
        LevelState level;
        level.number = n;
        level.state = n < map.NextLevel() ? "cleared" : n == map.NextLevel() ? "next" : "locked";
        // The flag follows from the number alone, so it stays set after the gift has been claimed.
        level.gift = n == 5 || n == 10 || n == 12;
        level.path = std::to_string(ChallengeMapTag) + "/" + std::to_string(ChallengeRules::BoardOfLevel(n)) + "/" +
                     std::to_string(n);
        out.push_back(level);
    }
    return out;
}

// The tags go from the map's child downwards, in the order `press` descends.
std::string Path(std::initializer_list<int> tags) {
    std::string out = std::to_string(ChallengeMapTag);
    for (int tag : tags) out += "/" + std::to_string(tag);
    return out;
}

// What is up over the boards: the gift offer's claim or the reward's collect, with its path.
const char* OfferUp(const ChallengeChooseLevel& map, std::string* path) {
    // The gift is tested first and hides a reward that is up at the same time. `path` is written
    // only together with a non-null answer, so callers test the answer before they read it.
    if (map.getChildByTag(ChallengeChooseLevel::kGiftArmatureTag)) {
        *path = Path({ChallengeChooseLevel::kGiftArmatureTag, ChallengeChooseLevel::kClaimMenuTag,
                      ChallengeChooseLevel::kClaimItemTag});
        return "gift";
    }
    if (map.getChildByTag(ChallengeChooseLevel::kRewardTag)) {
        *path = Path({ChallengeChooseLevel::kRewardTag, ChallengeFailReward::kBoardTag, ChallengeFailReward::kMenuTag,
                      ChallengeFailReward::kCollectTag});
        return "reward";
    }
    return nullptr;
}

}  // namespace

std::string ChallengeViewText(engine::Harness& harness) {
    ChallengeChooseLevel* map = RunningChallenge(harness);
    if (!map) return {};
    std::string out = "board " + std::to_string(map->CurrentBoard()) + "  hearts " + std::to_string(map->Hearts()) +
                      "  next level " + std::to_string(map->NextLevel()) + "  wins " + std::to_string(map->LevelsWon()) +
                      "  gifts " + std::to_string(map->GiftsClaimed()) + "/" + std::to_string(map->GiftsReached()) +
                      "  free runs " + std::to_string(map->RunsLeft()) + "  time left " + map->TimeShown() + "\n";
    for (const LevelState& level : Levels(*map)) {
        // The text shows just the board in view; the JSON lists the levels of all boards.
        if (ChallengeRules::BoardOfLevel(level.number) != map->CurrentBoard()) continue;
        out += "level " + std::to_string(level.number) + "  " + level.state + (level.gift ? "  gift" : "") +
               "  press " + level.path + "\n";
    }
    out += "back  press " + Path({ChallengeChooseLevel::kBackMenuTag, ChallengeChooseLevel::kBackItemTag}) + "\n";
    std::string path;
    if (const char* offer = OfferUp(*map, &path)) out += std::string(offer) + " offered  press " + path + "\n";
    return out;
}

std::string DumpChallenge(engine::Harness& harness) {
    ChallengeChooseLevel* map = RunningChallenge(harness);
    if (!map) return "null";
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> w(buffer);
    // Writes key and value in one go, since the writer needs them strictly in turn inside an
    // object.
    auto number = [&w](const char* key, int value) {
        w.Key(key);
        w.Int(value);
    };
    w.StartObject();
    number("board", map->CurrentBoard());
    number("hearts", map->Hearts());
    number("next", map->NextLevel());
    number("wins", map->LevelsWon());
    number("giftsClaimed", map->GiftsClaimed());
    number("giftsReached", map->GiftsReached());
    number("runsLeft", map->RunsLeft());
    w.Key("timeLeft");
    w.String(map->TimeShown().c_str());
    w.Key("periodOver");
    w.Bool(map->PeriodOver());
    w.Key("levels");
    w.StartArray();
    for (const LevelState& level : Levels(*map)) {
        w.StartObject();
        number("level", level.number);
        w.Key("state");
        w.String(level.state);
        w.Key("gift");
        w.Bool(level.gift);
        w.Key("path");
        w.String(level.path.c_str());
        w.EndObject();
    }
    w.EndArray();
    std::string path;
    // Both offer keys are absent when nothing is up, so a reader must test for them rather than
    // expect null.
    if (const char* offer = OfferUp(*map, &path)) {
        w.Key("offer");
        w.String(offer);
        w.Key("offerPath");
        w.String(path.c_str());
    }
    // The object has to be closed before the buffer is read, or the text would be cut-off JSON.
    w.EndObject();
    return buffer.GetString();
}

}  // namespace pelmora

void RegisterChallengeHostCommands() {
    engine::HostRegistry& registry = engine::HostRegistry::instance();
    // With no harness alive the dump still answers valid JSON, while the view below answers an
    // empty text.
    registry.addDump("challenge", [] {
        engine::Harness* harness = engine::Harness::current();
        return harness ? pelmora::DumpChallenge(*harness) : std::string("null");
    });
    registry.addView("challenge", [] {
        engine::Harness* harness = engine::Harness::current();
        return harness ? pelmora::ChallengeViewText(*harness) : std::string();
    });
}
