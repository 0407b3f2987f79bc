// The colour-choosing widget: a swatch that opens a popup with a saturation/value square, a
// hue bar and a hexadecimal text field.
#pragma once

#include "gui/container.h"
#include "gui/widgets/colour_arithmetic.h"
#include "gui/widgets/text_box.h"
#include "gui/widgets/widget_style.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class ColorPickerPopup;
class TShader;

class ColorPicker : public Component, public WidgetStyle {
public:
  ColorPicker();
  /// Takes the popup out of the root first when it is open.
  ~ColorPicker() override;

  /// Every event is handled; a release opens the popup below the swatch.
  bool HandleEvent(Event* event) override;
  /// The swatch, 30 × 20 times the UI scale, in the colour.
  void Draw() override;

  /// Packed, alpha 255.
  uint32_t GetColour() const;
  /// Calls no callbacks.
  void SetColour(uint32_t colour);
  /// Calls every change callback.
  void SetHSV(float newHue, float newSaturation, float newValue);
  /// Null until the first opening.
  ColorPickerPopup* GetPopup() const { return popup; }
  void CallChangeCallbacks();

  uint32_t packedColour = 0xFFFFFF;
  float hue = 0;
  float saturation = 0;
  float value = 1;
  bool popupOpen = false;
  std::vector<std::function<void()>> changeCallbacks;
  /// Owned; deleted by the picker, or by the root that holds it as a window at its end.
  ColorPickerPopup* popup = nullptr;

private:
  void OpenPopup();
};

class ColorPickerPopup : public Container {
public:
  ColorPickerPopup();
  /// Tells its picker that it is gone.
  ~ColorPickerPopup() override;

  bool HandleEvent(Event* event) override;
  void Draw() override;

  /// "rrggbb" in lower case into the text field.
  void WriteColourText();
  /// The text field's parser: six hexadecimal digits red, green, blue; anything else is left.
  void ParseColourText();
  void UpdateHueColour();

  int32_t squareWidth;
  int32_t squareHeight;
  int32_t hueBarHeight;
  int32_t hueBarWidth;
  int32_t hueSegment;
  uint32_t hueColour = 0x0000FF;
  float hue = 0;
  float saturation = 0;
  float value = 1;
  bool draggingSquare = false;
  TextBox* hexField;  ///< a child
  ColorPicker* owner = nullptr;

private:
  void DrawSquare(float x, float y);
  void DrawHueBar(float x, float y);
  /// The point under the pointer becomes the colour; told to the owner.
  void PickAt(float x, float y);
  void CopyToOwner();

  std::unique_ptr<TShader> squareShader_;
  bool shaderTried_ = false;
};
