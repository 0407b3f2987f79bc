// The lip-sync keys that go with a speech file: times and mouth shapes from a TAB-separated text.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

struct TLipSyncKey {
  float time;     // seconds
  int32_t shape;  // A to H 0 to 7, X 8, digits 0 to 9
  bool operator==(const TLipSyncKey&) const = default;
};

/// Appends the keys of the UTF-8 text; lines without a TAB are skipped.
void ParseLipSync(std::string_view text, std::vector<TLipSyncKey>& keys);
