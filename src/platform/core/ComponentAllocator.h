#pragma once
#include <algorithm>
#include <cstddef>
#include <memory>
#include <mutex>
#include <new>
#include <vector>

namespace zd {

// Components of one class are kept side by side, in the order they were made: the frame's
// hook passes walk components in the order they woke, so the next one is usually the next
// slot, wherever a long session has left holes in the heap. Freed slots are reused by the
// same class; the memory stays with the class for the program's life.
template <class T>
class ComponentAllocator {
 public:
  using value_type = T;

  ComponentAllocator() = default;
  template <class U>
  ComponentAllocator(const ComponentAllocator<U>&) noexcept {}

  T* allocate(std::size_t n) {
    if (n != 1) return static_cast<T*>(::operator new(n * sizeof(T), std::align_val_t(kAlign)));
    return static_cast<T*>(slots().take());
  }
  void deallocate(T* p, std::size_t n) noexcept {
    if (n != 1) return ::operator delete(p, std::align_val_t(kAlign));
    slots().give(p);
  }
  template <class U>
  bool operator==(const ComponentAllocator<U>&) const noexcept {
    return true;
  }

 private:
  static constexpr std::size_t kAlign = std::max(alignof(T), alignof(void*));
  static constexpr std::size_t kSlot = (std::max(sizeof(T), sizeof(void*)) + kAlign - 1) / kAlign * kAlign;
  static constexpr std::size_t kPerBlock = 256;

  struct Slots {
    std::mutex lock;
    std::vector<char*> blocks;
    std::size_t used = kPerBlock;  // slots taken from the newest block
    void* free = nullptr;          // freed slots, each holding the next

    void* take() {
      std::lock_guard<std::mutex> hold(lock);
      if (free) {
        void* p = free;
        free = *static_cast<void**>(p);
        return p;
      }
      if (used == kPerBlock) {
        blocks.push_back(static_cast<char*>(::operator new(kSlot* kPerBlock, std::align_val_t(kAlign))));
        used = 0;
      }
      return blocks.back() + kSlot * used++;
    }
    void give(void* p) noexcept {
      std::lock_guard<std::mutex> hold(lock);
      *static_cast<void**>(p) = free;
      free = p;
    }
  };
  // Never freed: a component held by a static may be released after every other static is gone.
  static Slots& slots() {
    static Slots* s = new Slots;
    return *s;
  }
};

// A new component of class T, shared like every scene object, in its class's slots. Under
// AddressSanitizer each one is its own heap block, so a use after destroy is still caught.
template <class T>
std::shared_ptr<T> makeComponent() {
#if defined(__SANITIZE_ADDRESS__)
  return std::make_shared<T>();
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
  return std::make_shared<T>();
#else
  return std::allocate_shared<T>(ComponentAllocator<T>());
#endif
#else
  return std::allocate_shared<T>(ComponentAllocator<T>());
#endif
}

}  // namespace zd
