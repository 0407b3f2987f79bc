// DynamicCastObject against g++'s dynamic_cast over the same hierarchy: the classes object,
// A : object, I; B : A, J; C : B, I (I reached twice); D : object; interfaces as polymorphic
// bases. For every object class, every view of it as a source and every target class, both
// give null or the same sub-object.
#include "script/runtime/boxes_and_casts.h"
#include "tests/script/runtime/runtime_classes.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winaccessible-base"
namespace model {
struct Obj {
  virtual ~Obj() = default;
};
struct I {
  virtual ~I() = default;
};
struct J {
  virtual ~J() = default;
};
struct A : Obj, I {};
struct B : A, J {};
struct SecondI : I {};  // C's own I, reachable by name: it adds nothing
struct C : B, SecondI {};
struct D : Obj {};
}  // namespace model
#pragma GCC diagnostic pop

namespace {

enum Target { kObj, kI, kJ, kA, kB, kC, kD, kTargets };
const char* const kNames[kTargets] = {"object", "I", "J", "A", "B", "C", "D"};

template <class T, class S>
void* CastTo(S* source) {
  if constexpr (std::is_base_of_v<T, S> && std::is_same_v<S, model::C> && std::is_same_v<T, model::I>) {
    return nullptr;  // an upcast to an ambiguous base does not compile: C holds I twice
  } else {
    return dynamic_cast<T*>(source);
  }
}

template <class S>
std::function<void*(int)> Caster(S* source) {
  return [source](int target) -> void* {
    switch (target) {
      case kObj: return CastTo<model::Obj>(source);
      case kI: return CastTo<model::I>(source);
      case kJ: return CastTo<model::J>(source);
      case kA: return CastTo<model::A>(source);
      case kB: return CastTo<model::B>(source);
      case kC: return CastTo<model::C>(source);
      default: return CastTo<model::D>(source);
    }
  };
}

/// One sub-object of an object: its class, which of that class's sub-objects, the C++
/// pointer and its dynamic_cast.
struct View {
  int type;
  int occurrence;
  void* pointer;
  std::function<void*(int)> cast;
};

/// The views of each C++ object, chain classes first, then interfaces in declaration order.
std::vector<View> ViewsOf(int type, void*& whole) {
  using namespace model;
  switch (type) {
    case kObj: {
      auto* o = new Obj;
      whole = o;
      return {{kObj, 0, o, Caster(o)}};
    }
    case kA: {
      auto* a = new A;
      whole = a;
      return {{kA, 0, a, Caster(a)}, {kObj, 0, static_cast<Obj*>(a), Caster(static_cast<Obj*>(a))},
              {kI, 0, static_cast<I*>(a), Caster(static_cast<I*>(a))}};
    }
    case kB: {
      auto* b = new B;
      whole = b;
      return {{kB, 0, b, Caster(b)},
              {kA, 0, static_cast<A*>(b), Caster(static_cast<A*>(b))},
              {kObj, 0, static_cast<Obj*>(b), Caster(static_cast<Obj*>(b))},
              {kI, 0, static_cast<I*>(b), Caster(static_cast<I*>(b))},
              {kJ, 0, static_cast<J*>(b), Caster(static_cast<J*>(b))}};
    }
    case kC: {
      auto* c = new C;
      whole = c;
      I* first = static_cast<I*>(static_cast<A*>(c));
      I* second = static_cast<I*>(static_cast<SecondI*>(c));
      return {{kC, 0, c, Caster(c)},
              {kB, 0, static_cast<B*>(c), Caster(static_cast<B*>(c))},
              {kA, 0, static_cast<A*>(c), Caster(static_cast<A*>(c))},
              {kObj, 0, static_cast<Obj*>(c), Caster(static_cast<Obj*>(c))},
              {kI, 0, first, Caster(first)},
              {kJ, 0, static_cast<J*>(c), Caster(static_cast<J*>(c))},
              {kI, 1, second, Caster(second)}};
    }
    default: {
      auto* d = new D;
      whole = d;
      return {{kD, 0, d, Caster(d)}, {kObj, 0, static_cast<Obj*>(d), Caster(static_cast<Obj*>(d))}};
    }
  }
}

void DeleteWhole(int type, void* whole) {
  using namespace model;
  switch (type) {
    case kObj: delete static_cast<Obj*>(whole); break;
    case kA: delete static_cast<A*>(whole); break;
    case kB: delete static_cast<B*>(whole); break;
    case kC: delete static_cast<C*>(whole); break;
    default: delete static_cast<D*>(whole); break;
  }
}

/// "class#occurrence" of the view at the pointer among views of the class, or "null".
std::string Label(const std::vector<std::pair<View, void*>>& views, int type, void* pointer) {
  if (!pointer) return "null";
  for (const auto& [view, at] : views)
    if (view.type == type && at == pointer) return std::string(kNames[type]) + "#" + std::to_string(view.occurrence);
  return "elsewhere";
}

TEST(DynamicCasts, AgreeWithCppOnEveryObjectSourceAndTarget) {
  RuntimeClasses classes;
  ClassDef* definitions[kTargets] = {};
  definitions[kI] = &classes.Interface("CastI");
  definitions[kJ] = &classes.Interface("CastJ");
  definitions[kObj] = &classes.Class("CastObject", nullptr);
  definitions[kA] = &classes.Class("CastA", definitions[kObj], {definitions[kI]});
  definitions[kB] = &classes.Class("CastB", definitions[kA], {definitions[kJ]});
  definitions[kC] = &classes.Class("CastC", definitions[kB], {definitions[kI]});
  definitions[kD] = &classes.Class("CastD", definitions[kObj]);
  int compared = 0;
  for (int type : {kObj, kA, kB, kC, kD}) {
    void* whole = nullptr;
    const std::vector<View> cpp = ViewsOf(type, whole);
    const ClassDef& definition = *definitions[type];
    ScriptObject* object = RuntimeClasses::New(definition);
    // Our views in the same order: the chain at the start, then the interfaces by offset.
    std::vector<std::pair<View, void*>> ours, theirs;
    size_t interfaceIndex = 0;
    for (const View& view : cpp) {
      const bool isInterface = view.type == kI || view.type == kJ;
      ours.emplace_back(view, isInterface ? RuntimeClasses::SubObject(object, definition, interfaceIndex++) : object);
      theirs.emplace_back(view, view.pointer);
    }
    for (size_t s = 0; s < cpp.size(); ++s)
      for (int target = 0; target < kTargets; ++target) {
        if (type == kC && cpp[s].type == kC && target == kI) continue;  // not expressible in C++
        SCOPED_TRACE(std::string(kNames[type]) + " as " + kNames[cpp[s].type] + "#" +
                     std::to_string(cpp[s].occurrence) + " to " + kNames[target]);
        void* mine = DynamicCastObject(ours[s].second, definitions[cpp[s].type]->classInfo, definitions[target]->classInfo);
        EXPECT_EQ(Label(ours, target, mine), Label(theirs, target, cpp[s].cast(target)));
        ++compared;
      }
    // From C to I: held twice, so no answer, as C++ refuses to compile it.
    if (type == kC) {
      EXPECT_EQ(DynamicCastObject(object, definitions[kC]->classInfo, definitions[kI]->classInfo), nullptr);
    }
    EXPECT_EQ(DynamicCastObject(nullptr, definitions[kA]->classInfo, definitions[kB]->classInfo), nullptr);
    ScriptFree(object);
    DeleteWhole(type, whole);
  }
  EXPECT_EQ(compared, (1 + 3 + 5 + 7 + 2) * kTargets - 1);
}

TEST(DynamicCasts, RecordsMatchByIdentityNotByName) {
  RuntimeClasses classes;
  ClassDef& root = classes.Class("CastSameName", nullptr);
  ClassDef& other = classes.Class("CastSameName", nullptr);  // another class of the same text
  ScriptObject* object = RuntimeClasses::New(root);
  EXPECT_EQ(DynamicCastObject(object, root.classInfo, root.classInfo), object);
  EXPECT_EQ(DynamicCastObject(object, root.classInfo, other.classInfo), nullptr);
  ScriptFree(object);
}

}  // namespace
