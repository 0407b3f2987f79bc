/*
 * Turns the script error log, data objects and sounds into the row texts and icons of the
 * console's list boxes. The log's rows are read afresh at each call and the object rows come from
 * the objects vector. Sound rows are prepared ahead: AppendBusTree flattens the bus tree into
 * figures, and SetRows turns them and the sound figures into stored texts that the drawing later
 * reads. The providers that draw icons also widen the left padding of their owning list box to
 * make room for them.
 */
#include "devtools/console/window/console_providers.h"

#include "devtools/debugger/script_error_log.h"
#include "gui/skin.h"
#include "gui/widgets/list_box.h"
#include "sound/engine/audiobus.h"
#include "sound/engine/audiosourcebus.h"
#include "sound/audiodatasource.h"
#include "sound/engine/randombus.h"

#include <cstdio>

namespace {

constexpr uint32_t kIconColour = 0xFFFFFF;

// The first snprintf call only measures, the second writes. The extra byte in its size is the
// string's own terminator, which gets a zero again. A format error gives an empty string.
std::string Printf(const char* format, auto... values) {
  const int length = std::snprintf(nullptr, 0, format, values...);
  std::string text(length > 0 ? static_cast<size_t>(length) : 0, '\0');
  if (length > 0) std::snprintf(text.data(), text.size() + 1, format, values...);
  return text;
}

void WidenOwnerPadding(ListBox* owner) {
  if (owner) owner->paddingLeft = kIconRowPadding;
}

}  // namespace

void DrawRowIcon(const std::string& icon, const ItemStyle& style, const TFloatRect& rect) {
  if (!gSkin) return;
  // The cast drops the fraction so that the icon starts on a whole pixel: rect.x 10.6 with a
  // padding of 24 gives 14.
  const float x = static_cast<float>(static_cast<int>(rect.x - 20 + style.paddingLeft));
  gSkin->DrawIcon(x, rect.y + style.paddingTop, icon, kIconColour);
}

int64_t ExceptionsProvider::GetCount() {
  int64_t count = 0;
  GetScriptErrorLog().Read([&](const std::deque<ScriptErrorEntry>& entries) { count = static_cast<int64_t>(entries.size()); });
  return count;
}

const char* ExceptionsProvider::GetText(int64_t row) {
  text_.clear();
  // The log may have changed since GetCount, so the row is checked again and a missing one gives
  // an empty text. The message is copied into text_ because the entry may go once the read ends;
  // the returned pointer holds until the next call.
  GetScriptErrorLog().Read([&](const std::deque<ScriptErrorEntry>& entries) {
    if (row >= 0 && row < static_cast<int64_t>(entries.size())) text_ = entries[static_cast<size_t>(row)].message;
  });
  return text_.c_str();
}

void ExceptionsProvider::SelectionChanged(const std::vector<int64_t>& selection) {
  if (selection.empty() || selection.front() == -1) return;
  const auto row = static_cast<int>(selection.front());
  for (const std::function<void(int)>& listener : selectionListeners)
    if (listener) listener(row);
}

const char* QelObjProvider::GetText(int64_t row) {
  if (row < 0 || row >= GetCount()) return "";
  return objects[static_cast<size_t>(row)].GetName().CStr();
}

void QelObjProvider::DrawRowExtra(int64_t row, ItemStyle& style, bool, bool, const TFloatRect& rect) {
  // Done for unmarked rows too, so that the names stay in line whichever row is current.
  WidenOwnerPadding(owner);
  if (row == currentRow) DrawRowIcon("play.png", style, rect);
}

// The second number is the volume after fade and factor: volume 80, fadeFactor 0.5 and
// volumeFactor 1 show as "80.00 40.00". Times go from milliseconds to seconds, 1500 becoming
// "1.5".
std::string SoundRowText(const SoundRowFigures& sound) {
  std::string text = Printf("%s %.2f %.2f %.1f %.1f %s %s ", sound.name.c_str(), static_cast<double>(sound.volume),
                            static_cast<double>(sound.volume * sound.fadeFactor * sound.volumeFactor),
                            static_cast<double>(sound.positionMs * 0.001f), static_cast<double>(sound.lengthMs * 0.001f),
                            sound.looping ? " loop" : "", sound.atEnd ? "through" : "");
  // Only a running fade adds its target, elapsed and whole time, and factor, such as "0.000000
  // 250/1000 0.500000".
  if (sound.fading)
    text += Printf("%f %d/%d %f", static_cast<double>(sound.fadeTarget), sound.fadeElapsedMs, sound.fadeDurationMs,
                   static_cast<double>(sound.fadeFactor));
  return text;
}

std::string BusRowText(const BusRowFigures& bus) {
  // Three spaces for each level, so depth 2 is indented by six. A negative depth counts as 0,
  // since the cast to size_t would turn it into a huge length.
  const std::string prefix(static_cast<size_t>(bus.depth > 0 ? 3 * bus.depth : 0), ' ');
  std::string text = Printf("%s%s %.2f %.2f %.2f %.2f", prefix.c_str(), bus.name.c_str(), static_cast<double>(bus.gain),
                            static_cast<double>(bus.pitchFactor), static_cast<double>(bus.highPass),
                            static_cast<double>(bus.lowPass));
  if (bus.hasSource)
    text += Printf(" %.1f %.1f", static_cast<double>(bus.positionMs * 0.001f), static_cast<double>(bus.lengthMs * 0.001f));
  return text;
}

void AppendBusTree(std::vector<BusRowFigures>& rows, soundengine::AudioBus& bus, int depth) {
  // This reference is good only until the next row is added, which may move the vector's storage.
  // All fields are therefore filled before the recursion below.
  BusRowFigures& row = rows.emplace_back();
  row.name = bus.name;
  row.depth = depth;
  row.gain = bus.gain;
  row.pitchFactor = bus.pitchFactor;
  row.highPass = bus.effectiveHpf;
  row.lowPass = bus.effectiveLpf;
  if (auto* source = dynamic_cast<soundengine::AudioSourceBus*>(&bus)) {
    // A source bus without a source leaves hasSource false, and BusRowText then shows no times.
    if (soundengine::AudioDataSource* data = source->GetSource()) {
      row.hasSource = true;
      row.positionMs = static_cast<float>(data->GetPosition());
      row.lengthMs = static_cast<float>(data->GetLength());
    }
  }
  if (auto* random = dynamic_cast<soundengine::RandomBus*>(&bus)) {
    if (soundengine::AudioBus* playing = random->Playing()) AppendBusTree(rows, *playing, depth + 1);
    // Returns before the loop over the children, so a random bus with nothing playing adds just
    // its own row.
    return;
  }
  for (const std::unique_ptr<soundengine::AudioBus>& child : bus.children)
    if (child) AppendBusTree(rows, *child, depth + 1);
}

const char* SoundDataProvider::GetText(int64_t row) {
  if (row < 0 || row >= GetCount()) return "";
  return texts_[static_cast<size_t>(row)].c_str();
}

void SoundDataProvider::SetRows(const std::vector<SoundRowFigures>& sounds, const std::vector<BusRowFigures>& buses) {
  texts_.clear();
  voiceStates_.clear();
  for (const SoundRowFigures& sound : sounds) {
    texts_.push_back(SoundRowText(sound));
    // Bus rows get no entry here, so the size of voiceStates_ marks where the sounds end;
    // GetSoundCount and DrawRowExtra rely on that.
    voiceStates_.push_back(sound.voiceState);
  }
  for (const BusRowFigures& bus : buses) texts_.push_back(BusRowText(bus));
  if (owner) owner->InvalidateRows(-1);
}

void SoundDataProvider::DrawRowExtra(int64_t row, ItemStyle& style, bool, bool, const TFloatRect& rect) {
  WidenOwnerPadding(owner);
  // With 3 sounds and 5 buses, rows 0 to 2 get an icon and rows 3 to 7 do not.
  if (row < 0 || row >= static_cast<int64_t>(voiceStates_.size())) return;
  const int state = voiceStates_[static_cast<size_t>(row)];
  DrawRowIcon(state == 2 ? "play.png" : state == 1 ? "pause.png" : "stop.png", style, rect);
}
