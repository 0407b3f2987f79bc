// The stack code of every syntax-tree node, and the shared emitters that deliver values.
#pragma once

#include "script/ast/stackcode/generator.h"
#include "script/ast/node.h"

#include <cstdint>
#include <vector>

class ClassDef;
class FunctionDef;
struct NewInitializer;

/// The node's code with its value delivered to the destination; nothing for none.
void GenerateNode(Generator& generator, INode* node, INode* context, const ValueDest& destination);
/// Stores the value node's value into the target (a variable, member, index or conditional).
void GenerateStore(Generator& generator, INode* target, INode* value);

inline constexpr int32_t kBuiltInPlace = 1;

/// A slot, label or count as an operand word.
inline uint64_t Word(int32_t value) { return static_cast<uint64_t>(value); }
/// The chosen member of a set (its first when none was chosen), or the member itself.
INode* ChosenMember(INode* member);

/// Delivers the value just left in acc (an inline struct's address) to the destination.
void DeliverValue(Generator& generator, bool isInline, const bpType* source, const ValueDest& destination,
                  int32_t flags, int32_t temporary);
/// Inside an open call: where an inline result is built; the temporary made for it or -1.
int32_t PushResultAddress(Generator& generator, const bpType& type, const ValueDest& destination);
/// Inside an open call: the destination's address; reuse gives a temporary made before.
int32_t PushDestinationAddress(Generator& generator, bool isInline, int32_t size, uint64_t release,
                               const ValueDest& destination, int32_t reuse = -1);
/// Stores the value node's value through the address held in the local: a byte by the byte
/// store (byte fields are one byte wide), other kinds by their width; acc keeps the value.
void StoreThroughLocal(Generator& generator, int32_t address, INode* value, const bpType& type);
/// The value of a declared variable without initialiser.
void EmitDefaultInit(Generator& generator, const bpType& type, const ValueDest& destination);
/// Constructs an object or struct of the class into the destination.
void EmitConstruct(Generator& generator, ClassDef* definition, NodeList& arguments,
                   std::vector<NewInitializer>* initializers, const ValueDest& destination, const bpType& created);
/// The condition's value as exactly 0 or 1.
void GenerateCondition(Generator& generator, INode* condition);
/// A script function's code reference or a native's address; the table lookup of a virtual.
void GenerateFunctionReference(Generator& generator, FunctionDef& function);
/// Byte offset of the interface's table pointer in objects of the class; 0 when not listed.
int32_t InterfaceOffset(const ClassDef* interfaceClass, const ClassDef* definition);
/// Counted: class, array, closure.
bool IsCountedType(const bpType* type);

// Per family; GenerateNode dispatches to them.
void GenerateLiteral(Generator& generator, INode* node, const ValueDest& destination);
void GenerateStringLiteral(Generator& generator, INode* node, const ValueDest& destination);
void GenerateVarDef(Generator& generator, INode* node);
void GenerateVarRead(Generator& generator, INode* node, INode* context, const ValueDest& destination);
void GenerateVarStore(Generator& generator, INode* node, INode* value);
void GenerateCall(Generator& generator, INode* node, const ValueDest& destination);
void GenerateMember(Generator& generator, INode* node, INode* context, const ValueDest& destination);
void GenerateMemberStore(Generator& generator, INode* node, INode* value);
void GenerateClosure(Generator& generator, INode* node, INode* context, const ValueDest& destination);
void GenerateStatement(Generator& generator, INode* node, const ValueDest& destination);
void GenerateForeach(Generator& generator, INode* node, const ValueDest& destination);
void GenerateSwitch(Generator& generator, INode* node);
void GenerateRange(Generator& generator, INode* node, const ValueDest& destination);
void GenerateAssign(Generator& generator, INode* node, const ValueDest& destination);
void GenerateTypeTest(Generator& generator, INode* node, const ValueDest& destination);
void GenerateCast(Generator& generator, INode* node, const ValueDest& destination);
void GenerateConditional(Generator& generator, INode* node, const ValueDest& destination);
void GenerateConditionalStore(Generator& generator, INode* node, INode* value);
void GenerateCoalesce(Generator& generator, INode* node, const ValueDest& destination);
void GenerateCollection(Generator& generator, INode* node, const ValueDest& destination);
