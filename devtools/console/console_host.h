// What the text console asks of the player: where it draws, the game it looks into, and the
// figures of the statistics overlay. The game's start-up provides it; tests provide their own.
#pragma once

#include "base/geometry.h"
#include "data/qelobjref.h"
#include "devtools/debugger/draw_canvas.h"
#include "devtools/debugger/statistics_overlay.h"

#include <vector>

class TQuenvaline;

/// The console's canvas: the overlay's drawing, and the atlas and animation pages.
class TConsoleCanvas : public TDrawCanvas {
public:
  virtual int GetAtlasPageCount() = 0;
  /// False, drawing nothing, for an index out of range or a page without texture; info gets
  /// the page's summary line. The page is drawn at 1 / zoom of its size.
  virtual bool DrawAtlasPage(int index, TPoint position, uint32_t colour, TString& info, TPoint mouse, float alpha,
                             float zoom) = 0;
  virtual int GetRunningAnimationCount() = 0;
  /// The running animation at that list position, with its description lines appended.
  virtual void DrawAnimationPreview(int index, TPoint position, uint32_t colour, float alpha,
                                    std::vector<TString>& lines) = 0;
};

class TConsoleHost {
public:
  virtual TConsoleCanvas& GetCanvas() = 0;
  /// Null before a game is loaded.
  virtual TQuenvaline* GetGameDb() = 0;
  virtual TQelObjRef GetCurrentSceneData() = 0;
  virtual TSize GetGameWindowSize() = 0;
  /// The cursor in game coordinates, as the game control last received it.
  virtual TPoint GetMousePosition() = 0;
  /// The developer keys stay off in a game played from its containers.
  virtual bool IsPackedGame() = 0;
  virtual TStatisticsFigures GatherStatistics() = 0;

protected:
  ~TConsoleHost() = default;
};
