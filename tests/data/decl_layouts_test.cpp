// The declared fields of the characters, scenes, interfaces, animations, scripts and newer
// tables and of the game object: which fields each data version lays out, and how.
#include "data/game/game_decls.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/game/game_tables.h"
#include "data/game/game_xmlnames.h"
#include "data/xmlnames.h"

namespace {

// One row of expectations: the table to lay out, the data versions that must all give the same
// result, and that result as text. Versions share a row only when their strings are identical, so
// a change that affects just one of them means splitting the row.
struct LayoutCase {
  // An id that DefOf can resolve, either a table id or eGame for the game object. It is also
  // printed as a number when a check fails, since the changes string alone does not tell which
  // table it belongs to.
  int32_t table;
  // Each version listed here is laid out on its own in a new group. The rows of a table together
  // cover 99, 150, 171 and 200, so a version dropped from one row has to turn up in another or it
  // is no longer tested.
  std::vector<int32_t> versions;
  // The declared fields that differ from "inline and read from the file", in declaration
  // order: "-" marks one the layout leaves out, "?" one inline but not in the loaded version,
  // "^" one of the heap block.
  const char* changes;
};

// Fields that are inline and active are not listed, so "" means that the whole declaration is laid
// out that way. A field can change its mark between versions: AnimationReplay is "?" at 99 and
// unlisted from 150 on, AnimationOppositeDirection is "^" at 99 and "-" from 150 on, and
// GameRightMouseClick is "-" at 99, "^" at 150 and "-" again at 171. Adjacent literals are joined
// as they stand, so every piece except the last of a row needs its trailing space.
const LayoutCase kLayouts[] = {
    {eAnimations, {99},
     "AnimationOppositeDirection^ AnimationRandomOrder^ AnimationStandingSprite^ "
     "AnimationResetPosition^ AnimationReplay? AnimationModelAnimIndex? "
     "AnimationModelAnimSpeed? AnimationWalkSteps? AnimationModelFile? AnimationModelName? "
     "AnimationEndDirection? AnimationPauses?"},
    {eAnimations, {150},
     "-AnimationOppositeDirection -AnimationRandomOrder -AnimationStandingSprite "
     "-AnimationResetPosition AnimationWalkSteps? AnimationModelFile? AnimationModelName? "
     "AnimationEndDirection? AnimationPauses?"},
    {eAnimations, {171},
     "-AnimationOppositeDirection -AnimationRandomOrder -AnimationStandingSprite "
     "-AnimationResetPosition AnimationModelFile? AnimationModelName? AnimationEndDirection? "
     "AnimationPauses?"},
    {eAnimations, {200},
     "-AnimationOppositeDirection -AnimationRandomOrder -AnimationStandingSprite "
     "-AnimationResetPosition"},
    {eActiveAnimations, {99}, "AnimationStartedByUser?"},
    {eActiveAnimations, {150, 171, 200}, ""},
    {eAnimationFrames, {99, 150, 171, 200}, ""},
    {eModels, {99}, "ModelModel? ModelTextures?"},
    {eModels, {150, 171, 200}, ""},
    {eParticles, {99, 150},
     "ParticleXPos^ ParticleYPos^ ParticleEmitterWidth^ ParticleEmitterHeight^ "
     "ParticleEmitterDepth^ ParticlePosX? ParticlePosY? ParticleEmitterSizeX? "
     "ParticleEmitterSizeY? ParticleEmitterSizeZ?"},
    {eParticles, {171, 200},
     "-ParticleXPos -ParticleYPos -ParticleEmitterWidth -ParticleEmitterHeight "
     "-ParticleEmitterDepth"},
    {eParticleContainers, {99, 150, 171},
     "ParticleContainerSettings? ParticleContainerPreviewScene?"},
    {eParticleContainers, {200}, ""},
    {eScripts, {99, 150, 171, 200}, ""},
    {eScriptVariables, {99},
     "ScriptVariableValueType? ScriptVariableKeyType? ScriptVariableValue? "
     "ScriptVariableIsGlobalVar? ScriptVariableItems?"},
    {eScriptVariables, {150, 171, 200}, ""},
    {eShaders, {99, 150, 171}, "ShaderFS? ShaderVS? ShaderCompiled?"},
    {eShaders, {200}, ""},
    {eAudioBusses, {99, 150, 171},
     "AudioBusLinks? AudioBusType? AudioBusSettings? AudioBusValues? AudioBusEvents? "
     "AudioBusOutputBus? AudioBusLinkedObjects?"},
    {eAudioBusses, {200}, ""},
    {eEvents, {99, 150, 171}, "EventAction? EventStartBus? EventStopBus?"},
    {eEvents, {200}, ""},
    {ePlugins, {99, 150, 171}, "PluginActive? PluginDirectory? PluginData?"},
    {ePlugins, {200}, ""},
    {eBlockContainers, {99, 150, 171},
     "BlockContainerBlocks? BlockContainerCode? BlockContainerSource?"},
    {eBlockContainers, {200}, ""},
    {eBlocks, {99, 150, 171},
     "BlockTypeName? BlockConfig? BlockLinks? BlockPosition? BlockActive? BlockType?"},
    {eBlocks, {200}, ""},
    {eCurves, {99, 150, 171}, "CurvePoints? CurveType?"},
    {eCurves, {200}, ""},
    {eComponents, {99, 150, 171}, "ComponentType? ComponentData? ComponentLinks?"},
    {eComponents, {200}, ""},
    {eCharacters, {99},
     "-CharacterTexts -CharacterInterfaceWithItems CharacterAlpha^ CharacterDestAlpha^ "
     "CharacterTimeToDestAlpha^ CharacterVisibility? CharacterDestVisibility? "
     "CharacterTimeToDestVisibility? CharacterItems? CharacterTint? "
     "CharacterActionDestPosition? CharacterSize? CharacterMatrixId? CharacterShaderSet? "
     "CharacterLightmapActive? CharacterHarmonizeWalkAnimations? CharacterComponents?"},
    {eCharacters, {150},
     "-CharacterTexts -CharacterInterfaceWithItems -CharacterAlpha -CharacterDestAlpha "
     "-CharacterTimeToDestAlpha CharacterSize? CharacterMatrixId? CharacterShaderSet? "
     "CharacterLightmapActive? CharacterHarmonizeWalkAnimations? CharacterComponents?"},
    {eCharacters, {171},
     "-CharacterTexts -CharacterInterfaceWithItems -CharacterAlpha -CharacterDestAlpha "
     "-CharacterTimeToDestAlpha CharacterMatrixId? CharacterShaderSet? "
     "CharacterLightmapActive? CharacterHarmonizeWalkAnimations? CharacterComponents?"},
    {eCharacters, {200},
     "-CharacterTexts -CharacterInterfaceWithItems -CharacterAlpha -CharacterDestAlpha "
     "-CharacterTimeToDestAlpha"},
    {eOutfits, {99},
     "OutfitModel? -OutfitCameraDistance OutfitCameraHeight? OutfitCameraAngle? "
     "OutfitUseLight? OutfitLightPosX? OutfitLightPosY? OutfitLightPosZ? OutfitLightColor? "
     "OutfitModelScaleFactor? -OutfitModelShowShadow -OutfitModelShadowTranslucency "
     "OutfitModelUseToonShading? OutfitModelToonNuances? OutfitModelShowOutline? "
     "OutfitModelOutlineColor? OutfitModelOutlineWidth? OutfitModelTextures? "
     "OutfitAmbientLightColor? OutfitModelShadowVisibility? -OutfitWalkCycleCurve "
     "-OutfitWalkCyclePoints OutfitRandomMinTime? OutfitRandomMaxTime? OutfitModelShadow? "
     "OutfitModelAmbientOcclusion? OutfitSlideWalkAnimation? OutfitModelFiles? "
     "OutfitTurnAnimations? OutfitModelTurnSpeed?"},
    {eOutfits, {150},
     "-OutfitCameraDistance OutfitModelShowShadow^ OutfitModelShadowTranslucency^ "
     "OutfitModelShadowVisibility? -OutfitWalkCycleCurve -OutfitWalkCyclePoints "
     "OutfitRandomMinTime? OutfitRandomMaxTime? OutfitModelShadow? "
     "OutfitModelAmbientOcclusion? OutfitSlideWalkAnimation? OutfitModelFiles? "
     "OutfitTurnAnimations? OutfitModelTurnSpeed?"},
    {eOutfits, {171},
     "-OutfitCameraDistance -OutfitModelShowShadow -OutfitModelShadowTranslucency "
     "-OutfitWalkCycleCurve -OutfitWalkCyclePoints OutfitModelFiles? OutfitTurnAnimations? "
     "OutfitModelTurnSpeed?"},
    {eOutfits, {200},
     "-OutfitCameraDistance -OutfitModelShowShadow -OutfitModelShadowTranslucency "
     "-OutfitWalkCycleCurve -OutfitWalkCyclePoints"},
    {eCommentSets, {99, 150, 171, 200}, "-CommentSetElements"},
    {eCommentSetEntries, {99, 150, 171, 200}, ""},
    {eScenes, {99},
     "SceneMusicVolume? SceneMusicBalance? SceneScrollOnEdges? SceneBrightness? "
     "SceneActionAreas? SceneSavegameScreenshot? SceneShaderSet? SceneAudioBusses? "
     "SceneTestCharacter? SceneComponents?"},
    {eScenes, {150},
     "SceneSavegameScreenshot? SceneShaderSet? SceneAudioBusses? SceneTestCharacter? "
     "SceneComponents?"},
    {eScenes, {171}, "SceneShaderSet? SceneAudioBusses? SceneTestCharacter? SceneComponents?"},
    {eScenes, {200}, ""},
    {eObjects, {99},
     "-ObjectSprites ObjectParticleSystem^ ObjectVisibility? ObjectDestVisibility? "
     "ObjectTimeToDestVisibility? ObjectSnoopAnimation? ObjectSnoopAnimationPos? ObjectOffset? "
     "ObjectRotation? ObjectRotationCenter? ObjectShaderSet? ObjectScale? ObjectModel? "
     "ObjectMatrixId? ObjectScaleX? ObjectScaleY? ObjectValue? ObjectValueOperator? "
     "ObjectValueInt? ObjectComponents? ObjectLightmapAffected?"},
    {eObjects, {150, 171},
     "-ObjectSprites ObjectParticleSystem^ ObjectOffset? ObjectRotation? ObjectRotationCenter? "
     "ObjectShaderSet? ObjectScale? ObjectModel? ObjectMatrixId? ObjectScaleX? ObjectScaleY? "
     "ObjectValue? ObjectValueOperator? ObjectValueInt? ObjectComponents? "
     "ObjectLightmapAffected?"},
    {eObjects, {200}, "-ObjectSprites -ObjectParticleSystem"},
    {ePoints, {99, 150, 171, 200}, ""},
    {eSprites, {99, 150, 171, 200}, ""},
    {eInterfaces, {99},
     "InterfaceStandardCommand? InterfaceOffset? InterfaceDisplacement? -InterfaceTextOnScreen "
     "InterfaceSize? -InterfaceItems InterfaceItemsScrollPosition? -InterfaceActive "
     "InterfaceVisible? InterfaceVisibility? InterfaceDestVisibility? "
     "InterfaceTimeToDestVisibility? InterfaceInterfaceClass? InterfacePosition? "
     "InterfaceShowAlways? InterfaceMatrixId? InterfaceComponents?"},
    {eInterfaces, {150, 171},
     "-InterfaceTextOnScreen -InterfaceItems -InterfaceActive InterfaceShowAlways? "
     "InterfaceMatrixId? InterfaceComponents?"},
    {eInterfaces, {200}, "-InterfaceTextOnScreen -InterfaceItems -InterfaceActive"},
    {eButtons, {99},
     "ButtonAction^ ButtonCommandType? ButtonUseOnOwnCharacter^ ButtonUseOnCurrentCharacter? "
     "ButtonRotation? ButtonRotationCenter? ButtonShaderSet? ButtonScale? ButtonMatrixId? "
     "ButtonScaleX? ButtonScaleY? ButtonValue? ButtonValueOperator? ButtonValueInt? "
     "ButtonVisibility? ButtonComponents? ButtonOffset?"},
    {eButtons, {150, 171},
     "-ButtonAction -ButtonUseOnOwnCharacter ButtonRotation? ButtonRotationCenter? "
     "ButtonShaderSet? ButtonScale? ButtonMatrixId? ButtonScaleX? ButtonScaleY? ButtonValue? "
     "ButtonValueOperator? ButtonValueInt? ButtonVisibility? ButtonComponents? ButtonOffset?"},
    {eButtons, {200}, "-ButtonAction -ButtonUseOnOwnCharacter"},
    {eFonts, {99},
     "FontSpaceWidth? FontAutoLineBreak? FontLineWidth? FontKerning? FontTrueTypeFont? "
     "FontFont? FontTrueTypeFontPath? FontSize? FontColor? FontBorder? FontBorderColor? "
     "FontBorderSize? FontShadow? FontShadowOffset?"},
    {eFonts, {150},
     "FontTrueTypeFont? FontFont? FontTrueTypeFontPath? FontSize? FontColor? FontBorder? "
     "FontBorderColor? FontBorderSize? FontShadow? FontShadowOffset?"},
    {eFonts, {171, 200}, ""},
    {eCursors, {99}, "-CursorSpritesActive -CursorSpritesInActive CursorHotspot^"},
    {eCursors, {150, 171, 200}, "-CursorSpritesActive -CursorSpritesInActive -CursorHotspot"},
    {eInterfaceClasses, {99}, "InterfaceClassName?"},
    {eInterfaceClasses, {150, 171, 200}, ""},
    {eDialogs, {99, 150, 171}, "DialogCharacter?"},
    {eDialogs, {200}, ""},
    {eDialogParts, {99},
     "DialogPartConditionValue^ DialogPartConditionNegate? DialogPartLinkedAction? "
     "DialogPartValue? DialogPartValueOperator? DialogPartValueInt?"},
    {eDialogParts, {150, 171},
     "-DialogPartConditionValue DialogPartValue? DialogPartValueOperator? DialogPartValueInt?"},
    {eDialogParts, {200}, "-DialogPartConditionValue"},
    {eTexts, {99, 150}, "TextAll^ TextTextLanguages?"},
    {eTexts, {171, 200}, "-TextAll"},
    {eLanguages, {99, 150, 171, 200}, ""},
    {eLoadings, {99, 150, 171, 200}, ""},
    {eActiveTexts, {99}, "TextSpeaker^ TextOwner? TextAlignment?"},
    {eActiveTexts, {150}, "-TextSpeaker TextAlignment?"},
    {eActiveTexts, {171, 200}, "-TextSpeaker"},
    {eTextLanguages, {99, 150, 171, 200}, ""},
    {eGame, {99},
     "GameCommandBehaviour? GameScrollSpeed? -GameRightMouseClick GameDraggableItems? "
     "GameStandardLanguage? GameHoldTime? -GameLeftMouseDblClick -GameLeftMouseHold "
     "-GameLeftMouseHolding -GameWaitForDialogSelection -GameBackgroundTexts "
     "GameAutoHideInterfacesInMenu? GameDestinationEvent? -GameSceneBrightness "
     "-GameObjectSaved GameScrollCharacter? GameLeftMouseClick^ GameAlwaysAllowSkipText? "
     "GameExecuteActionsDuringDialog? GameComposedFile? GameCharacterComposedFiles? "
     "GameCharacterComposedFile? GameMovieComposedFiles? GameMovieComposedFile? GameVersion? "
     "GameActiveCommand? GameDrawActionText? GameActionTextFont? GameScriptLinks? "
     "GameInterfaceClasses? GameHorizontalScrollDistance? GameVerticalScrollDistance? "
     "GamePictureCacheSize? GameInterfaceComposedFiles? GameInterfaceComposedFile? "
     "GameGameComposedFiles? GameGameComposedFile? GameObjectFont? GameUsedItem? "
     "GameCurrentObject? GameCursorHorizontalScrollDistance? GameCursorVerticalScrollDistance? "
     "GameVideosEncrypted? GameCompanyName? GameGameName? -GameModelLinks GameUsedItemPicked? "
     "GamePreloadPicThreads? GamePreloadedPicBufferSize? GamePicBufferSize? "
     "GameVideoSubtitleFont? GameVideoSubtitlePosition? GameVideoSubtitleLanguage? "
     "GameVideoAudioLanguage? -GamePreallocatedTextures3Bpt -GamePreallocatedTextures4Bpt "
     "GamePreallocatedTextures? GameNearestNeighborInterpolation? GameSpeechLanguage? "
     "SpeakerSoundPanFactor? GameRegisteredEventHandlers? GameShowBlackScreenAfterVideo? "
     "GameSavegameScreenshot? GameMiddleClickAction? GameMouseWheelUpAction? "
     "GameMouseWheelDownAction? GameLeftHoldBehaviour? GameMiddleClickBehaviour? "
     "GameRightClickBehaviour? GameShaderExclude? GameVideoPauseScreen? "
     "GameExecuteCalledActionImmediately? GameContainers? GameBuildRules? GameIconFile? "
     "GameBuildOptions? GameShaderLinks? GameSmoothScrolling? GameAudioMixLinks? "
     "GameAudioContainerLinks? GameOverlayVisibility? GameOverlayColor? GameSaveNameOffsetY? "
     "GameDefaultSpeechBus? GameDefaultSoundBus? GameWalksoundBus? GameDefaultMusicBus? "
     "GameCursor? GameCustomActionParts? GamePlugins? GameBlockContainers? GameWaitCursor? "
     "GameBehaviours? GameLeftClickBehaviour? GameQuakeForceX? GameQuakeForceY? "
     "GameFadeCenter? GameFadeInCenter? GameFadeRadius?"},
    {eGame, {150},
     "GameRightMouseClick^ GameLeftMouseDblClick^ GameLeftMouseHold^ GameLeftMouseHolding^ "
     "-GameWaitForDialogSelection -GameBackgroundTexts -GameSceneBrightness -GameObjectSaved "
     "GameLeftMouseClick^ GameComposedFile? -GameModelLinks GameVideoSubtitleFont? "
     "GameVideoSubtitlePosition? GameVideoSubtitleLanguage? GameVideoAudioLanguage? "
     "-GamePreallocatedTextures3Bpt -GamePreallocatedTextures4Bpt GamePreallocatedTextures? "
     "GameNearestNeighborInterpolation? GameSpeechLanguage? SpeakerSoundPanFactor? "
     "GameRegisteredEventHandlers? GameShowBlackScreenAfterVideo? GameSavegameScreenshot? "
     "GameMiddleClickAction? GameMouseWheelUpAction? GameMouseWheelDownAction? "
     "GameLeftHoldBehaviour? GameMiddleClickBehaviour? GameRightClickBehaviour? "
     "GameShaderExclude? GameVideoPauseScreen? GameExecuteCalledActionImmediately? "
     "GameContainers? GameBuildRules? GameIconFile? GameBuildOptions? GameShaderLinks? "
     "GameSmoothScrolling? GameAudioMixLinks? GameAudioContainerLinks? GameOverlayVisibility? "
     "GameOverlayColor? GameSaveNameOffsetY? GameDefaultSpeechBus? GameDefaultSoundBus? "
     "GameWalksoundBus? GameDefaultMusicBus? GameCursor? GameCustomActionParts? GamePlugins? "
     "GameBlockContainers? GameWaitCursor? GameBehaviours? GameLeftClickBehaviour? "
     "GameQuakeForceX? GameQuakeForceY? GameFadeCenter? GameFadeInCenter? GameFadeRadius?"},
    {eGame, {171},
     "-GameRightMouseClick -GameLeftMouseDblClick -GameLeftMouseHold -GameLeftMouseHolding "
     "-GameWaitForDialogSelection -GameBackgroundTexts -GameSceneBrightness -GameObjectSaved "
     "-GameLeftMouseClick -GameModelLinks -GamePreallocatedTextures3Bpt "
     "-GamePreallocatedTextures4Bpt SpeakerSoundPanFactor? GameLeftHoldBehaviour? "
     "GameMiddleClickBehaviour? GameRightClickBehaviour? GameShaderExclude? "
     "GameVideoPauseScreen? GameExecuteCalledActionImmediately? GameContainers? "
     "GameBuildRules? GameIconFile? GameBuildOptions? GameShaderLinks? GameSmoothScrolling? "
     "GameAudioMixLinks? GameAudioContainerLinks? GameOverlayVisibility? GameOverlayColor? "
     "GameSaveNameOffsetY? GameDefaultSpeechBus? GameDefaultSoundBus? GameWalksoundBus? "
     "GameDefaultMusicBus? GameCursor? GameCustomActionParts? GamePlugins? "
     "GameBlockContainers? GameWaitCursor? GameBehaviours? GameLeftClickBehaviour? "
     "GameQuakeForceX? GameQuakeForceY? GameFadeCenter? GameFadeInCenter? GameFadeRadius?"},
    {eGame, {200},
     "-GameRightMouseClick -GameLeftMouseDblClick -GameLeftMouseHold -GameLeftMouseHolding "
     "-GameWaitForDialogSelection -GameBackgroundTexts -GameSceneBrightness -GameObjectSaved "
     "-GameLeftMouseClick -GameModelLinks -GamePreallocatedTextures3Bpt "
     "-GamePreallocatedTextures4Bpt"},
};

// The game object's definition is kGameRootDef and is picked directly; every other id goes through
// FindTableDef. The result can only be used after a null check, which the test makes before it
// dereferences the pointer.
const TTableDef* DefOf(int32_t table) { return table == eGame ? &kGameRootDef : FindTableDef(table); }

// The changes string of a group laid out from def; also checks that the layout keeps the
// declaration order.
std::string Changes(const TTypeGroup& group, const TTableDef& def) {
  // Collects the marks in declaration order, because the loop below walks the declaration and not
  // the group. The rows of kLayouts have to list their fields in that same order, as the two
  // strings are compared whole.
  std::string out;
  // Two id lists for the order check at the end. The first takes the declared fields that the
  // group really has, in declaration order; the second takes what the group has, in its own order.
  // With A, B and C declared and B left out, both must read A, C; a group holding C, A or A, X, C
  // fails.
  std::vector<int32_t> declared, laidOut;
  for (const TFieldDecl& decl : def.fields) {
    // Null means that the layout has no such field. That is a normal outcome here and not an
    // error: it becomes the "-" mark, and the id stays out of the declared list so that the order
    // check does not expect it.
    const TDataField* field = group.FindField(decl.id);
    if (field) declared.push_back(decl.id);
    // The name comes from the registered XML names, looked up by field id. This is why the test
    // registers them before it calls this function, and why renaming a field there also changes
    // the strings expected in kLayouts.
    const char* name = GetXMLNameChars(decl.id);
    std::string mark;
    // The order of these tests matters. The null case has to come first because the other two
    // dereference the field. The heap case comes before the active case, so a heap field gets "^"
    // whether or not it is active, and a "^" in a row says nothing about that. CursorHotspot at 99
    // is such a field: it is found, is in the heap and gives "CursorHotspot^".
    if (!field) mark = std::string("-") + name;
    else if (field->IsInHeap()) mark = std::string(name) + "^";
    else if (!field->IsActive()) mark = std::string(name) + "?";
    // No mark is left for a field that is inline and active. Skipping it here keeps the strings
    // short, and it means that a new field which every version loads inline needs no edit in
    // kLayouts, while one that older versions lack needs a "?" in their rows.
    if (mark.empty()) continue;
    // The space goes in front of every mark but the first, so the result never starts or ends with
    // one. For the cursors at 99 the string grows from "-CursorSpritesActive" to
    // "-CursorSpritesActive -CursorSpritesInActive" and then takes " CursorHotspot^".
    if (!out.empty()) out += ' ';
    out += mark;
  }
  // Reads the fields back in the order in which the group keeps them. This also catches fields
  // that the loop above cannot see, such as one that is in the group without being declared, or
  // one that was added twice.
  for (const auto& f : group.GetFields()) laidOut.push_back(f->GetId());
  // An EXPECT is needed here, as the ASSERT macros return without a value and so do not compile in
  // a function that returns a string. A wrong order is therefore reported while the string is
  // still returned and compared by the caller.
  EXPECT_EQ(laidOut, declared);
  return out;
}

// Builds a group for every version of every row, turns it into a changes string and compares that
// with the row. The group comes straight from the definition, with no object and no file involved,
// so a failure points at the declarations or at the code that lays them out.
TEST(GameDecls2, EachVersionLaysOutItsFields) {
  // Has to run before the first call of Changes, which turns field ids into names. If it fails the
  // test stops here, since going on would only produce a mismatch for nearly every row.
  ASSERT_TRUE(RegisterGameXMLNames());
  for (const LayoutCase& c : kLayouts) {
    const TTableDef* def = DefOf(c.table);
    // The pointer is dereferenced in the loop below, so a table without a definition ends the
    // whole test and the rows after it are not checked. The id in the message tells which row to
    // look at.
    ASSERT_NE(def, nullptr) << c.table;
    for (int32_t version : c.versions) {
      // A new group for each version, so that no field of the previous layout remains. If one
      // group served 99 and then 150, the heap fields of the animations at 99 would still be found
      // at 150, where the row expects them to be left out.
      TTypeGroup group(xnGame, c.table, 0, -1, -1, -1, -1);
      // Only the third argument changes from case to case; the last one stays at 200, the highest
      // version in kLayouts. The "?" marks come from this difference: a field that 200 has and the
      // given version lacks is laid out but not active. Where both are 200 there is nothing to
      // mark this way, and the rows for 200 accordingly hold no "?" and no "^", only "-" or
      // nothing.
      DefineTableFields(group, *def, version, 200);
      // A mismatch does not stop the loop, so one run shows all the tables and versions that
      // differ. The message adds the table id and the version because a row may stand for up to
      // four versions, and the row's text would not tell which of them failed.
      EXPECT_EQ(Changes(group, *def), c.changes) << "table " << c.table << " at " << version;
    }
  }
}

}  // namespace
