// A running scene whose objects carry components, with fakes behind the services the walk
// calls: texts, particle systems, the shader back end and script behaviours.
#pragma once

#include "data/game/game_fields.h"
#include "ecs/entity_systems.h"
#include "ecs/logic_components.h"
#include "ecs/physics_system.h"
#include "ecs/render_components.h"
#include "graphics/gles/glsubsystem.h"
#include "graphics/shader.h"
#include "scene/component_walk.h"
#include "tests/scene/scene_dump.h"
#include "tests/scene/scene_fixture.h"

#include <map>
#include <string>
#include <vector>

namespace components {

/// Remembers the floats set on it; loads whatever it is given.
class TRecordingShader final : public TShader {
public:
  bool LoadFromContainer(const char*) override { return true; }
  bool LoadFromBinary(const std::string&, const char*) override { return true; }
  void Use() override {}
  void BindTextures() override {}
  bool IsValid() override { return true; }
  void SetUniformIntAt(int, int) override {}
  void SetInt(const char*, int) override {}
  // Only the last value set under each name is kept, so a test that changes a float twice can
  // check just the second one.
  void SetFloat(const char* name, float value) override { floats[name] = value; }
  void SetVec2(const char*, float, float) override {}
  void SetVec3(const char*, float, float, float) override {}
  void SetVec4(const char*, float, float, float, float) override {}
  void SetVec2v(const char*, const float*) override {}
  void SetVec3v(const char*, const float*) override {}
  void SetVec4v(const char*, const float*) override {}
  void SetMat3(const char*, const float*) override {}
  void SetMatrix3(const char*, const float*) override {}
  void SetMat4(const char*, const float*) override {}
  void SetMat4Array(const char*, int, const float*) override {}
  void SetMatrix4(const char*, const float*) override {}
  void SetTexture(const char*, const char*) override {}
  void SetTextureFramebuffer(const char*, TFramebuffer*) override {}
  void SetTextureAddressing(const char*, int, float, float, float, float) override {}
  // Minus one is what OpenGL itself answers for a name that a program does not use.
  int GetUniformLocation(const char*) override { return -1; }
  int GetAttributeLocation(const char*) override { return -1; }

  // Keyed by the uniform's name; a name that is absent was never set through SetFloat.
  std::map<std::string, float> floats;
};

/// The OpenGL ES back end without a context: it only makes recording shaders.
class TShaderBackEnd final : public TGraphicsSubSystemGL {
public:
  TShaderBackEnd() : TGraphicsSubSystemGL(nullptr) {}
  // The back end keeps no pointer to the shader, so the caller holds the only one.
  TShader* CreateShader() override { return new TRecordingShader; }
};

// Writes each ShowText call down as one line, so that a test can compare what was asked for, in
// order, without a font or a screen. A text Hello on Sign with alignment 4, no font and offset
// 3,-2, scaled, gives "Hello on Sign a=4 font=- off=3,-2 scaled".
struct FakeTexts : TComponentTexts {
  void ShowText(const TQelObjRef& text, const TQelObjRef& owner, int32_t alignment, const TQelObjRef& font,
                const TPoint& offset, bool scaled) override {
    // Text and font may be null and are then written as "-"; the owner is expected to be there.
    shown.push_back(std::string(text.IsNull() ? "-" : text.GetName().CStr()) + " on " + owner.GetName().CStr() +
                    " a=" + std::to_string(alignment) + " font=" + (font.IsNull() ? "-" : font.GetName().CStr()) +
                    " off=" + std::to_string(offset.x) + "," + std::to_string(offset.y) + (scaled ? " scaled" : ""));
  }
  std::vector<std::string> shown;
};

/// Particle systems are numbered handles; the settings they were made from are kept.
struct ParticleRuntime : runscene::FakeRuntime {
  // The handle is 64 times the number of systems made so far: the first is 64, the second 128. It
  // is therefore never null and differs for each system, but it points at nothing and must not be
  // dereferenced.
  TParticles* CreateParticleSystem(const TString& settings) override {
    made.push_back(ToUTF8(settings));
    return reinterpret_cast<TParticles*>(static_cast<uintptr_t>(64 * made.size()));
  }
  // The settings of a handle stand at index handle / 64 - 1.
  std::vector<std::string> made;
};

class ComponentFixture : public runscene::RunningSceneFixture {
protected:
  // The context holds plain pointers to this fixture's members, so they must be set before a scene
  // starts and stay valid until it has gone. The scene's object list is emptied so that a test
  // starts from the objects it adds itself.
  ComponentFixture() {
    InitEntitySystems(registry, GetPhysicsSystem());
    ResetPhysicsSystem();
    components.runtime = &particles;
    components.texts = &texts;
    gGraphicsSubSystem = &backEnd;
    TQelObjList none;
    sceneData->SetLinkList(fSceneObjects, none, false);
  }
  // The scene belongs to the base class, whose members are destroyed after the ones declared here.
  // Without this early reset its objects would go when the fakes and the shader back end no longer
  // exist.
  ~ComponentFixture() override {
    scene.reset();
    gGraphicsSubSystem = nullptr;
    ResetPhysicsSystem();
  }

  /// A component of the owner's list: its type, its text and the objects it links to.
  TQuenvalineObject* AddComponent(TQuenvalineObject* owner, int32_t field, int32_t type, const std::string& text,
                                  const std::vector<TQuenvalineObject*>& links = {}) {
    // The component is stored as data only; nothing acts on it until the scene starts, so all
    // components must be added before StartScene.
    TQuenvalineObject* component = Create(owner, eComponents, field, "component");
    component->SetInt(fComponentType, type, smAlways);
    component->SetString(fComponentData, runscene::Wide(text), smAlways);
    TQelObjList list;
    for (TQuenvalineObject* linked : links) list.PushBack(TQelObjRef(linked), true);
    component->SetLinkList(fComponentLinks, list, false);
    return component;
  }
  TQuenvalineObject* AddObjectComponent(TQuenvalineObject* object, int32_t type, const std::string& text,
                                        const std::vector<TQuenvalineObject*>& links = {}) {
    return AddComponent(object, fObjectComponents, type, text, links);
  }
  /// The running object's entity after the scene started.
  EntityId Entity(TQuenvalineObject* data) { return RunningObject(data)->GetEntity(); }
  // Gives null for an object that has no body. The object itself must be running, since Entity
  // uses it without a check.
  b2Body* Body(TQuenvalineObject* data) {
    const EPhysicsBody* body = registry.Get<EPhysicsBody>(Entity(data));
    return body ? body->body : nullptr;
  }
  /// The scene dump with the components the walk adds.
  std::string Dump(EntityId entity) {
    // The names are appended in a fixed order, whatever order the components were added in, so
    // dumps can be compared as whole strings.
    std::string out = runscene::DumpComponents(registry, entity);
    const auto add = [&](bool has, const char* name) {
      if (has) out += std::string(" ") + name;
    };
    add(registry.Has<EPhysicsBody>(entity), "EPhysicsBody");
    add(registry.Has<TShader*>(entity), "TShader*");
    add(registry.Has<RParticles>(entity), "RParticles");
    add(registry.Has<RObjBehRender>(entity), "RObjBehRender");
    return out;
  }

  ParticleRuntime particles;
  FakeTexts texts;
  TShaderBackEnd backEnd;
};

}  // namespace components
