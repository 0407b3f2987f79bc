// The syntaxes and documentation of the shader commands.
#include "commands/command_docs.h"
#include "commands/player/player_command_docs.h"

namespace {

// Describes the shader commands as data: each row gives a name, a version, a description, the
// typed arguments in call order and example scripts. The names match those bound in
// kPlayerCommands, which reaches this table through ShaderCommandDocs. The fields are set by
// designated initialisers, which C++ requires in the order the struct declares them. Neighbouring
// string literals join into one text, so a comma added between two pieces of an example would
// split it.
const TCommandDoc kShaderCommandDocs[] = {
    {.name = L"shaderCompile",
     .version = L"4.0",
     .description = L"Compile shader",
     .arguments = {{cvString, true, L"vsh", L"vertex shader"}, {cvString, false, L"fsh", L"fragment shader"}},
     .examples = {{L"minimal shader",
                   L"local vsh = [[\nattribute vec4 position;\nattribute vec2 uv;\nuniform mat4 mvp_mat;\n"
                   L"uniform float pass;\nvarying vec2 texcoord;\nvoid main() { gl_Position = mvp_mat * position; "
                   L"texcoord = uv; }]]\nlocal fsh = [[\nprecision mediump float;\nuniform sampler2D composite;\n"
                   L"varying vec2 texcoord;\nvoid main() { gl_FragColor = texture2D(composite, texcoord); }]]\n"
                   L"shader = {num = shaderCompile(vsh, fsh)}\nshaderSetOptions(\"active\", shader.num)"}}},
    {.name = L"shaderSetOptions",
     .version = L"4.0.2",
     .description = L"Set renderpasses for shader",
     .arguments = {{cvTable, true, L"value", L"value - table of renderpasses"},
                   {cvInt, false, L"id", L"configuration id"}},
     .examples = {{L"set transparent draw style for an object",
                   L"shaderSetOptions({{shader = 0, comp_dst=1, comp_src=4 }}, 1)Objects.turning_object.ShaderSet = 1"},
                  {L"set shader options",
                   L"shaderSetOptions({ renderbuffers=2,{ shader = shaders.num(), source=0, target = 1, clear = 0 },"
                   L"{ shader = shaders.num(), source=0, target = 0, clear = 0 },{ shader = shaders.bnum(), source=1, "
                   L"target = 0, clear = 0, comp_dst=0 }})"}}},
    {.name = L"shaderUniform",
     .version = L"4.0",
     .description = L"Set uniforms for shader",
     .arguments = {{cvInt, true, L"shader_number", L""},
                   {cvString, true, L"name",
                    L"option name, use _i_ prefix to set integer values as lua has only numbers"},
                   {cvVariant, true, L"value", L"value, supports integer, float, vec2, vec3, vec4, mat4"}},
     .examples = {{L"set uniforms", L"shaderUniform(\"iTime\",shader_iTime*0.1)\nshaderUniform(\"shader_coeff\",{"
                                    L"shader_coeff0,shader_coeff1,shader_coeff2,shader_coeff3})\n"}}},
};

}  // namespace

// Gives a view of the static table, not a copy: it stays valid for the life of the program, and
// its length follows the number of rows, so a new row needs no change here.
std::span<const TCommandDoc> ShaderCommandDocs() { return kShaderCommandDocs; }
