// Run-time class tables, link targets, enum entries and native properties.
#include "script/binding/binding_tables.h"

#include "script/ast/definition_nodes.h"
#include "script/ast/literal_nodes.h"

#include <utility>

// Holds the lookup tables and small builders that the rest of the binding shares. The two handle
// tables are function-local statics returned by reference, so whoever fills them and whoever reads
// them work on the same arrays, whose entries are null until set. The enum and property helpers
// build definition nodes, and the link lookup maps a field's name to a table's plural name through
// a constant list.
TQelObjTables& QelObjClassVtables() {
  static TQelObjTables tables{};
  return tables;
}

// Indexed like the class tables: table t is at t + 1, so table 0 uses entry 1 and the last of the
// 45 entries belongs to table 43. Using t directly would pick the neighbouring table's entry.
TQelObjTables& QelObjArrayVtables() {
  static TQelObjTables tables{};
  return tables;
}

// Searches in entry order, so with duplicate names the earliest wins. The comparison is
// case-sensitive and by full length.
int32_t EnumValueOf(const EnumDef& definition, std::string_view name) {
  for (const EnumEntry& entry : definition.entries)
    if (entry.name == name) return entry.value;
  // An entry may itself hold -1, so this result alone doesn't prove that the name is absent.
  return -1;
}

// Doesn't look for an existing entry of that name; a second one is stored, but EnumValueOf keeps
// returning the first.
void AppendEnumEntry(EnumDef& definition, const std::string& name, int32_t value) {
  EnumEntry entry;
  entry.name = name;
  entry.value = value;
  // The value is kept twice, as a plain number for lookups by name and as a node in the tree. Code
  // that changes one must change the other.
  entry.node = MakeNode<IntNode>(value);
  // Moved because the entry owns its node; it must not be used after this.
  definition.entries.push_back(std::move(entry));
}

// Builds the property and hands ownership to the caller, who must add it to a class or other
// owner. The getter and setter are stored as bare addresses, so their signatures have to fit the
// property's type and whether it has an object.
Owned<FieldDef> MakeNativeProperty(const std::string& name, const bpType& type, void* getter, void* setter,
                                   uint8_t classMember) {
  auto property = MakeNode<FieldDef>();
  property->name = name;
  property->type = type;
  property->nativeGetter = getter;
  property->nativeSetter = setter;
  // Nonzero means that the property belongs to an object, zero that it stands without one.
  property->hasThis = classMember;
  // Derived from the setter here, so passing null is the way to make a property read-only.
  property->isReadOnly = setter == nullptr;
  return property;
}

namespace {

// One link: the field's XML name, owner prefix included, and the plural name of the table it
// points into. The prefix keeps apart fields that share a short name, such as ButtonName and
// SceneName.
struct LinkTarget {
  const char* field;
  const char* table;
};

// CharacterFollowAction names an action: the action parts store one there and the walk starts it.
const LinkTarget kLinkTargets[] = {
    {"GameFirstScene", "Scenes"}, {"GameLoading", "Loadings"}, {"GameFirstCharacter", "Characters"},
    {"GameStandardLanguage", "Languages"}, {"GameStartAction", "Actions"}, {"GameRightClickAction", "Actions"},
    {"GameLeftDblClickAction", "Actions"}, {"GameLeftHoldAction", "Actions"}, {"GameLeftHoldingAction", "Actions"},
    {"GameCurrentCharacter", "Characters"}, {"GameCurrentScene", "Scenes"}, {"GameDialog", "Dialogs"},
    {"GameCurrentText", "ActiveTexts"}, {"GameDialogAction", "Actions"}, {"GameCurrentDialogAction", "Actions"},
    {"GameDestinationCommand", "Buttons"}, {"GameDestinationItem", "Objects"}, {"GameScrollCharacter", "Characters"},
    {"GameLeftClickAction", "Actions"}, {"GameHiddenDialog", "Dialogs"}, {"GameActiveCommand", "Buttons"},
    {"GameActionTextFont", "Fonts"}, {"GameCutsceneAction", "Actions"}, {"GameObjectFont", "Fonts"},
    {"GameUsedItem", "Objects"}, {"GameVideoSubtitleFont", "Fonts"}, {"GameSpeechLanguage", "Languages"},
    {"GameMiddleClickAction", "Actions"}, {"GameMouseWheelUpAction", "Actions"},
    {"GameMouseWheelDownAction", "Actions"}, {"GameDefaultSpeechBus", "AudioBusses"},
    {"GameDefaultSoundBus", "AudioBusses"}, {"GameWalksoundBus", "AudioBusses"},
    {"GameDefaultMusicBus", "AudioBusses"}, {"GameCursor", "Cursors"}, {"GameWaitCursor", "Cursors"},
    {"CharacterName", "Texts"}, {"CharacterFont", "Fonts"}, {"CharacterCurrentOutfit", "Outfits"},
    {"CharacterCurrentCommentSet", "CommentSets"}, {"CharacterDialogCursor", "Cursors"},
    {"CharacterStartObject", "Objects"}, {"CharacterActiveDialogFont", "Fonts"},
    {"CharacterInactiveDialogFont", "Fonts"}, {"CharacterScene", "Scenes"},
    {"CharacterFollowCharacter", "Characters"}, {"CharacterActionCharacter", "Characters"},
    {"CharacterFollowAction", "Actions"}, {"CharacterActiveCommand", "Buttons"},
    {"CharacterAudioBus", "AudioBusses"}, {"InterfaceStandardCommand", "Buttons"},
    {"InterfaceActionTextFont", "Fonts"}, {"InterfaceLeaveAction", "Actions"},
    {"InterfaceActiveCommand", "Buttons"}, {"InterfaceInterfaceClass", "InterfaceClasses"},
    {"ButtonActiveSprite", "Sprites"}, {"ButtonInactiveSprite", "Sprites"}, {"ButtonCursor", "Cursors"},
    {"ButtonName", "Texts"}, {"ButtonConjunction", "Texts"}, {"ButtonCondition", "Conditions"},
    {"ButtonAnimation", "Animations"}, {"ButtonValue", "Values"}, {"FontFont", "Fonts"}, {"SceneName", "Texts"},
    {"SceneCursor", "Cursors"}, {"SceneSavegameFont", "Fonts"}, {"SceneParticleSystem", "ParticleContainers"},
    {"SceneCurrentWaySystem", "WaySystems"}, {"SceneTestCharacter", "Characters"}, {"ObjectName", "Texts"},
    {"ObjectCondition", "Conditions"}, {"ObjectSprite", "Sprites"}, {"ObjectAnimation", "Animations"},
    {"ObjectParticleSystem", "ParticleContainers"}, {"ObjectSnoopAnimation", "Animations"},
    {"ObjectValue", "Values"}, {"ActionFixture", "Objects"}, {"ActionCommand", "Buttons"},
    {"AnimationAction", "Actions"}, {"AnimationMirror", "Animations"}, {"DialogCharacter", "Characters"},
    {"DialogPartCondition", "Conditions"}, {"DialogPartText", "Texts"}, {"DialogPartAction", "Actions"},
    {"DialogPartLinkedAction", "Actions"}, {"DialogPartAnswerText", "Texts"}, {"DialogPartNextDialog", "Dialogs"},
    {"DialogPartAltText", "Texts"}, {"DialogPartValue", "Values"}, {"CursorActiveAnimation", "Animations"},
    {"CursorInactiveAnimation", "Animations"}, {"TextLanguageLanguage", "Languages"},
    {"ParticleContainerPreviewScene", "Scenes"}, {"TextSavedObject", "Texts"}, {"TextFont", "Fonts"},
    {"ActionSavedObject", "Actions"}, {"AnimationSavedObject", "Animations"}, {"CommentSetEntryText", "Texts"},
    {"CommentSetEntryCommand", "Buttons"}, {"AnimationFrameAction", "Actions"},
    {"AreaActionCharacter", "Characters"}, {"AreaActionAction", "Actions"}, {"AudioBusOutputBus", "AudioBusses"},
};
// Stops the build when a link is added or dropped without adjusting the number, which catches an
// accidental loss in the long list.
static_assert(std::size(kLinkTargets) == 104);

}  // namespace

// Compares the whole name exactly: "GameCursor" gives "Cursors", while "Cursor" or "gamecursor"
// gives null. The result points to a string literal, so it stays valid and must not be freed.
const char* LinkTargetTableName(std::string_view fieldXmlName) {
  for (const LinkTarget& target : kLinkTargets)
    if (fieldXmlName == target.field) return target.table;
  // Null means that the field is not a known link; callers must test for it before using the name
  // as text.
  return nullptr;
}
