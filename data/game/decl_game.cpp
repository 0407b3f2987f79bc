// The game object: the game's settings and, in savegames, the running game's global state.
#include "data/fieldtype.h"
#include "data/game/game_decls.h"
#include "data/game/game_fields.h"
#include "data/game/game_tables.h"
#include "data/game/game_id.h"
#include "data/game/game_settings.h"
#include "data/game/decl_children.h"
#include "data/quenvalineobject.h"

namespace {

// id, type, link table, kind, range 1, range 2
constexpr TFieldDecl kGameFields[] = {
    {fGameId, ftString, -2, 0, 35, -1, -1, -1},
    {fGameSaveGameName, ftString, -2, 1, 1, -1, -1, -1},
    {fGameSceneLinks, ftLinkList, eScenes, 0, 1, -1, -1, -1},
    {fGameCharacterLinks, ftLinkList, eCharacters, 0, 1, -1, -1, -1},
    {fGameInterfaces, ftLinkList, eInterfaces, 0, 99, -1, -1, -1},
    {fGameFontLinks, ftLinkList, eFonts, 0, 1, -1, -1, -1},
    {fGameLanguages, ftLinkList, eLanguages, 0, 23, -1, -1, -1},
    {fGameFirstScene, ftLink, -2, 0, 1, -1, -1, -1},
    {fGameItems, ftLinkList, eObjects, 0, 26, -1, -1, -1},
    {fGameLoading, ftLink, -2, 0, 26, -1, -1, -1},
    {fGameDescription, ftString, -2, 0, 1, -1, -1, -1},
    {fGameAbout, ftString, -2, 0, 1, -1, -1, -1},
    {fGameWindowResolution, ftPoint, -2, 0, 1, -1, -1, -1},
    {fGameCursors, ftLinkList, eCursors, 0, 8, -1, -1, -1},
    {fGameIntro, ftPath, -2, 0, 15, -1, -1, -1},
    {fGameCommandBehaviour, ftInt, -2, 2, 21, -1, 100, -1},
    {fGameFadeDelay, ftInt, -2, 2, 17, -1, 47, -1},
    {fGameScrollSpeed, ftInt, -2, 2, 22, -1, 100, -1},
    {fGameFullScreenIntro, ftBool, -2, 0, 22, -1, -1, -1},
    {fGameFirstCharacter, ftLink, -2, 0, 23, -1, -1, -1},
    {fGameRightMouseClick, ftInt, -2, 2, 23, 171, 100, 171},
    {fGameDraggableItems, ftBool, -2, 2, 23, -1, 100, -1},
    {fGameStandardLanguage, ftLink, -2, 2, 23, -1, 100, -1},
    {fGameActions, ftLinkList, eActions, 0, 23, -1, -1, -1},
    {fGameStartAction, ftLink, -2, 0, 34, -1, -1, -1},
    {fGameRightClickAction, ftLink, -2, 0, 24, -1, -1, -1},
    {fGameReserved, ftString, -2, 0, 35, -1, -1, -1},
    {fGameHoldTime, ftInt, -2, 2, 37, -1, 100, -1},
    {fGameLeftMouseDblClick, ftInt, -2, 2, 37, 171, 100, 171},
    {fGameLeftDblClickAction, ftLink, -2, 0, 37, -1, -1, -1},
    {fGameLeftMouseHold, ftInt, -2, 2, 37, 171, 100, 171},
    {fGameLeftHoldAction, ftLink, -2, 0, 37, -1, -1, -1},
    {fGameLeftMouseHolding, ftInt, -2, 2, 39, 171, 100, 171},
    {fGameLeftHoldingAction, ftLink, -2, 0, 39, -1, -1, -1},
    {fGameParticleContainerLinks, ftLinkList, eParticleContainers, 0, 41, -1, -1, -1},
    {fGameFadeEffect, ftInt, -2, 2, 44, -1, 47, -1},
    {fGameMinificationFilter, ftInt, -2, 0, 45, -1, -1, -1},
    {fGameMagnificationFilter, ftInt, -2, 0, 45, -1, -1, -1},
    {fGameCurrentCharacter, ftLink, -2, 1, 1, -1, -1, -1},
    {fGameCurrentScene, ftLink, -2, 1, 1, -1, -1, -1},
    {fGameScrollPosition, ftPoint, -2, 1, 1, -1, -1, -1},
    {fGameScrollToPoint, ftPoint, -2, 1, 1, -1, -1, -1},
    {fGameScrollTo, ftBool, -2, 1, 1, -1, -1, -1},
    {fGameScrollDirectionHorizontal, ftInt, -2, 1, 1, -1, -1, -1},
    {fGameScrollDirectionVertical, ftInt, -2, 1, 1, -1, -1, -1},
    {fGameWaitForDialogSelection, ftBool, -2, 1, -1, -1, -1, 99},
    {fGameDialog, ftLink, -2, 1, 1, -1, -1, -1},
    {fGameCurrentText, ftLink, -2, 1, 1, -1, -1, -1},
    {fGameBackgroundTexts, ftLinkList, -2, 1, -1, -1, 1, 99},
    {fGameAutoHideInterfacesInMenu, ftBool, -2, 2, 100, -1, 100, -1},
    {fGameHideInterfaces, ftBool, -2, 1, 1, -1, -1, -1},
    {fGameHideCursor, ftBool, -2, 1, 1, -1, -1, -1},
    {fGameDialogAction, ftLink, -2, 1, 1, -1, -1, -1},
    {fGameCurrentDialogAction, ftLink, -2, 1, -1, -1, 99, -1},
    {fGameDestinationCommand, ftLink, -2, 1, 1, -1, -1, -1},
    {fGameDestinationItem, ftLink, -2, 1, 1, -1, -1, -1},
    {fGameDestinationItemPicked, ftBool, -2, 1, 1, -1, -1, -1},
    {fGameDestinationEvent, ftInt, -2, 1, -1, -1, 100, -1},
    {fGameSavedObject, ftLink, -2, 1, 1, -1, -1, -1},
    {fGameSceneBrightness, ftInt, -2, 1, -1, -1, 47, 99},
    {fGameObjectSaved, ftBool, -2, 1, -1, -1, -1, 47},
    {fGameScrollCenterCharacter, ftBool, -2, 1, -1, -1, 50, -1},
    {fGameScrollCharacter, ftLink, -2, 1, -1, -1, 100, -1},
    {fGameLeftMouseClick, ftInt, -2, 0, 51, 171, -1, -1},
    {fGameLeftClickAction, ftLink, -2, 0, 51, -1, -1, -1},
    {fGameAlwaysAllowSkipText, ftBool, -2, 2, 52, -1, 100, -1},
    {fGameExecuteActionsDuringDialog, ftBool, -2, 2, 55, -1, 100, -1},
    {fGameHiddenDialog, ftLink, -2, 1, -1, -1, 56, -1},
    {fGameAlignCharacterOnImExecution, ftBool, -2, 0, 58, -1, -1, -1},
    {fGameTextOutput, ftInt, -2, 1, -1, -1, 59, -1},
    {fGameComposedFile, ftPath, -2, 2, 99, -1, 169, -1},
    {fGameSceneComposedFiles, ftInt, -2, 0, 99, -1, -1, -1},
    {fGameSceneComposedFile, ftPath, -2, 0, 99, -1, -1, -1},
    {fGameCharacterComposedFiles, ftInt, -2, 0, 100, -1, -1, -1},
    {fGameCharacterComposedFile, ftPath, -2, 0, 100, -1, -1, -1},
    {fGameMovieComposedFiles, ftInt, -2, 0, 100, -1, -1, -1},
    {fGameMovieComposedFile, ftPath, -2, 0, 100, -1, -1, -1},
    {fGameVersion, ftString, -2, 0, 100, -1, -1, -1},
    {fGameActiveCommand, ftLink, -2, 1, -1, -1, 100, -1},
    {fGameDrawActionText, ftInt, -2, 2, 99, -1, 116, -1},
    {fGameActionTextFont, ftLink, -2, 2, 99, -1, 139, -1},
    {fGameActionTextRect, ftRect, -2, 0, 99, -1, -1, -1},
    {fGameQuake, ftBool, -2, 0, 99, -1, -1, -1},
    {fGameQuakeForce, ftInt, -2, 1, -1, -1, 99, -1},
    {fGameQuakeSpeed, ftInt, -2, 1, -1, -1, 99, -1},
    {fGameSpeakerTextAlignment, ftInt, -2, 2, 99, -1, 99, -1},
    {fGameTextAlignment, ftInt, -2, 2, 99, -1, 99, -1},
    {fGameCutsceneAction, ftLink, -2, 1, -1, -1, 99, -1},
    {fGameKeepCharacterSpritesDuringMenus, ftBool, -2, 0, 99, -1, -1, -1},
    {fGameDisableInteractionDuringAnim, ftInt, -2, 0, 99, -1, -1, -1},
    {fGameTextSpeed, ftInt, -2, 1, -1, -1, 99, -1},
    {fGameScriptLinks, ftLinkList, eScripts, 0, 100, -1, -1, -1},
    {fGameInterfaceClasses, ftLinkList, eInterfaceClasses, 0, 114, -1, -1, -1},
    {fGameHorizontalScrollDistance, ftInt, -2, 1, -1, -1, 119, -1},
    {fGameVerticalScrollDistance, ftInt, -2, 1, -1, -1, 119, -1},
    {fGamePictureCacheSize, ftInt, -2, 0, 118, -1, -1, -1},
    {fGameInterfaceComposedFiles, ftInt, -2, 0, 119, -1, -1, -1},
    {fGameInterfaceComposedFile, ftPath, -2, 0, 119, -1, -1, -1},
    {fGameGameComposedFiles, ftInt, -2, 0, 121, -1, -1, -1},
    {fGameGameComposedFile, ftPath, -2, 0, 121, -1, -1, -1},
    {fGameObjectFont, ftLink, -2, 0, 125, -1, -1, -1},
    {fGameUsedItem, ftLink, -2, 1, -1, -1, 126, -1},
    {fGameCurrentObject, ftLink, -2, 1, -1, -1, 126, -1},
    {fGameCursorHorizontalScrollDistance, ftInt, -2, 1, -1, -1, 132, -1},
    {fGameCursorVerticalScrollDistance, ftInt, -2, 1, -1, -1, 132, -1},
    {fGameVideosEncrypted, ftBool, -2, 0, 134, -1, -1, -1},
    {fGameCompanyName, ftString, -2, 0, 136, -1, -1, -1},
    {fGameGameName, ftString, -2, 0, 136, -1, -1, -1},
    {fGameObjectTextOutput, ftInt, -2, 1, -1, -1, 59, -1},
    {fGameModelLinks, ftLinkList, eModels, 0, 141, 144, -1, -1},
    {fGameUsedItemPicked, ftBool, -2, 1, -1, -1, 146, -1},
    {fGamePreloadPicThreads, ftInt, -2, 0, 147, -1, -1, -1},
    {fGamePreloadedPicBufferSize, ftInt, -2, 0, 147, -1, -1, -1},
    {fGamePicBufferSize, ftInt, -2, 0, 147, -1, -1, -1},
    {fGameVideoSubtitleFont, ftLink, -2, 2, 151, -1, 150, 151},
    {fGameVideoSubtitlePosition, ftPoint, -2, 2, 151, -1, 150, 151},
    {fGameVideoSubtitleLanguage, ftString, -2, 2, 151, -1, 150, 151},
    {fGameVideoAudioLanguage, ftString, -2, 2, 151, -1, 150, 151},
    {fGamePreallocatedTextures3Bpt, ftInt, -2, 0, 151, 154, -1, -1},
    {fGamePreallocatedTextures4Bpt, ftInt, -2, 0, 151, 154, -1, -1},
    {fGamePreallocatedTextures, ftInt, -2, 0, 154, -1, -1, -1},
    {fGameNearestNeighborInterpolation, ftBool, -2, 0, 156, -1, -1, -1},
    {fGameSpeechLanguage, ftLink, -2, 1, -1, -1, 162, -1},
    {fSpeakerSoundPanFactor, ftInt, -2, 2, 173, -1, 164, -1},
    {fGameRegisteredEventHandlers, ftString, -2, 1, -1, -1, 166, -1},
    {fGameShowBlackScreenAfterVideo, ftBool, -2, 2, 169, -1, 169, -1},
    {fGameSavegameScreenshot, ftPath, -2, 0, 170, -1, -1, -1},
    {fGameMiddleClickAction, ftLink, -2, 0, 171, -1, -1, -1},
    {fGameMouseWheelUpAction, ftLink, -2, 0, 171, -1, -1, -1},
    {fGameMouseWheelDownAction, ftLink, -2, 0, 171, -1, -1, -1},
    {fGameLeftHoldBehaviour, ftInt, -2, 0, 173, -1, -1, -1},
    {fGameMiddleClickBehaviour, ftInt, -2, 0, 173, -1, -1, -1},
    {fGameRightClickBehaviour, ftInt, -2, 0, 173, -1, -1, -1},
    {fGameShaderExclude, ftInt, -2, 1, -1, -1, 173, -1},
    {fGameVideoPauseScreen, ftPath, -2, 0, 175, -1, -1, -1},
    {fGameExecuteCalledActionImmediately, ftBool, -2, 0, 177, -1, -1, -1},
    {fGameContainers, ftStringList, -2, 0, 180, -1, -1, -1},
    {fGameBuildRules, ftStringList, -2, 0, 180, -1, -1, -1},
    {fGameIconFile, ftPath, -2, 0, 181, -1, -1, -1},
    {fGameBuildOptions, ftString, -2, 0, 181, -1, -1, -1},
    {fGameShaderLinks, ftLinkList, eShaders, 0, 181, -1, -1, -1},
    {fGameSmoothScrolling, ftBool, -2, 0, 183, -1, -1, -1},
    {fGameAudioMixLinks, ftLinkList, eAudioBusses, 0, 184, -1, -1, -1},
    {fGameAudioContainerLinks, ftLinkList, eAudioBusses, 0, 184, -1, -1, -1},
    {fGameOverlayVisibility, ftInt, -2, 1, -1, -1, 186, -1},
    {fGameOverlayColor, ftInt, -2, 1, -1, -1, 186, -1},
    {fGameSaveNameOffsetY, ftInt, -2, 0, 186, -1, -1, -1},
    {fGameDefaultSpeechBus, ftLink, -2, 2, 188, -1, 188, -1},
    {fGameDefaultSoundBus, ftLink, -2, 2, 188, -1, 188, -1},
    {fGameWalksoundBus, ftLink, -2, 2, 188, -1, 188, -1},
    {fGameDefaultMusicBus, ftLink, -2, 2, 188, -1, 188, -1},
    {fGameCursor, ftLink, -2, 2, 188, -1, 188, -1},
    {fGameCustomActionParts, ftStringList, -2, 0, 188, -1, -1, -1},
    {fGamePlugins, ftLinkList, ePlugins, 0, 189, -1, -1, -1},
    {fGameBlockContainers, ftLinkList, eBlockContainers, 0, 192, -1, -1, -1},
    {fGameWaitCursor, ftLink, -2, 2, 193, -1, 193, -1},
    {fGameBehaviours, ftLinkList, eBlocks, 0, 195, -1, -1, -1},
    {fGameLeftClickBehaviour, ftInt, -2, 0, 196, -1, -1, -1},
    {fGameQuakeForceX, ftInt, -2, 1, -1, -1, 199, -1},
    {fGameQuakeForceY, ftInt, -2, 1, -1, -1, 199, -1},
    {fGameFadeCenter, ftPoint, -2, 1, -1, -1, 199, -1},
    {fGameFadeInCenter, ftPoint, -2, 1, -1, -1, 199, -1},
    {fGameFadeRadius, ftInt, -2, 1, -1, -1, 199, -1},
};

// The running game's state, after creation and after reading a project file.
void StartGame(TQuenvalineObject* o) {
  // These lines also run after a project file is read, so whatever the file held in these fields
  // is replaced. A default that the file must be able to override belongs in CreateGame. Most
  // fields here are of kind 1, but fGameQuake, of kind 0, and fGameVideoSubtitlePosition, of kind
  // 2, are reset along with them.
  o->SetInt(fGameTextOutput, eTextAndSpeechOutput, 2);
  // The output of object texts is held apart from fGameTextOutput, so changing one of the two
  // leaves the other as it is.
  o->SetInt(fGameObjectTextOutput, 0, 2);
  // The game starts with cursor and interfaces shown and no quake running. Only the quake's switch
  // is cleared: its force and speed fields are not written here, so code that turns a quake on has
  // to set them itself.
  o->SetBool(fGameHideCursor, false, 2);
  o->SetBool(fGameHideInterfaces, false, 2);
  o->SetBool(fGameQuake, false, 2);
  o->SetInt(fGameTextSpeed, 100, 2);
  // Both coordinates are -1, as for the two fade centres below. The point (0, 0) would be an
  // ordinary position and could not be told from one that was chosen.
  o->SetPoint(fGameVideoSubtitlePosition, TPoint(-1, -1), 2);
  o->SetInt(fGameShaderExclude, 0, 2);  // nothing
  o->SetInt(fGameOverlayVisibility, 0, 2);
  o->SetInt(fGameOverlayColor, 0, 2);
  o->SetPoint(fGameFadeInCenter, TPoint(-1, -1), 1);
  o->SetPoint(fGameFadeCenter, TPoint(-1, -1), 1);
}

// A new game: a loading screen, one language that is also the standard one, the five
// interface classes and the settings between them, in this order.
void CreateGame(TQuenvalineObject* o) {
  // The loading screen's table has no create callback, so its music, sprites and cover flag start
  // unset. No scene or character is created in this function, which leaves fGameFirstScene and
  // fGameFirstCharacter unset until they are assigned.
  CreateChildObject(o, eLoadings, fGameLoading);
  o->SetInt(fGameFadeDelay, 600, 2);
  o->SetInt(fGameFadeEffect, eFadeInAndOut, 2);
  // The point holds the width in x and the height in y, so a new game has a window of 640 by 480.
  o->SetPoint(fGameWindowResolution, TPoint(640, 480), 2);
  o->SetInt(fGameScrollSpeed, 300, 2);
  o->SetInt(fGameHoldTime, 600, 2);
  o->SetInt(fGameMinificationFilter, 0, 2);
  o->SetInt(fGameMagnificationFilter, 0, 2);
  // Only the left click sends the character to the cursor; holding the left button, the middle
  // click and the right click do not. The mouse fields whose ranges end at 171, such as
  // fGameLeftMouseClick and fGameRightMouseClick, get no value, because they describe data from
  // before that version.
  o->SetInt(fGameLeftClickBehaviour, eMouseActionBehaviourSendCharacterToCursor, 2);
  o->SetInt(fGameLeftHoldBehaviour, eMouseActionBehaviourDoNotSendCharacter, 2);
  o->SetInt(fGameMiddleClickBehaviour, eMouseActionBehaviourDoNotSendCharacter, 2);
  o->SetInt(fGameRightClickBehaviour, eMouseActionBehaviourDoNotSendCharacter, 2);
  // The language must exist before it can become the standard one, since the link is stored by
  // key. The one object then serves twice: it is the first in the fGameLanguages list and the
  // target of fGameStandardLanguage.
  const TQelObjRef language = CreateChildObject(o, eLanguages, fGameLanguages);
  // When no child could be created there is no key to link. The standard language then stays
  // unset, and the function goes on, because the plain settings below do not depend on it.
  if (!language.IsNull()) o->SetLink(fGameStandardLanguage, language.GetKey(), false);
  o->SetInt(fGameCommandBehaviour, eSetStdCommandOnSuccess, 2);
  o->SetBool(fGameAlwaysAllowSkipText, false, 2);
  o->SetInt(fGameDrawActionText, eDrawActionTextAtCurrentPos, 2);
  // Scenes, characters, interfaces and the game start at 0, and only the movies start at 2. The
  // path fields that go with these settings, such as fGameSceneComposedFile, are not set here, so
  // changing a number does not supply a path.
  o->SetInt(fGameSceneComposedFiles, 0, 2);
  o->SetInt(fGameCharacterComposedFiles, 0, 2);
  o->SetInt(fGameInterfaceComposedFiles, 0, 2);
  o->SetInt(fGameGameComposedFiles, 0, 2);
  o->SetInt(fGameMovieComposedFiles, 2, 2);  // several containers
  // Speaker texts and other texts have an alignment each, left and centred here, so changing
  // fGameTextAlignment does not affect the speaker's texts.
  o->SetInt(fGameSpeakerTextAlignment, eAlignLeft, 2);
  o->SetInt(fGameTextAlignment, eAlignCentered, 2);
  // This flag and fGameAutoHideInterfacesInMenu below are both true but work in opposite
  // directions: in a menu the character sprites are kept while the interfaces are hidden. Check
  // the sense of each before changing them as a pair.
  o->SetBool(fGameKeepCharacterSpritesDuringMenus, true, 2);
  o->SetInt(fGameDisableInteractionDuringAnim, eDisableInteractionNever, 2);
  o->SetBool(fGameAutoHideInterfacesInMenu, true, 2);
  // The order of the names becomes the order of the classes in fGameInterfaceClasses, since each
  // child is appended: MainInterface comes first and Miscellaneous fifth. A name inserted in the
  // middle would move the later classes of a new game down by one.
  for (const char* name : {"MainInterface", "Inventory", "SecondaryInterface", "OptionsInterface", "Miscellaneous"}) {
    const TQelObjRef interfaceClass = CreateChildObject(o, eInterfaceClasses, fGameInterfaceClasses);
    // A null child is only skipped, unlike in CreateDirectionAnimations, which returns, because
    // the settings after the loop still have to be written. The name can be set only on an
    // existing object, so the class is without it while its own creation runs.
    if (!interfaceClass.IsNull()) interfaceClass.Get()->SetStringRaw(fInterfaceClassName, name, 1);
  }
  o->SetInt(fGamePictureCacheSize, 40, 2);
  // These are the distances for the cursor, 5 in both directions. fGameHorizontalScrollDistance
  // and fGameVerticalScrollDistance are separate fields and get no value here.
  o->SetInt(fGameCursorHorizontalScrollDistance, 5, 2);
  o->SetInt(fGameCursorVerticalScrollDistance, 5, 2);
  o->SetInt(fGamePreloadPicThreads, 3, 2);
  // The buffer for preloaded pictures and the general picture buffer are sized separately. With
  // these defaults the first number, 16384, is about 14 percent of the second, 120000.
  o->SetInt(fGamePreloadedPicBufferSize, 16384, 2);
  o->SetInt(fGamePicBufferSize, 120000, 2);
  // Although its name has another prefix, this field is declared in kGameFields like the rest, so
  // it is set on the game object. It is of kind 2 and not reset by StartGame, so a value read from
  // a project file stays.
  o->SetInt(fSpeakerSoundPanFactor, 8, 2);
  o->SetBool(fGameExecuteCalledActionImmediately, true, 2);
  // The id is made here and not in StartGame, which would give the game a different id after each
  // reading of its project file. Even if NewGameId returns a temporary string, that string lives
  // until the end of this statement, so the pointer from c_str() is valid throughout the call.
  o->SetStringRaw(fGameId, NewGameId().c_str(), 2);
}

}  // namespace

// With the callbacks swapped, each reading of a project file would add a loading screen, a
// language and five interface classes and replace the game's id. Being const at namespace scope,
// the definition has internal linkage unless an extern declaration comes before it, so the
// included declarations must stay above it.
const TTableDef kGameRootDef{kGameFields, CreateGame, StartGame};
