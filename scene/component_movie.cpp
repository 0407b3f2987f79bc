// Movies that entities own: opening them with the game's subtitle settings, replacing one on
// an entity, the scripts' handles on them, and their drawing and end in the draw pass.
#include "scene/component_movie.h"

#include "data/game/game_fields.h"
#include "ecs/draw_services.h"
#include "ecs/entity_registry.h"
#include "ecs/logic_components.h"
#include "ecs/render_components.h"
#include "ecs/update_services.h"
#include "scene/entity_owner.h"
#include "scene/interface_entity.h"
#include "sound/movie/movie.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// Opens movies for entities and keeps the script handles on them in step with their lifetime.
// OpenGameMovie makes a movie, ShowEntityMovie stores it in the entity's RMovie, and ReleaseWith
// ends it: callbacks first, then the handles, then the movie itself. Handles enter themselves in
// one shared list, which is how ForgetObjectMovie finds those on a dying movie. One static service
// object offers release, size and drawing through the registry's service slots, and its Release
// needs InstallEntityMovieServices to have run.
constexpr wchar_t kQelPathPrefix[] = L"qelpath:";

// The handles on entities' movies; main thread only.
std::vector<ox_Movie*>& MovieHandles() {
  // The list owns nothing: the handle's constructor adds it and its destructor removes it, so no
  // entry outlives its handle.
  static std::vector<ox_Movie*> handles;
  return handles;
}

TString WithoutQelPath(const TString& path) {
  const size_t prefix = std::char_traits<wchar_t>::length(kQelPathPrefix);
  // "qelpath:a.mp4" becomes "a.mp4". A path shorter than the prefix compares as unequal and is
  // returned unchanged.
  return path.compare(0, prefix, kQelPathPrefix) == 0 ? TString(path.substr(prefix)) : path;
}

}  // namespace

TMovie* OpenGameMovie(TObjectMovieHost* host, const TString& path, bool blend, bool loop) {
  auto movie = std::make_unique<TMovie>();
  movie->Init(false);
  const TQelObjRef game = host ? host->GetGameObject() : TQelObjRef();
  const TPoint subtitlePosition = game.GetPoint(fGameVideoSubtitlePosition);
  TQelObjRef font = game.GetLink(fGameVideoSubtitleFont);
  // The action text font stands in when the game sets no subtitle font; with neither, Open gets
  // font id 0.
  if (font.IsNull()) font = game.GetLink(fGameActionTextFont);
  // A movie that does not open ends at its first draw; the player logs why.
  movie->Open(WithoutQelPath(path), nullptr, host ? host->GetFontManager() : nullptr, &subtitlePosition,
              game.GetString(fGameVideoSubtitleLanguage), game.GetString(fGameVideoAudioLanguage), false, nullptr, 0,
              nullptr, font.IsNull() ? 0 : font.GetKey().objectId);
  movie->SetBlend(blend ? 1 : 0);
  movie->SetLoop(loop);
  // Ownership passes to the caller here; until then the unique_ptr frees the movie if a step
  // throws.
  return movie.release();
}

namespace {

class TEntityMovieServices final : public TEntityMovies, public TMovieDrawing {
public:
  // Uses the installed slots, while ShowEntityMovie calls ReleaseWith directly with its own
  // registry's services.
  void Release(TMovie* movie) override { ReleaseWith(*slots, movie); }

  /// Closes the movie and lets go of its end callbacks through the registry's draw calls.
  static void ReleaseWith(TEcsServices& services, TMovie* movie) {
    const int32_t reference = movie->endLuaReference;
    // -1 means no reference. It is set before the reference is freed, so the movie never holds one
    // that is already gone.
    movie->endLuaReference = -1;
    if (reference != -1)
      if (TLuaDrawCalls* lua = services.luaDrawCalls.Find()) lua->FreeReference(reference);
    if (TScriptObject* callback = std::exchange(movie->endScriptCallback, nullptr))
      if (TScriptDrawCalls* scripts = services.scriptDrawCalls.Find()) scripts->Release(callback);
    // This must come before the delete, or non-owning handles would keep a dangling pointer.
    ForgetObjectMovie(movie);
    movie->Close();
    delete movie;
  }
  int32_t GetWidth(TMovie* movie) override { return movie->GetWidth(); }
  int32_t GetHeight(TMovie* movie) override { return movie->GetHeight(); }
  bool Draw(TMovie* movie, float x, float y, float width, float height) override {
    return movie->Draw(x, y, width, height);
  }
  // Moves both callbacks out to the caller, who then has to release them; a later ReleaseWith
  // finds null and -1 and does not free them twice.
  void TakeEndCallbacks(TMovie* movie, TScriptObject*& callback, int32_t& luaReference) override {
    callback = std::exchange(movie->endScriptCallback, nullptr);
    luaReference = movie->endLuaReference;
    movie->endLuaReference = -1;
  }

  /// The slots it is installed in; null while it is not.
  TEcsServices* slots = nullptr;
};

TEntityMovieServices& Services() {
  static TEntityMovieServices services;
  return services;
}

}  // namespace

ox_Movie::ox_Movie(TMovie* movie, bool ownsMovie) : ownsMovie(ownsMovie), movie(movie) {
  MovieHandles().push_back(this);
}

ox_Movie::~ox_Movie() {
  std::vector<ox_Movie*>& handles = MovieHandles();
  handles.erase(std::remove(handles.begin(), handles.end(), this), handles.end());
  // Handles from GetObjectMovie do not own their movie, so the entity's movie plays on when a
  // script drops one.
  if (!ownsMovie || !movie) return;
  movie->Close();
  delete movie;
}

void ox_Movie::Release() {
  // The count starts at 1 for the creator: one AddRef makes it 2, and the second Release deletes.
  // Handles must therefore come from new, and the caller may not touch one after its last Release.
  if (--refCount <= 0) delete this;
}

void ForgetObjectMovie(TMovie* movie) {
  // Several handles can point at one movie, so the loop does not stop at the first. Owning handles
  // are skipped because their destructor still needs the pointer to close and delete the movie.
  for (ox_Movie* handle : MovieHandles())
    if (handle->movie == movie && !handle->ownsMovie) handle->movie = nullptr;
}

void InstallEntityMovieServices(TEcsServices& services) {
  // Set before the slots are filled, and cleared last on uninstalling, so Release has its services
  // whenever it can be reached through a slot.
  Services().slots = &services;
  services.entityMovies.Install(&Services());
  services.movieDrawing.Install(&Services());
}

void UninstallEntityMovieServices(TEcsServices& services) {
  services.entityMovies.Install(nullptr);
  services.movieDrawing.Install(nullptr);
  Services().slots = nullptr;
}

void ShowEntityMovie(TEntityRegistry& registry, TObjectMovieHost* host, EntityId entity, const TString& path,
                     bool blend, bool loop, float x, float y, float scale) {
  if (RMovie* shown = registry.Get<RMovie>(entity); shown && shown->movie) {
    TMovie* replaced = shown->movie;
    // The component lets go of the old movie before it is deleted, so nothing run by the release
    // finds it on the entity.
    shown->movie = nullptr;
    TEntityMovieServices::ReleaseWith(registry.GetServices(), replaced);
  }
  TMovie* movie = OpenGameMovie(host, path, blend, loop);
  // An existing RMovie is overwritten whole, so no offset or scale of the former movie remains. If
  // Emplace fails, no component owns the new movie and it is released at once.
  if (RMovie* shown = registry.Get<RMovie>(entity))
    *shown = RMovie{movie, x, y, scale};
  else if (!registry.Emplace<RMovie>(entity, RMovie{movie, x, y, scale}))
    TEntityMovieServices::ReleaseWith(registry.GetServices(), movie);  // a dead entity
  AddIfMissing<ERenderable>(registry, entity);
}

EntityId ObjectMovieEntity(TObjectMovieHost* host, const TQelObjRef& object) {
  if (object.IsNull()) return kNoEntity;
  const EntityId running = host ? host->GetObjectEntity(object) : kNoEntity;
  if (running != kNoEntity) return running;
  EComponent* constructing = GetObjectUnderConstruction();
  // The cast gives null when nothing is under construction. The comparison matters too: without it
  // a movie meant for another object would land on the one being built.
  const auto* data = dynamic_cast<const TQelObjRef*>(constructing);
  return data && *data == object ? constructing->GetEntity() : kNoEntity;
}

void PlayObjectMovie(TObjectMovieHost* host, const TQelObjRef& object, const TString& path, bool blend, float x,
                     float y, bool loop, float scale) {
  // An empty path is no stop command: a movie already playing on the object goes on.
  if (path.empty()) return;
  const EntityId entity = ObjectMovieEntity(host, object);
  // The scripts' objects live in the one registry until the game session holds it.
  if (entity != kNoEntity) ShowEntityMovie(GetRegistry(), host, entity, path, blend, loop, x, y, scale);
}

ox_Movie* GetObjectMovie(TObjectMovieHost* host, const TQelObjRef& object) {
  const EntityId entity = ObjectMovieEntity(host, object);
  const RMovie* shown = entity != kNoEntity ? GetRegistry().Get<RMovie>(entity) : nullptr;
  // Each call makes a separate handle, so each result needs its own Release.
  return shown && shown->movie ? new ox_Movie(shown->movie, false) : nullptr;
}
