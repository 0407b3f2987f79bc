// The hero skeleton of the fixtures copied into a fresh folder with its pictures, made by
// ImageMagick: loose attachment pictures, or one atlas page with the atlas beside the skeleton.
#pragma once

#include <string>

#include "base/tstring.h"
#include "tests/support/support.h"
#include "tests/support/test_paths.h"

namespace skeletontest {

inline std::string FixturePath(const std::string& name) {
  return testsupport::SourceDir() + "/tests/assets/skeleton/fixtures/" + name;
}

class THeroFiles {
public:
  enum TPictures { kLoosePictures, kAtlasPage };
  explicit THeroFiles(TPictures pictures = kLoosePictures);

  std::string File(const std::string& name) const { return dir.File(name); }
  /// hero.json's full path.
  std::string Skeleton() const { return File("hero.json"); }
  TString WideSkeleton() const { return FromUTF8(Skeleton()); }
  /// Writes text as a file of the folder; its full path.
  std::string Write(const std::string& name, const std::string& text) const;

  testsupport::TempDir dir;
};

}  // namespace skeletontest
