// A text of the running scene's entities that does not depend on entity ids or type ids: each
// entity by its object's name, its z and the components it holds.
#pragma once

#include "ecs/entity_registry.h"
#include "ecs/logic_components.h"
#include "ecs/render_components.h"
#include "scene/scene.h"

#include <cstdio>
#include <string>

namespace runscene {

// Writes a running scene as text that can be compared between runs. DumpScene prints a line for
// the scene's entity and one for each direct child, taking names from EntityName and the component
// list from the function below, and ends with the scroll values if there are any. Components are
// asked for in a fixed order, so the text does not depend on how the registry stores them.
inline std::string DumpComponents(TEntityRegistry& r, EntityId e) {
  std::string out;
  const auto add = [&](bool has, const char* name) {
    if (has) out += std::string(" ") + name;
  };
  add(r.Has<EActive>(e), "EActive");
  add(r.Has<ERenderable>(e), "ERenderable");
  add(r.Has<EInteractable>(e), "EInteractable");
  add(r.Has<EInteractionArea>(e), "EInteractionArea");
  add(r.Has<EWalkPosition>(e), "EWalkPosition");
  add(r.Has<ESnoopField>(e), "ESnoopField");
  add(r.Has<EEvents>(e), "EEvents");
  add(r.Has<RSprite>(e), "RSprite");
  add(r.Has<RTransform>(e), "RTransform");
  add(r.Has<RTransforms>(e), "RTransforms");
  add(r.Has<RColor>(e), "RColor");
  add(r.Has<RAlphaField>(e), "RAlphaField");
  add(r.Has<RToDestAlpha>(e), "RToDestAlpha");
  add(r.Has<RScrollFactor>(e), "RScrollFactor");
  add(r.Has<RLightmapAffected>(e), "RLightmapAffected");
  add(r.Has<RAnimation>(e), "RAnimation");
  add(r.Has<RAnimations>(e), "RAnimations");
  add(r.Has<RSnoop>(e), "RSnoop");
  add(r.Has<RBrightness>(e), "RBrightness");
  add(r.Has<RSceneScroll>(e), "RSceneScroll");
  // For the pointer components only their presence is printed, since addresses differ from run to
  // run.
  add(r.Has<TGScene*>(e), "TGScene*");
  add(r.Has<TObject*>(e), "TObject*");
  add(r.Has<TQuenvalineObject*>(e), "TQuenvalineObject*");
  // Keeps the first four characters of a six-decimal text: 1 gives 1.00 and 0.999 gives 0.99, cut
  // and not rounded. A minus sign or a second digit before the point costs a decimal.
  if (const RColor* c = r.Get<RColor>(e)) out += " alpha=" + std::to_string(c->alpha).substr(0, 4);
  if (const EWalkPosition* w = r.Get<EWalkPosition>(e)) out += " walk=" + std::to_string(w->x) + "," + std::to_string(w->y);
  if (const RScrollFactor* f = r.Get<RScrollFactor>(e))
    out += " factor=" + std::to_string(f->x).substr(0, 4) + "," + std::to_string(f->y).substr(0, 4);
  return out;
}

// The scene and particle entities are recognised by id before any data object is looked up. A
// missing component and a null pointer both give a question mark.
inline std::string EntityName(TEntityRegistry& r, EntityId e, const TGScene& scene) {
  if (e == scene.GetEntity()) return "scene";
  if (e == scene.GetParticleEntity()) return "particles";
  TQuenvalineObject** object = r.Get<TQuenvalineObject*>(e);
  return object && *object ? (*object)->GetName().CStr() : "?";
}

inline std::string DumpScene(TGScene& scene) {
  TEntityRegistry& r = GetRegistry();
  char z[32];
  std::string out;
  const auto line = [&](EntityId e) {
    // Nine significant digits tell any two different floats apart, so even tiny differences in
    // depth show up. The entity must hold EParent, the scene's own one included, because the
    // result is used without a check.
    std::snprintf(z, sizeof z, "%.9g", static_cast<double>(r.Get<EParent>(e)->z));
    const EntityId parent = r.GetParent(e);
    out += EntityName(r, e, scene) + " parent=" + (parent == kNoEntity ? "none" : EntityName(r, parent, scene)) +
           " z=" + z + DumpComponents(r, e) + "\n";
  };
  line(scene.GetEntity());
  // Goes one level down only; entities below these children are not printed.
  for (EntityId child : r.GetChildren(scene.GetEntity())) line(child);
  if (const RSceneScroll* s = r.Get<RSceneScroll>(scene.GetEntity())) {
    out += "scroll " + std::to_string(s->scrollX) + "," + std::to_string(s->scrollY) + " view " +
           std::to_string(s->viewWidth) + "x" + std::to_string(s->viewHeight) + " area " + std::to_string(s->areaX) +
           "," + std::to_string(s->areaY) + "," + std::to_string(s->areaWidth) + "," + std::to_string(s->areaHeight) +
           " picture " + std::to_string(s->sceneWidth) + "x" + std::to_string(s->sceneHeight) +
           " edges " + std::to_string(s->scrollOnEdges) + "\n";
  }
  return out;
}

}  // namespace runscene
