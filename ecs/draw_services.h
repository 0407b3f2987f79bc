// What the entity draw pass calls of the subsystems that own what an entity shows. Each owner
// fills its own slot of the registry's services (ecs/ecs_services.h); while a slot is empty,
// that part of an entity is not drawn (logged once).
#pragma once

#include "base/geometry.h"

#include <cstdint>

class TGAnimation;
class TGCharacter;
class TGScene;
class TGText;
class TMovie;
class TObject;
class TParticles;
class TQuenvalineObject;
class TScriptObject;
class TShader;
class TextScrollPane;
struct RTransform;

/// Running animations; the animations install it.
class TAnimationDrawing {
public:
  /// True when the animation has something to show now: a frame picture, a model or a skeleton.
  virtual bool IsDrawable(TGAnimation* animation) = 0;
  /// The current frame with the entity's transform; tint packed 0xBBGGRR, direction -1 for
  /// none, shader null for the built-in one, alpha 0..1.
  virtual void Draw(TGAnimation* animation, const RTransform& transform, uint32_t tint, int32_t direction,
                    TShader* shader, float alpha) = 0;
  /// Writes the animation's position; a scale of -1 leaves its scale as it is.
  virtual void SetPositionAndScale(TGAnimation* animation, TPoint position, float scale) = 0;

protected:
  ~TAnimationDrawing() = default;
};

/// The running scene and its characters; the scene installs it.
class TSceneDrawing {
public:
  /// The packed light-map colour at a position in scene pixels, times the scene's brightness;
  /// object may be null.
  virtual uint32_t GetLightmapColor(TGScene* scene, TQuenvalineObject* object, TPoint position) = 0;
  /// Over the background, under the children: the light-map transition step and, on menu
  /// scenes, the savegame pictures.
  virtual void DrawSavegamePictures(TGScene* scene) = 0;
  /// After all children: the names of the shown savegame slots.
  virtual void DrawSavegameNames(TGScene* scene) = 0;
  /// The direction the character is drawn with (it differs from its field while it turns).
  virtual int32_t GetDrawDirection(TGCharacter* character) = 0;

protected:
  ~TSceneDrawing() = default;
};

/// Shown texts; the texts install it.
class TTextDrawing {
public:
  /// The text's lines with the entity's transform, which places and transforms them both.
  virtual void Draw(TGText* text, const RTransform& transform, float alpha) = 0;

protected:
  ~TTextDrawing() = default;
};

/// Particle systems; the particles install it.
class TParticleDrawing {
public:
  virtual void Draw(TParticles* particles, const RTransform& transform, float alpha) = 0;

protected:
  ~TParticleDrawing() = default;
};

/// Movies; the movie player installs it.
class TMovieDrawing {
public:
  /// Video size in pixels; 0 when no movie is open.
  virtual int32_t GetWidth(TMovie* movie) = 0;
  virtual int32_t GetHeight(TMovie* movie) = 0;
  /// The current video frame into the rectangle; false once the movie has ended (it is then
  /// closed, not yet deleted).
  virtual bool Draw(TMovie* movie, float x, float y, float width, float height) = 0;
  /// Takes the end callbacks out of the movie, leaving none behind: the script callback (null
  /// for none; the caller releases it) and the Lua function reference (-1 for none; the caller
  /// frees it).
  virtual void TakeEndCallbacks(TMovie* movie, TScriptObject*& callback, int32_t& luaReference) = 0;

protected:
  ~TMovieDrawing() = default;
};

/// Text scroll panes; their owner installs it.
class TScrollPaneDrawing {
public:
  /// Clipped to the pane's area: its text blocks from the scroll offset, then its scroll bar.
  virtual void Draw(TextScrollPane* pane) = 0;

protected:
  ~TScrollPaneDrawing() = default;
};

/// The engine's script language; it installs it.
class TScriptDrawCalls {
public:
  /// The Render hook of each script behaviour attached to the object, in list order.
  virtual void RenderBehaviours(TObject* object) = 0;
  /// Calls the callback's script function inside the script-error guard: a run-time error
  /// unwinds back to here and the draw goes on.
  virtual void CallGuarded(TScriptObject* callback) = 0;
  /// Releases one reference of the callback.
  virtual void Release(TScriptObject* callback) = 0;

protected:
  ~TScriptDrawCalls() = default;
};

/// The Lua state; the Lua interface installs it.
class TLuaDrawCalls {
public:
  /// When the shader is valid and names a callback function, calls that function with the
  /// object.
  virtual void CallShaderCallback(TShader* shader, TQuenvalineObject* object) = 0;
  /// Calls the function held under a registry reference with no arguments; an error is logged.
  virtual void RunReference(int32_t reference) = 0;
  /// Frees a registry reference.
  virtual void FreeReference(int32_t reference) = 0;

protected:
  ~TLuaDrawCalls() = default;
};
