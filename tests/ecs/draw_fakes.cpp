/*
 * Stands in for the drawing interfaces the draw pass calls, turning calls into text lines and,
 * when a renderer is set, into painted boxes. The handles the pass carries are really pointers to
 * fake records, cast back here to find a name, box and colour. Construction puts the one fake into
 * the draw slots of the services and destruction clears them, so the services must outlive it.
 * Drawing methods log before they paint, so anything the renderer adds to the same list comes
 * after the line that caused it.
 */
#include "tests/ecs/draw_fakes.h"

#include "base/tstring.h"
#include "data/quenvalineobject.h"
#include "ecs/ecs_services.h"
#include "ecs/render_components.h"
#include "graphics/renderer.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>

namespace {

// Valid only for a handle made from a TFakeShown, and never for null. The cast can't check either,
// and a movie handle has to go through Movie instead.
TFakeShown& Shown(const void* handle) { return *static_cast<TFakeShown*>(const_cast<void*>(handle)); }
TFakeMovie& Movie(const void* handle) { return *static_cast<TFakeMovie*>(const_cast<void*>(handle)); }

// A draw may come without a shader, so null is accepted here and printed as "none".
std::string NameOf(const TShader* shader) { return shader ? Shown(shader).name : "none"; }
std::string NameOf(const TQuenvalineObject* object) { return object ? object->GetName().CStr() : "none"; }

}  // namespace

TFakeDrawing::TFakeDrawing(TEcsServices& services) : services_(services) { Fill(this); }

// Empties the slots so that the services don't keep pointers to a destroyed fake.
TFakeDrawing::~TFakeDrawing() { Fill(nullptr); }

void TFakeDrawing::Fill(TFakeDrawing* fake) {
  // The slots have different interface types, so a generic lambda with a fold expression installs
  // the same pointer in each, converted to the base that slot takes. A null fake stays null
  // through the conversion, which is how the destructor clears them.
  const auto install = [fake](auto&... slots) { (slots.Install(fake), ...); };
  TEcsServices& s = services_;
  install(s.animationDrawing, s.sceneDrawing, s.textDrawing, s.particleDrawing, s.movieDrawing, s.scrollPaneDrawing,
          s.scriptDrawCalls, s.luaDrawCalls);
}

void TFakeDrawing::Log(const char* format, ...) {
  char line[256];
  va_list arguments;
  va_start(arguments, format);
  // Bounded by the buffer: a longer line is cut to 255 characters and still terminated.
  std::vsnprintf(line, sizeof line, format, arguments);
  va_end(arguments);
  calls.push_back(line);
}

void TFakeDrawing::Paint(const TRect& box, const RTransform* transform, uint32_t color, float alpha) {
  // Tests that compare only the call list set no renderer, and then nothing is painted.
  if (!renderer) return;
  TRect moved = box;
  if (transform) {
    // Only the translation is used; scale and rotation in the matrix don't affect the box. Halves
    // round away from zero, so 2.5 moves it by 3.
    moved.x += static_cast<int32_t>(std::lround(transform->matrix.m[6]));
    moved.y += static_cast<int32_t>(std::lround(transform->matrix.m[7]));
  }
  renderer->DrawBox(moved, color, alpha);
}

// Leaves no line in the call list, so a query that leads to no draw can't be seen there.
bool TFakeDrawing::IsDrawable(TGAnimation* animation) { return Shown(animation).drawable; }

void TFakeDrawing::Draw(TGAnimation* animation, const RTransform& transform, uint32_t tint, int32_t direction,
                        TShader* shader, float alpha) {
  // Kept as passed in, so a test can compare the exact numbers without parsing the line.
  lastTint = tint;
  lastDirection = direction;
  const TFakeShown& shown = Shown(animation);
  Log("animation %s tint %06x direction %d shader %s alpha %.2f at (%g,%g)", shown.name.c_str(), tint, direction,
      NameOf(shader).c_str(), alpha, transform.matrix.m[6], transform.matrix.m[7]);
  Paint(shown.box, &transform, tint, alpha);
}

void TFakeDrawing::SetPositionAndScale(TGAnimation* animation, TPoint position, float scale) {
  Log("animation %s position (%d,%d) scale %g", Shown(animation).name.c_str(), position.x, position.y, scale);
}

uint32_t TFakeDrawing::GetLightmapColor(TGScene* scene, TQuenvalineObject* object, TPoint position) {
  Log("light map of %s for %s at (%d,%d)", Shown(scene).name.c_str(), NameOf(object).c_str(), position.x, position.y);
  return lightmapColor;
}

void TFakeDrawing::DrawSavegamePictures(TGScene* scene) {
  Log("savegame pictures of %s", Shown(scene).name.c_str());
  // The box is already in target coordinates, hence no transform.
  Paint(savegamePictures.box, nullptr, savegamePictures.color, 1.0f);
}

void TFakeDrawing::DrawSavegameNames(TGScene* scene) {
  Log("savegame names of %s", Shown(scene).name.c_str());
  Paint(savegameNames.box, nullptr, savegameNames.color, 1.0f);
}

int32_t TFakeDrawing::GetDrawDirection(TGCharacter* character) {
  Log("draw direction of %s", Shown(character).name.c_str());
  return characterDirection;
}

void TFakeDrawing::Draw(TGText* text, const RTransform& transform, float alpha) {
  const TFakeShown& shown = Shown(text);
  Log("text %s alpha %.2f at (%g,%g)", shown.name.c_str(), alpha, transform.matrix.m[6], transform.matrix.m[7]);
  Paint(shown.box, &transform, shown.color, alpha);
}

void TFakeDrawing::Draw(TParticles* particles, const RTransform& transform, float alpha) {
  const TFakeShown& shown = Shown(particles);
  Log("particles %s alpha %.2f at (%g,%g)", shown.name.c_str(), alpha, transform.matrix.m[6], transform.matrix.m[7]);
  Paint(shown.box, &transform, shown.color, alpha);
}

int32_t TFakeDrawing::GetWidth(TMovie* movie) { return Movie(movie).width; }

int32_t TFakeDrawing::GetHeight(TMovie* movie) { return Movie(movie).height; }

bool TFakeDrawing::Draw(TMovie* movie, float x, float y, float width, float height) {
  TFakeMovie& shown = Movie(movie);
  // Tests the count before lowering it: with one frame the first call plays and the second reports
  // the end. Later calls go further below zero and still report the end.
  const bool playing = shown.frames-- > 0;
  Log("movie %s into (%g,%g) %gx%g: %s", shown.name.c_str(), x, y, width, height, playing ? "playing" : "ended");
  if (playing && renderer) renderer->FillRectF(x, y, width, height, shown.color, 1.0f);
  return playing;
}

void TFakeDrawing::TakeEndCallbacks(TMovie* movie, TScriptObject*& callback, int32_t& luaReference) {
  TFakeMovie& shown = Movie(movie);
  // The callback handle is the movie record itself in disguise, which is why CallGuarded and
  // Release look it up with Movie.
  callback = shown.scriptCallback ? reinterpret_cast<TScriptObject*>(&shown) : nullptr;
  luaReference = shown.luaReference;
  // Taking hands the callbacks over: both are cleared, so a second call gets null and -1 and
  // nothing can run twice.
  shown.scriptCallback = false;
  shown.luaReference = -1;
}

void TFakeDrawing::Draw(TextScrollPane* pane) {
  const TFakeShown& shown = Shown(pane);
  Log("scroll pane %s", shown.name.c_str());
  Paint(shown.box, nullptr, shown.color, 1.0f);
}

void TFakeDrawing::RenderBehaviours(TObject* object) { Log("behaviours of %s render", Shown(object).name.c_str()); }

void TFakeDrawing::CallGuarded(TScriptObject* callback) {
  TFakeMovie& movie = Movie(callback);
  Log("script callback of %s", movie.name.c_str());
  // Runs after the line is logged, so whatever the hook causes, such as a destroyed entity, is
  // listed behind it.
  if (movie.onEnd) movie.onEnd();
}

void TFakeDrawing::Release(TScriptObject* callback) { Log("script callback of %s released", Movie(callback).name.c_str()); }

void TFakeDrawing::CallShaderCallback(TShader* shader, TQuenvalineObject* object) {
  Log("shader callback %s with %s", NameOf(shader).c_str(), NameOf(object).c_str());
}

void TFakeDrawing::RunReference(int32_t reference) { Log("Lua reference %d run", reference); }

void TFakeDrawing::FreeReference(int32_t reference) { Log("Lua reference %d freed", reference); }
