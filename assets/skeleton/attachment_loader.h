// What the player hangs on a skeleton's attachments and atlas pages, their picture; and the
// loader that gives every attachment a picture file of its own when a skeleton comes without an
// atlas.
#pragma once

#include <memory>
#include <string>

#include "base/tstring.h"
#include "platform/spine/attachments.h"

class TPictureIO;

struct SpineRendererObject {
  SpineRendererObject();
  ~SpineRendererObject();
  SpineRendererObject(const SpineRendererObject&) = delete;
  SpineRendererObject& operator=(const SpineRendererObject&) = delete;

  std::unique_ptr<TPictureIO> picture;
};

/// A renderer object whose picture is the file at the path, loaded untrimmed.
SpineRendererObject* MakeSpineRendererObject(const TString& picturePath);
/// An atlas page's picture: directory + name, or the name itself when it is a member path.
TString SkeletonPicturePath(const TString& directory, const TString& name);
/// The runtime's dispose function for the objects above.
void DisposeSpineRendererObject(void* object);

class QAttachmentLoader : public spine::AttachmentLoader {
public:
  std::unique_ptr<spine::RegionAttachment> newRegionAttachment(spine::Skin& skin, const std::string& name,
                                                               const std::string& path) override;
  std::unique_ptr<spine::MeshAttachment> newMeshAttachment(spine::Skin& skin, const std::string& name,
                                                           const std::string& path) override;

  /// The skeleton file's directory followed by "/".
  TString directory;
  /// Between the directory and the attachment's path; empty.
  TString secondPath;

private:
  /// directory/secondPath/path.png, with repeated '/' collapsed; a member path as it is.
  TString PicturePath(const std::string& path) const;
};
