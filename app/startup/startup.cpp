// StartPlayer, EngineInit and EngineShutdown: the order in which the player is built up and torn down.
#include "app/startup/startup.h"

#include "actions/animation/animation_services.h"
#include "app/startup/command_line.h"
#include "app/startup/config_ini.h"
#include "app/startup/editor_connect.h"
#include "app/field_reactions.h"
#include "app/game_console.h"
#include "app/engine.h"
#include "app/game_control.h"
#include "app/game_controllers.h"
#include "app/frame_pacer.h"
#include "app/frame_pump.h"
#include "app/frame_renderer.h"
#include "app/frame_ticks.h"
#include "app/frame_watchdog.h"
#include "app/game_window.h"
#include "app/startup/platform_system_log.h"
#include "app/startup/player_services.h"
#include "app/services/compiled_action_parts.h"
#include "app/services/script_audio_sources.h"
#include "app/services/script_behaviour_services.h"
#include "app/services/shader_pictures.h"
#include "app/startup/standard_paths.h"
#include "app/startup/start_scene.h"
#include "app/startup/start_settings.h"
#include "app/terminate_signals.h"
#include "assets/particles/particle_images.h"
#include "assets/pictures/pictureio.h"
#include "assets/pictures/preloadqueue.h"
#include "base/cmdline.h"
#include "base/editor_channel.h"
#include "base/fileops.h"
#include "base/filename.h"
#include "base/log.h"
#include "base/log_file.h"
#include "base/path.h"
#include "base/profile_sections.h"
#include "base/remotefile.h"
#include "base/script_guard.h"
#include "base/system_log.h"
#include "commands/lua_engine_calls.h"
#include "app/services/text_scripts.h"
#include "commands/player/player_commands.h"
#include "commands/script_commands.h"
#include "data/game/game_database.h"
#include "data/game/game_fields.h"
#include "devtools/debugger/memory_statistics.h"
#include "devtools/debugger/script_debugger.h"
#include "devtools/debugger/script_error_sink.h"
#include "ecs/entity_registry.h"
#include "ecs/entity_systems.h"
#include "ecs/physics_system.h"
#include "files/containerpasswords.h"
#include "files/datafileaccess.h"
#include "files/projectfileservice.h"
#include "files/savegame.h"
#include "graphics/metal/metalsubsystem.h"
#include "graphics/renderer.h"
#include "graphics/startupservices.h"
#include "script/binding/engine_types.h"
#include "script/binding/handler_lists.h"
#include "script/builtins/script_paths.h"
#include "script/builtins/script_strings.h"
#include "script/codegen/code_generation_service.h"
#include "script/runtime/script_heap.h"
#include "gui/events.h"
#include "lua/graphics_shaders.h"
#include "lua/graphics_state.h"
#include "lua/lua_call_sections.h"
#include "lua/lua_confinement.h"
#include "lua/lua_limits.h"
#include "lua/lua_state.h"
#include "lua/saved_state.h"
#include "lua/state_pointers.h"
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

namespace {

constexpr uint32_t kSDLSubsystems = SDL_INIT_TIMER | SDL_INIT_VIDEO | SDL_INIT_JOYSTICK | SDL_INIT_HAPTIC |
                                    SDL_INIT_GAMECONTROLLER;
constexpr uint32_t kIdleTimerIntervalMs = 20000;
constexpr int kFrameIntervalMs = 16;


// Makes path the log from now on, replacing (and closing) the one before.
void OpenLog(TEngine& engine, const TString& path) {
  FILE* stream = fopen(ToUTF8(path).c_str(), "w+");
  engine.logHolder.file = stream;
  SetLogFile(stream ? &engine.logHolder : nullptr);
  if (engine.logStream) fclose(engine.logStream);
  engine.logStream = stream;
  engine.startup.logFilePath = path;
}

void CloseLog(TEngine& engine) {
  SetLogFile(nullptr);
  if (engine.logStream) fclose(engine.logStream);
  engine.logStream = nullptr;
  engine.logHolder.file = nullptr;
}

void DropProcessSerialNumber(int& argc, char** argv) {
  if (argc < 2 || std::strncmp(argv[1], "-psn_", 5) != 0) return;
  for (int i = 1; i < argc - 1; ++i) argv[i] = argv[i + 1];
  --argc;
}

// On SDL's timer thread; the engine outlives the timer, which the shut-down removes.
uint32_t IdleTimerCallback(uint32_t interval, void* engine) {
  if (static_cast<TEngine*>(engine)->idleTimerWantedOff) SDL_DisableScreenSaver();
  return interval;
}

// The channel exists for the whole run; it connects only to the editor "-deb" names, and the
// player waits for that one a bounded time.
void ConnectEditor(TEngine& engine) {
  engine.debugger = std::make_unique<TScriptDebugger>();
  TScriptDebugger& debugger = *engine.debugger;
  debugger.SetProfiling(engine.startup.luaProfiling, engine.startup.frameProfiling);
  gEditorChannel.Install(&debugger);
  engine.scriptErrorRouting = std::make_unique<TScriptErrorRouting>(&debugger);
  gScriptErrorSink.Install(engine.scriptErrorRouting.get());
  gProfileSections.Install(&debugger);
  if (!engine.startup.debuggerHost.empty())
    ConnectEditorChannel(debugger, engine.startup.debuggerHost, engine.startup.debuggerPort, kEditorConnectWaitMs);
}

// The game's name, or the game file's name without folder and extension.
TString WindowTitle(const TQelObjRef& game, const TString& gameFile) {
  const TString name = game.GetString(fGameGameName);
  return name.empty() ? wxFileName(gameFile).GetName() : name;
}

// Full screen takes the display's size (the desktop's where the settings ask for it); a
// desktop window keeps the game's or the explicit size rather than covering the display.
void ChooseWindowSize(TEngine& engine, const TStartSettings& settings, TSize& windowSize, TSize gameSize) {
  if (settings.resolutionMode != kResolutionSize) windowSize = gameSize;
  if (!settings.fullScreen) return;
  SDL_DisplayMode mode{};
  if (SDL_GetDisplayMode(0, 0, &mode) == 0) windowSize = TSize(mode.w, mode.h);
  engine.windowFlags |= SDL_WINDOW_FULLSCREEN;
  if (SDL_GetDesktopDisplayMode(0, &mode) != 0 || mode.h <= 0) return;
  const bool wide = static_cast<double>(mode.w) / static_cast<double>(mode.h) > 1.5;
  if (settings.resolutionMode == kResolutionDesktop || (settings.resolutionMode == kResolutionAuto && wide))
    windowSize = TSize(mode.w, mode.h);
}

// "-s N" loads the slot the game's own numbered Save (and the console's) writes, bookmark N;
// without it, or when it does not load, the game starts anew.
bool LoadStartSavegame(TGameControl& control, int64_t number) {
  if (number < 0 || number > INT32_MAX) return false;
  TMSavegame savegame(true, static_cast<int32_t>(number));
  return control.LoadSavegame(savegame);
}

// The terminal is where a player who started the player by hand looks first.
void TellStartFailure(const TEngine& engine, const TString& what) {
  std::fprintf(stderr, "quenvaline: %s\nquenvaline: the log is %s\n", ToUTF8(what).c_str(),
               ToUTF8(engine.startup.logFilePath).c_str());
}

// The game's intro, unless the settings or "-nv" switch it off; the main loop waits for it
// only while it plays, so "-nv" changes nothing else.
void PlayIntro(TGameControl& control, const TQelObjRef& game, const TStartSettings& settings) {
  if (!settings.intro) return;
  const wxFileName intro = game.GetPath(fGameIntro);
  if (intro.GetFullName().empty()) return;
  if (control.PlayAVI(intro, game.GetBool(fGameFullScreenIntro), kMovieSoundsStop)) control.SetIntroWait(true);
}

void WriteVolumes(const TStandardPaths& paths, TSoundInterface& sound) {
  TConfigVolumes volumes;
  volumes.music = sound.GetMusicVolume();
  volumes.sound = sound.GetSoundVolume();
  volumes.speech = sound.GetSpeechVolume();
  volumes.movie = sound.GetMovieVolume();
  volumes.global = sound.GetGlobalVolume();
  WriteConfigIni(paths, volumes);
}

}  // namespace

void TPlatformSystemLog::Write(const char* line) { WriteSystemLog(line); }

void SetIdleTimerWantedOff(TEngine& engine, bool off) {
  engine.idleTimerWantedOff = off;
  if (off) SDL_DisableScreenSaver();
  else SDL_EnableScreenSaver();
}

bool EngineInit(TEngine& engine, TSize& windowSize, TSize& gameSize, int argc, const TCmdLineParser& parser) {
  TStartSettings settings;
  TStartupValues& startup = engine.startup;
  SDL_EventState(SDL_TEXTINPUT, SDL_ENABLE);
  SDL_SetEventFilter(AppEventFilter, &engine);
  engine.windowFlags = SDL_WINDOW_SHOWN | SDL_WINDOW_ALLOW_HIGHDPI;
  SetLogLevel(kLogInfo);
  if (argc >= 2) ApplyCommandLine(parser, settings, startup);
  ConnectEditor(engine);
  TString password = ContainerPasswords().gameData;
  if (!settings.given.gameFile)
    ReadConfigIni(startup.paths.GetResourcesDir() + L"/config.ini",
                  MakeConfigIniTargets(settings, windowSize, &password, true));
  ContainerPasswords().gameData = password;
  SetLogLevel(settings.logLevel);
  engine.gameControl = std::make_unique<THGameControl>(engine);
  TGameControl& control = *engine.gameControl;
  engine.console = std::make_unique<TGameConsole>(control);
  control.SetConsole(engine.console.get());
  engine.debugger->SetRemoteConsole(&engine.console->GetConsole());
  engine.services = std::make_unique<TPlayerServices>(control);
  InitEntitySystems(control.GetEntityRegistry(), GetPhysicsSystem());
  gTickSource.Install(&SystemTickSource());
  control.GetGame().SetGameFiles(&FileLayerGameAccess());
  InstallProjectFileService();
  control.GetGame().SetAudioBusDescriber(&EngineBusDescriber());
  gEventQueue.Install(&GuiEventQueue());
  engine.gamePaths.SetPlayerFolders(ToUTF8(startup.paths.GetLogDir()), ToUTF8(startup.paths.GetSavegameDir()),
                                    ToUTF8(startup.paths.GetCacheDir()));
  // Without an editor to serve "<qel>" the game comes from its own files.
  const bool editorMissing = gNetworkFiles && !RemoteOpenApplies(L"<qel>");
  TString gameFile = gNetworkFiles && !editorMissing ? TString(L"<qel>") : settings.gameFile;
  TString dataPath = gameFile;
  TString dataPassword;
  TStopWatch stopWatch;
  const int64_t preloadLogStart = LogFileEnd();
  GetMemoryStatistics().MemoryCheckpoint(L"Struktur");
  const bool preloaded = control.PreloadGame(dataPath, dataPassword, true);
  GetMemoryStatistics().ReportMemoryCheckpoint();
  const TString loadFailure = L"Loading game from file '" + gameFile + L"' failed!";
  if (!preloaded) {
    if (gLogLevel >= kLogError) LogMessage(kLogError, L"%s", loadFailure.c_str());
    startup.failure = loadFailure;
    return false;
  }
  const int64_t preloadMs = stopWatch.Time();
  stopWatch.Start();
  InitSavegameDirectory(startup.paths.GetSavegameDir());
  SetSavedFunctionKeyFile(startup.paths.GetConfigDir() + L"savegame.key");
  // What the preload logged is dropped, as the load logs it again; what came before (invalid
  // options, the editor channel's refusals) is kept.
  if (!settings.given.logFile) ClearLogFile(preloadLogStart);
  if (gLogLevel >= kLogInfo) {
    LogMessage(kLogInfo, L"Engine Version: %s (Build %d from Build date: %s)", L"5.1.6", 1218, L"Apr  7 2021");
    LogMessage(kLogInfo, L"Time needed for preloading game: %ld msec", static_cast<long>(preloadMs));
  }
  if (editorMissing && gLogLevel >= kLogWarning)
    LogMessage(kLogWarning, L"%s",
               L"The switch \"net\" asks for the editor's game files, but no editor is connected: the game "
               L"loads from its own files.");
  ReadConfigIni(startup.paths.GetConfigDir() + L"/config.ini",
                MakeConfigIniTargets(settings, windowSize, nullptr, false));
  if (!settings.fullScreen && settings.resolutionWordGiven && gLogLevel >= kLogWarning)
    LogMessage(kLogWarning,
               L"The command line parameter 'resolution' can only be used in fullscreen mode. Parameter is ignored.");
  const TQelObjRef game = control.GetGameObject();
  startup.title = WindowTitle(game, gameFile);
  delete gGraphicsSubSystem;
  gGraphicsSubSystem = new TGraphicsSubSystemMetal();
  engine.renderer = std::make_unique<TRenderer>(game.GetBool(fGameNearestNeighborInterpolation), settings.fullScreen,
                            settings.resizeable, settings.textureCompression, windowSize);
  gRenderer = engine.renderer.get();
  gFrameRenderer.Install(&EngineFrameRenderer());
  SetParticleNearestFilter(game.GetBool(fGameNearestNeighborInterpolation));
  InstallShaderPictures();
  engine.preloadQueue = std::make_unique<TPicturePreloadQueue>();
  engine.renderer->SetPreloadQueue(engine.preloadQueue.get());
  control.GetSession().animations.GetServices().preloadQueue = engine.preloadQueue.get();
  if (TSoundInterface* sound = control.GetSoundInterface()) {
    sound->SetVolumes(static_cast<int>(settings.musicVolume), static_cast<int>(settings.soundVolume),
                      static_cast<int>(settings.speechVolume), static_cast<int>(settings.movieVolume),
                      static_cast<int>(settings.globalVolume));
    if (settings.noSounds) sound->SetSoundOff(true);
  }
  if (settings.noVideos) control.SetMoviesEnabled(false);
  SetLuaTimeLimitMs(static_cast<int>(settings.scriptTimeLimitSeconds * 1000));
  SetLuaMemoryLimit(static_cast<size_t>(settings.scriptMemoryLimitMb) << 20);
  // Orvex code runs under the same limits as Lua.
  SetScriptTimeLimitMs(static_cast<int>(settings.scriptTimeLimitSeconds * 1000));
  SetScriptHeapLimit(static_cast<size_t>(settings.scriptMemoryLimitMb) << 20);
  SetPlayerCommandRegistrar(RegisterPlayerCommands);
  if (!GetLuaState())
    RegisterScriptCommands(control.GetGameDb(), startup.paths.GetBaseDir(),
                           startup.paths.GetResourcesDir(), startup.paths.GetConfigDir());
  if (lua_State* L = GetLuaState()) {
    ConfineLuaState(L, engine.gamePaths);
    engine.services->HandHostsTo(L);
    HandToState<TLuaCallSections>(L, engine.debugger.get());
  }
  TStopWatch registration;
  RegisterEngineTypes(*control.GetGameDb());
  // Interpreted until the first calls' compiling stays within a frame: QUENVALINE_SCRIPT_CODE
  // "native" runs the game's Orvex code as machine code.
  InstallCodeGeneration(ScriptCodeMode(MIR_GEN_INTERPRETED));
  InstallScriptStrings();
  gScriptPaths.Install(&engine.gamePaths);
  engine.actionParts = std::make_unique<TBindingActionParts>();
  InstallCompiledActionParts(control.GetSession().actions, *engine.actionParts);
  if (gLogLevel >= kLogInfo)
    LogMessage(kLogInfo, L"Time needed for registering the engine types: %ld msec", static_cast<long>(registration.Time()));
  // Without a state (logged) the draws and updates go on without what the scripts would add.
  if (GetLuaState()) {
    InstallLuaEngineCalls(control.GetEntityRegistry().GetServices());
    engine.renderer->SetShaderDrawCallback(&LuaShaderDrawCallback());
    engine.renderer->SetScriptGraphicsSettings(&LuaGraphicsState());
  }
  engine.textScripts = std::make_unique<TPlayerTextScripts>();
  InstallTextScripts(*engine.textScripts, GetLuaState() != nullptr);
  control.GetTextContext().scripts = engine.textScripts.get();
  InstallScriptObserverHooks();
  const TPoint resolution = game.GetPoint(fGameWindowResolution);
  gameSize = TSize(resolution.x, resolution.y);
  startup.viewport = TRect(0, 0, gameSize.width, gameSize.height);
  ChooseWindowSize(engine, settings, windowSize, gameSize);
  engine.holdTimeMs = game.GetInt(fGameHoldTime);
  if (settings.resizeable) engine.windowFlags |= SDL_WINDOW_RESIZABLE;
  GetMemoryStatistics().MemoryCheckpoint(L"GL Window");
  const bool windowOpen = OpenGameWindow(engine, startup.title, windowSize, gameSize, settings.brightness);
  GetMemoryStatistics().ReportMemoryCheckpoint();
  if (!windowOpen) {
    if (gLogLevel >= kLogError) LogMessage(kLogError, L"Unable to open screen surface.");
    startup.failure = L"Unable to open screen surface.";
    return false;
  }
  if (settings.lockCursor) SDL_SetRelativeMouseMode(SDL_TRUE);
  SDL_DisableScreenSaver();
  SDL_ShowCursor(SDL_DISABLE);
  TString language = settings.language;
  engine.preloadQueue->Stop();
  if (!control.LoadGame(dataPath, dataPassword, language, true)) {
    startup.failure = loadFailure;
    return false;
  }
  if (TSoundInterface* sound = control.GetSoundInterface()) sound->SetGame(control.GetGameDb());
  engine.preloadQueue->Resume();
  if (const wxFileName icon = game.GetPath(fGameIconFile); !icon.GetFullName().empty())
    SetGameWindowIcon(icon.GetFullPath());
  if (gLogLevel >= kLogInfo) LogMessage(kLogInfo, L"Time needed for loading game: %ld msec", static_cast<long>(stopWatch.Time()));
  // Breakpoints are set before the first scene's scripts run.
  if (GetLuaState()) engine.debugger->Start(GetLuaState());
  static_cast<THGameControl&>(control).RegisterGameHandler();
  PlayIntro(control, game, settings);
  if (!LoadStartSavegame(control, settings.savegame)) {
    control.StartFirstScene();
    control.RunStartAction();
  }
  if (!startup.startScene.IsEmpty()) EnterStartScene(control.GetSession().actions, startup.startScene);
  return true;
}

void EngineShutdown(TEngine& engine, bool writeSettings) {
  // While the database is there to name the scripts in the call tree.
  if (engine.debugger) engine.debugger->SendProfile();
  // The scripts' handles on data objects go while their database is there.
  if (engine.gameControl) UninstallCompiledActionParts(engine.gameControl->GetSession().actions);
  // The script behaviours and delayed script calls are released while their classes' code is
  // there.
  UnregisterScriptAudioSources();
  // The Lua calls serve the entities while the control takes them down, and leave after it.
  TEcsServices* entitySlots = engine.gameControl ? &engine.gameControl->GetEntityRegistry().GetServices() : nullptr;
  if (engine.gameControl) {
    ReleaseScriptBehaviours(*engine.gameControl);
    engine.gameControl->GetMainLoop().Clear();
  }
  ShutdownScriptEngine();
  // The database's scripted observers go with it unreleased: their code goes first.
  RemoveScriptObserverHooks();
  RemoveCodeGeneration();
  gScriptPaths.Install(nullptr);
  if (engine.gameControl) {
    if (TSoundInterface* sound = engine.gameControl->GetSoundInterface(); sound && writeSettings) WriteVolumes(engine.startup.paths, *sound);
    if (engine.services) engine.services->WithdrawControl();
    engine.gameControl->SetConsole(nullptr);
    if (engine.debugger) engine.debugger->SetRemoteConsole(nullptr);
    engine.console.reset();
    engine.gameControl.reset();
    engine.services.reset();
  }
  if (engine.renderer) {
    engine.renderer->SetShaderDrawCallback(nullptr);
    engine.renderer->SetScriptGraphicsSettings(nullptr);
  }
  if (entitySlots) UninstallLuaEngineCalls(*entitySlots);
  if (engine.textScripts) UninstallTextScripts(*engine.textScripts);
  ShutdownScriptCommands();
  // Pictures still queued are the game's, which is gone; the threads end before the renderer.
  if (engine.renderer) engine.renderer->SetPreloadQueue(nullptr);
  engine.preloadQueue.reset();
  gFrameRenderer.Install(nullptr);
  UninstallShaderPictures();
  engine.renderer.reset();  // takes the back end with it
  if (engine.idleTimer >= 0) {
    engine.idleTimerWantedOff = false;
    SDL_RemoveTimer(engine.idleTimer);
    engine.idleTimer = -1;
    SDL_EnableScreenSaver();
  }
  gEventQueue.Install(nullptr);
  UninstallProjectFileService();
  gTickSource.Install(nullptr);
  CloseLog(engine);
  CloseGameWindow(engine);
  gEditorChannel.Install(nullptr);
  gScriptErrorSink.Install(nullptr);
  gProfileSections.Install(nullptr);
  engine.scriptErrorRouting.reset();
  engine.debugger.reset();
  engine.shutDown = true;
}

int StartPlayer(TEngine& engine, int argc, char* argv[]) {
  InstallTerminateSignals();
  engine.systemLog = std::make_unique<TPlatformSystemLog>();
  gSystemLogWriter.Install(engine.systemLog.get());
  DropProcessSerialNumber(argc, argv);
  // The command line is read before any log is opened: a run that only prints the help, is
  // refused, or writes to another log must not empty the messages.log of an earlier run.
  TCmdLineParser parser;
  if (argc >= 2) {
    parser.SetCmdLine(argc, argv);
    parser.SetDesc(kPlayerOptions);
    if (parser.Parse() != 0) return -1;
    if (WantsOptionHelp(parser)) {
      std::fputs(OptionHelp().c_str(), stdout);
      return 1;
    }
    if (const std::string problems = CommandLineProblems(parser); !problems.empty()) {
      std::fputs(problems.c_str(), stderr);
      return -1;
    }
    // The save path holds the log too, so it has to be known before the run's log is opened.
    TString savePath;
    if (parser.Found(L"sp", &savePath)) engine.startup.paths.SetDirectoryOverride(NormalizePath(savePath));
  }
  const TString logDir = engine.startup.paths.GetLogDir();
  TString logFile;
  const bool logFileGiven = parser.Found(L"lf", &logFile);
  OpenLog(engine, logFileGiven ? logFile : logDir + L"messages.log");
  if (chdir(ToUTF8(logDir).c_str()) != 0 && gLogLevel >= kLogWarning)
    LogWithUTF8(kLogWarning, L"Cannot change into the log directory: %s", std::strerror(errno));
  if (!logFileGiven) ExcludeFromBackup(ToUTF8(engine.startup.logFilePath));
  MainWindow = nullptr;
  engine.glContext = nullptr;
  if (SDL_Init(kSDLSubsystems) != 0) {
    if (gLogLevel >= kLogError) LogWithUTF8(kLogError, L"Unable to open SDL: %s", SDL_GetError());
    TellStartFailure(engine, L"Unable to open SDL: " + FromUTF8(SDL_GetError()));
    ShowErrorMessageBox(L"SDL Init failed", L"Couldn't init SDL. App will quit now.");
    return -1;
  }
  SDL_ShowCursor(SDL_DISABLE);
  SDL_EventState(SDL_TEXTINPUT, SDL_ENABLE);
  atexit(SDL_Quit);
  if (!EngineInit(engine, engine.startup.windowSize, engine.startup.gameSize, argc, parser)) {
    if (gLogLevel >= kLogError) LogMessage(kLogError, L"Init failed, could not load game");
    TellStartFailure(engine, engine.startup.failure);
    // Shut down first: the game's window, full screen, would hide the box. The box runs in a
    // forked child, which would hang on a lock that one of the GL driver's threads held at the
    // fork: the video subsystem, and so the driver, ends before it.
    EngineShutdown(engine, false);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    ShowErrorMessageBox(L"Init failed",
                        L"Init failed, could not load game.\nThere is no game file or the game file is "
                        L"corrupted.\nFor more info view messages.log.");
    return -1;
  }
  engine.windowShown = true;
  engine.focus = true;
  engine.input.pendingMouseEvent = 0;
  engine.running = true;
  TString mappings = engine.startup.paths.GetConfigDir() + L"gamecontrollerdb.txt";
  if (FileExists(mappings)) {
    SDL_GameControllerAddMappingsFromRW(SDL_RWFromFile(ToUTF8(mappings).c_str(), "rb"), 1);
    if (gLogLevel >= kLogInfo) LogMessage(kLogInfo, L"Added Controller mappings from File %s", mappings.c_str());
  }
  if (engine.gameControl)
    for (int i = 0; i < SDL_NumJoysticks(); ++i) engine.gameControl->GetGameController().AddController(i);
  SetIdleTimerWantedOff(engine, true);
  engine.idleTimer = SDL_AddTimer(kIdleTimerIntervalMs, IdleTimerCallback, &engine);
  return 0;
}

void RunFrameLoop(TEngine& engine) {
  // The desktop has no display-refresh callback: frames are paced here.
  TFrameWatchdog watchdog;
  watchdog.SetHoldQuery(IsGameHeldByDebugger);
  TFramePacer pacer(kFrameIntervalMs);
  while (engine.running && !engine.shutDown) {
    watchdog.Beat();
    FrameCallback(&engine);
    if (!engine.running || engine.shutDown) break;
    if (const uint32_t delay = pacer.DelayAfterFrame(SDL_GetTicks())) SDL_Delay(delay);
  }
  // Ended without the quit's shutdown (terminate, or quit without focus): free everything still.
  if (!engine.shutDown) EngineShutdown(engine, false);
}
