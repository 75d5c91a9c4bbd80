// Generation-checked handles to engine objects and components.
//
// Every tracked thing owns a slot in one table. Destroying it bumps the slot's generation, so
// every Ref to it tests false afterwards. Dereferencing a dead Ref throws DeadReference, which the
// engine catches at the callback or routine that did it and logs with the object's path.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

namespace engine {

class DeadReference : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// Slot table behind Ref. Main thread only.
class HandleTable {
 public:
  struct Id {
    uint32_t slot = 0;
    uint32_t generation = 0;  // 0 never names a live thing
  };
  static Id Acquire();
  static void Release(Id id);
  static bool Alive(Id id);
  static size_t LiveCount();

 private:
  struct Slot {
    uint32_t generation = 1;
    bool used = false;
  };
  static std::vector<Slot>& Slots();
  static std::vector<uint32_t>& Free();
  static size_t& Live();
};

class Tracked;

/// While an object tree is copied, Ref copies made inside the copy register here so that
/// references that pointed inside the original can be pointed inside the copy.
class RefRemapper {
 public:
  virtual ~RefRemapper() = default;
  virtual void Track(class RefBase* ref) = 0;
  static RefRemapper*& Current();
};

/// Untyped part of Ref: the slot id and the raw pointer.
class RefBase {
 public:
  RefBase() = default;
  explicit RefBase(Tracked* target);
  RefBase(const RefBase& other) : id_(other.id_), ptr_(other.ptr_) {
    if (auto* remap = RefRemapper::Current()) remap->Track(this);
  }
  RefBase& operator=(const RefBase& other) {
    if (this != &other) {
      id_ = other.id_;
      ptr_ = other.ptr_;
    }
    return *this;
  }
  bool Alive() const { return ptr_ != nullptr && HandleTable::Alive(id_); }
  explicit operator bool() const { return Alive(); }
  /// Rebinds the handle; used by the tree copy only.
  void Rebind(Tracked* target);
  Tracked* RawTracked() const { return ptr_; }
  uint32_t Slot() const { return id_.slot; }

 protected:
  Tracked* Checked() const;

  HandleTable::Id id_{};
  Tracked* ptr_ = nullptr;
};

/// Base of everything a Ref may point at. Not copyable: identity matters.
class Tracked {
 public:
  Tracked() : id_(HandleTable::Acquire()) {}
  Tracked(const Tracked&) : id_(HandleTable::Acquire()) {}
  Tracked& operator=(const Tracked&) { return *this; }
  virtual ~Tracked() { HandleTable::Release(id_); }
  HandleTable::Id HandleId() const { return id_; }
  /// A readable name for error lines, such as the object's path.
  virtual std::string DebugPath() const { return "?"; }

 private:
  HandleTable::Id id_;
};

/// A handle to a T that tests false once the T is destroyed.
template <class T>
class Ref : public RefBase {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}                // NOLINT(google-explicit-constructor)
  Ref(T* target) : RefBase(target) {}   // NOLINT(google-explicit-constructor)
  Ref(T& target) : RefBase(&target) {}  // NOLINT(google-explicit-constructor)
  template <class U>
    requires std::is_base_of_v<T, U>
  Ref(const Ref<U>& other) : RefBase(other) {}  // NOLINT(google-explicit-constructor)

  /// The target, or nullptr when it is gone.
  T* Get() const { return Alive() ? static_cast<T*>(ptr_) : nullptr; }
  /// The target; throws DeadReference when it is gone.
  T& operator*() const { return *static_cast<T*>(Checked()); }
  T* operator->() const { return static_cast<T*>(Checked()); }
  bool operator==(const Ref& other) const { return ptr_ == other.ptr_ && id_.generation == other.id_.generation; }
  bool operator==(const T* other) const { return Get() == other; }
};

}  // namespace engine
