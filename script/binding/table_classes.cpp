// The classes scripts see the game database through: QelObj, per table an object class with
// a property per field, a static class to find objects and a list class, QelObjList and
// QelObjPtr; the enums Ease and QelField.
#include "script/binding/registration_parts.h"

#include "base/easing.h"
#include "data/datafield.h"
#include "data/quenvaline.h"
#include "data/typegroup.h"
#include "data/xmlnames.h"
#include "script/ast/class_def.h"
#include "script/ast/definition_nodes.h"
#include "script/ast/definition_tables.h"
#include "script/ast/expression_nodes.h"
#include "script/ast/native_functions.h"
#include "script/ast/type_names.h"
#include "script/binding/binding_tables.h"
#include "script/binding/handle_natives.h"
#include "script/binding/handler_lists.h"
#include "script/binding/qel_handles.h"
#include "script/builtins/type_code_table.h"

#include <array>
#include <string>
#include <utility>

namespace {

// Table ids run from 0 to 43. The count sizes the routine array and bounds the loop in
// RegisterTableClasses, so both always cover the same ids.
constexpr int32_t kTableCount = 44;
// The one int field whose property PropertyType gives the action command type instead of Int.
constexpr int32_t kActionPartCommandField = 179;

// The static table functions get their table as a constant: one routine per table.
template <int32_t Table>
int32_t TableLen() {
  return QelObjTableLen(Table);
}
template <int32_t Table>
QelObj* TableIndexByName(const void* name) {
  return QelObjTableIndexByName(Table, name);
}
template <int32_t Table>
QelObj* TableIndexAt(int32_t position) {
  return QelObjTableIndexAt(Table, position);
}

// Filled by position in MakeTableRoutines, so the member order must match the initialiser there.
// All three are void*, so a swapped pair would still compile.
struct TableRoutines {
  void* len;
  void* byName;
  void* at;
};

// The pack expands in sequence order, which makes the table id the array index: entry 5 holds
// TableLen<5>, TableIndexByName<5> and TableIndexAt<5>.
template <int32_t... Tables>
constexpr std::array<TableRoutines, sizeof...(Tables)> MakeTableRoutines(std::integer_sequence<int32_t, Tables...>) {
  return {TableRoutines{Routine(&TableLen<Tables>), Routine(&TableIndexByName<Tables>), Routine(&TableIndexAt<Tables>)}...};
}

const std::array<TableRoutines, kTableCount>& TableRoutinesByTable() {
  static const auto routines = MakeTableRoutines(std::make_integer_sequence<int32_t, kTableCount>());
  return routines;
}

// The type carries only the interned name id, narrowed to 16 bits. It matches the enum because
// RegisterEaseAndFieldEnums interns the same name for the definition.
bpType EnumNamed(const char* name) { return bpType::Named(kEnumKind, static_cast<uint16_t>(InternTypeName(name))); }

/// The characters of a table's field names before the property name.
size_t FieldPrefixLength(TQuenvaline& game, int32_t table) {
  switch (table) {
    // Table -1 is the Game class. The listed tables have prefixes that the default rule does not
    // cover; with 4 for table 24, a field called TextPosition becomes the property Position.
    case -1: return 4;
    case 24: return 4;   // ActiveTexts: "Text..."
    case 25: return 6;   // ActiveActions: "Action..."
    case 26: return 9;   // ActiveAnimations: "Animation..."
    case 27: return 15;  // CommentSetEntries: "CommentSetEntry..."
    case 31: return 14;  // InterfaceClasses: "InterfaceClass..."
    case 37: return 8;   // AudioBusses: "AudioBus..."
    default: {
      const std::string& name = game.GetTableQelName(table, false);
      // The default prefix is the table's Qel name without its last two characters: a name of 10
      // characters cuts 8 from each field name. Names of one or two characters cut nothing, and
      // the size test keeps the unsigned subtraction from wrapping.
      return name.size() > 2 ? name.size() - 2 : 0;
    }
  }
}

/// The property's script type by the field's kind; void for the kinds without a property.
bpType PropertyType(TQuenvaline& game, const TDataField& field, const std::string& xmlName) {
  switch (field.GetType()) {
    case ftBool: return BoolType;
    case ftInt: return field.GetId() == kActionPartCommandField ? TypeOfCode(kTcActionCommand) : IntType;
    case ftString: return StringType;
    case ftPath: return TypeOfCode(kTcPath);
    case ftFloat: return FloatType;
    case ftRectList: return bpType(kArrayKind, TypeOfCode(kTcRect));
    case ftSpriteList: return bpType(kArrayKind, TypeOfCode(kTcSprite));
    case ftPointList: return bpType(kArrayKind, TypeOfCode(kTcPoint));
    // Path lists reach scripts as arrays of String, although a single path field has the path
    // type.
    case ftStringList:
    case ftPathList: return bpType(kArrayKind, StringType);
    case ftIntList: return bpType(kArrayKind, IntType);
    case ftFloatList: return bpType(kArrayKind, FloatType);
    case ftPoint: return TypeOfCode(kTcPoint);
    case ftRect: return TypeOfCode(kTcRect);
    case ftSprite: return TypeOfCode(kTcSprite);
    case ftLink: {
      const char* target = LinkTargetTableName(xmlName);
      // -2 stands for a link without a target name. The test below is >= -1 because -1 is a real
      // table id, that of Game; anything lower falls back to the general QelObj class.
      const int32_t table = target ? game.GetTableIdByPluralName(FromUTF8(target), false) : -2;
      return ClassTypeNamed(table >= -1 ? game.GetTableSingularName(table, false) : "QelObj");
    }
    case ftLinkList: {
      // Here the field itself knows its table. Unlike single links, -1 falls back to the general
      // list, since RegisterTableClasses makes no list class for Game.
      const int32_t table = field.GetLinkTable();
      return ClassTypeNamed(table >= 0 ? game.GetTableSingularName(table, false) + "List" : "QelObjList");
    }
    case ftRecordList: return bpType(kArrayKind, TypeOfCode(kTcText));
    case ftBoolList: return bpType(kArrayKind, BoolType);
    default: return VoidType;
  }
}

/// Field names that would hide QelObj's own properties are renamed.
std::string PropertyName(std::string name, int32_t fieldType) {
  // Id and Name clash because RegisterQelObjClass puts read-only properties of those names on the
  // base class. The check sees the name after its table prefix has been cut.
  if (fieldType == ftString && name == "Id") return "GameId";
  if (fieldType == ftString && name == "Name") return "NameField";
  if (fieldType == ftLink && name == "Name") return "NameLink";
  return name;
}

// Fills two things in one walk: the QelField enum with its table and field pairs, and the
// properties of the owner class. A table without a type group adds to neither.
void AddFieldProperties(TQuenvaline& game, int32_t table, ClassDef& owner, EnumDef& fields) {
  TTypeGroup* group = game.GetTypeGroupForTable(table);
  if (!group) return;
  const size_t prefix = FieldPrefixLength(game, table);
  for (const auto& field : group->GetFields()) {
    if (!field) continue;
    // A field without an XML name gets an empty one, since a std::string must not be built from a
    // null pointer.
    const std::string xmlName = GetXMLNameChars(field->GetId()) ? GetXMLNameChars(field->GetId()) : "";
    // The enum entry and the pair are added before the accessor check, so a field of a kind
    // without a property can still be named through QelField.
    AppendEnumEntry(fields, xmlName, field->GetId());
    QelFieldPairs().emplace_back(table, field->GetId());
    const FieldAccessors accessors = AccessorsOfKind(field->GetType());
    if (!accessors.getter) continue;
    // The size test keeps substr from throwing when the name is shorter than the prefix.
    const std::string stripped = xmlName.size() > prefix ? xmlName.substr(prefix) : std::string();
    Owned<FieldDef> property = MakeNativeProperty(PropertyName(stripped, field->GetType()),
                                                  PropertyType(game, *field, xmlName), accessors.getter,
                                                  accessors.setter, 1);
    property->owner = &owner;
    // One pair of accessors serves every field of a kind. The id bound here is what tells them the
    // field, as the field parameter of GetInt or SetInt.
    property->boundArgument = field->GetId();
    owner.properties.push_back(std::move(property));
  }
}

/// The object class of the table: the type table's class of that name when there is one.
ClassDef& ObjectClassOf(const std::string& name) {
  // An existing class is extended in place, so the members it already has stay. An entry with a
  // null value counts as missing.
  if (auto* found = LibraryClasses().Find(name); found && found->value) return *found->value;
  return NewLibraryClass(name);
}

void AddStaticTableClass(const std::string& plural, const bpType& object, int32_t table) {
  ClassDef& statics = NewLibraryClass(plural);
  // The id indexes the array unchecked and must lie in 0 to 43; RegisterTableClasses skips -1
  // before it calls this.
  const TableRoutines& routines = TableRoutinesByTable()[static_cast<size_t>(table)];
  AddStaticFunction(statics, "Index", routines.byName, object, {StringType});
  AddStaticFunction(statics, "Len", routines.len, IntType, {});
  // The second Index overload is told apart by its argument type: a String looks up by name, an
  // Int by position.
  AddStaticFunction(statics, "Index", routines.at, object, {IntType});
}

/// The six list members over QelLinks, with the object class as element.
void AddListMembers(ClassDef& list, const bpType& object) {
  // The receiver type comes from the class's own name id, which lets the table lists and
  // QelObjList share this function.
  const bpType self = bpType::Named(kClassKind, static_cast<uint16_t>(list.nameId));
  list.baseNames = {"object"};
  MarkListClass(list);
  // The list object is a native QelLinks, so its end has to run through the native class's own
  // Destroy.
  SetNativeDestructor(list, Routine(&QelLinks::Destroy));
  AddReceiverMethod(list, "Add", Routine(&QelLinksAdd), VoidType, {self, object});
  AddReceiverMethod(list, "Remove", Routine(&QelLinksRemove), VoidType, {self, object});
  AddReceiverMethod(list, "Index", Routine(&QelLinksIndexAt), object, {self, IntType});
  AddReceiverMethod(list, "Index", Routine(&QelLinksIndexByName), object, {self, StringType});
  AddReceiverMethod(list, "Len", Routine(&QelLinksLen), IntType, {self});
  AddReceiverMethod(list, "ToArray", Routine(&QelLinksToArray), bpType(kArrayKind, object), {self});
}

void AddListClass(const std::string& name, const bpType& object) {
  ClassDef& list = NewLibraryClass(name);
  // Receiver-marked: the constructor's type names the class first, the routine makes the object.
  const bpType self = ClassTypeNamed(name);
  Owned<FunctionDef> fromArray = MakeNative("", Routine(&QelLinksFromArray), self, {self, bpType(kArrayKind, object)});
  fromArray->functionKind = kConstructorFunction;
  fromArray->ownerClass = &list;
  // The cast is unchecked and relies on NewLibraryClass having put an overload node in
  // constructors. Ownership of the function moves into that node, while ownerClass only points
  // back.
  static_cast<OverloadNode&>(*list.constructors).overloads.push_back(std::move(fromArray));
  AddListMembers(list, object);
}

}  // namespace

// Builds the base class that RegisterTableClasses names as a base of each table's object class, so
// a member added here is shared by all of them.
void RegisterQelObjClass() {
  ClassDef& qelObj = NewLibraryClass("QelObj");
  const bpType self = ClassTypeNamed("QelObj");
  qelObj.baseNames = {"object"};
  SetNativeDestructor(qelObj, Routine(&QelObj::Destroy));
  auto pointer = MakeNode<VariableDef>();
  pointer->owner = &qelObj;
  pointer->name = "__obj";
  pointer->type = std::make_unique<bpType>(IntPtrType);
  pointer->offset = -1;
  qelObj.fields.push_back(std::move(pointer));
  AddReceiverMethod(qelObj, "Eq", Routine(&QelObjEq), BoolType, {self, self});
  AddReceiverMethod(qelObj, "Neq", Routine(&QelObjNeq), BoolType, {self, self});
  AddReceiverMethod(qelObj, "ToString", Routine(&QelObjToString), StringType, {self});
  const bpType field = EnumNamed("QelField");
  const bpType ease = TypeOfCode(kTcEase);
  // The three To overloads differ only in the type of the third parameter, and each has its own
  // native routine for it.
  AddReceiverMethod(qelObj, "To", Routine(&QelObjToPoint), VoidType, {self, field, TypeOfCode(kTcPoint), FloatType, ease});
  AddReceiverMethod(qelObj, "To", Routine(&QelObjToInt), VoidType, {self, field, IntType, FloatType, ease});
  AddReceiverMethod(qelObj, "To", Routine(&QelObjToFloat), VoidType, {self, field, FloatType, FloatType, ease});
  const bpType listener = ClassTypeNamed("QuenvalineListener");
  AddReceiverMethod(qelObj, "AddListener", AddListenerRoutine(), VoidType, {self, listener});
  AddReceiverMethod(qelObj, "RemoveListener", RemoveListenerRoutine(), VoidType, {self, listener});
  AddReadOnlyProperty(qelObj, "Name", StringType, Routine(&QelObjName));
  AddReadOnlyProperty(qelObj, "Id", IntType, Routine(&QelObjId));
  AddReadOnlyProperty(qelObj, "TableId", IntType, Routine(&QelObjTableId));
  AddReadOnlyProperty(qelObj, "Parent", self, Routine(&QelObjGetParent));
  AddReadOnlyProperty(qelObj, "ParentField", field, Routine(&QelObjParentField));
  AddReadOnlyProperty(qelObj, "EntityId", IntType, Routine(&QelObjEntityId));
}

// Returns QelField still without entries. RegisterTableClasses fills it table by table, so this
// has to run first, and the definition must stay alive after the return, which is why it goes
// through KeepRegistered.
EnumDef& RegisterEaseAndFieldEnums() {
  EnumDef& ease = KeepRegistered(MakeNode<EnumDef>());
  ease.nameId = static_cast<uint16_t>(InternTypeName("Ease"));
  // Each entry's value is the easing's own index, from 0 to kEaseCount - 1, so a script's Ease
  // value needs no translation.
  for (int32_t value = 0; value < kEaseCount; ++value) AppendEnumEntry(ease, GetEaseName(value), value);
  GlobalEnums()["Ease"] = &ease;
  EnumDef& fields = KeepRegistered(MakeNode<EnumDef>());
  fields.nameId = static_cast<uint16_t>(InternTypeName("QelField"));
  GlobalEnums()["QelField"] = &fields;
  return fields;
}

void RegisterTableClasses(TQuenvaline& game, EnumDef& fields) {
  for (int32_t table = -1; table < kTableCount; ++table) {
    const std::string singular = table == -1 ? "Game" : game.GetTableSingularName(table, false);
    // An id whose table has no singular name is skipped whole: no class, no enum entries, no list.
    if (singular.empty()) continue;
    ClassDef& object = ObjectClassOf(singular);
    SetClassTableId(object, table);
    // Appended and not assigned, because ObjectClassOf may return a class that already has base
    // names.
    object.baseNames.push_back("QelObj");
    AddFieldProperties(game, table, object, fields);
    // Game stops here with its object class and field properties; the finder class and the list
    // class are for tables with ids from 0.
    if (table < 0) continue;
    const bpType objectType = ClassTypeNamed(singular);
    AddStaticTableClass(game.GetTablePluralName(table, false), objectType, table);
    AddListClass(singular + "List", objectType);
  }
}

void RegisterListAndPointerClasses() {
  ClassDef& list = NewLibraryClass("QelObjList");
  // QelObjList gets the shared members only, without the constructor from an array that
  // AddListClass gives the table lists.
  AddListMembers(list, ClassTypeNamed("QelObj"));
  ClassDef& pointer = NewLibraryClass("QelObjPtr");
  // An inline value of 8 bytes, the size of one pointer on a 64-bit platform, and not an object
  // with a destructor as QelObj is.
  pointer.isStruct = 1;
  pointer.structSize = 8;
  AddReceiverMethod(pointer, "GetObj", Routine(&QelObjPtrGetObj), ClassTypeNamed("QelObj"), {TypeOfCode(kTcQelObjPtr)});
}
