#include "tests/graphics/metal/metalfixture.h"

#include "base/log.h"
#include "tests/support/test_paths.h"

#include <cstdlib>

MetalTest::MetalTest() {
  ResetToTheTestSystem();
  SetLogLevel(kLogMax);
}

void MetalTest::ResetToTheTestSystem() {
  mtl::ResetStandIn();
  mtl::TStandInSettings& settings = mtl::StandInSettings();
  settings.osRelease = "18.0.0";
  settings.windowWidth = 100;
  settings.windowHeight = 80;
  settings.nativeScale = 1;
}

MetalTest::~MetalTest() { mtl::ResetStandIn(); }

std::unique_ptr<TGraphicsSubSystemMetal> MetalTest::StartBackEnd() {
  auto backEnd = std::make_unique<TGraphicsSubSystemMetal>();
  EXPECT_TRUE(backEnd->Init());
  mtl::TakeRecording();
  return backEnd;
}

void MetalTest::ExpectGolden(const std::string& recording, const std::string& name) {
  const std::string path = testsupport::SourceDir() + "/tests/graphics/metal/golden/" + name;
  // Written before the comparison, so an updating run compares the file with what it has just
  // stored.
  if (std::getenv("QUENVALINE_UPDATE_GOLDEN")) testsupport::WriteFileBytes(path, recording);
  EXPECT_EQ(recording, testsupport::ReadFileBytes(path)) << name;
}
