// The rows of the console's lists: the script error log, data objects with a current row, and
// the loaded sounds followed by their bus tree.
#pragma once

#include "data/qelobjref.h"
#include "gui/widgets/data_provider.h"

#include <functional>
#include <string>
#include <vector>

namespace soundengine {
class AudioBus;
}

/// The rows of the script error log, read under its lock at each call.
class ExceptionsProvider : public DataProvider {
public:
  int64_t GetCount() override;
  const char* GetText(int64_t row) override;
  void MoveRow(int64_t, int64_t) override {}
  void SetText(int64_t, const std::string&) override {}
  /// Every listener with the first selected row, unless none is selected.
  void SelectionChanged(const std::vector<int64_t>& selection) override;

  std::vector<std::function<void(int)>> selectionListeners;

private:
  std::string text_;
};

/// The left padding a list box gives rows that carry an icon in front (pixels, not scaled).
constexpr float kIconRowPadding = 24;
/// An icon in front of the row text, left of the item's padding.
void DrawRowIcon(const std::string& icon, const ItemStyle& style, const TFloatRect& rect);

/// Data objects by name; the current row has a "play.png" mark.
class QelObjProvider : public DataProvider {
public:
  int64_t GetCount() override { return static_cast<int64_t>(objects.size()); }
  const char* GetText(int64_t row) override;
  void MoveRow(int64_t, int64_t) override {}
  void SetText(int64_t, const std::string&) override {}
  void DrawRowExtra(int64_t row, ItemStyle& style, bool selected, bool hovered, const TFloatRect& rect) override;

  int currentRow = -1;
  std::vector<TQelObjRef> objects;
};

/// What a sound row shows of one sound item.
struct SoundRowFigures {
  std::string name;
  float volume = 100;        ///< percent
  float fadeFactor = 1;
  float volumeFactor = 1;    ///< the sound interface's factor for the item
  float positionMs = 0;
  float lengthMs = 0;
  bool looping = false;
  bool atEnd = false;        ///< the voice's data source was read to its end
  int voiceState = 0;        ///< 2 playing, 1 paused, else stopped
  bool fading = false;
  float fadeTarget = 0;
  int fadeElapsedMs = 0;
  int fadeDurationMs = 0;
};

/// What a bus row shows of one bus.
struct BusRowFigures {
  std::string name;
  int depth = 0;
  float gain = 1, pitchFactor = 1, highPass = 0, lowPass = 0;
  bool hasSource = false;    ///< a source bus that plays a file
  float positionMs = 0, lengthMs = 0;
};

std::string SoundRowText(const SoundRowFigures& sound);
std::string BusRowText(const BusRowFigures& bus);
/// The bus and, depth first, its children one level deeper; a random bus gives the copy that
/// plays. Taken while the audio thread cannot change the tree.
void AppendBusTree(std::vector<BusRowFigures>& rows, soundengine::AudioBus& bus, int depth);

/// Loaded sounds, then the bus tree. The rows are texts taken at the page's update, so that the
/// drawing never reads a sound or bus that the audio thread may have freed meanwhile.
class SoundDataProvider : public DataProvider {
public:
  int64_t GetCount() override { return static_cast<int64_t>(texts_.size()); }
  const char* GetText(int64_t row) override;
  void MoveRow(int64_t, int64_t) override {}
  void SetText(int64_t, const std::string&) override {}
  void DrawRowExtra(int64_t row, ItemStyle& style, bool selected, bool hovered, const TFloatRect& rect) override;

  void SetRows(const std::vector<SoundRowFigures>& sounds, const std::vector<BusRowFigures>& buses);
  size_t GetSoundCount() const { return voiceStates_.size(); }

private:
  std::vector<std::string> texts_;
  std::vector<int> voiceStates_;
};
