#pragma once
// Small node kinds with their own dump hooks, so the harness tests do not depend on the widgets.
#include <rapidjson/document.h>

#include <string>

#include "engine/scene/node.h"

namespace testing_test {

// A picture-like node: named, with a text field and one raw field.
class ProbeNode : public engine::Node {
public:
    static ProbeNode* create(std::string picture = {}, std::string text = {}) {
        auto* n = new ProbeNode();
        n->init();
        n->picture_ = std::move(picture);
        n->text_ = std::move(text);
        n->autorelease();
        return n;
    }
    const char* getDumpType() const override { return "Probe"; }
    std::string getDumpName() const override { return picture_; }
    void appendDumpFields(engine::DumpFields& out) const override {
        if (!text_.empty()) out.emplace_back("text", "\"" + text_ + "\"");
        if (!raw_.empty()) out.emplace_back("extra", raw_);
    }
    std::string raw_;

private:
    std::string picture_, text_;
};

inline rapidjson::Document parseJson(const std::string& text) {
    rapidjson::Document doc;
    doc.Parse(text.c_str());
    return doc;
}

}  // namespace testing_test
