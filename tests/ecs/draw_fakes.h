// Fakes of what the draw pass calls through its interfaces. Each call is written as a line;
// what shows something also paints its box through the renderer, when one is given, in the
// tint and alpha it was handed, moved by the transform's translation.
#pragma once

#include "base/geometry.h"
#include "ecs/draw_services.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class TRenderer;
struct TEcsServices;

/// Stands for an animation, text, particle system, scroll pane, shader, behaviour owner, scene
/// or character: the pass only hands the pointer on.
struct TFakeShown {
  std::string name;
  TRect box;
  bool drawable = true;
  uint32_t color = 0xFFFFFF;  // for what draws without a tint
};

struct TFakeMovie {
  std::string name;
  int32_t width = 0;
  int32_t height = 0;
  int32_t frames = 1;  // Draw is true this many times
  bool scriptCallback = false;
  int32_t luaReference = -1;
  uint32_t color = 0xFFFFFF;
  /// Run inside the script callback.
  std::function<void()> onEnd;
};

template <class T>
T* Handle(TFakeShown& shown) {
  return reinterpret_cast<T*>(&shown);
}
inline TMovie* Handle(TFakeMovie& movie) { return reinterpret_cast<TMovie*>(&movie); }

class TFakeDrawing final : public TAnimationDrawing,
                           public TSceneDrawing,
                           public TTextDrawing,
                           public TParticleDrawing,
                           public TMovieDrawing,
                           public TScrollPaneDrawing,
                           public TScriptDrawCalls,
                           public TLuaDrawCalls {
public:
  /// Installs itself in every draw slot of the services; the destructor empties them.
  explicit TFakeDrawing(TEcsServices& services);
  ~TFakeDrawing();
  TFakeDrawing(const TFakeDrawing&) = delete;
  TFakeDrawing& operator=(const TFakeDrawing&) = delete;

  std::vector<std::string> calls;
  /// Where boxes are painted; none without it.
  TRenderer* renderer = nullptr;
  /// Packed as the scene gives it, with its alpha byte.
  uint32_t lightmapColor = 0xFF40C080;
  int32_t characterDirection = 5;
  /// The tint and direction of the last animation draw.
  uint32_t lastTint = 0;
  int32_t lastDirection = 0;
  /// What the scene paints for its savegame pictures and names.
  TFakeShown savegamePictures{"savegame pictures", TRect(), true, 0x000080};
  TFakeShown savegameNames{"savegame names", TRect(), true, 0x800000};

  bool IsDrawable(TGAnimation* animation) override;
  void Draw(TGAnimation* animation, const RTransform& transform, uint32_t tint, int32_t direction, TShader* shader,
            float alpha) override;
  void SetPositionAndScale(TGAnimation* animation, TPoint position, float scale) override;
  uint32_t GetLightmapColor(TGScene* scene, TQuenvalineObject* object, TPoint position) override;
  void DrawSavegamePictures(TGScene* scene) override;
  void DrawSavegameNames(TGScene* scene) override;
  int32_t GetDrawDirection(TGCharacter* character) override;
  void Draw(TGText* text, const RTransform& transform, float alpha) override;
  void Draw(TParticles* particles, const RTransform& transform, float alpha) override;
  int32_t GetWidth(TMovie* movie) override;
  int32_t GetHeight(TMovie* movie) override;
  bool Draw(TMovie* movie, float x, float y, float width, float height) override;
  void TakeEndCallbacks(TMovie* movie, TScriptObject*& callback, int32_t& luaReference) override;
  void Draw(TextScrollPane* pane) override;
  void RenderBehaviours(TObject* object) override;
  void CallGuarded(TScriptObject* callback) override;
  void Release(TScriptObject* callback) override;
  void CallShaderCallback(TShader* shader, TQuenvalineObject* object) override;
  void RunReference(int32_t reference) override;
  void FreeReference(int32_t reference) override;

private:
  /// Every draw slot of the services gets the fake, or null.
  void Fill(TFakeDrawing* fake);
  void Log(const char* format, ...);
  /// The box moved by the transform's translation, painted when there is a renderer.
  void Paint(const TRect& box, const RTransform* transform, uint32_t color, float alpha);

  TEcsServices& services_;
};
