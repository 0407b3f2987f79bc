// A picture widget with a disabled variant (grey at half opacity when it has none), click
// callbacks and a tooltip; and the toolkit's list of pictures drawn as icons.
#pragma once

#include "gui/component.h"
#include "gui/widgets/tooltip.h"
#include "gui/widgets/widget_style.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class TPictureIO;
class TShader;
class TSprite;

/// A path ending in ".svg" (any case).
bool IsSvgPath(const std::string& path);

class Bitmap : public WidgetStyle, public Component, public TooltipHolder {
public:
  Bitmap();
  Bitmap(const std::string& path, const std::string& disabledPath);
  ~Bitmap() override;

  bool HandleEvent(Event* event) override;
  void Draw() override;
  void CalcMinSize() override;

  /// An empty disabled path draws the picture in grey when disabled.
  void SetPictures(const std::string& path, const std::string& disabledPath);
  void SetPressedLook(bool on) { pressedLook = on; }
  void SetEnableCondition(std::function<bool()> condition);
  int GetWidth() const { return static_cast<int>(pictureWidth); }
  int GetHeight() const { return static_cast<int>(pictureHeight); }

  std::vector<std::function<void()>> clickCallbacks;
  std::function<bool()> enableCondition;
  bool hasEnableCondition = false;
  std::unique_ptr<TSprite> description;
  std::unique_ptr<TSprite> disabledDescription;
  float nineLeft = 0, nineTop = 0, nineRight = 0, nineBottom = 0;
  float pictureWidth = 0;
  float pictureHeight = 0;
  std::unique_ptr<TPictureIO> picture;
  std::unique_ptr<TPictureIO> disabledPicture;
  bool pressedLook = false;

private:
  /// False when the picture is missing or does not load.
  bool DrawPicture(TPictureIO* which, const TFloatRect& dest, TShader* shader, float alpha);
};

/// The grey shader of disabled pictures, made the first time and kept for the run; null
/// without a graphics back end.
TShader* GetGrayscaleShader();
/// Drops it, with the back end that made it.
void ReleaseGrayscaleShader();

// Pictures drawn as icons, owned by the list.
using PictureList = std::vector<TPictureIO*>;
void AddPicture(PictureList& list, const std::string& path);
/// At the UI scale; nothing for an index outside the list or a picture that does not load.
void DrawPicture(PictureList& list, size_t index, float x, float y);
void ClearPictures(PictureList& list);
