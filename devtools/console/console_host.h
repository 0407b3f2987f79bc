// What the text console asks of the player: where it draws, the game it looks into, and the
// figures of the statistics overlay. The game's start-up provides it; tests provide their own.
#pragma once

#include "base/geometry.h"
#include "data/qelobjref.h"
#include "devtools/debugger/draw_canvas.h"
#include "devtools/debugger/statistics_overlay.h"
#include "ecs/entity_id.h"

#include <vector>

class TActionGameControl;
class TGAnimation;
class TRunningAnimations;
class TGWaySystem;
class TQuenvaline;
class TSoundInterface;

/// The console's canvas: the overlay's drawing, and the atlas and animation pages.
class TConsoleCanvas : public TDrawCanvas {
public:
  virtual int GetAtlasPageCount() = 0;
  /// False, drawing nothing, for an index out of range or a page without texture; info gets
  /// the page's summary line. The page is drawn at 1 / zoom of its size.
  virtual bool DrawAtlasPage(int index, TPoint position, uint32_t colour, TString& info, TPoint mouse, float alpha,
                             float zoom) = 0;
  /// The fonts the console may choose from.
  virtual int GetFontCount() = 0;
  /// Every line wider than maxWidth in the current font becomes the lines it breaks into.
  virtual void BreakLines(std::vector<TString>& lines, int maxWidth) = 0;
  virtual void DrawTriangle(TPoint a, TPoint b, TPoint c, uint32_t colour, float alpha) = 0;
  /// A closed, anti-aliased outline 5 pixels wide.
  virtual void DrawPolygonOutline(const std::vector<TPoint>& points, uint32_t colour, float alpha) = 0;
  /// Everything drawn later moves by the offset, in pixels.
  virtual void SetViewOffset(TFloatPoint offset) = 0;
  virtual TFloatPoint GetViewOffset() = 0;
  virtual int GetRunningAnimationCount() = 0;
  /// The running animation at that list position, with its description lines appended.
  virtual void DrawAnimationPreview(int index, TPoint position, uint32_t colour, float alpha,
                                    std::vector<TString>& lines) = 0;
};

/// What the way-system overlay shows of a character of the current scene.
struct TOverlayCharacter {
  TPoint position;
  TPoint destination;
  /// Not owned; null for none.
  const TGWaySystem* waySystem = nullptr;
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

  // What the commands change and list. The defaults stand for a player without a game.
  /// The running game as its actions drive it; null before one runs.
  virtual TActionGameControl* GetGameControl() { return nullptr; }
  /// A bookmark or a savegame; false when none was loaded or written.
  virtual bool LoadSavegame(bool /*bookmark*/, int /*number*/) { return false; }
  virtual bool SaveSavegame(bool /*bookmark*/, int /*number*/) { return false; }
  /// The screen the output lines are broken to.
  virtual TSize GetScreenSize() { return GetGameWindowSize(); }
  /// The file the log writes; empty without one.
  virtual TString GetLogFilePath() { return TString(); }
  virtual TSoundInterface* GetSoundInterface() { return nullptr; }

  // What the debug overlays show.
  /// kNoEntity without a scene.
  virtual EntityId GetCurrentSceneEntity() { return kNoEntity; }
  /// The characters of the current scene, in the scene's order.
  virtual std::vector<TOverlayCharacter> GetSceneCharacters() { return {}; }

protected:
  ~TConsoleHost() = default;
};

/// The running game's animations in start order; none before a game runs.
const std::vector<TGAnimation*>& ListAnimations(TRunningAnimations* animations);
