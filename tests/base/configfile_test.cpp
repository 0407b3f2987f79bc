/*
 * Checks how settings text becomes typed entries and how entries are written back to disk. The
 * in-memory tests compare parsed entries or typed reads with expected values, where type 1 is
 * text, 2 bool, 3 int and 4 float. The disk tests share a fixture with a temporary folder; they
 * write values, each write saving the file at once, then compare the bytes or load the file into a
 * second configuration. Types aren't stored in the file, so they are worked out again from the
 * text on each load.
 */
#include "base/configfile.h"

#include "base/filename.h"
#include "tests/support/support.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using testsupport::ReadFileBytes;
using testsupport::RunCommand;
using testsupport::ShellQuote;
using testsupport::WriteFileBytes;

// Passes an explicit length, so a NUL inside the text reaches the parser. The text may be a
// temporary that is gone when the result is read, so entries need their own copies. With raw set,
// values stay text.
TConfigFile FromText(const std::string& text, bool raw = false) {
  return TConfigFile(text.data(), static_cast<int>(text.size()), raw);
}

wxFileName PathOf(const std::string& utf8) { return wxFileName(FromUTF8(utf8)); }

struct Expected {
  const wchar_t* key;
  int type;
  double number;  // bool and int values too
  // Compared for type 1 only, so the other rows leave it null.
  const wchar_t* text;
};

// Compares by position, so file order and duplicate keys count.
void ExpectEntries(const TConfigFile& config, const std::vector<Expected>& expected) {
  const auto& entries = config.GetEntries();
  // Stops before the loop could index past the shorter list. It leaves this helper only; the
  // calling test goes on.
  ASSERT_EQ(entries.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    const auto& e = entries[i];
    const auto& x = expected[i];
    EXPECT_EQ(e.key, x.key) << i;
    EXPECT_EQ(e.type, x.type) << ToUTF8(e.key);
    if (e.type == 1) {
      EXPECT_EQ(e.text, x.text) << ToUTF8(e.key);
    }
    if (e.type == 2) {
      EXPECT_EQ(e.number.boolValue, x.number != 0) << ToUTF8(e.key);
    }
    if (e.type == 3) {
      EXPECT_EQ(e.number.intValue, x.number) << ToUTF8(e.key);
    }
    if (e.type == 4) {
      EXPECT_DOUBLE_EQ(e.number.floatValue, x.number) << ToUTF8(e.key);
    }
  }
}

TEST(ConfigFile, ParsesLinesAndTypesValues) {
  // A lone 0 or 1 is a bool, other plain digits an int, and digits with a dot a float. The
  // carriage return isn't part of the value.
  ExpectEntries(FromText("[S]\r\nx=12\r\ny=0.25\r\nz=hello\r\nb=0\r\n"),
                {{L"S/x", 3, 12, nullptr}, {L"S/y", 4, 0.25, nullptr}, {L"S/z", 1, 0, L"hello"}, {L"S/b", 2, 0, nullptr}});

  // "a=" yields no entry while "ab=" yields empty text. Spaces around the equals sign are kept,
  // the first equals sign splits the line, "[x]=1" is a key and not a section, and a repeated key
  // adds a second entry.
  ExpectEntries(FromText("a=1\na=\nab=\nno equals sign\n[]\nk = v\n[T]\n[x]=1\nc=d=e\nc=second\n"),
                {{L"a", 2, 1, nullptr},
                 {L"ab", 1, 0, L""},
                 {L"k ", 1, 0, L" v"},
                 {L"T/[x]", 2, 1, nullptr},
                 {L"T/c", 1, 0, L"d=e"},
                 {L"T/c", 1, 0, L"second"}});

  // A leading zero before another digit, a minus sign, an exponent or a trailing letter makes the
  // value text. Text of digits and dots is a float read up to the second dot, so 1.5.2 gives 1.5.
  // 4294967297 is 2^32 + 1 and wraps to 1. A pair of backslashes becomes one and a single one
  // stays, so three become two.
  ExpectEntries(FromText("[N]\na=012\nb=-3\nc=007.5\nd=1e5\ne=0.5\nf=.5\ng=1.5.2\nh=7.\ni=...\nj=4294967297\n"
                         "k=1.25x\nl=caf\xC3\xA9\nm=a\\\\b\nn=a\\b\no=\\\\\\\n"),
                {{L"N/a", 1, 0, L"012"},
                 {L"N/b", 1, 0, L"-3"},
                 {L"N/c", 1, 0, L"007.5"},
                 {L"N/d", 1, 0, L"1e5"},
                 {L"N/e", 4, 0.5, nullptr},
                 {L"N/f", 4, 0.5, nullptr},
                 {L"N/g", 4, 1.5, nullptr},
                 {L"N/h", 4, 7.0, nullptr},
                 {L"N/i", 4, 0.0, nullptr},
                 {L"N/j", 3, 1, nullptr},
                 {L"N/k", 1, 0, L"1.25x"},
                 {L"N/l", 1, 0, L"caf\u00e9"},
                 {L"N/m", 1, 0, L"a\\b"},
                 {L"N/n", 1, 0, L"a\\b"},
                 {L"N/o", 1, 0, L"\\\\"}});

  EXPECT_TRUE(TConfigFile(nullptr, 10, false).GetEntries().empty());
  EXPECT_TRUE(FromText("").GetEntries().empty());
  // The lengths are given because a plain literal would end at the NUL. Parsing stops there, so b
  // isn't read.
  std::string withNul("a=1\n", 4);
  withNul += std::string("\0b=2\n", 5);
  ExpectEntries(FromText(withNul), {{L"a", 2, 1, nullptr}});
}

TEST(ConfigFile, TypedReads) {
  TConfigFile config = FromText("[S]\nf=0.25\nb=1\ni=42\nt=text\nd=text first\nd=7\n");
  TString text = L"unchanged";
  struct StringCase {
    const wchar_t *key, *text;
  };
  // ReadString turns each type into text, floats with six decimals, and takes the first entry when
  // a key is repeated.
  for (const auto& c : {StringCase{L"S/f", L"0.250000"}, StringCase{L"S/b", L"1"}, StringCase{L"S/i", L"42"},
                        StringCase{L"S/t", L"text"}, StringCase{L"S/d", L"text first"}}) {
    EXPECT_TRUE(config.ReadString(c.key, text, L"default"));
    EXPECT_EQ(text, c.text);
  }
  EXPECT_FALSE(config.ReadString(L"S/missing", text, L"default"));
  EXPECT_EQ(text, L"default");
  // With a null default a missing key leaves the output alone, so the text from the previous call
  // remains.
  EXPECT_FALSE(config.ReadString(L"S/missing", text, nullptr));
  EXPECT_EQ(text, L"default");
  EXPECT_FALSE(config.ReadString(L"f", text, nullptr));  // keys are whole

  int n = -1;
  // A bool can be read as an int, but a float can't, and the failed read leaves n at 1.
  EXPECT_TRUE(config.ReadInt(L"S/b", n));
  EXPECT_EQ(n, 1);
  EXPECT_FALSE(config.ReadInt(L"S/f", n));
  EXPECT_EQ(n, 1);
  EXPECT_TRUE(config.ReadInt(L"S/d", n));  // passes over the text entry with the same key
  EXPECT_EQ(n, 7);
  bool flag = false;
  EXPECT_FALSE(config.ReadBool(L"S/i", flag));
  EXPECT_TRUE(config.ReadBool(L"S/b", flag));
  EXPECT_TRUE(flag);
  double value = 0;
  // An int isn't accepted as a float, so a whole number has to be saved with a decimal point to be
  // readable by ReadFloat again.
  EXPECT_FALSE(config.ReadFloat(L"S/i", value));
  EXPECT_TRUE(config.ReadFloat(L"S/f", value));
  EXPECT_EQ(value, 0.25);
  // Reports the first of the two entries, the text one; 0 means no such key.
  EXPECT_EQ(config.GetType(L"S/d"), 1);
  EXPECT_EQ(config.GetType(L"S/missing"), 0);

  // In raw mode 1 and 42 are text, so only ReadString finds them.
  TConfigFile raw = FromText("[S]\nb=1\ni=42\n", true);
  EXPECT_FALSE(raw.ReadBool(L"S/b", flag));
  EXPECT_FALSE(raw.ReadInt(L"S/i", n));
  EXPECT_TRUE(raw.ReadString(L"S/b", text, nullptr));
  EXPECT_EQ(text, L"1");
}

class ConfigFileOnDisk : public testing::Test {
protected:
  // Must be declared before path, whose initializer uses it. Each test gets its own fixture and so
  // an empty folder.
  testsupport::TempDir dir;
  std::string path = dir.File("settings.ini");
};

TEST_F(ConfigFileOnDisk, SaveWritesSortedSectionsWithCrLf) {
  TConfigFile config(PathOf(path), false);
  // Written in the order z, x but saved sorted, with the backslash doubled. No Save call is needed
  // before the file is read.
  config.WriteString(L"S/z", L"a\\b");
  config.WriteInt(L"S/x", 12);
  EXPECT_EQ(ReadFileBytes(path), "[S]\r\nx=12\r\nz=a\\\\b\r\n");

  config.WriteBool(L"T/b", true);
  config.WriteFloat(L"S/a", 0.5);
  config.WriteInt(L"top", -3);  // a key without a section stays out of every section
  EXPECT_EQ(ReadFileBytes(path), "top=-3\r\n[S]\r\na=0.5\r\nx=12\r\nz=a\\\\b\r\n[T]\r\nb=1\r\n");
  config.WriteInt(L"S/x", 13);  // rewrites the entry in place
  // The five are top, S/a, S/x, S/z and T/b; a second S/x would make six.
  EXPECT_EQ(config.GetEntries().size(), 5u);
  EXPECT_EQ(ReadFileBytes(path), "top=-3\r\n[S]\r\na=0.5\r\nx=13\r\nz=a\\\\b\r\n[T]\r\nb=1\r\n");
}

TEST_F(ConfigFileOnDisk, SavedFileReadsBackThroughCrudini) {
  struct Value {
    const char *section, *key, *value;
  };
  // Includes values with spaces, "=", ";" and non-ASCII letters, which must reach another INI
  // reader unchanged.
  const Value values[] = {
      {"", "Version", "3"},
      {"Display", "Width", "1280"},       {"Display", "Fullscreen", "1"},  {"Display", "Gamma", "1.5"},
      {"Display", "Title", "My Game"},    {"Paths", "Saves", "/home/u/My Saves"},
      {"Paths", "Name", "caf\xC3\xA9"},  {"Paths", "Query", "a=b;c=d"},    {"Sound", "Volume", "0.75"},
  };
  {
    TConfigFile config(PathOf(path), false);
    for (const auto& v : values) {
      // Without a section the key must have no slash, or it would be filed under an empty section
      // name.
      std::string key = *v.section ? std::string(v.section) + "/" + v.key : v.key;
      config.WriteString(FromUTF8(key), FromUTF8(v.value));
    }
  }
  auto sections = RunCommand("crudini --get " + ShellQuote(path));
  ASSERT_EQ(sections.exitCode, 0);
  EXPECT_EQ(sections.output, "DEFAULT\nDisplay\nPaths\nSound\n");  // DEFAULT: keys without a section
  for (const auto& v : values) {
    // The section is quoted because an empty one must still arrive as an argument; crudini takes
    // it to mean the keys outside sections.
    auto got = RunCommand("crudini --get " + ShellQuote(path) + " " + ShellQuote(v.section) + " " + v.key);
    EXPECT_EQ(got.exitCode, 0) << v.key;
    EXPECT_EQ(got.output, std::string(v.value) + "\n") << v.key;
  }
  auto keys = RunCommand("crudini --get " + ShellQuote(path) + " Display");
  EXPECT_EQ(keys.output, "Fullscreen\nGamma\nTitle\nWidth\n");

  // And back through the file constructor, typed as text, bool, int and float.
  TConfigFile again(PathOf(path), false);
  // Width was written with WriteString, yet it loads as an int because only its text was saved.
  EXPECT_EQ(again.GetType(L"Display/Width"), 3);
  EXPECT_EQ(again.GetType(L"Display/Fullscreen"), 2);
  EXPECT_EQ(again.GetType(L"Display/Gamma"), 4);
  TString text;
  EXPECT_TRUE(again.ReadString(L"Paths/Name", text, nullptr));
  EXPECT_EQ(text, L"caf\u00e9");
}

TEST_F(ConfigFileOnDisk, BackslashesSurviveRepeatedSaves) {
  // Single, doubled, odd-numbered and trailing backslashes are the cases where escaping and
  // unescaping could disagree.
  const TString values[] = {L"a\\b", L"\\\\server\\share\\", L"\\", L"\\\\\\", L"end\\\\"};
  {
    TConfigFile config(PathOf(path), false);
    for (size_t i = 0; i < std::size(values); ++i) config.WriteString(TString::Format(L"S/v%d", int(i)), values[i]);
  }
  // Each round loads, compares and then saves again through WriteInt, so a backslash lost or added
  // by one save would show in the next round.
  for (int round = 0; round < 3; ++round) {
    TConfigFile config(PathOf(path), false);
    for (size_t i = 0; i < std::size(values); ++i) {
      TString text;
      ASSERT_TRUE(config.ReadString(TString::Format(L"S/v%d", int(i)), text, nullptr));
      EXPECT_EQ(text, values[i]) << "round " << round << " value " << i;
    }
    config.WriteInt(L"S/round", round);
  }
}

TEST_F(ConfigFileOnDisk, FloatsReadBackAsTheSameFloats) {
  // 5.0 and 0.0 need their decimal point to load as floats. 1e-7 and 1e20 must be written without
  // an exponent, since exponent text loads as text. The comparison is exact, so enough digits must
  // be saved.
  const double values[] = {0.25, 5.0, 0.1, 0.0, 1e-7, 123456789.125, 1e20, 2.0 / 3.0};
  {
    TConfigFile config(PathOf(path), false);
    for (size_t i = 0; i < std::size(values); ++i) config.WriteFloat(TString::Format(L"F/v%d", int(i)), values[i]);
  }
  EXPECT_NE(ReadFileBytes(path).find("v0=0.25\r\nv1=5.0\r\n"), std::string::npos);
  TConfigFile config(PathOf(path), false);
  for (size_t i = 0; i < std::size(values); ++i) {
    double value = -1;
    ASSERT_TRUE(config.ReadFloat(TString::Format(L"F/v%d", int(i)), value)) << i;
    EXPECT_EQ(value, values[i]) << i;
  }
}

TEST_F(ConfigFileOnDisk, SaveKeepsABackupAndNeverLosesTheLiveFile) {
  WriteFileBytes(path, "[Old]\r\nk=1\r\n");
  WriteFileBytes(path + ".bak", "older\r\n");
  TConfigFile config(PathOf(path), false);
  EXPECT_EQ(config.GetType(L"Old/k"), 2);
  // The save moves the previous contents into the backup, replacing the older one, and leaves no
  // temporary file.
  config.WriteInt(L"New/k", 2);
  EXPECT_EQ(ReadFileBytes(path + ".bak"), "[Old]\r\nk=1\r\n");
  EXPECT_EQ(ReadFileBytes(path), "[New]\r\nk=2\r\n[Old]\r\nk=1\r\n");
  EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));

  // The temporary file can't be created: a folder stands in its way.
  std::filesystem::create_directory(path + ".tmp");
  // The save fails but the value 3 stays in memory, so a later Save can still write it.
  config.WriteInt(L"New/k", 3);
  EXPECT_FALSE(config.Save());
  EXPECT_EQ(ReadFileBytes(path), "[New]\r\nk=2\r\n[Old]\r\nk=1\r\n");
  EXPECT_EQ(ReadFileBytes(path + ".bak"), "[Old]\r\nk=1\r\n");
  std::filesystem::remove(path + ".tmp");

  // The temporary file opens but the disk is full.
  std::filesystem::create_symlink("/dev/full", path + ".tmp");
  // The write fails on the full device, and neither the live file nor the backup may have been
  // touched by then.
  EXPECT_FALSE(config.Save());
  EXPECT_EQ(ReadFileBytes(path), "[New]\r\nk=2\r\n[Old]\r\nk=1\r\n");
  EXPECT_EQ(ReadFileBytes(path + ".bak"), "[Old]\r\nk=1\r\n");
  // Looks at the link itself; a plain exists would follow it to /dev/full and be true even after a
  // proper cleanup.
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(path + ".tmp")));

  // With nothing in the way, the pending 3 is written and the backup holds the last file that was
  // saved, with 2.
  EXPECT_TRUE(config.Save());
  EXPECT_EQ(ReadFileBytes(path), "[New]\r\nk=3\r\n[Old]\r\nk=1\r\n");
  EXPECT_EQ(ReadFileBytes(path + ".bak"), "[New]\r\nk=2\r\n[Old]\r\nk=1\r\n");
}

TEST_F(ConfigFileOnDisk, MissingFileGivesAnEmptyConfigurationAndAFirstSaveCreatesIt) {
  TConfigFile config(PathOf(path), false);
  EXPECT_TRUE(config.GetEntries().empty());
  config.WriteBool(L"S/on", false);
  EXPECT_EQ(ReadFileBytes(path), "[S]\r\non=0\r\n");
  // There was no earlier file to keep, so no backup appears.
  EXPECT_FALSE(std::filesystem::exists(path + ".bak"));
}

TEST(ConfigFile, TextConfigurationWritesNoFile) {
  testsupport::TempDir dir;
  auto cwd = std::filesystem::current_path();
  // Works inside an empty folder, so a save to a relative path would leave a file that the check
  // below finds.
  std::filesystem::current_path(dir.Path());
  TConfigFile config = FromText("[S]\nx=1\n");
  config.WriteInt(L"S/x", 2);
  EXPECT_FALSE(config.Save());
  // Restored before the temporary folder is removed. The checks above are EXPECT, not ASSERT, so a
  // failure doesn't skip this line.
  std::filesystem::current_path(cwd);
  EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));
  int n = 0;
  EXPECT_TRUE(config.ReadInt(L"S/x", n));
  EXPECT_EQ(n, 2);
}

}  // namespace
