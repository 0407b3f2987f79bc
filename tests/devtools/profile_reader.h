// Reads the profiler's payloads back by their grammar: fields ended by ';', names as their byte
// length, ';', the bytes, ';'.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace testsupport {

// A cursor over one payload, passed by reference through the recursive readers below so that they
// share its position. It keeps a reference to the text, which must outlive it.
class TProfileReader {
public:
  explicit TProfileReader(const std::string& text) : text_(text) {}

  bool AtEnd() const { return at_ == text_.size(); }
  std::string Field() {
    const size_t end = text_.find(';', at_);
    // A missing ';' fails the test but doesn't throw. The cursor goes to the end and the empty
    // field reads as 0, so a list count read from it gives an empty list and the recursion ends.
    if (end == std::string::npos) {
      ADD_FAILURE() << "no field at byte " << at_ << " of " << text_;
      at_ = text_.size();
      return {};
    }
    std::string field = text_.substr(at_, end - at_);
    at_ = end + 1;
    return field;
  }
  long Int() { return std::strtol(Field().c_str(), nullptr, 10); }
  double Time() { return std::strtod(Field().c_str(), nullptr); }
  std::string Name() {
    const size_t length = static_cast<size_t>(Int());
    // Taken by length, not up to the next ';', so a name may hold one itself: "3;a;b;" reads as
    // "a;b".
    std::string name = text_.substr(at_, length);
    at_ += length;
    if (at_ >= text_.size() || text_[at_] != ';') ADD_FAILURE() << "a name not ended by ';' in " << text_;
    ++at_;
    return name;
  }

private:
  const std::string& text_;
  size_t at_ = 0;
};

struct TReadSection {
  int category = 0;
  double duration = 0, offset = 0;
  std::string name;
  // Stays -1 for sections read by ReadSectionList; ReadFrame sets it for the thread entries.
  int threadId = -1;
  std::vector<TReadSection> children;
};

// The count comes first and a section's children follow its name as a list of the same form, down
// to a count of 0. "1;2;1.5;0;4;Draw;0;" is one section of category 2, duration 1.5, offset 0,
// named "Draw", without children.
inline std::vector<TReadSection> ReadSectionList(TProfileReader& reader) {
  std::vector<TReadSection> list(static_cast<size_t>(reader.Int()));
  for (TReadSection& section : list) {
    section.category = static_cast<int>(reader.Int());
    section.duration = reader.Time();
    section.offset = reader.Time();
    section.name = reader.Name();
    section.children = ReadSectionList(reader);
  }
  return list;
}

struct TReadFrame {
  double total = 0;
  std::vector<TReadSection> sections, threads;
};

inline TReadFrame ReadFrame(const std::string& payload) {
  TProfileReader reader(payload);
  TReadFrame frame;
  frame.total = reader.Time();
  frame.sections = ReadSectionList(reader);
  frame.threads.resize(static_cast<size_t>(reader.Int()));
  // Thread entries are flat: they carry a thread id after the category and no child list, so
  // ReadSectionList can't read them.
  for (TReadSection& section : frame.threads) {
    section.category = static_cast<int>(reader.Int());
    section.threadId = static_cast<int>(reader.Int());
    section.duration = reader.Time();
    section.offset = reader.Time();
    section.name = reader.Name();
  }
  EXPECT_TRUE(reader.AtEnd()) << payload;
  return frame;
}

struct TReadCall {
  double total = 0, self = 0;
  std::string key;
  std::vector<TReadCall> children;
};

// Nested like the sections: "1;5;2;1;f;1;3;3;1;g;0;" is f with total 5 and self 2, calling g with
// total 3 and self 3.
inline std::vector<TReadCall> ReadCallList(TProfileReader& reader) {
  std::vector<TReadCall> list(static_cast<size_t>(reader.Int()));
  for (TReadCall& call : list) {
    call.total = reader.Time();
    call.self = reader.Time();
    call.key = reader.Name();
    call.children = ReadCallList(reader);
  }
  return list;
}

inline std::vector<TReadCall> ReadCallTree(const std::string& payload) {
  TProfileReader reader(payload);
  std::vector<TReadCall> roots = ReadCallList(reader);
  EXPECT_TRUE(reader.AtEnd()) << payload;
  return roots;
}

}  // namespace testsupport
