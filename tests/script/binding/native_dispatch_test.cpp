// Native code calling into script classes: overridden native slots, interface thunks and their
// object adjustment, CallScriptFunction and the stack traces of finished classes.
#include "base/script_guard.h"
#include "script/ast/box_info.h"
#include "script/ast/compile_context.h"
#include "script/ast/definition_nodes.h"
#include "script/ast/definition_tables.h"
#include "script/ast/expression_nodes.h"
#include "script/binding/registration_parts.h"
#include "script/codegen/codegen_module.h"
#include "script/codegen/interface_thunks.h"
#include "script/frontend/script_calls.h"
#include "script/runtime/script_objects.h"
#include "tests/script/binding/script_program_fixture.h"

#include <cstring>
#include <thread>

namespace {

// Runs compiled script classes from C++ the way native code would. Tests compile a script through
// the fixture, make an object with Make, then call raw slot pointers or go through
// CallScriptFunction, and check the result by reading fields from the object's memory. Direct slot
// calls run inside a guard level the test opens itself, while CallScriptFunction takes a code
// address and 64-bit arguments and answers 0 on failure. Objects made here belong to the test,
// which releases them with StructDeref.
void EmptyNative() {}

class NativeDispatch : public ScriptProgramFixture {
protected:
  /// A new object of the class made by its first constructor with the arguments.
  static void* Make(ClassDef& cls, std::vector<uint64_t> arguments = {}) {
    // With true, the address takes only the declared arguments and the call returns the new
    // object. Without it, as in the stack trace test, the caller passes the object's memory first.
    // A failed call returns 0, so callers check for null.
    const auto& constructor = *static_cast<OverloadNode&>(*cls.constructors).overloads.at(0);
    return reinterpret_cast<void*>(CallScriptFunction(CodeAddress(constructor, true), arguments));
  }
  // Finds the first method of that name, so overloads can't be told apart. Constructors and
  // property getters are kept in other lists and are not found here.
  static FunctionDef& Method(ClassDef& cls, const std::string& name) {
    for (NodePtr& method : cls.methods)
      if (method && method->kind == kFunctionDefNode && static_cast<FunctionDef&>(*method).name == name)
        return static_cast<FunctionDef&>(*method);
    // The failure is not fatal and a reference must still be returned, so the first method stands
    // in; the class must therefore have one.
    ADD_FAILURE() << "no method " << name;
    return static_cast<FunctionDef&>(*cls.methods.front());
  }
  static int32_t IntField(const void* object, const ClassDef& cls, const std::string& name) {
    for (const NodePtr& node : cls.fields)
      if (node && node->kind == kVariableDefNode && static_cast<const VariableDef&>(*node).name == name) {
        int32_t value = 0;
        // The offset counts bytes from the start of the object, not from an interface sub-object.
        // Copying 4 bytes reads the raw memory without an aliased int access.
        std::memcpy(&value, static_cast<const char*>(object) + static_cast<const VariableDef&>(*node).offset, 4);
        return value;
      }
    ADD_FAILURE() << "no field " << name;
    return 0;
  }
  /// Slot of the interface method named name in the class's first interface table.
  static size_t InterfaceSlot(const ClassDef& cls, const std::string& name) {
    // Slots can be null and are skipped. The index returned also fits the run-time table that the
    // sub-object points to.
    for (size_t slot = 0; slot < cls.interfaceTables.at(0).size(); ++slot)
      if (cls.interfaceTables[0][slot] && cls.interfaceTables[0][slot]->name == name) return slot;
    ADD_FAILURE() << "no interface slot " << name;
    return 0;
  }
};

// A native class whose slots 2 and 3 are virtual hooks, the second taking an int, as the
// behaviour bases' records give their classes.
TEST_F(NativeDispatch, AScriptOverrideOfANativeSlotRunsWithTheObjectAndItsArgument) {
  ClassDef& base = NewLibraryClass("NativeBase");
  base.baseNames = {"object"};
  const bpType self = ClassTypeNamed("NativeBase");
  // The receiver is listed as the first parameter. The order of these two calls decides the slots:
  // First lands in 2 and Take in 3, and both must be added before Resolve.
  AddReceiverMethod(base, "First", reinterpret_cast<void*>(&EmptyNative), VoidType, {self}).isVirtual = 1;
  AddReceiverMethod(base, "Take", reinterpret_cast<void*>(&EmptyNative), VoidType, {self, IntType}).isVirtual = 1;
  CompileContext context;
  base.Resolve(context);
  ClassDef* over = Compile(R"(class Over : NativeBase {
  int got;
  int calls;
  override void Take(int value) { got = value; calls = calls + 1; }
})", "Over");
  ASSERT_TRUE(over);
  void* object = Make(*over);
  ASSERT_TRUE(object);
  // The first word of an object points to its table of methods.
  void** table = *static_cast<void***>(object);
  EXPECT_EQ(table[2], reinterpret_cast<void*>(&EmptyNative)) << "a slot the script leaves keeps the native";
  // The slots below are called straight from C++ and not through CallScriptFunction, so the test
  // holds the guard level itself.
  TScriptGuardLevel level(&object);
  reinterpret_cast<void (*)(void*)>(table[2])(object);
  reinterpret_cast<void (*)(void*, int32_t)>(table[3])(object, 42);
  EXPECT_EQ(IntField(object, *over, "got"), 42);
  // Only slot 3 reaches the script: calls goes from 0 to 1, and the call through slot 2 ran the
  // empty native.
  EXPECT_EQ(IntField(object, *over, "calls"), 1);
  StructDeref(object);
}

// Padding holds 24 longs, 24 * 8 = 192 bytes, which pushes Wide's interface part from offset 16 to
// 16 + 192 = 208. An offset of 16 fits a signed 8-bit operand and 208 does not, so the two classes
// cover both sizes of adjustment. The differing base values, 7 and 9, show whose field a method
// read.
constexpr const char* kParts = R"(interface IPart { int Add(int x); string Name(int n); }
class Small : IPart {
  int base;
  Small() { base = 7; }
  int Add(int x) { return x + base; }
  string Name(int n) { return n.ToString() + ":" + base.ToString(); }
}
class Padding {
  long p0; long p1; long p2; long p3; long p4; long p5; long p6; long p7; long p8; long p9; long p10; long p11;
  long p12; long p13; long p14; long p15; long p16; long p17; long p18; long p19; long p20; long p21; long p22; long p23;
}
class Wide : Padding, IPart {
  int base;
  Wide() { base = 9; }
  int Add(int x) { return x + base; }
  string Name(int n) { return n.ToString() + ":" + base.ToString(); }
  static int Through() { IPart part = new Wide(); return part.Add(1); }
}
)";

TEST_F(NativeDispatch, InterfaceSlotsTurnTheSubObjectIntoTheObjectAlsoAfterAnInlineResult) {
  ClassDef* small = Compile(kParts, "Small");
  ClassDef* wide = nullptr;
  // Compile returns just the class asked for; the others from the same source are looked up among
  // the loaded classes.
  for (ClassDef* cls : LoadedScriptClasses)
    if (cls->Name() == "Wide") wide = cls;
  ASSERT_TRUE(small && wide);
  struct TCase {
    ClassDef* cls;
    int32_t offset;
    int32_t base;
  };
  for (const TCase& each : {TCase{small, 16, 7}, TCase{wide, 208, 9}}) {
    ASSERT_EQ(each.cls->interfaceOffsets.at(0), each.offset) << each.cls->Name();
    void* object = Make(*each.cls);
    ASSERT_TRUE(object);
    // A caller that holds the interface has this inner address, not the object's. The slot must
    // take the offset off again before the method reads base, or it would read from the wrong
    // place.
    void* part = static_cast<char*>(object) + each.offset;
    void** table = *static_cast<void***>(part);
    TScriptGuardLevel level(&object);
    const auto add = reinterpret_cast<int32_t (*)(void*, int32_t)>(table[InterfaceSlot(*each.cls, "Add")]);
    EXPECT_EQ(add(part, 5), 5 + each.base) << each.cls->Name();
    // Raw bytes, since the callee constructs the string in them. No destructor runs for them,
    // hence the explicit cleanUp after the text is read.
    alignas(8) unsigned char text[24];
    // A string result is written through a pointer passed first, which moves the receiver to
    // second place. The slot has to adjust that second argument and leave the result pointer
    // alone; for Small the text is "3:7".
    reinterpret_cast<void (*)(void*, void*, int32_t)>(table[InterfaceSlot(*each.cls, "Name")])(text, part, 3);
    EXPECT_EQ(ScriptStringText(text), "3:" + std::to_string(each.base)) << each.cls->Name();
    ScriptStringRoutines().cleanUp(text);
    StructDeref(object);
  }
  // Script code calls through the same slots.
  EXPECT_EQ(CallScriptFunction(CodeAddress(Method(*wide, "Through")), {}), 10u);
}

TEST_F(NativeDispatch, AThunkAtOffsetZeroPassesTheObjectAsItCame) {
  ClassDef* small = Compile(kParts, "Small");
  ASSERT_TRUE(small);
  x86GeneratorFactory unit(nullptr);
  // Both thunks are put into the unit before its code is generated, and their addresses are taken
  // only afterwards. With offset 0 the receiver is the object itself, so Add(1) gives 1 + 7 = 8.
  Owned<FunctionDef> thunk = GenerateThunk(*small, Method(*small, "Add"), 0, 0, unit);
  Owned<FunctionDef> named = GenerateThunk(*small, Method(*small, "Name"), 0, 1, unit);
  Modules().GenerateModuleCode(unit);
  void* object = Make(*small);
  TScriptGuardLevel level(&object);
  EXPECT_EQ(reinterpret_cast<int32_t (*)(void*, int32_t)>(CodeAddress(*thunk))(object, 1), 8);
  alignas(8) unsigned char text[24];
  reinterpret_cast<void (*)(void*, void*, int32_t)>(CodeAddress(*named))(text, object, 4);
  EXPECT_EQ(ScriptStringText(text), "4:7");
  ScriptStringRoutines().cleanUp(text);
  StructDeref(object);
}

// The objects are the test's: a failure leaves the frames it ends without their cleanup.
TEST_F(NativeDispatch, AStackTraceNamesTheMethodGetterConstructorOrClosureItStopsIn) {
  // The static none is never assigned, so each read of none.v fails the null check. The
  // constructor stores the closure before its own failing read, which it reaches only when fail is
  // 1.
  ClassDef* traced = Compile(R"(class Thing { int v; }
class Traced {
  static Thing none;
  Func<int> later;
  int Value { get { return none.v; } }
  Traced(int fail) { later = () => none.v; if fail == 1 { int x = none.v; } }
  void Method() { int x = none.v; }
  void Closure() { int x = later(); }
}
)", "Traced");
  ASSERT_TRUE(traced);
  const FunctionDef* getter = nullptr;
  // The getter hangs on the property's FieldDef and is not in the method list that Method
  // searches.
  for (NodePtr& node : traced->properties)
    if (node && node->kind == kFieldDefNode) getter = static_cast<FieldDef&>(*node).Getter();
  ASSERT_TRUE(getter);
  const auto& constructor = *static_cast<OverloadNode&>(*traced->constructors).overloads.at(0);
  // Passing 0 lets the constructor finish, so the object has its closure for the last case.
  void* object = Make(*traced, {0});
  ASSERT_TRUE(object);
  // The failing constructor call returns 0 and no object, so its memory is allocated here, where
  // the test can still release it.
  void* constructed = ScriptAllocate(static_cast<uint64_t>(traced->instanceSize));
  const uint64_t self = reinterpret_cast<uint64_t>(object);
  struct TCase {
    const char* what;
    void* code;
    std::vector<uint64_t> arguments;
    const char* frame;
  };
  // The constructor's name is empty, which leaves "Traced::+", and the closure's frame has no
  // class before the colons. The closing plus sign ends the name, so "Traced::+" can't match the
  // frame of another method.
  const TCase cases[] = {
      {"method", CodeAddress(Method(*traced, "Method")), {self}, "Traced::Method+"},
      {"getter", CodeAddress(*getter), {self}, "Traced::Value_get+"},
      {"constructor", CodeAddress(constructor), {reinterpret_cast<uint64_t>(constructed), 1}, "Traced::+"},
      {"closure", CodeAddress(Method(*traced, "Closure")), {self}, "::<anonymous>+"},
  };
  // Drops the lines logged so far, so that the first case sees only its own trace; the call in the
  // loop does the same for the next case.
  TakeLines();
  for (const TCase& each : cases) {
    EXPECT_EQ(CallScriptFunction(each.code, each.arguments), 0u);
    std::string trace;
    for (const std::string& line : TakeLines()) trace += line + "\n";
    EXPECT_NE(trace.find("nullcheck fail"), std::string::npos) << each.what << "\n" << trace;
    EXPECT_NE(trace.find(each.frame), std::string::npos) << each.what << "\n" << trace;
  }
  StructDeref(constructed);
  StructDeref(object);
}

// Tells a call that was refused from one that ran and returned 0.
int gNativeCalls = 0;
uint64_t CountedNative(uint64_t a, uint64_t b) {
  ++gNativeCalls;
  return a + b;
}

TEST_F(NativeDispatch, CallScriptFunctionPassesFiveArgumentsAtMostAndFailsWithTheDepthRestored) {
  gNativeCalls = 0;
  void* counted = reinterpret_cast<void*>(&CountedNative);
  const uint64_t two[] = {40, 2};
  EXPECT_EQ(CallScriptFunction(counted, two), 42u);
  const uint64_t six[] = {1, 2, 3, 4, 5, 6};
  // Had it run, CountedNative would have returned 1 + 2 = 3 and raised the counter to 2.
  EXPECT_EQ(CallScriptFunction(counted, six), 0u);
  EXPECT_EQ(gNativeCalls, 1) << "six arguments call nothing";
  // Starts at 1 so that the 0 expected below must come from the refused call. The join makes the
  // read after it free of a race.
  uint64_t offThread = 1;
  std::thread([&] { offThread = CallScriptFunction(counted, two); }).join();
  EXPECT_EQ(offThread, 0u);
  EXPECT_EQ(gNativeCalls, 1) << "a call off the main thread is refused";
  EXPECT_NE(Log().find("main thread only"), std::string::npos) << Log();
  // Both start at the opposite of what is expected or at a value that running the body would
  // change, so neither check passes by default.
  bool guarded = true, ran = false;
  std::thread([&] { guarded = GuardedCall([&] { ran = true; }); }).join();
  EXPECT_FALSE(guarded);
  EXPECT_FALSE(ran) << "a guarded call off the main thread is refused too";

  ClassDef* failing = Compile("class Thing { int v; } class Failing { static Thing none; static int Fail() { return none.v; } }",
                              "Failing");
  ASSERT_TRUE(failing);
  // A depth of -1 means no guard level is open. It is checked before the call too, so the same
  // value afterwards shows that the failure inside Fail closed the level it ran in.
  ASSERT_EQ(GetGuardDepth(), -1);
  EXPECT_EQ(CallScriptFunction(CodeAddress(Method(*failing, "Fail")), {}), 0u);
  EXPECT_EQ(GetGuardDepth(), -1);
}

}  // namespace
