// The load progress as log lines.
#include "app/load_progress.h"

#include "base/log.h"
#include "data/projectio.h"
#include "gui/events.h"

namespace {

class TLoadProgressLog final : public EventHandler {
public:
  bool HandleEvent(Event* event) override {
    if (event->type != kEventLoadSaveProgress || gLogLevel < kLogMax) return false;
    const auto& progress = static_cast<const LoadSaveProgressEvent&>(*event);
    // The per-table texts leave a place for the table's name.
    TString text = progress.text;
    text.Replace(L"%s", L"");
    LogMessage(kLogMax, L"Load progress: %s (table %d)", text.c_str(), static_cast<int>(progress.tableId));
    return true;
  }
};

}  // namespace

EventHandler* LoadProgressTarget() {
  static TLoadProgressLog log;
  return gEventQueue.Find() ? &log : nullptr;
}
