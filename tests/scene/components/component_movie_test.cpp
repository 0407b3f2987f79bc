// Movies on scene objects: the movie entries of the walk, PlayObjectMovie and GetObjectMovie,
// and the scripts' handles once the movie has gone.
#include "scene/component_movie.h"

#include "ecs/draw_services.h"
#include "ecs/entity_registry.h"
#include "ecs/update_services.h"
#include "sound/movie/movie.h"
#include "tests/scene/components/component_fixture.h"
#include "tests/scene/components/quiet_behaviour.h"
#include "tests/support/support.h"

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using components::ComponentFixture;

// A second of a small movie, made once.
const std::string& MovieFile() {
  // Declared before the path, so it is made first and destroyed last; the movie file stays on disk
  // for every test of the run.
  static testsupport::TempDir dir;
  static const std::string path = [] {
    const std::string file = dir.File("loop.mkv");
    // Ten frames a second for one second gives ten frames of 64 by 48. The tests need ffmpeg on
    // the search path.
    const std::string command =
        "ffmpeg -v error -f lavfi -i testsrc=duration=1:size=64x48:rate=10 -c:v mpeg4 -y " + file;
    // An EXPECT, because an ASSERT returns without a value and this lambda must return the path.
    // If ffmpeg fails, the failure is reported and the tests go on with a path to no usable movie.
    EXPECT_EQ(std::system(command.c_str()), 0);
    return file;
  }();
  return path;
}

/// The game's object and no running entities: objects are reached while they are built.
struct FakeMovieHost : TObjectMovieHost {
  TQelObjRef GetGameObject() override { return game; }
  TFontManager* GetFontManager() override { return nullptr; }
  // Answers from the list the test fills in by hand. While that list is empty no object has an
  // entity here, which is the state the behaviour's Awake runs in.
  EntityId GetObjectEntity(const TQelObjRef& object) override {
    for (const auto& [data, entity] : running)
      if (object == data) return entity;
    return kNoEntity;
  }
  TQelObjRef game;
  std::vector<std::pair<TQuenvalineObject*, EntityId>> running;
};

/// Starts a movie on its object from Awake.
struct PlayingBehaviour : TQuietBehaviour {
  PlayingBehaviour(TObjectMovieHost* host, TQuenvalineObject* object, ox_Movie*& handle)
      : host(host), object(object), handle(handle) {}
  // The last four arguments are the offset 3,4, looping and scale 2. The handle is fetched
  // straight after, so it belongs to the movie just started.
  void Awake() override {
    PlayObjectMovie(host, TQelObjRef(object), FromUTF8(MovieFile()), false, 3, 4, true, 2);
    handle = GetObjectMovie(host, TQelObjRef(object));
  }
  TObjectMovieHost* host;
  TQuenvalineObject* object;
  // A reference into the factory, so the test can still read the handle without knowing the
  // behaviour. It is written in Awake only.
  ox_Movie*& handle;
};

struct PlayingFactory : TBehaviourFactory {
  explicit PlayingFactory(TObjectMovieHost* host) : host(host) {}
  std::unique_ptr<TComponentBehaviour> CreateComponentBehaviour(TQuenvalineObject* owner, TQuenvalineObject*, EntityId,
                                                                TBehaviourBase) override {
    // The owner of the script component is passed on as the object the movie plays on.
    return std::make_unique<PlayingBehaviour>(host, owner, handle);
  }
  TObjectMovieHost* host;
  ox_Movie* handle = nullptr;
};

class ComponentMovieTest : public ComponentFixture {
protected:
  ComponentMovieTest() {
    host.game = TQelObjRef(db.GetGameObject());
    components.movies = &host;
    InstallEntityMovieServices(registry.GetServices());
  }
  // The scene goes first, while the movie services its entities were built with are still
  // installed. The base destructor resets it again, which does nothing by then.
  ~ComponentMovieTest() override {
    scene.reset();
    UninstallEntityMovieServices(registry.GetServices());
  }
  // Null when the entity carries no movie.
  const RMovie* Movie(TQuenvalineObject* data) { return registry.Get<RMovie>(Entity(data)); }

  FakeMovieHost host;
};

TEST_F(ComponentMovieTest, MovieEntriesByTheirMembers) {
  const std::string file = MovieFile();
  struct Case {
    std::string text;
    bool shown;
    bool loops;
    float scale;
    float x, y;
  };
  // Together the cases show the defaults: without 'l' the movie loops, without 'o' the offset is
  // 0,0 and without 's' the scale is 0. The third also shows that the "qelpath:" prefix is gone
  // from the path the movie reports.
  const Case cases[] = {
      {"{'m':'" + file + "','o':{'x':5,'y':-6},'s':1.5}", true, true, 1.5f, 5, -6},
      {"{'m':'" + file + "','l':false,'s':1}", true, false, 1.0f, 0, 0},
      {"{'m':'qelpath:" + file + "'}", true, true, 0.0f, 0, 0},  // plays, drawn at no size
      {"{'m':''}", false, false, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    TQuenvalineObject* sign = AddObject("Sign");
    AddObjectComponent(sign, 9, c.text);
    StartScene();
    const RMovie* movie = Movie(sign);
    // An empty path must leave no movie component at all, not one with an empty movie, so the
    // checks below are skipped for it.
    ASSERT_EQ(movie != nullptr, c.shown);
    if (movie) {
      ASSERT_NE(movie->movie, nullptr);
      EXPECT_EQ(ToUTF8(movie->movie->GetPath()), file);
      EXPECT_EQ(movie->movie->GetLoop(), c.loops);
      EXPECT_FLOAT_EQ(movie->scale, c.scale);
      EXPECT_FLOAT_EQ(movie->x, c.x);
      EXPECT_FLOAT_EQ(movie->y, c.y);
      EXPECT_TRUE(registry.Has<ERenderable>(Entity(sign)));
    }
    // The scene is closed before its data changes, and the list is emptied so that the next case
    // does not build this sign again.
    scene.reset();
    TQelObjList none;
    sceneData->SetLinkList(fSceneObjects, none, false);
  }
}

// An empty movie ends the walk: the shape that sorts after it is never made. A second movie
// replaces the first.
TEST_F(ComponentMovieTest, AnEmptyMovieEndsTheWalkAndASecondReplacesTheFirst) {
  // The entries are stored as 100, 9, 3 but walked by rising type: 3 makes the body, 9 is the
  // empty movie and stops the walk, and 100, the box, is not reached. So the crate ends up with a
  // body that has no fixture.
  TQuenvalineObject* crate = AddObject("Crate");
  AddObjectComponent(crate, 100, "{'b':{'x':-20,'y':-20,'w':40,'h':40},'d':1}");
  AddObjectComponent(crate, 9, "{'m':''}");
  AddObjectComponent(crate, 3, "{'gs':1}");
  TQuenvalineObject* sign = AddObject("Sign");
  AddObjectComponent(sign, 9, "{'m':'" + MovieFile() + "','s':1}");
  AddObjectComponent(sign, 9, "{'m':'" + MovieFile() + "','s':2}");
  // Other movies may be open already, so the test counts the difference. Two entries on the sign
  // add one open movie, as the first is closed when the second takes its place.
  const size_t before = TMovie::OpenMovies().size();
  StartScene();
  ASSERT_NE(Body(crate), nullptr);
  EXPECT_EQ(Body(crate)->GetFixtureList(), nullptr);
  ASSERT_NE(Movie(sign), nullptr);
  EXPECT_FLOAT_EQ(Movie(sign)->scale, 2.0f);
  EXPECT_EQ(TMovie::OpenMovies().size(), before + 1);
}

TEST_F(ComponentMovieTest, ScriptsReachTheObjectUnderConstructionAndReplaceItsMovie) {
  PlayingFactory factory(&host);
  components.behaviours = &factory;
  TQuenvalineObject* sign = AddObject("Sign");
  AddObjectComponent(sign, 8, "{'sh':'Player'}");
  TQuenvalineObject* wall = AddObject("Wall");
  StartScene();
  // The factory is a local of this test and goes before the fixture does, so the context must not
  // keep pointing at it.
  components.behaviours = nullptr;
  ASSERT_NE(Movie(sign), nullptr);
  // Scale 2 comes from Awake, when the host's list was still empty: the object was found although
  // the host knew no entity for it.
  EXPECT_FLOAT_EQ(Movie(sign)->scale, 2.0f);
  ASSERT_NE(factory.handle, nullptr);
  EXPECT_EQ(factory.handle->GetMovie(), Movie(sign)->movie);

  // From here on the host knows both objects, so the calls below take the path for running ones.
  host.running = {{sign, Entity(sign)}, {wall, Entity(wall)}};
  EXPECT_EQ(GetObjectMovie(&host, TQelObjRef(wall)), nullptr);
  PlayObjectMovie(&host, TQelObjRef(wall), TString(), false, 0, 0, true, 1);  // an empty path does nothing
  EXPECT_EQ(Movie(wall), nullptr);
  const size_t before = TMovie::OpenMovies().size();
  PlayObjectMovie(&host, TQelObjRef(sign), FromUTF8(MovieFile()), true, 7, 8, false, 1);
  // The count is unchanged because the old movie closes as the new one opens.
  EXPECT_EQ(TMovie::OpenMovies().size(), before);
  EXPECT_FLOAT_EQ(Movie(sign)->x, 7.0f);
  EXPECT_FALSE(Movie(sign)->movie->GetLoop());
  // The handle learnt that its movie went and answers as a closed one.
  EXPECT_EQ(factory.handle->GetMovie(), nullptr);
  // The handle has a life of its own and outlasts its movie, so the test still has to give it
  // back.
  factory.handle->Release();

  // A new handle is needed, as the earlier one does not move on to the replacing movie.
  ox_Movie* current = GetObjectMovie(&host, TQelObjRef(sign));
  ASSERT_NE(current, nullptr);
  registry.Remove<RMovie>(Entity(sign));  // as the draw pass does at the movie's end
  EXPECT_EQ(current->GetMovie(), nullptr);
  current->Release();
}

/// Counts the callbacks it is asked to release.
struct ReleasingDrawCalls : TScriptDrawCalls {
  void RenderBehaviours(TObject*) override {}
  void CallGuarded(TScriptObject*) override {}
  void Release(TScriptObject* callback) override { released.push_back(callback); }
  std::vector<TScriptObject*> released;
};

TEST_F(ComponentMovieTest, AScriptsEndCallbackIsTakenOnceOrReleasedWithItsMovie) {
  ReleasingDrawCalls scripts;
  GetRegistry().GetServices().scriptDrawCalls.Install(&scripts);
  // Only the address matters: it is not null and can be recognised when it comes back.
  auto* callback = reinterpret_cast<TScriptObject*>(&scripts);  // never called here
  auto* movie = new TMovie();
  movie->endScriptCallback = callback;
  TScriptObject* taken = nullptr;
  // Starts at 0 so that the -1 expected below proves the call wrote it.
  int32_t reference = 0;
  GetRegistry().GetServices().movieDrawing.Get()->TakeEndCallbacks(movie, taken, reference);
  EXPECT_EQ(taken, callback);
  EXPECT_EQ(reference, -1);
  // The first call emptied the movie's callback, so the second finds none and overwrites the
  // pointer taken before with null.
  GetRegistry().GetServices().movieDrawing.Get()->TakeEndCallbacks(movie, taken, reference);
  EXPECT_EQ(taken, nullptr);
  // Set again because it has been taken. A callback still on the movie at Release must be handed
  // to the scripts, exactly once.
  movie->endScriptCallback = callback;
  GetRegistry().GetServices().entityMovies.Get()->Release(movie);
  EXPECT_EQ(scripts.released, std::vector<TScriptObject*>{callback});
  // The fake lives on this test's stack, so the registry must let go of it before the test
  // returns.
  GetRegistry().GetServices().scriptDrawCalls.Install(nullptr);
}

}  // namespace
