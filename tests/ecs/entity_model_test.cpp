// The registry against a plain model: random creates, destroys, component changes and parent
// moves, every view, parent and child list compared after every step.
#include "ecs/entity_registry.h"

#include "ecs/entity_view.h"
#include "ecs/logic_components.h"
#include "tests/support/log_capture.h"
#include "tests/support/support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

struct Name {
  std::string text;  // owns memory, so moves inside the pool show under the sanitizer
};
struct Marker {};

// What the model expects of one live entity. An empty optional or a false flag means the registry
// must not hold that component; position keeps just the x of EWalkPosition, as the test gives y a
// constant 0.
struct ModelEntity {
  EntityId parent = kNoEntity;
  std::vector<EntityId> children;
  std::optional<int> position;
  std::optional<std::string> name;
  bool active = false;
  bool marker = false;
};

// A second bookkeeping of entities in plain containers, simple enough to be checked by eye. It
// predicts the exact ids the registry hands out, so its free list must follow the same order: the
// last index freed is the first reused.
class Model {
public:
  std::map<EntityId, ModelEntity> live;
  // Ids of destroyed entities, oldest first, kept to probe the registry with stale handles.
  std::vector<EntityId> dead;
  EntityId currentParent = kNoEntity;

  // Tells which id the next creation must return and changes nothing; Create then takes that
  // index. After indices 3 and 5 are freed in that order, the answer is index 5 with its raised
  // version; with no freed index it is the next unused one at version 0.
  EntityId NextId() {
    if (!freed_.empty()) return MakeEntityId(freed_.back(), versions_[freed_.back()]);
    return MakeEntityId(static_cast<uint32_t>(versions_.size()), 0);
  }
  // The id must come from NextId with no other change in between, because this pops the top of the
  // free list without comparing it to the id.
  void Create(EntityId id, EntityId parent) {
    if (!freed_.empty()) freed_.pop_back();
    else versions_.push_back(0);
    live[id].parent = parent;
    if (parent != kNoEntity) live[parent].children.push_back(id);
  }
  // Starts from the root and opens each entry in place. For r with children a and b, and a1 below
  // a, the list grows from r to r, a, b and then to r, a, a1, b. A parent thus stands before its
  // whole subtree, which Destroy relies on.
  std::vector<EntityId> Subtree(EntityId root) const {
    std::vector<EntityId> order{root};
    for (size_t i = 0; i < order.size(); ++i) {
      const auto& children = live.at(order[i]).children;
      order.insert(order.begin() + static_cast<std::ptrdiff_t>(i) + 1, children.begin(), children.end());
    }
    return order;  // pre-order: each child's subtree is inserted right after it
  }
  // Goes through the pre-order backwards, so r, a, a1, b is destroyed as b, a1, a, r. The root's
  // index is freed last and is therefore the first to be reused.
  void Destroy(EntityId root) {
    const std::vector<EntityId> order = Subtree(root);
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
      const EntityId e = *it;
      // Must come before the erase, and while the parent is still live: Detach looks both up with
      // operator[], which would silently make a new entry for a missing id.
      Detach(e);
      const uint32_t index = EntityIndex(e);
      // The version is raised when the index is freed, so ids held from before stop matching at
      // once. The mask lets it wrap to 0 inside its bits.
      versions_[index] = (versions_[index] + 1) & kEntityVersionMask;
      freed_.push_back(index);
      live.erase(e);
      dead.push_back(e);
      if (currentParent == e) currentParent = kNoEntity;
    }
    // Keeps the latest 64, since each of them is probed again after every step and the cost would
    // otherwise grow with the run.
    if (dead.size() > 64) dead.erase(dead.begin(), dead.end() - 64);
  }
  // Appends at the end of the new parent's list, so a move to the same parent makes the entity its
  // last child. The caller has to rule out a parent inside the entity's own subtree; such a loop
  // would keep Depth and Subtree from ending.
  void Move(EntityId e, EntityId parent) {
    Detach(e);
    live[e].parent = parent;
    if (parent != kNoEntity) live[parent].children.push_back(e);
  }
  int Depth(EntityId e) const {
    int depth = 0;
    for (EntityId p = live.at(e).parent; p != kNoEntity; p = live.at(p).parent) ++depth;
    return depth;
  }

private:
  // Takes the entity out of its parent's child list but leaves its own parent field as it was;
  // Move overwrites that field and Destroy erases the entry. The find must succeed, which holds as
  // long as both directions of the link are kept in step.
  void Detach(EntityId e) {
    const EntityId parent = live[e].parent;
    if (parent == kNoEntity) return;
    auto& siblings = live[parent].children;
    siblings.erase(std::find(siblings.begin(), siblings.end(), e));
  }
  // Used as a stack: pushed by Destroy, popped by Create.
  std::vector<uint32_t> freed_;
  // Current version by entity index; its size is the number of indices handed out so far.
  std::vector<uint32_t> versions_;
};

// Each step applies one random operation to the registry and the model, then everything observable
// is compared. A difference therefore shows in the step that caused it.
class EntityModelTest : public ::testing::Test {
protected:
  // Needs at least one live entity, or the modulo divides by zero. The map is ordered by id, so
  // the same random number picks the same entity in every run.
  EntityId Pick(std::mt19937& random) {
    auto it = model.live.begin();
    std::advance(it, static_cast<long>(random() % model.live.size()));
    return it->first;
  }
  EntityId PickOrNone(std::mt19937& random) {
    return model.live.empty() || random() % 4 == 0 ? kNoEntity : Pick(random);
  }

  // Compares which entities a view visits, not their order. Multisets keep duplicates, so an
  // entity visited twice fails too.
  template <class A, class B>
  void ExpectView(bool (*inModel)(const ModelEntity&), const char* what) {
    std::multiset<EntityId> seen;
    registry.View<A, B>().Each([&](EntityId e, A&, B&) { seen.insert(e); });
    std::multiset<EntityId> expected;
    for (const auto& [e, m] : model.live)
      if (inModel(m)) expected.insert(e);
    ASSERT_EQ(seen, expected) << what;
  }

  void ExpectAgreement() {
    ASSERT_EQ(registry.AliveCount(), model.live.size());
    ASSERT_EQ(registry.GetCurrentParent(), model.currentParent);
    size_t positions = 0, names = 0, actives = 0, markers = 0;
    for (const auto& [e, m] : model.live) {
      ASSERT_TRUE(registry.IsAlive(e)) << e;
      ASSERT_EQ(registry.GetParent(e), m.parent) << e;
      // The registry's stored depth is held against one counted up the parent chain, which shows a
      // subtree whose depths were not updated by a move.
      ASSERT_EQ(registry.Get<EParent>(e)->depth, model.Depth(e)) << e;
      ASSERT_EQ(registry.GetChildren(e), m.children) << e;
      const EWalkPosition* position = registry.Get<EWalkPosition>(e);
      ASSERT_EQ(position != nullptr, m.position.has_value()) << e;
      if (position) {
        ASSERT_EQ(position->x, *m.position) << e;
      }
      const Name* name = registry.Get<Name>(e);
      ASSERT_EQ(name != nullptr, m.name.has_value()) << e;
      if (name) {
        ASSERT_EQ(name->text, *m.name) << e;
      }
      ASSERT_EQ(registry.Has<EActive>(e), m.active) << e;
      ASSERT_EQ(registry.Has<Marker>(e), m.marker) << e;
      positions += m.position.has_value();
      names += m.name.has_value();
      actives += m.active;
      markers += m.marker;
    }
    // The loop above sees live entities alone. The pool sizes also expose components left behind
    // by destroyed ones.
    ASSERT_EQ(registry.GetStorage<EWalkPosition>().Size(), positions);
    ASSERT_EQ(registry.GetStorage<Name>().Size(), names);
    ASSERT_EQ(registry.GetStorage<EActive>().Size(), actives);
    ASSERT_EQ(registry.GetStorage<Marker>().Size(), markers);
    ASSERT_EQ(registry.GetStorage<EParent>().Size(), model.live.size());
    ExpectView<EWalkPosition, EActive>([](const ModelEntity& m) { return m.position && m.active; }, "position+active");
    ExpectView<Marker, Name>([](const ModelEntity& m) { return m.marker && m.name.has_value(); }, "marker+name");
    ExpectView<EParent, EWalkPosition>([](const ModelEntity& m) { return m.position.has_value(); }, "parent+position");
    for (EntityId e : model.dead) {
      ASSERT_FALSE(registry.IsAlive(e)) << e;
      ASSERT_EQ(registry.Get<EParent>(e), nullptr) << e;
      ASSERT_FALSE(registry.Has<Name>(e)) << e;
      ASSERT_TRUE(registry.GetChildren(e).empty()) << e;
    }
  }

  // A failed ASSERT returns from here before the model is updated, and the test's loop stops
  // there.
  void Step(std::mt19937& random) {
    // One roll chooses the operation. The creation limit is 40 with no entities, 20 with forty and
    // 10 from sixty on. Destruction takes what lies between that limit and 25, so with fewer than
    // 32 entities none is destroyed.
    const uint32_t roll = random() % 100;
    // Creation gets rarer as the population grows, so it hovers around forty.
    if (model.live.empty() || roll < 40 - std::min<uint32_t>(static_cast<uint32_t>(model.live.size()) / 2, 30)) {
      // The current parent stays across steps, through moves and destroys.
      if (random() % 3 == 0) {
        model.currentParent = PickOrNone(random);
        ASSERT_TRUE(registry.SetCurrentParent(model.currentParent));
      }
      // Asked before the registry creates, so the id is a true prediction and not a copy of the
      // result.
      const EntityId expected = model.NextId();
      ASSERT_EQ(registry.CreateEntity(), expected);
      model.Create(expected, model.currentParent);
    } else if (roll < 25) {
      const EntityId e = Pick(random);
      ASSERT_TRUE(registry.DestroyEntity(e));
      model.Destroy(e);
    } else if (roll < 60) {
      const EntityId e = Pick(random);
      ModelEntity& m = model.live[e];
      const int value = static_cast<int>(random() % 1000);
      // Forty characters and the number exceed the small-string buffers of the common standard
      // libraries, so each Name holds heap memory.
      const std::string text = std::string(40, 'a') + std::to_string(value);
      switch (random() % 4) {
        case 0:
          // Adding a component the entity already has returns null and keeps the old value, so the
          // model changes just when it had none.
          ASSERT_EQ(registry.Emplace<EWalkPosition>(e, EWalkPosition{value, 0}) != nullptr, !m.position);
          if (!m.position) m.position = value;
          break;
        case 1:
          ASSERT_EQ(registry.Emplace<Name>(e, Name{text}) != nullptr, !m.name);
          if (!m.name) m.name = text;
          break;
        case 2:
          ASSERT_EQ(registry.Emplace<EActive>(e) != nullptr, !m.active);
          m.active = true;
          break;
        default:
          ASSERT_EQ(registry.Emplace<Marker>(e) != nullptr, !m.marker);
          m.marker = true;
          break;
      }
    } else if (roll < 80) {
      const EntityId e = Pick(random);
      ModelEntity& m = model.live[e];
      switch (random() % 4) {
        case 0:
          ASSERT_EQ(registry.Remove<EWalkPosition>(e), m.position.has_value());
          m.position.reset();
          break;
        case 1:
          ASSERT_EQ(registry.Remove<Name>(e), m.name.has_value());
          m.name.reset();
          break;
        case 2:
          ASSERT_EQ(registry.Remove<EActive>(e), m.active);
          m.active = false;
          break;
        default:
          ASSERT_EQ(registry.Remove<Marker>(e), m.marker);
          m.marker = false;
          break;
      }
    } else if (roll < 95) {
      const EntityId e = Pick(random);
      const EntityId parent = PickOrNone(random);
      // The subtree includes the entity itself, so becoming one's own parent counts as a loop as
      // well. kNoEntity is not in it, and turning an entity into a root must succeed.
      const std::vector<EntityId> below = model.Subtree(e);
      const bool loop = std::find(below.begin(), below.end(), parent) != below.end();
      ASSERT_EQ(registry.SetParent(e, parent), !loop);
      if (!loop) model.Move(e, parent);
    } else if (!model.dead.empty()) {
      // Held ids of destroyed entities, even where their index lives again, name nothing.
      const EntityId stale = model.dead[random() % model.dead.size()];
      ASSERT_EQ(registry.Emplace<Marker>(stale), nullptr);
      // With kNoEntity as the target, the stale id is the one reason left to refuse.
      ASSERT_FALSE(registry.SetParent(stale, kNoEntity));
      ASSERT_FALSE(registry.DestroyEntity(stale));
    }
  }

  TEntityRegistry registry;
  Model model;
};

// Ten thousand steps; scripts/test --long takes a hundred thousand.
TEST_F(EntityModelTest, RandomStepsAgreeWithTheModel) {
  testsupport::TLogCapture log;  // refusals are expected and logged
  // A fixed seed, with plain modulo in place of the library's distributions, gives the same
  // numbers in each run, so a failing step can be reached again.
  std::mt19937 random(20261215);
  const int steps = testsupport::RunLength("QUENVALINE_ENTITY_MODEL_STEPS", 10000);
  for (int step = 0; step < steps; ++step) {
    // An ASSERT inside a helper leaves just that helper. This wrapper also ends the test, before
    // later steps pile up on a registry and model that differ.
    ASSERT_NO_FATAL_FAILURE(Step(random)) << "step " << step;
    ASSERT_NO_FATAL_FAILURE(ExpectAgreement()) << "step " << step;
  }
}

}  // namespace
