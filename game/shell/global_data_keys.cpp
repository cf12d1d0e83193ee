// The store side of the table of saved keys: key texts, defaults, loading and the setters' writes.
#include "game/shell/global_data_keys.h"

#include <string>

#include "engine/base/format.h"
#include "engine/base/log.h"
#include "engine/services/key_value_store.h"
#include "game/shell/global_data_internal.h"

using namespace engine;

namespace {

// The key of indices (i, j); "" when a formatted name does not fit (the formatter has logged it).
std::string KeyText(const SavedKey& row, int i, int j) {
    if (row.first.Empty()) return row.key;
    if (row.second.Empty()) return formatName64(row.key, i);
    return formatName64(row.key, i, j);
}

int StoredValue(const SavedKey& row, int i, int j) {
    const int def = row.def.At(i, j);
    const std::string key = KeyText(row, i, j);
    if (key.empty()) return def;
    return KeyValueStore::instance().getIntegerForKey(key.c_str(), def);
}

}  // namespace

int KeyDefault::At(int i, int j) const {
    if (clock) return static_cast<int>(global_data_detail::NowSeconds());
    if (!byFirst.empty() && j == 0 && i >= 0 && static_cast<std::size_t>(i) < byFirst.size())
        return byFirst[static_cast<std::size_t>(i)];
    return value;
}

int GlobalData::Stored(SavedKeyRow id, int i, int j) {
    const SavedKey& row = GlobalDataKeys::At(id);
    if (!row.IndexOk(i, j)) return row.def.At(i, j);
    return StoredValue(row, i, j);
}

namespace {

// The member element of indices (i, j) takes a stored value, converted as the member's type
// keeps it (a switch is on for any value but 0; times are the value's 32 bits, unsigned).
void SetElement(const SavedKey& row, GlobalData& g, int i, int j, int value) {
    // The table gives the member's address through a const object; the object here is not const.
    void* base = const_cast<void*>(row.field.address(g));
    const int at = row.Offset(i, j);
    switch (row.field.type) {
        case SavedType::Int:
            static_cast<int*>(base)[at] = value;
            break;
        case SavedType::Unsigned:
            static_cast<unsigned int*>(base)[at] = static_cast<unsigned int>(value);
            break;
        case SavedType::Bool:
            static_cast<bool*>(base)[at] = value != 0;
            break;
    }
}

}  // namespace

void GlobalData::Write(SavedKeyRow id, int i, int j, int value, bool flushByRule) {
    const SavedKey& row = GlobalDataKeys::At(id);
    if (!row.IndexOk(i, j)) {
        log("GlobalData: %s has no key for the indices %d, %d", row.key, i, j);
        return;
    }
    if (row.field.address) SetElement(row, *this, i, j, value);
    const std::string key = KeyText(row, i, j);
    if (key.empty()) return;
    KeyValueStore& store = KeyValueStore::instance();
    if (!flushByRule || !row.flush) {
        store.setIntegerForKey(key.c_str(), value);
        return;
    }
    // Committed when the scope ends, as any set is, and made durable by a sync of the log off the
    // main thread: a plain flush would copy the whole log into the database on this frame (some
    // milliseconds of disk waits, several times on the frames of the end board).
    KeyValueStore::Transaction durable(store);
    store.setIntegerForKey(key.c_str(), value);
    store.flush();
}

void GlobalData::LoadKeys(KeyLoad when) {
    for (const SavedKey& row : GlobalDataKeys::kTable) {
        if (row.load != when || !row.field.address) continue;
        row.first.ForEach([&](int i) {
            row.second.ForEach([&](int j) { SetElement(row, *this, i, j, StoredValue(row, i, j)); });
        });
    }
}
