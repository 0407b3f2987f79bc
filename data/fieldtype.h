// Field value type codes and the bytes a value of each takes in an object's storage.
#pragma once

#include <cstdint>

/// Codes 5 and 19 have no value and no storage.
enum TFieldType : int32_t {
  ftBool = 0,
  ftInt = 1,
  ftString = 2,
  ftPath = 3,
  ftFloat = 4,
  ftRectList = 6,
  ftSpriteList = 7,
  ftPointList = 8,
  ftStringList = 9,
  ftIntList = 10,
  ftPathList = 11,
  ftFloatList = 12,
  ftPoint = 13,
  ftRect = 14,
  ftSprite = 15,
  ftLink = 16,
  ftLinkList = 17,
  ftRecordList = 18,
  ftBoolList = 20,
};

/// The size of the type's in-memory representation; 0 for codes without a value and for
/// codes outside 0 .. 20.
int32_t FieldTypeSize(int32_t type);
