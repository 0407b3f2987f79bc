// The game's 44 tables: ids, names, XML ids, storage kinds and version ranges.
#pragma once

#include <cstdint>

/// Table ids, the index of each table in the database.
enum TGameTable : int32_t {
  eGame = -1,  // the game object, outside the tables
  eCharacters = 0,
  eInterfaces,
  eButtons,
  eFonts,
  eScenes,
  ePoints,
  eObjects,
  eActions,
  eActionParts,
  eAnimations,
  eConditions,
  eDialogs,
  eDialogParts,
  eSprites,
  eTexts,
  eCursors,
  eCommentSets,
  eOutfits,
  eLanguages,
  eTextLanguages,
  eValues,
  eLoadings,
  eParticles,
  eParticleContainers,
  eActiveTexts,
  eActiveActions,
  eActiveAnimations,
  eCommentSetEntries,
  eAnimationFrames,
  eWaySystems,
  eScripts,
  eInterfaceClasses,
  eActionAreas,
  eAreaActions,
  eScriptVariables,
  eModels,
  eShaders,
  eAudioBusses,
  eEvents,
  ePlugins,
  eBlockContainers,
  eBlocks,
  eCurves,
  eComponents,
  kGameTableCount,
};

/// One table as the database registers it. Ranges are half-open from..to, -1 an open bound.
struct TGameTableInfo {
  int32_t tableId;
  const char* enumName;
  const char* singular;  // also the XML name of one object
  const char* plural;    // also the table's XML name
  int32_t tableXmlId;
  int32_t objectXmlId;   // the table's type group carries it
  int32_t kind;          // 0 project files, 1 savegames, 2 both
  int32_t from1, to1;    // project-file versions
  int32_t from2, to2;    // savegame versions
  int32_t activeObjectField;  // links an active record to the object it runs; -1 none
  int32_t flag;               // handed to the table
};

/// The 44 tables in registration order: "Loadings" first (the binary file's preload pass
/// reads it first), then ids 0 to 20 and 22 to 43.
extern const TGameTableInfo kGameTables[kGameTableCount];

/// Null for an id outside 0 to 43.
const TGameTableInfo* FindGameTable(int32_t tableId);
