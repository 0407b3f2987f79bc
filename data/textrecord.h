// One text of a record list: a text in one language with its speech file.
#pragma once

#include <cstdint>

#include "data/charstring.h"

struct TTextRecord {
  TCharString text;
  TCharString speechPath;
  int32_t language = -1;  // object id of the language

  bool operator==(const TTextRecord& other) const {
    return language == other.language && text == other.text && speechPath == other.speechPath;
  }
};
