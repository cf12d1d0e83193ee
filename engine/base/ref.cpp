#include "engine/base/ref.h"

#include <algorithm>
#include <cstdlib>

namespace engine {

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooled = false;  // the sanitizer must see every object's own allocation
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif
#else
constexpr bool kPooled = true;
#endif

// Each block starts with a header naming its size class (kept 16 bytes for the alignment new
// promises). Classes are 16 bytes apart up to 1 KiB and 256 bytes apart up to 16 KiB: a scene or
// a board above 1 KiB made on a busy frame would otherwise ask malloc for a large chunk, which
// first merges every small chunk freed since (a walk over much of the heap). Objects larger than
// the classes take their memory from malloc, marked so.
constexpr std::size_t kGrain = 16;
constexpr std::size_t kHeader = 16;
constexpr std::size_t kSmallClasses = 64;  // blocks of 16 .. 1008 bytes
constexpr std::size_t kLargeGrain = 256;
constexpr std::size_t kLargeLimit = 16 * 1024;
constexpr std::size_t kLargeFirst = kSmallClasses - (kSmallClasses * kGrain) / kLargeGrain;
constexpr std::size_t kClasses = kLargeFirst + kLargeLimit / kLargeGrain + 1;
constexpr std::size_t kUnpooled = kClasses;

constexpr std::size_t classOf(std::size_t size) noexcept {
    if (size <= (kSmallClasses - 1) * kGrain) return (size + kGrain - 1) / kGrain;
    if (size <= kLargeLimit) return kLargeFirst + (size + kLargeGrain - 1) / kLargeGrain;
    return kUnpooled;
}

constexpr std::size_t blockSize(std::size_t cls) noexcept {
    return cls < kSmallClasses ? cls * kGrain : (cls - kLargeFirst) * kLargeGrain;
}

static_assert(blockSize(kSmallClasses) == kSmallClasses * kGrain);
static_assert(blockSize(kClasses - 1) == kLargeLimit);

struct FreeBlock {
    FreeBlock* next;
};

// Per thread, so that no lock is needed; a block freed on another thread joins that thread's
// list.
thread_local FreeBlock* tFree[kClasses] = {};

void* allocateBlock(std::size_t size) noexcept {
    if (!kPooled) return std::malloc(size ? size : 1);
    const std::size_t cls = classOf(size);
    void* base = nullptr;
    if (cls < kClasses) {
        if (FreeBlock* b = tFree[cls]) {
            tFree[cls] = b->next;
            base = b;
        } else {
            base = std::malloc(kHeader + blockSize(cls));
        }
    } else {
        base = std::malloc(kHeader + size);
    }
    if (!base) return nullptr;
    *static_cast<std::size_t*>(base) = cls;
    return static_cast<char*>(base) + kHeader;
}

void freeBlock(void* p) noexcept {
    if (!p) return;
    if (!kPooled) {
        std::free(p);
        return;
    }
    void* base = static_cast<char*>(p) - kHeader;
    const std::size_t cls = *static_cast<std::size_t*>(base);
    if (cls >= kClasses) {
        std::free(base);
        return;
    }
    auto* b = static_cast<FreeBlock*>(base);
    b->next = tFree[cls];
    tFree[cls] = b;
}

}  // namespace

void* Ref::operator new(std::size_t size) {
    if (void* p = allocateBlock(size)) return p;
    throw std::bad_alloc();
}

void* Ref::operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return allocateBlock(size);
}

void Ref::reserveBlocks(std::size_t size, std::size_t count) noexcept {
    if (!kPooled) return;
    const std::size_t cls = classOf(size);
    if (cls >= kClasses) return;
    for (std::size_t i = 0; i < count; ++i) {
        void* base = std::malloc(kHeader + blockSize(cls));
        if (!base) return;
        *static_cast<std::size_t*>(base) = cls;
        freeBlock(static_cast<char*>(base) + kHeader);
    }
}

void Ref::operator delete(void* p) noexcept {
    freeBlock(p);
}

void Ref::operator delete(void* p, const std::nothrow_t&) noexcept {
    freeBlock(p);
}

Ref::~Ref() {
    if (alive_) *alive_ = false;
}

std::shared_ptr<const bool> Ref::lifeFlag() {
    if (!alive_) alive_ = std::make_shared<bool>(true);
    return alive_;
}

Ref* Ref::autorelease() {
    AutoreleasePool::instance().addObject(this);
    return this;
}

AutoreleasePool& AutoreleasePool::instance() {
    static AutoreleasePool pool;
    return pool;
}

void AutoreleasePool::addObject(Ref* object) {
    objects_.push_back(object);
}

void AutoreleasePool::clear() {
    // A destructor may autorelease more objects; keep draining until the pool is empty.
    while (!objects_.empty()) {
        std::vector<Ref*> batch = std::move(spare_);
        batch.clear();
        batch.swap(objects_);
        for (Ref* r : batch) r->release();
        batch.clear();
        spare_ = std::move(batch);
    }
}

bool AutoreleasePool::contains(const Ref* object) const {
    return std::find(objects_.begin(), objects_.end(), object) != objects_.end();
}

}  // namespace engine
