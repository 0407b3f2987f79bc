// The tables of scripts, script variables, shaders, audio buses, events, plug-ins, blocks,
// curves and components.
#include "data/default_shaders.h"
#include "data/fieldtype.h"
#include "data/game_decls.h"
#include "data/game_tables.h"
#include "data/quenvalineobject.h"

namespace {

// id, type, link table, kind, range 1, range 2
constexpr TFieldDecl kScriptFields[] = {
    {652, ftString, -2, 0, 1, -1, -1, -1},  // ScriptScript
    {653, ftInt, -2, 0, 1, -1, -1, -1},     // ScriptType
};

// All five rows are of kind 1 with only range 2 filled, starting at 133. ScriptVariableItems links
// into the same table, so a variable can hold other variables and nest to several levels. The
// value itself is one string, with the value type and key type stored beside it as integers.
constexpr TFieldDecl kScriptVariableFields[] = {
    {695, ftInt, -2, 1, -1, -1, 133, -1},                     // ScriptVariableValueType
    {694, ftInt, -2, 1, -1, -1, 133, -1},                     // ScriptVariableKeyType
    {696, ftString, -2, 1, -1, -1, 133, -1},                  // ScriptVariableValue
    {697, ftBool, -2, 1, -1, -1, 133, -1},                    // ScriptVariableIsGlobalVar
    {698, ftLinkList, eScriptVariables, 1, -1, -1, 133, -1},  // ScriptVariableItems
};

// CreateShader fills the first two strings; ShaderCompiled stays empty in a new shader.
constexpr TFieldDecl kShaderFields[] = {
    {821, ftString, -2, 0, 181, -1, -1, -1},  // ShaderFS
    {822, ftString, -2, 0, 181, -1, -1, -1},  // ShaderVS
    {823, ftString, -2, 0, 181, -1, -1, -1},  // ShaderCompiled
};

// Buses refer to each other through both AudioBusLinks and AudioBusOutputBus. The rows start at
// different versions: 185 falls in the range of the five rows from 184, but not of
// AudioBusOutputBus (187) or AudioBusLinkedObjects (194).
constexpr TFieldDecl kAudioBusFields[] = {
    {830, ftLinkList, eAudioBusses, 0, 184, -1, -1, -1},  // AudioBusLinks
    {829, ftInt, -2, 0, 184, -1, -1, -1},                 // AudioBusType
    {831, ftString, -2, 0, 184, -1, -1, -1},              // AudioBusSettings
    {836, ftLinkList, eValues, 0, 184, -1, -1, -1},       // AudioBusValues
    {837, ftLinkList, eEvents, 0, 184, -1, -1, -1},       // AudioBusEvents
    {850, ftLink, eAudioBusses, 0, 187, -1, -1, -1},      // AudioBusOutputBus
    {881, ftLinkList, -2, 0, 194, -1, -1, -1},            // AudioBusLinkedObjects
};

constexpr TFieldDecl kEventFields[] = {
    {864, ftLink, -2, 0, 189, -1, -1, -1},  // EventAction
    {865, ftLink, -2, 0, 189, -1, -1, -1},  // EventStartBus
    {866, ftLink, -2, 0, 189, -1, -1, -1},  // EventStopBus
};

constexpr TFieldDecl kPluginFields[] = {
    {860, ftBool, -2, 0, 189, -1, -1, -1},    // PluginActive
    {861, ftString, -2, 0, 189, -1, -1, -1},  // PluginDirectory
    {862, ftString, -2, 0, 189, -1, -1, -1},  // PluginData
};

// The block list starts at 192 and the two strings at 197, so versions 192 to 196 have the blocks
// without the code and source.
constexpr TFieldDecl kBlockContainerFields[] = {
    {870, ftLinkList, eBlocks, 0, 192, -1, -1, -1},  // BlockContainerBlocks
    {903, ftString, -2, 0, 197, -1, -1, -1},         // BlockContainerCode
    {904, ftString, -2, 0, 197, -1, -1, -1},         // BlockContainerSource
};

// BlockType starts three versions after the other rows, at 195.
constexpr TFieldDecl kBlockFields[] = {
    {875, ftString, -2, 0, 192, -1, -1, -1},    // BlockTypeName
    {874, ftString, -2, 0, 192, -1, -1, -1},    // BlockConfig
    {873, ftLinkList, -2, 0, 192, -1, -1, -1},  // BlockLinks
    {876, ftPoint, -2, 0, 192, -1, -1, -1},     // BlockPosition
    {878, ftBool, -2, 0, 192, -1, -1, -1},      // BlockActive
    {889, ftInt, -2, 0, 195, -1, -1, -1},       // BlockType
};

constexpr TFieldDecl kCurveFields[] = {
    {895, ftPointList, -2, 0, 196, -1, -1, -1},  // CurvePoints
    {896, ftInt, -2, 0, 196, -1, -1, -1},        // CurveType
};

constexpr TFieldDecl kComponentFields[] = {
    {899, ftInt, -2, 0, 197, -1, -1, -1},       // ComponentType
    {900, ftString, -2, 0, 197, -1, -1, -1},    // ComponentData
    {901, ftLinkList, -2, 0, 197, -1, -1, -1},  // ComponentLinks
};

// Needed because an integer is built as -1; the script's text is left empty.
void CreateScript(TQuenvalineObject* o) { o->SetInt(653, 1, 1); }  // ScriptType: definition

// The two sources belong together: the vertex shader hands on the coordinates that the fragment
// shader reads as uvVarying. Change the name or type of that varying in both defaults or they no
// longer link.
void CreateShader(TQuenvalineObject* o) {
  o->SetStringRaw(821, kDefaultFragmentShader, 2);  // ShaderFS
  o->SetStringRaw(822, kDefaultVertexShader, 2);    // ShaderVS
}

// A bool is built as false, so without the first call a new block would start inactive.
void CreateBlock(TQuenvalineObject* o) {
  o->SetBool(878, true, 1);  // BlockActive
  o->SetInt(889, 0, 1);      // BlockType
}

void CreateCurve(TQuenvalineObject* o) { o->SetInt(896, 0, 1); }      // CurveType: open spline
// Type 0 replaces the built -1; data and links start empty.
void CreateComponent(TQuenvalineObject* o) { o->SetInt(899, 0, 1); }  // ComponentType

}  // namespace

// No table in this group names a function for run-time state, and those with only a field list
// also have no creation defaults.
const TTableDef kScriptsDef{kScriptFields, CreateScript};
const TTableDef kScriptVariablesDef{kScriptVariableFields};
const TTableDef kShadersDef{kShaderFields, CreateShader};
const TTableDef kAudioBussesDef{kAudioBusFields};
const TTableDef kEventsDef{kEventFields};
const TTableDef kPluginsDef{kPluginFields};
const TTableDef kBlockContainersDef{kBlockContainerFields};
const TTableDef kBlocksDef{kBlockFields, CreateBlock};
const TTableDef kCurvesDef{kCurveFields, CreateCurve};
const TTableDef kComponentsDef{kComponentFields, CreateComponent};
