// The component walk of scene objects and buttons.
#include "scene/component_walk.h"

#include "data/game/game_fields.h"
#include "ecs/entity_registry.h"
#include "ecs/logic_components.h"
#include "ecs/render_components.h"
#include "graphics/shader.h"
#include "scene/component_context.h"
#include "scene/component_description.h"
#include "scene/component_movie.h"
#include "scene/component_physics.h"
#include "scene/component_shader.h"
#include "scene/entity_owner.h"
#include "scene/scene_host.h"

namespace {

// Applies an owner's components to its entity, its data object and its members. LoadComponents
// sorts the components, reads each handled one into a description and passes it to the code for
// its kind, while a local walk state carries the start position, angle and body from entry to
// entry. The order matters: a transform has to precede the body that starts from it, and a body
// has to precede its shapes. Texts and behaviours are made while the owner is marked as the object
// under construction.
enum : int32_t { kTransform = 0, kText = 1, kParticles = 2, kShader = 7, kBehaviour = 8, kMovie = 9 };

// The values go two ways: into the data fields that the caller's table names, which lets one
// function serve different owners, and into the walk state, where a later body entry picks up
// position and angle.
void ApplyTransform(const TComponentFields& fields, TQuenvalineObject& data, const TComponentDescription& description,
                    TComponentWalkState& state) {
  state.startPosition = description.GetPoint("pos");
  state.startAngle = description.GetNumber("rot");
  data.SetPoint(fields.offset, state.startPosition, smChanged);
  data.SetPoint(fields.rotationCentre, TPoint(), smChanged);
  data.SetFloat(fields.rotation, state.startAngle, smChanged);
  data.SetFloat(fields.scale, description.GetNumber("sc"), smChanged);
}

void ShowText(TComponentOwner& owner, const TComponentDescription& description, const TQelObjList& links) {
  TComponentTexts* texts = owner.context.texts;
  if (!texts) return;
  // The guard has to live until ShowText returns, so that code called from there can find the
  // owner through GetObjectUnderConstruction.
  TObjectUnderConstruction constructing(owner.self);
  texts->ShowText(TQelObjRef(GetComponentLink(links, description.GetInt("tx"))), owner.data, description.GetInt("a"),
                  TQelObjRef(GetComponentLink(links, description.GetInt("ft"))), description.GetPoint("off"),
                  description.GetFlag("r"));
}

void AddParticles(const TComponentContext& context, EntityId entity, const TComponentDescription& description,
                  const TQelObjList& links) {
  const TQuenvalineObject* container = GetComponentLink(links, description.GetInt("pt"));
  if (!container) return;
  const TString settings = container->GetString(fParticleContainerSettings);
  if (settings.empty()) return;
  TEntityRegistry& registry = context.registry;
  // Earlier particles go only once a container with settings is found, so an entry without one
  // leaves them running. If creation then fails, the entity is left with no particles.
  registry.Remove<RParticles>(entity);
  TParticles* particles = context.runtime ? context.runtime->CreateParticleSystem(settings) : nullptr;
  if (!particles) return;
  registry.Emplace<RParticles>(entity, RParticles{particles});
  if (!registry.Has<ERenderable>(entity)) registry.Emplace<ERenderable>(entity);
}

void AddBehaviour(const TComponentFields& fields, TComponentOwner& owner, TQuenvalineObject& component) {
  TObjectUnderConstruction constructing(owner.self);
  // The test below has to follow this call, because it looks at what the entity holds once the
  // behaviour has been added.
  AddBehaviourComponent(owner.context, owner.data, &component, owner.entity, fields.base, owner.behaviours);
  // An object without a picture whose behaviour draws it would otherwise never be drawn.
  TEntityRegistry& registry = owner.context.registry;
  const EntityId entity = owner.entity;
  if (fields.base == kObjectBehaviour && registry.Has<RObjBehRender>(entity) && registry.Has<EActive>(entity) &&
      !registry.Has<ERenderable>(entity))
    registry.Emplace<ERenderable>(entity);
}

// A movie without a file ends the walk: false. A second movie replaces the first.
bool ShowMovie(const TComponentContext& context, EntityId entity, const TComponentDescription& description) {
  const TString path = description.GetText("m");
  if (path.empty()) return false;
  const TPoint offset = description.GetPoint("o");
  ShowEntityMovie(context.registry, context.movies, entity, path, description.GetFlag("a"),
                  description.GetFlag("l", true), static_cast<float>(offset.x), static_cast<float>(offset.y),
                  description.GetNumber("s"));
  return true;
}

}  // namespace

void LoadComponents(const TComponentFields& fields, TComponentOwner& owner) {
  TQuenvalineObject* data = owner.data.Get();
  if (!data) return;
  TComponentWalkState state;
  const std::vector<TQuenvalineObject*> components = SortComponentsByType(owner.data, fields.components);
  for (int32_t index = 0; index < static_cast<int32_t>(components.size()); ++index) {
    TQuenvalineObject& component = *components[index];
    const int32_t type = component.GetInt(fComponentType);
    // Bodies and shapes pass only when the owner's table takes physics. Type 101 with physics off
    // is skipped before its description is read, and so is type 50 for any owner; that leaves only
    // 100 to 102 for the default case of the switch.
    const bool physical = type == kComponentBody || (type >= kComponentBox && type <= kComponentEdgeChain);
    const bool known = type == kTransform || type == kText || type == kParticles || type == kShader ||
                       type == kBehaviour || type == kMovie;
    if (!known && !(physical && fields.physics)) continue;
    TComponentDescription description;
    if (!ReadComponentDescription(owner.data, component, index, description)) continue;
    // Only these three kinds look up link numbers from their description, so the link list is not
    // fetched for the others.
    const bool linking = type == kText || type == kParticles || type == kShader;
    const TQelObjList links = linking ? GetComponentLinks(component) : TQelObjList();
    switch (type) {
      case kTransform:
        ApplyTransform(fields, *data, description, state);
        break;
      case kText:
        ShowText(owner, description, links);
        break;
      case kParticles:
        AddParticles(owner.context, owner.entity, description, links);
        break;
      case kShader:
        AddComponentShader(owner.context.registry, owner.entity, description, links, owner.ownShader);
        break;
      case kBehaviour:
        // The behaviour gets the component itself, not the description. The description is still
        // read first, so a behaviour whose description cannot be read is not added.
        AddBehaviour(fields, owner, component);
        break;
      case kMovie:
        // This leaves the whole walk, not just the switch: entries sorted after the movie are not
        // applied, while those before it stay in effect.
        if (!ShowMovie(owner.context, owner.entity, description)) return;
        break;
      case kComponentBody:
        AddComponentBody(owner.context.registry, owner.entity, description, state);
        break;
      default:
        AddComponentShape(owner.data, type, description, state);
        break;
    }
  }
}
