#include "ecs/draw_pass.h"

#include "assets/pictures/pictureio.h"
#include "data/game/game_fields.h"
#include "data/game/game_tables.h"
#include "data/quenvalineobject.h"
#include "ecs/draw_services.h"
#include "ecs/entity_registry.h"
#include "ecs/logic_components.h"
#include "ecs/render_components.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

/// What the walk reads once per call.
struct TDrawContext {
  TEntityRegistry& registry;
  EntityId root;
  float brightness;  // 0..255 for factors 0..1
  TGScene* scene;
};

/// A copy of the component, or its empty value (a null pointer) when the entity lacks it.
template <class T>
T ValueOf(TEntityRegistry& registry, EntityId entity) {
  const T* component = registry.Get<T>(entity);
  return component ? *component : T{};
}

// Truncated toward zero; a brightness above 1 saturates, and a factor that is not a number is 0.
uint32_t PackChannel(float value) {
  if (!(value > 0.0f)) return 0;
  return value < 255.0f ? static_cast<uint32_t>(value) : 255u;
}

// c0 is the first channel, the way the tint fields fill it, so a tint survives the round trip.
uint32_t PackTint(float brightness, const RColor& color) {
  return PackChannel(brightness * color.c0) | PackChannel(brightness * color.c1) << 8 |
         PackChannel(brightness * color.c2) << 16;
}

int32_t DrawDirection(TEntityRegistry& registry, EntityId entity, const TQuenvalineObject* object) {
  if (!object) return 0;
  switch (object->GetKey().tableId) {
    case eCharacters: {
      TGCharacter* character = ValueOf<TGCharacter*>(registry, entity);
      TSceneDrawing* scenes = character ? registry.GetServices().sceneDrawing.Get() : nullptr;
      return scenes ? scenes->GetDrawDirection(character) : 0;
    }
    case eObjects:
      return object->GetInt(fObjectDirection);
    default:
      return 0;
  }
}

// A character whose tint has a clear top byte is drawn in it; everything else takes the
// light map's colour at its walk position.
uint32_t LightmapTint(const TDrawContext& context, EntityId entity, TQuenvalineObject* object, uint32_t tint) {
  if (object && object->GetKey().tableId == eCharacters) {
    const uint32_t characterTint = static_cast<uint32_t>(object->GetInt(fCharacterTint));
    if ((characterTint & 0xFF000000u) == 0) return characterTint;
  }
  TSceneDrawing* scenes = context.scene ? context.registry.GetServices().sceneDrawing.Get() : nullptr;
  if (!scenes) return tint;
  const EWalkPosition* walk = context.registry.Get<EWalkPosition>(entity);
  const TPoint position = walk ? TPoint(walk->x, walk->y) : TPoint();
  return scenes->GetLightmapColor(context.scene, object, position) & 0xFFFFFFu;
}

void DrawPicture(TEntityRegistry& registry, EntityId entity, const RTransform& transform, uint32_t tint,
                 int32_t direction, TShader* shader, float alpha) {
  if (TGAnimation* animation = ValueOf<RAnimation>(registry, entity).animation) {
    TAnimationDrawing* animations = registry.GetServices().animationDrawing.Get();
    if (animations && animations->IsDrawable(animation)) {
      animations->Draw(animation, transform, tint, direction, shader, alpha);
      return;
    }
  }
  // Every RSprite shows a picture that loads and draws itself.
  if (TSprite* picture = ValueOf<RSprite>(registry, entity).sprite)
    static_cast<TPictureIO*>(picture)->Draw(transform.matrix, tint, shader, alpha, 1.0f);
}

void DrawAnimationList(TEntityRegistry& registry, EntityId entity, const RTransform& transform, uint32_t tint,
                       TShader* shader, float alpha) {
  const std::vector<TGAnimation*>* list = ValueOf<RAnimations>(registry, entity).animations;
  TAnimationDrawing* animations = list ? registry.GetServices().animationDrawing.Get() : nullptr;
  if (!animations) return;
  // A drawn animation may end and take itself out of the list.
  for (size_t i = 0; i < list->size(); ++i)
    if (TGAnimation* animation = (*list)[i]) animations->Draw(animation, transform, tint, -1, shader, alpha);
}

// The callbacks run before the movie goes, script first, then Lua; each is released after.
void EndMovie(TEntityRegistry& registry, EntityId entity, TMovie* movie, TMovieDrawing& movies) {
  TScriptObject* callback = nullptr;
  int32_t reference = -1;
  movies.TakeEndCallbacks(movie, callback, reference);
  TScriptDrawCalls* scripts = callback ? registry.GetServices().scriptDrawCalls.Get() : nullptr;
  TLuaDrawCalls* lua = reference != -1 ? registry.GetServices().luaDrawCalls.Get() : nullptr;
  if (scripts) scripts->CallGuarded(callback);
  if (lua) lua->RunReference(reference);
  if (scripts) scripts->Release(callback);
  if (lua) lua->FreeReference(reference);
  // The callbacks may have removed the movie or the entity, or shown another movie on it.
  const RMovie* shown = registry.Get<RMovie>(entity);
  if (shown && shown->movie == movie) registry.Remove<RMovie>(entity);
}

void DrawMovie(TEntityRegistry& registry, EntityId entity, const RTransform& transform) {
  const RMovie* component = registry.Get<RMovie>(entity);
  TMovieDrawing* movies = component && component->movie ? registry.GetServices().movieDrawing.Get() : nullptr;
  if (!movies) return;
  const RMovie shown = *component;
  const TMatrix3& m = transform.matrix;
  const TVector3 position = m.Transform(TVector3{shown.x, shown.y, 1.0f});
  const float width = static_cast<float>(movies->GetWidth(shown.movie)) * m.m[0] * shown.scale;
  const float height = static_cast<float>(movies->GetHeight(shown.movie)) * m.m[4] * shown.scale;
  if (!movies->Draw(shown.movie, position.x, position.y, width, height)) EndMovie(registry, entity, shown.movie, *movies);
}

void DrawEntity(const TDrawContext& context, EntityId entity) {
  TEntityRegistry& registry = context.registry;
  TQuenvalineObject* object = ValueOf<TQuenvalineObject*>(registry, entity);
  TShader* shader = ValueOf<TShader*>(registry, entity);
  if (shader && object) {
    if (TLuaDrawCalls* lua = registry.GetServices().luaDrawCalls.Get()) lua->CallShaderCallback(shader, object);
  }
  if (!registry.Has<EActive>(entity)) return;
  if (registry.Has<RObjBehRender>(entity)) {
    TObject* owner = ValueOf<TObject*>(registry, entity);
    TScriptDrawCalls* scripts = owner ? registry.GetServices().scriptDrawCalls.Get() : nullptr;
    if (scripts) scripts->RenderBehaviours(owner);
  }

  // Copies: the draws below call out into code that may add components and move the pools.
  const RColor* colour = registry.Get<RColor>(entity);
  const RColor color = colour ? *colour : RColor{};
  const int32_t direction = DrawDirection(registry, entity, object);
  uint32_t tint = PackTint(context.brightness, color);
  if (registry.Has<RLightmapAffected>(entity)) tint = LightmapTint(context, entity, object, tint);
  const RTransform* placed = registry.Get<RTransform>(entity);
  const RTransform transform = placed ? *placed : RTransform{};
  const float alpha = color.alpha;

  DrawPicture(registry, entity, transform, tint, direction, shader, alpha);
  DrawAnimationList(registry, entity, transform, tint, shader, alpha);
  if (TGText* text = ValueOf<RText>(registry, entity).text) {
    if (TTextDrawing* texts = registry.GetServices().textDrawing.Get()) texts->Draw(text, transform, alpha);
  }
  if (TParticles* particles = ValueOf<RParticles>(registry, entity).particles) {
    if (TParticleDrawing* drawing = registry.GetServices().particleDrawing.Get()) drawing->Draw(particles, transform, alpha);
  }
  DrawMovie(registry, entity, transform);
  if (TextScrollPane* pane = ValueOf<TextScrollPane*>(registry, entity)) {
    if (TScrollPaneDrawing* panes = registry.GetServices().scrollPaneDrawing.Get()) panes->Draw(pane);
  }
  if (context.scene && entity == context.root) {
    if (TSceneDrawing* scenes = registry.GetServices().sceneDrawing.Get()) scenes->DrawSavegamePictures(context.scene);
  }
}

}  // namespace

void DrawEntities(TEntityRegistry& registry, EntityId root) {
  const RBrightness* brightness = registry.Get<RBrightness>(root);
  const TDrawContext context{registry, root, brightness ? brightness->factor * 255.0f : 255.0f,
                             ValueOf<TGScene*>(registry, root)};
  TStorage<EParent>& parents = registry.GetStorage<EParent>();
  TStorage<ERenderable>& renderables = registry.GetStorage<ERenderable>();
  // From the end: ascending draw order. Callbacks may add entities (appended, so not met again)
  // or remove some, so the position is checked against the pool's size every time.
  uint32_t position = parents.Size();
  while ((position = std::min(position, parents.Size())) > 0) {
    --position;
    const EntityId entity = parents.At(position);
    if ((entity == root || parents.ValueAt(position).parent == root) && renderables.Contains(entity))
      DrawEntity(context, entity);
  }
  if (context.scene) {
    if (TSceneDrawing* scenes = registry.GetServices().sceneDrawing.Get()) scenes->DrawSavegameNames(context.scene);
  }
}

void DrawSnoopAnimations(TEntityRegistry& registry) {
  TStorage<RSnoop>& snoops = registry.GetStorage<RSnoop>();
  TAnimationDrawing* animations = nullptr;
  uint32_t position = snoops.Size();
  while ((position = std::min(position, snoops.Size())) > 0) {
    --position;
    const EntityId entity = snoops.At(position);
    const RSnoop snoop = snoops.ValueAt(position);
    if (!snoop.animation || !registry.Has<EActive>(entity)) continue;
    if (!animations && !(animations = registry.GetServices().animationDrawing.Get())) return;
    const RTransform* placed = registry.Get<RTransform>(entity);
    animations->SetPositionAndScale(snoop.animation, TPoint(snoop.x, snoop.y), -1.0f);
    animations->Draw(snoop.animation, placed ? *placed : RTransform{}, 0xFFFFFFu, -1, nullptr, snoop.alpha);
  }
}
