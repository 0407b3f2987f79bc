// Sound fixtures made by Debian's tools, their reference decodings, and reading a source whole.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "sound/audiodatasource.h"
#include "tests/support/support.h"

namespace soundtest {

/// Runs a tool that writes dir/name; "{out}" in the command stands for that path.
inline std::string MakeFixture(const testsupport::TempDir& dir, const std::string& name, std::string command) {
  std::string path = dir.File(name);
  for (size_t at; (at = command.find("{out}")) != std::string::npos;)
    command.replace(at, 5, testsupport::ShellQuote(path));
  testsupport::CommandResult result = testsupport::RunCommand(command + " 2>&1");
  EXPECT_EQ(result.exitCode, 0) << command << "\n" << result.output;
  return testsupport::ReadFileBytes(path);
}

/// A tool's decoding written to standard output; "{in}" stands for the quoted input path.
inline std::string ReferenceDecoding(const std::string& inputPath, std::string command) {
  for (size_t at; (at = command.find("{in}")) != std::string::npos;)
    command.replace(at, 4, testsupport::ShellQuote(inputPath));
  testsupport::CommandResult result = testsupport::RunCommand(command);
  EXPECT_EQ(result.exitCode, 0) << command;
  return result.output;
}

inline std::unique_ptr<soundengine::AudioDataSource> OpenSource(const std::string& bytes) {
  return std::unique_ptr<soundengine::AudioDataSource>(soundengine::CreateAudioDataSource(
      reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int64_t>(bytes.size())));
}

/// Every sample the source gives, read in blocks of the given size; stops at 0 or an error.
inline std::string ReadWhole(soundengine::AudioDataSource& source, int block = 4096) {
  std::string out;
  std::string buffer(static_cast<size_t>(block), '\0');
  for (int got; (got = source.Read(reinterpret_cast<unsigned char*>(buffer.data()), block)) > 0;)
    out.append(buffer.data(), static_cast<size_t>(got));
  return out;
}

}  // namespace soundtest
