#include "engine/core/action/ActionPool.h"

#include <array>
#include <cstdint>
#include <mutex>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define TEXAS_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define TEXAS_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define TEXAS_POISON(p, n) ((void)(p), (void)(n))
#define TEXAS_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace eng {

namespace {

constexpr std::size_t kBlockBytes = 64 * 1024;
constexpr std::size_t kLine = ActionPool::LINE;
constexpr std::size_t kClasses = ActionPool::MAX_SLOT / kLine;

struct FreeSlot {
    FreeSlot* next;
};

struct Pool {
    std::mutex lock;
    std::array<FreeSlot*, kClasses> free{};
    std::vector<std::unique_ptr<std::byte[]>> blocks;
    std::byte* next = nullptr; // the untouched rest of the newest block
    std::byte* end = nullptr;
};

Pool& pool() {
    // Never destroyed: actions held by statics are released after every other static is gone.
    static Pool* p = new Pool();
    return *p;
}

bool pooled(std::size_t bytes, std::size_t alignment) {
    return bytes > 0 && bytes <= ActionPool::MAX_SLOT && alignment <= ActionPool::ALIGNMENT;
}

std::size_t classOf(std::size_t bytes) {
    return (bytes + kLine - 1) / kLine - 1;
}

// The allocator of the measurement: it notes the block it hands out.
template <class T> struct NotingAllocator {
    using value_type = T;
    static inline void* last = nullptr;
    NotingAllocator() = default;
    template <class U> NotingAllocator(const NotingAllocator<U>&) noexcept {}
    T* allocate(std::size_t n) {
        T* p = std::allocator<T>{}.allocate(n);
        NotingAllocator<void>::last = p;
        return p;
    }
    void deallocate(T* p, std::size_t n) noexcept { std::allocator<T>{}.deallocate(p, n); }
    template <class U> bool operator==(const NotingAllocator<U>&) const noexcept { return true; }
};

// An object of an action's alignment.
struct alignas(ActionPool::ALIGNMENT) Probe {
    std::byte bytes[ActionPool::ALIGNMENT];
};

} // namespace

std::size_t ActionPool::objectOffset() {
    static const std::size_t offset = [] {
        const auto probe = std::allocate_shared<Probe>(NotingAllocator<Probe>{});
        const auto at = reinterpret_cast<std::uintptr_t>(probe.get()) -
                        reinterpret_cast<std::uintptr_t>(NotingAllocator<void>::last);
        // Another layout than the usual count in front of the object costs speed only.
        return static_cast<std::size_t>(at) % kLine;
    }();
    return offset;
}

void* ActionPool::allocate(std::size_t bytes, std::size_t alignment) {
    if (!pooled(bytes, alignment)) {
        return ::operator new (bytes, std::align_val_t{alignment});
    }
    const std::size_t c = classOf(bytes);
    const std::size_t slot = (c + 1) * kLine;
    const std::size_t offset = objectOffset();
    Pool& p = pool();
    std::lock_guard<std::mutex> hold(p.lock);
    if (FreeSlot* s = p.free[c]) {
        TEXAS_UNPOISON(s, slot);
        p.free[c] = s->next;
        return s;
    }
    if (p.next == nullptr || static_cast<std::size_t>(p.end - p.next) < slot) {
        // The rest of the old block (less than one slot of this class) stays unused.
        p.blocks.push_back(std::make_unique<std::byte[]>(kBlockBytes));
        std::byte* start = p.blocks.back().get();
        p.end = start + kBlockBytes;
        TEXAS_POISON(start, kBlockBytes);
        // The first slot ends `offset` bytes before a line; every slot is whole lines long, so the
        // others do too.
        const auto line = (reinterpret_cast<std::uintptr_t>(start) + offset + kLine - 1) / kLine * kLine;
        p.next = start + (line - offset - reinterpret_cast<std::uintptr_t>(start));
    }
    void* s = p.next;
    p.next += slot;
    TEXAS_UNPOISON(s, slot);
    return s;
}

void ActionPool::deallocate(void* ptr, std::size_t bytes, std::size_t alignment) noexcept {
    if (ptr == nullptr) {
        return;
    }
    if (!pooled(bytes, alignment)) {
        ::operator delete (ptr, std::align_val_t{alignment});
        return;
    }
    const std::size_t c = classOf(bytes);
    Pool& p = pool();
    std::lock_guard<std::mutex> hold(p.lock);
    auto* s = static_cast<FreeSlot*>(ptr);
    s->next = p.free[c];
    p.free[c] = s;
    TEXAS_POISON(reinterpret_cast<std::byte*>(s) + sizeof(FreeSlot), (c + 1) * kLine - sizeof(FreeSlot));
}

} // namespace eng
