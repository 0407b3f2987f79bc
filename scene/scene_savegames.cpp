// The savegame slots of a menu scene: which are listed, shown, loaded, selected and drawn.
#include "scene/scene.h"

#include "data/game/game_fields.h"
#include "ecs/entity_registry.h"
#include "ecs/render_components.h"
#include "scene/savegame_slots.h"
#include "scene/scene_context.h"

#include <algorithm>
#include <cstdlib>

// Works on one list of slots, a scroll offset and a selected index that both count into this list,
// so area i on the screen shows slot savegameScroll_ + i. CreateSavegameSlots fills the list from
// the store and scrolls towards its end; scrolling then moves the offset and decides again which
// slots are loaded. Selecting only stores an index, which GetSelectedSavegame and
// DeleteSelectedSavegame check against the list later. Clearing empties the list but leaves the
// offset and the selection as they are.
void TGScene::ClearSavegames() { savegames_.clear(); }

// Appends to the list without emptying it, so slots from an earlier call have to be cleared first.
// Without a store, or when listing fails, the offset stays unchanged too.
void TGScene::CreateSavegameSlots() {
  TSavegameStore* store = context_.savegames;
  std::vector<int32_t> numbers;
  if (!store || !store->ListSavegameNumbers(numbers)) return;
  const int32_t count = static_cast<int32_t>(numbers.size());
  const int32_t areas = static_cast<int32_t>(savegameAreas_.size());
  // In 64 bits: the step of a broken file may be INT_MIN.
  const int64_t step = std::abs(static_cast<int64_t>(GetInt(fSceneSavegameScrollStep)));
  savegameScroll_ = 0;
  // Rounds the number of slots that do not fit up to a whole step, so that the last slot is
  // visible. With 9 slots, 4 areas and a step of 3 this is (9 - 4 + 2) / 3 * 3 = 6, which shows
  // slots 6 to 8 and leaves one area empty.
  if (step != 0 && count > areas)
    savegameScroll_ = static_cast<int32_t>(std::min<int64_t>((count - areas + step - 1) / step * step, INT32_MAX));
  for (const int32_t number : numbers)
    if (std::unique_ptr<TSavegameSlot> slot = store->CreateSlot(number, savegameAreaSize_)) savegames_.push_back(std::move(slot));
  ApplySavegameLoading();
}

void TGScene::ApplySavegameLoading() {
  // Every slot from the scroll position on is loaded, not only the visible ones.
  for (size_t i = 0; i < savegames_.size(); ++i) savegames_[i]->SetLoaded(static_cast<int32_t>(i) >= savegameScroll_);
}

namespace {

// Right and bottom edges are exclusive: an area at x 10 with width 20 covers 10 to 29. Where areas
// overlap, the first one wins.
int32_t AreaIndexAt(const std::vector<TRect>& areas, const TPoint& point) {
  for (size_t i = 0; i < areas.size(); ++i) {
    const TRect& a = areas[i];
    if (point.x >= a.x && point.x < a.x + a.width && point.y >= a.y && point.y < a.y + a.height)
      return static_cast<int32_t>(i);
  }
  return -1;
}

}  // namespace

void TGScene::SelectSavegameAt(const TPoint& point) {
  const int32_t area = AreaIndexAt(savegameAreas_, point);
  // The index may lie past the end of the list when an empty area is hit; GetSelectedSavegame
  // relies on this to make a new slot.
  if (area >= 0) selectedSavegame_ = savegameScroll_ + area;
}

TSavegameSlot* TGScene::SavegameAt(const TPoint& point) const {
  const int32_t area = AreaIndexAt(savegameAreas_, point);
  if (area < 0) return nullptr;
  const int32_t index = savegameScroll_ + area;
  return index >= 0 && index < static_cast<int32_t>(savegames_.size()) ? savegames_[static_cast<size_t>(index)].get()
                                                                        : nullptr;
}

TSavegameSlot* TGScene::GetSelectedSavegame(bool create) {
  if (selectedSavegame_ < 0) return nullptr;
  if (selectedSavegame_ < static_cast<int32_t>(savegames_.size())) return savegames_[static_cast<size_t>(selectedSavegame_)].get();
  TSavegameStore* store = create ? context_.savegames : nullptr;
  if (!store) return nullptr;
  // One more than the last slot's number, so it is unused only while the last slot has the highest
  // number.
  const int32_t number = savegames_.empty() ? 0 : savegames_.back()->GetNumber() + 1;
  std::unique_ptr<TSavegameSlot> slot = store->CreateSlot(number, savegameAreaSize_);
  if (!slot) return nullptr;
  savegames_.push_back(std::move(slot));
  return savegames_.back().get();
}

void TGScene::DeleteSelectedSavegame() {
  if (selectedSavegame_ >= 0 && selectedSavegame_ < static_cast<int32_t>(savegames_.size()))
    savegames_.erase(savegames_.begin() + selectedSavegame_);
}

// Going up stops at 0: from 2 with a step of 3 the result is -1, hence 0. Going down past the list
// size leaves the offset alone rather than clamping it.
void TGScene::ScrollSavegames(bool up) {
  const int64_t step = GetInt(fSceneSavegameScrollStep);
  const int64_t next = up ? savegameScroll_ - step : savegameScroll_ + step;
  if (next < 0) savegameScroll_ = 0;
  else if (next <= static_cast<int64_t>(savegames_.size())) savegameScroll_ = static_cast<int32_t>(next);
  ApplySavegameLoading();
}

void TGScene::DrawSavegamePictures() {
  const RTransform* transform = registry_.Get<RTransform>(entity_);
  if (!transform) return;
  const size_t areas = savegameAreas_.size();
  // Starts at the offset and ends with the list or the areas, whichever runs out first, so the
  // area index below stays in range.
  for (size_t i = static_cast<size_t>(savegameScroll_); i < savegames_.size() && i < savegameScroll_ + areas; ++i) {
    savegames_[i]->PlaceNameText(savegameAreas_[i - static_cast<size_t>(savegameScroll_)]);
    savegames_[i]->DrawPicture(*transform);
  }
}

void TGScene::DrawSavegameCaptions() {
  TQuenvalineObject* font = GetLink(fSceneSavegameFont).Get();
  // A link to a null object counts as no font at all, so DrawName gets a null pointer for both.
  if (font && font->IsNull()) font = nullptr;
  const size_t areas = savegameAreas_.size();
  for (size_t i = static_cast<size_t>(savegameScroll_); i < savegames_.size() && i < savegameScroll_ + areas; ++i) {
    savegames_[i]->PlaceNameText(savegameAreas_[i - static_cast<size_t>(savegameScroll_)]);
    savegames_[i]->DrawName(font);
  }
}
