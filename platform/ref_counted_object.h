#ifndef PLATFORM_REF_COUNTED_OBJECT_H_
#define PLATFORM_REF_COUNTED_OBJECT_H_

#include <atomic>

namespace vesk {

// Implements the counting of an engine interface with an atomic count that starts at 0;
// the object deletes itself when the last reference goes.
template <class Interface>
class RefCountedObject : public Interface {
 public:
  void AddRef() const override { count_.fetch_add(1, std::memory_order_relaxed); }
  bool Release() const override {
    if (count_.fetch_sub(1, std::memory_order_acq_rel) == 1) {
      delete this;
      return true;
    }
    return false;
  }
  bool HasOneRef() const override { return count_.load(std::memory_order_acquire) == 1; }
  bool HasAtLeastOneRef() const override { return count_.load(std::memory_order_acquire) > 0; }

 private:
  mutable std::atomic<int> count_{0};
};

}  // namespace vesk

#endif  // PLATFORM_REF_COUNTED_OBJECT_H_
