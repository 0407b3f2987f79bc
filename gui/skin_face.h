// The named faces of a skin's XML file: nine-slice pieces of a picture, and flat faces of a
// fill or a vertical gradient with one-pixel lines.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/geometry.h"

class TPictureIO;

class SkinFace {
public:
  virtual ~SkinFace() = default;
  /// Into a rectangle of screen pixels.
  virtual void Draw(const TFloatRect& rect) = 0;
  virtual void DrawAt(float x, float y) = 0;
  /// The face's representative colour (packed), 0xffffffff for none.
  virtual uint32_t GetColor() const = 0;

  std::string name;
};

class SkinFaceSprite : public SkinFace {
public:
  SkinFaceSprite();
  ~SkinFaceSprite() override;
  void Draw(const TFloatRect& rect) override;
  void DrawAt(float x, float y) override;
  uint32_t GetColor() const override { return 0xffffffff; }

  uint32_t color = 0xffffff;
  /// Picture pixels.
  TFloatRect source;
  /// The stretchable middle, relative to the source; a negative width reaches to one pixel
  /// before the source's right and bottom edges.
  TFloatRect inner;
  std::string picturePath;

private:
  /// False when the picture cannot be drawn.
  bool EnsurePicture();

  std::unique_ptr<TPictureIO> picture_;
};

class SkinFaceGradient : public SkinFace {
public:
  void Draw(const TFloatRect& rect) override;
  void DrawAt(float, float) override {}
  uint32_t GetColor() const override;

  uint32_t solidColor = 0;
  std::vector<uint32_t> colors;
  uint32_t outlineColor = 0;
  uint32_t toplineColor = 0;
  uint32_t bottomlineColor = 0;
  bool gradient = false;
  bool solid = false;
  bool outline = false;
  bool topline = false;
  bool bottomline = false;
};

/// Draws the nine patches of a picture's atlas sprite between the source cuts c (columns) and
/// r (rows) into the destination cuts x and y, each piece in colour and alpha.
void DrawNinePatches(TPictureIO& picture, const int c[4], const int r[4], const float x[4], const float y[4],
                     uint32_t color, float alpha);
/// One piece of a picture's atlas sprite: a source rectangle into a destination.
void DrawPictureRect(TPictureIO& picture, const TRect& source, const TFloatRect& destination, uint32_t color,
                     float alpha);
