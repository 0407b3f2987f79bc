// The Lua module "graphics" without a GPU: its table and properties, tweens and delays, noise
// argument counts, the digests beside coreutils, shader uniforms on a recording shader, the
// draw-code layers and the errors scripts get.
#include "assets/fonts/fontmanager.h"
#include "assets/particles/particles.h"
#include "assets/pictures/pictureio.h"
#include "ecs/entity_registry.h"
#include "ecs/render_components.h"
#include "graphics/renderer.h"
#include "graphics/shader.h"
#include "lua/graphics_host.h"
#include "lua/graphics_module.h"
#include "lua/graphics_state.h"
#include "lua/lua_draw_code.h"
#include "lua/lua_hosts.h"
#include "lua/lua_particles.h"
#include "tests/lua/call_shader.h"
#include "tests/lua/lua_fixture.h"
#include "tests/support/support.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <random>

namespace {

// Plays the running game. It writes what it is asked into one list in order of arrival, and
// recognises only the objects a test has assigned to its fields.
struct TRecordingHost final : TLuaGraphicsHost {
  void AddCallbackTween(int32_t ease, bool loop, bool pingPong, double durationMs, int reference) override {
    calls.push_back("tween " + std::to_string(ease) + (loop ? " loop" : "") + (pingPong ? " pingpong" : "") + " " +
                    std::to_string(static_cast<int>(durationMs)));
    // The reference is kept and not released, so the test can still look up the function in the
    // registry.
    references.push_back(reference);
  }
  bool AddDelayedString(const std::string& code, double delayMs) override {
    calls.push_back("string " + code + " " + std::to_string(static_cast<int>(delayMs)));
    return true;
  }
  bool AddDelayedFunction(int reference, double delayMs) override {
    calls.push_back("function " + std::to_string(static_cast<int>(delayMs)));
    references.push_back(reference);
    return true;
  }
  bool GetScrollPosition(TFloatPoint& position) override {
    // The position is filled in even when no scene runs; only the result tells the module whether
    // to use it.
    position = scroll;
    return sceneRuns;
  }
  void SetScrollPosition(const TFloatPoint& position) override { scroll = position; }
  TQelObjRef InstantiateAnimation(const TQelObjRef& data, bool reverse, float size) override {
    calls.push_back("instantiate " + std::to_string(reverse) + " " + std::to_string(static_cast<int>(size)));
    // Anything but the known animation gives an empty reference, which is how the test reaches the
    // module's warning about an animation that can't start.
    return data == animation ? active : TQelObjRef();
  }
  bool DrawAnimation(const TQelObjRef& drawn, float alpha, int32_t colour) override {
    // Cuts the six decimals of to_string down to two, so 0.5 is written as 0.50.
    calls.push_back("draw " + std::to_string(alpha).substr(0, 4) + " " + std::to_string(colour));
    return drawn == active;
  }
  TPictureIO* GetCurrentFramePicture(const TQelObjRef& object, bool load) override {
    // The two texts show which script functions ask for a loaded picture and which only need its
    // path.
    calls.push_back(load ? "frame loaded" : "frame");
    return object == active || object == character ? &frame : nullptr;
  }
  bool GetCharacterAnimation(const TQelObjRef& object, TQelObjRef& current) override {
    // Also set for objects that are no character. The result decides, and the module then falls
    // back to the object it was given.
    current = animation;
    return object == character;
  }
  bool GetCharacterFrameRect(const TQelObjRef& object, TRect& rect) override {
    // The odd width shows the rounding of the text position: 100 + 31 / 2 gives 115.
    rect = TRect(100, 40, 31, 80);
    return object == character;
  }
  void SetSkeletonTime(const TQelObjRef&, float seconds) override {
    calls.push_back("skeleton time " + std::to_string(seconds).substr(0, 4));
  }
  void SetSkeletonAttachment(const TQelObjRef&, const std::string& slot, const std::string& attachment) override {
    calls.push_back("attach " + slot + " " + attachment);
  }
  EntityId FindSceneObjectEntity(const TQelObjRef& object) override {
    return object == sceneObject ? entity : kNoEntity;
  }

  std::vector<std::string> calls;
  std::vector<int> references;
  TFontManager fonts;
  TFloatPoint scroll{};
  bool sceneRuns = false;
  TQelObjRef animation, active, character, sceneObject;
  TPictureIO frame;
  EntityId entity = kNoEntity;
};

// The Lua state comes from a base class, so it exists before the members and is still open while
// the destructor body runs.
class GraphicsModule : public testing::Test, public luatest::LuaGameFixture {
protected:
  GraphicsModule() {
    OpenGraphicsModule(L);
    SetGlobal("door", door);
    HandToState(L, &hosts_);
    // The only entry in the list, which scripts address as shader 1 and C++ as index 0.
    gRendererShared.compiledShaders.push_back(std::make_unique<TCallShader>(calls_));
  }
  ~GraphicsModule() override {
    // The renderer's list, the graphics state and the draw code live outside the fixture, so
    // anything left in them would reach the next test. The shader also refers to calls_, and the
    // Lua state points at hosts_; both links are cut before those members go.
    gRendererShared.compiledShaders.clear();
    HandToState<TLuaHosts>(L, nullptr);
    LuaGraphicsState().Reset();
    LuaDrawCode().Clear();
  }
  /// The chunk's results as text, joined by spaces; "error: ..." when it fails.
  std::string Results(const std::string& code) {
    // Everything above this height belongs to the chunk. Each way out restores it, so calls can
    // follow one another without filling the stack.
    const int top = lua_gettop(L);
    if (luaL_loadstring(L, code.c_str()) != LUA_OK || lua_pcall(L, 0, LUA_MULTRET, 0) != LUA_OK) {
      // Copied before the stack is cut back, because Lua may free its string after that.
      const std::string error = lua_tostring(L, -1);
      lua_settop(L, top);
      return "error: " + error;
    }
    std::string text;
    for (int i = top + 1; i <= lua_gettop(L); ++i) {
      if (!text.empty()) text += " ";
      // Pushes the text as an extra value, which is popped at once so that the loop's upper limit
      // stays the number of results. It also turns nil and booleans into text. A chunk without
      // results gives an empty string.
      text += luaL_tolstring(L, i, nullptr);
      lua_pop(L, 1);
    }
    lua_settop(L, top);
    return text;
  }

  TRecordingHost host_;
  // Points into host_, which is declared first and so is destroyed later.
  TLuaHosts hosts_{.graphics = &host_, .fonts = &host_.fonts, .entities = &GetRegistry()};
  std::vector<std::string> calls_;
};

TEST_F(GraphicsModule, PropertiesAreWrittenThroughAndReadAsNil) {
  Check("graphics.fontShader = 3 graphics.unknown = 5 graphics.matrix1 = {1, 2, 3, 4, 5, 6, 7, 8}");
  // Every read gives nil, and next finds no key: the values go to the C++ state and never into the
  // table. If they were stored there, Lua would skip __newindex on the next assignment and the
  // state would miss it.
  EXPECT_EQ(Results("return graphics.fontShader, graphics.unknown, rawget(graphics, 'fontShader'), next(graphics)"),
            "nil nil nil nil");
  EXPECT_EQ(LuaGraphicsState().fontShaderId, 3);
  // Eight numbers are too few for a 3x3 matrix, so the identity is still in place.
  EXPECT_EQ(Results("return graphics.getMatrix1Properties()"), "1.0 1.0 0.0 0.0");
  Check("graphics.matrix1 = {2, 0, 0, 0, 3, 0, 40, 50, 1}");
  // The four results are the elements 1, 5, 7 and 8 of the nine: both scales and the offset.
  EXPECT_EQ(Results("return graphics.getMatrix1Properties()"), "2.0 3.0 40.0 50.0");
  Check("graphics.textMatrix = {1, 2, 'x', 4} graphics.fontShaderIndizes = {1.9, -2.5, 3} graphics.fontShader = 2.5");
  // Reading stops at the first element that is no number, so the 4 after 'x' is lost. Fractions in
  // an index list are cut towards zero, while a fractional shader id gives 0 and replaces the
  // earlier 3.
  EXPECT_EQ(LuaGraphicsState().textMatrix, (std::vector<float>{1, 2}));
  EXPECT_EQ(LuaGraphicsState().fontShaderIndices, (std::vector<int32_t>{1, -2, 3}));
  EXPECT_EQ(LuaGraphicsState().fontShaderId, 0);
  // A table where a function is wanted, or a number where a table is, changes nothing.
  Check("graphics.matrix1 = 5 graphics.fontShader = {}");
  EXPECT_EQ(LuaGraphicsState().matrix1.size(), 9u);
  EXPECT_EQ(Results("return type(graphics.drawBox), type(graphics.createFramebuffer), graphics.__index ~= nil"),
            "function function true");
}

TEST_F(GraphicsModule, TweensAndDelaysReachTheGameWithTheirEasing) {
  // Progress is held between 0 and 1, so 2 gives the end value and -1 the start. An unknown easing
  // such as 99 runs linearly: a quarter of the way from 0 to 10 is 2.5. Easing 21 squares the
  // progress, so 2.5 comes only at half the way.
  const struct {
    const char* code;
    const char* result;
  } cases[] = {
      {"return graphics.evalTween(0, 10, 2, 17)", "10.0"},
      {"return graphics.evalTween(0, 10, -1, 17)", "0.0"},
      {"return graphics.evalTween(0, 10, 0.25, 99)", "2.5"},
      {"return graphics.evalTween(0, 10, 0.5, 21)", "2.5"},  // QuadIn
      {"return startCallbackTween(1000, function() end, 99)", "1000"},
      {"return startCallbackTween(250, function() end, 0, true, 1)", "250"},
      {"return startCallbackTween(1000, 'f')", "error: function expected at #2"},
      {"return setDelay(30, 'print(1)')", ""},
      {"return setDelay(40, function() end)", ""},
      {"return setDelay(40, 5)", "error: param 2 should be string or function"},
  };
  for (const auto& c : cases) {
    std::string result = Results(c.code);
    // Keeps what follows the last colon, which drops the chunk name and line that Lua puts in
    // front of a message.
    if (result.starts_with("error: ")) result = "error: " + result.substr(result.rfind(": ") + 2);
    EXPECT_EQ(result, c.result) << c.code;
  }
  // The unknown easing 99 arrives as 17. The two calls with bad arguments are absent, because they
  // raise their errors before the host is asked.
  EXPECT_EQ(host_.calls, (std::vector<std::string>{"tween 17 1000", "tween 0 loop pingpong 250", "string print(1) 30",
                                                   "function 40"}));
  // Each reference must still lead to its function, so the module may not release it after handing
  // it over.
  for (int reference : host_.references) {
    lua_rawgeti(L, LUA_REGISTRYINDEX, reference);
    EXPECT_TRUE(lua_isfunction(L, -1));
    lua_pop(L, 1);
  }
}

// The functions that reach the running game, with a font manager that has no font.
TEST_F(GraphicsModule, GameFunctionsAskTheRunningGame) {
  host_.animation = animation;
  host_.active = db.CreateObject(eActiveAnimations, TQelObjRef(), -1, false);
  host_.character = db.CreateObject(eCharacters, TQelObjRef(), -1, false);
  host_.frame.GetPath() = "walk/frame1.png";
  host_.frame.SetSize(24, 48);
  SetGlobal("swing", animation);
  SetGlobal("running", host_.active);
  SetGlobal("hero", host_.character);
  testsupport::TLogCapture log;
  // The rows run in order in one Lua state and build on each other. A call that gives nothing
  // shows as nil in the middle of a list, where Lua adjusts it to one value, but adds no text at
  // the end; that is why the two size calls on one row give a single nil.
  const struct {
    const char* code;
    const char* result;
  } cases[] = {
      {"graphics.drawFont('Hall', 10, 20) return graphics.fontLineHeight()", "0"},
      {"local d = graphics.fontDimension('Hall') return d.x, d.y", "0 0"},
      {"return #graphics.performLinebreaks('a b c')", "0"},
      {"local r, g, b = graphics.fontColor() return r > 0.9999, g > 0.9999, b > 0.9999", "true true true"},
      {"return graphics.getScrollPosition()", ""},
      {"graphics.setScrollPosition(30, 4.5) return graphics.getScrollPosition()", ""},
      {"return graphics.instantiateAnimation(swing, 1, 50) == running", "true"},
      {"return graphics.instantiateAnimation(door)", ""},
      {"graphics.drawAnimation(running, 0.5, 255) graphics.drawAnimation(door)", ""},
      {"return graphics.getCurrentSprite(running), graphics.getCurrentSpritePath(hero)", "walk/frame1.png walk/frame1.png"},
      {"local s = graphics.getAnimationSize(running) return s.x, s.y", "24 48"},
      {"return graphics.getAnimationSize(door), graphics.getAnimationInnerSize(running)", "nil"},
      {"return graphics.getCurrentAnimation(hero) == swing, graphics.getCurrentAnimation(door) == door", "true true"},
      {"local p = graphics.getCharacterTextPosition(hero) return p.x, p.y", "115 40"},
      {"return graphics.getCharacterTextPosition(door)", ""},
      {"graphics.setSpineTime(running, 1.25) graphics.setSpineSlot(running, 'hat', 'cap')", ""},
      {"return graphics.getCurrentSprite(5)", "error: bad argument #1"},
      {"graphics.font = door graphics.font = 'Dejavu' return graphics.fontLineHeight()", "0"},
      {"graphics.font = io.stdout", "error: bad argument #3"},
  };
  for (const auto& c : cases) {
    std::string result = Results(c.code);
    // Cuts an error down to "bad argument" and its number, so that the expected text needs neither
    // the position nor the function's name.
    if (result.starts_with("error: ")) result = result.substr(0, result.find(" to "));
    if (result.find("bad argument") != std::string::npos) result = "error: " + result.substr(result.find("bad argument"));
    EXPECT_EQ(result, c.result) << c.code;
  }
  // The position was set while no scene ran and gave no result then; with a running scene the same
  // values come back.
  host_.sceneRuns = true;
  EXPECT_EQ(Results("return graphics.getScrollPosition()"), "30.0 4.5");
  // The second lines of instantiate and draw show the defaults for omitted arguments: not
  // reversed, size 100, full opacity and colour 16777215. Asking for a size wants the picture
  // loaded, asking for its name or its inner size does not.
  EXPECT_EQ(host_.calls, (std::vector<std::string>{"instantiate 1 50", "instantiate 0 100", "draw 0.50 255",
                                                   "draw 1.00 16777215", "frame", "frame", "frame loaded",
                                                   "frame loaded", "frame", "skeleton time 1.25", "attach hat cap"}));
  // Objects of the wrong kind leave a warning in the log and raise no Lua error.
  EXPECT_TRUE(luatest::Logged(log, "Can't start animation (6,"));
  EXPECT_TRUE(luatest::Logged(log, "graphics_drawAnimation: Animation (6,"));
}

// An object's particles reach Lua through one handle, which never frees what the entity owns.
TEST_F(GraphicsModule, ParticlesOfASceneObjectHaveOneHandle) {
  TEntityRegistry& registry = GetRegistry();
  host_.sceneObject = door;
  host_.entity = registry.CreateEntity();
  // The test owns the system and the component has only a plain pointer to it, so a handle that
  // freed the system would cause a second deletion at the end of the test.
  auto system = std::make_unique<TParticles>();
  registry.Emplace<RParticles>(host_.entity, RParticles{system.get()});
  SetGlobal("window", window);
  // Equality shows that both calls gave the same userdata. The window has no entity here and gives
  // nothing, which appears as nil in the middle of the list and as no text at its end.
  EXPECT_EQ(Results("first = graphics.getParticles(door) return first == graphics.getParticles(door), "
                    "graphics.getParticles(window), graphics.getParticles(emptyObject)"),
            "true nil");
  const int reference = registry.Get<RParticlesLuaIndex>(host_.entity)->reference;
  ReleaseParticlesHandle(L, reference);
  // The reference was given back just above, so the component must not keep a number that the
  // registry can hand out again.
  registry.Get<RParticlesLuaIndex>(host_.entity)->reference = -1;
  // The script still holds the released handle: its methods must do nothing, and collecting it
  // must leave the system alone.
  EXPECT_EQ(Results("first:update() first:draw() first = nil collectgarbage() return graphics.getParticles(door)"), "");
  // The entity goes before the system that its component points to.
  registry.DestroyEntity(host_.entity);
}

TEST_F(GraphicsModule, NoiseTakesOneToFourArgumentsAndOtherwiseGivesNothing) {
  // Counting with select tells no result from a nil result. Three arguments are too many for
  // noise, five for noise2.
  EXPECT_EQ(Results("return select('#', graphics.noise(1, 2, 3)), select('#', graphics.noise2(1, 2, 3, 4, 5))"), "0 0");
  // Gradient noise is zero at whole coordinates, so these rows show only that a number comes back;
  // the fractional point below shows that it varies.
  EXPECT_EQ(Results("return graphics.noise(0), graphics.noise2(2), graphics.noise2(1, 2, 3, 4)"), "0.0 0.0 0.0");
  EXPECT_NE(Results("return graphics.noise(0.5, 0.25)"), "0.0");
  EXPECT_NE(Results("return graphics.noise2()").find("bad argument #1"), std::string::npos);
}

// sha1 hashes a text, the bytes before its first zero; md5 every byte.
TEST_F(GraphicsModule, DigestsEqualCoreutilsOnRandomBytesWithZeros) {
  // A fixed seed gives the same bytes in every run.
  std::mt19937 random(11);
  testsupport::TempDir dir;
  // Covers the empty input, one shorter than the 64 byte block of both digests, exactly one block,
  // and many blocks with a rest.
  for (size_t length : {0u, 3u, 64u, 1000u}) {
    std::string bytes(length, '\0');
    // Bytes without zeros up to a first zero in the middle (the third of three), zeros after.
    for (size_t i = 0; i < length; ++i)
      bytes[i] = static_cast<char>(i > length / 2 && random() % 4 == 0 ? 0 : random() % 255 + 1);
    // Forces the first zero: at index 32 of 64 bytes, so sha1 sees 32 of them, and at index 2 of
    // 3, so it sees two. The loop places no zero before that point.
    if (length >= 3) bytes[length / 2 + (length == 3)] = '\0';
    // The explicit length carries the zeros into Lua; lua_pushstring would stop at the first.
    lua_pushlstring(L, bytes.data(), bytes.size());
    lua_setglobal(L, "data");
    const struct {
      const char* tool;
      std::string hashed;
    } digests[] = {{"sha1", bytes.substr(0, bytes.find('\0'))}, {"md5", bytes}};
    for (const auto& d : digests) {
      // The unnamed stream closes at the end of this statement, so the file is complete before the
      // tool reads it.
      std::ofstream(dir.File("data"), std::ios::binary | std::ios::trunc) << d.hashed;
      const auto reference = testsupport::RunCommand(std::string("/usr/bin/") + d.tool + "sum " + dir.File("data"));
      ASSERT_EQ(reference.exitCode, 0);
      // The tool prints the digest, blanks and the file name, so the text up to the first blank is
      // the digest.
      EXPECT_EQ(Results(std::string("return ") + d.tool + "(data)"), reference.output.substr(0, reference.output.find(' ')))
          << d.tool << " of " << length << " bytes";
    }
  }
}

TEST_F(GraphicsModule, UniformsGoToTheShaderByTheirValueAndPrefix) {
  // A number goes out as a float unless the name starts with _i_, which cuts 3.7 to 3. A list is
  // sent by its length, and five elements match no uniform and are dropped; 'x' ends its list
  // after two. Without _t_ neither the texture path nor the addressing is sent. The prefix is
  // taken off the name and "qelpath:" off the path.
  Check("graphics.shaderUniform(1, '_i_count', 3.7) graphics.shaderUniform(1, 'count', 3.7)"
        " graphics.shaderUniform(1, 'v', {1, 2, 3, 4, 5}) graphics.shaderUniform(1, 'm', {1, 2, 3, 4, 5, 6, 7, 8, 9})"
        " graphics.shaderUniform(1, 'n', {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16})"
        " graphics.shaderUniform(1, 'c', {1, 2, 3, 0.5}) graphics.shaderUniform(1, 'p', {1, 2, 'x'})"
        " graphics.shaderUniform(1, '_t_tex', 'qelpath:gfx/a.png') graphics.shaderUniform(1, 'tex', 'gfx/b.png')"
        " graphics.shaderAddressHandling(1, '_t_tex', 2, 0, 0, 0, 1) graphics.shaderAddressHandling(1, 'tex', 2)"
        " graphics.shaderUse(1)");
  EXPECT_EQ(calls_, (std::vector<std::string>{"SetInt count 3", "SetFloat count 3.7", "SetMat3 m 9", "SetMat4 n 16",
                                              "SetVec4 c 0.5", "SetVec2 p", "SetTexture tex gfx/a.png",
                                              "SetTextureAddressing tex 2 1", "Use", "BindTextures"}));
  calls_.clear();
  // Ids outside the list do nothing and give nothing, whatever the value.
  EXPECT_EQ(Results("graphics.shaderUniform(0, 'x', true) graphics.shaderUniform(99, 'x', 1) graphics.shaderUse(99)"
                    " return select('#', graphics.shaderAttrib(99, 'x')), graphics.shaderAttrib(1, 'uv')"),
            "0 2");
  EXPECT_TRUE(calls_.empty());
  // The callback for shader 7 is ignored, since the list has a single entry.
  Check("graphics.shaderDrawCallback(1, 'drawIt') graphics.shaderCallback(1, 'entity') graphics.shaderCallback(7, 'x')");
  EXPECT_EQ(gRendererShared.compiledShaders[0]->drawCallbackName, "drawIt");
  EXPECT_EQ(gRendererShared.compiledShaders[0]->callbackName, "entity");
  Check("graphics.bindCurrentTexture(0) graphics.lightmapCallback('light')");
  EXPECT_EQ(LuaGraphicsState().lightmapCallback, "light");
}

TEST_F(GraphicsModule, DrawCodeStandsOncePerLayerAndLeavesEveryLayer) {
  // The layer defaults to 0, so the first two calls name the same place and leave one entry. The
  // same code in layer 1 is an entry of its own.
  Check("graphics.addDrawFunc('a()') graphics.addDrawFunc('a()', 0) graphics.addDrawFunc('a()', 1)"
        " graphics.addDrawFunc('b()', -1) graphics.addDrawFunc('c()', 2)");
  EXPECT_EQ(*LuaDrawCode().Layer(0), (std::vector<std::string>{"a()"}));
  EXPECT_EQ(*LuaDrawCode().Layer(1), (std::vector<std::string>{"a()"}));
  EXPECT_EQ(*LuaDrawCode().Layer(-1), (std::vector<std::string>{"b()"}));
  // Removal takes no layer and clears the code from all of them. The emptied layers still exist,
  // and other code such as b() stays.
  Check("graphics.removeDrawFunc('a()')");
  EXPECT_TRUE(LuaDrawCode().Layer(0)->empty());
  EXPECT_TRUE(LuaDrawCode().Layer(1)->empty());
  EXPECT_EQ(LuaDrawCode().Layer(-1)->size(), 1u);
}

TEST_F(GraphicsModule, BadArgumentsRaiseTheirErrors) {
  // Shader 1 exists in this fixture, so the uniform rows fail because of their values and not
  // because of the id. The hook rows tell an object of an unsupported type from a value that is no
  // object at all.
  CheckErrors({
      {"graphics.shaderUniform(1, 'x', true)", "invalid argument to fastShaderUniform"},
      {"graphics.shaderUniform(1, 'x', print)", "invalid argument to fastShaderUniform"},
      {"graphics.shaderUniform(1, '_t_x', door)", "invalid object"},
      {"graphics.setupOffsets(-1, 2, 16, 0)", "setupOffsets: invalid id"},
      {"graphics.registerRenderHook(door, 'hook')",
       "registerRenderHook: object type not supported, supports button, object"},
      {"graphics.registerRenderHook(5, 'hook')", "TQuenvalineObject expected"},
      {"graphics.registerRenderHook(door)", "bad argument #1"},
      {"graphics.createBuffer(true)", "bad argument #2"},
  });
  // A framebuffer's method on anything else is refused.
  EXPECT_NE(Results("local b = setmetatable({}, {}) return debug.getregistry()['Quenvaline.TBuffer'].bind(door)")
                .find("invalid object"),
            std::string::npos);
}

}  // namespace
