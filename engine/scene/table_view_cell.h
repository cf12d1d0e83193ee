#pragma once
// One cell of a table view: a plain node that knows which index it shows. Cells are made by the
// table's data source and handed back to it for reuse when they scroll out of view.
#include <sys/types.h>

#include "engine/scene/node.h"

namespace engine {

class TableViewCell : public Node {
public:
    static constexpr ssize_t INVALID_INDEX = -1;

    static TableViewCell* create();
    // The index the cell shows, or INVALID_INDEX while it waits in the reuse queue.
    ssize_t getIdx() const { return idx_; }
    void setIdx(ssize_t idx) { idx_ = idx; }
    void reset() { idx_ = INVALID_INDEX; }

    const char* getDumpType() const override { return "TableViewCell"; }
    void appendDumpFields(DumpFields& out) const override;

protected:
    TableViewCell() = default;

private:
    ssize_t idx_ = INVALID_INDEX;
};

}  // namespace engine
