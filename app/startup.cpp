// SDL_main, EngineInit and EngineShutdown: the order in which the player is built up and torn down.
#include "app/startup.h"

#include "actions/animation/animation_services.h"
#include "app/command_line.h"
#include "app/config_ini.h"
#include "app/editor_connect.h"
#include "app/field_reactions.h"
#include "app/game_console.h"
#include "app/engine_state.h"
#include "app/game_control.h"
#include "app/game_controllers.h"
#include "app/frame_pump.h"
#include "app/frame_renderer.h"
#include "app/frame_ticks.h"
#include "app/frame_watchdog.h"
#include "app/game_window.h"
#include "app/player_services.h"
#include "app/compiled_action_parts.h"
#include "app/script_behaviour_services.h"
#include "app/shader_pictures.h"
#include "app/standard_paths.h"
#include "app/start_scene.h"
#include "app/start_settings.h"
#include "app/startup_values.h"
#include "assets/particles/particle_images.h"
#include "assets/pictures/pictureio.h"
#include "assets/pictures/preloadqueue.h"
#include "base/cmdline.h"
#include "base/editor_channel.h"
#include "base/fileops.h"
#include "base/filename.h"
#include "base/log.h"
#include "base/path.h"
#include "base/profile_sections.h"
#include "base/remotefile.h"
#include "commands/lua_engine_calls.h"
#include "app/text_scripts.h"
#include "commands/player/player_commands.h"
#include "commands/script_commands.h"
#include "data/game/game_fields.h"
#include "data/game/valuetags.h"
#include "devtools/debugger/memory_statistics.h"
#include "devtools/debugger/script_debugger.h"
#include "devtools/debugger/script_error_sink.h"
#include "ecs/entity_systems.h"
#include "files/containerpasswords.h"
#include "files/datafileaccess.h"
#include "files/projectfileservice.h"
#include "files/savegame.h"
#include "graphics/metal/metalsubsystem.h"
#include "graphics/renderer.h"
#include "graphics/startupservices.h"
#include "script/binding/engine_types.h"
#include "script/binding/handler_lists.h"
#include "script/builtins/script_strings.h"
#include "script/codegen/code_generation_service.h"
#include "gui/events.h"
#include "lua/lua_call_sections.h"
#include "lua/lua_limits.h"
#include "lua/lua_state.h"
#include "lua/saved_state.h"
#include "platform/system_log.h"
#include "platform/directories.h"
#include "sound/engine/busdescriber.h"
#include "sound/soundinterface.h"

#include <SDL.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <unistd.h>

TEngineState gEngine;

namespace {

constexpr uint32_t kSDLSubsystems = SDL_INIT_TIMER | SDL_INIT_VIDEO | SDL_INIT_JOYSTICK | SDL_INIT_HAPTIC |
                                    SDL_INIT_GAMECONTROLLER;
constexpr uint32_t kIdleTimerIntervalMs = 20000;
// 16 ms a frame caps the loop at about 62 frames a second.
constexpr int kFrameIntervalMs = 16;

class TPlatformSystemLog : public TSystemLogWriter {
public:
  void Write(const char* line) override { WriteSystemLog(line); }
};
TPlatformSystemLog gPlatformSystemLog;

// Set back to defaults at the start of EngineInit, so nothing carries over from an earlier run in
// the same process.
TStartSettings gSettings;
std::unique_ptr<TScriptDebugger> gDebugger;
std::unique_ptr<TScriptErrorRouting> gScriptErrorRouting;
std::unique_ptr<TGameControl> gOwnedGameControl;
std::unique_ptr<TGameConsole> gConsole;
std::unique_ptr<TPicturePreloadQueue> gPreloadQueue;
std::unique_ptr<TPlayerServices> gServices;

// Makes path the log from now on, replacing (and closing) the one before.
void OpenLog(const TString& path) {
  // "w+" empties a file that already exists, so opening the same path a second time drops what was
  // logged there before.
  FILE* stream = fopen(ToUTF8(path).c_str(), "w+");
  gEngine.logHolder.file = stream;
  // When the file can't be opened, logging to a file stops rather than going on in the old one,
  // which is closed either way. The holder is switched over before that close, so it never points
  // to a closed stream.
  SetLogFile(stream ? &gEngine.logHolder : nullptr);
  if (gEngine.logStream) fclose(gEngine.logStream);
  gEngine.logStream = stream;
  gStartup.logFilePath = path;
}

// Detaches the log before closing the stream, so that no later line is written to a closed file.
// Calling it twice does no harm, as the stream is null by then.
void CloseLog() {
  SetLogFile(nullptr);
  if (gEngine.logStream) fclose(gEngine.logStream);
  gEngine.logStream = nullptr;
  gEngine.logHolder.file = nullptr;
}

// Removes the process serial number that macOS may pass as the first argument, which the option
// parser should not see. With argc 3 and "player", "-psn_0_1", "-nv", the loop moves "-nv" to
// index 1 and argc becomes 2. Elsewhere in the list the argument is left alone.
void DropProcessSerialNumber(int& argc, char** argv) {
  if (argc < 2 || std::strncmp(argv[1], "-psn_", 5) != 0) return;
  for (int i = 1; i < argc - 1; ++i) argv[i] = argv[i + 1];
  --argc;
}

// Returning the interval makes SDL run the timer again after the same time; returning 0 would end
// it. The flag is tested on each run, so SetIdleTimerWantedOff takes effect without touching the
// timer.
uint32_t IdleTimerCallback(uint32_t interval, void*) {
  if (gEngine.idleTimerWantedOff) SDL_DisableScreenSaver();
  return interval;
}

// The channel exists for the whole run; it connects only to the editor "-deb" names, and the
// player waits for that one a bounded time.
void ConnectEditor() {
  // Made first, because the slots filled below all point to it. EngineShutdown empties them before
  // it deletes the debugger.
  gDebugger = std::make_unique<TScriptDebugger>();
  gDebugger->SetProfiling(gStartup.luaProfiling, gStartup.frameProfiling);
  gEditorChannel.Install(gDebugger.get());
  gScriptErrorRouting = std::make_unique<TScriptErrorRouting>(gDebugger.get());
  gScriptErrorSink.Install(gScriptErrorRouting.get());
  gLuaCallSections.Install(gDebugger.get());
  gProfileSections.Install(gDebugger.get());
  if (!gStartup.debuggerHost.empty())
    ConnectEditorChannel(*gDebugger, gStartup.debuggerHost, gStartup.debuggerPort, kEditorConnectWaitMs);
}

// The game's name, or the game file's name without folder and extension.
TString WindowTitle(const TQelObjRef& game, const TString& gameFile) {
  // A game without a name, loaded from "games/castle.dat", gets the title "castle".
  const TString name = game.GetString(fGameGameName);
  return name.empty() ? wxFileName(gameFile).GetName() : name;
}

// Full screen takes the display's size (the desktop's where the settings ask for it); a
// desktop window keeps the game's or the explicit size rather than covering the display.
void ChooseWindowSize(TSize& windowSize, TSize gameSize) {
  // An explicit size survives only in the size mode; in the other modes the game's own size is the
  // starting point. A window that is not full screen ends up with this value.
  if (gSettings.resolutionMode != kResolutionSize) windowSize = gameSize;
  if (!gSettings.fullScreen) return;
  SDL_DisplayMode mode{};
  if (SDL_GetDisplayMode(0, 0, &mode) == 0) windowSize = TSize(mode.w, mode.h);
  gEngine.windowFlags |= SDL_WINDOW_FULLSCREEN;
  // If the desktop can't be queried, the size from the display's first mode stays. The height test
  // also keeps the division below from dividing by zero.
  if (SDL_GetDesktopDisplayMode(0, &mode) != 0 || mode.h <= 0) return;
  // In auto mode the shape of the desktop decides: 1920 by 1080 gives 1.78 and takes the desktop's
  // size, while 1024 by 768 gives 1.33 and keeps the size of the display's first mode.
  const bool wide = static_cast<double>(mode.w) / static_cast<double>(mode.h) > 1.5;
  if (gSettings.resolutionMode == kResolutionDesktop || (gSettings.resolutionMode == kResolutionAuto && wide))
    windowSize = TSize(mode.w, mode.h);
}

// "-s N" loads savegame N; without it, or when it does not load, the game starts anew.
bool LoadStartSavegame(TGameControl& control, int64_t number) {
  // Checked before the cast to 32 bits, which would otherwise turn 2147483648 into another number.
  // Negative means no savegame; 0 is a valid one.
  if (number < 0 || number > INT32_MAX) return false;
  TMSavegame savegame(false, static_cast<int32_t>(number));
  return control.LoadSavegame(savegame);
}

// The game's intro, unless the settings or "-nv" switch it off; the main loop waits for it
// only while it plays, so "-nv" changes nothing else.
void PlayIntro(TGameControl& control, const TQelObjRef& game) {
  // Three ways lead to no intro: switched off, no file named in the game, or a movie that does not
  // start. In none of them is the main loop told to wait.
  if (!gSettings.intro) return;
  const wxFileName intro = game.GetPath(fGameIntro);
  if (intro.GetFullName().empty()) return;
  if (control.PlayAVI(intro, game.GetBool(fGameFullScreenIntro), kMovieSoundsStop)) control.SetIntroWait(true);
}

// Takes the volumes from the sound interface rather than from the start settings, so what was
// changed during the run is what gets saved.
void WriteVolumes(TSoundInterface& sound) {
  TConfigVolumes volumes;
  volumes.music = sound.GetMusicVolume();
  volumes.sound = sound.GetSoundVolume();
  volumes.speech = sound.GetSpeechVolume();
  volumes.movie = sound.GetMovieVolume();
  volumes.global = sound.GetGlobalVolume();
  WriteConfigIni(volumes);
}

}  // namespace

// Null before ConnectEditor has run and again after EngineShutdown.
TScriptDebugger* GetScriptDebugger() { return gDebugger.get(); }

// Acts at once and also leaves the flag for the idle timer, which repeats the switching off while
// the flag is set.
void SetIdleTimerWantedOff(bool off) {
  gEngine.idleTimerWantedOff = off;
  if (off) SDL_DisableScreenSaver();
  else SDL_EnableScreenSaver();
}

// Builds the player up in dependency order: settings, game control and services, preload,
// renderer, scripts, window, and then the game itself. It returns false when the preload, the
// window or the load fails and leaves the parts built so far standing; the caller must then run
// EngineShutdown, which copes with a half-built engine.
bool EngineInit(TSize& windowSize, TSize& gameSize, int argc, const TCmdLineParser& parser) {
  gSettings = TStartSettings();
  SDL_EventState(SDL_TEXTINPUT, SDL_ENABLE);
  SDL_SetEventFilter(AppEventFilter, nullptr);
  gEngine.windowFlags = SDL_WINDOW_SHOWN | SDL_WINDOW_ALLOW_HIGHDPI;
  SetLogLevel(kLogInfo);
  if (argc >= 2) ApplyCommandLine(parser, gSettings, gStartup);
  ConnectEditor();
  // A local copy is lent to the ini reader, which may replace it; it is written back before the
  // preload opens the game's data. With a game file given on the command line this ini is not
  // read, and the password goes back unchanged.
  TString password = ContainerPasswords().gameData;
  if (!gSettings.given.gameFile)
    ReadConfigIni(gStartup.paths.GetResourcesDir() + L"/config.ini",
                  MakeConfigIniTargets(gSettings, windowSize, &password, true));
  ContainerPasswords().gameData = password;
  // Set a second time, because the command line and the ini may have changed the level since the
  // start of this function.
  SetLogLevel(gSettings.logLevel);
  // The console and the services take the control by reference, so it is made before them.
  gOwnedGameControl = std::make_unique<THGameControl>();
  gConsole = std::make_unique<TGameConsole>(*gOwnedGameControl);
  gOwnedGameControl->SetConsole(gConsole.get());
  gDebugger->SetRemoteConsole(&gConsole->GetConsole());
  gServices = std::make_unique<TPlayerServices>(*gOwnedGameControl);
  InitEntitySystems();
  gTickSource.Install(&SystemTickSource());
  gObjectByNameLookup.Install(&DatabaseNameLookup());
  InstallGameFileAccess();
  InstallProjectFileService();
  InstallAudioBusDescriber();
  gEventQueue.Install(&GuiEventQueue());
  TString gameFile = gNetworkFiles ? TString(L"<qel>") : gSettings.gameFile;
  TString dataPath = gameFile;
  TString dataPassword;
  TStopWatch stopWatch;
  GetMemoryStatistics().MemoryCheckpoint(L"Struktur");
  const bool preloaded = gOwnedGameControl->PreloadGame(dataPath, dataPassword, true);
  GetMemoryStatistics().ReportMemoryCheckpoint();
  if (!preloaded) {
    if (gLogLevel >= kLogError)
      LogMessage(kLogError, L"%s", (L"Loading game from file '" + gameFile + L"' failed!").c_str());
    return false;
  }
  const int64_t preloadMs = stopWatch.Time();
  // Restarted here, so the loading time logged further down leaves out the preload but includes
  // the renderer, the script registration and the window.
  stopWatch.Start();
  InitSavegameDirectory(gStartup.paths.GetSavegameDir());
  SetSavedFunctionKeyFile(gStartup.paths.GetConfigDir() + L"savegame.key");
  // What the preload logged is dropped: the log of a run starts with the engine's version.
  if (!gSettings.given.logFile) OpenLog(gStartup.logFilePath);
  if (gLogLevel >= kLogInfo) {
    LogMessage(kLogInfo, L"Engine Version: %s (Build %d from Build date: %s)", L"5.1.6", 1218, L"Apr  7 2021");
    LogMessage(kLogInfo, L"Time needed for preloading game: %ld msec", static_cast<long>(preloadMs));
  }
  // The second ini, from the configuration folder, is read after the preload and whether or not a
  // game file was given. It gets no password target, as the data's password is already in use by
  // now.
  ReadConfigIni(gStartup.paths.GetConfigDir() + L"/config.ini",
                MakeConfigIniTargets(gSettings, windowSize, nullptr, false));
  if (!gSettings.fullScreen && gSettings.resolutionWordGiven && gLogLevel >= kLogWarning)
    LogMessage(kLogWarning,
               L"The command line parameter 'resolution' can only be used in fullscreen mode. Parameter is ignored.");
  const TQelObjRef game = gOwnedGameControl->GetGameObject();
  gStartup.title = WindowTitle(game, gameFile);
  // A subsystem left from before is replaced; deleting null does nothing on a first run.
  delete gGraphicsSubSystem;
  gGraphicsSubSystem = new TGraphicsSubSystemMetal();
  gRenderer = new TRenderer(game.GetBool(fGameNearestNeighborInterpolation), gSettings.fullScreen,
                            gSettings.resizeable, gSettings.textureCompression, windowSize);
  gFrameRenderer.Install(&EngineFrameRenderer());
  SetParticleNearestFilter(game.GetBool(fGameNearestNeighborInterpolation));
  InstallShaderPictures();
  gPreloadQueue = std::make_unique<TPicturePreloadQueue>();
  // The renderer and the running animations both keep a bare pointer to the queue, so
  // EngineShutdown clears the two before it deletes the queue.
  gRenderer->SetPreloadQueue(gPreloadQueue.get());
  RunningAnimationServices().preloadQueue = gPreloadQueue.get();
  if (TSoundInterface* sound = gOwnedGameControl->GetSoundInterface()) {
    sound->SetVolumes(static_cast<int>(gSettings.musicVolume), static_cast<int>(gSettings.soundVolume),
                      static_cast<int>(gSettings.speechVolume), static_cast<int>(gSettings.movieVolume),
                      static_cast<int>(gSettings.globalVolume));
    if (gSettings.noSounds) sound->SetSoundOff(true);
  }
  if (gSettings.noVideos) gOwnedGameControl->SetMoviesEnabled(false);
  // The settings count in seconds and the limit in milliseconds: 2.5 becomes 2500.
  SetLuaTimeLimitMs(static_cast<int>(gSettings.scriptTimeLimitSeconds * 1000));
  // The shift by 20 turns megabytes into bytes, so 64 becomes 67108864. The cast comes first so
  // that the shift is done in size_t and not in a narrower type.
  SetLuaMemoryLimit(static_cast<size_t>(gSettings.scriptMemoryLimitMb) << 20);
  SetPlayerCommandRegistrar(RegisterPlayerCommands);
  if (!GetLuaState())
    RegisterScriptCommands(gOwnedGameControl->GetGameDb(), gStartup.paths.GetBaseDir(),
                           gStartup.paths.GetResourcesDir(), gStartup.paths.GetConfigDir());
  // Asked for again rather than assumed, since the registration above may have ended without a
  // state.
  if (lua_State* L = GetLuaState()) gServices->HandHostsTo(L);
  TStopWatch registration;
  RegisterEngineTypes(*gOwnedGameControl->GetGameDb());
  InstallCodeGeneration();
  InstallScriptStrings();
  InstallCompiledActionParts();
  if (gLogLevel >= kLogInfo)
    LogMessage(kLogInfo, L"Time needed for registering the engine types: %ld msec", static_cast<long>(registration.Time()));
  // Without a state (logged) the draws and updates go on without what the scripts would add.
  if (GetLuaState()) InstallLuaEngineCalls();
  InstallTextScripts(GetLuaState() != nullptr);
  InstallScriptObserverHooks();
  const TPoint resolution = game.GetPoint(fGameWindowResolution);
  gameSize = TSize(resolution.x, resolution.y);
  gStartup.viewport = TRect(0, 0, gameSize.width, gameSize.height);
  // Needs the game's size as its fallback and may add the full-screen flag, so it runs after
  // gameSize is set and before the window is opened.
  ChooseWindowSize(windowSize, gameSize);
  gEngine.holdTimeMs = game.GetInt(fGameHoldTime);
  if (gSettings.resizeable) gEngine.windowFlags |= SDL_WINDOW_RESIZABLE;
  GetMemoryStatistics().MemoryCheckpoint(L"GL Window");
  const bool windowOpen = OpenGameWindow(gStartup.title, windowSize, gameSize, gSettings.brightness);
  GetMemoryStatistics().ReportMemoryCheckpoint();
  if (!windowOpen) {
    if (gLogLevel >= kLogError) LogMessage(kLogError, L"Unable to open screen surface.");
    return false;
  }
  if (gSettings.lockCursor) SDL_SetRelativeMouseMode(SDL_TRUE);
  SDL_DisableScreenSaver();
  SDL_ShowCursor(SDL_DISABLE);
  TString language = gSettings.language;
  // The queue stands still while the game loads and goes on once it is loaded. A failed load
  // returns with it stopped, and EngineShutdown then deletes it.
  gPreloadQueue->Stop();
  if (!gOwnedGameControl->LoadGame(dataPath, dataPassword, language, true)) return false;
  if (TSoundInterface* sound = gOwnedGameControl->GetSoundInterface()) sound->SetGame(gOwnedGameControl->GetGameDb());
  gPreloadQueue->Resume();
  if (gLogLevel >= kLogInfo) LogMessage(kLogInfo, L"Time needed for loading game: %ld msec", static_cast<long>(stopWatch.Time()));
  // Breakpoints are set before the first scene's scripts run.
  if (GetLuaState()) gDebugger->Start(GetLuaState());
  static_cast<THGameControl&>(*gOwnedGameControl).RegisterGameHandler();
  PlayIntro(*gOwnedGameControl, game);
  // A savegame that loads takes the place of the first scene and the start action. The start scene
  // below is entered in both cases, so it also applies on top of a loaded savegame.
  if (!LoadStartSavegame(*gOwnedGameControl, gSettings.savegame)) {
    gOwnedGameControl->StartFirstScene();
    gOwnedGameControl->RunStartAction();
  }
  if (!gStartup.startScene.IsEmpty()) EnterStartScene(*gOwnedGameControl, gStartup.startScene);
  return true;
}

// Takes the player down, scripts first, then the game, the renderer, and last the window and the
// debugger. It also runs after an EngineInit that stopped halfway, hence the tests for parts that
// may not exist. The volumes are saved only when writeSettings is set.
void EngineShutdown(bool writeSettings) {
  // While the database is there to name the scripts in the call tree.
  if (gDebugger) gDebugger->SendProfile();
  // The scripts' handles on data objects go while their database is there.
  UninstallCompiledActionParts();
  // The script behaviours and delayed script calls are released while their classes' code is
  // there.
  if (gOwnedGameControl) {
    ReleaseScriptBehaviours(*gOwnedGameControl);
    gOwnedGameControl->GetMainLoop().Clear();
  }
  ShutdownScriptEngine();
  // The database's scripted observers go with it unreleased: their code goes first.
  RemoveScriptObserverHooks();
  RemoveCodeGeneration();
  if (gOwnedGameControl) {
    // Has to come before the control is reset below, because the sound interface is reached
    // through it.
    if (TSoundInterface* sound = gOwnedGameControl->GetSoundInterface(); sound && writeSettings) WriteVolumes(*sound);
    // The services live a little longer than the control, so they give up their reference to it
    // first. The console is likewise detached from the control and the debugger before it is
    // deleted.
    if (gServices) gServices->WithdrawControl();
    gOwnedGameControl->SetConsole(nullptr);
    if (gDebugger) gDebugger->SetRemoteConsole(nullptr);
    gConsole.reset();
    gOwnedGameControl.reset();
    gServices.reset();
  }
  UninstallLuaEngineCalls();
  UninstallTextScripts();
  ShutdownScriptCommands();
  // Pictures still queued are the game's, which is gone; the threads end before the renderer.
  RunningAnimationServices().preloadQueue = nullptr;
  if (gRenderer) gRenderer->SetPreloadQueue(nullptr);
  gPreloadQueue.reset();
  gFrameRenderer.Install(nullptr);
  UninstallShaderPictures();
  delete gRenderer;  // takes the back end with it
  gRenderer = nullptr;
  // The timer goes before SDL's screen saver is switched on again, with the flag cleared first, so
  // that a late run of the callback doesn't switch it off once more. The -1 keeps a second
  // shutdown from removing the timer twice.
  if (gEngine.idleTimer >= 0) {
    gEngine.idleTimerWantedOff = false;
    SDL_RemoveTimer(gEngine.idleTimer);
    gEngine.idleTimer = -1;
    SDL_EnableScreenSaver();
  }
  UninstallAudioBusDescriber();
  gEventQueue.Install(nullptr);
  UninstallProjectFileService();
  UninstallGameFileAccess();
  gObjectByNameLookup.Install(nullptr);
  gTickSource.Install(nullptr);
  CloseLog();
  CloseGameWindow();
  // From here the slots that point to the debugger or its error routing are emptied, and only then
  // are the two deleted, the routing first because it was made with the debugger's pointer.
  gEditorChannel.Install(nullptr);
  gScriptErrorSink.Install(nullptr);
  gLuaCallSections.Install(nullptr);
  gProfileSections.Install(nullptr);
  gScriptErrorRouting.reset();
  gDebugger.reset();
  // Ends RunFrameLoop and tells it that the shutdown has already happened.
  gEngine.shutDown = true;
}

// Prepares a run and returns 0 with the engine ready; the frames are played by RunFrameLoop, not
// here. A failure returns -1.
extern "C" int SDL_main(int argc, char* argv[]) {
  // A window still open means an earlier run in this process was not shut down. That is done
  // before gEngine is reset, as the shutdown needs the old timer and log stream kept there.
  if (MainWindow) EngineShutdown(false);
  gEngine = TEngineState();
  gSystemLogWriter.Install(&gPlatformSystemLog);
  TString logDir = gStartup.paths.GetLogDir();
  // A first log, so that messages from reading the command line have a file to go to. Without
  // "-lf" it is replaced below, once the final folder is known.
  OpenLog(logDir + L"messages.log");
  DropProcessSerialNumber(argc, argv);
  TCmdLineParser parser;
  bool logFileGiven = false;
  if (argc >= 2) {
    parser.SetCmdLine(argc, argv);
    parser.SetDesc(kPlayerOptions);
    if (parser.Parse() != 0) return -1;
    // The save path holds the log too, so it has to be known before the run's log is opened.
    TString savePath;
    if (parser.Found(L"sp", &savePath)) {
      TStandardPaths::SetDirectoryOverride(NormalizePath(savePath));
      logDir = gStartup.paths.GetLogDir();
    }
    TString logFile;
    if (parser.Found(L"lf", &logFile)) {
      OpenLog(logFile);
      logFileGiven = true;
    }
  }
  // Relative paths count from the log folder from here on. A relative "-lf" file was opened above,
  // so it still counted from the folder the process started in.
  if (chdir(ToUTF8(logDir).c_str()) != 0 && gLogLevel >= kLogWarning)
    LogWithUTF8(kLogWarning, L"Cannot change into the log directory: %s", std::strerror(errno));
  if (!logFileGiven) {
    OpenLog(logDir + L"messages.log");
    ExcludeFromBackup(ToUTF8(gStartup.logFilePath));
  }
  MainWindow = nullptr;
  gEngine.glContext = nullptr;
  if (SDL_Init(kSDLSubsystems) != 0) {
    if (gLogLevel >= kLogError) LogWithUTF8(kLogError, L"Unable to open SDL: %s", SDL_GetError());
    ShowErrorMessageBox(L"SDL Init failed", L"Couldn't init SDL. App will quit now.");
    CloseLog();
    return -1;
  }
  SDL_ShowCursor(SDL_DISABLE);
  SDL_EventState(SDL_TEXTINPUT, SDL_ENABLE);
  // Registered only after SDL has started, and it covers both the failed and the successful way
  // out.
  atexit(SDL_Quit);
  if (!EngineInit(gStartup.windowSize, gStartup.gameSize, argc, parser)) {
    if (gLogLevel >= kLogError) LogMessage(kLogError, L"Init failed, could not load game");
    // Shut down first: the game's window, full screen, would hide the box. The box runs in a
    // forked child, which would hang on a lock that one of the GL driver's threads held at the
    // fork: the video subsystem, and so the driver, ends before it.
    EngineShutdown(false);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    ShowErrorMessageBox(L"Init failed",
                        L"Init failed, could not load game.\nThere is no game file or the game file is "
                        L"corrupted.\nFor more info view messages.log.");
    return -1;
  }
  gEngine.windowShown = true;
  gEngine.focus = true;
  gEngine.pendingMouseEvent = 0;
  gEngine.running = true;
  TString mappings = gStartup.paths.GetConfigDir() + L"gamecontrollerdb.txt";
  if (FileExists(mappings)) {
    // The 1 makes SDL close the file itself after reading.
    SDL_GameControllerAddMappingsFromRW(SDL_RWFromFile(ToUTF8(mappings).c_str(), "rb"), 1);
    if (gLogLevel >= kLogInfo) LogMessage(kLogInfo, L"Added Controller mappings from File %s", mappings.c_str());
  }
  if (gGameControl)
    for (int i = 0; i < SDL_NumJoysticks(); ++i) gGameControl->GetGameController().AddController(i);
  // Switches the screen saver off right away; the timer then repeats this every 20 seconds. Its id
  // is kept for EngineShutdown to remove it.
  SetIdleTimerWantedOff(true);
  gEngine.idleTimer = SDL_AddTimer(kIdleTimerIntervalMs, IdleTimerCallback, nullptr);
  return 0;
}

void RunFrameLoop() {
  // The desktop has no display-refresh callback: frames are paced here.
  TFrameWatchdog watchdog;
  watchdog.SetHoldQuery(IsGameHeldByDebugger);
  while (gEngine.running && !gEngine.shutDown) {
    watchdog.Beat();
    uint32_t start = SDL_GetTicks();
    FrameCallback(nullptr);
    // Unsigned subtraction stays right when the tick counter wraps: a start 2 ms before the wrap
    // and an end 3 ms after it still give 5. A frame of 5 ms is then followed by a delay of 11;
    // one of 20 ms gets none.
    uint32_t spent = SDL_GetTicks() - start;
    if (spent < kFrameIntervalMs) SDL_Delay(kFrameIntervalMs - spent);
  }
  // Ended without the quit's shutdown (terminate, or quit without focus): free everything still.
  if (!gEngine.shutDown) EngineShutdown(false);
}
