// A picture of the loading screen: loaded onto the atlas from the game's files and drawn part by
// part.
#pragma once

#include "base/geometry.h"
#include "base/tstring.h"

#include <memory>

class TPictureIO;

class TLoadingPicture {
public:
  TLoadingPicture();
  ~TLoadingPicture();
  TLoadingPicture(const TLoadingPicture&) = delete;
  TLoadingPicture& operator=(const TLoadingPicture&) = delete;

  /// An empty path or a file that cannot be read leaves the picture empty (0 x 0).
  void Load(const TString& path);
  int GetWidth() const;
  int GetHeight() const;
  TPoint GetPosition() const;
  void SetPosition(TPoint position);
  /// The source rectangle at the picture's position, unscaled and opaque; nothing for an empty
  /// part or without a renderer.
  void DrawPart(const TRect& source);

private:
  std::unique_ptr<TPictureIO> picture_;
};
