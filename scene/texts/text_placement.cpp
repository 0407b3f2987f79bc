// Where a running text goes on the screen, and drawing its lines through the hooks or the font.
#include "scene/texts/text.h"

#include "assets/fonts/fontmanager.h"
#include "base/matrix.h"
#include "data/game/game_fields.h"
#include "ecs/entity_registry.h"
#include "ecs/render_components.h"
#include "scene/texts/text_host.h"

#include <cmath>

// A position hook that reports the text as placed ends the search. Without a hook, or when it
// declines, the text goes beside its speaker; a text without a speaker keeps the position it
// already has.
void TGText::ComputePosition() {
  const TString& hook = GetTextHandlerNames().position;
  if (!hook.empty()) {
    bool placed = false;
    TTextScripts* scripts = context_.scripts;
    // Asked again on every draw: the hook's placement is never remembered.
    if (scripts && scripts->CallPositionHook(hook, *this, placed) && placed) return;
  }
  if (speaker_) PlaceBesideSpeaker();
}

bool TGText::PlaceBesideSpeaker() {
  TTextGameControl* control = context_.control;
  TTextSpeakers* speakers = context_.speakers;
  TFontManager* fonts = context_.fonts;
  RSceneScroll scroll;
  // Returning before the flag is set leaves the text unplaced, so Draw() tries again on its next
  // call.
  if (!speakers || !fonts || !control || !control->GetSceneScroll(scroll)) return false;
  positionComputed_ = true;
  const TRect c = speakers->GetScaledFrameRect(speaker_);
  const int32_t cRight = c.x + c.width - 1;
  fonts->SelectFont(GetLink(fTextFont), true);
  TSize block;
  fonts->GetLinesSize(lines_, &block);
  const int32_t tw = block.width, th = block.height;
  // A background text is kept within the whole scene, any other text within the part the view
  // shows now.
  const TRect v = GetBool(fTextBackground)
                      ? TRect(0, 0, scroll.sceneWidth, scroll.sceneHeight)
                      : TRect(static_cast<int32_t>(scroll.scrollX), static_cast<int32_t>(scroll.scrollY),
                              scroll.viewWidth, scroll.viewHeight);
  const int32_t vRight = v.x + v.width - 1, vBottom = v.y + v.height - 1;
  int32_t tx, ty;
  // With room above, the text is centred over the speaker. A frame at (100, 200) that is 50 wide
  // and a text of 80 by 40 give tx = 100 + 25 - 40 = 85 and ty = 160.
  if (c.y >= th) {
    tx = c.x + (c.width >> 1) - (tw >> 1);
    ty = c.y - th;
  } else {
    ty = c.y;
    // Too near the top, the text goes to the side with more room. In a view from 0 to 799, a frame
    // from 700 to 749 has 700 on the left against 50 on the right, so a text 80 wide starts at
    // 620.
    tx = c.x - v.x > vRight - cRight ? c.x - tw : cRight;
  }
  const int32_t x = tx < v.x ? v.x : tx + tw - 1 > vRight ? vRight - tw : tx;
  const int32_t y = ty < v.y ? v.y : ty + th - 1 > vBottom ? vBottom - th : ty;
  // The stored x is the middle of the text, not its left edge: 85 becomes 125 for a text 80 wide.
  SetPoint(fTextPosition, TPoint(x + (tw >> 1), y), smChangedSilent);
  return true;
}

void TGText::Draw(const TMatrix3& transform, float alpha) {
  if (IsSuspended()) return;
  TTextGameControl* control = context_.control;
  TFontManager* fonts = context_.fonts;
  if (!fonts || !control) return;
  fonts->SelectFont(GetLink(fTextFont), true);
  TString text = GetString(fTextCurrentText);
  text.Replace(L"<br/>", L"\n");
  // The string only decides whether there is anything to draw; the drawing itself works from
  // lines_ and widths_.
  if (text.empty()) return;
  TTextSpeakers* speakers = speaker_ ? context_.speakers : nullptr;
  if (speakers) {
    const TQelObjRef scene = speakers->GetData(speaker_).GetLink(fCharacterScene);
    const TQelObjRef current = control->GetCurrentSceneData();
    // A speaker's text is drawn only while the speaker's scene is the current one.
    if (scene.IsNull() || current.IsNull() || !(scene.GetKey() == current.GetKey())) return;
    // A busy speaker is followed on each draw; otherwise the first successful placement stays.
    if (speakers->IsBusy(speaker_) || !positionComputed_) ComputePosition();
    // The placement selected the font again, but a hook may have chosen another.
    fonts->SelectFont(GetLink(fTextFont), true);
    const RColor* colour = context_.registry.Get<RColor>(speakers->GetEntity(speaker_));
    // The speaker's own alpha replaces the one passed in, so the text fades together with the
    // speaker.
    if (colour) alpha = colour->alpha;
  } else if (!speaker_) {
    ComputePosition();
    fonts->SelectFont(GetLink(fTextFont), true);
  }
  // Scaling works on this local copy. Written back, it would shrink or grow the position again on
  // every draw.
  TPoint position = GetPoint(fTextPosition);
  if (scaled_) {
    position.x = static_cast<int32_t>(std::trunc(static_cast<float>(position.x) * transform.m[0]));
    position.y = static_cast<int32_t>(std::trunc(static_cast<float>(position.y) * transform.m[0]));
  }
  const int32_t alignment = GetInt(fTextAlignment);
  bool handled = false;
  if (TTextScripts* scripts = context_.scripts) {
    scripts->CallRenderListeners(*this, lines_, widths_, position, alignment, alpha, handled);
    const TString& hook = GetTextHandlerNames().render;
    bool drawn = false;
    // The hook is called even when a listener has handled the text, and its answer then replaces
    // the listeners': if it reports false, the font still draws.
    if (!hook.empty() && scripts->CallRenderHook(hook, *this, lines_, widths_, position, alignment, alpha, drawn))
      handled = drawn;
  }
  if (handled) return;
  fonts->DrawLines(&transform, lines_, widths_, alignment, &position, !positionSetFromOutside_, scaled_, alpha);
}
