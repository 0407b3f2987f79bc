// The debugger's breakpoints: script source names and lines, found by line in one hash lookup.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>

/// The most settings kept: an editor that sets them without end once took 64 MB in 40 s.
constexpr int64_t kMaxBreakpoints = 131072;

class TBreakpoints {
public:
  /// Reads "file;line;file;line;..." and sets each; the same one set twice counts twice. A last
  /// file without a line, or a line that is not a decimal int, gets line 0. False when some
  /// were not set, kMaxBreakpoints being reached.
  bool Add(const std::string& list);
  /// Removes one setting of each listed pair; pairs not set change nothing.
  void Remove(const std::string& list);
  /// Whether any breakpoint is set on line: the one lookup of most line events, most often
  /// answered by a bit alone.
  bool HasLine(int32_t line) const {
    const uint32_t bit = static_cast<uint32_t>(line) % kLineBits;
    return (lineBits_[bit / 64] >> (bit % 64) & 1) != 0 && byLine_.find(line) != byLine_.end();
  }
  /// Whether a breakpoint is set on line of the script whose source name is source, byte for byte.
  bool Has(int32_t line, const std::string& source) const {
    const auto found = byLine_.find(line);
    return found != byLine_.end() && found->second.count(source) != 0;
  }
  /// Settings in all, duplicates included.
  int64_t Count() const { return count_; }

private:
  static constexpr uint32_t kLineBits = 4096;
  void MarkLines();

  using TFileCounts = std::unordered_map<std::string, int64_t>;
  // Grows with the lines: an editor may set any number, and every line event looks here.
  std::unordered_map<int32_t, TFileCounts> byLine_;
  // A bit for each line number modulo kLineBits that may have breakpoints.
  std::array<uint64_t, kLineBits / 64> lineBits_{};
  int64_t count_ = 0;
};
