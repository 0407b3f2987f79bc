// Every match of a Perl-style regular expression over a UTF-8 text, in order.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

/// Offsets of one match: group 0 is the whole match; an unset group is kUnsetGroup at both ends.
class PatternMatch {
public:
  static constexpr size_t kUnsetGroup = ~size_t{0};
  PatternMatch(const size_t* offsets, int groups) : offsets_(offsets), groups_(groups) {}
  size_t Start(int group) const { return group < groups_ ? offsets_[2 * group] : kUnsetGroup; }
  size_t End(int group) const { return group < groups_ ? offsets_[2 * group + 1] : kUnsetGroup; }
  bool IsSet(int group) const { return Start(group) != kUnsetGroup; }

private:
  const size_t* offsets_;
  int groups_;
};

/// Calls found for each match from the start of the text on, each search going on where the
/// last match ended (one character further after an empty match). Invalid UTF-8 never matches
/// but does not stop the search; a pattern that does not compile is logged and matches nothing.
void ForEachMatch(const std::string& pattern, const std::string& text, const std::function<void(const PatternMatch&)>& found);
