// The type list in order, the behaviour types' native class globals and the long complement.
#include "script/builtins/native_type_lists.h"

#include <vector>

void* gGameBehaviourNativeClass = nullptr;
void* gObjectBehaviourNativeClass = nullptr;
void* gCharacterBehaviourNativeClass = nullptr;
void* gSceneBehaviourNativeClass = nullptr;
void* gButtonBehaviourNativeClass = nullptr;
void* gInterfaceBehaviourNativeClass = nullptr;
void* gAudioSourceNativeClass = nullptr;

int64_t LongComplement(int64_t value) { return ~value; }

std::span<const NativeTypeRecord> NativeTypeTable() {
  static const std::vector<NativeTypeRecord> table = [] {
    std::vector<NativeTypeRecord> made;
    for (std::span<const NativeTypeRecord> part : {std::span<const NativeTypeRecord>(kValuesTypeRecords),
                                                   std::span<const NativeTypeRecord>(kClassesTypeRecords),
                                                   std::span<const NativeTypeRecord>(kPhysicsTypeRecords)})
      made.insert(made.end(), part.begin(), part.end());
    return made;
  }();
  return table;
}
