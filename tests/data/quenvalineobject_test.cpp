// Data objects: creation, the setter modes, mirrored fields, names, copies, resets and observers.
#include "data/quenvalineobject.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "data/fieldvalue.h"
#include "data/game/game_fields.h"
#include "data/qelobjref.h"
#include "data/scripthooks.h"
#include "data/xmlnames.h"
#include "tests/data/fakes.h"
#include "tests/data/fixturedb.h"
#include "tests/support/log_capture.h"

namespace datatest {
namespace {

/// Records (field, object) per call, into a log shared by several observers to show order.
class TRecorder : public TEventHandlerInterface {
public:
  // Without a log the recorder keeps just its own list. With one, it also adds its name and the
  // field id, so that "a" and field 100 give "a100".
  explicit TRecorder(std::vector<std::string>* log = nullptr, const char* name = "") : log_(log), name_(name) {}
  void OnFieldChanged(int fieldId, TQuenvalineObject* object) override {
    // Keeps the object pointer as received: null for a plain observer, the changed object for a
    // scripted one.
    calls.push_back({fieldId, object});
    if (log_) log_->push_back(name_ + std::to_string(fieldId));
  }
  std::vector<std::pair<int, TQuenvalineObject*>> calls;

private:
  std::vector<std::string>* log_;
  std::string name_;
};

/// Counts the script references that object entries take and give up.
struct ScriptCounts final : TScriptObserverHooks {
  int increfs = 0, derefs = 0;
  // The hooks are in force for the lifetime of this object. Objects that hold scripted observers
  // have to give them up before it ends, or the count misses them.
  ScriptCounts() { gScriptObserverHooks.Install(this); }
  ~ScriptCounts() { gScriptObserverHooks.Install(nullptr); }
  void Incref(TEventHandlerInterface*) override { ++increfs; }
  void Deref(TEventHandlerInterface*) override { ++derefs; }
  void CallGuarded(TEventHandlerInterface* handler, int fieldId, TQuenvalineObject* object) override {
    // Calls to scripted observers pass through the hook, so it must hand them on; otherwise the
    // observer would never hear of a change.
    handler->OnFieldChanged(fieldId, object);
  }
};

// Namespace-wide because the hooks that fill it belong to a local struct, whose methods can't use
// the test's local variables.
std::vector<std::string> gLuaCalls;

// Gives the key and a number as text: key (1, 0) with 107 becomes "1,0 107".
std::string KeyText(const TObjectKey& key, int32_t n) {
  return std::to_string(key.objectId) + "," + std::to_string(key.tableId) + " " + std::to_string(n);
}

class ObjectTest : public ::testing::Test {
protected:
  // The members below are built before this body runs, so creating the database and the first
  // object must not depend on the registered names.
  ObjectTest() { RegisterBuiltinXMLNames(); }
  TFixtureDatabase db;
  // Declared after db because its initializer uses it. As the first object of table 0 it has the
  // key (0, 0), which several tests rely on.
  TQuenvalineObject* a = db.Create(0);
};

TEST_F(ObjectTest, NewObjectsHoldStartValues) {
  EXPECT_EQ(a->GetKey(), TObjectKey(0, 0));
  EXPECT_EQ(a->GetOrder(), 0);
  EXPECT_EQ(a->GetParentKey(), TObjectKey());
  EXPECT_EQ(a->GetParentField(), -1);
  EXPECT_EQ(a->GetStamp(), -1);
  // Creating an object does not count as changing it, so the flags start out clear.
  EXPECT_EQ(a->GetFlags(), 0);
  EXPECT_STREQ(a->GetName().CStr(), "Unnamed");
  EXPECT_EQ(a->GetInt(kInt), -1);
  EXPECT_EQ(a->GetFloat(kFloat), -1.0f);
  EXPECT_EQ(a->GetString(kString), L"");
  EXPECT_FALSE(a->GetBool(kBool));
  EXPECT_EQ(a->GetLinkValue(kLink), TLink());
  EXPECT_EQ(a->GetDatabase(), &db);

  // In run-time mode a new object gets no default name. The mode is switched back before the
  // checks because it holds for the whole process.
  SetRuntimeMode(true);
  TQuenvalineObject* quiet = db.Create(0);
  SetRuntimeMode(false);
  EXPECT_FALSE(quiet->GetName().IsSet());

  TQuenvalineObject* any = db.GetAnyObject();
  // The "any" object also counts as null, so code that tells the two apart has to ask IsAny first.
  // It has no type group, and reads still give typed defaults.
  EXPECT_TRUE(any->IsAny());
  EXPECT_TRUE(any->IsNull());
  EXPECT_EQ(any->GetTypeGroup(), nullptr);
  EXPECT_EQ(any->GetInt(kInt), -1);
}

TEST_F(ObjectTest, SetterModesDecideWriteNotifyAndModified) {
  const struct {
    int32_t mode;
    int32_t value;  // the stored value is 5
    bool written, notified;
  } cases[] = {
      {smAlways, 5, true, true},          {smAlways, 6, true, true},
      {smChanged, 5, false, false},       {smChanged, 6, true, true},
      {smChangedSilent, 5, false, false}, {smChangedSilent, 6, true, false},
  };
  for (const auto& c : cases) {
    // A new object per case, as the changed flag set by one case would hide the result of the
    // next.
    TQuenvalineObject* object = db.Create(0);
    // Goes through the value pointer past the setter, so it sets no flag and calls no observer.
    ValueAsInt(object->GetValue(kInt, ftInt)) = 5;  // stored without a write
    TRecorder recorder;
    object->AddEventHandler(&recorder, false);
    db.modified = false;
    // The result is true even if an equal value was skipped: it says that the field accepted the
    // value, not that anything was written.
    EXPECT_TRUE(object->SetInt(kInt, c.value, c.mode));
    const std::string label = "mode " + std::to_string(c.mode) + " value " + std::to_string(c.value);
    EXPECT_EQ(object->GetInt(kInt), c.value) << label;
    EXPECT_EQ(db.modified, c.written) << label;
    EXPECT_EQ((object->GetFlags() & TQuenvalineObject::kChanged) != 0, c.written) << label;
    // Has to stop the test on failure, because the next check reads the first call.
    ASSERT_EQ(recorder.calls.size(), c.notified ? 1u : 0u) << label;
    if (c.notified) {
      EXPECT_EQ(recorder.calls[0], std::make_pair(int{kInt}, static_cast<TQuenvalineObject*>(nullptr)));
    }
    // The recorder ends with this round while the object lives on in the database, so it must not
    // stay registered.
    object->RemoveEventHandler(&recorder);
  }
}

TEST_F(ObjectTest, TypesMustMatchExceptStringsAndPaths) {
  const TCharString path("x/y");
  // Strings and paths share one raw form, so either type may be written to a field of the other.
  EXPECT_TRUE(a->SetField(kPath, &path, ftString, smAlways));
  EXPECT_STREQ(a->GetStringRaw(kPath).CStr(), "x/y");
  const TCharString text("t");
  EXPECT_TRUE(a->SetField(kString, &text, ftPath, smAlways));
  EXPECT_EQ(a->GetString(kString), L"t");

  a->SetFloat(kFloat, 1.5f, smAlways);
  db.modified = false;
  const int32_t seven = 7;
  // A number is not converted: an int for a float field is refused, and both the value and the
  // modified state stay as they were.
  EXPECT_FALSE(a->SetField(kFloat, &seven, ftInt, smAlways));
  EXPECT_EQ(a->GetFloat(kFloat), 1.5f);
  EXPECT_FALSE(db.modified);

  testsupport::TLogCapture log;
  EXPECT_FALSE(a->SetInt(999, 1, smAlways));  // unknown: logged by the group
  EXPECT_EQ(log.Lines().size(), 1u);
  // A read asking for another type logs the field's name and yields the typed default.
  EXPECT_EQ(a->GetValue(kInt, ftFloat), nullptr);
  ASSERT_EQ(log.Lines().size(), 2u);
  // The line before this one came from the unknown id 999, so the failed read must be the second.
  EXPECT_NE(log.Lines()[1].find("TDataGroup::GetValue: Cannot find field in object: "), std::string::npos);
}

TEST_F(ObjectTest, ValueFloatAndValueIntMirrorEachOther) {
  const struct {
    float written;
    int32_t mirrored;
  } floats[] = {{2.9f, 2}, {-2.9f, -2}, {0.5f, 0}};
  for (const auto& c : floats) {
    // The int partner takes the float cut off toward zero, not rounded down: 2.9 gives 2 and -2.9
    // gives -2.
    a->SetFloat(fValueFloat, c.written, smAlways);
    EXPECT_EQ(a->GetInt(fValueInt), c.mirrored) << c.written;
  }
  a->SetInt(fValueInt, 7, smAlways);
  EXPECT_EQ(a->GetFloat(fValueFloat), 7.0f);

  // Out of step: an unchanged float in mode 1 still writes its partner, silently.
  a->SetFloat(fValueFloat, 3.5f, smAlways);
  // Puts the pair out of step behind the setters' back: 3.5 calls for 3, but the partner now holds
  // 9.
  ValueAsInt(a->GetValue(fValueInt, ftInt)) = 9;
  TRecorder recorder;
  a->AddEventHandler(&recorder, false);
  db.modified = false;
  // The float itself is unchanged, so no observer is called. The partner still goes from 9 to 3,
  // and that write marks the database modified.
  EXPECT_TRUE(a->SetFloat(fValueFloat, 3.5f, smChanged));
  EXPECT_EQ(a->GetInt(fValueInt), 3);
  EXPECT_TRUE(recorder.calls.empty());
  EXPECT_TRUE(db.modified);
  // In step, the same write changes nothing and leaves the database unmodified.
  db.modified = false;
  EXPECT_TRUE(a->SetFloat(fValueFloat, 3.5f, smChanged));
  EXPECT_FALSE(db.modified);
  // A group without the partner fields writes the one field only.
  TQuenvalineObject* other = db.Create(1);
  EXPECT_FALSE(other->SetFloat(fValueFloat, 1.0f, smAlways));
}

TEST_F(ObjectTest, NamesAndNamePaths) {
  db.modified = false;
  // Setting the current name returns false and leaves flag, modified state and rename count alone.
  // This differs from SetInt, which returns true for an equal value.
  EXPECT_FALSE(a->SetName(TCharString("Unnamed")));
  EXPECT_FALSE(db.modified);
  EXPECT_EQ(a->GetFlags() & TQuenvalineObject::kChanged, 0);
  EXPECT_EQ(db.renames, 0);
  EXPECT_TRUE(a->SetName(TCharString("Hall")));
  EXPECT_TRUE(db.modified);
  EXPECT_EQ(db.renames, 1);
  EXPECT_EQ(a->GetFlags() & TQuenvalineObject::kChanged, TQuenvalineObject::kChanged);

  // Named so that its absence from the paths below means something: the game object is left out
  // even when the depth would reach it.
  db.Game()->SetName(TCharString("Game"));
  TQuenvalineObject* scene = db.Create(0, db.Game(), kChildren);
  TQuenvalineObject* item = db.Create(0, scene, kChildren);
  scene->SetName(TCharString("Scene"));
  item->SetName(TCharString("Item"));
  // The number limits how many parents are put in front: 5 and 1 both give one, as there is just
  // the scene, and 0 gives the object's own name.
  EXPECT_EQ(item->GetNamePath(5), L"Scene: Item");
  EXPECT_EQ(item->GetNamePath(1), L"Scene: Item");
  EXPECT_EQ(item->GetNamePath(0), L"Item");
  EXPECT_EQ(item->GetParent(), scene);
  EXPECT_EQ(item->GetDisplayName(), L"Item");
  // Set on the group, so it applies to each object of table 0, the scene as well as the item.
  db.Group(0).SetNameCallback([](TQuenvalineObject* o) -> TString { return TString(L"#") + o->GetName().ToWide(); });
  EXPECT_EQ(item->GetDisplayName(), L"#Item");
  // Two names held at once stay apart.
  const TString& first = item->GetDisplayName();
  const TString& second = scene->GetDisplayName();
  EXPECT_EQ(first, L"#Item");
  EXPECT_EQ(second, L"#Scene");
  db.Group(0).SetNameCallback(nullptr);
}

TEST_F(ObjectTest, StampKeepsTwentyFourSignedBits) {
  const struct {
    // Only the low 24 bits are kept, and bit 23 is the sign: 0x800000 reads back as -0x800000, and
    // 0x1000005 loses bit 24 and reads as 5.
    int32_t set, read;
  } cases[] = {{5, 5}, {-1, -1}, {0x7FFFFF, 0x7FFFFF}, {0x800000, -0x800000}, {0x1000005, 5}};
  for (const auto& c : cases) {
    a->SetStamp(c.set);
    EXPECT_EQ(a->GetStamp(), c.read) << c.set;
  }
  // Takes the stamp from the database's revision, which is 7 in the fixture.
  a->StampWithRevision();
  EXPECT_EQ(a->GetStamp(), 7);
}

TEST_F(ObjectTest, CopyFieldsFromRefusesAnotherGroup) {
  TQuenvalineObject* other = db.Create(1);
  other->SetInt(kInt, 4, smAlways);
  other->SetName(TCharString("Other"));
  a->SetInt(kInt, 1, smAlways);
  // The two objects belong to different type groups. The refusal has to come before the first
  // field or the name is copied, so nothing is left half done.
  EXPECT_FALSE(a->CopyFieldsFrom(*other, true, nullptr));
  EXPECT_EQ(a->GetInt(kInt), 1);
  EXPECT_STREQ(a->GetName().CStr(), "Unnamed");
}

TEST_F(ObjectTest, CopiesKeepBackLinksAndOwnedChildren) {
  TQuenvalineObject* target = db.Create(0);
  TQuenvalineObject* child = db.Create(0, a, kChildren);
  TQuenvalineObject* kept = db.Create(0, target, kChildren);
  a->SetName(TCharString("Source"));
  a->SetInt(kInt, 11, smAlways);
  a->SetStringRaw(kString, TCharString("text"), smAlways);
  a->SetIntList(kIntList, {1, 2, 3}, smAlways);
  // Also records a back link from a to target, the first of the two expected further down.
  a->SetLink(kLink, target->GetKey(), false);

  TQuenvalineObject* copy = db.Create(0);
  copy->SetName(TCharString("Copy"));
  // With false the copy keeps its own name, and a null filter means all fields apart from the
  // parent links.
  copy->CopyFrom(*a, false, nullptr);
  EXPECT_STREQ(copy->GetName().CStr(), "Copy");
  EXPECT_EQ(copy->GetInt(kInt), 11);
  EXPECT_EQ(copy->GetString(kString), L"text");
  EXPECT_EQ(copy->GetListCount(kIntList), 3);
  EXPECT_EQ(copy->GetLink(kLink), target);
  EXPECT_EQ(copy->GetListCount(kChildren), 0);  // parent links are not copied
  // The copied link has its own record, or deleting the target would leave the copy's link in
  // place. The children links made above add no records to this list.
  const std::vector<TBackLink> expected = {{a->GetKey(), target->GetKey(), kLink},
                                           {copy->GetKey(), target->GetKey(), kLink}};
  EXPECT_EQ(db.backLinks, expected);

  // Without parent links, the target's own children stay where they are.
  target->CopyFieldsFrom(*a, false, nullptr);
  EXPECT_STREQ(target->GetName().CStr(), "Source");
  EXPECT_TRUE(target->HasLinkTo(kChildren, *kept));
  EXPECT_FALSE(target->HasLinkTo(kChildren, *child));
  // A filter limits the copy to its fields; takeName renames.
  TQuenvalineObject* partial = db.Create(0);
  const std::vector<int32_t> only = {kString};
  // The filter names only kString, so the int stays at -1. The name does not go through the filter
  // and follows the flag alone.
  partial->CopyFrom(*a, true, &only);
  EXPECT_EQ(partial->GetInt(kInt), -1);
  EXPECT_EQ(partial->GetString(kString), L"text");
  EXPECT_STREQ(partial->GetName().CStr(), "Source");
}

TEST_F(ObjectTest, ObserversAreCalledInOrderOncePerChange) {
  std::vector<std::string> log;
  TRecorder first(&log, "a"), second(&log, "b");
  a->AddEventHandler(&first, false);
  a->AddEventHandler(&second, false);
  a->AddEventHandler(&first, false);  // moves to the end
  a->SetInt(kInt, 3, smAlways);
  // Adding first again moved it behind second without registering it twice, so each is called once
  // and b comes first.
  EXPECT_EQ(log, (std::vector<std::string>{"b100", "a100"}));
  a->RemoveEventHandler(&second);
  a->SetBool(kBool, true, smAlways);
  // After the removal only a is called; 104 is the bool field.
  EXPECT_EQ(log, (std::vector<std::string>{"b100", "a100", "a104"}));
}

// Observers that change the object's observers while they are called: the change holds from the
// next observer on, and an object left without observers calls no more.
TEST_F(ObjectTest, ObserversMayChangeTheObserversWhileCalled) {
  struct TActing : TEventHandlerInterface {
    std::function<void()> act;
    int calls = 0;
    void OnFieldChanged(int, TQuenvalineObject*) override {
      ++calls;
      if (act) act();
    }
  };
  // Sized once and not changed afterwards, because the object keeps pointers to the elements.
  // Adding all eight makes the observer list grow from 3 to 11 while it is being walked.
  std::vector<TActing> added(8);
  TActing adder, dropper, after;
  adder.act = [&] {
    for (TActing& observer : added) a->AddEventHandler(&observer, false);
    adder.act = nullptr;
  };
  // ResetFields drops all observers, including the one that is being called at that moment.
  dropper.act = [&] { a->ResetFields(); };
  a->AddEventHandler(&adder, false);
  a->AddEventHandler(&dropper, false);
  a->AddEventHandler(&after, false);
  // The adder runs first and appends the eight, then the dropper empties the list. Neither after
  // nor the new ones are reached.
  a->SetInt(kInt, 3, smAlways);
  EXPECT_EQ(adder.calls, 1);
  EXPECT_EQ(dropper.calls, 1);
  EXPECT_EQ(after.calls, 0);
  EXPECT_EQ(added[0].calls, 0);
  // Nobody is registered any more, so the adder's count stays at 1.
  a->SetInt(kInt, 4, smAlways);
  EXPECT_EQ(adder.calls, 1);
  // Being dropped is not final: the same observer can be added again and is called as usual.
  a->AddEventHandler(&after, false);
  a->SetInt(kInt, 5, smAlways);
  EXPECT_EQ(after.calls, 1);
}

TEST_F(ObjectTest, ScriptedObserversHoldOneReferenceEach) {
  ScriptCounts counts;
  TRecorder scripted, plain;
  a->AddEventHandler(&scripted, true);
  // Adding it again replaces the entry. If the old reference went first and were the last one, the
  // observer could be destroyed just before it is registered anew.
  a->AddEventHandler(&scripted, true);  // the new reference first, then the old one goes
  EXPECT_EQ(counts.increfs, 2);
  EXPECT_EQ(counts.derefs, 1);
  a->AddEventHandler(&plain, false);
  a->RemoveEventHandler(&plain);
  // Adding and removing a plain observer leaves the script counts alone.
  EXPECT_EQ(counts.derefs, 1);

  a->SetInt(kInt, 4, smAlways);
  ASSERT_EQ(scripted.calls.size(), 1u);
  EXPECT_EQ(scripted.calls[0].second, a);  // scripted observers get the changed object

  a->ResetFields();
  // Now equal to the two increfs, so the reset gave up the one reference still held.
  EXPECT_EQ(counts.derefs, 2);
  a->SetInt(kInt, 5, smAlways);
  EXPECT_EQ(scripted.calls.size(), 1u);  // no longer observed

  // An object that dies with scripted observers gives their references up once.
  TQuenvalineObject* b = db.Create(0);
  b->AddEventHandler(&scripted, true);
  // Taking b's observer was the third incref, and deleting the object must match it with exactly
  // one deref.
  TQelObjRef(b).DeleteObject();
  EXPECT_EQ(counts.derefs, 3);
}

TEST_F(ObjectTest, LuaReferencesAreDroppedThroughTheInstalledHooks) {
  gLuaCalls.clear();
  struct : TLuaObjectHooks {
    void UnrefObject(const TObjectKey& k, int32_t ref) override { gLuaCalls.push_back("unref " + KeyText(k, ref)); }
    void ReleaseRefs(const TObjectKey& k, int32_t index) override {
      gLuaCalls.push_back("release " + KeyText(k, index));
    }
  } hooks;
  gLuaObjectHooks.Install(&hooks);
  TQuenvalineObject* b = db.Create(0);
  // Gives b, with key (1, 0), a link to a in a list, so that deleting a also has to change b.
  b->SetLink(kLinks, a->GetKey(), false);
  a->SetLuaRef(12);
  // Two things happen in order: b's list loses its link and releases its references, and then a's
  // own reference 12 is dropped.
  TQelObjRef(a).DeleteObject();
  // Keeps a handle, so that b can be deleted after the hooks are gone.
  TQelObjRef kept(b);
  b->SetLuaRef(13);
  // Has to happen before the test ends in any case, as the hooks are a local object. Reference 13
  // therefore never shows up in the log.
  gLuaObjectHooks.Install(nullptr);
  kept.DeleteObject();  // without hooks nothing is called
  EXPECT_EQ(gLuaCalls, (std::vector<std::string>{"release 1,0 107", "unref 0,0 12"}));
}

TEST_F(ObjectTest, ResetFieldsGivesResetValuesAndTheDefaultName) {
  a->SetName(TCharString("Named"));
  a->SetInt(kInt, 9, smAlways);
  a->SetPoint(kPoint, TPoint(3, 4), smAlways);
  a->SetIntList(kIntList, {1}, smAlways);
  // The default name is shared by all objects. A different one shows that the reset reads it anew,
  // and it is put back before the checks so that later tests see "Unnamed".
  SetDefaultObjectName(TCharString("Fresh"));
  EXPECT_TRUE(a->ResetFields());
  SetDefaultObjectName(TCharString("Unnamed"));
  EXPECT_STREQ(a->GetName().CStr(), "Fresh");
  EXPECT_EQ(a->GetInt(kInt), -1);
  // A reset gives (-1, -1), while the newly created object in the write test below holds (0, 0):
  // reset values and start values are not the same for points.
  EXPECT_EQ(a->GetPoint(kPoint), TPoint(-1, -1));
  EXPECT_EQ(a->GetListCount(kIntList), 0);
}

TEST_F(ObjectTest, WriteGivesHeaderAttributesThenCompoundValues) {
  TTypeGroup group(41, 1, -1, -1);
  group.BeginFields(200, 200);
  group.AddField(TDataField(kInt, ftInt, -1, -1));
  group.AddField(TDataField(kPoint, ftPoint, -1, -1));
  group.SelectFields(false, false, false);
  // Made directly, with id 3 and order 2, and not through a table. No table owns it, so the test
  // must release it at the end.
  TQuenvalineObject* object = CreateQuenvalineObject(3, 2, 1, &db, &group);
  object->SetName(TCharString("N"));
  object->SetStamp(12);
  object->SetInt(kInt, 5, smAlways);
  TRecordingWriter writer;
  EXPECT_TRUE(object->Write(writer));
  // Name, id, order and stamp come first, then the int as an attribute. Attributes must all be out
  // before the children part opens, so the point follows as an element of its own.
  EXPECT_EQ(writer.calls, (std::vector<std::string>{"StartElement(41)", "TextAttribute(12,N)", "IntAttribute(13,3)",
                                                     "IntAttribute(14,2)", "IntAttribute(55,12)", "IntAttribute(100,5)",
                                                     "Close(children)", "PointElement(108,0,0)", "EndElement"}));
  ReleaseObject(object);
}

TEST_F(ObjectTest, HeapFieldsLiveWhileAnOlderVersionIsLoaded) {
  TTypeGroup group(41, 1, -1, -1);
  // The version being loaded is 150 and the current one 200. Fields limited to versions 100 to 160
  // are thus needed for this load, though the current form no longer has them.
  group.BeginFields(150, 200);
  group.AddField(TDataField(kInt, ftInt, -1, -1));
  group.AddField(TDataField(kBool, ftBool, 100, 160));    // older versions only: heap
  group.AddField(TDataField(kString, ftString, 100, 160));
  TQuenvalineObject* object = CreateQuenvalineObject(3, 2, 1, &db, &group);
  EXPECT_TRUE(object->SetStringRaw(kString, TCharString("old"), smAlways));
  EXPECT_EQ(object->GetString(kString), L"old");
  // Ends the life of the two old fields together with their values; the normal field kInt is not
  // affected.
  object->FreeHeapFields();
  testsupport::TLogCapture log;
  EXPECT_EQ(object->GetValue(kString, ftString), nullptr);
  EXPECT_NE(log.Bytes().find("TDataGroup::GetValue: empty field"), std::string::npos);
  // With the storage gone, a write is refused just as the read above gives null.
  EXPECT_FALSE(object->SetStringRaw(kString, TCharString("x"), smAlways));
  object->AllocateHeapFields();
  // New storage starts with the empty start value; the freed "old" does not come back.
  EXPECT_EQ(object->GetString(kString), L"");
  // The heap fields count toward the size, so it exceeds that of the bare object.
  EXPECT_GT(object->GetMemorySize(), static_cast<int64_t>(sizeof(TQuenvalineObject)));
  ReleaseObject(object);
}

}  // namespace
}  // namespace datatest
