// The upgrade steps for data versions 179 to 198.
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "base/log.h"
#include "data/game/action_commands.h"
#include "data/game/audio_bus_describer.h"
#include "data/game/game_fields.h"
#include "data/game/game_tables.h"
#include "data/game/game_upgrade_steps.h"

namespace {


// Container modes of the old settings: 1 one container, 2 or more one container per object.
constexpr int32_t kSingleContainer = 1;
// A lower limit, not an exact value: any mode from 2 upward is treated as one container per
// object.
constexpr int32_t kMultipleContainers = 2;

constexpr int32_t kMusicFadeTime = 3000;  // milliseconds
// In parts with these commands fActionPartInt is a volume in percent. For other commands the field
// means something else and must not be converted.
constexpr int32_t kVolumeCommands[] = {acPlaySound, acSetMusic, acPlayLoopedSound, acChangeSoundSettings, acFadeSound};

constexpr int32_t kParticleComponent = 2;
constexpr int32_t kModelComponent = 9;
constexpr int32_t kSendCharacterToCursor = 1;

std::string FullPathUtf8(const TQuenvalineObject& game, int32_t pathField) {
  return ToUTF8(game.GetPath(pathField).GetFullPath());
}

// The old per-kind container settings become the build rules that say which objects go into
// which container.
void BuildRulesFromContainerModes(TQuenvalineGame& database) {
  // Each row gives at most one rule, made of the selection, the container's full path and a suffix
  // chosen by the mode. Scenes with the path D:\g\scenes give \eScenes;D:\g\scenes.qs<3i> in mode
  // 2 and end right after the path in mode 1.
  struct TRow {
    int32_t modeField, pathField;
    const char* selection;
    const char* multipleSuffix;
    const char* singleSuffix;
  };
  static const TRow kRows[] = {
      // 66 plays a movie.
      {fGameMovieComposedFiles, fGameMovieComposedFile, "\\eActionParts(QActionPartCommand=66);", ".qv<3c>;copy",
       ";copy"},
      {fGameSceneComposedFiles, fGameSceneComposedFile, "\\eScenes;", ".qs<3i>", ""},
      {fGameCharacterComposedFiles, fGameCharacterComposedFile, "\\eCharacters;", ".qc<3i>", ""},
      // The interfaces have always shared the characters' pattern.
      {fGameInterfaceComposedFiles, fGameInterfaceComposedFile, "\\eInterfaces;", ".qc<3i>", ""},
      {fGameGameComposedFiles, fGameGameComposedFile, "\\eObjects;", ".qi<3i>", ""},
  };
  TQuenvalineObject& game = *database.GetGameObject();
  std::vector<TCharString> rules;
  for (const TRow& row : kRows) {
    const int32_t mode = game.GetInt(row.modeField);
    // Mode 0 or below means that this kind has no container of its own, so it gets no rule.
    if (mode < kSingleContainer) continue;
    const char* suffix = mode >= kMultipleContainers ? row.multipleSuffix : row.singleSuffix;
    rules.emplace_back((row.selection + FullPathUtf8(game, row.pathField) + suffix).c_str());
  }
  // Added last and whatever the modes are, so the list of rules is never empty.
  rules.emplace_back("\\eGame;<Main.qel>");
  game.SetStringList(fGameBuildRules, rules, smChanged);
}

// An index past the end gives 0, which also covers an animation without sprites.
int32_t SpritePause(const std::vector<TSprite>& sprites, size_t index) {
  return index < sprites.size() ? sprites[index].GetPause() : 0;
}

// Walk steps were distances per frame; they become distances per millisecond of the frame's pause.
void ConvertWalkSteps(TQuenvalineObject& animation) {
  // Each step is multiplied by a pause and by 0.001, so a step of 5 with a pause of 80 becomes
  // 0.4. Steps beyond the last sprite are dropped.
  std::vector<float> steps;
  animation.GetFloatList(fAnimationWalkSteps, steps);
  std::vector<TSprite> sprites;
  animation.GetSpriteList(fAnimationSprites, sprites);
  const bool individual = animation.GetBool(fAnimationUseIndividualPause);
  int32_t pause = individual ? SpritePause(sprites, 0) : animation.GetInt(fAnimationPause);
  std::vector<float> converted;
  for (size_t i = 0; i < sprites.size(); ++i) {
    if (i < steps.size() && steps[i] != 0.0f) converted.push_back(steps[i] * static_cast<float>(pause) * 0.001f);
    // Set after the step is converted, so with individual pauses a frame uses the pause of the
    // frame before it and the first frame its own. Pauses of 100, 50, 200 with three steps of 2
    // give 0.2, 0.2 and 0.1.
    if (individual) pause = SpritePause(sprites, i);
  }
  animation.SetFloatList(fAnimationWalkSteps, converted, smChanged);
}

void ConvertOutfitWalkSteps(TQuenvalineGame& game) {
  // An animation that two outfits walk with is converted once: a second pass would scale it again.
  std::set<int32_t> converted;
  ForEachObject(game, eOutfits, [&](TQuenvalineObject& outfit) {
    // Outfits with the sliding walk keep their steps, unless another outfit without it walks with
    // the same animation.
    if (outfit.GetBool(fOutfitSlideWalkAnimation)) return;
    TQelObjList walks;
    outfit.GetLinkList(fOutfitWalkAnimations, kStoredOrder, walks);
    for (TQuenvalineObject* walk : walks) {
      // A mirrored animation is passed over; only the steps of animations without a mirror link
      // are converted.
      if (!walk || walk->GetLink(fAnimationMirror)) continue;
      // The insertion succeeds only the first time an id is seen, and that is what limits each
      // animation to one conversion.
      if (converted.insert(walk->GetKey().objectId).second) ConvertWalkSteps(*walk);
    }
  });
}

// A link to something other than a condition counts as no operand.
TQuenvalineObject* LinkedCondition(const TQuenvalineObject& condition, int32_t fieldId) {
  TQuenvalineObject* linked = condition.GetLink(fieldId);
  return linked && linked->GetKey().tableId == eConditions ? linked : nullptr;
}

// A combination of two conditions becomes a list of operands with their negations.
void GatherConditionOperands(TQuenvalineGame& game) {
  // The operands and their negations grow together, so entry i of one belongs to entry i of the
  // other. If only the second link names a condition, both lists have one entry, holding that
  // condition and the second negate flag. Variables are not combinations and are skipped.
  ForEachObject(game, eConditions, [](TQuenvalineObject& condition) {
    if (condition.GetBool(fConditionIsVariable)) return;
    TQelObjList operands;
    TBitVector negated;
    const struct {
      int32_t link, negate;
    } kOperands[] = {{fConditionCondition1, fConditionCondition1Negate},
                     {fConditionCondition2, fConditionCondition2Negate}};
    for (const auto& operand : kOperands)
      if (TQuenvalineObject* linked = LinkedCondition(condition, operand.link)) {
        operands.PushBack(linked);
        negated.PushBack(condition.GetBool(operand.negate));
      }
    condition.SetLinkList(fConditionConditions, operands, true);
    condition.SetBoolList(fConditionConditionsNegate, negated, smChanged);
  });
}

// Percent becomes decibels. Silence has no logarithm: it and anything below 0.001 % are -100 dB.
int32_t PercentToDecibels(int32_t percent) {
  // The floor keeps the logarithm finite. 100 percent gives 0 dB, 50 gives -6, 10 gives -20 and 0
  // gives -100; values above 100 give positive decibels, such as 6 for 200.
  const double factor = std::max(percent * 0.01, 0.00001);
  return static_cast<int32_t>(std::lround(20.0 * std::log10(factor)));
}

// Must run only once per value: a second pass would read the result as a percentage and turn 0 dB
// into -100.
void ConvertToDecibels(TQuenvalineObject& object, int32_t fieldId) {
  object.SetInt(fieldId, PercentToDecibels(object.GetInt(fieldId)), smChanged);
}

void ConvertVolumes(TQuenvalineGame& game) {
  ForEachObject(game, eScenes, [](TQuenvalineObject& scene) { ConvertToDecibels(scene, fSceneMusicVolume); });
  ForEachObject(game, eAnimationFrames,
                [](TQuenvalineObject& frame) { ConvertToDecibels(frame, fAnimationFrameSoundVolume); });
  ForEachObject(game, eActionParts, [](TQuenvalineObject& part) {
    const int32_t command = part.GetInt(fActionPartCommand);
    if (std::find(std::begin(kVolumeCommands), std::end(kVolumeCommands), command) != std::end(kVolumeCommands))
      ConvertToDecibels(part, fActionPartInt);
  });
}

// Asks the describer for the current form of each bus, as a text and the keys of the objects it
// refers to, and stores both. Without a describer all descriptions stay as they are.
void RewriteAudioBusDescriptions(TQuenvalineGame& game) {
  TAudioBusDescriber* describer = game.GetAudioBusDescriber();
  if (!describer) return;
  ForEachObject(game, eAudioBusses, [&](TQuenvalineObject& bus) {
    TCharString text;
    std::vector<TObjectKey> keys;
    if (!describer->Describe(bus, text, keys)) {
      // Without a bus there is no current form to write; the old description stays.
      if (gLogLevel >= 1)
        LogMessage(1, L"The audio bus '%s' (id: %d) could not be built; its description is kept.",
                   bus.GetNamePath(3).c_str(), bus.GetKey().objectId);
      // Leaves only this bus; the loop goes on with the others.
      return;
    }
    bus.SetStringRaw(fAudioBusSettings, text, smChanged);
    TQelObjList linked;
    for (const TObjectKey& key : keys) linked.PushBack(game.FindObject(key));
    bus.SetLinkList(fAudioBusLinkedObjects, linked, true);
  });
}

// Gives each object that has a particle system a component linking to that system. The object's
// old link is not cleared.
void ParticleSystemsToComponents(TQuenvalineGame& game) {
  ForEachObject(game, eObjects, [&](TQuenvalineObject& object) {
    TQuenvalineObject* particles = object.GetLink(fObjectParticleSystem);
    if (!particles) return;
    TQelObjRef component = game.CreateObject(eComponents, TQelObjRef(&object), fObjectComponents, true);
    if (component.IsNull()) return;
    TQuenvalineObject& c = *component.Get();
    c.SetInt(fComponentType, kParticleComponent, smChanged);
    // Component data is JSON written with single quotes, the same form that PrefixModelPath reads
    // and writes.
    c.SetStringRaw(fComponentData, "{'pt':0}", smChanged);
    TQelObjList links;
    links.PushBack(particles);
    c.SetLinkList(fComponentLinks, links, true);
  });
}

void Replace(std::string& text, char from, char to) { std::replace(text.begin(), text.end(), from, to); }

// A model component's file "m" becomes a path into the game's files.
void PrefixModelPath(TQuenvalineObject& component) {
  // The quotes are swapped because the parser accepts only double ones, and they are swapped back
  // before the data is stored. Data such as {'m':'a.x'} ends as {'m':'qelpath:a.x'}.
  std::string text = component.GetStringRaw(fComponentData).CStr();
  Replace(text, '\'', '"');
  rapidjson::Document document;
  document.Parse(text.c_str());
  // Data that does not parse to an object is left untouched, and so is an object without a string
  // under "m".
  if (document.HasParseError() || !document.IsObject()) return;
  auto model = document.FindMember("m");
  if (model == document.MemberEnd() || !model->value.IsString()) return;
  static const std::string kPrefix = "qelpath:";
  const std::string path(model->value.GetString(), model->value.GetStringLength());
  // The check keeps a path that already has the prefix from getting it twice.
  if (path.compare(0, kPrefix.size(), kPrefix) != 0) {
    const std::string prefixed = kPrefix + path;
    // Passing the allocator makes the document copy the characters. This is needed because the
    // local string is gone by the time the document is written out.
    model->value.SetString(prefixed.data(), static_cast<rapidjson::SizeType>(prefixed.size()),
                           document.GetAllocator());
  }
  rapidjson::StringBuffer buffer;
  rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
  document.Accept(writer);
  std::string written(buffer.GetString(), buffer.GetSize());
  Replace(written, '"', '\'');
  component.SetStringRaw(fComponentData, written.c_str(), smChanged);
}

}  // namespace

// As in the steps for earlier versions, the guards are not exclusive: a game of version 190 runs
// everything from the volume conversion on.
void UpgradeVersions179To198(TQuenvalineGame& game, int32_t version) {
  TQuenvalineObject& root = *game.GetGameObject();
  if (version <= 179) BuildRulesFromContainerModes(game);
  if (version <= 182) root.SetBool(fGameSmoothScrolling, true, smChanged);
  if (version <= 184) ConvertOutfitWalkSteps(game);
  if (version <= 186) {
    GatherConditionOperands(game);
    ForEachObject(game, eActionParts, [](TQuenvalineObject& part) {
      if (part.GetInt(fActionPartCommand) == acSetMusic) part.SetInt(fActionPartAltInt2, kMusicFadeTime, smChangedSilent);
    });
  }
  if (version <= 189)
    ForEachObject(game, eOutfits,
                  [](TQuenvalineObject& outfit) { outfit.SetInt(fOutfitModelTurnSpeed, 100, smChanged); });
  if (version <= 190) ConvertVolumes(game);
  if (version <= 193) RewriteAudioBusDescriptions(game);
  if (version <= 195) root.SetInt(fGameLeftClickBehaviour, kSendCharacterToCursor, smChanged);
  if (version <= 197) ParticleSystemsToComponents(game);
  if (version <= 198)
    ForEachObject(game, eComponents, [](TQuenvalineObject& component) {
      // The components made for particle systems one step earlier have another type, so they are
      // not touched here.
      if (component.GetInt(fComponentType) == kModelComponent) PrefixModelPath(component);
    });
}
