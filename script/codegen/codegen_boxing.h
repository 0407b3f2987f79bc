// Boxes of value types in generated code: made by `as object`, tested and opened by `is` and
// `as`.
#pragma once

#include "script/codegen/mir_gen_context.h"

class AsNode;
class IsNode;

/// x as object for a value x: a new box holding a copy of it, owned.
void GenerateBoxing(MIRGenContext& context, AsNode& cast, const GenRequest& request);
/// x as T for a value type T: the box's value, copied out of it; a box of another type fails.
void GenerateUnboxing(MIRGenContext& context, AsNode& cast, const GenRequest& request);
/// x is T [name] for a value type T: whether x is a box of T, x generated once; the name holds
/// a copy of the value when the test succeeds.
void GenerateBoxTest(MIRGenContext& context, IsNode& test);
