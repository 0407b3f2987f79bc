// The developer console's listing, description and preview of running animations.
#include "actions/animation/animation_console.h"

#include <algorithm>

#include "actions/animation/frame_pictures.h"
#include "actions/animation/running_animations.h"
#include "assets/pictures/pictureio.h"
#include "data/game/game_fields.h"
#include "data/game/game_tables.h"
#include "data/qelobjlist.h"

namespace {

// Builds the console's text and preview for running animations and finds animation data by name.
// Listing and preview share one description routine, which reads the active record for run-time
// state and the data object for settings, then appends finished lines to the caller's vector. The
// searches work only on stored data, so they also find animations that are not running. Nothing
// here steps an animation, though drawing a preview may load the texture of the frame it shows.
const wchar_t* YesNo(bool on) { return on ? L"true" : L"false"; }

// Counts sprite frames only. An animation built from a model holds no frames, so it adds 0 here
// whatever its model uses.
int64_t FramesMemory(const TGAnimation& animation) {
  int64_t bytes = 0;
  for (const auto& frame : animation.GetFrames()) bytes += FrameTextureMemory(*frame);
  return bytes;
}

// The limits are decimal but the division is binary and truncates: 9999 shows as "9999 bytes",
// 10000 as "9 KB" and 10000000 as "9 MB".
TString MemoryText(int64_t bytes) {
  if (bytes <= 9999) return TString::Format(L"%d bytes", static_cast<int>(bytes));
  if (bytes <= 9999999) return TString::Format(L"%d KB", static_cast<int>(bytes / 1024));
  return TString::Format(L"%d MB", static_cast<int>(bytes / 1048576));
}

// The kind is not stored with the animation. It follows from the table of the owning object and,
// for outfits, from which of the owner's lists holds the animation.
const wchar_t* KindOf(const TQelObjRef& data) {
  const TQelObjRef parent = data.GetParent();
  switch (parent.GetKey().tableId) {
    case eObjects:
      return parent.GetBool(fObjectIsItem) ? L"item animation" : L"object animation";
    case eOutfits:
      switch (data.GetParentField()) {
        case fOutfitWalkAnimations: return L"walk animation";
        case fOutfitTalkAnimations: return L"talk animation";
        case fOutfitCharacterAnimations: return L"character animation";
        case fOutfitRandomAnimations: return L"random animation";
        case fOutfitStandingAnimations: return L"standing animation";
        default: return L"undefined outfit animation";
      }
    case eCursors:
      return L"cursor animation";
    case eButtons:
      return L"button animation";
    default:
      return L"unknown";
  }
}

// With duplicate names the first in stored order wins.
TQelObjRef FindNamed(const TQelObjRef& owner, int32_t listField, const TString& name) {
  TQelObjList list;
  owner.GetLinkList(listField, kStoredOrder, list);
  for (TQuenvalineObject* object : list)
    if (TQelObjRef(object).GetName().EqualsWide(name)) return TQelObjRef(object);
  return TQelObjRef();
}

}  // namespace

void DescribeAnimation(TGAnimation& animation, std::vector<TString>& lines) {
  const TQelObjRef data = animation.GetDataObject();
  lines.push_back(TString::Format(L"Animation \"%s\" (active id: %d, data id: %d)", animation.GetName().ToWide().c_str(),
                                  animation.GetKey().objectId, data.GetKey().objectId));
  // The index counts from 0 and the text from 1, so index 0 of 8 frames reads "1/8". It is -1
  // after a start and until the first step picks a frame.
  const int32_t index = animation.GetCurrentSpriteIndex();
  TString line = index < 0 ? TString(L"Sprite-index: invalid, ")
                           : TString::Format(L"Sprite-index: %d/%d, ", index + 1, static_cast<int>(animation.GetFrames().size()));
  // The record counts loops down, the text counts them up: with 3 in total and 2 left it shows
  // "loop: 2/3". A total of 0 means endless, so there is nothing to count.
  const int32_t total = data.GetInt(fAnimationNumberOfLoops);
  line += total == 0 ? TString(L"endless loop")
                     : TString::Format(L"loop: %d/%d", total - animation.GetInt(fAnimationLoops) + 1, total);
  lines.push_back(line);
  lines.push_back(TString::Format(L"active: %s, stopped: %s, preloaded: %s", YesNo(!animation.IsInactive()),
                                  YesNo(animation.IsStopped()), YesNo(animation.IsPreloaded())));
  lines.push_back(L"Animation size in graphics memory: " + MemoryText(FramesMemory(animation)));
  lines.push_back(TString(L"Animation type: ") + KindOf(data));
  const TPoint position = animation.GetPoint(fAnimationCurrentPosition);
  lines.push_back(TString::Format(L"%d %d", position.x, position.y));
}

void ListRunningAnimations(const std::vector<TGAnimation*>& list, std::vector<TString>& lines, bool preloadedOnly) {
  if (list.empty()) {
    lines.push_back(L"No Animations Running");
    return;
  }
  lines.push_back(L"Running Animations:");
  for (TGAnimation* animation : list) {
    // The filter runs after the heading is written, so a list with no match still shows the
    // heading alone.
    if (preloadedOnly &&
        (!animation->IsPreloaded() || animation->GetDataObject().GetParent().GetKey().tableId == eCursors))
      continue;
    DescribeAnimation(*animation, lines);
    lines.push_back(L"");
  }
}

void DrawAnimationPreview(const std::vector<TGAnimation*>& list, int32_t index, const TPoint& position, uint32_t colour,
                          std::vector<TString>& lines, bool firstFrame, float alpha) {
  // The index is a position in the list passed in, so it may name another animation once that list
  // changes.
  if (index < 0 || index >= static_cast<int32_t>(list.size())) {
    lines.push_back(L"Invalid Animation");
    return;
  }
  TGAnimation& animation = *list[index];
  // The box starts one pixel up and left and is two larger, which leaves a one-pixel border around
  // the 256 x 256 area.
  DrawPreviewBox(TRect(position.x - 1, position.y - 1, 258, 258), colour, alpha);
  TPictureIO* picture = nullptr;
  // The current frame wins whenever there is a valid one. The first frame only stands in for an
  // animation that is inactive or has no valid index.
  if (!animation.IsInactive() && animation.HasValidFrame()) picture = animation.GetCurrentSprite();
  else if (firstFrame && !animation.GetFrames().empty()) picture = animation.GetFrames().front().get();
  if (picture && EnsureFrameLoaded(*picture)) {
    // Each side is limited by itself, so a 600 x 100 picture gets an area of 256 x 100. The size
    // is read only after the load above has succeeded.
    const TRect area(position.x, position.y, std::min(picture->GetWidth(), 256), std::min(picture->GetHeight(), 256));
    DrawFrameInto(*picture, area, colour, alpha);
  }
  DescribeAnimation(animation, lines);
}

int64_t GetAnimationsGraphicsMemory(const std::vector<TGAnimation*>& running) {
  int64_t bytes = 0;
  for (const TGAnimation* animation : running) bytes += FramesMemory(*animation);
  return bytes;
}

// Only the first object of that name is searched; a later object with the same name is not tried
// when the animation is missing.
TQelObjRef FindObjectAnimationByName(const TQelObjRef& scene, const TString& objectName, const TString& animationName) {
  const TQelObjRef object = FindNamed(scene, fSceneObjects, objectName);
  return object.IsNull() ? TQelObjRef() : FindNamed(object, fObjectAnimations, animationName);
}

// Objects are tried in stored order, so an animation name used by several objects gives the one of
// the earliest object.
TQelObjRef FindSceneObjectAnimationByName(const TQelObjRef& scene, const TString& animationName) {
  TQelObjList objects;
  scene.GetLinkList(fSceneObjects, kStoredOrder, objects);
  for (TQuenvalineObject* object : objects) {
    const TQelObjRef found = FindNamed(TQelObjRef(object), fObjectAnimations, animationName);
    if (!found.IsNull()) return found;
  }
  return TQelObjRef();
}

TQelObjRef FindCharacterAnimationByName(const TQelObjRef& character, const TString& animationName) {
  static constexpr int32_t kLists[] = {fOutfitRandomAnimations, fOutfitStandingAnimations, fOutfitTalkAnimations,
                                       fOutfitWalkAnimations};
  TQelObjList outfits;
  character.GetLinkList(fCharacterOutfits, kStoredOrder, outfits);
  // Outfits form the outer loop, so a walk animation of the first outfit is found before a random
  // animation of the second.
  for (TQuenvalineObject* outfit : outfits)
    for (int32_t list : kLists) {
      const TQelObjRef found = FindNamed(TQelObjRef(outfit), list, animationName);
      if (!found.IsNull()) return found;
    }
  return TQelObjRef();
}
