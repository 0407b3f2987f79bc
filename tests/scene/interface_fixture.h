// A game database with interfaces, buttons and items, and fakes of what they ask of the layers
// above the scene: running animations and the game control.
#pragma once

#include "data/game/game_database.h"
#include "data/game/game_fields.h"
#include "data/game/game_tables.h"
#include "ecs/animation_rect.h"
#include "ecs/draw_services.h"
#include "ecs/entity_registry.h"
#include "scene/component_context.h"
#include "scene/interface_services.h"
#include "scene/objects/object_host.h"
#include "tests/support/support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace interfacetest {

/// A running animation as the fakes keep it; handed out as an opaque TGAnimation*.
struct TFakeAnimation {
  TQuenvalineObject* data = nullptr;
  // An entity that starts the animation twice is listed twice and has to be removed twice.
  std::vector<EntityId> owners;
  // Cleared when the last owner leaves; the entry itself stays in the list, so handles to it
  // remain valid.
  bool running = true;
  // Off by default, so a fake animation has no picture and is not drawable until a test turns this
  // on.
  bool showsFrame = false;
  int32_t width = 0;
  int32_t height = 0;
  // A negative position and a zero scale mark an animation that has not been placed yet.
  TPoint position{-1, -1};
  float scale = 0.0f;
};

// Their frames and placing, apart from the owners' side: both sides name a GetAnimationData.
class TFakeFrames : public TAnimationFrameSource, public TAnimationDrawing {
public:
  // Returns a plain pointer, while the owners' side returns a TQelObjRef for the same parameters.
  // One class could not override both, as they differ only in the return type.
  TQuenvalineObject* GetAnimationData(TGAnimation* animation) override { return Of(animation)->data; }
  // Leaves the point as the caller set it, and fills in the size even when it reports that no
  // frame is shown.
  bool GetFramePicture(TGAnimation* animation, TPoint&, int32_t& width, int32_t& height) override {
    width = Of(animation)->width;
    height = Of(animation)->height;
    return Of(animation)->showsFrame;
  }
  bool ProjectModel(TGAnimation*, const TRect&, TRect&) override { return false; }
  bool GetSkeletonRect(TGAnimation*, TRect&) override { return false; }
  bool IsDrawable(TGAnimation* animation) override { return Of(animation)->showsFrame; }
  void Draw(TGAnimation*, const RTransform&, uint32_t, int32_t, TShader*, float) override {}
  void SetPositionAndScale(TGAnimation* animation, TPoint position, float scale) override {
    Of(animation)->position = position;
    Of(animation)->scale = scale;
  }
  // Works only on handles that TFakeAnimations made; a real TGAnimation would be read with the
  // wrong layout.
  static TFakeAnimation* Of(TGAnimation* a) { return reinterpret_cast<TFakeAnimation*>(a); }
};

class TFakeAnimations : public TObjectAnimations {
public:
  // Owners of the same data object share one running animation: a second start adds an owner to
  // the existing entry. Once that entry has stopped, Find passes it over and the next start makes
  // a new one.
  TGAnimation* AddAnimation(const TQelObjRef& animation, EntityId owner, int32_t mode, int32_t frame,
                            float speed) override {
    // Counts requests, so refused and shared starts are included.
    ++starts;
    // Checks that a start asks for these exact values; a mismatch fails the test but the call
    // still goes on.
    EXPECT_EQ(mode, 0);
    EXPECT_EQ(frame, -1);
    EXPECT_EQ(speed, 100.0f);
    if (refuse) return nullptr;
    TFakeAnimation* running = Find(animation.Get());
    if (!running) {
      // Each entry is allocated separately because its address is handed out as the handle and
      // must not move when the vector grows.
      list.push_back(std::make_unique<TFakeAnimation>());
      running = list.back().get();
      running->data = animation.Get();
    }
    running->owners.push_back(owner);
    return As(running);
  }
  // Removes one entry of the owner and ignores an owner it does not know. The animation stops
  // whenever no owner is left, so this call also stops one made by Spare, which never had any.
  void RemoveOwner(TGAnimation* animation, EntityId owner) override {
    TFakeAnimation* a = Of(animation);
    auto it = std::find(a->owners.begin(), a->owners.end(), owner);
    if (it != a->owners.end()) a->owners.erase(it);
    if (a->owners.empty()) a->running = false;
  }
  TQelObjRef GetAnimationData(TGAnimation* animation) override { return TQelObjRef(Of(animation)->data); }

  /// The running one of the data object, or null.
  TFakeAnimation* Find(const TQuenvalineObject* data) {
    // Takes the first match, which matters when Spare has added a second running entry for the
    // same object.
    for (auto& a : list)
      if (a->data == data && a->running) return a.get();
    return nullptr;
  }
  /// A running animation of the data object that no owner started (an action's, say).
  TGAnimation* Spare(TQuenvalineObject* data) {
    // Makes a new entry even if one is already running, and does not count as a start. A later
    // AddAnimation for the same object can join it.
    list.push_back(std::make_unique<TFakeAnimation>());
    list.back()->data = data;
    return As(list.back().get());
  }
  static TGAnimation* As(TFakeAnimation* a) { return reinterpret_cast<TGAnimation*>(a); }
  static TFakeAnimation* Of(TGAnimation* a) { return reinterpret_cast<TFakeAnimation*>(a); }

  std::vector<std::unique_ptr<TFakeAnimation>> list;
  TFakeFrames frames;
  int starts = 0;
  bool refuse = false;
};

// Stands in for both the interface's game control and the objects' interaction, so calls arriving
// by either route end up in the same counters.
class TFakeGameControl : public TInterfaceGameControl, public TObjectInteraction {
public:
  void ResetInteractionState() override { ++resets; }
  void RepeatLastMouseMove() override { ++rechecks; }
  // Keeps one flag per request, whichever interface it was for.
  void UpdateInterfaces(TGInterface*, bool placePointer) override { layouts.push_back(placePointer); }
  TQelObjRef GetCurrentCharacterData() override { return character; }
  TString GetActionText() override { return actionText; }
  // Every character is 10 pixels wide, so a text of 12 characters measures 120.
  int32_t MeasureText(const TQelObjRef&, const TString& text) override { return 10 * static_cast<int32_t>(text.Length()); }
  // Only the last drawn text is kept, and the matrix is ignored.
  void DrawText(const TQelObjRef&, const TString& text, const TMatrix3&, const TPoint& at, float opacity) override {
    drawnText = text;
    drawnAt = at;
    drawnOpacity = opacity;
  }

  int resets = 0;
  int rechecks = 0;
  std::vector<bool> layouts;
  TQelObjRef character;
  TString actionText;
  TString drawnText;
  // The negative start values tell "never drawn" apart from a text drawn at the origin or at
  // opacity 0.
  TPoint drawnAt{-1, -1};
  float drawnOpacity = -1.0f;
};

/// Counts the field changes an object's observers are told of.
class TFieldRecorder : public TEventHandlerInterface {
public:
  void OnFieldChanged(int fieldId, TQuenvalineObject*) override { fields.push_back(fieldId); }
  std::vector<int> fields;
};

/// A started game's database with the fakes installed, and makers of its objects.
class TInterfaceGame {
public:
  // The fakes are installed in the registry that all tests of the process share, while the
  // contexts belong to this object alone.
  TInterfaceGame() {
    db.NewGame();
    components.animations = &animations;
    GetRegistry().GetServices().animationFrames.Install(&animations.frames);
    GetRegistry().GetServices().animationDrawing.Install(&animations.frames);
    context.control = &control;
    components.interaction = &control;
  }
  // The shared registry outlives this object, so the services have to be taken out again or the
  // next test would find pointers to destroyed fakes.
  ~TInterfaceGame() {
    GetRegistry().GetServices().animationFrames.Install(nullptr);
    GetRegistry().GetServices().animationDrawing.Install(nullptr);
  }
  // The contexts and the registry point at members of this very object, so a copy would refer to
  // the fakes of another.
  TInterfaceGame(const TInterfaceGame&) = delete;
  TInterfaceGame& operator=(const TInterfaceGame&) = delete;

  TQuenvalineObject* Create(int32_t table, TQuenvalineObject* parent, int32_t field, const std::string& name) {
    TQuenvalineObject* o = db.CreateObject(table, TQelObjRef(parent), field, false).Get();
    o->GetTypeGroup()->RunSecondCallback(o);  // the values a started game gives it
    o->SetName(TCharString(name.c_str()));
    return o;
  }
  /// A PNG of that size, made by ImageMagick.
  std::string Png(int32_t width, int32_t height, const std::string& colour = "red") {
    // The name comes from size and colour, as in "20x20yellow.png", so equal requests write the
    // same file again.
    const std::string name = dir.File(std::to_string(width) + "x" + std::to_string(height) + colour + ".png");
    const auto result = testsupport::RunCommand("/usr/bin/convert -size " + std::to_string(width) + "x" + std::to_string(height) +
                                                " xc:" + colour + " PNG32:" + testsupport::ShellQuote(name) + " 2>&1");
    // A failed conversion is reported with its output, but the path is still returned.
    EXPECT_EQ(result.exitCode, 0) << result.output;
    return name;
  }
  static TSprite SpriteOf(const std::string& path) {
    TSprite sprite;
    sprite.GetPath() = TCharString(path.c_str());
    return sprite;
  }
  /// An item: an object of the game's items with the picture and, when asked, an own animation.
  TQuenvalineObject* Item(const std::string& name, const std::string& picture = "", bool animated = false) {
    TQuenvalineObject* item = Create(eObjects, db.GetGameObject(), fGameItems, name);
    if (!picture.empty()) {
      TQuenvalineObject* sprite = Create(eSprites, item, fObjectSprite, name + " sprite");
      sprite->SetSprite(fSpriteSprite, SpriteOf(picture), smAlways);
    }
    if (animated) {
      TQuenvalineObject* animation = Create(eAnimations, item, fObjectAnimations, name + " animation");
      animation->SetInt(fAnimationNumberOfLoops, 3, smAlways);
      item->SetLink(fObjectAnimation, animation->GetKey(), false);
    }
    return item;
  }
  /// A button of the interface with a rectangular polygon (none for an empty rectangle).
  TQuenvalineObject* Button(TQuenvalineObject* interface, int32_t type, const std::string& name, TRect rect = {}) {
    TQuenvalineObject* button = Create(eButtons, interface, fInterfaceButtons, name);
    button->SetInt(fButtonType, type, smAlways);
    // The corners include x + width and y + height: TRect(10, 0, 49, 59) spans x from 10 to 59 and
    // y from 0 to 59. Only the width decides whether there is a polygon.
    if (rect.width > 0)
      button->SetPointList(fButtonPolygon,
                           {{rect.x, rect.y}, {rect.x + rect.width, rect.y}, {rect.x + rect.width, rect.y + rect.height},
                            {rect.x, rect.y + rect.height}},
                           smAlways);
    return button;
  }
  TQuenvalineObject* Interface(const std::string& name) {
    return Create(eInterfaces, db.GetGameObject(), fGameInterfaces, name);
  }

  TEntityRegistry& registry = GetRegistry();
  TQuenvalineGame db;
  TFakeAnimations animations;
  TFakeGameControl control;
  // Declared after the game and the fakes, and before the interface context that refers to it, so
  // that each is destroyed before what it points to.
  TComponentContext components{GetRegistry()};
  TInterfaceContext context{components};
  testsupport::TempDir dir;
};

// The game is a base class, so a derived fixture can already create objects in its constructor.
class InterfaceFixture : public ::testing::Test, public TInterfaceGame {};

}  // namespace interfacetest
