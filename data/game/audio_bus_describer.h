// What the data upgrade asks the sound engine: an audio-bus object's description in the
// current form.
#pragma once

#include <vector>

#include "data/objectkey.h"

class TCharString;
class TQuenvalineObject;

class TAudioBusDescriber {
public:
  /// Builds the sound bus that an audio-bus object describes, has it write its description in
  /// the current form (text, and the keys of the objects it names) and deletes it; false when
  /// no bus can be built from the object.
  virtual bool Describe(TQuenvalineObject& bus, TCharString& text, std::vector<TObjectKey>& keys) = 0;

protected:
  ~TAudioBusDescriber() = default;
};
