// The game object: the game's settings and, in savegames, the running game's global state.
#include "data/fieldtype.h"
#include "data/game_decls.h"
#include "data/game_tables.h"
#include "data/game_id.h"
#include "data/decl_children.h"
#include "data/quenvalineobject.h"

namespace {

// id, type, link table, kind, range 1, range 2
constexpr TFieldDecl kGameFields[] = {
    {370, ftString, -2, 0, 35, -1, -1, -1},                     // GameId
    {537, ftString, -2, 1, 1, -1, -1, -1},                      // GameSaveGameName
    {117, ftLinkList, eScenes, 0, 1, -1, -1, -1},               // GameSceneLinks
    {118, ftLinkList, eCharacters, 0, 1, -1, -1, -1},           // GameCharacterLinks
    {662, ftLinkList, eInterfaces, 0, 99, -1, -1, -1},          // GameInterfaces
    {120, ftLinkList, eFonts, 0, 1, -1, -1, -1},                // GameFontLinks
    {259, ftLinkList, eLanguages, 0, 23, -1, -1, -1},           // GameLanguages
    {121, ftLink, -2, 0, 1, -1, -1, -1},                        // GameFirstScene
    {349, ftLinkList, eObjects, 0, 26, -1, -1, -1},             // GameItems
    {358, ftLink, -2, 0, 26, -1, -1, -1},                       // GameLoading
    {124, ftString, -2, 0, 1, -1, -1, -1},                      // GameDescription
    {125, ftString, -2, 0, 1, -1, -1, -1},                      // GameAbout
    {126, ftPoint, -2, 0, 1, -1, -1, -1},                       // GameWindowResolution
    {215, ftLinkList, eCursors, 0, 8, -1, -1, -1},              // GameCursors
    {224, ftPath, -2, 0, 15, -1, -1, -1},                       // GameIntro
    {244, ftInt, -2, 2, 21, -1, 100, -1},                       // GameCommandBehaviour
    {234, ftInt, -2, 2, 17, -1, 47, -1},                        // GameFadeDelay
    {246, ftInt, -2, 2, 22, -1, 100, -1},                       // GameScrollSpeed
    {247, ftBool, -2, 0, 22, -1, -1, -1},                       // GameFullScreenIntro
    {303, ftLink, -2, 0, 23, -1, -1, -1},                       // GameFirstCharacter
    {304, ftInt, -2, 2, 23, 171, 100, 171},                     // GameRightMouseClick
    {305, ftBool, -2, 2, 23, -1, 100, -1},                      // GameDraggableItems
    {306, ftLink, -2, 2, 23, -1, 100, -1},                      // GameStandardLanguage
    {318, ftLinkList, eActions, 0, 23, -1, -1, -1},             // GameActions
    {368, ftLink, -2, 0, 34, -1, -1, -1},                       // GameStartAction
    {337, ftLink, -2, 0, 24, -1, -1, -1},                       // GameRightClickAction
    {369, ftString, -2, 0, 35, -1, -1, -1},                     // GameReserved
    {377, ftInt, -2, 2, 37, -1, 100, -1},                       // GameHoldTime
    {378, ftInt, -2, 2, 37, 171, 100, 171},                     // GameLeftMouseDblClick
    {379, ftLink, -2, 0, 37, -1, -1, -1},                       // GameLeftDblClickAction
    {380, ftInt, -2, 2, 37, 171, 100, 171},                     // GameLeftMouseHold
    {381, ftLink, -2, 0, 37, -1, -1, -1},                       // GameLeftHoldAction
    {385, ftInt, -2, 2, 39, 171, 100, 171},                     // GameLeftMouseHolding
    {386, ftLink, -2, 0, 39, -1, -1, -1},                       // GameLeftHoldingAction
    {448, ftLinkList, eParticleContainers, 0, 41, -1, -1, -1},  // GameParticleContainerLinks
    {547, ftInt, -2, 2, 44, -1, 47, -1},                        // GameFadeEffect
    {548, ftInt, -2, 0, 45, -1, -1, -1},                        // GameMinificationFilter
    {549, ftInt, -2, 0, 45, -1, -1, -1},                        // GameMagnificationFilter
    {468, ftLink, -2, 1, 1, -1, -1, -1},                        // GameCurrentCharacter
    {469, ftLink, -2, 1, 1, -1, -1, -1},                        // GameCurrentScene
    {470, ftPoint, -2, 1, 1, -1, -1, -1},                       // GameScrollPosition
    {471, ftPoint, -2, 1, 1, -1, -1, -1},                       // GameScrollToPoint
    {472, ftBool, -2, 1, 1, -1, -1, -1},                        // GameScrollTo
    {473, ftInt, -2, 1, 1, -1, -1, -1},                         // GameScrollDirectionHorizontal
    {474, ftInt, -2, 1, 1, -1, -1, -1},                         // GameScrollDirectionVertical
    {475, ftBool, -2, 1, -1, -1, -1, 99},                       // GameWaitForDialogSelection
    {476, ftLink, -2, 1, 1, -1, -1, -1},                        // GameDialog
    {477, ftLink, -2, 1, 1, -1, -1, -1},                        // GameCurrentText
    {478, ftLinkList, -2, 1, -1, -1, 1, 99},                    // GameBackgroundTexts
    {628, ftBool, -2, 2, 100, -1, 100, -1},                     // GameAutoHideInterfacesInMenu
    {479, ftBool, -2, 1, 1, -1, -1, -1},                        // GameHideInterfaces
    {480, ftBool, -2, 1, 1, -1, -1, -1},                        // GameHideCursor
    {481, ftLink, -2, 1, 1, -1, -1, -1},                        // GameDialogAction
    {482, ftLink, -2, 1, -1, -1, 99, -1},                       // GameCurrentDialogAction
    {483, ftLink, -2, 1, 1, -1, -1, -1},                        // GameDestinationCommand
    {484, ftLink, -2, 1, 1, -1, -1, -1},                        // GameDestinationItem
    {485, ftBool, -2, 1, 1, -1, -1, -1},                        // GameDestinationItemPicked
    {615, ftInt, -2, 1, -1, -1, 100, -1},                       // GameDestinationEvent
    {486, ftLink, -2, 1, 1, -1, -1, -1},                        // GameSavedObject
    {556, ftInt, -2, 1, -1, -1, 47, 99},                        // GameSceneBrightness
    {487, ftBool, -2, 1, -1, -1, -1, 47},                       // GameObjectSaved
    {561, ftBool, -2, 1, -1, -1, 50, -1},                       // GameScrollCenterCharacter
    {611, ftLink, -2, 1, -1, -1, 100, -1},                      // GameScrollCharacter
    {562, ftInt, -2, 0, 51, 171, -1, -1},                       // GameLeftMouseClick
    {563, ftLink, -2, 0, 51, -1, -1, -1},                       // GameLeftClickAction
    {565, ftBool, -2, 2, 52, -1, 100, -1},                      // GameAlwaysAllowSkipText
    {578, ftBool, -2, 2, 55, -1, 100, -1},                      // GameExecuteActionsDuringDialog
    {579, ftLink, -2, 1, -1, -1, 56, -1},                       // GameHiddenDialog
    {582, ftBool, -2, 0, 58, -1, -1, -1},                       // GameAlignCharacterOnImExecution
    {583, ftInt, -2, 1, -1, -1, 59, -1},                        // GameTextOutput
    {616, ftPath, -2, 2, 99, -1, 169, -1},                      // GameComposedFile
    {617, ftInt, -2, 0, 99, -1, -1, -1},                        // GameSceneComposedFiles
    {618, ftPath, -2, 0, 99, -1, -1, -1},                       // GameSceneComposedFile
    {619, ftInt, -2, 0, 100, -1, -1, -1},                       // GameCharacterComposedFiles
    {620, ftPath, -2, 0, 100, -1, -1, -1},                      // GameCharacterComposedFile
    {621, ftInt, -2, 0, 100, -1, -1, -1},                       // GameMovieComposedFiles
    {622, ftPath, -2, 0, 100, -1, -1, -1},                      // GameMovieComposedFile
    {627, ftString, -2, 0, 100, -1, -1, -1},                    // GameVersion
    {610, ftLink, -2, 1, -1, -1, 100, -1},                      // GameActiveCommand
    {588, ftInt, -2, 2, 99, -1, 116, -1},                       // GameDrawActionText
    {589, ftLink, -2, 2, 99, -1, 139, -1},                      // GameActionTextFont
    {590, ftRect, -2, 0, 99, -1, -1, -1},                       // GameActionTextRect
    {629, ftBool, -2, 0, 99, -1, -1, -1},                       // GameQuake
    {630, ftInt, -2, 1, -1, -1, 99, -1},                        // GameQuakeForce
    {631, ftInt, -2, 1, -1, -1, 99, -1},                        // GameQuakeSpeed
    {592, ftInt, -2, 2, 99, -1, 99, -1},                        // GameSpeakerTextAlignment
    {593, ftInt, -2, 2, 99, -1, 99, -1},                        // GameTextAlignment
    {633, ftLink, -2, 1, -1, -1, 99, -1},                       // GameCutsceneAction
    {642, ftBool, -2, 0, 99, -1, -1, -1},                       // GameKeepCharacterSpritesDuringMenus
    {643, ftInt, -2, 0, 99, -1, -1, -1},                        // GameDisableInteractionDuringAnim
    {646, ftInt, -2, 1, -1, -1, 99, -1},                        // GameTextSpeed
    {651, ftLinkList, eScripts, 0, 100, -1, -1, -1},            // GameScriptLinks
    {661, ftLinkList, eInterfaceClasses, 0, 114, -1, -1, -1},   // GameInterfaceClasses
    {667, ftInt, -2, 1, -1, -1, 119, -1},                       // GameHorizontalScrollDistance
    {668, ftInt, -2, 1, -1, -1, 119, -1},                       // GameVerticalScrollDistance
    {669, ftInt, -2, 0, 118, -1, -1, -1},                       // GamePictureCacheSize
    {670, ftInt, -2, 0, 119, -1, -1, -1},                       // GameInterfaceComposedFiles
    {671, ftPath, -2, 0, 119, -1, -1, -1},                      // GameInterfaceComposedFile
    {682, ftInt, -2, 0, 121, -1, -1, -1},                       // GameGameComposedFiles
    {683, ftPath, -2, 0, 121, -1, -1, -1},                      // GameGameComposedFile
    {685, ftLink, -2, 0, 125, -1, -1, -1},                      // GameObjectFont
    {686, ftLink, -2, 1, -1, -1, 126, -1},                      // GameUsedItem
    {687, ftLink, -2, 1, -1, -1, 126, -1},                      // GameCurrentObject
    {689, ftInt, -2, 1, -1, -1, 132, -1},                       // GameCursorHorizontalScrollDistance
    {690, ftInt, -2, 1, -1, -1, 132, -1},                       // GameCursorVerticalScrollDistance
    {699, ftBool, -2, 0, 134, -1, -1, -1},                      // GameVideosEncrypted
    {700, ftString, -2, 0, 136, -1, -1, -1},                    // GameCompanyName
    {701, ftString, -2, 0, 136, -1, -1, -1},                    // GameGameName
    {702, ftInt, -2, 1, -1, -1, 59, -1},                        // GameObjectTextOutput
    {717, ftLinkList, eModels, 0, 141, 144, -1, -1},            // GameModelLinks
    {730, ftBool, -2, 1, -1, -1, 146, -1},                      // GameUsedItemPicked
    {731, ftInt, -2, 0, 147, -1, -1, -1},                       // GamePreloadPicThreads
    {732, ftInt, -2, 0, 147, -1, -1, -1},                       // GamePreloadedPicBufferSize
    {733, ftInt, -2, 0, 147, -1, -1, -1},                       // GamePicBufferSize
    {735, ftLink, -2, 2, 151, -1, 150, 151},                    // GameVideoSubtitleFont
    {736, ftPoint, -2, 2, 151, -1, 150, 151},                   // GameVideoSubtitlePosition
    {737, ftString, -2, 2, 151, -1, 150, 151},                  // GameVideoSubtitleLanguage
    {738, ftString, -2, 2, 151, -1, 150, 151},                  // GameVideoAudioLanguage
    {739, ftInt, -2, 0, 151, 154, -1, -1},                      // GamePreallocatedTextures3Bpt
    {740, ftInt, -2, 0, 151, 154, -1, -1},                      // GamePreallocatedTextures4Bpt
    {743, ftInt, -2, 0, 154, -1, -1, -1},                       // GamePreallocatedTextures
    {745, ftBool, -2, 0, 156, -1, -1, -1},                      // GameNearestNeighborInterpolation
    {755, ftLink, -2, 1, -1, -1, 162, -1},                      // GameSpeechLanguage
    {758, ftInt, -2, 2, 173, -1, 164, -1},                      // SpeakerSoundPanFactor
    {759, ftString, -2, 1, -1, -1, 166, -1},                    // GameRegisteredEventHandlers
    {763, ftBool, -2, 2, 169, -1, 169, -1},                     // GameShowBlackScreenAfterVideo
    {764, ftPath, -2, 0, 170, -1, -1, -1},                      // GameSavegameScreenshot
    {766, ftLink, -2, 0, 171, -1, -1, -1},                      // GameMiddleClickAction
    {767, ftLink, -2, 0, 171, -1, -1, -1},                      // GameMouseWheelUpAction
    {768, ftLink, -2, 0, 171, -1, -1, -1},                      // GameMouseWheelDownAction
    {780, ftInt, -2, 0, 173, -1, -1, -1},                       // GameLeftHoldBehaviour
    {781, ftInt, -2, 0, 173, -1, -1, -1},                       // GameMiddleClickBehaviour
    {782, ftInt, -2, 0, 173, -1, -1, -1},                       // GameRightClickBehaviour
    {787, ftInt, -2, 1, -1, -1, 173, -1},                       // GameShaderExclude
    {788, ftPath, -2, 0, 175, -1, -1, -1},                      // GameVideoPauseScreen
    {790, ftBool, -2, 0, 177, -1, -1, -1},                      // GameExecuteCalledActionImmediately
    {803, ftStringList, -2, 0, 180, -1, -1, -1},                // GameContainers
    {804, ftStringList, -2, 0, 180, -1, -1, -1},                // GameBuildRules
    {818, ftPath, -2, 0, 181, -1, -1, -1},                      // GameIconFile
    {819, ftString, -2, 0, 181, -1, -1, -1},                    // GameBuildOptions
    {820, ftLinkList, eShaders, 0, 181, -1, -1, -1},            // GameShaderLinks
    {826, ftBool, -2, 0, 183, -1, -1, -1},                      // GameSmoothScrolling
    {834, ftLinkList, eAudioBusses, 0, 184, -1, -1, -1},        // GameAudioMixLinks
    {835, ftLinkList, eAudioBusses, 0, 184, -1, -1, -1},        // GameAudioContainerLinks
    {840, ftInt, -2, 1, -1, -1, 186, -1},                       // GameOverlayVisibility
    {841, ftInt, -2, 1, -1, -1, 186, -1},                       // GameOverlayColor
    {843, ftInt, -2, 0, 186, -1, -1, -1},                       // GameSaveNameOffsetY
    {851, ftLink, -2, 2, 188, -1, 188, -1},                     // GameDefaultSpeechBus
    {852, ftLink, -2, 2, 188, -1, 188, -1},                     // GameDefaultSoundBus
    {853, ftLink, -2, 2, 188, -1, 188, -1},                     // GameWalksoundBus
    {854, ftLink, -2, 2, 188, -1, 188, -1},                     // GameDefaultMusicBus
    {856, ftLink, -2, 2, 188, -1, 188, -1},                     // GameCursor
    {857, ftStringList, -2, 0, 188, -1, -1, -1},                // GameCustomActionParts
    {863, ftLinkList, ePlugins, 0, 189, -1, -1, -1},            // GamePlugins
    {877, ftLinkList, eBlockContainers, 0, 192, -1, -1, -1},    // GameBlockContainers
    {880, ftLink, -2, 2, 193, -1, 193, -1},                     // GameWaitCursor
    {890, ftLinkList, eBlocks, 0, 195, -1, -1, -1},             // GameBehaviours
    {891, ftInt, -2, 0, 196, -1, -1, -1},                       // GameLeftClickBehaviour
    {914, ftInt, -2, 1, -1, -1, 199, -1},                       // GameQuakeForceX
    {915, ftInt, -2, 1, -1, -1, 199, -1},                       // GameQuakeForceY
    {911, ftPoint, -2, 1, -1, -1, 199, -1},                     // GameFadeCenter
    {912, ftPoint, -2, 1, -1, -1, 199, -1},                     // GameFadeInCenter
    {913, ftInt, -2, 1, -1, -1, 199, -1},                       // GameFadeRadius
};

// The running game's state, after creation and after reading a project file.
void StartGame(TQuenvalineObject* o) {
  o->SetInt(583, 0, 2);                 // GameTextOutput: text and speech
  o->SetInt(702, 0, 2);                 // GameObjectTextOutput
  o->SetBool(480, false, 2);            // GameHideCursor
  o->SetBool(479, false, 2);            // GameHideInterfaces
  o->SetBool(629, false, 2);            // GameQuake
  o->SetInt(646, 100, 2);               // GameTextSpeed
  o->SetPoint(736, TPoint(-1, -1), 2);  // GameVideoSubtitlePosition
  o->SetInt(787, 0, 2);                 // GameShaderExclude: nothing
  o->SetInt(840, 0, 2);                 // GameOverlayVisibility
  o->SetInt(841, 0, 2);                 // GameOverlayColor
  o->SetPoint(912, TPoint(-1, -1), 1);  // GameFadeInCenter
  o->SetPoint(911, TPoint(-1, -1), 1);  // GameFadeCenter
}

// A new game: a loading screen, one language that is also the standard one, the five
// interface classes and the settings between them, in this order.
void CreateGame(TQuenvalineObject* o) {
  CreateChildObject(o, eLoadings, 358);  // GameLoading
  o->SetInt(234, 600, 2);                // GameFadeDelay
  o->SetInt(547, 3, 2);                  // GameFadeEffect: in and out
  o->SetPoint(126, TPoint(640, 480), 2); // GameWindowResolution
  o->SetInt(246, 300, 2);                // GameScrollSpeed
  o->SetInt(377, 600, 2);                // GameHoldTime
  o->SetInt(548, 0, 2);                  // GameMinificationFilter
  o->SetInt(549, 0, 2);                  // GameMagnificationFilter
  o->SetInt(891, 1, 2);                  // GameLeftClickBehaviour: send the character
  o->SetInt(780, 0, 2);                  // GameLeftHoldBehaviour
  o->SetInt(781, 0, 2);                  // GameMiddleClickBehaviour
  o->SetInt(782, 0, 2);                  // GameRightClickBehaviour
  const TQelObjRef language = CreateChildObject(o, eLanguages, 259);  // GameLanguages
  if (!language.IsNull()) o->SetLink(306, language.GetKey(), false);  // GameStandardLanguage
  o->SetInt(244, 2, 2);                  // GameCommandBehaviour: on success
  o->SetBool(565, false, 2);             // GameAlwaysAllowSkipText
  o->SetInt(588, 1, 2);                  // GameDrawActionText: at the cursor
  o->SetInt(617, 0, 2);                  // GameSceneComposedFiles
  o->SetInt(619, 0, 2);                  // GameCharacterComposedFiles
  o->SetInt(670, 0, 2);                  // GameInterfaceComposedFiles
  o->SetInt(682, 0, 2);                  // GameGameComposedFiles
  o->SetInt(621, 2, 2);                  // GameMovieComposedFiles: several containers
  o->SetInt(592, 0, 2);                  // GameSpeakerTextAlignment: left
  o->SetInt(593, 2, 2);                  // GameTextAlignment: centred
  o->SetBool(642, true, 2);              // GameKeepCharacterSpritesDuringMenus
  o->SetInt(643, 0, 2);                  // GameDisableInteractionDuringAnim: never
  o->SetBool(628, true, 2);              // GameAutoHideInterfacesInMenu
  for (const char* name : {"MainInterface", "Inventory", "SecondaryInterface", "OptionsInterface", "Miscellaneous"}) {
    const TQelObjRef interfaceClass = CreateChildObject(o, eInterfaceClasses, 661);  // GameInterfaceClasses
    if (!interfaceClass.IsNull()) interfaceClass.Get()->SetStringRaw(660, name, 1);  // InterfaceClassName
  }
  o->SetInt(669, 40, 2);                 // GamePictureCacheSize
  o->SetInt(689, 5, 2);                  // GameCursorHorizontalScrollDistance
  o->SetInt(690, 5, 2);                  // GameCursorVerticalScrollDistance
  o->SetInt(731, 3, 2);                  // GamePreloadPicThreads
  o->SetInt(732, 16384, 2);              // GamePreloadedPicBufferSize
  o->SetInt(733, 120000, 2);             // GamePicBufferSize
  o->SetInt(758, 8, 2);                  // SpeakerSoundPanFactor
  o->SetBool(790, true, 2);              // GameExecuteCalledActionImmediately
  o->SetStringRaw(370, NewGameId().c_str(), 2);  // GameId
}

}  // namespace

const TTableDef kGameRootDef{kGameFields, CreateGame, StartGame};
