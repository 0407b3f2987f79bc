// The descriptor table's basic kind names and enums.
#include "script/builtins/native_descriptors.h"

namespace {

// Gives the script language the names and numbers of its basic kinds and enums, as constant tables
// that two accessors hand out as spans. An enum record points to a separate item list, which is
// read up to its null name, whereas the outer tables have no such end record because their spans
// carry the length. Numbers are written out and need not match positions: int is the third kind
// here but has the number 5. Lookups therefore have to compare the stored value or name, not index
// the table.
const NativeKindName kKindNames[] = {
    {"void", 0},
    {"any", 3},
    {"int", 5},
    {"string", 11},
    {"char", 6},
    {"bool", 4},
    {"float", 7},
    {"double", 8},
    {"long", 9},
    {"Array", 14},
    {"Func", 18},
    {"MemFuncPtr", 17},
    {"FuncPtr", 16},
    {"range", 19},
    {"byte", 22},
    {"IntPtr", 21},
};

// The numbers are those of Box2D's own body type enum, so a value can pass between script and
// library without translation.
const NativeEnumItem kB2BodyTypeItems[] = {
    {"StaticBody", 0}, {"KinematicBody", 1}, {"DynamicBody", 2},
    {}};
// These also follow Box2D's numbering, in which 0 is the unknown joint. Reordering the items is
// harmless as long as each keeps its number.
const NativeEnumItem kB2JointTypeItems[] = {
    {"Unknown", 0}, {"Revolute", 1}, {"Prismatic", 2}, {"Distance", 3}, {"Pulley", 4}, {"Mouse", 5},
    {"Gear", 6}, {"Wheel", 7}, {"Weld", 8}, {"Friction", 9}, {"Rope", 10}, {"Motor", 11},
    {}};
// Poly is Box2D's polygon shape under a shorter name; the number 2 is what has to agree.
const NativeEnumItem kB2ShapeTypeItems[] = {
    {"Circle", 0}, {"Edge", 1}, {"Poly", 2}, {"Chain", 3},
    {}};
const NativeEnumItem kTextAlignmentItems[] = {
    {"Left", 0}, {"Center", 1}, {"Right", 2},
    {}};
// The values run from 0 to 18 without a gap: mouse and wheel 0 to 7, keys 8 to 10, controller 11
// to 13, touch 14 to 16, gestures 17 and 18.
const NativeEnumItem kEventTypeItems[] = {
    {"MouseOver", 0}, {"MouseOut", 1}, {"MouseMove", 2}, {"MouseDown", 3}, {"MouseUp", 4}, {"MouseDouble", 5},
    {"WheelUp", 6}, {"WheelDown", 7}, {"KeyChar", 8}, {"KeyDown", 9}, {"KeyUp", 10}, {"ControllerDown", 11},
    {"ControllerUp", 12}, {"ControllerAxis", 13}, {"TouchDown", 14}, {"TouchUp", 15}, {"TouchMove", 16},
    {"MultiGesture", 17}, {"DollarGesture", 18},
    {}};
// Each item is a single bit, so modifiers combine by or: Ctrl with Shift is 2 | 4 = 6, a value
// with no item of its own. Test for one with a mask, not with equality.
const NativeEnumItem kKeyModItems[] = {
    {"Alt", 1}, {"Ctrl", 2}, {"Shift", 4},
    {}};
// The numbering has gaps, so a position says nothing about a value: ChangeScene is the fourth item
// but has the value 10. MaxActionpartCommand, at 173, is one above ExecOrvex and the highest in
// the list.
const NativeEnumItem kActionCommandItems[] = {
    {"Empty", 0}, {"Else", 5}, {"Endif", 6}, {"ChangeScene", 10}, {"ChangeMusic", 11},
    {"ChangeCharacter", 12}, {"StartDialog", 13}, {"StopDialog", 14}, {"ExitAction", 16},
    {"ShowHideAnimation", 19}, {"WaitonAnimation", 22}, {"ShowText", 23}, {"PlaySound", 24},
    {"MakePause", 30}, {"CharacterGoto", 31}, {"WaitonCharacter", 32}, {"SetCommand", 45}, {"ShowScene", 46},
    {"CharacterGotoXy", 47}, {"ScrollScene", 48}, {"ScrollSceneXy", 49}, {"SetCharacterToObject", 50},
    {"ChangeOutfit", 51}, {"ChangeCommentset", 52}, {"ChangeLanguage", 53}, {"ShowCharacter", 54},
    {"QuitGame", 55}, {"ShowHideInterface", 56}, {"AlignCharacter", 58}, {"SetMusic", 59},
    {"SetScrollcharacter", 60}, {"ShowCharacteranimation", 61}, {"PlayVideo", 66}, {"IfValue", 69},
    {"SetValue", 70}, {"ShowTextXy", 71}, {"PlayLoopedSound", 72}, {"StopSound", 73},
    {"ChangeSoundSettings", 77}, {"Goto", 78}, {"IfCharacter", 79}, {"RemoveAllItemsFromCharacter", 80},
    {"GiveAllItemsToCharacter", 81}, {"SetCharacterspeed", 82}, {"SetRandomValue", 83},
    {"IfCharacterOnScene", 84}, {"FollowCharacter", 85}, {"StopFollow", 86}, {"StopCharacter", 87},
    {"ChangeWalkingsound", 88}, {"ChangeFont", 89}, {"ChangeInterface", 90}, {"ChangeInventory", 91},
    {"IfLanguage", 92}, {"SetCursor", 94}, {"IfCommand", 95}, {"CharacterGotoXyp", 96},
    {"CharacterGotoP", 97}, {"HideCharacter", 98}, {"SaveObject", 99}, {"ExecSavedobject", 100},
    {"IfCurrentObject", 103}, {"SetActiveSprite", 105}, {"ClearSavedobject", 106}, {"SkipCurrentText", 107},
    {"SetFadeEffect", 110}, {"FadeObject", 111}, {"FadeInterface", 112}, {"SetLightmap", 114},
    {"SetBrightness", 115}, {"FadeCharacter", 116}, {"SetPickupItem", 117}, {"DeleteSavegame", 121},
    {"IfBookmarkExists", 122}, {"IfSavegameExists", 123}, {"SetCharacteranimIndex", 124},
    {"WaitonSound", 125}, {"SetHorizontalScrollableArea", 126}, {"SetVerticalScrollableArea", 127},
    {"SetTextOutput", 131}, {"SetCharacterToPosition", 132}, {"ChangeWaysystem", 133},
    {"SetFirstAnimationFrame", 134}, {"SetLastAnimationFrame", 135}, {"SetTextSpeed", 136},
    {"CallScript", 137}, {"ExecuteScript", 138}, {"SetCondition", 139}, {"IfCondition", 140},
    {"ShowHideCursor", 141}, {"ShowHideInterfaces", 142}, {"StartStopEarthquake", 143},
    {"BeginEndCutscene", 144}, {"LoadSaveBookmark", 145}, {"LoadSaveGame", 146}, {"SetVolume", 147},
    {"CallExitAction", 148}, {"PreloadUnloadAnimation", 149}, {"AddRemoveItem", 150},
    {"ScrollSavegames", 151}, {"SetAnimationPosition", 152}, {"ShowHideSnoopAnimations", 153},
    {"PreloadUnloadCharacter", 154}, {"ShowObjectText", 155}, {"HideObjectText", 156},
    {"WaitonCharacterText", 157}, {"MoveObject", 158}, {"MoveObjectTo", 159}, {"IfCharacterIsAlignedTo", 160},
    {"IfCharacterHasItem", 161}, {"FadeToColor", 162}, {"IfLua", 163}, {"WaitonValueChanged", 164},
    {"WaitonConditionChanged", 165}, {"FadeSound", 166}, {"TweenValue", 167}, {"SetOutputBus", 168},
    {"FadeBus", 169}, {"CommentAp", 170}, {"IfOrvex", 171}, {"ExecOrvex", 172}, {"MaxActionpartCommand", 173},
    {}};

// An item array decays to a bare pointer here and loses its length, which is why each list needs
// its empty last record. KeyMod, unlike the other enums, has no TypeCode, so method records cannot
// name it as a type.
const NativeEnumRecord kEnums[] = {
    {"b2BodyType", kB2BodyTypeItems},
    {"b2JointType", kB2JointTypeItems},
    {"b2ShapeType", kB2ShapeTypeItems},
    {"TextAlignment", kTextAlignmentItems},
    {"EventType", kEventTypeItems},
    {"KeyMod", kKeyModItems},
    {"ActionCommand", kActionCommandItems},
};

}  // namespace

// The span takes its length, 16, from the array, so an added kind is picked up by itself. An empty
// end record here would show up as a nameless kind.
std::span<const NativeKindName> NativeKindNames() { return kKindNames; }
// The tables have static storage, so the span and the item pointers stay valid for the whole run.
std::span<const NativeEnumRecord> NativeEnums() { return kEnums; }
