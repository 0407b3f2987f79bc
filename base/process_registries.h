// The state that stays process-wide, listed in one place, and the one reset that puts it back
// as a fresh process has it, for tests that run in any order.
//
// One line each: the state (its file): why it is process-wide; how it goes back. "Registry"
// means a TProcessRegistry empties it and ResetProcessRegistries runs it; "run" means it lives
// to the end of the run and nothing empties it.
//
// By group (constant after start-up, caches of immutable data, mutexes of a listed registry):
//  - service slots, every TServiceSlot global: a lower folder calls a higher one through them;
//    the start-up, the player's services and tests fill and empty them.
//  - stateless adapters held as function statics: app/ SystemTickSource, EngineFrameRenderer,
//    LoadProgressTarget's log; lua/ ScrollPaneDrawing, LuaShaderDrawCallback, the
//    state's object hooks; sound/ EngineBusDescriber; scene/ the character services (gServices),
//    text entity and entity movie services; files/ FileLayerGameAccess, the project service;
//    commands/ ScriptShaderList, gLuaEngineCalls, LuaTextScripts(); script/ ScriptTextRoutines.
//  - tables filled once at start-up or first use, read only after: lua/ the graphics, store,
//    iOS and system function maps; commands/ CommandRegistry; data/ XmlNames, CommandNames;
//    base/ the language table; script/ the native and registration node lists, the field
//    pairs, type-code table, codegen generators, builtin type keywords, box-info table and
//    string routines, counted release, QelObj class and array vtables, handle tables,
//    behaviour native tables and native class pointers, stack routines and signatures, the
//    array extension class; sound/ generator classes; ecs/ type-id gCounters.
//  - caches of immutable data: gui/ the css fonts, skin fonts, message-dialog labels; script/
//    the type-text cache, native-call prototypes, interface thunks, the PCRE2 match context;
//    data/ the empty text record and missing field values; the scalar accessors' empty
//    reference; lua/ the object-text rings and the joined-name, float and word scratch
//    buffers, script/ the behaviour message buffer, gui/ the style-path classes: each
//    rewritten by every call.
//  - mutexes of listed registries: the picture preload mutex, RenderMutex, the codec mutex,
//    the effect-mixer cache mutex, the script editor's style lock, the glslang once_flag.
//
// One by one:
//  - log level, listener, line, file (base/log.cpp): every thread logs to the end; ClearLogFile.
//  - script guard depth, anchor, time limit and deadline (base/script_guard.cpp): scripts run on
//    one thread; the stop at the end: the terminate signals' watcher; registry.
//  - curves and their index (base/curve.cpp): the game's curves, made on first use; run.
//  - temp files (base/fileops.cpp): removed when the process ends; RemoveTempFiles.
//  - network files, remote timeout (base/remotefile.cpp): start-up settings; fixed, run.
//  - random seed (base/random.cpp): one sequence for the run; reseeded by the game.
//  - tick source, frame renderer slots (app/frame_ticks.cpp, frame_renderer.cpp): tests put in
//    their own; registry.
//  - terminate request, its pipe and watcher (app/terminate_signals.cpp): a signal handler
//    reaches only process-wide state; run.
//  - watched X11 window and its loss (app/game_window_x11.cpp): Xlib's error handlers take no
//    data; set again with each window.
//  - overlay font failure (app/game_console.cpp): the toolkit font is tried once; run.
//  - plug-in part names (app/startup/game_start.cpp): the plug-in being started;
//    ClearPluginActionPartNames.
//  - script-behaviour adapters (app/services/script_behaviour_adapters.cpp): the behaviour handles are
//    process-wide; each goes with the last reference to its behaviour.
//  - action trace (actions/running_actions.cpp): a console trace flag; the trace flags' registry.
//  - natives' running actions (actions/natives/script_natives.cpp): compiled code calls the
//    natives without a context of its own; the game session hands its own and takes it back.
//  - animation trace (actions/animation/running_animations.cpp): a console switch; the trace
//    flags' registry.
//  - action part registries (actions/interpreter.cpp): the parts scripts add;
//    ClearActionPartRegistries.
//  - getTime's stopwatch (commands/object_commands.cpp): one clock for the scripts; registry.
//  - command queue (commands/command_registry.cpp): the running game's; SetCommandQueue(nullptr).
//  - Lua state and its database (lua/lua_state.cpp, object_ref_text.cpp): one state; its close.
//  - Lua time and memory limits, the stop at the end (lua/lua_limits.cpp): start-up settings,
//    and the terminate signals' watcher; registry.
//  - Lua watchdog and its end times (lua/lua_limits.cpp): a thread made by the first watched
//    call or close watches the outermost call and each close, which the hook may not stop; run.
//  - Lua bytes in use, call depth, deadline, refusal place, collector held between calls
//    (lua/lua_limits.cpp): the state's allocator and hook; they follow the state.
//  - current hook name (lua/lua_run.cpp): read by every hook call; registry.
//  - curl transfers and frame budget (lua/lua_curl.cpp): the state's transfers; end with them.
//  - shader vertex table, callback texture (lua/graphics_shaders.cpp): the state's draw call;
//    ForgetShaderDrawVertexTable.
//  - Lua graphics state (lua/graphics_state.cpp): the state's pen; TLuaGraphicsState::Reset.
//  - Lua draw code (lua/lua_draw_code.cpp): the state's draw chunks; TDrawLayers::Clear.
//  - script action-part hooks, draw functions (lua/script_registries.cpp): what scripts
//    registered; ClearScriptRegistries.
//  - link-table cache (lua/lua_link_tables.cpp): the state's tables; ReleaseLinkTables.
//  - saved-state key file (lua/saved_state.cpp): the game's, set at start-up; fixed.
//  - text and speech language (data/game/text_language.cpp): the game's; set with each game.
//  - text-name label and id switch (data/game/text_language.cpp): set by tests; registry.
//  - runtime mode (data/quenvalineobject.cpp): set once by the start-up; fixed.
//  - live databases (data/quenvaline.cpp): counted by the databases; goes back with them.
//  - game-id state (data/game/game_id.cpp): seeded once; run.
//  - open containers (files/gamefiles.cpp): the game's files; CloseComposedFiles.
//  - savegame directory, container passwords (files/savegame.cpp, containerpasswords.cpp):
//    the game's; set at start-up, fixed.
//  - entity registry, physics system, debug draw (ecs/): one entity store; ResetPhysicsSystem.
//  - gRenderer, gRendererShared, gGraphicsSubSystem, MainWindow (graphics/): one display per
//    process; the engine's renderer owns and empties them.
//  - SceneTargetActive, gAtlas, gShaderPictureFactory (graphics/): the display's; the renderer's.
//  - gStyleSheet (gui/css_style_sheet.cpp): the skin's; CssStyleSheet::Clear.
//  - gRoot, DrawOffset, pending deletes (gui/component.cpp): one widget tree; its owner's close.
//  - gSkin, gWidgetSkin, gGuiFont (gui/): the loaded skin; its unload.
//  - UI scale (gui/skin_services.cpp): a skin setting read before any skin; registry.
//  - grayscale shader (gui/widgets/bitmap.cpp): the display's; ReleaseGrayscaleShader.
//  - gui event queue (gui/event_queue.cpp): one toolkit; Forget for a component that goes.
//  - demo dialog pages (gui/widgets/tools/demo_dialogs.cpp): a tool's own process; run.
//  - particle nearest filter (assets/particles/particle_images.cpp): a start-up setting; registry.
//  - particle shader (assets/particles/particle_draw.cpp): the display's; ReleaseParticleShader.
//  - particle random source (assets/particles/particle_random.cpp): one sequence; run.
//  - bones store (assets/skeleton/bones_store.cpp): shared systems; BonesSystemStore::Clear.
//  - picture registry (assets/pictures/pictureio.cpp): shared pictures; TPictureIO::ReleaseAll.
//  - font library and files (assets/fonts/fontfile.cpp): shared faces; ReleaseFontFile.
//  - model registry and retired models (assets/models3d/): shared models;
//    TModel3DRegistry::DestroyAll.
//  - direction hook, last unreachable point (scene/characters/): the running game's; run.
//  - action-area index (scene/characters/actionareas.cpp): the scene's areas; rebuilt per scene.
//  - object under construction (scene/entity_owner.cpp): one construction at a time; cleared.
//  - running texts, text handler names (scene/texts/): the running game's; TGText::Reset.
//  - movie handles (scene/component_movie.cpp): the scene's movies; ForgetObjectMovie.
//  - granted sends, lock-order violations (sound/): counters of the one device; run.
//  - bus voices and retired voices (sound/backend/busvoices.cpp): one device; DeleteAllBusVoices.
//  - audio file cache (sound/engine/audiofilecache.cpp): one device; AudioFileCache::Clear.
//  - random-bus histories (sound/engine/randombus.cpp): one device; ClearRandomBusHistory.
//  - script audio-source classes and generators (app/services/script_audio_sources.cpp): the
//    game's compiled classes; UnregisterScriptAudioSources.
//  - effect mixers and slots (sound/engine/audioeffect.cpp): one device; ClearEffectMixers.
//  - movie list, event switch, context (sound/movie/): one device; ReleaseEventSwitch.
//  - audio device and context (sound/audiodevice.cpp): one device; closed at shut-down.
//  - desktop game centre and the installed one (platform/game_center.cpp): one platform; run.
//  - Metal frames in flight, stand-in, key window (platform/metal/): one platform; ResetStandIn,
//    ForgetKeyWindow.
//  - script heap limit and bytes (script/runtime/script_heap.cpp): a start-up setting, registry;
//    the bytes follow the blocks held.
//  - script engine, loaded code, codegen modules, installed code generation (script/frontend,
//    script/codegen): one script runtime; RemoveCodeGeneration.
//  - global definitions, type names (script/ast/): the compiled program's; ResetGlobalDefinitions,
//    ResetTypeNames.
//  - variable-use index, class-copy numbers (script/ast/): one compile at a time; run.
//  - engine types, registration parts, global functions, native classes, the array extension
//    class (script/binding/, script/builtins/, script/ast/): the runtime's; ShutdownScriptEngine.
//  - embedded library decodings (script/binding/embedded_library.cpp): ReleaseEmbeddedLibrary.
//  - frame and text hook lists, observers (script/binding/): what scripts registered;
//    ReleaseScriptFrameLists, ReleaseTextHooks, RemoveScriptObserverHooks.
//  - game symbol, bound database (script/binding/): the running game's; ReleaseGameSymbol.
//  - action-part loads (script/binding/action_parts.cpp): the loaded parts; run.
//  - script game hosts (script/binding/script_game_hosts.cpp): the player services fill and
//    empty them.
//  - contact filter, physics query depth, live closure draws (script/builtins/): the runtime's;
//    ClearScriptContactFilter.
//  - tool game, frame driver, log, math and engine-type doubles (script/*/tools/): each tool
//    is its own process.
//  - console skin and cursor (devtools/console/window/console_window.cpp): one console;
//    ResetConsoleWindowGlobals.
//  - console resources, font and skin number (devtools/debugger/editor/console_resources.cpp):
//    set at start-up; fixed.
//  - log view, conditions page (devtools/console/window/): one console; ResetConditionsPageState.
//  - debug overlay switches (devtools/console/debug_overlays.cpp): one console; run.
//  - trace flags (devtools/console/trace_flags.cpp): set by the console and tests; registry.
//  - trace indent, held game, hook owner (devtools/debugger/): one debugger; run.
//  - error log, memory statistics, code font generation (devtools/debugger/): one debugger;
//    TScriptErrorLog::Clear.
#pragma once

#include <vector>

class TProcessRegistry {
public:
  /// Joins the list for as long as it lives; reset empties the registry.
  TProcessRegistry(const wchar_t* name, void (*reset)());
  ~TProcessRegistry();
  TProcessRegistry(const TProcessRegistry&) = delete;
  TProcessRegistry& operator=(const TProcessRegistry&) = delete;

  const wchar_t* GetName() const { return name_; }
  void Reset() const { reset_(); }

private:
  const wchar_t* name_;
  void (*reset_)();
};

/// Every registry that exists now, in the order they were made.
const std::vector<const TProcessRegistry*>& GetProcessRegistries();

/// Empties every registry, the last made first.
void ResetProcessRegistries();
