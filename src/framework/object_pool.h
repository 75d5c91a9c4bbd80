// A pool of reusable copies of named templates, so that short effects create and destroy nothing
// while they run. A copy is handled through its T component and switched off when handed back.
// Users own their pool by shared_ptr, so that a delayed hand-back can tell whether it still exists.
#pragma once

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/log.h"
#include "engine/world.h"
#include "framework/services.h"
#include "shell/small_components.h"

namespace kivro {

template <class T>
class ObjectPool : public std::enable_shared_from_this<ObjectPool<T>> {
 public:
  /// A name and its value, kept in the order the names first appeared.
  template <class V>
  using Table = std::vector<std::pair<std::string, V>>;
  using Item = engine::Ref<T>;

  ObjectPool(Table<Item> items, engine::Ref<engine::Component> mono)
      : prefabs(std::move(items)), mono_(std::move(mono)) {}
  explicit ObjectPool(engine::Ref<engine::Component> mono) : mono_(std::move(mono)) {}

  const engine::Ref<engine::Component>& mono() const { return mono_; }

  Table<Item> prefabs;
  Table<std::vector<Item>> ActiveIteams;
  int number = 8;
  int count = 0;
  int maxCount = 50;
  Table<std::vector<Item>> DeactiveIteams;

  /// Makes `number` copies of every template, in registration order.
  void InitPrefabs() {
    if (number <= 0) return;
    for (const auto& [name, prefab] : prefabs)
      for (int i = 0; i < number; ++i) CreateDeactive(name, prefab);
  }

  /// Registers a template; a name can be registered once.
  void AddPrefab(const std::string& name, const Item& prefab) {
    if (Find(prefabs, name) != nullptr) throw std::invalid_argument("pool: template name already used: " + name);
    prefabs.emplace_back(name, prefab);
  }

  /// Registers an object's first component as the template, adding an empty one when it has none.
  void AddPrefab(const std::string& name, engine::Object* object) {
    if (object == nullptr) return;
    engine::Component* first = object->components().empty() ? nullptr : object->components().front().get();
    if (first == nullptr) first = &object->Add<EmptyMono>();
    T* typed = dynamic_cast<T*>(first);
    if (typed == nullptr) throw std::invalid_argument("pool: template's first component has the wrong type: " + name);
    AddPrefab(name, Item(typed));
  }

  /// A ready copy, switched on and placed; none when nothing can be made.
  T* Create(const std::string& name, engine::Vec3 position, engine::Quat rotation, engine::Transform* parent) {
    T* item = GetDeactive(name);
    if (item == nullptr) return nullptr;
    engine::Transform& t = item->transform();
    t.SetPosition(position);
    t.SetRotation(rotation);
    t.SetParent(parent, true);
    return item;
  }

  /// Hands a copy back under its name, after `time` seconds of real time when not 0.
  void Destroy(const std::string& name, const Item& item, float time) {
    if (time != 0 && mono_) {
      Wait(time, [name, item](ObjectPool& pool) { pool.Deactivate(name, item); });
    } else {
      Deactivate(name, item);
    }
  }

  /// Hands a copy back without knowing its name.
  void Destroy(const Item& item, float time) {
    if (time != 0 && mono_) {
      Wait(time, [item](ObjectPool& pool) { pool.Deactivate(item); });
    } else {
      Deactivate(item);
    }
  }

 private:
  template <class V>
  static V* Find(Table<V>& table, const std::string& name) {
    for (auto& [n, v] : table)
      if (n == name) return &v;
    return nullptr;
  }
  template <class V>
  static const V* Find(const Table<V>& table, const std::string& name) {
    for (const auto& [n, v] : table)
      if (n == name) return &v;
    return nullptr;
  }
  static std::vector<Item>& ListOf(Table<std::vector<Item>>& table, const std::string& name) {
    if (auto* list = Find(table, name)) return *list;
    table.emplace_back(name, std::vector<Item>{});
    return table.back().second;
  }

  // A delayed hand-back runs on the host and holds the pool weakly: a pool that is gone hands
  // nothing back. A pool that no shared_ptr owns hands back at once.
  template <class F>
  void Wait(float seconds, const F& action) {
    std::weak_ptr<ObjectPool> weak = this->weak_from_this();
    if (weak.expired()) {
      action(*this);
      return;
    }
    Animation::AnimationController().WaitFor(
        *mono_,
        [weak, action] {
          if (auto pool = weak.lock()) action(*pool);
        },
        seconds);
  }

  void AddDeactive(const std::string& name, const Item& item) { ListOf(DeactiveIteams, name).push_back(item); }
  const Item& AddActive(const std::string& name, const Item& item) {
    auto& list = ListOf(ActiveIteams, name);
    list.push_back(item);
    return list.back();
  }

  T* CreateDeactive(const std::string& name, const Item& prefab) {
    T& original = *prefab;  // a template registered as none fails here
    const auto& comps = original.object().components();
    size_t index = 0;
    for (size_t i = 0; i < comps.size(); ++i)
      if (comps[i].get() == &original) index = i;
    engine::Object& copy = engine::World::Current().Instantiate(original.object());
    T* item = dynamic_cast<T*>(copy.components().at(index).get());
    AddDeactive(name, Item(item));
    copy.SetActive(false);
    return item;
  }

  T* CreateDeactive(const std::string& name, int conut) {
    const Item* prefab = Find(prefabs, name);
    if (prefab == nullptr) throw std::out_of_range("pool: no template named " + name);
    T* last = nullptr;
    for (int i = 0; i < conut; ++i) last = CreateDeactive(name, *prefab);
    return last;
  }

  T* GetDeactive(const std::string& name) {
    auto* ready = Find(DeactiveIteams, name);
    if (ready == nullptr) throw std::out_of_range("pool: no copies named " + name);
    // Copies destroyed with their scene objects by someone else are dropped here.
    std::erase_if(*ready, [](const Item& i) { return !i; });
    if (ready->empty()) CreateDeactive(name, 3);
    return Activeate(name);
  }

  T* Activeate(const std::string& name) {
    auto& ready = ListOf(DeactiveIteams, name);
    if (ready.empty()) return nullptr;
    Item item = ready.front();
    AddActive(name, item);
    ready.erase(ready.begin());
    item->object().SetActive(true);
    return item.Get();
  }

  // A copy handed back twice is filed once, so it can never be handed out twice at a time.
  static void File(std::vector<Item>& ready, const Item& item) {
    if (std::find(ready.begin(), ready.end(), item) == ready.end()) ready.push_back(item);
  }

  T* Deactivate(const std::string& name, const Item& item) {
    if (!item) return nullptr;
    auto& active = ListOf(ActiveIteams, name);
    const engine::Transform* t = &item->transform();
    std::erase_if(active, [t](const Item& i) { return !i || &i->transform() == t; });
    File(ListOf(DeactiveIteams, name), item);
    item->object().SetActive(false);
    return item.Get();
  }

  T* Deactivate(const Item& item) {
    if (!item) return nullptr;
    const engine::Transform* t = &item->transform();
    std::string owner;
    for (auto& [name, list] : ActiveIteams) {
      auto it = std::find_if(list.begin(), list.end(), [t](const Item& i) { return i && &i->transform() == t; });
      if (it != list.end()) {
        list.erase(it);
        owner = name;
        break;
      }
    }
    File(ListOf(DeactiveIteams, owner), item);
    item->object().SetActive(false);
    return item.Get();
  }

  engine::Ref<engine::Component> mono_;
};

}  // namespace kivro
