/*
 * Collects timed sections and writes them out as one text record per frame. Main-thread sections
 * form a tree through a stack of open ones and need no lock; sections of background threads go
 * into a flat list under a lock, told apart by thread id. TakeFrame closes what is open, writes
 * the total, the tree and the flat list, then empties both for the next frame.
 */
#include "devtools/debugger/frame_profiler.h"

#include "devtools/debugger/profile_fields.h"

#include <algorithm>

namespace {

using Sections = std::vector<std::unique_ptr<ProfileSection>>;

// Lists deeper than this keep the order of Begin, which bounds the sorting of deep trees.
constexpr int kSortedDepth = 5;

void SortByDuration(Sections& list, int depth) {
  std::sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a->duration > b->duration; });
  if (depth >= kSortedDepth) return;
  for (auto& section : list) SortByDuration(section->children, depth + 1);
}

// Writes the count, then for each section its fields followed by its children in the same form. A
// section without children ends with a count of 0, so a reader can follow the nesting without end
// marks.
void AppendSectionList(std::string& out, const Sections& list) {
  AppendIntField(out, static_cast<long long>(list.size()));
  for (const auto& section : list) {
    AppendIntField(out, section->category);
    AppendTimeField(out, section->duration);
    AppendTimeField(out, section->offset);
    AppendNameField(out, section->name);
    AppendSectionList(out, section->children);
  }
}

// Begun at 100 and closed at 130, a section gets the duration -30.
void Close(ProfileSection& section, double now) {
  section.duration = section.begin - now;
  section.open = false;
}

}  // namespace

TFrameProfiler::TFrameProfiler() : frameStart_(ProfileTimeNs()) {}

std::unique_ptr<ProfileSection> TFrameProfiler::NewSection(int category, const std::string& name, int id) const {
  auto section = std::make_unique<ProfileSection>();
  section->category = category;
  section->begin = ProfileTimeNs();
  section->name = name;
  // The begin reading serves the offset too: a second one would only add its own cost.
  section->offset = frameStart_.load(std::memory_order_relaxed) - section->begin;
  section->threadId = id;
  return section;
}

void TFrameProfiler::Begin(int category, const std::string& name, int id) {
  std::unique_ptr<ProfileSection> section = NewSection(category, name, id);
  if (id >= 0) {
    TMutexLocker lock(&threadSectionLock_);
    threadSections_.push_back(std::move(section));
    return;
  }
  // The section stays at its heap address when the unique_ptr moves and when the lists grow, so
  // the raw pointer holds until the tree is cleared.
  ProfileSection* raw = section.get();
  (openSections_.empty() ? topSections_ : openSections_.back()->children).push_back(std::move(section));
  openSections_.push_back(raw);
}

void TFrameProfiler::End(int id) {
  const double now = ProfileTimeNs();
  if (id < 0) {
    // Sections closed by TakeFrame can still get their End later; with an empty stack it does
    // nothing.
    if (openSections_.empty()) return;
    Close(*openSections_.back(), now);
    openSections_.pop_back();
    return;
  }
  TMutexLocker lock(&threadSectionLock_);
  // Searched from the back, so nested sections of one thread close innermost first.
  for (auto it = threadSections_.rbegin(); it != threadSections_.rend(); ++it) {
    if ((*it)->threadId == id && (*it)->open) {
      Close(**it, now);
      return;
    }
  }
}

std::string TFrameProfiler::TakeFrame() {
  const double now = ProfileTimeNs();
  // One reading closes the whole stack, so a parent does not come out shorter than the open child
  // inside it.
  for (ProfileSection* section : openSections_) Close(*section, now);
  openSections_.clear();
  SortByDuration(topSections_, 1);
  double total = 0;
  // Top level only, as the time of nested sections already lies within their parents.
  for (const auto& section : topSections_) total += section->duration;
  std::string payload;
  AppendTimeField(payload, total);
  AppendSectionList(payload, topSections_);
  {
    TMutexLocker lock(&threadSectionLock_);
    // Read under the lock: a section begun meanwhile must not end before its begin.
    const double threadsNow = ProfileTimeNs();
    AppendIntField(payload, static_cast<long long>(threadSections_.size()));
    for (auto& section : threadSections_) {
      if (section->open) Close(*section, threadsNow);
      AppendIntField(payload, section->category);
      AppendIntField(payload, section->threadId);
      AppendTimeField(payload, section->duration);
      AppendTimeField(payload, section->offset);
      AppendNameField(payload, section->name);
    }
    threadSections_.clear();
  }
  // The stack of raw pointers was emptied above, so none is left pointing into the tree freed
  // here.
  topSections_.clear();
  // Read again at the end, so the time spent writing the record does not enter the next frame's
  // offsets.
  frameStart_.store(ProfileTimeNs(), std::memory_order_relaxed);
  return payload;
}
