#include "engine/base/ref.h"

#include <algorithm>
#include <cstdlib>

#if defined(__SANITIZE_ADDRESS__)
#define PELMORA_POOL_POISON 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PELMORA_POOL_POISON 1
#endif
#endif

#if defined(PELMORA_POOL_POISON)
#include <sanitizer/asan_interface.h>
#endif

namespace engine {

namespace {

// The pools run in every build, the sanitizer's too, so that what the tests see there is what the
// game does: addresses handed out again at once. Under the address sanitizer a free block's
// memory is poisoned until the block is handed out again, so a use of a freed object is reported
// as it would be with the sanitizer's own allocator; and free blocks are handed out oldest first,
// so that a freed block stays poisoned as long as its class has other blocks to give.
#if defined(PELMORA_POOL_POISON)
constexpr bool kPoison = true;
void poison(void* p, std::size_t size) noexcept {
    ASAN_POISON_MEMORY_REGION(p, size);
}
void unpoison(void* p, std::size_t size) noexcept {
    ASAN_UNPOISON_MEMORY_REGION(p, size);
}
#else
constexpr bool kPoison = false;
void poison(void*, std::size_t) noexcept {}
void unpoison(void*, std::size_t) noexcept {}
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
// list. The header (the size class, then the link while free) is never poisoned; the object's
// bytes are.
struct FreeList {
    FreeBlock* head = nullptr;
    FreeBlock* tail = nullptr;  // kept only where blocks go to the back (poisoning builds)
};
thread_local FreeList tFree[kClasses] = {};

void* objectOf(void* base) noexcept {
    return static_cast<char*>(base) + kHeader;
}

// Hands out the block at `base` for an object of `size` bytes: poisoned builds open exactly the
// object's bytes, so that a read past its end within the block is reported as well.
void* handOut(void* base, std::size_t cls, std::size_t size) noexcept {
    *static_cast<std::size_t*>(base) = cls;
    void* p = objectOf(base);
    if (kPoison && cls < kClasses) {
        poison(p, blockSize(cls));
        unpoison(p, size ? size : 1);
    }
    return p;
}

void* allocateBlock(std::size_t size) noexcept {
    const std::size_t cls = classOf(size);
    void* base = nullptr;
    if (cls < kClasses) {
        FreeList& list = tFree[cls];
        if (FreeBlock* b = list.head) {
            list.head = b->next;
            if (!list.head) list.tail = nullptr;
            base = b;
        } else {
            base = std::malloc(kHeader + blockSize(cls));
        }
    } else {
        base = std::malloc(kHeader + size);
    }
    if (!base) return nullptr;
    return handOut(base, cls, size);
}

// Puts a block whose object is gone on its class's list.
void keepBlock(void* base, std::size_t cls) noexcept {
    FreeList& list = tFree[cls];
    auto* b = static_cast<FreeBlock*>(base);
    if (kPoison) {
        poison(objectOf(base), blockSize(cls));
        b->next = nullptr;
        if (list.tail) {
            list.tail->next = b;
        } else {
            list.head = b;
        }
        list.tail = b;
        return;
    }
    b->next = list.head;
    list.head = b;
}

void freeBlock(void* p) noexcept {
    if (!p) return;
    void* base = static_cast<char*>(p) - kHeader;
    const std::size_t cls = *static_cast<std::size_t*>(base);
    if (cls >= kClasses) {
        std::free(base);
        return;
    }
    keepBlock(base, cls);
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
    const std::size_t cls = classOf(size);
    if (cls >= kClasses) return;
    for (std::size_t i = 0; i < count; ++i) {
        void* base = std::malloc(kHeader + blockSize(cls));
        if (!base) return;
        *static_cast<std::size_t*>(base) = cls;
        keepBlock(base, cls);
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
