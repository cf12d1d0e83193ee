/*
 * Reads the running level map out of the scene tree and reports it as terminal text or as JSON.
 * Both reports start from RunningMap and take their levels from LevelsInView, which works out
 * kind, index and press path from node tags. Counters come from the display m_pGroupNumShow when
 * there is one, the rest from GlobalData. The registered callbacks find the current harness on
 * each call and give an empty answer, or "null" for the dump, when there is none.
 */
#include "app/map_commands.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <typeinfo>
#include <vector>

#include "engine/scene/label.h"
#include "engine/scene/scene.h"
#include "engine/scene/table_view.h"
#include "engine/scene/ui_button.h"
#include "engine/testing/harness.h"
#include "engine/testing/host_registry.h"
#include "game/map/choose_level_up_show.h"
#include "game/map/level_choose_layer.h"
#include "game/map/map_rules.h"
#include "game/map/map_tags.h"
#include "game/shell/game_constants.h"
#include "game/shell/global_data.h"
#include "game/shell/modal_layer.h"

namespace pelmora {

namespace {

struct ShownLevel {
    // Zero-based; the text view adds 1, the JSON does not.
    int index = 0;
    std::string kind;  // "open", "locked" or "cloud"
    std::string path;
    float y = 0;
};

// Null when no scene runs or when the child under MainLayerTag is not a LevelChooseLayer, so
// callers must test the result before using it.
LevelChooseLayer* RunningMap(engine::Harness& harness) {
    engine::Scene* scene = harness.runningScene();
    return scene ? dynamic_cast<LevelChooseLayer*>(scene->getChildByTag(MainLayerTag)) : nullptr;
}

// The levels on the pages in view, lowest first, with the tag path of each.
std::vector<ShownLevel> LevelsInView(engine::Harness& harness, LevelChooseLayer& map) {
    std::vector<ShownLevel> out;
    engine::TableView* table = map.GetTable();
    if (!table || !table->getContainer()) return out;
    const float height = harness.visibleSize().height;
    for (engine::Node* cell : table->getContainer()->getChildren()) {
        engine::Node* background = cell->getChildByTag(MapPageBackgroundTag);
        engine::Node* page = background ? background->getChildByTag(MapPageLayerTag) : nullptr;
        if (!page) continue;
        for (engine::Node* node : page->getChildren()) {
            // Node positions are relative to the page, so they are converted before being compared
            // with the visible height. Only the position counts: a button that is partly visible
            // but positioned below 0 is left out.
            const engine::Vec2 world = page->convertToWorldSpace(node->getPosition());
            if (world.y < 0 || world.y > height) continue;
            ShownLevel level;
            level.y = world.y;
            const int tag = node->getTag();
            // This range is tested first because its tags are also at or above 0 and would
            // otherwise pass for clouds. A node tagged MapLevelTagBase + 4 has index 4, and a
            // cloud tagged 4 has index 4 as well.
            if (tag >= MapLevelTagBase) {
                level.index = tag - MapLevelTagBase;
                // Being a Button is what tells an open level; any other node in this range is
                // reported as locked.
                level.kind = dynamic_cast<engine::ui::Button*>(node) ? "open" : "locked";
            } else if (tag >= 0 && tag != MapGuideTag) {
                level.index = tag;
                level.kind = "cloud";
            } else {
                continue;
            }
            // A node tagged 105 in the cell tagged 0 gets "88/1/-1/0/22/23/105". The fixed parts
            // are literals, so a change of tags or nesting in the scene tree has to be repeated
            // here.
            level.path = "88/1/-1/" + std::to_string(cell->getTag()) + "/22/23/" + std::to_string(tag);
            out.push_back(level);
        }
    }
    std::sort(out.begin(), out.end(), [](const ShownLevel& a, const ShownLevel& b) { return a.index < b.index; });
    return out;
}

// The clamp also protects MapViewText, which uses the result as a string length: a negative count
// cast to size_t would become enormous.
int StarsOf(int index) { return std::clamp(MapRules::StoredStars(index), 0, 3); }

// The class name of a screen, as the game names it.
std::string ScreenName(const engine::Node& node) {
    int status = 0;
    // __cxa_demangle allocates its result with malloc, hence std::free as the deleter. If
    // demangling fails, the raw type name is returned instead.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(typeid(node).name(), nullptr, nullptr, &status),
                                                std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(typeid(node).name());
}

// The pop-ups up on the display, in drawing order: tag, screen and the window type it keeps.
void WritePopups(rapidjson::Writer<rapidjson::StringBuffer>& w, engine::Node& display) {
    w.Key("popups");
    w.StartArray();
    for (engine::Node* child : display.getChildren()) {
        auto* modal = dynamic_cast<ModalLayer*>(child);
        if (!modal) continue;
        w.StartObject();
        w.Key("tag");
        w.Int(child->getTag());
        w.Key("screen");
        w.String(ScreenName(*child).c_str());
        w.Key("windowType");
        w.Int(modal->KeptWindowType());
        w.EndObject();
    }
    w.EndArray();
}

}  // namespace

std::string MapViewText(engine::Harness& harness) {
    LevelChooseLayer* map = RunningMap(harness);
    if (!map) return {};
    std::string out;
    if (m_pGroupNumShow) {
        const int lives = m_pGroupNumShow->LivesShown();
        out += "coins " + std::to_string(m_pGroupNumShow->CoinsShown()) + "  lives " +
               (lives < 0 ? std::string("unlimited") : std::to_string(lives)) + "  stars " +
               std::to_string(GlobalData::instance()->GetCurrentGroupStars()) + "\n";
    }
    for (const ShownLevel& level : LevelsInView(harness, *map)) {
        if (level.kind == "cloud") continue;
        // Index 11 with two stars gives "level 12  open  **  press " and its path.
        std::string line = "level " + std::to_string(level.index + 1) + "  " + level.kind;
        if (level.kind == "open") line += "  " + std::string(static_cast<std::size_t>(StarsOf(level.index)), '*');
        out += line + "  press " + level.path + "\n";
    }
    return out;
}

// Without a display the keys coins, lives and popups are absent, not zero. Clouds are listed here,
// though the text view drops them.
std::string DumpMap(engine::Harness& harness) {
    LevelChooseLayer* map = RunningMap(harness);
    if (!map) return "null";
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> w(buffer);
    w.StartObject();
    w.Key("newest");
    w.Int(GlobalData::instance()->GetLevelOfCurrent());
    w.Key("offset");
    w.Int(map->GetTable() ? static_cast<int>(map->GetTable()->getContentOffset().y) : 0);
    w.Key("lowest");
    w.Int(map->LowestOffset());
    if (m_pGroupNumShow) {
        w.Key("coins");
        w.Int(m_pGroupNumShow->CoinsShown());
        w.Key("lives");
        w.Int(m_pGroupNumShow->LivesShown());
        WritePopups(w, *m_pGroupNumShow);
    }
    GlobalData* data = GlobalData::instance();
    w.Key("windowType");
    w.Int(data->getWindowType());
    w.Key("recordMonth");
    w.Int(data->GetTimeRecordMonth());
    w.Key("recordDay");
    w.Int(data->GetTimeRecordDay());
    w.Key("streak");
    w.Int(data->GetTheDayReward());
    w.Key("levels");
    w.StartArray();
    for (const ShownLevel& level : LevelsInView(harness, *map)) {
        w.StartObject();
        w.Key("index");
        w.Int(level.index);
        w.Key("kind");
        w.String(level.kind.c_str());
        if (level.kind == "open") {
            w.Key("stars");
            w.Int(StarsOf(level.index));
        }
        w.Key("path");
        w.String(level.path.c_str());
        w.EndObject();
    }
    w.EndArray();
    w.EndObject();
    return buffer.GetString();
}

}  // namespace pelmora

// Looking the harness up inside the callbacks lets this run before a harness exists.
void RegisterMapHostCommands() {
    engine::HostRegistry& registry = engine::HostRegistry::instance();
    registry.addDump("map", [] {
        engine::Harness* harness = engine::Harness::current();
        return harness ? pelmora::DumpMap(*harness) : std::string("null");
    });
    registry.addView("map", [] {
        engine::Harness* harness = engine::Harness::current();
        return harness ? pelmora::MapViewText(*harness) : std::string();
    });
}
