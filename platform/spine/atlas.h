// Texture atlases in the packer's text form: pages (one picture each) and the named regions
// packed on them.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/spine/rendererobject.h"

namespace spine {

class AtlasPage : public HasRendererObject {
public:
  std::string name;         // the picture's file name as the atlas gives it
  std::string texturePath;  // the atlas directory joined with name
  int width = 0, height = 0;
};

class AtlasRegion {
public:
  AtlasPage* page = nullptr;
  std::string name;
  int x = 0, y = 0;                            // top-left corner on the page, pixels
  int width = 0, height = 0;                   // packed size before any rotation
  int offsetX = 0, offsetY = 0;                // whitespace stripped left and at the bottom
  int originalWidth = 0, originalHeight = 0;   // size before stripping
  int degrees = 0;                             // 0, or 90: stored turned clockwise
  bool rotate = false;
  int index = -1;                              // frame number of a sequence, -1 for none
  float u = 0, v = 0, u2 = 0, v2 = 0;          // the packed rectangle on the page, 0..1
};

class Atlas {
public:
  /// Reads the atlas text; getError() tells why it was refused, with no pages or regions then.
  Atlas(const char* data, size_t length, const std::string& directory);

  const std::vector<std::unique_ptr<AtlasPage>>& getPages() const { return pages_; }
  const std::vector<std::unique_ptr<AtlasRegion>>& getRegions() const { return regions_; }
  /// The first region of that name, or null.
  AtlasRegion* findRegion(const std::string& name) const;
  /// Empty when the text was read.
  const std::string& getError() const { return error_; }

private:
  std::vector<std::unique_ptr<AtlasPage>> pages_;
  std::vector<std::unique_ptr<AtlasRegion>> regions_;
  std::string error_;
};

}  // namespace spine
