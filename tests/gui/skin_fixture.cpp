// The skin directory fixture.
#include "tests/gui/skin_fixture.h"

#include "gui/css_style_sheet.h"
#include "gui/skin_services.h"

#include <filesystem>

// Writes skin files to a temporary directory, loads a skin from them and resets the globals
// involved, so that one test's style does not reach the next.
void SkinTest::SetUp() { SetUiScale(1.0f); }

void SkinTest::TearDown() {
  // Cleared first, so that gSkin does not point to a freed skin.
  gSkin = nullptr;
  skin_.reset();
  gStyleSheet.Clear();
  SetGuiFont(nullptr);
  SetUiScale(1.0f);
}

void SkinTest::Write(const std::string& name, const std::string& text) {
  const std::filesystem::path path = dir_.Path() / name;
  std::filesystem::create_directories(path.parent_path());
  testsupport::WriteFileBytes(path.string(), text);
}

Skin& SkinTest::LoadSkin(float scale, int skinId) {
  skin_ = std::make_unique<Skin>();
  gSkin = skin_.get();
  // Scale, directory and id are set before Load, which works with them.
  skin_->SetScale(scale);
  skin_->SetSkinDir(dir_.Path().string());
  skin_->SetSkinId(skinId);
  skin_->Load("skin.xml");
  return *skin_;
}

void Convert(const std::string& arguments) {
  EXPECT_EQ(testsupport::RunCommand("/usr/bin/convert " + arguments).exitCode, 0) << arguments;
}
