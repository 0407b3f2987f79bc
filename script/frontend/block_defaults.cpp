// Default values of block input pins: the record a pin's type starts with, and its display text.
#include "script/frontend/block_defaults.h"

#include "base/tstring.h"
#include "script/ast/definition_nodes.h"
#include "script/frontend/block_model.h"

std::unique_ptr<bpDefaultValue> bpDefaultValue::Create(int32_t pin, uint8_t pinKind) {
  auto record = std::make_unique<bpDefaultValue>();
  record->pin = pin;
  switch (pinKind) {
    case kBoolKind: record->kind = kBoolKind; record->value.boolValue = false; break;
    // An enum pin gets an int record, so its kind differs from the pin's.
    case kIntKind:
    case kEnumKind: record->kind = kIntKind; break;
    case kCharKind: record->kind = kCharKind; record->value.intValue = ' '; break;
    case kFloatKind: record->kind = kFloatKind; record->value.floatValue = 0; break;
    case kDoubleKind: record->kind = kDoubleKind; record->value.doubleValue = 0; break;
    case kStringKind: record->kind = kStringKind; break;
    // Objects, arrays and closures share one null record, shown as "null".
    case kClassKind:
    case kArrayKind:
    case kClosureKind: record->kind = kClassKind; break;
    default: return nullptr;
  }
  return record;
}

void bpDefaultValue::FormatText(const bpPin& pin) {
  // The pin's type is tested first because the record of an enum holds kInt and would otherwise
  // show as a number.
  if (pin.type.kind == kEnumKind) {
    if (!pin.type.enumDefinition) {
      displayText = ToUTF8(TString::Format(L"%d", value.intValue));
      return;
    }
    // The loop does not stop at a match, so of two enumerators with the same value the later one's
    // name is shown. With no match displayText keeps its former content.
    for (const EnumEntry& entry : pin.type.enumDefinition->entries)
      if (entry.value == value.intValue) displayText = entry.name;
    return;
  }
  switch (kind) {
    case kBoolKind: displayText = value.boolValue ? "true" : "false"; break;
    case kIntKind:
    // A char shows as its code, so the initial blank appears as 32.
    case kCharKind: displayText = ToUTF8(TString::Format(L"%d", value.intValue)); break;
    // %g keeps six significant digits, 1234567 becoming 1.23457e+06. Only the display is rounded;
    // the stored value is not.
    case kFloatKind: displayText = ToUTF8(TString::Format(L"%g", static_cast<double>(value.floatValue))); break;
    case kDoubleKind: displayText = ToUTF8(TString::Format(L"%g", value.doubleValue)); break;
    case kStringKind: displayText = stringValue; break;
    case kClassKind: displayText = "null"; break;
    default: break;
  }
}
