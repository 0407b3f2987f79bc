// Points the platform's XDG directories into a temporary folder for one test.
#pragma once

#include "app/startup/standard_paths.h"
#include "tests/support/support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

class PathsFixture : public testing::Test {
protected:
  // Only the data folder is created; for the configuration just the path is set.
  PathsFixture() {
    std::filesystem::create_directory(tmp_.File("data"));
    Set("XDG_DATA_HOME", tmp_.File("data"), oldData_);
    Set("XDG_CONFIG_HOME", tmp_.File("config"), oldConfig_);
  }
  // This body runs before tmp_ is destroyed, so the variables stop naming the folder before it
  // goes.
  ~PathsFixture() override {
    Restore("XDG_DATA_HOME", oldData_);
    Restore("XDG_CONFIG_HOME", oldConfig_);
  }
  /// The platform's log directory, as the paths give it (with '/').
  std::string SupportDir() const { return tmp_.File("data/quenvaline") + "/"; }
  std::string ConfigDir() const { return tmp_.File("config/quenvaline") + "/"; }

  testsupport::TempDir tmp_;

private:
  static void Set(const char* name, const std::string& value, std::string& old) {
    const char* current = getenv(name);
    // The marker stands for a variable that was not set. One that was set but empty is kept as
    // empty, so Restore() can unset the first and put back the second.
    old = current ? current : "\x01";
    setenv(name, value.c_str(), 1);
  }
  static void Restore(const char* name, const std::string& old) {
    if (old == "\x01") unsetenv(name);
    else setenv(name, old.c_str(), 1);
  }
  std::string oldData_;
  std::string oldConfig_;
};
