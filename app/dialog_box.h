// TDialogChoiceBox: the choices of the open dialog, their hover and scrolling, and the pick that
// becomes the game's dialog action.
#pragma once

#include "app/dialog_box_sprites.h"
#include "base/clock.h"
#include "base/geometry.h"
#include "base/tstring.h"
#include "data/qelobjlist.h"
#include "data/qelobjref.h"

#include <vector>

class TGameControl;

class TDialogChoiceBox {
public:
  explicit TDialogChoiceBox(TGameControl& control) : control_(control) {}
  TDialogChoiceBox(const TDialogChoiceBox&) = delete;
  TDialogChoiceBox& operator=(const TDialogChoiceBox&) = delete;

  /// Opens the box on the dialog's shown choices; a null dialog leaves it empty.
  void Fill(const TQelObjRef& dialog);
  void Clear();
  /// A dialog is open while this is not null.
  const TQelObjRef& GetDialog() const { return dialog_; }

  void UpdateHover(TPoint position);
  /// Scrolls by a line over a hovered arrow, else picks the hovered choice.
  void OnClick();
  /// Kind 12 wheel up, 13 wheel down; steps closer than 10 ms are dropped.
  void OnWheel(int kind);
  void Draw();

  bool HasHoveredEntry() const { return hovered_ != -1; }
  int GetHoveredEntry() const { return hovered_; }
  void UpdateScrollFlags();
  bool CanScrollUp() const { return canScrollUp_; }
  bool CanScrollDown() const { return canScrollDown_; }

  const std::vector<TString>& GetLines() const { return lines_; }
  const std::vector<TRect>& GetLineRects() const { return rects_; }
  const std::vector<int>& GetLineOwners() const { return owners_; }
  const TQelObjList& GetShownChoices() const { return choices_; }
  const TRect& GetArea() const { return area_; }

private:
  bool IsInView(const TRect& rect) const;
  void ScrollBy(int dy);
  void Pick(int choice);

  TGameControl& control_;
  TQelObjRef dialog_;
  std::vector<TString> lines_;
  std::vector<TRect> rects_;
  std::vector<int> owners_;
  TQelObjList choices_;
  int hovered_ = -1;
  bool canScrollUp_ = false;
  bool canScrollDown_ = false;
  bool upHovered_ = false;
  bool downHovered_ = false;
  TQelObjRef activeFont_;
  TQelObjRef inactiveFont_;
  TQelObjRef character_;
  TStopWatch wheelWatch_;
  TRect area_;
  TDialogBoxSprites sprites_;
  int scrollOffset_ = 0;
  int verticalSpace_ = 0;
};

/// The character a dialog belongs to: the first of its ancestors in the characters table.
TQelObjRef GetDialogOwner(const TQelObjRef& dialog);
/// Whether a dialog part's condition or value lets it be shown, leaving its availability aside.
bool IsDialogPartShown(const TQelObjRef& part);
