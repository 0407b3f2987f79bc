# Sources that define a helper under a name that another source of their target defines too:
# each compiles as a unit of its own, until the two share one definition.

# quenvaline_own_units(<folders> <sources>...): sources (from the project's root) of the targets
# that the folders (a list, from the root) define.
function(quenvaline_own_units folders)
  list(TRANSFORM ARGN PREPEND ${PROJECT_SOURCE_DIR}/)
  foreach(folder IN LISTS folders)
    set_source_files_properties(${ARGN} DIRECTORY ${PROJECT_SOURCE_DIR}/${folder}
      PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  endforeach()
endfunction()

quenvaline_own_units(actions actions/parts/character_parts.cpp actions/parts/sound_parts.cpp)
quenvaline_own_units(assets/fonts assets/fonts/freetypemeasure.cpp assets/fonts/gamefontbreak.cpp)
quenvaline_own_units(assets/models3d assets/models3d/model3d_prepare.cpp assets/models3d/model3d_update.cpp
  assets/models3d/model_registry.cpp)
quenvaline_own_units(assets/pictures assets/pictures/picturewebp.cpp)
quenvaline_own_units(commands/player commands/player/game_client_commands.cpp)
quenvaline_own_units(data data/fieldvaluetext.cpp data/link.cpp)
quenvaline_own_units(data/game data/game/upgrade_111_172.cpp)
quenvaline_own_units(graphics graphics/renderer_movie.cpp)
quenvaline_own_units(lua lua/ios_table.cpp lua/lua_movie.cpp lua/lua_particles.cpp lua/lua_text_scroll_pane_module.cpp)
quenvaline_own_units(scene scene/script_components.cpp)
quenvaline_own_units(script/ast/stackcode script/ast/stackcode/stack_routines.cpp)
quenvaline_own_units(script/builtins script/builtins/file_natives.cpp script/builtins/range_natives.cpp
  script/builtins/physics_parts.cpp script/builtins/physics_world.cpp script/builtins/regex_natives.cpp script/builtins/string_natives.cpp
  script/builtins/wstring_natives.cpp)
quenvaline_own_units(script/codegen/bytecode script/codegen/bytecode/native_calls.cpp)
quenvaline_own_units("script/ast;script/frontend" script/ast/tools/oxtree_run_natives.cpp)
if(QUENVALINE_BENCH)
  quenvaline_own_units(bench script/ast/tools/oxtree_run_natives.cpp)
endif()
quenvaline_own_units(sound sound/audiodatasource_wave.cpp)
quenvaline_own_units(sound/engine sound/engine/syncbus.cpp)
quenvaline_own_units(sound/movie sound/movie/moviecomponents.cpp)

if(QUENVALINE_TESTS)
  quenvaline_own_units("tests/script;tests/script/builtins" script/ast/tools/oxtree_run_natives.cpp)
  # The editor peer's frames are named alike by most of its files.
  set_target_properties(devtools_test PROPERTIES UNITY_BUILD OFF)
  quenvaline_own_units(tests/app tests/app/game_start_test.cpp)
  quenvaline_own_units(tests/assets/fonts tests/assets/fonts/gamefont_draw_test.cpp)
  quenvaline_own_units(tests/assets/models3d tests/assets/models3d/model_import_test.cpp)
  quenvaline_own_units(tests/assets/particles tests/assets/particles/update_test.cpp)
  quenvaline_own_units(tests/assets/pictures tests/assets/pictures/formats_test.cpp
    tests/assets/pictures/pictureio_test.cpp)
  quenvaline_own_units(tests/ecs tests/ecs/entity_helpers_test.cpp tests/ecs/physics_system_test.cpp
    tests/ecs/entity_registry_test.cpp)
  quenvaline_own_units(tests/files tests/files/composedfile_test.cpp tests/files/gamefiles_test.cpp)
  quenvaline_own_units(tests/graphics tests/graphics/stroke_test.cpp tests/graphics/renderer_frame_test.cpp
    tests/graphics/renderer_movie_test.cpp tests/graphics/renderer_stroke_test.cpp)
  quenvaline_own_units(tests/graphics/gles tests/graphics/gles/glshader_test.cpp)
  quenvaline_own_units(tests/gui tests/gui/skinned_object_test.cpp)
  quenvaline_own_units(tests/lua tests/lua/text_scroll_pane_test.cpp)
  quenvaline_own_units(tests/script tests/script/parser_cases_test.cpp)
  quenvaline_own_units(tests/script/ast tests/script/ast/function_test.cpp)
  quenvaline_own_units(tests/script/binding tests/script/binding/frame_calls_test.cpp)
  quenvaline_own_units(tests/script/codegen/bytecode tests/script/codegen/bytecode/allocation_test.cpp)
  quenvaline_own_units(tests/sound/engine tests/sound/engine/sync_bus_test.cpp tests/sound/engine/sync_render_test.cpp)
endif()
