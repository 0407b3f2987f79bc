// The real game database filled in every table and every field, and a field-by-field
// comparison of two databases, for the loading and saving tests.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/fieldvalue.h"
#include "data/game/game_database.h"
#include "data/qelobjlist.h"

namespace gamedb {

/// The texts that XML must carry through escaped: a quote before an ampersand, markup, a line
/// break, a carriage return and tabs.
inline const char* kAwkwardText = "say \"&more\" <now>\n\tline\r\n\ttwo";

inline TSprite Sprite(int32_t seed) {
  TSprite s;
  s.GetPath().Assign(("gfx/s" + std::to_string(seed) + ".png").c_str());
  s.GetName().Assign(seed % 2 ? kAwkwardText : "walk");
  s.SetPosition(TPoint(seed, -seed));
  s.SetPause(static_cast<int16_t>(10 * seed));
  s.SetTransparency(1);  // the one mode whose colour both forms carry
  s.SetTransparentColor(0x123456 + seed);
  return s;
}

inline bool HoldsParentLink(const TQuenvalineObject& o, const TDataField& field) {
  void* value = o.GetFieldPtr(field);
  if (field.GetType() == ftLink) return ValueAsLink(value).IsParentLink();
  for (const TLink& link : ValueAsLinkList(value))
    if (link.IsParentLink()) return true;
  return false;
}

/// Gives the field a value unlike a new object's, chosen by seed. Links point at targets; links
/// that own objects (from the create callbacks) are left as they are.
inline void SetValue(TQuenvalineObject& o, const TDataField& field, int32_t seed, const TQelObjList& targets) {
  const int32_t id = field.GetId();
  const int32_t m = 2;  // silent
  switch (field.GetType()) {
    case ftBool: o.SetBool(id, seed % 2 == 1, m); break;
    case ftInt: o.SetInt(id, -1000 * seed - id, m); break;
    case ftString: o.SetStringRaw(id, TCharString(seed % 2 ? kAwkwardText : ""), m); break;
    case ftPath: o.SetStringRaw(id, TCharString(("sounds/p" + std::to_string(seed) + ".ogg").c_str()), m); break;
    case ftFloat: o.SetFloat(id, 0.25f * seed - 3.5f, m); break;
    case ftPoint: o.SetPoint(id, TPoint(7 * seed, -8), m); break;
    case ftRect: o.SetRect(id, TRect(seed, -2, 30, 40 + seed), m); break;
    case ftSprite: o.SetSprite(id, Sprite(seed), m); break;
    case ftRectList: o.SetRectList(id, {TRect(seed, 2, 3, 4), TRect(-1, -2, 30, 1)}, m); break;
    case ftSpriteList: o.SetSpriteList(id, {Sprite(seed), Sprite(seed + 1)}, m); break;
    case ftPointList: o.SetPointList(id, std::vector<TPoint>(1 + seed % 3, TPoint(seed, -seed)), m); break;
    case ftStringList: o.SetStringList(id, {TCharString(kAwkwardText), TCharString(), TCharString("x&y")}, m); break;
    case ftIntList: o.SetIntList(id, {seed, -seed, 0x7FFFFFFF, -2147483647 - 1}, m); break;
    case ftPathList: o.SetPathList(id, {TCharString("a/b.ogg"), TCharString(("c" + std::to_string(seed)).c_str())}, m); break;
    case ftFloatList: o.SetFloatList(id, {1.5f, -0.125f, 0.25f * seed}, m); break;
    case ftRecordList: o.SetRecordList(id, {{TCharString(kAwkwardText), TCharString("speech/1.ogg"), seed}}, m); break;
    case ftBoolList: {
      TBitVector bits;
      for (bool b : {true, false, seed % 2 == 0}) bits.PushBack(b);
      o.SetBoolList(id, bits, m);
      break;
    }
    case ftLink:
      if (!HoldsParentLink(o, field)) o.SetLink(id, targets.at(seed % targets.Count())->GetKey(), false);
      break;
    case ftLinkList:
      if (!HoldsParentLink(o, field)) {
        TQelObjList list;
        list.PushBack(targets.at(seed % targets.Count()));
        list.PushBack(targets.at((seed + 1) % targets.Count()));
        o.SetLinkList(id, list, false);
      }
      break;
    default: break;
  }
}

/// Every field of the object, or only those a savegame holds.
inline void FillObject(TQuenvalineObject& o, int32_t seed, const TQelObjList& targets, bool savegameOnly) {
  TTypeGroup& group = *o.GetTypeGroup();
  if (savegameOnly) group.SelectFields(true, false, true);
  std::vector<const TDataField*> fields;
  if (savegameOnly) {
    fields = group.GetSelectedFields();
  } else {
    for (const auto& field : group.GetFields()) fields.push_back(field.get());
  }
  for (const TDataField* field : fields) SetValue(o, *field, seed, targets);
}

inline std::vector<TQuenvalineObject*> Objects(TQuenvaline& db) {
  std::vector<TQuenvalineObject*> out;
  for (TTable* table : db.GetTablesInOrder()) {
    TQelObjList objects;
    table->GetObjects(objects, false);
    for (int32_t i = 0; i < objects.Count(); ++i) out.push_back(objects.at(i));
  }
  return out;
}

/// Two objects in each of the 44 tables (and what their create callbacks add), every field
/// of every object and of the game object set.
inline void Fill(TQuenvalineGame& db) {
  db.SetProjectType(3);
  db.SetRevision(58);
  for (TTable* table : db.GetTablesInOrder())
    for (int32_t i = 0; i < 2; ++i) {
      TQelObjRef o = db.CreateObject(table->GetId(), TQelObjRef(), -1, false);
      o.Get()->SetName(TCharString(i ? kAwkwardText : ("Object " + std::to_string(table->GetId())).c_str()));
    }
  TQelObjList targets;
  for (TQuenvalineObject* o : Objects(db)) targets.PushBack(o);
  FillObject(*db.GetGameObject(), 1, targets, false);
  db.GetGameObject()->SetStamp(0x12345);
  int32_t seed = 2;
  for (TQuenvalineObject* o : Objects(db)) {
    FillObject(*o, seed, targets, false);
    o->SetStamp(100 + seed++);
  }
  // What loading a project file does to each object, so that a load gives this back.
  db.GetGameTypeGroup()->RunSecondCallback(db.GetGameObject());
  for (TQuenvalineObject* o : Objects(db)) o->GetTypeGroup()->RunSecondCallback(o);
}

/// New values in every field a savegame holds, as play would change them.
inline void ChangeSavegameFields(TQuenvalineGame& db) {
  TQelObjList targets;
  for (TQuenvalineObject* o : Objects(db)) targets.PushBack(o);
  FillObject(*db.GetGameObject(), 5, targets, true);
  for (TQuenvalineObject* o : Objects(db)) FillObject(*o, 7, targets, true);
}

inline void ExpectSameFields(TQuenvalineObject& a, TQuenvalineObject& b, bool savegame, const std::string& what) {
  TTypeGroup& group = *a.GetTypeGroup();
  group.SelectFields(savegame, false, true);
  for (const TDataField* field : group.GetSelectedFields()) {
    const TDataField* other = b.GetTypeGroup()->FindField(field->GetId());
    ASSERT_NE(other, nullptr) << what << " field " << field->GetId();
    EXPECT_EQ(CompareFieldValues(field->GetType(), a.GetFieldPtr(*field), b.GetFieldPtr(*other)), 0)
        << what << " field " << field->GetId() << " of type " << field->GetType();
  }
}

/// b holds what a file of the side written from a holds: the game object's and every stored
/// table's objects with their headers (where the side keeps them), parents and field values.
inline void ExpectSameDatabase(TQuenvaline& a, TQuenvaline& b, bool savegame) {
  if (!savegame) {
    EXPECT_EQ(a.GetProjectType(), b.GetProjectType());
    EXPECT_EQ(a.GetRevision(), b.GetRevision());
  }
  EXPECT_EQ(a.GetGameObject()->GetStamp(), b.GetGameObject()->GetStamp());
  ExpectSameFields(*a.GetGameObject(), *b.GetGameObject(), savegame, "game");
  for (TTable* table : a.GetTablesInOrder()) {
    const std::string name = a.GetTablePluralName(table->GetId(), false);
    if (!table->GetTypeGroup()->IsStoredIn(savegame, a.GetDataVersion())) continue;
    if (!savegame) {
      EXPECT_EQ(table->GetVersionedId(), b.FindTable(table->GetId())->GetVersionedId()) << name;
    }
    TQelObjList objects;
    table->GetObjects(objects, false);
    int32_t written = 0;
    for (int32_t i = 0; i < objects.Count(); ++i) {
      TQuenvalineObject* x = objects.at(i);
      if (x->IsTemporary()) continue;
      ++written;
      const std::string what = name + " " + std::to_string(x->GetKey().objectId);
      TQuenvalineObject* y = b.FindObject(x->GetKey());
      ASSERT_NE(y, nullptr) << what;
      if (!savegame || table->IsSavegameOnly()) {
        EXPECT_EQ(x->GetName(), y->GetName()) << what;
        EXPECT_EQ(x->GetOrder(), y->GetOrder()) << what;
        EXPECT_EQ(x->GetStamp(), y->GetStamp()) << what;
      }
      EXPECT_EQ(x->GetParentKey(), y->GetParentKey()) << what;
      ExpectSameFields(*x, *y, savegame, what);
    }
    EXPECT_EQ(b.GetTableObjectCount(table->GetId()), written) << name;
  }
}

}  // namespace gamedb
