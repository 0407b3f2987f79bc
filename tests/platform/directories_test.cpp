/*
 * Runs GetSystemDirectory, CreateAppDir and OpenURL against the real environment, file system and
 * process launching. The tests change state that belongs to the whole process, namely environment
 * variables and the working directory, so they cannot share a process with threads that read it.
 * ScopedEnv and the fixture's TearDown put that state back. The OpenURL fixture places a script
 * named xdg-open first on PATH, and its tests then judge the call by the file the script leaves
 * behind.
 */
#include "platform/directories.h"

#include "tests/support/support.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <thread>

namespace {

// Sets or unsets an environment variable for one scope.
class ScopedEnv {
public:
  // The old value is copied before the change because setenv may invalidate the pointer getenv
  // returned. A nullopt value removes the variable, while an empty string leaves it set but empty.
  ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
    if (const char* old = getenv(name)) old_ = old;
    if (value) setenv(name, value->c_str(), 1);
    else unsetenv(name);
  }
  ~ScopedEnv() {
    if (old_) setenv(name_, old_->c_str(), 1);
    else unsetenv(name_);
  }

private:
  // Kept as a bare pointer, so the name must outlive the object; the callers here pass literals.
  const char* name_;
  std::optional<std::string> old_;
};

struct XdgCase {
  TSystemDirectoryKind kind;
  std::optional<std::string> xdg;
  std::optional<std::string> home;
  std::string expected;
};

TEST(SystemDirectory, FollowsXdgWithHomeFallback) {
  // A trailing slash on the base gives no doubled slash in the result. An unset, empty or relative
  // XDG value falls back to HOME, and with neither available the result is empty.
  const XdgCase cases[] = {
      {kDirDocuments, "/x/conf", "/h", "/x/conf/quenvaline"},
      {kDirDocuments, "/x/conf/", "/h", "/x/conf/quenvaline"},
      {kDirDocuments, std::nullopt, "/h", "/h/.config/quenvaline"},
      {kDirDocuments, "", "/h", "/h/.config/quenvaline"},
      {kDirDocuments, "relative/conf", "/h", "/h/.config/quenvaline"},
      {kDirApplicationSupport, "/x/data", "/h", "/x/data/quenvaline"},
      {kDirApplicationSupport, std::nullopt, "/h", "/h/.local/share/quenvaline"},
      {kDirApplicationSupport, std::nullopt, std::nullopt, ""},
  };
  for (const auto& c : cases) {
    // Both guards end with each pass, so no row sees the variables of the row before.
    ScopedEnv xdg(c.kind == kDirDocuments ? "XDG_CONFIG_HOME" : "XDG_DATA_HOME", c.xdg);
    ScopedEnv home("HOME", c.home);
    EXPECT_EQ(GetSystemDirectory(c.kind), c.expected) << c.xdg.value_or("(unset)");
  }
}

TEST(SystemDirectory, ResourcesAreTheExecutablesDirectory) {
  std::string dir = GetSystemDirectory(kDirResources);
  ASSERT_FALSE(dir.empty());
  EXPECT_NE(dir.back(), '/');
  // The test program itself is the file looked for, so renaming that binary breaks this check.
  EXPECT_TRUE(std::filesystem::exists(dir + "/platform_test"));
}

int Mode(const std::string& path) {
  // The mask keeps the nine rwx bits and drops setuid, setgid and sticky, which would spoil a
  // comparison with 0700.
  return static_cast<int>(std::filesystem::status(path).permissions() & std::filesystem::perms::all);
}

TEST(CreateAppDir, MakesMissingParentsPrivateAndLeavesExistingOnes) {
  testsupport::TempDir tmp;
  const std::string existing = tmp.File("shared");
  std::filesystem::create_directory(existing);
  // Set explicitly, since the mode create_directory gives depends on the umask.
  std::filesystem::permissions(existing, std::filesystem::perms(0755));
  for (const std::string& dir : {existing + "/local/share/quenvaline", existing + "/config/quenvaline/"}) {
    SCOPED_TRACE(dir);
    EXPECT_TRUE(CreateAppDir(dir));
    EXPECT_TRUE(std::filesystem::is_directory(dir));
    // A directory that is already there counts as success.
    EXPECT_TRUE(CreateAppDir(dir));
  }
  EXPECT_EQ(Mode(existing), 0755);
  for (const char* made : {"/local", "/local/share", "/local/share/quenvaline", "/config/quenvaline"})
    EXPECT_EQ(Mode(existing + made), 0700) << made;
}

TEST(CreateAppDir, AFileInTheWayFailsWithOneSystemLogLine) {
  testsupport::TempDir tmp;
  testsupport::WriteFileBytes(tmp.File("file"), "x");
  // The first path is the file itself, the second has it as a parent; both must end in the same
  // error text.
  for (const std::string& dir : {tmp.File("file"), tmp.File("file/quenvaline")}) {
    testing::internal::CaptureStderr();
    EXPECT_FALSE(CreateAppDir(dir));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Error creating AppDir: " + dir + ": Not a directory\n");
  }
}

// A stand-in xdg-open on PATH that records its arguments, one per line.
class FakeUrlHandler : public testing::Test {
protected:
  void SetUp() override {
    record_ = tmp_.File("args");
    // The script writes the argument count and then the arguments to a .part file and renames it,
    // so a reader that sees the record sees all of it.
    testsupport::WriteFileBytes(tmp_.File("xdg-open"),
                                "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > " +
                                    testsupport::ShellQuote(record_ + ".part") + "\nmv " +
                                    testsupport::ShellQuote(record_ + ".part") + " " +
                                    testsupport::ShellQuote(record_) + "\n");
    std::filesystem::permissions(tmp_.File("xdg-open"), std::filesystem::perms::owner_all);
    // The temporary directory comes first so that this xdg-open is found before a real one; the
    // system directories stay because the script needs mv.
    path_.emplace("PATH", tmp_.Path().string() + ":/usr/bin:/bin");
    cwd_ = std::filesystem::current_path();
    // If a shell did run the touch commands in the URL, their files would land here, where the
    // test looks for them.
    std::filesystem::current_path(tmp_.Path());
  }
  // Leaves the temporary directory before the destructor of tmp_ runs.
  void TearDown() override { std::filesystem::current_path(cwd_); }

  std::string WaitForRecord() {
    // The handler may still be running when OpenURL returns, so this polls for up to 500 times 10
    // ms, about five seconds.
    for (int i = 0; i < 500 && !std::filesystem::exists(record_); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return testsupport::ReadFileBytes(record_);
  }

  testsupport::TempDir tmp_;
  std::string record_;
  // Optional because its value needs the path of tmp_, and so is filled in SetUp.
  std::optional<ScopedEnv> path_;
  std::filesystem::path cwd_;
};

TEST_F(FakeUrlHandler, PassesTheUrlAsOneArgumentWithoutAShell) {
  const std::string url = "https://example.org/a b;touch pwned1 $(touch pwned2) `touch pwned3`|x";
  ASSERT_TRUE(OpenURL(url));
  EXPECT_EQ(WaitForRecord(), "1\n" + url + "\n");
  for (const char* name : {"pwned1", "pwned2", "pwned3"})
    EXPECT_FALSE(std::filesystem::exists(tmp_.File(name))) << name;
}

TEST_F(FakeUrlHandler, RefusesOptionLikeAndEmptyUrls) {
  EXPECT_FALSE(OpenURL("--help"));
  EXPECT_FALSE(OpenURL(""));
  // A handler started by mistake would need a moment to write its record, so checking at once
  // would prove little.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_FALSE(std::filesystem::exists(record_));
}

TEST(OpenURL, FailsWhenNoHandlerIsInstalled) {
  testsupport::TempDir empty;
  ScopedEnv path("PATH", empty.Path().string());
  EXPECT_FALSE(OpenURL("https://example.org/"));
}

}  // namespace
