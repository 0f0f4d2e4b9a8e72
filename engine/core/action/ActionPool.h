// ActionPool: the storage of the actions that the engine's create() functions make.
//
// A frame steps the whole chain of each running node (its repeat, its sequence, an ease and the
// running step), one node after the other. Made from the pool, actions created one after the other
// lie one after the other in memory, without the general heap's headers and the holes that other
// allocations leave between them, so a frame walks each chain within a few neighbouring cache lines
// and the chains of the nodes in the order they were made. Each action starts a cache line (its
// shared count, which std::allocate_shared puts in front of it, ends the line before), so that the
// fields a frame reads, which come first in every action, share as few lines as may be: one for an
// ease or a move. Slots come in classes of whole lines up to MAX_SLOT; a freed slot is taken again by
// the next action of its class, and larger or over-aligned requests go to operator new. Blocks are kept for
// the life of the process (the pool is never destroyed, so an action released during static destruction still
// returns its slot). Any thread: a lock guards the lists (allocation and release happen when actions are made
// and dropped, never in the steps of a frame). Under AddressSanitizer a free slot is poisoned.
#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <utility>

namespace eng {

class ActionPool {
public:
    static constexpr const char* TAG = "ActionPool";
    static constexpr std::size_t LINE = 64;
    // The most alignment a pooled request may ask for.
    static constexpr std::size_t ALIGNMENT = 16;
    static constexpr std::size_t MAX_SLOT = 512;
    // How far into its block std::allocate_shared places the object (the shared count before it),
    // measured once: where a slot starts so that its object starts a line.
    static std::size_t objectOffset();

    static void* allocate(std::size_t bytes, std::size_t alignment);
    static void deallocate(void* p, std::size_t bytes, std::size_t alignment) noexcept;
};

// The allocator that places an action and its shared count in one pool slot.
template <class T> struct ActionAllocator {
    using value_type = T;
    ActionAllocator() = default;
    template <class U> ActionAllocator(const ActionAllocator<U>&) noexcept {}
    T* allocate(std::size_t n) { return static_cast<T*>(ActionPool::allocate(n * sizeof(T), alignof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { ActionPool::deallocate(p, n * sizeof(T), alignof(T)); }
    template <class U> bool operator==(const ActionAllocator<U>&) const noexcept { return true; }
};

// make_shared for actions: the same, with the action in the pool.
template <class T, class... Args> std::shared_ptr<T> makeAction(Args&&... args) {
    return std::allocate_shared<T>(ActionAllocator<T>{}, std::forward<Args>(args)...);
}

} // namespace eng
