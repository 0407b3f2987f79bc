// Queries of a visual-script block: its pins, connections and the default values of its inputs.
#include "script/frontend/block_model.h"

#include <algorithm>

namespace {

bool HasPin(const std::vector<bpConnection>& connections, int32_t number) {
  return std::any_of(connections.begin(), connections.end(),
                     [number](const bpConnection& connection) { return connection.pin == number; });
}

}  // namespace

// Number 2 is the third input and 1002 the third output. Neither accessor checks its index, so the
// number must name an existing pin.
const bpPin& bpBlock::PinAt(int32_t number) const {
  return number >= kFirstOutputPin ? OutputAt(number - kFirstOutputPin) : InputAt(number);
}

bool bpBlock::IsInputConnected(int32_t number) const { return HasPin(inputConnections, number); }

bool bpBlock::IsOutputConnected(int32_t number) const { return HasPin(outputConnections, number); }

// Narrower than the set of pins that can have a record: Create also makes a null one for arrays
// and closures, which are not editable here.
bool bpBlock::HasEditableDefault(int32_t index) const {
  switch (InputAt(index).type.kind) {
    case kBoolKind: case kIntKind: case kCharKind: case kFloatKind: case kDoubleKind: case kEnumKind:
    case kStringKind: case kClassKind: return true;
    default: return false;
  }
}

// The block keeps ownership. The pointer stays valid while defaults grows, since the vector holds
// pointers to the records, but not after ReadConfigObject clears them.
bpDefaultValue* bpBlock::FindDefault(int32_t pin) const {
  for (const auto& record : defaults)
    if (record->pin == pin) return record.get();
  return nullptr;
}

bpDefaultValue* bpBlock::GetDefault(int32_t pin) {
  if (bpDefaultValue* found = FindDefault(pin)) return found;
  // A new record has no displayText yet; GetDefaultText fills it in.
  std::unique_ptr<bpDefaultValue> made = bpDefaultValue::Create(pin, InputAt(pin).type.kind);
  if (!made) return nullptr;
  defaults.push_back(std::move(made));
  return defaults.back().get();
}

std::string bpBlock::GetDefaultText(int32_t pin) {
  // The text of an existing record is returned as it stands, so after changing a value call
  // RefreshDefaultTexts first.
  if (bpDefaultValue* found = FindDefault(pin)) return found->displayText;
  bpDefaultValue* made = GetDefault(pin);
  if (!made) return {};
  made->FormatText(InputAt(pin));
  return made->displayText;
}

void bpBlock::RefreshDefaultTexts(int32_t pin) {
  for (const auto& record : defaults)
    if (record->pin == pin) record->FormatText(InputAt(pin));
}
