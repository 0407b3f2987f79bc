// Orvex blocks compiled from source against the engine binding's registration and run on a
// renderer in an off-screen context, from a temporary folder that the blocks' paths start in.
#pragma once

#include "data/game/game_database.h"
#include "tests/graphics/rendererfixture.h"
#include "tests/support/support.h"

class ClassDef;

#include <filesystem>
#include <memory>
#include <string>

class EngineNativesTest : public RendererTest {
protected:
  void SetUp() override;
  void TearDown() override;

  /// The block's int result; fails the test when it does not compile or run to its end.
  int64_t Run(const std::string& block);
  /// Compiles the program; its first class's static methods are what Call runs.
  void Load(const std::string& program);
  /// The int result of the loaded class's static method of that name without parameters.
  int64_t Call(const std::string& method);
  /// The command's standard output, run in the folder.
  std::string Shell(const std::string& command);

  std::unique_ptr<TQuenvalineGame> game_;
  ClassDef* loaded_ = nullptr;
  testsupport::TempDir dir_;
  std::filesystem::path previous_;
};
