/*
 * Writes containers and reads them back, through the global lookup by member path, through a
 * container object, from several threads and with a separate Python reader. The fixture builds one
 * container from generated sources and opens it as the savegame container, which the path-based
 * functions then search. The writer tests start with ResetForWriting, add members, and call Write,
 * which is when the file on disk comes into being. They check the byte layout, the names given to
 * members and parts, and what remains after a failure.
 */
#include "files/composedfile.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <sstream>
#include <thread>

#include "base/digest.h"
#include "base/fileops.h"
#include "base/membuffer.h"
#include "files/gamefiles.h"
#include "files/storedform.h"
#include "tests/files/fixture.h"
#include "tests/support/log_capture.h"
#include "tests/support/test_paths.h"

namespace {

using testsupport::ReadFileBytes;
using testsupport::TempDir;
using testsupport::WriteFileBytes;

const TString kPassword = L"TESTPASSWORD";

std::string AsString(TMemoryBuffer& buffer) {
  return std::string(reinterpret_cast<const char*>(buffer.GetData()), buffer.GetDataLen());
}

class PackedMembers : public testing::Test {
protected:
  void SetUp() override {
    members_ = fixture::MakeSources(dir_);
    path_ = FromUTF8(dir_.File("slot.dat"));
    // The container has to be on disk before it is opened here, and opened before a test calls
    // OpenFileStream or OpenFileData, which get a member path but no container.
    ASSERT_TRUE(fixture::WriteContainer(dir_, members_, path_, kPassword));
    ASSERT_TRUE(OpenSavegameComposedFile(path_, kPassword));
  }
  TempDir dir_;
  std::vector<fixture::Member> members_;
  TString path_;
};

TEST_F(PackedMembers, ReadBackThroughStreamsAndMemory) {
  for (auto& m : members_) {
    SCOPED_TRACE(m.file);
    TFile stream;
    ASSERT_TRUE(OpenFileStream(stream, m.memberPath));
    EXPECT_EQ(stream.GetFlags(), m.flags);
    TMemoryBuffer viaStream;
    // ReadMemberData undoes the storage form itself, going by what the stream knows of its member,
    // so no flags or password are passed.
    ASSERT_TRUE(ReadMemberData(stream, viaStream));
    EXPECT_TRUE(AsString(viaStream) == m.expected);

    TMemoryFile file;
    ASSERT_TRUE(OpenFileData(file, m.memberPath));
    const TComposedFileEntry* entry = GetMemberEntry(m.memberPath);
    ASSERT_NE(entry, nullptr);
    TMemoryBuffer viaMemory;
    // OpenFileData hands out the bytes as stored. They are copied into a buffer that
    // DecodeStoredMember can decode in place, using the flags and unpacked size from the directory
    // entry.
    viaMemory.AppendData(file.GetData(), file.GetSize());
    ASSERT_TRUE(DecodeStoredMember(viaMemory, entry->flags, kPassword, entry->unpackedSize, m.memberPath));
    EXPECT_TRUE(AsString(viaMemory) == m.expected);
  }
}

// A reader that shares no code with the container classes guards against a writer and reader that
// agree on the same mistake. It prints one line per member and leaves the decoded bytes in 0.bin,
// 1.bin and so on.
TEST_F(PackedMembers, IndependentReaderAgrees) {
  TempDir out;
  std::string command = std::string(testsupport::DebianPython()) + " " +
                        testsupport::ShellQuote(testsupport::SourceDir() + "/tests/files/reference_reader.py") + " " +
                        testsupport::ShellQuote(ToUTF8(path_)) + " " + ToUTF8(kPassword) + " " +
                        testsupport::ShellQuote(out.Path().string());
  // Passes each source name without its extension, so a.png goes in as a.
  for (auto& m : members_) command += " " + m.file.substr(0, m.file.find('.'));
  auto result = testsupport::RunCommand(command);
  ASSERT_EQ(result.exitCode, 0) << result.output;
  std::istringstream lines(result.output);
  std::string line;
  long expectedOffset = 0;
  for (size_t i = 0; i < members_.size(); ++i) {
    SCOPED_TRACE(members_[i].file);
    ASSERT_TRUE(std::getline(lines, line));
    long offset, stored, unpacked, flags;
    // The result must be 4, or some of the variables would be used below without having been set.
    ASSERT_EQ(sscanf(line.c_str(), "{\"offset\": %ld, \"stored\": %ld, \"unpacked\": %ld, \"flags\": %ld}",
                     &offset, &stored, &unpacked, &flags), 4);
    EXPECT_EQ(offset, expectedOffset);  // back to back, from the end of the directory
    EXPECT_EQ(static_cast<uint64_t>(flags), members_[i].flags);
    // Stored sizes of 100 and 40 would put the first three members at offsets 0, 100 and 140.
    expectedOffset += stored;
    EXPECT_TRUE(ReadFileBytes(out.File(std::to_string(i) + ".bin")) == members_[i].expected);
  }
  // One more line would mean that the directory lists more members than were added.
  EXPECT_FALSE(std::getline(lines, line));
}

TEST_F(PackedMembers, IndexOutsideTheDirectoryFails) {
  testsupport::TLogCapture log;
  TFile stream;
  // The path carries the part number -01 and the member index 99, which the directory does not
  // reach.
  EXPECT_FALSE(OpenFileStream(stream, L"x.bin#g#-01#00099#"));
  EXPECT_THAT(log.Bytes(), testing::HasSubstr("Could not open file 'x.bin#g#-01#00099#' in container"));
}

// Preload threads open members of a container whose directory is read at the first access;
// every thread must see the whole directory and the members' bytes, round after round.
TEST_F(PackedMembers, ThreadsOpeningMembersOfAPendingDirectoryAgree) {
  TComposedFile container;
  // The stream and buffer are local to each call, so the threads share nothing but the container.
  // Each thread also passes its own string for the result.
  auto read = [&container](size_t i, std::string& bytes) {
    TFile stream;
    TMemoryBuffer buffer;
    if (!container.OpenMember(stream, L"m", static_cast<long>(i)) || !ReadMemberData(stream, buffer)) return false;
    bytes = AsString(buffer);
    return true;
  };
  ASSERT_TRUE(container.Open(path_, kPassword, -1));
  std::vector<std::string> expected(members_.size());
  // The reference bytes are read on one thread first, before any round begins.
  for (size_t i = 0; i < members_.size(); ++i) ASSERT_TRUE(read(i, expected[i]));
  for (int round = 0; round < 20; ++round) {
    // Opening with -2 leaves the directory unread again, so each round repeats the race for the
    // first access.
    ASSERT_TRUE(container.Open(path_, kPassword, -2));
    std::vector<std::thread> threads;
    std::atomic<int> wrong{0};
    for (size_t t = 0; t < 4; ++t)
      threads.emplace_back([&, t] {
        for (size_t k = 0; k < members_.size(); ++k) {
          // Each thread starts at a different member: with five members, thread 2 reads 2, 3, 4,
          // 0, 1. The first accesses therefore do not all ask for the same entry.
          const size_t i = (k + t) % members_.size();
          if (expected[i].size() > 100000) continue;  // the large one once is enough
          std::string bytes;
          if (!read(i, bytes) || bytes != expected[i] || container.GetCount() != static_cast<long>(members_.size()))
            ++wrong;
        }
      });
    // Joining comes before the counter is read and before the next round reopens the container
    // that the threads use by reference.
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(wrong.load(), 0) << round;
  }
}

TEST(ComposedWriter, EmptyContainerIsMagicCountAndDirectory) {
  TempDir dir;
  TComposedFile container;
  container.ResetForWriting(-1, kComposedSavegame, true);
  ASSERT_TRUE(container.Write(FromUTF8(dir.File("empty.dat")), kPassword, nullptr));
  std::string bytes = ReadFileBytes(dir.File("empty.dat"));
  // 4 bytes of magic, 4 of count and the 6 letters of HDR and END make 14.
  ASSERT_EQ(bytes.size(), 14u);
  EXPECT_EQ(bytes.substr(0, 8), std::string("QEL3\0\0\0\0", 8));
  std::string directory = bytes.substr(8);
  XorWithKeyDigest(reinterpret_cast<unsigned char*>(directory.data()), 6, kPassword, nullptr);
  EXPECT_EQ(directory, "HDREND");

  TComposedFile reader;
  ASSERT_TRUE(reader.Open(FromUTF8(dir.File("empty.dat")), kPassword, -1));
  EXPECT_EQ(reader.GetCount(), 0);
  EXPECT_EQ(reader.GetEntry(0), nullptr);
}

TEST(ComposedWriter, SameFileTwiceIsOneMember) {
  TempDir dir;
  WriteFileBytes(dir.File("a.png"), "abc");
  TComposedFile container;
  container.ResetForWriting(3, kComposedScenes, true);
  TMemberPathTable table;
  TString first, second;
  ASSERT_TRUE(container.AddFile(FromUTF8(dir.File("a.png")), &first, &table, 0));
  ASSERT_TRUE(container.AddFile(FromUTF8(dir.File("a.png")), &second, &table, 0));
  EXPECT_EQ(container.GetCount(), 1);
  // The second call still succeeds and reports the path of the member added first, so callers need
  // not treat a repeated file specially.
  EXPECT_EQ(first, second);
  // The suffix holds the part number 3 as 003 and the member index 0 as 00000.
  EXPECT_EQ(first, FromUTF8(dir.File("a.png#s#003#00000#")));
  ASSERT_TRUE(container.Write(FromUTF8(dir.File("scenes.qs")), kPassword, nullptr));
  // Write appends the part number to the file name it is given; with part -1, as in the other
  // tests, the name stays as it is.
  EXPECT_TRUE(FileExists(FromUTF8(dir.File("scenes.qs003"))));
}

TEST(ComposedWriter, PartPathsAndLateSizes) {
  TempDir dir;
  TComposedFile container;
  container.ResetForWriting(4, kComposedCharacters, true);
  std::vector<TString> parts;
  // The backslash becomes a slash and the part number is appended. The next call ends in a slash,
  // so it names no file; it is refused and adds nothing to the list.
  ASSERT_TRUE(container.AddPartPath(L"out\\chars.qc", &parts));
  EXPECT_FALSE(container.AddPartPath(L"out/", &parts));
  EXPECT_EQ(parts, std::vector<TString>{L"out/chars.qc004"});
  // Flag 0x20: the file need not exist when added; its size is taken when written.
  TString memberPath;
  ASSERT_TRUE(container.AddFile(FromUTF8(dir.File("late.bin")), &memberPath, nullptr, kMemberSizeAtWrite));
  WriteFileBytes(dir.File("late.bin"), "written after adding");
  ASSERT_TRUE(container.Write(FromUTF8(dir.File("chars.qc")), kPassword, nullptr));
  TComposedFile reader;
  ASSERT_TRUE(reader.Open(FromUTF8(dir.File("chars.qc")), kPassword, 4));
  const TComposedFileEntry* entry = reader.GetEntry(0);
  ASSERT_NE(entry, nullptr);
  // The text written after AddFile is 20 bytes long, so the size was not fixed when the member was
  // added.
  EXPECT_EQ(entry->storedSize, 20);
  // The size flag guides the writer alone and is not stored in the directory.
  EXPECT_EQ(entry->flags, 0u);
}

TEST(ComposedWriter, MissingFileIsNotAdded) {
  TempDir dir;
  testsupport::TLogCapture log;
  TComposedFile container;
  container.ResetForWriting(-1, kComposedGameFiles, true);
  TString memberPath = L"unchanged";
  EXPECT_FALSE(container.AddFile(FromUTF8(dir.File("gone.png")), &memberPath, nullptr, 0));
  // On failure the output path keeps its old value.
  EXPECT_EQ(memberPath, L"unchanged");
  EXPECT_EQ(container.GetCount(), 0);
  EXPECT_THAT(log.Bytes(), testing::HasSubstr("File was not added."));
}

TEST(ComposedWriter, FailedMemberLeavesTheOldContainer) {
  TempDir dir;
  WriteFileBytes(dir.File("old.dat"), "the old container");
  WriteFileBytes(dir.File("a.bin"), "abc");
  TComposedFile container;
  container.ResetForWriting(-1, kComposedSavegame, true);
  TString memberPath;
  // This member is sound, so the write fails on the second one, when output has already begun.
  ASSERT_TRUE(container.AddFile(FromUTF8(dir.File("a.bin")), &memberPath, nullptr, 0));
  // Flag 0x20 defers the size to the write; the file is gone by then.
  ASSERT_TRUE(container.AddFile(FromUTF8(dir.File("later.bin")), &memberPath, nullptr, kMemberSizeAtWrite));
  testsupport::TLogCapture log;
  EXPECT_FALSE(container.Write(FromUTF8(dir.File("old.dat")), kPassword, nullptr));
  EXPECT_THAT(log.Bytes(), testing::HasSubstr("Failed to paste file"));
  // A failed write must leave the previous container as it was and must not leave its temporary
  // file behind.
  EXPECT_EQ(ReadFileBytes(dir.File("old.dat")), "the old container");
  EXPECT_FALSE(std::filesystem::exists(ToUTF8(ComposedTemporaryPath(FromUTF8(dir.File("old.dat"))))));
}

TEST(ComposedWriter, MemoryMembersAndListing) {
  TempDir dir;
  TMemoryBuffer state;
  state.AppendString("QBIN savegame state");
  TComposedFile container;
  container.ResetForWriting(-1, kComposedSavegame, true);
  TString memberPath;
  ASSERT_TRUE(container.AddData(&state, L"qtp_savedata.xml", &memberPath, 0));
  EXPECT_EQ(memberPath, L"qtp_savedata.xml#g#-01#00000#");
  wxFile listing;
  ASSERT_TRUE(listing.Open(FromUTF8(dir.File("listing.txt")), L"wb"));
  ASSERT_TRUE(container.Write(FromUTF8(dir.File("savegame01.dat")), kPassword, &listing));
  listing.Close();
  std::string text = ReadFileBytes(dir.File("listing.txt"));
  // The listing shows the plain member name without its suffix. The rule under the heading has 79
  // dashes and the closing one 80.
  EXPECT_EQ(text, "Container '" + dir.File("savegame01.dat") + "'\r\n" + std::string(79, '-') +
                      "\r\nqtp_savedata.xml\r\n" + std::string(80, '-') + "\r\n");
  ASSERT_TRUE(OpenSavegameComposedFile(FromUTF8(dir.File("savegame01.dat")), kPassword));
  TMemoryFile file;
  // The path from AddData has no directory, so the container's directory is put in front for the
  // lookup.
  ASSERT_TRUE(OpenFileData(file, FromUTF8(dir.File("qtp_savedata.xml#g#-01#00000#"))));
  EXPECT_EQ(std::string(reinterpret_cast<char*>(file.GetData()), file.GetSize()), "QBIN savegame state");
}

}  // namespace
