#pragma once
// A record of calls that is read and drained now and then (the host's dumps, tests) but that
// would otherwise grow as long as the program runs: it keeps the most recent `limit` entries,
// dropping the oldest. Once full, a new entry takes the oldest one's slot, so recording never
// reallocates; the entries are put back in order (oldest first) only when they are read.
#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace engine {

template <class T>
class RecentRecord {
public:
    explicit RecentRecord(std::size_t limit) : limit_(limit > 0 ? limit : 1) {}

    void push(T entry) {
        if (entries_.size() < limit_) {
            if (entries_.capacity() == 0) entries_.reserve(limit_);
            entries_.push_back(std::move(entry));
            return;
        }
        entries_[oldest_] = std::move(entry);
        oldest_ = (oldest_ + 1) % limit_;
    }
    // The kept entries, oldest first.
    const std::vector<T>& entries() const {
        if (oldest_ != 0) {
            std::rotate(entries_.begin(), entries_.begin() + static_cast<std::ptrdiff_t>(oldest_),
                        entries_.end());
            oldest_ = 0;
        }
        return entries_;
    }
    // The kept entries, oldest first; the record is empty afterwards.
    std::vector<T> take() {
        entries();
        std::vector<T> out;
        out.swap(entries_);
        return out;
    }
    void clear() {
        entries_.clear();
        oldest_ = 0;
    }
    std::size_t size() const { return entries_.size(); }
    std::size_t limit() const { return limit_; }

private:
    std::size_t limit_;
    mutable std::vector<T> entries_;
    mutable std::size_t oldest_ = 0;  // slot of the oldest entry once the record is full
};

}  // namespace engine
