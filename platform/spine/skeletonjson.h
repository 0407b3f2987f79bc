// Reads skeleton data from Spine's JSON skeleton format: bones (translate, rotate, scale,
// shear, transform mode), slots (colour, attachment), skins (named and "default") with region
// and mesh attachments (weighted or not), and animations with bone, attachment, colour,
// deform and draw-order timelines eased linear, stepped or by bezier curves. Bounding-box,
// path, point and clipping attachments are not drawn and are skipped; constraints and events
// are ignored.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "platform/spine/skeletondata.h"

namespace spine {

class Atlas;

class SkeletonJson {
public:
  /// Attachments take their pictures from the atlas's regions (found by attachment path).
  explicit SkeletonJson(Atlas* atlas);
  /// Attachments are made by the host's loader, which must outlive the reader.
  explicit SkeletonJson(AttachmentLoader* loader);
  ~SkeletonJson();
  SkeletonJson(const SkeletonJson&) = delete;
  SkeletonJson& operator=(const SkeletonJson&) = delete;

  /// Factor on every length and position read.
  void setScale(float scale) { scale_ = scale; }
  /// Null when the text is not a skeleton this reader takes; getError() then tells why.
  std::unique_ptr<SkeletonData> readSkeletonData(const char* json, size_t length);
  const std::string& getError() const { return error_; }

private:
  std::unique_ptr<AttachmentLoader> ownLoader_;
  AttachmentLoader* loader_;
  float scale_ = 1;
  std::string error_;
};

}  // namespace spine
