/*
 * Fills a new temporary folder with hero.json and two 32x32 pictures drawn by shell commands; the
 * atlas form then joins the pictures into one page and adds hero.atlas.
 */
#include "tests/assets/skeleton/hero_files.h"

#include <gtest/gtest.h>

namespace skeletontest {

namespace {

// Debian's ImageMagick itself, whatever else PATH offers.
const std::string kConvert = "/usr/bin/convert";

// ASSERT_EQ needs a void function and leaves only this one, so after a failed command the
// constructor still goes on.
void Make(const testsupport::TempDir& dir, const std::string& command) {
  const auto result = testsupport::RunCommand("cd " + testsupport::ShellQuote(dir.Path().string()) + " && " + command +
                                              " 2>&1");
  ASSERT_EQ(result.exitCode, 0) << command << "\n" << result.output;
}

}  // namespace

THeroFiles::THeroFiles(TPictures pictures) {
  Write("hero.json", testsupport::ReadFileBytes(FixturePath("hero.json")));
  Make(dir, kConvert + " -size 32x32 gradient:red-blue png32:body.png");
  Make(dir, kConvert + " -size 32x32 gradient:yellow-green -rotate 90 png32:cape.png");
  if (pictures == kLoosePictures) return;
  // The join is 64x32, body left and cape right; the parts are removed so that only the page can
  // supply them.
  Make(dir, kConvert + " body.png cape.png +append png32:hero.png && rm body.png cape.png");
  Write("hero.atlas", testsupport::ReadFileBytes(FixturePath("hero.atlas")));
}

std::string THeroFiles::Write(const std::string& name, const std::string& text) const {
  testsupport::WriteFileBytes(File(name), text);
  return File(name);
}

}  // namespace skeletontest
