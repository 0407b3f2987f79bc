// Reading the editor's breakpoint lists.
#include "devtools/debugger/breakpoints.h"

#include "data/decimal.h"

#include <utility>
#include <vector>

namespace {

// The fields between the ';'; a ';' at the very end adds none.
std::vector<std::string> SplitList(const std::string& list) {
  std::vector<std::string> tokens;
  size_t start = 0;
  while (start < list.size()) {
    size_t end = list.find(';', start);
    if (end == std::string::npos) end = list.size();
    tokens.push_back(list.substr(start, end - start));
    start = end + 1;
  }
  return tokens;
}

// Anything but a decimal int, the empty token too, reads as line 0.
int32_t ReadLine(const std::string& token) {
  int32_t line = 0;
  ParseDecimalInt(token.data(), token.data() + token.size(), &line);
  return line;
}

template <class Apply>
void ForEachPair(const std::string& list, Apply apply) {
  const std::vector<std::string> tokens = SplitList(list);
  for (size_t i = 0; i < tokens.size(); i += 2) apply(tokens[i], i + 1 < tokens.size() ? ReadLine(tokens[i + 1]) : 0);
}

}  // namespace

bool TBreakpoints::Add(const std::string& list) {
  bool allSet = true;
  ForEachPair(list, [&](const std::string& file, int32_t line) {
    if (count_ >= kMaxBreakpoints) {
      allSet = false;
      return;
    }
    ++byLine_[line][file];
    ++count_;
  });
  MarkLines();
  return allSet;
}

void TBreakpoints::MarkLines() {
  lineBits_.fill(0);
  for (const auto& [line, files] : byLine_) {
    const uint32_t bit = static_cast<uint32_t>(line) % kLineBits;
    lineBits_[bit / 64] |= uint64_t{1} << (bit % 64);
  }
}

void TBreakpoints::Remove(const std::string& list) {
  ForEachPair(list, [&](const std::string& file, int32_t line) {
    const auto files = byLine_.find(line);
    if (files == byLine_.end()) return;
    const auto found = files->second.find(file);
    if (found == files->second.end()) return;
    if (--found->second == 0) files->second.erase(found);
    if (files->second.empty()) byLine_.erase(files);
    --count_;
  });
  MarkLines();
}
