// A fixture folder of source files, one per member flag, and the container built from it.
#pragma once

#include <string>
#include <vector>

#include "base/tstring.h"
#include "files/composedfile.h"
#include "files/filestream.h"
#include "files/memberpath.h"
#include "tests/support/support.h"

namespace fixture {

/// Deterministic bytes that compress somewhat, like game data.
inline std::string Bytes(size_t n, unsigned seed) {
  std::string s(n, '\0');
  uint32_t x = seed * 2654435761u + 1;
  for (size_t i = 0; i < n; ++i) {
    x = x * 1103515245u + 12345u;
    s[i] = static_cast<char>((x >> 16) % 40 + 'A');
  }
  return s;
}

/// A PNG signature and IHDR start with the given size fields at bytes 16 and 20.
inline std::string Png(uint32_t width, uint32_t height) {
  std::string s("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
  for (uint32_t v : {width, height})
    for (int shift : {24, 16, 8, 0}) s.push_back(static_cast<char>(v >> shift));
  return s + Bytes(200, 9);
}

struct Member {
  std::string file;      // name in the folder
  uint64_t flags;
  std::string expected;  // the file's bytes as a reader must get them back
  TString memberPath;    // set when added
};

/// Writes the sources and returns one member per flag of interest.
inline std::vector<Member> MakeSources(const testsupport::TempDir& dir) {
  std::vector<Member> members = {
      {"plain.bin", 0, Bytes(5000, 1), {}},
      {"packed.txt", kMemberCompressed, Bytes(70000, 2), {}},
      {"secret.dat", kMemberEnciphered, Bytes(3000, 3), {}},
      {"head.ogg", kMemberHeadEnciphered, Bytes(1000, 4), {}},
      {"small.ogg", kMemberHeadEnciphered, Bytes(100, 5), {}},
      {"room.png", kMemberPngHeader, Png(1280, 720), {}},
      {"scene.qed", kMemberChunked, Bytes(9 * 1024 * 1024, 6), {}},
      {"both.qed", kMemberChunked | kMemberEnciphered, Bytes(40000, 7), {}},
      {"texts.lua", kMemberWithTable, Bytes(800, 8), {}},
      {"zipped.bin", kMemberCompressed | kMemberEnciphered, Bytes(20000, 10), {}},
      {"empty.txt", 0, "", {}},
  };
  for (auto& m : members) testsupport::WriteFileBytes(dir.File(m.file), m.expected);
  const std::string table = "id\ttext\r\n1\thello\r\n";
  testsupport::WriteFileBytes(dir.File("texts.lua.tsv"), table);
  for (auto& m : members)
    if (m.flags & kMemberWithTable) m.expected += std::string(1, '\0') + table;
  return members;
}

/// Adds every member to a savegame-kind container (addressed as "#g#-01#") and writes it.
inline bool WriteContainer(const testsupport::TempDir& dir, std::vector<Member>& members,
                           const TString& path, const TString& password) {
  TComposedFile container;
  container.ResetForWriting(-1, kComposedSavegame, true);
  TMemberPathTable table;
  for (auto& m : members)
    if (!container.AddFile(FromUTF8(dir.File(m.file)), &m.memberPath, &table, m.flags)) return false;
  return container.Write(path, password, nullptr);
}

}  // namespace fixture
