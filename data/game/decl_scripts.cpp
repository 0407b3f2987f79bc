// The tables of scripts, script variables, shaders, audio buses, events, plug-ins, blocks,
// curves and components.
#include "data/default_shaders.h"
#include "data/fieldtype.h"
#include "data/game/game_decls.h"
#include "data/game/game_fields.h"
#include "data/game/game_refs.h"
#include "data/game/game_tables.h"
#include "data/quenvalineobject.h"

namespace {

// id, type, link table, kind, range 1, range 2
constexpr TFieldDecl kScriptFields[] = {
    {fScriptScript, ftString, -2, 0, 1, -1, -1, -1},
    {fScriptType, ftInt, -2, 0, 1, -1, -1, -1},
};

// Every row is kind 1 with only a second range, so script variables live in savegames from version
// 133 and not in the project. fScriptVariableItems points back to the same table, which lets a
// variable hold others to any depth. The value is kept as a string whatever its type, so read it
// together with fScriptVariableValueType.
constexpr TFieldDecl kScriptVariableFields[] = {
    {fScriptVariableValueType, ftInt, -2, 1, -1, -1, 133, -1},
    {fScriptVariableKeyType, ftInt, -2, 1, -1, -1, 133, -1},
    {fScriptVariableValue, ftString, -2, 1, -1, -1, 133, -1},
    {fScriptVariableIsGlobalVar, ftBool, -2, 1, -1, -1, 133, -1},
    {fScriptVariableItems, ftLinkList, eScriptVariables, 1, -1, -1, 133, -1},
};

// CreateShader fills the two source fields but not fShaderCompiled, so code must cope with an
// empty compiled form.
constexpr TFieldDecl kShaderFields[] = {
    {fShaderFS, ftString, -2, 0, 181, -1, -1, -1},
    {fShaderVS, ftString, -2, 0, 181, -1, -1, -1},
    {fShaderCompiled, ftString, -2, 0, 181, -1, -1, -1},
};

// Buses refer to buses through both the link list and the output link. The output link starts at
// 187, three versions after the table's first fields, so data of versions 184 to 186 has none.
constexpr TFieldDecl kAudioBusFields[] = {
    {fAudioBusLinks, ftLinkList, eAudioBusses, 0, 184, -1, -1, -1},
    {fAudioBusType, ftInt, -2, 0, 184, -1, -1, -1},
    {fAudioBusSettings, ftString, -2, 0, 184, -1, -1, -1},
    {fAudioBusValues, ftLinkList, eValues, 0, 184, -1, -1, -1},
    {fAudioBusEvents, ftLinkList, eEvents, 0, 184, -1, -1, -1},
    {fAudioBusOutputBus, ftLink, eAudioBusses, 0, 187, -1, -1, -1},
    {fAudioBusLinkedObjects, ftLinkList, -2, 0, 194, -1, -1, -1},
};

constexpr TFieldDecl kEventFields[] = {
    {fEventAction, ftLink, -2, 0, 189, -1, -1, -1},
    {fEventStartBus, ftLink, -2, 0, 189, -1, -1, -1},
    {fEventStopBus, ftLink, -2, 0, 189, -1, -1, -1},
};

constexpr TFieldDecl kPluginFields[] = {
    {fPluginActive, ftBool, -2, 0, 189, -1, -1, -1},
    {fPluginDirectory, ftString, -2, 0, 189, -1, -1, -1},
    {fPluginData, ftString, -2, 0, 189, -1, -1, -1},
};

// Code and source start at 197, so a container from versions 192 to 196 brings only its blocks.
constexpr TFieldDecl kBlockContainerFields[] = {
    {fBlockContainerBlocks, ftLinkList, eBlocks, 0, 192, -1, -1, -1},
    {fBlockContainerCode, ftString, -2, 0, 197, -1, -1, -1},
    {fBlockContainerSource, ftString, -2, 0, 197, -1, -1, -1},
};

// The numeric fBlockType starts at 195, after fBlockTypeName at 192. Data from versions 192 to 194
// therefore identifies a block by its name alone.
constexpr TFieldDecl kBlockFields[] = {
    {fBlockTypeName, ftString, -2, 0, 192, -1, -1, -1},
    {fBlockConfig, ftString, -2, 0, 192, -1, -1, -1},
    {fBlockLinks, ftLinkList, -2, 0, 192, -1, -1, -1},
    {fBlockPosition, ftPoint, -2, 0, 192, -1, -1, -1},
    {fBlockActive, ftBool, -2, 0, 192, -1, -1, -1},
    {fBlockType, ftInt, -2, 0, 195, -1, -1, -1},
};

// The points are stored inside the curve as a point list, not as objects of the points table, so
// they have no keys and cannot be linked to.
constexpr TFieldDecl kCurveFields[] = {
    {fCurvePoints, ftPointList, -2, 0, 196, -1, -1, -1},
    {fCurveType, ftInt, -2, 0, 196, -1, -1, -1},
};

// The links name no table, so one component can refer to objects of different tables.
constexpr TFieldDecl kComponentFields[] = {
    {fComponentType, ftInt, -2, 0, 197, -1, -1, -1},
    {fComponentData, ftString, -2, 0, 197, -1, -1, -1},
    {fComponentLinks, ftLinkList, -2, 0, 197, -1, -1, -1},
};

void CreateScript(TQuenvalineObject* o) { o->SetInt(fScriptType, eScriptTypeDefinition, 1); }

// A new shader starts with a complete pair of stages. Replace the two defaults together, since a
// vertex and a fragment shader must agree on the variables passed between them.
void CreateShader(TQuenvalineObject* o) {
  o->SetStringRaw(fShaderFS, kDefaultFragmentShader, 2);
  o->SetStringRaw(fShaderVS, kDefaultVertexShader, 2);
}

// A new block is switched on explicitly, so it does not depend on what an unset boolean reads as.
void CreateBlock(TQuenvalineObject* o) {
  o->SetBool(fBlockActive, true, 1);
  o->SetInt(fBlockType, 0, 1);
}

void CreateCurve(TQuenvalineObject* o) { o->SetInt(fCurveType, 0, 1); }  // open spline
void CreateComponent(TQuenvalineObject* o) { o->SetInt(fComponentType, 0, 1); }

}  // namespace

// No table in this group passes a start function, so nothing here resets script variables or other
// state after a load.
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
