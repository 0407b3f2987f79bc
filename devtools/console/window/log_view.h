// A text box that shows "messages.log" as it grows: the pages that show the log share how far
// it has been read.
#pragma once

#include <cstddef>
#include <cstdint>

class TextBox;

/// Drawn frames between two reads of the log, the reading one included; once the view has read
/// past kLogViewSlowAfter bytes of the log, reads come every kLogViewSlowInterval frames.
constexpr int32_t kLogViewReadInterval = 31;
constexpr int32_t kLogViewSlowInterval = 301;
constexpr int64_t kLogViewSlowAfter = 100000;
/// The most bytes the view holds; an older part goes when the log outgrows it.
constexpr size_t kLogViewLimit = size_t{16} << 20;

/// The next update reads the log from its first byte.
void RestartLogView();
/// Every 31st call (301st past 100000 bytes; the first after a restart included): the bytes logged since the last read,
/// up to a zero byte, appended to the view, and its newest row centred.
void UpdateLogView(TextBox& view);
