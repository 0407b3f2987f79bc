// Loading a game file into the game control: the preload pass with the loading screen and the
// containers, the rest of the data, and the running game built from it.
#include "app/game_control.h"

#include "actions/running_actions.h"
#include "app/console_input.h"
#include "app/cursor_control.h"
#include "app/field_reactions.h"
#include "app/frame_client.h"
#include "app/load_progress.h"
#include "app/engine.h"
#include "assets/fonts/fontmanager.h"
#include "base/clock.h"
#include "base/log.h"
#include "base/remotefile.h"
#include "data/game/game_database.h"
#include "data/game/game_fields.h"
#include "data/game/game_tables.h"
#include "data/game/text_language.h"
#include "data/scripthooks.h"
#include "files/containerpasswords.h"
#include "files/filestream.h"
#include "files/gamefiles.h"
#include "graphics/renderer.h"
#include "lua/script_registries.h"
#include "scene/characters/actionareas.h"
#include "scene/characters/character.h"
#include "scene/interface.h"
#include "sound/soundinterface.h"

#include <algorithm>
#include <cstring>

namespace {

// The first four bytes, or "EOF_" when the file can't be read: that matches no format.
std::string ReadSignature(const TString& path) {
  char bytes[4] = {'E', 'O', 'F', '_'};
  TFile file;
  // If the file can't be opened the array keeps its initial letters, so the caller compares
  // signatures without a separate error case.
  if (file.OpenRead(path))
    for (char& byte : bytes)
      if (!file.ReadChar(&byte)) break;
  return std::string(bytes, 4);
}

bool HasExtension(const wxFileName& path, const wchar_t* a, const wchar_t* b) {
  const TString ext = path.GetExt();
  return ext.CmpNoCase(a) == 0 || ext.CmpNoCase(b) == 0;
}

TComposedFileGroup ComposedFileGroup(const TQelObjRef& game, int32_t countField, int32_t pathField) {
  return {game.GetInt(countField), game.GetPath(pathField).GetFullPath()};
}

void OpenOtherContainers(const TQelObjRef& game, const TString& password) {
  std::vector<TCharString> containers;
  // An explicit container list wins. Only when it is empty are the five count and path pairs below
  // used.
  if (game.GetStringList(fGameContainers, containers) > 0) {
    std::vector<TString> list;
    for (const TCharString& entry : containers) list.push_back(entry.ToWide());
    OpenGameContainers(password, list);
    return;
  }
  TGameComposedFiles files;
  files.gameFiles = ComposedFileGroup(game, fGameGameComposedFiles, fGameGameComposedFile);
  files.scenes = ComposedFileGroup(game, fGameSceneComposedFiles, fGameSceneComposedFile);
  files.characters = ComposedFileGroup(game, fGameCharacterComposedFiles, fGameCharacterComposedFile);
  files.interfaces = ComposedFileGroup(game, fGameInterfaceComposedFiles, fGameInterfaceComposedFile);
  files.movies = ComposedFileGroup(game, fGameMovieComposedFiles, fGameMovieComposedFile);
  OpenComposedFiles(files, password);
}

// An empty language is filled in with the name of the game's standard language and handed back to
// the caller. If no language in the table has the wanted name, the first one becomes current,
// while `language` keeps the name asked for. A game without languages leaves the current text
// language alone.
void ChooseTextLanguage(TQuenvalineGame& game, TString& language) {
  if (language.IsEmpty())
    language = game.GetGameObjectRef().GetLink(fGameStandardLanguage).GetName().ToWide();
  TQelObjList languages;
  game.GetTableObjects(eLanguages, languages, false);
  if (languages.IsEmpty()) return;
  const TString name = language;
  auto match = std::find_if(languages.begin(), languages.end(),
                            [&](TQuenvalineObject* candidate) { return TQelObjRef(candidate).GetName().ToWide() == name; });
  SetCurrentTextLanguage(TQelObjRef(match != languages.end() ? *match : languages.Get(0)));
}

void RegisterCursors(TQuenvalineGame& game, TCursorControl& cursors) {
  TQelObjList objects;
  game.GetTableObjects(eCursors, objects, false);
  for (TQuenvalineObject* cursor : objects) cursors.AddCursor(TQelObjRef(cursor));
  objects.Clear();
  game.GetTableObjects(eButtons, objects, false);
  // Button cursors are registered along with their button; a button without a cursor link is
  // passed over.
  for (TQuenvalineObject* object : objects) {
    const TQelObjRef button(object);
    const TQelObjRef cursor = button.GetLink(fButtonCursor);
    if (!cursor.IsNull()) cursors.AddButton(cursor, button);
  }
  cursors.SetWaitCursor(game.GetGameObjectRef().GetLink(fGameWaitCursor));
}

}  // namespace

// First of two stages: it finds the game file, reads enough data for the loading screen and opens
// the containers. LoadGame must follow with the `path` and `password` this call has rewritten,
// because it goes on reading the same data.
bool TGameControl::PreloadGame(TString& path, TString& password, bool showLoadingScreen) {
  gamePath_ = wxFileName(path);
  // A path starting with a slash or one opened remotely is kept; any other is taken relative to
  // the resources directory.
  if (!path.StartsWith(L"/") && !RemoteOpenApplies(path)) {
    gamePath_ = wxFileName(GetEngine().startup.paths.GetResourcesDir() + L"/" + path);
    gamePath_.NormalizeSeparators();
    if (gLogLevel >= kLogInfo) LogMessage(kLogInfo, L"m_gamePath: %s", gamePath_.GetFullPath().c_str());
  }
  if (!gamePath_.IsSet()) return false;
  const std::string signature = ReadSignature(gamePath_.GetFullPath());
  password.clear();
  // Either the extension or the first four bytes will do, so a packed game under another name is
  // still recognised.
  const bool packed = HasExtension(gamePath_, L"qel", L"exe") || signature == "QEL3";
  if (packed) {
    password = ContainerPasswords().gameData;
    if (!OpenPackedGame(gamePath_.GetFullPath(), password)) return false;
    const long count = GetMainComposedFile().GetCount();
    wxFileName dataPath(path);
    // The data inside a packed game is addressed through the extension, with the number one below
    // the count and padded to five digits: game.qel with a count of 12 becomes
    // game.qel#v#-01#00011#. A count of 0 gives 00000 and not a negative number.
    dataPath.SetExt(TString::Format(L"%s#v#-01#%05ld#", dataPath.GetExt().c_str(), count > 0 ? count - 1 : 0L));
    path = dataPath.GetFullPath();
  } else if (HasExtension(gamePath_, L"qed", L"qeb") || signature == "<?xm" || signature == "QBIN") {
    path = gamePath_.GetFullPath();
  }
  if (!gamePath_.FileExists()) return false;
  // This changes the working directory of the whole process, so relative paths opened from here on
  // are looked up beside the game file.
  gamePath_.SetCwd();
  // The editor serves a game by the resource directory's name (the scripts' localResourcesDir).
  GetEngine().gamePaths.SetGameFolder(
      ToUTF8(gNetworkFiles ? GetEngine().startup.paths.GetResourcesDir() : gamePath_.GetPath()));
  if (!game_->Load(wxFileName(path), password, kLoadProject, kPreload, nullptr, nullptr, LoadProgressTarget()))
    return false;
  const TQelObjRef game = game_->GetGameObjectRef();
  if (!game.IsNull() && showLoadingScreen) {
    TQelObjList loadings;
    game_->GetTableObjects(eLoadings, loadings, false);
    TLoadingScreen screen = GetLoadingScreen();
    // Without a loading entry in the game the screen keeps the settings it already had.
    if (!loadings.IsEmpty()) ReadLoadingScreen(screen, TQelObjRef(loadings.Get(0)));
    SetLoadingScreen(screen);
  } else if (showLoadingScreen) {
    SetLoadingScreen(GetLoadingScreen());
  }
  // This has to follow the preload, since the container names are fields of the game object. The
  // password is fetched anew because `password` is empty for a game that isn't packed.
  OpenOtherContainers(game, ContainerPasswords().gameData);
  return true;
}

bool TGameControl::LoadGame(const TString& path, const TString& password, TString& language, bool firstLoad) {
  const TQelObjRef game = game_->GetGameObjectRef();
  if (gRenderer) {
    // The renderer's settings and the resolution come from the preloaded game object, so they are
    // in place before the loading screen starts and the long load begins.
    gRenderer->SetNearestFilter(game.GetBool(fGameNearestNeighborInterpolation));
    gRenderer->PreallocatePages(game.GetInt(fGamePreallocatedTextures));
  }
  ApplyGameResolution();
  if (firstLoad) StartLoadingScreen();
  if (!game_->LoadAndUpgrade(wxFileName(path), password, kContinueLoad, false, firstLoad ? this : nullptr,
                             LoadProgressTarget())) {
    if (gLogLevel >= kLogError)
      LogMessage(kLogError, L"Error loading game data from file '%s'", gamePath_.GetFullPath().c_str());
    return false;
  }
  if (gRenderer) gRenderer->SetSpriteCacheSize(game.GetInt(fGamePictureCacheSize));
  // The language and cursor tables are read only now, after the rest of the data has been loaded.
  ChooseTextLanguage(*game_, language);
  RegisterCursors(*game_, GetCursorControl());
  // The field is in thousandths: 500 gives a scroll speed of 0.5.
  scroller_.SetScrollSpeed(static_cast<float>(game.GetInt(fGameScrollSpeed) * 0.001));
  // The new game's scripts register their own.
  ClearScriptRegistries();
  if (!InitGame()) {
    if (gLogLevel >= kLogError) LogMessage(kLogError, L"Failed to initialize game.");
    return false;
  }
  scene_ = &sceneControl_;
  if (console_) console_->ChooseMargins();
  if (firstLoad)
    if (TLoadingControl* loading = GetLoadingControl()) loading->StopMusic(GetSoundInterface());
  return true;
}

// Builds the running game from the loaded data, and the order matters: characters, then
// interfaces, then fonts and key bindings, with the scripts last so that they start with the rest
// in place. The first scene is only noted here; StartFirstScene makes the change to it.
bool TGameControl::InitGame() {
  TQelObjRef game = game_->GetGameObjectRef();
  sceneControl_.SetCurrentSceneData(game.GetLink(fGameFirstScene));
  game.SetLink(fGameCurrentScene, game.GetLink(fGameFirstScene), false);
  // The scroll state starts afresh: centred on the character, with no scroll under way and no
  // direction.
  game.SetBool(fGameScrollCenterCharacter, true, 2);
  game.SetBool(fGameScrollTo, false, 2);
  game.SetPoint(fGameScrollPosition, TPoint(0, 0), 2);
  game.SetInt(fGameScrollDirectionHorizontal, 0, 2);
  game.SetInt(fGameScrollDirectionVertical, 0, 2);
  scene_ = &sceneControl_;
  // The current character is dropped before CreateCharacters destroys the old ones, and so that
  // its closing check can't be met by a character of the game before.
  GetRoster().SetCurrent(nullptr);
  cursor_ = lastCursor_ = TPoint(-1, -1);
  BuildActionAreaIndex(*game_);
  TStopWatch watch;
  if (!CreateCharacters()) return false;
  CreateInterfaces();
  // The characters came first: only now are there running interfaces for them to hold.
  for (const std::unique_ptr<THCharacter>& character : GetRoster().GetAll()) character->RebuildInterfaces();
  ShowCharacterInterfaces();
  ApplyInterfaceCommand();
  if (gLogLevel >= kLogInfo)
    LogMessage(kLogInfo, L"Interfaces loaded. Needed time: %ld ms", static_cast<long>(watch.Time()));
  watch.Start();
  TQelObjList fonts;
  game_->GetTableObjects(eFonts, fonts, false);
  GetFontManager().LoadFonts(fonts);
  keys_.BuildKeyBindings();
  StartGameScripts();
  if (gLogLevel >= kLogInfo)
    LogMessage(kLogInfo, L"Scripts loaded. Needed time: %ld ms", static_cast<long>(watch.Time()));
  return true;
}

bool TGameControl::CreateCharacters() {
  TQelObjList objects;
  game_->GetTableObjects(eCharacters, objects, false);
  if (objects.IsEmpty()) {
    if (gLogLevel >= kLogError) LogMessage(kLogError, L"There must be at least one character for a valid game.");
    return false;
  }
  GetRoster().Clear();
  for (TQuenvalineObject* each : objects) {
    const TQelObjRef object(each);
    const TQelObjRef start = object.GetLink(fCharacterStartObject);
    // A character's first scene isn't stored by itself: it is the parent of its start object,
    // which also gives the position and direction.
    const TQelObjRef scene = start.GetParent();
    auto character = std::make_unique<THCharacter>(GetCharacterContext(), object, scene);
    character->ReloadSettings();
    const int32_t direction = start.GetInt(fObjectDirection);
    // A direction of -1 in the start object means none was set, and 270 is used in its place.
    character->PlaceOnScene(scene, start.GetPoint(fObjectPosition), direction == -1 ? 270 : direction);
    GetRoster().Add(std::move(character));
  }
  TQelObjRef game = game_->GetGameObjectRef();
  // The first character becomes current, followed and scrolled to, and its active command becomes
  // the game's. If the link matches no character in the table, none is chosen and the load fails
  // below.
  const TQelObjRef first = game.GetLink(fGameFirstCharacter);
  for (const std::unique_ptr<THCharacter>& character : GetRoster().GetAll()) {
    if (!(first == *character)) continue;
    GetRoster().SetCurrent(character.get());
    GetRoster().SetFollowed(character.get());
    game.SetLink(fGameCurrentCharacter, *character, false);
    game.SetLink(fGameScrollCharacter, *character, false);
    game.SetLink(fGameActiveCommand, character->GetLink(fCharacterActiveCommand), false);
  }
  if (!GetCurrentCharacter()) {
    if (gLogLevel >= kLogError) LogMessage(kLogError, L"An active character must be defined for a valid game.");
    return false;
  }
  return true;
}


void TGameControl::CreateInterfaces() {
  // A replaced game's interfaces go with it.
  GetVisibleInterfaces().clear();
  // These are the owners; the visible list holds plain pointers to them, which is why it was
  // emptied first.
  GetInterfaces().clear();
  TQelObjList interfaces;
  game_->GetGameObjectRef().GetSortedLinkList(fGameInterfaces, interfaces);
  for (TQuenvalineObject* interface : interfaces)
    GetInterfaces().push_back(std::make_unique<THInterface>(GetInterfaceContext(), TQelObjRef(interface)));
}

void TGameControl::StartFirstScene() {
  if (TSoundInterface* sound = GetSoundInterface()) sound->StopAll();
  const TQelObjRef first = sceneControl_.GetCurrentSceneData();
  if (!first.IsNull()) sceneControl_.ChangeScene(first, false, false);
}

// The action is queued and then run at once with no time elapsed, so its first step doesn't wait
// for the next frame. ReplaceGame only queues it and leaves the running to MainLoop.
void TGameControl::RunStartAction() {
  const TQelObjRef action = game_->GetGameObjectRef().GetLink(fGameStartAction);
  if (action.IsNull()) return;
  GetSession().actions.AddAction(action);
  GetSession().actions.RunActions(0, false);
}

// Swaps in another game, named relative to the present game's directory. The permission and
// existence checks stand before the first step that takes anything down, so a refused or absent
// file leaves the running game as it was.
bool TGameControl::ReplaceGame(const wxFileName& path, bool restart) {
  wxFileName next(gamePath_.GetPath() + L"/" + path.GetFullPath());
  next.NormalizeSeparators();
  // The game names the file: another game may stand beside it, not anywhere on the machine.
  if (!GetEngine().gamePaths.Permits("replaceGame", ToUTF8(next.GetFullPath()), TPathAccess::kRead)) return false;
  if (!next.FileExists()) {
    if (gLogLevel >= kLogError) LogMessage(kLogError, L"game file does not exists %s", next.GetFullPath().c_str());
    return false;
  }
  // Read while the old game is still loaded. If its standard language is German and the new game
  // has a language of that name, German is chosen; otherwise the new game's first language is.
  TString language = game_->GetGameObjectRef().GetLink(fGameStandardLanguage).GetName().ToWide();
  // Cursors and Lua references belong to the old game's objects, so they are let go before its
  // data is replaced.
  GetCursorControl().ClearCursors();
  ReleaseLuaObjectRefs(TObjectKey(-1, -1), -1);
  TString gamePath = next.GetFullPath();
  TString password;
  if (!PreloadGame(gamePath, password, false) || !LoadGame(gamePath, password, language, false)) return false;
  // Only a THGameControl has a handler to register; for another kind of control the cast gives
  // null and the step is skipped.
  if (auto* observer = dynamic_cast<THGameControl*>(this)) observer->RegisterGameHandler();
  if (restart) {
    StartFirstScene();
    GetSession().actions.AddAction(game_->GetGameObjectRef().GetLink(fGameStartAction));
  }
  return true;
}
