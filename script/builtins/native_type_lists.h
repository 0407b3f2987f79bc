// What the files of the type table's member lists share: the routine words they hold.
#pragma once

#include "platform/mir/mir.h"
#include "script/ast/routine_words.h"
#include "script/builtins/native_classes.h"
#include "script/builtins/native_descriptors.h"
#include "script/builtins/not_built.h"

#include <cmath>

template <typename Function>
uintptr_t Address(Function* function) {
  return reinterpret_cast<uintptr_t>(function);
}

/// The address of the stub standing for the member numbered N until its native is built.
template <int N>
uintptr_t Stub() {
  return Address(&NotBuilt<N>);
}

/// A long's complement: 1002 works on 32 bits, so the long form is a routine.
int64_t LongComplement(int64_t value);

extern const NativeTypeRecord kValuesTypeRecords[21];
extern const NativeTypeRecord kClassesTypeRecords[22];
extern const NativeTypeRecord kPhysicsTypeRecords[31];
