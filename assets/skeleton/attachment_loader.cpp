#include "assets/skeleton/attachment_loader.h"

#include "assets/pictures/pictureio.h"
#include "base/filename.h"
#include "files/memberpath.h"

SpineRendererObject::SpineRendererObject() = default;
SpineRendererObject::~SpineRendererObject() = default;

SpineRendererObject* MakeSpineRendererObject(const TString& picturePath) {
  auto* object = new SpineRendererObject;
  object->picture = std::make_unique<TPictureIO>();
  object->picture->GetPath() = TCharString(ToUTF8(picturePath).c_str());
  object->picture->SetNoTrim(true);
  return object;
}

void DisposeSpineRendererObject(void* object) { delete static_cast<SpineRendererObject*>(object); }

TString SkeletonPicturePath(const TString& directory, const TString& name) {
  // A packed game's skeleton names its pictures by member path, as the game's data does.
  if (ParseMemberPath(name, nullptr)) return name;
  return wxFileName(directory + name).GetFullPath();
}

TString QAttachmentLoader::PicturePath(const std::string& path) const {
  if (ParseMemberPath(FromUTF8(path), nullptr)) return FromUTF8(path);
  return wxFileName(directory + L"/" + secondPath + L"/" + FromUTF8(path) + L".png").GetFullPath();
}

std::unique_ptr<spine::RegionAttachment> QAttachmentLoader::newRegionAttachment(spine::Skin&, const std::string& name,
                                                                                const std::string& path) {
  auto attachment = std::make_unique<spine::RegionAttachment>(name);
  attachment->setPath(path);
  // Texture coordinates over the whole picture; the draw maps them onto its atlas page.
  attachment->setUVs(0, 0, 1, 1, false);
  attachment->setRendererObject(MakeSpineRendererObject(PicturePath(path)), DisposeSpineRendererObject);
  return attachment;
}

std::unique_ptr<spine::MeshAttachment> QAttachmentLoader::newMeshAttachment(spine::Skin&, const std::string& name,
                                                                            const std::string& path) {
  auto attachment = std::make_unique<spine::MeshAttachment>(name);
  attachment->setPath(path);
  attachment->setRendererObject(MakeSpineRendererObject(PicturePath(path)), DisposeSpineRendererObject);
  return attachment;
}
