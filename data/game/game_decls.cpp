// Finding the declaration of a game table, and making its type group.
#include "data/game/game_decls.h"

#include "data/game/game_tables.h"
#include "data/quenvaline.h"

namespace {

// Tables declared elsewhere still get a structure, without fields.
const TTableDef kNoFields{};

}  // namespace

const TTableDef* FindTableDef(int32_t tableId) {
  switch (tableId) {
    case eActions: return &kActionsDef;
    case eActionParts: return &kActionPartsDef;
    case eActiveActions: return &kActiveActionsDef;
    case eActionAreas: return &kActionAreasDef;
    case eAreaActions: return &kAreaActionsDef;
    case eConditions: return &kConditionsDef;
    case eValues: return &kValuesDef;
    case eWaySystems: return &kWaySystemsDef;
    case eCharacters: return &kCharactersDef;
    case eInterfaces: return &kInterfacesDef;
    case eButtons: return &kButtonsDef;
    case eFonts: return &kFontsDef;
    case eScenes: return &kScenesDef;
    case ePoints: return &kPointsDef;
    case eObjects: return &kObjectsDef;
    case eAnimations: return &kAnimationsDef;
    case eSprites: return &kSpritesDef;
    case eCursors: return &kCursorsDef;
    case eCommentSets: return &kCommentSetsDef;
    case eOutfits: return &kOutfitsDef;
    case eParticles: return &kParticlesDef;
    case eParticleContainers: return &kParticleContainersDef;
    case eActiveAnimations: return &kActiveAnimationsDef;
    case eCommentSetEntries: return &kCommentSetEntriesDef;
    case eAnimationFrames: return &kAnimationFramesDef;
    case eScripts: return &kScriptsDef;
    case eInterfaceClasses: return &kInterfaceClassesDef;
    case eScriptVariables: return &kScriptVariablesDef;
    case eModels: return &kModelsDef;
    case eShaders: return &kShadersDef;
    case eAudioBusses: return &kAudioBussesDef;
    case eEvents: return &kEventsDef;
    case ePlugins: return &kPluginsDef;
    case eBlockContainers: return &kBlockContainersDef;
    case eBlocks: return &kBlocksDef;
    case eCurves: return &kCurvesDef;
    case eComponents: return &kComponentsDef;
    case eDialogs: return &kDialogsDef;
    case eDialogParts: return &kDialogPartsDef;
    case eTexts: return &kTextsDef;
    case eLanguages: return &kLanguagesDef;
    case eLoadings: return &kLoadingsDef;
    case eActiveTexts: return &kActiveTextsDef;
    case eTextLanguages: return &kTextLanguagesDef;
    default: return nullptr;
  }
}

std::unique_ptr<TTypeGroup> CreateTableGroup(const TGameTableInfo& t) {
  return std::make_unique<TTypeGroup>(t.objectXmlId, t.tableId, t.kind, t.from1, t.to1, t.from2,
                                      t.to2);
}

bool RegisterGameTables(TQuenvaline& database) {
  database.ReserveTables(kGameTableCount);
  for (const TGameTableInfo& t : kGameTables)
    if (!database.AddTable(t.tableXmlId, t.tableId, FromUTF8(t.enumName), FromUTF8(t.singular),
                           FromUTF8(t.plural), CreateTableGroup(t), t.activeObjectField))
      return false;
  database.EndTables();
  return true;
}

void DefineGameTables(TQuenvaline& database, int32_t loadedVersion, int32_t currentVersion) {
  for (TTable* table : database.GetTablesInOrder()) {
    const TTableDef* def = FindTableDef(table->GetId());
    DefineTableFields(*table->GetTypeGroup(), def ? *def : kNoFields, loadedVersion, currentVersion);
  }
}
