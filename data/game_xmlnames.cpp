// The XML names of the game's tables and fields, ids 100 to 917, and their registration.
#include "data/game_xmlnames.h"

#include <cstring>
#include <exception>

#include "base/log.h"
#include "data/xmlnames.h"

namespace {

// Ids 100 to 917 in id order; each comment gives the id of the name that follows it.
const char* const kGameNames[] = {
    // 100
    "QuenvalineAdventure", "Scenes", "Interfaces", "Fonts", "Points", "Characters", "Buttons",
    "Objects", "Actions", "ActionParts", "Animations", "Conditions", "Dialogs", "DialogParts",
    "Sprites", "Texts", "Game", "GameSceneLinks", "GameCharacterLinks", "GameBagLinks",
    // 120
    "GameFontLinks", "GameFirstScene", "FixtureScreen", "CurrentBag", "GameDescription",
    "GameAbout", "GameWindowResolution", "CurrentFont", "Comments", "Scene", "BackgroundImage",
    "SceneAction", "SceneBackgroundMusic", "CDTrack", "SceneCharacter", "ScenePoints",
    "SceneObjects", "Interface", "InterfaceScrollStepSize", "InterfaceBackground",
    // 140
    "InterfaceButtons", "Font", "FontMotiv", "FontLetters", "Point", "PointSize", "PointPosition",
    "PointRelations", "Character", "CharacterMirror", "CharacterMirrored", "CharacterAnimations",
    "Button", "ButtonAction", "ButtonArea", "ButtonImages", "ButtonImageActive",
    "ButtonImageInActive", "Action", "ActionExecutionType",
    // 160
    "ActionFixture", "ActionCommand", "ActionActionParts", "Object", "ObjectNameLang1",
    "ObjectNameLang2", "ObjectGender", "ObjectPoint", "ObjectArea", "ObjectCondition",
    "ObjectSprite", "ObjectAnimation", "ObjectActions", "ObjectTexts", "ObjectSprites",
    "ObjectConditions", "ObjectAnimations", "ObjectDialogs", "ActionPart", "ActionPartCommand",
    // 180
    "ActionPartLink", "ActionPartPath", "Animation", "AnimationLoop", "AnimationLoopRandom",
    "AnimationOppositeDirection", "AnimationRandomOrder", "AnimationNumberOfLoops",
    "AnimationPause", "AnimationPosition", "AnimationAction", "AnimationParts", "Condition",
    "ConditionIsVariable", "ConditionValue", "ConditionReturnNegate", "ConditionCondition1Negate",
    "ConditionCondition2Negate", "ConditionOperator", "ConditionCondition1",
    // 200
    "ConditionCondition2", "Dialog", "DialogDialogParts", "DialogPart", "DialogPartCondition",
    "DialogPartText", "DialogPartAction", "Sprite", "SpriteMotiv", "Text", "TextLang1", "TextLang2",
    "TextSound1", "TextSound2", "TextLangAll", "GameCursors", "TextSoundAll", "ObjectNameLangAll",
    "SceneBorders", "DialogPartConditionValue",
    // 220
    "ObjectAreaPolygon", "ObjectAreaCenter", "ObjectDirection", "AnimationFile", "GameIntro",
    "Cursors", "Cursor", "CursorImagesActive", "CursorImagesInActive", "ButtonCursor",
    "StandardCursor", "LoadingScreen", "SceneScrollOnEdges", "SceneBagVisible", "GameFadeDelay",
    "AnimationSprites", "SceneSprite", "SpriteSprite", "InterfaceSprite", "CursorHotspot",
    // 240
    "CursorSpritesActive", "CursorSpritesInActive", "ActionPartInt", "StandardCommand",
    "GameCommandBehaviour", "CharacterSpeed", "GameScrollSpeed", "GameFullScreenIntro",
    "FontSprite", "FontAlphabet", "FontLetterSpacing", "ObjectName", "ObjectAlwaysInFront",
    "TextAll", "TextLanguages", "TextLanguage", "TextLanguageText", "TextLanguageSound",
    "TextLanguageLanguage", "GameLanguages",
    // 260
    "Languages", "Language", "CommentSets", "CommentSet", "CommentSetElements", "Outfits", "Outfit",
    "OutfitWalkAnimations", "OutfitTalkAnimations", "OutfitCharacterAnimations",
    "OutfitCharacterSpeed", "CharacterName", "CharacterWalkingSound", "CharacterCurrentInterface",
    "CharacterCurrentInventory", "CharacterFont", "CharacterCurrentOutfit",
    "CharacterCurrentCommentSet", "CharacterDialogs", "CharacterTexts",
    // 280
    "CharacterActions", "CharacterOutfits", "CharacterCommentSets", "CharacterDialogCursor",
    "AnimationMirror", "AnimationDirection", "DialogPartAnswerText", "DialogPartReturn",
    "DialogPartRemove", "DialogPartNextDialog", "ActionPartAltLink", "ActionPartAltInt",
    "SceneIsMenu", "SceneCursor", "SceneKey", "ButtonName", "ButtonConjunction", "ButtonType",
    "InterfaceStandardCommand", "BagVisibility",
    // 300
    "BagKey", "BagInventory", "InterfaceOffset", "GameFirstCharacter", "GameRightMouseClick",
    "GameDraggableItems", "GameStandardLanguage", "GameSaveKey", "GameLoadKey", "ActionTextFont",
    "ActionTextRect", "CharacterStartObject", "ButtonSpriteActive", "ButtonSpriteInActive",
    "InterfaceDisplacement", "SceneMusicVolume", "SceneMusicBalance", "DialogPartAvailable",
    "GameActions", "InterfaceActionTextRect",
    // 320
    "InterfaceActionTextFont", "OutfitRandomAnimations", "SceneSavegameAreas",
    "SceneSavegameScrollStep", "InterfaceSize", "InterfaceBorder", "Values", "Value", "ValueInt",
    "ObjectCenter", "SceneConditions", "CharacterConditions", "SceneValues", "ObjectValues",
    "CharacterValues", "SceneActions", "ButtonUse", "GameRightClickAction", "AnimationMove",
    "ObjectPosition",
    // 340
    "SceneBorderPoints", "ObjectPolygon", "ButtonActiveSprite", "ButtonInactiveSprite",
    "AnimationUseIndividualPause", "ValueRandom", "ValueRandomMin", "ValueRandomMax",
    "SceneSavegameFont", "GameItems", "ObjectIsItem", "Loadings", "Loading", "LoadingSprite",
    "LoadingStatusBar", "LoadingStatusSprite", "LoadingStatusCover", "LoadingMusic", "GameLoading",
    "ObjectConditionNegate",
    // 360
    "AnimationStandingSprite", "SObjectArea", "GameTexts", "SceneTexts", "SceneName",
    "SceneContinueMusic", "AnimationResetPosition", "AnimationCenter", "GameStartAction",
    "GameReserved", "GameId", "LoadingStatusSpriteLink", "GameDialogScrollUp",
    "GameDialogScrollDown", "GameDialogScrollMax", "GameDialogShowMax", "ValueCurrent",
    "GameHoldTime", "GameLeftMouseDblClick", "GameLeftDblClickAction",
    // 380
    "GameLeftMouseHold", "GameLeftHoldAction", "ButtonAreaAction", "OutfitStandingAnimations",
    "ObjectIsWalkable", "GameLeftMouseHolding", "GameLeftHoldingAction", "ButtonUseOnOwnCharacter",
    "InterfaceLeaveAction", "InterfaceTextOnScreen", "Particles", "Particle", "ParticleTexture",
    "ParticleMaterialMode", "ParticleTilesX", "ParticleTilesY", "ParticleType", "ParticleXPos",
    "ParticleYPos", "ParticleEmitterType",
    // 400
    "ParticleEmitterWidth", "ParticleEmitterHeight", "ParticleEmitterDepth", "ParticleMaxParticles",
    "ParticlePerTime", "ParticlePhiX", "ParticlePhiY", "ParticleMinSize", "ParticleMaxSize",
    "ParticleMinVelocity", "ParticleMaxVelocity", "ParticleMinLife", "ParticleMaxLife",
    "ParticleMinColor", "ParticleMaxColor", "ParticleRotationX", "ParticleRotationZ",
    "ParticleActiveStages", "ParticleBlendColor0", "ParticleBlendColor1",
    // 420
    "ParticleBlendColor2", "ParticleBlendColor3", "ParticleBlendColorCurve0",
    "ParticleBlendColorCurve1", "ParticleBlendColorCurve2", "ParticleBlendColorCurve3",
    "ParticleColorControlPoints0", "ParticleColorControlPoints1", "ParticleColorControlPoints2",
    "ParticleColorControlPoints3", "ParticleForceType", "ParticleForceStrength",
    "ParticleForceRotationX", "ParticleForceRotationZ", "ParticleForceXPos", "ParticleForceYPos",
    "ParticleForceZPos", "ParticleForceBlend", "ParticleBlendSizeCurve",
    "ParticleSizeControlPoints",
    // 440
    "GameParticleLinks", "SceneParticleSystem", "ParticleContainerLeadTime", "ParticleBlendMaxTile",
    "ParticleBlendTilesCurve", "ParticleBlendTilesControlPoints",
    "ParticleContainerCameraZPosition", "ParticleContainerCameraZoom", "GameParticleContainerLinks",
    "ParticleContainers", "ParticleContainer", "ParticleContainerParticles", "InterfaceConditions",
    "InterfaceValues", "ButtonPolygon", "ButtonActions", "CharacterScale",
    "CharacterActiveDialogFont", "CharacterDialogArea", "CharacterDialogActiveScrollUp",
    // 460
    "CharacterDialogInactiveScrollUp", "CharacterDialogActiveScrollDown",
    "CharacterDialogInactiveScrollDown", "CharacterDialogSprite", "CharacterDialogVerticalSpace",
    "DialogPartAltText", "DialogPartUseAltText", "ObjectParticleSystem", "GameCurrentCharacter",
    "GameCurrentScene", "GameScrollPosition", "GameScrollToPoint", "GameScrollTo",
    "GameScrollDirectionHorizontal", "GameScrollDirectionVertical", "GameWaitForDialogSelection",
    "GameDialog", "GameCurrentText", "GameBackgroundTexts", "GameHideInterfaces",
    // 480
    "GameHideCursor", "GameDialogAction", "GameCurrentDialogAction", "GameDestinationCommand",
    "GameDestinationItem", "GameDestinationItemPicked", "GameSavedObject", "GameObjectSaved",
    "ActionActionPartStarted", "ActionActionPartIndex", "ActionContinueWaitForEndIfElse",
    "ActionTimerStarted", "ActionPauseTime", "AnimationLoops", "AnimationCurrentSpriteIndex",
    "AnimationCurrentSpritePos", "AnimationCurrentPosition", "AnimationCalledTime",
    "AnimationOwner", "AnimationSize",
    // 500
    "AnimationWaiting", "AnimationWaitingTime", "CharacterActive", "CharacterScene",
    "CharacterFollowCharacter", "CharacterActionCharacter", "CharacterFollowAction",
    "CharacterFollowReachDistance", "CharacterAnimState", "CharacterCurrentSprite",
    "CharacterDirectionIndex", "CharacterState", "CharacterPosition", "CharacterDestination",
    "CharacterItemsDeprecated", "CharacterDestinationObject", "CharacterExecuteDestObject",
    "CharacterActiveCommand", "CharacterItemsScrollPosition", "CharacterInterfaceActive",
    // 520
    "CharacterInventoryActive", "TextRemainingText", "TextCurrentText", "TextPosition",
    "TextTimeToWait", "TextTimeElapsed", "TextFont", "TextBackground", "TextSpeaker", "TextActive",
    "TextWaitForAudio", "ActiveText", "ActiveTexts", "ActiveAction", "ActiveActions",
    "ActiveAnimation", "ActiveAnimations", "GameSaveGameName", "ObjectScrollFactorX",
    "ObjectScrollFactorY",
    // 540
    "VerticalLetterSpacing", "PlayOppositeDirection", "FrameCount", "ButtonCondition",
    "ButtonConditionNegate", "ButtonAnimation", "ButtonAnimations", "GameFadeEffect",
    "GameMinificationFilter", "GameMagnificationFilter", "SceneLightMap", "CharacterInterfaceAlpha",
    "CharacterInventoryAlpha", "CharacterAlpha", "CharacterDestAlpha", "CharacterTimeToDestAlpha",
    "GameSceneBrightness", "CommentSetEntries", "CommentSetEntry", "CommentSetEntryText",
    // 560
    "CommentSetEntryCommand", "GameScrollCenterCharacter", "GameLeftMouseClick",
    "GameLeftClickAction", "CharacterAnimIndex", "GameAlwaysAllowSkipText", "CharacterScaleFactor",
    "ButtonDraggable", "SceneScrollableArea", "AnimationFrames", "AnimationFrame",
    "AnimationFrameIndex", "AnimationFrameSound", "AnimationFrameSoundVolume",
    "AnimationFrameSoundBalance", "AnimationFrameAction", "AnimationPropertyFrames",
    "AnimationPreloaded", "GameExecuteActionsDuringDialog", "GameHiddenDialog",
    // 580
    "AnimationActive", "CharacterInactiveDialogFont", "GameAlignCharacterOnImExecution",
    "GameTextOutput", "ButtonGroup", "CharacterInterfaces", "InterfaceActive",
    "InterfaceDrawActionText", "GameDrawActionText", "GameActionTextFont", "GameActionTextRect",
    "ActionPartAltInt2", "GameSpeakerTextAlignment", "GameTextAlignment", "SceneBrightness",
    "CharacterVisibility", "CharacterDestVisibility", "CharacterTimeToDestVisibility",
    "CharacterInterfaceWithItems", "CharacterDirection",
    // 600
    "ObjectVisibility", "ObjectDestVisibility", "ObjectTimeToDestVisibility", "InterfaceVisibility",
    "InterfaceDestVisibility", "InterfaceTimeToDestVisibility", "InterfaceVisible",
    "InterfaceActiveCommand", "InterfaceItems", "InterfaceItemsScrollPosition", "GameActiveCommand",
    "GameScrollCharacter", "ButtonCommandType", "ButtonUseOnCurrentCharacter",
    "DialogPartConditionNegate", "GameDestinationEvent", "GameComposedFile",
    "GameSceneComposedFiles", "GameSceneComposedFile", "GameCharacterComposedFiles",
    // 620
    "GameCharacterComposedFile", "GameMovieComposedFiles", "GameMovieComposedFile",
    "FontSpaceWidth", "TextSavedObject", "ActionSavedObject", "AnimationSavedObject", "GameVersion",
    "GameAutoHideInterfacesInMenu", "GameQuake", "GameQuakeForce", "GameQuakeSpeed", "ValueString",
    "GameCutsceneAction", "FontAutoLineBreak", "FontLineWidth", "WaySystems", "WaySystem",
    "WaySystemBorder", "WaySystemPoints",
    // 640
    "SceneWaySystems", "SceneCurrentWaySystem", "GameKeepCharacterSpritesDuringMenus",
    "GameDisableInteractionDuringAnim", "AnimationFirstFrame", "AnimationLastFrame",
    "GameTextSpeed", "CursorActiveAnimation", "CursorInactiveAnimation", "Scripts", "Script",
    "GameScriptLinks", "ScriptScript", "ScriptType", "ActionPartString", "DialogPartLinkedAction",
    "AnimationReplay", "InterfaceClasses", "InterfaceClass", "InterfaceInterfaceClass",
    // 660
    "InterfaceClassName", "GameInterfaceClasses", "GameInterfaces", "CharacterItems",
    "CharacterTint", "ObjectSnoopAnimation", "ObjectSnoopAnimationPos",
    "GameHorizontalScrollDistance", "GameVerticalScrollDistance", "GamePictureCacheSize",
    "GameInterfaceComposedFiles", "GameInterfaceComposedFile", "ActionAreas", "ActionArea",
    "ActionAreaPolygon", "ActionAreaActions", "AreaActions", "AreaAction", "AreaActionCharacter",
    "AreaActionExecuteAlways",
    // 680
    "AreaActionAction", "SceneActionAreas", "GameGameComposedFiles", "GameGameComposedFile",
    "TextOwner", "GameObjectFont", "GameUsedItem", "GameCurrentObject", "InterfacePosition",
    "GameCursorHorizontalScrollDistance", "GameCursorVerticalScrollDistance",
    "AnimationStartedByUser", "ScriptVariables", "ScriptVariable", "ScriptVariableKeyType",
    "ScriptVariableValueType", "ScriptVariableValue", "ScriptVariableIsGlobalVar",
    "ScriptVariableItems", "GameVideosEncrypted",
    // 700
    "GameCompanyName", "GameGameName", "GameObjectTextOutput", "FontKerning", "Models", "Model",
    "ModelModel", "ModelTextures", "OutfitModel", "OutfitCameraDistance", "OutfitCameraHeight",
    "OutfitCameraAngle", "OutfitUseLight", "OutfitLightPosX", "OutfitLightPosY", "OutfitLightPosZ",
    "OutfitLightColor", "GameModelLinks", "OutfitModelScaleFactor", "OutfitModelShowShadow",
    // 720
    "OutfitModelShadowTranslucency", "OutfitModelUseToonShading", "OutfitModelToonNuances",
    "OutfitModelShowOutline", "OutfitModelOutlineColor", "OutfitModelOutlineWidth",
    "AnimationModelAnimIndex", "AnimationModelAnimSpeed", "OutfitModelTextures",
    "OutfitAmbientLightColor", "GameUsedItemPicked", "GamePreloadPicThreads",
    "GamePreloadedPicBufferSize", "GamePicBufferSize", "CharacterActionDestPosition",
    "GameVideoSubtitleFont", "GameVideoSubtitlePosition", "GameVideoSubtitleLanguage",
    "GameVideoAudioLanguage", "GamePreallocatedTextures3Bpt",
    // 740
    "GamePreallocatedTextures4Bpt", "ParticlePosX", "ParticlePosY", "GamePreallocatedTextures",
    "TextAlignment", "GameNearestNeighborInterpolation", "ParticleEmitterSizeX",
    "ParticleEmitterSizeY", "ParticleEmitterSizeZ", "CharacterSize", "OutfitModelShadowVisibility",
    "OutfitModelShadow", "OutfitModelAmbientOcclusion", "OutfitWalkCycleCurve",
    "OutfitWalkCyclePoints", "GameSpeechLanguage", "OutfitRandomMinTime", "OutfitRandomMaxTime",
    "SpeakerSoundPanFactor", "GameRegisteredEventHandlers",
    // 760
    "AnimationWalkSteps", "TextTextLanguages", "OutfitSlideWalkAnimation",
    "GameShowBlackScreenAfterVideo", "GameSavegameScreenshot", "SceneSavegameScreenshot",
    "GameMiddleClickAction", "GameMouseWheelUpAction", "GameMouseWheelDownAction",
    "FontTrueTypeFont", "FontFont", "FontTrueTypeFontPath", "FontSize", "FontColor", "FontBorder",
    "FontBorderColor", "FontBorderSize", "FontShadow", "FontShadowOffset", "ObjectOffset",
    // 780
    "GameLeftHoldBehaviour", "GameMiddleClickBehaviour", "GameRightClickBehaviour",
    "ObjectRotation", "ObjectRotationCenter", "ObjectShaderSet", "ObjectScale", "GameShaderExclude",
    "GameVideoPauseScreen", "InterfaceShowAlways", "GameExecuteCalledActionImmediately",
    "ObjectModel", "ObjectMatrixId", "CharacterMatrixId", "SceneShaderSet", "CharacterShaderSet",
    "ButtonRotation", "ButtonRotationCenter", "ButtonShaderSet", "ButtonScale",
    // 800
    "ButtonMatrixId", "CharacterLightmapActive", "InterfaceMatrixId", "GameContainers",
    "GameBuildRules", "ValueFloat", "ParticleContainerSettings", "OutfitModelFiles",
    "AnimationModelFile", "AnimationModelName", "OutfitTurnAnimations", "AnimationEndDirection",
    "ObjectScaleX", "ObjectScaleY", "ButtonScaleX", "ButtonScaleY", "Shaders", "Shader",
    "GameIconFile", "GameBuildOptions",
    // 820
    "GameShaderLinks", "ShaderFS", "ShaderVS", "ShaderCompiled", "ParticleContainerPreviewScene",
    "DialogCharacter", "GameSmoothScrolling", "AudioBus", "AudioBusses", "AudioBusType",
    "AudioBusLinks", "AudioBusSettings", "Event", "Events", "GameAudioMixLinks",
    "GameAudioContainerLinks", "AudioBusValues", "AudioBusEvents", "SceneAudioBusses",
    "CharacterHarmonizeWalkAnimations",
    // 840
    "GameOverlayVisibility", "GameOverlayColor", "ActionSavedValue", "GameSaveNameOffsetY",
    "ConditionConditions", "ConditionConditionsNegate", "ObjectValue", "ObjectValueOperator",
    "ObjectValueInt", "AnimationPauses", "AudioBusOutputBus", "GameDefaultSpeechBus",
    "GameDefaultSoundBus", "GameWalksoundBus", "GameDefaultMusicBus", "CharacterAudioBus",
    "GameCursor", "GameCustomActionParts", "Plugins", "Plugin",
    // 860
    "PluginActive", "PluginDirectory", "PluginData", "GamePlugins", "EventAction", "EventStartBus",
    "EventStopBus", "OutfitModelTurnSpeed", "BlockContainers", "BlockContainer",
    "BlockContainerBlocks", "Blocks", "Block", "BlockLinks", "BlockConfig", "BlockTypeName",
    "BlockPosition", "GameBlockContainers", "BlockActive", "SceneTestCharacter",
    // 880
    "GameWaitCursor", "AudioBusLinkedObjects", "ButtonValue", "ButtonValueOperator",
    "ButtonValueInt", "DialogPartValue", "DialogPartValueOperator", "DialogPartValueInt",
    "ButtonVisibility", "BlockType", "GameBehaviours", "GameLeftClickBehaviour", "SceneCurves",
    "Curves", "Curve", "CurvePoints", "CurveType", "Components", "Component", "ComponentType",
    // 900
    "ComponentData", "ComponentLinks", "ObjectComponents", "BlockContainerCode",
    "BlockContainerSource", "SceneComponents", "ButtonComponents", "CharacterComponents",
    "InterfaceComponents", "ActionPartDisabled", "ObjectLightmapAffected", "GameFadeCenter",
    "GameFadeInCenter", "GameFadeRadius", "GameQuakeForceX", "GameQuakeForceY", "ButtonOffset",
    "QuenvalineAdventureMax",
};

// A name's id is not stored in the table; it is xnGameFirst plus the name's index, so "Scenes" at
// index 1 is 101 and "GameFontLinks" at index 20 is 120. Ids 100 to 917 need exactly 818 entries.
// A lost comma joins two neighbouring literals into one string, leaves 817 entries and stops the
// build here. Only the number of entries is checked: swapping two names, or adding one and
// dropping another, still compiles and leaves ids with names meant for others, so the order has to
// be kept by hand.
static_assert(sizeof(kGameNames) / sizeof(kGameNames[0]) == xnGameMax - xnGameFirst + 1);

// Tells whether an earlier registration got to the end. Names are added in ascending id order and
// the loop stops at the first refusal, so finding the last name at the last id is enough to show
// that the loop completed. The other 817 names are not compared, which keeps a repeated call
// cheap. The last table entry therefore has a second role as the mark of a full registration, and
// a change to the end of the table changes what is looked for here.
bool HasGameNames(const TXmlNameRegistry& names) {
  // The count is tested first and && skips the lookup when it fails, so id 917 is asked for only
  // when the registry counts at least 917 names; strcmp must not be given a null pointer. Taking
  // off xnGameFirst turns the id into an index: 917 - 100 = 817, the last entry,
  // "QuenvalineAdventureMax". Text is compared rather than pointers, so a registry that keeps its
  // own copy of the name matches too, and upper and lower case count as different. A higher count
  // also passes, so names added after the game's own do no harm.
  return names.Count() >= xnGameMax &&
         std::strcmp(names.GetNameChars(xnGameMax), kGameNames[xnGameMax - xnGameFirst]) == 0;
}

// Both ways registration can fail, a refused name and an exception, share this general message. It
// gives no cause: after a refusal the name is already in the log, and after an exception the
// handler adds the exception's own text. It only logs, so each caller still has to return false
// itself.
void LogProblem() {
  // A negative gLogLevel keeps the message out of the log; 0 and above let it through. The failure
  // is not lost when logging is off, because the result of the registration does not depend on the
  // level.
  if (gLogLevel >= 0) LogMessage(0, L"TQuenvalineGame: Problem with Creating the XML Names ");
}

}  // namespace

// Works in three steps whose order matters: the built-in names, the check for an earlier
// registration, then the table from id 100 upwards. True means that the game names are in the
// registry, whether they were added now or before, so a call after a success is harmless. False
// can leave a part of them behind: if the name for id 500 is refused, ids 100 to 499 have been
// added already and are not taken back here. The caller should not count on game names after
// false.
bool RegisterGameXMLNames(TXmlNameRegistry& names) {
  // The block covers the built-ins, the check and the loop, so a std::exception out of any of
  // them, for instance std::bad_alloc when memory runs out, becomes a false result instead of
  // reaching the caller. An exception of a type not derived from std::exception is not caught and
  // passes through.
  try {
    // The built-in names have to be in place before the game's: one refused id makes Add refuse
    // the later ones too, so each id builds on those before it. The call comes ahead of the check,
    // so it is made on every registration, even when the game names are already there.
    names.RegisterBuiltins();
    // Makes a repeated call succeed without touching the table. Without this return the loop would
    // offer "QuenvalineAdventure" with id 100 to Add again although the registry already has it.
    // Nothing is logged, and the caller can't tell this success from a first registration.
    if (HasGameNames(names)) return true;
    // Runs in step with the table. Add receives the value from before the increment, so the first
    // name goes in as 100 and the last, at index 817, as 917; the counter ends at 918, which no
    // name gets. The increment is part of the Add call, so skipping that call for some entry would
    // shift the ids of all names after it.
    int32_t id = xnGameFirst;
    // Goes through the table in its written order, which is what gives each name its id. The names
    // are string literals and live as long as the program, so the pointers handed over stay valid
    // whether the registry keeps them or copies the text.
    for (const char* name : kGameNames) {
      // Add logs the name it refuses; every later id would be refused the same way.
      if (!names.Add(name, id++)) {
        // Comes after the line Add has logged, so the log shows the refused name first and then
        // the general message that places it in the creation of the XML names.
        LogProblem();
        // Leaving at the first refusal keeps the log short. If id 200 were refused and the loop
        // went on, ids 200 to 917 would bring 718 log lines for a single cause.
        return false;
      }
    }
  } catch (const std::exception& e) {
    // The general message goes first and the cause follows it, the reverse of the refusal path,
    // where the cause is logged before this call.
    LogProblem();
    // The level is tested again because LogProblem does not report whether it logged; with a
    // negative level the text is not converted either. what() gives narrow characters, which are
    // read as UTF-8 to suit the wide log function. The text is passed as an argument to "%s" and
    // not as the format, so a percent sign in it is printed and not interpreted. The converted
    // string is a temporary that lives until the end of the statement, long enough for the call to
    // read it.
    if (gLogLevel >= 0) LogMessage(0, L"%s", FromUTF8(e.what()).c_str());
    // The exception ends here. The caller gets the same false as for a refused name, and only the
    // log tells the two apart.
    return false;
  }
  // Reached only when Add has accepted all 818 names, since a refusal and an exception both return
  // earlier. The last name now stands at id 917, which is what HasGameNames looks for on the next
  // call.
  return true;
}

// Registers in the registry that XmlNames() returns; the argument selects the overload above, so
// this is no recursion. XmlNames() is evaluated before that overload enters its try block, so an
// exception from obtaining the registry would reach the caller, while a std::exception during the
// registration comes back as false.
bool RegisterGameXMLNames() { return RegisterGameXMLNames(XmlNames()); }
