// bpDefaultValue: the value an unconnected input pin of a visual-script block takes, with the
// text the editor shows for it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

struct bpPin;

struct bpDefaultValue {
  /// The record a pin of the type starts with: false, 0, a blank (char), "" or null (objects,
  /// arrays, closures); none for a type without a default value.
  static std::unique_ptr<bpDefaultValue> Create(int32_t pin, uint8_t pinKind);
  /// Sets displayText from the value, by the pin's type: an enum pin shows its enumerator's name.
  void FormatText(const bpPin& pin);

  uint8_t kind = 0;  ///< TypeKind: 4 bool, 5 int, 6 char, 7 float, 8 double, 11 string, 12 null
  union {
    bool boolValue;
    int32_t intValue;  ///< kinds 5 and 6
    float floatValue;
    double doubleValue;
  } value{};
  std::string stringValue;
  int32_t pin = 0;
  std::string displayText;
};
