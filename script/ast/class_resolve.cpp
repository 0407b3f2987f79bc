// Class resolution: owners and signatures of the members, the base class and interfaces, the
// implicit constructors and struct methods, and the member table.
#include "script/ast/built_nodes.h"
#include "script/ast/class_def.h"

#include "script/ast/definition_nodes.h"
#include "script/ast/definition_tables.h"
#include "script/ast/expression_nodes.h"
#include "script/ast/native_functions.h"
#include "script/ast/statement_nodes.h"
#include "script/ast/type_checks.h"
#include "script/ast/type_resolve.h"
#include "script/ast/variables_stack.h"

#include <algorithm>

namespace {

// Turns a parsed class into a resolved one. ClassDef::Resolve, at the end, drives the helpers
// above it in a fixed order: declared members, base class, implicit constructors, interfaces, the
// base's own resolution, then struct methods and the member table. The helpers share state through
// the ClassDef they fill in, and they report errors to the VariablesStack instead of returning
// them, so resolution goes on after a bad name. Later steps rely on earlier ones: the implicit
// constructors and the interface check both read the base class that ResolveBaseClass has chosen.
OverloadNode& Constructors(ClassDef& definition) {
  if (!definition.constructors || definition.constructors->kind != kOverloadNode)
    definition.constructors = MakeNode<OverloadNode>();
  return static_cast<OverloadNode&>(*definition.constructors);
}

/// One parameter and the initialiser that passes it on.
void AddPassedParameter(FunctionDef& constructor, FunctionInitializer& initializer, const bpType& type,
                        const std::string& name) {
  // Parameter and argument are tied by name alone, so both must be added under the same name.
  constructor.parameters.push_back(BuiltParameter(type, name));
  initializer.arguments.push_back(NameReference(name));
}

// Parameter and initialiser entry both carry the field's name, so a field x gives a parameter x
// and an entry x(x). The caller must have checked that the field has a type, which is dereferenced
// here.
void AddFieldInitializer(FunctionDef& constructor, const VariableDef& field) {
  FunctionInitializer& entry = constructor.initializers.emplace_back();
  entry.name = field.name;
  AddPassedParameter(constructor, entry, *field.type, field.name);
}

/// The base's first constructor's parameters passed on to it, then the outlet fields.
Owned<FunctionDef> ForwardingConstructor(ClassDef& definition, const FunctionDef& baseConstructor) {
  auto constructor = BuiltMember(definition, kConstructorFunction);
  // Appending field entries further down can invalidate a reference into the list, so toBase must
  // not be used after the loop over the base's parameters.
  FunctionInitializer& toBase = constructor->initializers.emplace_back();
  // The entry carries the base class's name where the other entries carry a field's. With base
  // parameters a and b and an outlet field c, the result takes (a, b, c) and initialises Base(a,
  // b) and c(c).
  toBase.name = definition.baseClass->Name();
  for (const NodePtr& node : baseConstructor.parameters) {
    if (!node || node->kind != kParamNode) continue;
    const auto& parameter = static_cast<const bpParam&>(*node);
    // A resolved base constructor starts with its own receiver; this constructor gets its own.
    if (parameter.name == "this") continue;
    AddPassedParameter(*constructor, toBase, parameter.type, parameter.name);
  }
  for (const NodePtr& node : definition.fields) {
    if (!node || node->kind != kVariableDefNode) continue;
    const auto& field = static_cast<const VariableDef&>(*node);
    if (field.inImplicitConstructor && field.type) AddFieldInitializer(*constructor, field);
  }
  return constructor;
}

// Accepts null, so a class without a base needs no test of its own. Overloads that are not
// function definitions are skipped, and the result still belongs to the class's constructor set.
const FunctionDef* FirstConstructor(const ClassDef* definition) {
  if (!definition || !definition->constructors || definition->constructors->kind != kOverloadNode) return nullptr;
  for (const NodePtr& node : static_cast<const OverloadNode&>(*definition->constructors).overloads)
    if (node && node->kind == kFunctionDefNode) return static_cast<const FunctionDef*>(node.get());
  return nullptr;
}

// Expects an empty constructor set. A base with a constructor leads to a single forwarding
// constructor, even for a struct; otherwise there is a parameterless one and, for a struct without
// a base, possibly a memberwise one.
void AddImplicitConstructors(ClassDef& definition, VariablesStack& context) {
  OverloadNode& set = Constructors(definition);
  auto add = [&](Owned<FunctionDef> constructor) {
    // The signature is resolved before the constructor joins the set, and ownership passes to the
    // set.
    constructor->ResolveSignature(context);
    set.overloads.push_back(std::move(constructor));
  };
  if (const FunctionDef* base = FirstConstructor(definition.baseClass)) {
    add(ForwardingConstructor(definition, *base));
    return;
  }
  add(BuiltMember(definition, kConstructorFunction));
  if (definition.baseClass || !definition.isStruct) return;
  // A struct is also built from one value per field.
  auto memberwise = BuiltMember(definition, kConstructorFunction);
  for (const NodePtr& node : definition.fields) {
    if (!node || node->kind != kVariableDefNode) continue;
    const auto& field = static_cast<const VariableDef&>(*node);
    if (!field.isStatic && field.type) AddFieldInitializer(*memberwise, field);
  }
  // A struct with no usable fields would get a second parameterless constructor here, so the
  // memberwise one is dropped. A struct with fields x and y ends up with two: () and (x, y).
  if (!memberwise->parameters.empty()) add(std::move(memberwise));
}

/// "Assign" (a.f = b.f for each field, or an engine struct's copy routine) and "Clone" of a
/// struct, unless it declares "Assign".
void AddStructMethods(ClassDef& definition, VariablesStack& context) {
  // A declared "Assign" suppresses both generated methods, "Clone" included.
  for (const NodePtr& node : definition.methods)
    if (node && node->kind == kFunctionDefNode && static_cast<const FunctionDef&>(*node).name == "Assign") return;
  auto method = [&](const char* name) {
    auto function = MakeMethod(name, VoidType);
    function->isVirtual = 0;
    function->ownerClass = &definition;
    // The destination "a" is a reference, so that the stores reach the caller's object; the source
    // "b" has the plain struct type.
    function->parameters.push_back(BuiltParameter(ClassTypeOf(definition).MakeRef(), "a"));
    function->parameters.push_back(BuiltParameter(ClassTypeOf(definition), "b"));
    for (NodePtr& parameter : function->parameters) parameter->range = definition.range;
    return function;
  };
  // The body stores field by field in declaration order: fields x and y give a.x = b.x, then a.y =
  // b.y. With a copy routine every field is skipped and the body stays an empty block.
  auto assign = method("Assign");
  // An engine struct is copied by its own routine: its bytes need not be fields (mat4 has none).
  const bool byRoutine = definition.isNative && definition.assignFn;
  auto body = MakeNode<BlockNode>();
  for (const NodePtr& node : definition.fields) {
    if (byRoutine || !node || node->kind != kVariableDefNode) continue;
    const auto& field = static_cast<const VariableDef&>(*node);
    auto store = MakeNode<AssignNode>();
    store->target = MemberAccess("a", field.name, definition.range);
    store->value = MemberAccess("b", field.name, definition.range);
    body->statements.push_back(std::move(store));
  }
  assign->body = std::move(body);
  auto clone = method("Clone");
  // "Clone" gets no body here; it is told apart by its function kind.
  clone->functionKind = kGeneratedFunction;
  for (Owned<FunctionDef>* function : {&assign, &clone}) (*function)->ResolveSignature(context);
  // Set after the signature, which a native entry would take from the type table.
  if (byRoutine) assign->nativeEntry = definition.assignFn;
  for (Owned<FunctionDef>* function : {&assign, &clone}) definition.methods.push_back(std::move(*function));
}

// The step limit ends the walk on a cycle that does not contain the target, such as B to C to B
// when looking for A. The start itself is compared first, so a class that names itself as its base
// is found at step 0.
bool ReachesThrough(const ClassDef* from, const ClassDef& target) {
  int32_t steps = 0;
  for (const ClassDef* each = from; each && steps <= kMaxBaseDepth; each = each->baseClass, ++steps)
    if (each == &target) return true;
  return false;
}

void ResolveBaseClass(ClassDef& definition, VariablesStack& context) {
  for (const std::string& name : definition.baseNames) {
    ClassTableHit hit = FindClassByName(name, context);
    // An unknown name is reported here once; ResolveInterfaces walks the same names later and
    // passes over it in silence.
    if (!hit.definition) {
      context.AddError(FormatNameMessage("can't resolve %s", name), &definition);
      continue;
    }
    if (hit.definition->isInterface) continue;
    // A base class that is already set is accepted without an error when the name leads to that
    // same class in the library table. In other cases a second base class is reported, and the
    // later name still replaces the earlier one.
    const bool fromLibrary = hit.table == &LibraryClasses();
    if (definition.baseClass && (!fromLibrary || definition.baseClass != hit.definition))
      context.AddError("class already has a baseclass", &definition);
    if (hit.definition->isSealed) context.AddError("superclass is sealed", &definition);
    definition.baseClass = hit.definition;
  }
  // A base that leads back to the class (itself, or through a cycle) is dropped.
  if (ReachesThrough(definition.baseClass, definition)) {
    definition.baseClass = nullptr;
    context.AddError("class can't be derived from itself", &definition);
  }
  // This also covers a class whose cyclic base was dropped just above: unless it is native or a
  // struct, it falls back to "object".
  if (!definition.baseClass && !definition.isNative && !definition.isStruct) {
    if (auto* object = LibraryClasses().Find("object")) definition.baseClass = object->value;
  }
  // Reached without a base by native classes and structs, or when the library has no "object".
  if (!definition.baseClass && definition.pobjectBase) {
    if (auto* pobject = LibraryClasses().Find("pobject")) definition.baseClass = pobject->value;
  }
}

void ResolveInterfaces(ClassDef& definition, VariablesStack& context) {
  for (const std::string& name : definition.baseNames) {
    ClassTableHit hit = FindClassByName(name, context);
    if (!hit.definition || !hit.definition->isInterface) continue;
    // An interface from the local classes that the base already implements is left out without an
    // error, which is why the base must be known before this runs.
    if (hit.table == &context.localClasses && definition.baseClass &&
        ImplementsInterface(*definition.baseClass, *hit.definition))
      continue;
    if (ImplementsInterface(definition, *hit.definition))
      context.AddError("class already contains interface " + name, &definition);
    definition.interfaces.push_back(hit.definition);
  }
}

/// Owners and signatures of the declared members (steps before the base is known).
void ResolveDeclaredMembers(ClassDef& definition, VariablesStack& context) {
  for (NodePtr& node : definition.properties) {
    if (!node || node->kind != kFieldDefNode) continue;
    auto& property = static_cast<FieldDef&>(*node);
    property.owner = &definition;
    FieldDef::GenerateAccessors(property, context);
  }
  // One static field is enough to require the static constructor and destructor built below.
  bool anyStatic = false;
  for (NodePtr& node : definition.fields) {
    if (!node || node->kind != kVariableDefNode) continue;
    auto& field = static_cast<VariableDef&>(*node);
    field.owner = &definition;
    if (definition.isStruct && field.isStatic) context.AddError("struct cannot have static vars", &definition);
    if (field.type) field.type->Resolve(context, &definition);
    anyStatic = anyStatic || field.isStatic;
  }
  // A native class without an overload set keeps a null set, and nothing is created for it; other
  // classes get an empty set that ClassDef::Resolve may fill.
  OverloadNode* set = definition.constructors && definition.constructors->kind == kOverloadNode
                          ? static_cast<OverloadNode*>(definition.constructors.get())
                          : nullptr;
  if (!definition.isNative) {
    set = &Constructors(definition);
    if (!definition.destructor && definition.nameId != 0) definition.destructor = BuiltMember(definition, kDestructorFunction);
  }
  if (set)
    for (NodePtr& node : set->overloads)
      if (node && node->kind == kFunctionDefNode) static_cast<FunctionDef&>(*node).ownerClass = &definition;
  // A static constructor that is already present is kept, whereas the static destructor is
  // replaced by a built one.
  if (anyStatic) {
    if (!definition.staticConstructor) definition.staticConstructor = BuiltMember(definition, kStaticConstructorFunction);
    definition.staticDestructor = BuiltMember(definition, kStaticDestructorFunction);
  }
  for (NodePtr* member : {&definition.staticConstructor, &definition.staticDestructor}) {
    if (!*member || (*member)->kind != kFunctionDefNode) continue;
    auto& function = static_cast<FunctionDef&>(**member);
    function.ownerClass = &definition;
    function.ResolveSignature(context);
  }
  // Interface methods are numbered in order, after the two destructor slots if the class has them:
  // the first two then get slots 2 and 3, otherwise 0 and 1.
  int32_t slot = definition.hasDestructorSlots ? 2 : 0;
  for (NodePtr& node : definition.interfaceMethods) {
    if (!node || node->kind != kIFunctionDefNode) continue;
    auto& method = static_cast<IFunctionDef&>(*node);
    method.ResolveType(context);
    method.slot = slot++;
  }
  // The list holds addresses of elements inside the member lists, so no method or constructor may
  // be added until the loop below has finished.
  std::vector<NodePtr*> functions;
  for (NodePtr& node : definition.methods) functions.push_back(&node);
  if (set)
    for (NodePtr& node : set->overloads) functions.push_back(&node);
  functions.push_back(&definition.destructor);
  for (NodePtr* node : functions) {
    if (!*node || (*node)->kind != kFunctionDefNode) continue;
    auto& function = static_cast<FunctionDef&>(**node);
    function.ownerClass = &definition;
    function.ResolveSignature(context);
  }
}

}  // namespace

void ClassDef::Resolve(VariablesStack& context) {
  // The flag is set before any work, so a second call, including one made while this class is
  // still being resolved, returns at once. A class with template parameters is marked too but gets
  // no further.
  if (resolved) return;
  resolved = 1;
  if (!templateParams.empty()) return;
  // The class is on the stack only while its members are resolved; the lookup of base names
  // happens after it is popped.
  context.classStack.push_back(this);
  ResolveDeclaredMembers(*this, context);
  context.classStack.pop_back();
  ResolveBaseClass(*this, context);
  // Emptiness is tested as well as presence, because ResolveDeclaredMembers has already given
  // every non-native class a set.
  const bool noConstructors = !constructors || constructors->kind != kOverloadNode ||
                              static_cast<const OverloadNode&>(*constructors).overloads.empty();
  if (!isNative && noConstructors && nameId != 0) AddImplicitConstructors(*this, context);
  ResolveInterfaces(*this, context);
  if (baseClass) {
    // The base is resolved first so that its slot count is final when copied; new slots of this
    // class follow it. A class without a base starts at 2.
    baseClass->Resolve(context);
    slotCount = baseClass->slotCount;
  } else {
    slotCount = 2;
  }
  // An abstract class's hooks take slots that new virtual methods of subclasses must not.
  if (!isInterface)
    for (const NodePtr& node : interfaceMethods)
      if (node && node->kind == kIFunctionDefNode) slotCount = std::max(slotCount, static_cast<IFunctionDef&>(*node).slot + 1);
  // The generated methods must be in the method list before the member table and the slots are
  // made from it.
  if (isStruct) AddStructMethods(*this, context);
  PrepareMembers(context);
  NumberVirtualSlots();
  MakeResolvedRecords();
}
