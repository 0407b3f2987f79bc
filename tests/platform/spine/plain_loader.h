// An attachment loader that makes attachments as the file describes them, with no pictures:
// for the skeleton runtime's tests, fuzzing and benchmarks.
#pragma once

#include <memory>
#include <string>

#include "platform/spine/attachments.h"

namespace spinetest {

class PlainLoader : public spine::AttachmentLoader {
public:
  std::unique_ptr<spine::RegionAttachment> newRegionAttachment(spine::Skin&, const std::string& name,
                                                               const std::string&) override {
    return std::make_unique<spine::RegionAttachment>(name);
  }
  std::unique_ptr<spine::MeshAttachment> newMeshAttachment(spine::Skin&, const std::string& name,
                                                           const std::string&) override {
    return std::make_unique<spine::MeshAttachment>(name);
  }
};

}  // namespace spinetest
