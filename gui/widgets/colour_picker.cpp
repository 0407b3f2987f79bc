/*
 * Shows a colour swatch and, on a release over it, a popup where the colour is picked with the
 * mouse or typed as digits. Picker and popup each keep their own hue, saturation and value:
 * opening copies them into the popup, and a pick or a valid text copies them back and runs the
 * change callbacks. The two hold raw pointers to each other, and whichever is destroyed first
 * clears the other's pointer.
 */
#include "gui/widgets/colour_picker.h"

#include "base/log.h"
#include "graphics/graphicssubsystem.h"
#include "graphics/renderer.h"
#include "graphics/shader.h"
#include "gui/base_container.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace {

constexpr uint32_t kPopupBackground = 0xCCCCCC;
/// The hue bar from top to bottom: red, magenta, blue, cyan, green, yellow, red.
constexpr uint32_t kHueStops[7] = {0x0000FF, 0xFF00FF, 0xFF0000, 0xFFFF00, 0x00FF00, 0x00FFFF, 0x0000FF};

int Scaled(float size) { return static_cast<int>(size * GetUiScale()); }

TRect IntRect(float x, float y, float width, float height) {
  return {static_cast<int>(x), static_cast<int>(y), static_cast<int>(width), static_cast<int>(height)};
}

}  // namespace

ColorPicker::ColorPicker() : Component("colorpicker"), WidgetStyle(this) { SetMinSize(30, 20); }

ColorPicker::~ColorPicker() {
  if (!popup) return;
  // Cut first, so that the popup's destructor does not write into a picker that is being
  // destroyed.
  popup->owner = nullptr;
  if (BaseContainer* root = GetGlobalRoot(); root && root->IsWindow(popup)) root->Remove(popup);
  delete popup;
}

uint32_t ColorPicker::GetColour() const { return PickerHsvToPacked(hue, saturation, value) | 0xFF000000u; }

void ColorPicker::SetColour(uint32_t colour) {
  const PickerHsv hsv = PackedToPickerHsv(colour);
  hue = hsv.hue;
  saturation = hsv.saturation;
  value = hsv.value;
}

void ColorPicker::SetHSV(float newHue, float newSaturation, float newValue) {
  hue = newHue;
  saturation = newSaturation;
  value = newValue;
  CallChangeCallbacks();
}

void ColorPicker::CallChangeCallbacks() {
  for (const auto& callback : changeCallbacks) callback();
}

void ColorPicker::Draw() {
  if (!gRenderer) return;
  gRenderer->DrawBox(TRect(static_cast<int>(DrawOffset.x), static_cast<int>(DrawOffset.y), Scaled(30), Scaled(20)),
                     GetColour() & 0xFFFFFF, 1.0f);
}

void ColorPicker::OpenPopup() {
  BaseContainer* root = GetRoot();
  if (!root) return;
  popupOpen = true;
  // The popup outlives its closing and is used again, so its colour has to be copied in at each
  // opening.
  if (!popup) popup = new ColorPickerPopup;
  popup->hue = hue;
  popup->saturation = saturation;
  popup->value = value;
  popup->owner = this;
  popup->UpdateHueColour();
  int x = 0, y = 20;
  LocalToGlobal(&x, &y);
  const float scale = GetUiScale();
  popup->bounds = {static_cast<float>(x), static_cast<float>(y), 230 * scale, 230 * scale};
  root->ShowWindow(popup);
  popup->FireChangeEvent();
  popup->WriteColourText();
}

bool ColorPicker::HandleEvent(Event* event) {
  // popupOpen stays set until the popup loses focus or is destroyed, so further releases do not
  // show it a second time.
  if (event->type == kEventLeftUp && !popupOpen) OpenPopup();
  return true;
}

// The sizes are fixed here from the UI scale of that moment. hueSegment is computed from
// hueBarHeight, which must therefore stay declared before it. At scale 1 the integer division
// gives 200 / 6 = 33.
ColorPickerPopup::ColorPickerPopup()
    : Container("colorpickerpopup"),
      squareWidth(Scaled(200)),
      squareHeight(Scaled(200)),
      hueBarHeight(Scaled(200)),
      hueBarWidth(Scaled(20)),
      hueSegment(hueBarHeight / 6),
      hexField(new TextBox) {
  const float scale = GetUiScale();
  hexField->bounds = {0, 200 * scale, 200 * scale, 30 * scale};
  hexField->changedHandlers.push_back([this] { ParseColourText(); });
  AppendChild(hexField);
}

ColorPickerPopup::~ColorPickerPopup() {
  if (owner) {
    owner->popup = nullptr;
    owner->popupOpen = false;
  }
}

// Full saturation and value give the pure hue, which DrawSquare hands to the shader as its colour.
// It has to be called after each change of hue.
void ColorPickerPopup::UpdateHueColour() { hueColour = PickerHsvToPacked(hue, 1, 1); }

void ColorPickerPopup::WriteColourText() {
  const uint32_t colour = PickerHsvToPacked(hue, saturation, value);
  // Six digits and the terminating zero take 7 of the 8 bytes.
  char text[8];
  std::snprintf(text, sizeof text, "%02x%02x%02x", colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
  hexField->SetText(text);
}

void ColorPickerPopup::CopyToOwner() {
  if (!owner) return;
  owner->hue = hue;
  owner->saturation = saturation;
  owner->value = value;
  owner->CallChangeCallbacks();
}

void ColorPickerPopup::ParseColourText() {
  const std::string& text = hexField->GetText();
  // The check also guards std::stoul below, which would throw on a text without digits. Half-typed
  // texts simply leave the colour as it was.
  if (text.size() != 6 || !std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isxdigit(c); }))
    return;
  const auto rgb = static_cast<uint32_t>(std::stoul(text, nullptr, 16));
  // Typed text has red first while packed colours have red lowest, so the outer bytes swap:
  // "ff8000" reads as 0xFF8000 and becomes 0x0080FF.
  const PickerHsv hsv = PackedToPickerHsv((rgb >> 16) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16));
  hue = hsv.hue;
  saturation = hsv.saturation;
  value = hsv.value;
  CopyToOwner();
  UpdateHueColour();
}

void ColorPickerPopup::PickAt(float x, float y) {
  // The part is chosen at the press and kept for the whole drag, so a pointer that strays from the
  // square over the hue bar still changes saturation and value. Positions outside are clamped to
  // the nearest edge.
  if (draggingSquare) {
    // A grey arrives with hue 1 + 1/360, which would map to the angle -1, the marker for grey.
    // Clamped to 1 it gives angle 0, so raising the saturation yields red.
    hue = std::clamp(hue, 0.0f, 1.0f);
    saturation = std::clamp(x / static_cast<float>(squareWidth), 0.0f, 1.0f);
    // Value grows upwards: in a square 200 high, y = 50 gives 1 - 0.25 = 0.75.
    value = 1 - std::clamp(y / static_cast<float>(squareHeight), 0.0f, 1.0f);
  } else {
    hue = std::clamp(y / static_cast<float>(hueBarHeight), 0.0f, 1.0f);
  }
  UpdateHueColour();
  WriteColourText();
  CopyToOwner();
}

bool ColorPickerPopup::HandleEvent(Event* event) {
  // The children come first, so events the text field handles never start a pick.
  if (Container::HandleEvent(event)) return true;
  const auto x = static_cast<float>(event->x), y = static_cast<float>(event->y);
  switch (event->type) {
    case kEventFocusLost:
      // Clearing the flag lets the next release on the swatch open the popup again. The popup is
      // only taken out of the root here, not deleted.
      if (owner) owner->popupOpen = false;
      if (BaseContainer* root = GetRoot()) root->Remove(this);
      return true;
    case kEventLeftDown:
      draggingSquare = x <= static_cast<float>(squareWidth);
      CaptureMouse();
      PickAt(x, y);
      return true;
    case kEventLeftUp:
      draggingSquare = false;
      ReleaseMouse();
      return true;
    case kEventMouseMove:
      // Each move with the button down is a full pick, so the owner's change callbacks run
      // throughout the drag and not just at its end.
      if (event->left) PickAt(x, y);
      return true;
    default: return true;
  }
}

void ColorPickerPopup::DrawSquare(float x, float y) {
  // Loading is tried once. After a failure the shader stays null and the square is left out,
  // without a new attempt and log line on each draw.
  if (!shaderTried_ && gGraphicsSubSystem) {
    shaderTried_ = true;
    squareShader_.reset(gGraphicsSubSystem->CreateShader());
    if (squareShader_ && !squareShader_->LoadFromContainer("colorinterpolate.bin")) {
      LogWithUTF8(kLogError, FromUTF8("the colour square's shader %s does not load"), "colorinterpolate.bin");
      squareShader_.reset();
    }
  }
  TBuffer* buffer = squareShader_ && gRenderer ? gRenderer->NextVertexBuffer() : nullptr;
  if (!buffer) return;
  const auto w = static_cast<float>(squareWidth), h = static_cast<float>(squareHeight);
  // Two triangles of three vertices, each holding x, y and a pair running from (0, 0) at the top
  // left to (1, 1) at the bottom right. Four floats make the stride of 16 bytes, and the pair
  // starts at byte 8; the layout below must match.
  const float vertices[24] = {x,     y, 0, 0, x + w, y, 1, 0, x + w, y + h, 1, 1,
                              x,     y, 0, 0, x + w, y + h, 1, 1, x, y + h, 0, 1};
  TShader& shader = *squareShader_;
  shader.Use();
  shader.SetMat4("mvp_mat", gRenderer->GetProjection().m);
  shader.SetVec3("color", static_cast<float>(hueColour & 0xFF) / 255.0f, static_cast<float>((hueColour >> 8) & 0xFF) / 255.0f,
                 static_cast<float>((hueColour >> 16) & 0xFF) / 255.0f);
  buffer->Upload(sizeof vertices, vertices);
  gGraphicsSubSystem->SetVertexLayout(TVertexAttribute{shader.GetAttributeLocation("position"), 0, 16, 2, 4, true},
                                      TVertexAttribute{shader.GetAttributeLocation("interpolate"), 8, 16, 2, 4, true});
  gGraphicsSubSystem->DrawTriangles(0, 6);
}

void ColorPickerPopup::DrawHueBar(float x, float y) {
  // Six gradients join seven stops. Each segment ends in the colour the next one starts with, so
  // no seam shows.
  for (int k = 0; k < 6; ++k)
    gRenderer->DrawGradient(IntRect(x, y + static_cast<float>(k * hueSegment), static_cast<float>(hueBarWidth),
                                    static_cast<float>(hueSegment)),
                            kHueStops[k], kHueStops[k + 1], 1.0f, 1.0f);
}

void ColorPickerPopup::Draw() {
  if (!gRenderer) return;
  const float ox = DrawOffset.x, oy = DrawOffset.y;
  const auto w = static_cast<float>(squareWidth), h = static_cast<float>(squareHeight);
  gRenderer->DrawBox(IntRect(ox, oy, bounds.width, bounds.height), kPopupBackground, 1.0f);
  DrawSquare(ox, oy);
  DrawHueBar(ox + w, oy);
  // The 3 × 3 marker is centred on the chosen point by the offset of -1. It turns white below
  // value 0.5 to stand out against the dark part of the square.
  gRenderer->DrawRectOutline(IntRect(ox - 1 + saturation * w, oy - 1 + (1 - value) * h, 3, 3),
                             value < 0.5f ? 0xFFFFFF : 0x000000, 1.0f);
  gRenderer->DrawRectOutline(IntRect(ox + w - 1, oy - 1 + hue * static_cast<float>(hueBarHeight),
                                     static_cast<float>(hueBarWidth + 2), 3),
                             0x000000, 1.0f);
  // The text field is drawn last, since the background box would cover it.
  Container::Draw();
}
