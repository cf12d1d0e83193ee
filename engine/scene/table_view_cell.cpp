/*
 * Builds cells through finishCreate, with init as the step that can fail, and adds the index to
 * the node's dump.
 */
#include "engine/scene/table_view_cell.h"

#include <new>
#include <string>

#include "engine/scene/scene_util.h"

namespace engine {

TableViewCell* TableViewCell::create() {
    return finishCreate(new (std::nothrow) TableViewCell(), [](TableViewCell* c) { return c->init(); });
}

void TableViewCell::appendDumpFields(DumpFields& out) const {
    out.emplace_back("idx", std::to_string(static_cast<long long>(idx_)));
}

}  // namespace engine
