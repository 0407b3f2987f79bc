#include "base/log_file.h"
#include "devtools/console/window/log_view.h"

#include "gui/widgets/text_box.h"

#include <cstring>
#include <string>
#include <string_view>

namespace {

struct TLogViewState {
  int64_t offset = 0;
  int32_t frameCounter = kLogViewReadInterval - 1;
};

TLogViewState gLogView;

// The older half goes, cut at a line's end, so that the view keeps its newest lines.
void DropOlderHalf(TextBox& view) {
  const size_t newline = view.text.find('\n', view.text.size() / 2);
  view.SetText(newline == std::string::npos ? std::string() : view.text.substr(newline + 1));
}

}  // namespace

void RestartLogView() { gLogView = TLogViewState(); }

void UpdateLogView(TextBox& view) {
  // A long log is polled less often: each read costs more as the view grows.
  const int32_t interval = gLogView.offset < kLogViewSlowAfter ? kLogViewReadInterval : kLogViewSlowInterval;
  if (gLogView.frameCounter++ < interval - 1) return;
  gLogView.frameCounter = 0;
  std::string bytes;
  int64_t end = 0;
  if (!ReadLogFileFrom(gLogView.offset, kLogViewLimit, bytes, end)) return;
  if (end < gLogView.offset) {
    // The log was emptied: it is shown again from its start.
    view.SetText(std::string());
    gLogView.offset = 0;
    if (!ReadLogFileFrom(0, kLogViewLimit, bytes, end)) return;
  }
  std::string_view fresh(bytes);
  // More than the view holds arrived: it starts at a line's start within the newest bytes.
  if (end - gLogView.offset > static_cast<int64_t>(bytes.size())) {
    view.SetText(std::string());
    const size_t newline = fresh.find('\n');
    fresh.remove_prefix(newline == std::string_view::npos ? fresh.size() : newline + 1);
  }
  gLogView.offset = end;
  if (const void* zero = std::memchr(fresh.data(), 0, fresh.size()))
    fresh = fresh.substr(0, static_cast<size_t>(static_cast<const char*>(zero) - fresh.data()));
  if (fresh.empty()) return;
  if (view.text.size() + fresh.size() > kLogViewLimit) DropOlderHalf(view);
  // Room for all the view holds, so that no refresh copies the text or its index (pages that
  // are never touched cost no memory).
  if (view.text.capacity() < kLogViewLimit) {
    view.text.reserve(kLogViewLimit);
    view.rowOfByte.reserve(kLogViewLimit);
  }
  view.AppendText(fresh);
  view.RebuildLines();
  // The text box makes no rows past its limit: older lines go until the newest have rows.
  while (view.rows.size() > TextBox::kMaxRows && !view.text.empty()) DropOlderHalf(view);
  view.CenterOnRow(view.rows.size() - 1);
}
