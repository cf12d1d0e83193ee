/*
 * Turns the state of the order shop on screen into a JSON dump and a terminal text. Both search
 * the running scene's node tree for the shop and ask it for its JSON; the text is made by parsing
 * that JSON, so the two agree. The tag path gathered during the search prefixes the press paths in
 * the text. The registration function hooks both into the host registry.
 */
#include "app/order_commands.h"

#include <rapidjson/document.h>

#include <vector>

#include "engine/scene/scene.h"
#include "engine/testing/harness.h"
#include "engine/testing/host_registry.h"
#include "game/order_shop/bill_shop_layer.h"

namespace pelmora {

namespace {

// The shop wherever it stands (over the map display or the end board), with its tag path.
BillShopLayer* FindShop(engine::Harness& harness, std::string* path) {
    struct At {
        engine::Node* node;
        std::string path;
    };
    // Depth first with an explicit stack: the child pushed last is popped first, so a shop under a
    // later sibling is found before one under an earlier sibling. The scene adds no tag of its
    // own: its child 5 has the path "5", and that child's child 2 has "5/2".
    std::vector<At> todo = {{harness.runningScene(), ""}};
    while (!todo.empty()) {
        At at = todo.back();
        todo.pop_back();
        // A null running scene is dropped here, and the search ends with null.
        if (!at.node) continue;
        if (auto* shop = dynamic_cast<BillShopLayer*>(at.node)) {
            if (path) *path = at.path;
            return shop;
        }
        for (engine::Node* child : at.node->getChildren())
            todo.push_back({child, (at.path.empty() ? "" : at.path + "/") + std::to_string(child->getTag())});
    }
    return nullptr;
}

// A field that is missing, or is no 32-bit integer, prints as "-".
std::string Int(const rapidjson::Value& v, const char* key) {
    return v.HasMember(key) && v[key].IsInt() ? std::to_string(v[key].GetInt()) : "-";
}

}  // namespace

std::string DumpOrders(engine::Harness& harness) {
    BillShopLayer* shop = FindShop(harness, nullptr);
    return shop ? shop->DumpOrdersJson() : std::string("null");
}

std::string OrdersViewText(engine::Harness& harness) {
    std::string at;
    BillShopLayer* shop = FindShop(harness, &at);
    if (!shop) return "";
    rapidjson::Document doc;
    doc.Parse(shop->DumpOrdersJson().c_str());
    // A failed parse leaves the document null, so it ends here as well.
    if (!doc.IsObject()) return "";
    std::string out = "coins " + Int(doc, "coins") + ", served today " + Int(doc, "served") +
                      "/10, tutorial step " + Int(doc, "tutorial") + "; close: press " + at + "/1/1/1\n";
    // From here on many keys are read without a check: rapidjson asserts on a missing member or a
    // wrong type, so the shop's JSON must keep these names and types.
    for (const auto& s : doc["slots"].GetArray()) {
        const std::string path = at + "/" + s["path"].GetString();
        const std::string state = s["state"].GetString();
        out += "slot " + Int(s, "slot") + " (" + path + "): ";
        if (state == "waiting") {
            out += "waiting " + std::string(s["wait"].GetString()) + " of " + Int(s, "waitLength") +
                   " s; new order: press " + path + "\n";
            continue;
        }
        // Any state other than "waiting" and "order" prints as an empty slot.
        if (state != "order") {
            out += "empty\n";
            continue;
        }
        out +=
            "customer " + Int(s, "customer") + (s["gift"].GetInt() == 1 ? ", gift order" : "") + ", dishes";
        // Counts the dishes for the path range that closes the line: three dishes give "/1..3".
        int place = 0;
        for (const auto& d : s["dishes"].GetArray()) {
            ++place;
            out += " " + Int(d, "dish") +
                   (d["inStock"].GetBool()    ? " (in stock)"
                    : d["makeable"].GetBool() ? " (makeable)"
                                              : " (missing)");
        }
        out += "; badge " + Int(s, "badge") + ", price " + Int(s, "price") + " + tip " + Int(s, "tip");
        // A countdown that is not a string, such as null, means the window is over.
        out += s["countdown"].IsString() ? ", " + std::string(s["countdown"].GetString()) + " left"
                                         : ", window over";
        out += std::string(s["servable"].GetBool() ? "; serve" : "; serve (opens the missing-food notice)") +
               ": press " + path + "/23, delete: " + path + "/24, dishes: " + path + "/1.." +
               std::to_string(place) + "\n";
    }
    for (const auto& m : doc["machines"].GetArray()) {
        out += std::string(m["kind"].GetString()) + " machine (press " + at + "/" + m["path"].GetString() +
               "): " +
               (m["busy"].GetBool() ? "cooking dish " + Int(m, "dish") + ", " + Int(m, "percent") + " %"
                                    : std::string("idle")) +
               ", " + Int(m, "ready") + " makeable now\n";
    }
    out += "materials";
    for (const auto& v : doc["materials"].GetArray()) out += " " + std::to_string(v.GetInt());
    out += "\ndishes in stock:";
    if (doc["stock"].ObjectEmpty()) out += " none";
    for (const auto& d : doc["stock"].GetObject())
        out += " " + std::string(d.name.GetString()) + "x" + std::to_string(d.value.GetInt());
    out += "\nrecord (today, yesterday, all time):";
    for (const auto& row : doc["record"].GetArray()) {
        out += " [";
        // The bracket just written marks the first value, so 3 and 5 become "[3 5]".
        for (const auto& v : row.GetArray())
            out += (out.back() == '[' ? "" : " ") + std::to_string(v.GetInt());
        out += "]";
    }
    out += "\ngift boxes: press " + at + "/2/10/1/1..3, record: " + at + "/2/10/2\n";
    return out;
}

}  // namespace pelmora

void RegisterOrderHostCommands() {
    engine::HostRegistry& registry = engine::HostRegistry::instance();
    // The dump and the view need the same name: when a dialog crowds the view out, the screen text
    // points to 'dump' with the view's name. Each looks up the harness when called, so registering
    // needs none.
    registry.addDump("orders", [] {
        engine::Harness* harness = engine::Harness::current();
        return harness ? pelmora::DumpOrders(*harness) : std::string("null");
    });
    registry.addView("orders", [] {
        engine::Harness* harness = engine::Harness::current();
        return harness ? pelmora::OrdersViewText(*harness) : std::string();
    });
}
