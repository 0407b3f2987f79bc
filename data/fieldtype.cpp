// The storage size of each field type, tied to the representation types it stores.
#include "data/fieldtype.h"

#include <vector>

#include "base/geometry.h"
#include "data/bitvector.h"
#include "data/charstring.h"
#include "data/link.h"
#include "data/textrecord.h"
#include "data/sprite.h"

namespace {

// Group layouts are computed from this table, so each entry is the size of what the value
// operations construct at that place.
constexpr int32_t kSizes[21] = {
    sizeof(bool),                      // ftBool
    sizeof(int32_t),                   // ftInt
    sizeof(TCharString),               // ftString
    sizeof(TCharString),               // ftPath
    sizeof(float),                     // ftFloat
    0,                                 // 5
    sizeof(std::vector<TRect>),        // ftRectList
    sizeof(std::vector<TSprite>),      // ftSpriteList
    sizeof(std::vector<TPoint>),       // ftPointList
    sizeof(std::vector<TCharString>),  // ftStringList
    sizeof(std::vector<int32_t>),      // ftIntList
    sizeof(std::vector<TCharString>),  // ftPathList
    sizeof(std::vector<float>),        // ftFloatList
    sizeof(TPoint),                    // ftPoint
    sizeof(TRect),                     // ftRect
    sizeof(TSprite),                   // ftSprite
    sizeof(TLink),                     // ftLink
    sizeof(std::vector<TLink>),        // ftLinkList
    sizeof(std::vector<TTextRecord>),  // ftRecordList
    0,                                 // 19
    sizeof(TBitVector),                // ftBoolList
};

// Values are built in place at their offsets, so each needs its own alignment there.
constexpr int32_t kAligns[21] = {
    alignof(bool), alignof(int32_t), alignof(TCharString), alignof(TCharString), alignof(float), 1,
    alignof(std::vector<TRect>), alignof(std::vector<TSprite>), alignof(std::vector<TPoint>),
    alignof(std::vector<TCharString>), alignof(std::vector<int32_t>),
    alignof(std::vector<TCharString>), alignof(std::vector<float>), alignof(TPoint),
    alignof(TRect), alignof(TSprite), alignof(TLink), alignof(std::vector<TLink>),
    alignof(std::vector<TTextRecord>), 1, alignof(TBitVector),
};

// The sizes on the 64-bit target: a representation that changes size moves every layout.
constexpr int32_t kExpected[21] = {1, 4, 16, 16, 4, 0, 24, 24, 24, 24, 24,
                                   24, 24, 8, 16, 80, 12, 24, 24, 0, 24};

constexpr bool SameSizes() {
  for (int i = 0; i < 21; ++i)
    if (kSizes[i] != kExpected[i]) return false;
  return true;
}
static_assert(SameSizes(), "a field representation changed size");

}  // namespace

int32_t FieldTypeSize(int32_t type) {
  return static_cast<uint32_t>(type) <= 20 ? kSizes[type] : 0;
}

int32_t FieldTypeAlign(int32_t type) {
  return static_cast<uint32_t>(type) <= 20 ? kAligns[type] : 1;
}
