#pragma once
// Intrusive reference counting, the ownership model of every engine object.
//
// A new object starts with one reference owned by its creator. `create()` functions hand that
// reference to the autorelease pool, which the director drains at the end of every frame, so an
// object nobody retained during the frame is freed then.
#include <cassert>
#include <cstddef>
#include <memory>
#include <new>
#include <vector>

namespace engine {

class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    // Inline: every frame retains and releases each running action and its node.
    void retain() {
        assert(refCount_ > 0);
        ++refCount_;
    }
    // Frees the object when the last reference goes.
    void release() {
        assert(refCount_ > 0);
        if (--refCount_ == 0) delete this;
    }
    // Gives one reference to the current autorelease pool; returns this.
    Ref* autorelease();
    unsigned getReferenceCount() const { return refCount_; }

    // The flag that weak handles share with this object; it turns false when the object dies.
    // Made on first use, so objects that nobody watches pay one null pointer.
    std::shared_ptr<const bool> lifeFlag();

    // Engine objects come and go by the hundred in a frame (a board's pieces, their actions):
    // their memory comes from free lists kept per size class, which such a burst does not run
    // past the way it runs past the allocator's own small per-size caches. Blocks are reused,
    // never handed back, so memory stays at its peak. A freed block's address is handed out again
    // at once, so an object that may have been freed is never compared by address with a new one
    // (hold a WeakRef). Under the address sanitizer free blocks are poisoned: a use of a freed
    // object is reported there.
    static void* operator new(std::size_t size);
    static void* operator new(std::size_t size, const std::nothrow_t&) noexcept;
    static void operator delete(void* p) noexcept;
    static void operator delete(void* p, const std::nothrow_t&) noexcept;
    // Puts `count` more blocks for objects of `size` bytes on this thread's free list, so that the
    // first burst of such objects (the first board of a process) neither grows the heap nor
    // touches fresh pages on a frame of play. For loading stages.
    static void reserveBlocks(std::size_t size, std::size_t count) noexcept;

protected:
    Ref() = default;

private:
    unsigned refCount_ = 1;
    std::shared_ptr<bool> alive_;
};

// Objects whose release is deferred to the end of the frame.
class AutoreleasePool {
public:
    static AutoreleasePool& instance();
    void addObject(Ref* object);
    // Releases every pooled reference (objects added while clearing are released too).
    void clear();
    bool contains(const Ref* object) const;
    std::size_t size() const { return objects_.size(); }

private:
    std::vector<Ref*> objects_;
    std::vector<Ref*> spare_;  // the last drained batch's storage, reused by the next frame
};

// Scoped strong reference, used to keep an object alive across a call-back that may drop the
// last other reference to it.
template <class T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(T* p) : p_(p) {  // NOLINT(google-explicit-constructor)
        if (p_) p_->retain();
    }
    RefPtr(const RefPtr& o) : RefPtr(o.p_) {}
    RefPtr(RefPtr&& o) noexcept : p_(o.p_) { o.p_ = nullptr; }
    RefPtr& operator=(RefPtr o) noexcept {
        std::swap(p_, o.p_);
        return *this;
    }
    ~RefPtr() {
        if (p_) p_->release();
    }
    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }
    void reset(T* p = nullptr) { *this = RefPtr(p); }

private:
    T* p_ = nullptr;
};

// Non-owning handle to an object that someone else owns (a node in the scene tree, a dialog's
// opener): it never keeps the object alive and reads as null once the object has been freed,
// so a pointer kept across frames cannot dangle. Use RefPtr where the object must stay alive.
template <class T>
class WeakRef {
public:
    WeakRef() = default;
    WeakRef(T* p) { reset(p); }  // NOLINT(google-explicit-constructor)
    WeakRef& operator=(T* p) {
        reset(p);
        return *this;
    }
    void reset(T* p = nullptr) {
        p_ = p;
        if (p) {
            flag_ = static_cast<Ref*>(p)->lifeFlag();
        } else {
            flag_.reset();
        }
    }
    // The object while it lives, else null.
    T* get() const { return flag_ && *flag_ ? p_ : nullptr; }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    operator T*() const { return get(); }  // NOLINT(google-explicit-constructor)

private:
    T* p_ = nullptr;
    std::shared_ptr<const bool> flag_;
};

}  // namespace engine
