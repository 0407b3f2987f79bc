// The declarations of the game's tables, one per table unit.
#pragma once

#include <memory>

#include "data/tabledef.h"

class TQuenvaline;
struct TGameTableInfo;

extern const TTableDef kActionsDef;        // eActions
extern const TTableDef kActionPartsDef;    // eActionParts
extern const TTableDef kActiveActionsDef;  // eActiveActions
extern const TTableDef kActionAreasDef;    // eActionAreas
extern const TTableDef kAreaActionsDef;    // eAreaActions
extern const TTableDef kConditionsDef;     // eConditions
extern const TTableDef kValuesDef;         // eValues
extern const TTableDef kWaySystemsDef;     // eWaySystems
extern const TTableDef kClipboardRootDef;  // the clipboard database's root object
extern const TTableDef kCharactersDef;          // eCharacters
extern const TTableDef kInterfacesDef;          // eInterfaces
extern const TTableDef kButtonsDef;             // eButtons
extern const TTableDef kFontsDef;               // eFonts
extern const TTableDef kScenesDef;              // eScenes
extern const TTableDef kPointsDef;              // ePoints
extern const TTableDef kObjectsDef;             // eObjects
extern const TTableDef kAnimationsDef;          // eAnimations
extern const TTableDef kSpritesDef;             // eSprites
extern const TTableDef kCursorsDef;             // eCursors
extern const TTableDef kCommentSetsDef;         // eCommentSets
extern const TTableDef kOutfitsDef;             // eOutfits
extern const TTableDef kParticlesDef;           // eParticles
extern const TTableDef kParticleContainersDef;  // eParticleContainers
extern const TTableDef kActiveAnimationsDef;    // eActiveAnimations
extern const TTableDef kCommentSetEntriesDef;   // eCommentSetEntries
extern const TTableDef kAnimationFramesDef;     // eAnimationFrames
extern const TTableDef kScriptsDef;             // eScripts
extern const TTableDef kInterfaceClassesDef;    // eInterfaceClasses
extern const TTableDef kScriptVariablesDef;     // eScriptVariables
extern const TTableDef kModelsDef;              // eModels
extern const TTableDef kShadersDef;             // eShaders
extern const TTableDef kAudioBussesDef;         // eAudioBusses
extern const TTableDef kEventsDef;              // eEvents
extern const TTableDef kPluginsDef;             // ePlugins
extern const TTableDef kBlockContainersDef;     // eBlockContainers
extern const TTableDef kBlocksDef;              // eBlocks
extern const TTableDef kCurvesDef;              // eCurves
extern const TTableDef kComponentsDef;          // eComponents
extern const TTableDef kGameRootDef;            // the game object
extern const TTableDef kDialogsDef;             // eDialogs
extern const TTableDef kDialogPartsDef;         // eDialogParts
extern const TTableDef kTextsDef;               // eTexts
extern const TTableDef kLanguagesDef;           // eLanguages
extern const TTableDef kLoadingsDef;            // eLoadings
extern const TTableDef kActiveTextsDef;         // eActiveTexts
extern const TTableDef kTextLanguagesDef;       // eTextLanguages

/// The declaration of a table, null for one that has none here.
const TTableDef* FindTableDef(int32_t tableId);

/// The type group of a table as its row in the table list describes it, without fields.
std::unique_ptr<TTypeGroup> CreateTableGroup(const TGameTableInfo& table);

/// Registers the 44 tables in their registration order, each with a group without fields, as
/// the game and the clipboard databases both do; false (logged) when one is refused.
bool RegisterGameTables(TQuenvaline& database);

/// Lays out every table of the database for the loaded version beside the current one.
void DefineGameTables(TQuenvaline& database, int32_t loadedVersion, int32_t currentVersion);
