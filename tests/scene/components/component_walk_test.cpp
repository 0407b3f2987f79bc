// The component walk of scene objects and buttons: what each kind leaves on the entity and
// the owner, in type order, and what a broken entry leaves out.
#include "base/base64.h"
#include "graphics/shadercontainer.h"
#include "scene/button.h"
#include "tests/scene/components/component_fixture.h"
#include "tests/scene/components/quiet_behaviour.h"
#include "tests/support/log_capture.h"

#include <box2d/box2d.h>
#include <gtest/gtest.h>
#include <zlib.h>

namespace {

using components::ComponentFixture;
using components::TRecordingShader;

/// "QSCBIN", base64 of the size and the zlib stream of a container of the given entries.
std::string CompiledShader(const std::vector<TShaderContainerEntry>& entries) {
  std::string container = kShaderContainerMagic;
  for (const TShaderContainerEntry& entry : entries) AppendShaderEntry(container, entry);
  // compressBound gives the most the stream can take; compress then puts the real length into
  // size, so the payload can be cut only after the call.
  uLongf size = compressBound(container.size());
  std::string payload(4 + size, '\0');
  // The uncompressed length stands in front, lowest byte first: a container of 300 bytes (0x12C)
  // starts the payload with 2C 01 00 00.
  for (int i = 0; i < 4; ++i) payload[i] = static_cast<char>(container.size() >> (8 * i));
  compress(reinterpret_cast<Bytef*>(payload.data() + 4), &size, reinterpret_cast<const Bytef*>(container.data()),
           container.size());
  payload.resize(4 + size);
  return "QSCBIN" + Base64Encode(reinterpret_cast<const unsigned char*>(payload.data()), static_cast<int>(payload.size()));
}

const std::vector<TShaderContainerEntry> kHlslStages = {
    {"hlsl4", "vs", "position;2;4;POSITION;#mvp;0;#size;16;", "vs"},
    {"hlsl4", "ps", "#time;0;1;color;1;4;speed;5;1;tint;6;3;glow;9;1;#size;10;", "ps"},
};

/// A behaviour that records its hooks; it draws itself when asked to.
struct RecordingBehaviour : TQuietBehaviour {
  RecordingBehaviour(std::vector<std::string>& log, bool renders) : log(log), renders(renders) {}
  // The entry tells whether an object was under construction at the time of the call, so a test
  // can see that the hook ran inside that span and not later.
  void Awake() override { log.push_back(GetObjectUnderConstruction() ? "awake constructing" : "awake"); }
  void OnDestroy() override { log.push_back("destroy"); }
  bool OverridesRender() override { return renders; }
  std::vector<std::string>& log;
  bool renders;
};

struct RecordingFactory : TBehaviourFactory {
  std::unique_ptr<TComponentBehaviour> CreateComponentBehaviour(TQuenvalineObject*, TQuenvalineObject* component, EntityId,
                                                                TBehaviourBase) override {
    // The choice rests on a plain search of the whole text, keys included: 'Render' counts with
    // whatever value it has, and "none" anywhere wins over it because it is tested first.
    const std::string text = ToUTF8(component->GetString(fComponentData));
    if (text.find("none") != std::string::npos) return nullptr;
    return std::make_unique<RecordingBehaviour>(log, text.find("Render") != std::string::npos);
  }
  std::vector<std::string> log;
};

class ComponentWalkTest : public ComponentFixture {
protected:
  ComponentWalkTest() { components.behaviours = &factory; }
  ~ComponentWalkTest() override { scene.reset(); }  // its objects' behaviours write into the factory's log

  TQuenvalineObject* Shader(const std::string& name, const std::vector<TShaderContainerEntry>& entries) {
    TQuenvalineObject* shader = Create(db.GetGameObject(), eShaders, fGameShaderLinks, name.c_str());
    shader->SetString(fShaderCompiled, runscene::Wide(CompiledShader(entries)), smAlways);
    return shader;
  }
  TQuenvalineObject* Particles(const std::string& settings) {
    TQuenvalineObject* container = Create(db.GetGameObject(), eParticleContainers, fGameParticleContainerLinks, "Sparks");
    container->SetString(fParticleContainerSettings, runscene::Wide(settings), smAlways);
    return container;
  }
  TRecordingShader* EntityShader(EntityId entity) {
    // Get gives a pointer to the component, which is itself a pointer, or null if the entity has
    // none. The static cast relies on the fixture's shaders being TRecordingShader.
    TShader** shader = registry.Get<TShader*>(entity);
    return shader ? static_cast<TRecordingShader*>(*shader) : nullptr;
  }

  // Destroyed before the members of ComponentFixture, so the destructor above has to end the scene
  // while this log still exists.
  RecordingFactory factory;
};

TEST_F(ComponentWalkTest, EachKindLeavesItsComponentsOnTheObjectsEntity) {
  TQuenvalineObject* door = AddObject("Door");
  TQuenvalineObject* font = Create(db.GetGameObject(), eFonts, fGameFontLinks, "Serif");
  AddObjectComponent(door, 8, "{'sh':'Spinner','Render':1}");
  // 'tx' and 'ft' are indexes into the link list: 0 is the door and 1 the font, which gives "Door
  // on Door" and "font=Serif" below.
  AddObjectComponent(door, 1, "{'tx':0,'ft':1,'a':2,'off':{'x':4,'y':5},'r':true}", {door, font});
  AddObjectComponent(door, 2, "{'pt':0}", {Particles("{rate=3}")});
  AddObjectComponent(door, 0, "{'pos':{'x':10,'y':-3},'rot':0.25}");
  // Of these values only 'speed' reaches the shader. 'glow' is given a text instead of a number
  // here; with 0.5 it does arrive in the button test. 'tint' and 'color' are left out as well.
  AddObjectComponent(door, 7, "{'sh':0,'U':{'speed':2.5,'tint':1,'color':9,'glow':'x'}}", {Shader("Wave", kHlslStages)});
  AddObjectComponent(door, 7, "{'sh':0,'U':{'speed':7}}", {Shader("Other", kHlslStages)});
  AddObjectComponent(door, 5, "{}");
  StartScene();
  const EntityId entity = Entity(door);

  EXPECT_EQ(Dump(entity),
            " EActive ERenderable EWalkPosition ESnoopField EEvents RSprite RTransform RTransforms RColor RAlphaField"
            " TObject* TQuenvalineObject* alpha=1.00 walk=10,-3 TShader* RParticles RObjBehRender");
  // A transform without "sc" scales to 0.
  EXPECT_EQ(door->GetPoint(fObjectOffset), TPoint(10, -3));
  EXPECT_FLOAT_EQ(door->GetFloat(fObjectRotation), 0.25f);
  EXPECT_FLOAT_EQ(door->GetFloat(fObjectScaleX), 0.0f);
  EXPECT_FLOAT_EQ(door->GetFloat(fObjectScaleY), 0.0f);
  EXPECT_EQ(texts.shown, std::vector<std::string>{"Door on Door a=2 font=Serif off=4,5 scaled"});
  EXPECT_EQ(particles.made, std::vector<std::string>{"{rate=3}"});
  // The comparison is exact: Awake ran once, while the object was under construction, and
  // OnDestroy has not run yet.
  EXPECT_EQ(factory.log, std::vector<std::string>{"awake constructing"});

  // Only the first shader entry counts; "color" is never set and "time" gets the callback.
  TRecordingShader* shader = EntityShader(entity);
  ASSERT_NE(shader, nullptr);
  EXPECT_EQ(shader->floats, (std::map<std::string, float>{{"speed", 2.5f}}));
  ASSERT_TRUE(shader->nativeCallback);
  // Before this call floats held only "speed", so the "time" found afterwards was written by the
  // callback.
  shader->nativeCallback();
  EXPECT_EQ(shader->floats.count("time"), 1u);
}

// An object without a picture whose behaviour draws it is drawn, also after it was hidden; one
// whose behaviour does not draw stays undrawn.
TEST_F(ComponentWalkTest, AnObjectDrawnByItsBehaviourAloneIsDrawn) {
  TQuenvalineObject* lamp = AddObject("Lamp");
  TQuenvalineObject* post = AddObject("Post");
  AddObjectComponent(lamp, 8, "{'sh':'Glow','Render':1}");
  AddObjectComponent(post, 8, "{'sh':'Still'}");
  StartScene();
  EXPECT_TRUE(registry.Has<ERenderable>(Entity(lamp)));
  EXPECT_FALSE(registry.Has<ERenderable>(Entity(post)));
  TObject* object = *registry.Get<TObject*>(Entity(lamp));
  object->SetActive(false);
  EXPECT_FALSE(registry.Has<ERenderable>(Entity(lamp)));
  // Showing the lamp has to bring ERenderable back on the strength of its behaviour alone, since
  // it never had a picture.
  object->SetActive(true);
  EXPECT_TRUE(registry.Has<ERenderable>(Entity(lamp)));
}

TEST_F(ComponentWalkTest, AShaderWithoutHlslStagesAddsNoShaderComponent) {
  TQuenvalineObject* door = AddObject("Door");
  // This shader has only a "glsl" stage. It is still the first shader entry, so the HLSL one added
  // next does not take its place and the entity ends up without a TShader*.
  AddObjectComponent(door, 7, "{'sh':0}", {Shader("Glsl", {{"glsl", "ps", "#color;0;4;#size;4;", "x"}})});
  AddObjectComponent(door, 7, "{'sh':0}", {Shader("Wave", kHlslStages)});
  StartScene();
  EXPECT_EQ(Dump(Entity(door)).find("TShader*"), std::string::npos);
  // The own shader still stands and serves once the shader field asks for none.
  door->SetInt(fObjectShaderSet, 0, smAlways);
  // Writing 0 first makes this -1 a real change of value, after which the object's own shader is
  // found on the entity.
  door->SetInt(fObjectShaderSet, -1, smChanged);
  EXPECT_NE(EntityShader(Entity(door)), nullptr);
}

TEST_F(ComponentWalkTest, BrokenEntriesAreSkippedWithTheirOwnerAndIndex) {
  testsupport::TLogCapture log;
  TQuenvalineObject* door = AddObject("Door");
  // These settings would make particles, so nothing but the index 'pt':1, past the single link,
  // keeps them from being made.
  TQuenvalineObject* existing = Particles("{rate=1}");
  // The outer brace is never closed, so the text does not parse and the position (1, 2) must not
  // reach the object.
  AddObjectComponent(door, 0, "{'pos':{'x':1,'y':2}");
  // Index 5 lies past the single link and -1 before it; both read as no object. The text is shown
  // all the same, with "-" in place of the names.
  AddObjectComponent(door, 1, "{'tx':5,'ft':-1}", {nullptr});
  AddObjectComponent(door, 2, "{'pt':1}", {existing});
  AddObjectComponent(door, 2, "{'pt':0}", {Particles("")});
  // The factory answers "none" with null, so only 'Plain' below leaves a log entry; as that one
  // does not draw, no RObjBehRender appears either.
  AddObjectComponent(door, 8, "{'sh':'none'}");
  AddObjectComponent(door, 8, "{'sh':'Plain'}");
  StartScene();
  EXPECT_EQ(door->GetPoint(fObjectOffset), TPoint(0, 0));
  EXPECT_EQ(texts.shown, std::vector<std::string>{"- on Door a=0 font=- off=0,0"});
  EXPECT_TRUE(particles.made.empty());
  EXPECT_EQ(factory.log, std::vector<std::string>{"awake constructing"});
  EXPECT_EQ(Dump(Entity(door)).find("RObjBehRender"), std::string::npos);
  const std::string messages = log.Bytes();
  EXPECT_NE(messages.find("Component 0 of '"), std::string::npos) << messages;
  EXPECT_NE(messages.find("Door' (id: " + std::to_string(door->GetKey().objectId) + ") skipped"), std::string::npos);
}

TEST_F(ComponentWalkTest, ButtonsTakeTheirKindsAndIgnoreBodiesAndShapes) {
  TQuenvalineObject* panel = Create(db.GetGameObject(), eInterfaces, fGameInterfaces, "Panel");
  TQuenvalineObject* data = Create(panel, eButtons, fInterfaceButtons, "Ok");
  AddComponent(data, fButtonComponents, 100, "{'b':{'w':10,'h':10}}");
  AddComponent(data, fButtonComponents, 7, "{'sh':0,'U':{'glow':0.5}}", {Shader("Wave", kHlslStages)});
  AddComponent(data, fButtonComponents, 3, "{}");
  AddComponent(data, fButtonComponents, 2, "{'pt':0}", {Particles("{rate=2}")});
  AddComponent(data, fButtonComponents, 1, "{'tx':0}", {data});  // "ft" missing: index 0 too
  AddComponent(data, fButtonComponents, 0, "{'pos':{'x':3,'y':4},'sc':2}");
  // No scene is started here: the button is built by hand around its data and LoadComponents runs
  // the walk, so the entries have to be added before that.
  TButton button{components, TQelObjRef(data), nullptr};
  button.LoadComponents(components);
  const EntityId entity = button.GetEntity();
  EXPECT_EQ(data->GetPoint(fButtonOffset), TPoint(3, 4));
  EXPECT_FLOAT_EQ(data->GetFloat(fButtonScaleX), 2.0f);
  EXPECT_EQ(texts.shown, std::vector<std::string>{"Ok on Ok a=0 font=Ok off=0,0"});
  EXPECT_EQ(particles.made, std::vector<std::string>{"{rate=2}"});
  EXPECT_TRUE(registry.Has<RParticles>(entity));
  EXPECT_FALSE(registry.Has<EPhysicsBody>(entity));
  ASSERT_NE(EntityShader(entity), nullptr);
  EXPECT_EQ(EntityShader(entity)->floats, (std::map<std::string, float>{{"glow", 0.5f}}));
  // The world is a global one, so a body made for the button would be counted here even if the
  // entity carried no EPhysicsBody.
  EXPECT_EQ(GetPhysicsSystem().GetWorld().GetBodyCount(), 0);
}

}  // namespace
