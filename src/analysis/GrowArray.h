// An array of plain values that grows in place where it can: realloc moves a
// large block by remapping its pages, so growing holds no second copy, and
// the room reserved ahead costs no memory until it is written.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <new>
#include <type_traits>

namespace tagmetry {

// `First`: the room the first value reserves; many small arrays start small.
template <class T, std::size_t First = 1024>
class TGrowArray {
  static_assert(std::is_trivially_copyable_v<T>);

 public:
  TGrowArray() = default;
  TGrowArray(const TGrowArray&) = delete;
  TGrowArray& operator=(const TGrowArray&) = delete;
  TGrowArray(TGrowArray&& o) noexcept : FData(o.FData), FSize(o.FSize), FCapacity(o.FCapacity) {
    o.FData = nullptr;
    o.FSize = o.FCapacity = 0;
  }
  TGrowArray& operator=(TGrowArray&& o) noexcept {
    if (this != &o) {
      std::free(FData);
      FData = o.FData;
      FSize = o.FSize;
      FCapacity = o.FCapacity;
      o.FData = nullptr;
      o.FSize = o.FCapacity = 0;
    }
    return *this;
  }
  ~TGrowArray() { std::free(FData); }

  std::size_t size() const { return FSize; }
  bool empty() const { return FSize == 0; }
  T& operator[](std::size_t i) { return FData[i]; }
  const T& operator[](std::size_t i) const { return FData[i]; }

  // Grows to `n` elements, the new ones `fill`; never shrinks.
  void resize(std::size_t n, const T& fill) {
    if (n <= FSize) return;
    Reserve(n);
    for (std::size_t i = FSize; i < n; ++i) FData[i] = fill;
    FSize = n;
  }
  void push_back(const T& value) {
    Reserve(FSize + 1);
    FData[FSize++] = value;
  }
  // Gives back the room reserved ahead, for an array that is done growing.
  void shrink_to_fit() {
    if (FSize == 0 || FSize == FCapacity) return;
    if (void* p = std::realloc(FData, FSize * sizeof(T))) {
      FData = static_cast<T*>(p);
      FCapacity = FSize;
    }
  }
  void clear() {
    std::free(FData);
    FData = nullptr;
    FSize = FCapacity = 0;
  }

 private:
  void Reserve(std::size_t n) {
    if (n <= FCapacity) return;
    std::size_t capacity = FCapacity < First ? First : FCapacity * 2;
    if (capacity < n) capacity = n;
    if (capacity > static_cast<std::size_t>(-1) / sizeof(T)) throw std::bad_alloc();
    void* p = std::realloc(FData, capacity * sizeof(T));
    if (!p) throw std::bad_alloc();
    FData = static_cast<T*>(p);
    FCapacity = capacity;
  }

  T* FData = nullptr;
  std::size_t FSize = 0;
  std::size_t FCapacity = 0;
};

}  // namespace tagmetry
