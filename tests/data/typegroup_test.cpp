// Type groups: storage layout per data version, field lookups by id and field selection.
#include "data/typegroup.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "data/fieldtype.h"
#include "data/fieldtypedispatch.h"
#include "data/xmlnames.h"
#include "tests/support/log_capture.h"

namespace {

constexpr int32_t kTable = 3;

class TypeGroupTest : public ::testing::Test {
protected:
  // Only the built-in names: a foreign id must not find a game field's name.
  TypeGroupTest() {
    XmlNames().Reset();
    RegisterBuiltinXMLNames();
  }
  /// A group of the current version 200 holding fields 100, 101, ... of the given types.
  void Build(std::initializer_list<int32_t> types) {
    group.BeginFields(200, 200);
    int32_t id = 100;
    for (int32_t type : types) group.AddField(TDataField(id++, type, -1, -1));
  }
  std::vector<int32_t> Offsets() const {
    std::vector<int32_t> offsets;
    for (const auto& field : group.GetFields()) offsets.push_back(field->GetOffset());
    return offsets;
  }
  std::vector<int32_t> SelectedIds() const {
    std::vector<int32_t> ids;
    for (const TDataField* field : group.GetSelectedFields()) ids.push_back(field->GetId());
    return ids;
  }

  TTypeGroup group{41, kTable, skBoth, -1, -1, -1, -1};
};

TEST_F(TypeGroupTest, InlineLayoutPacksBoolsAndAlignsTheRest) {
  const struct {
    std::initializer_list<int32_t> types;
    std::vector<int32_t> offsets;
    int32_t inlineSize;
  } cases[] = {
      {{ftBool, ftBool, ftInt, ftBool, ftFloat}, {0, 1, 4, 8, 12}, 16},
      {{ftBool, ftString}, {0, 8}, 24},
      {{ftSprite, ftBool, ftBool, ftBool, ftBool, ftBool, ftInt}, {0, 80, 81, 82, 83, 84, 88}, 96},
      {{ftPoint, ftRect, ftLink, ftLinkList, ftBool, ftBoolList}, {0, 8, 24, 40, 64, 72}, 96},
      {{ftInt, ftBool, ftBool, ftBool, ftBool, ftBool, ftRecordList}, {0, 4, 5, 6, 7, 8, 16}, 40},
      {{ftInt, ftFloat, ftBool}, {0, 4, 8}, 12},
  };
  for (const auto& c : cases) {
    Build(c.types);
    EXPECT_EQ(Offsets(), c.offsets);
    EXPECT_EQ(group.GetInlineSize(), c.inlineSize);
    EXPECT_EQ(group.GetHeapSize(), 0);
    for (const auto& field : group.GetFields()) {
      EXPECT_FALSE(field->IsInHeap());
      EXPECT_TRUE(field->IsActive());
    }
  }
}

// Values are constructed at their offsets: each must suit its representation's alignment, in
// both blocks, after any run of bools.
TEST_F(TypeGroupTest, EveryOffsetSuitsItsValueAlignment) {
  const int32_t types[] = {ftBool, ftInt, ftString, ftPath, ftFloat, ftRectList, ftSpriteList,
                           ftPointList, ftStringList, ftIntList, ftPathList, ftFloatList, ftPoint,
                           ftRect, ftSprite, ftLink, ftLinkList, ftRecordList, ftBoolList};
  for (int32_t loaded : {200, 150}) {
    group.BeginFields(loaded, 200);
    int32_t id = 100;
    for (int32_t bools = 0; bools < 3; ++bools) {
      for (int32_t type : types) {
        for (int32_t i = 0; i < bools; ++i) group.AddField(TDataField(id++, ftBool, 140, -1));
        group.AddField(TDataField(id++, type, 140, -1));
        for (int32_t i = 0; i < bools; ++i) group.AddField(TDataField(id++, ftBool, 140, 160));
        group.AddField(TDataField(id++, type, 140, 160));  // heap when 150 is loaded
      }
    }
    size_t align = 1;
    for (const auto& field : group.GetFields()) {
      DispatchFieldType(field->GetType(), [&](auto tag) {
        using T = typename decltype(tag)::type;
        EXPECT_EQ(field->GetOffset() % alignof(T), 0u) << "type " << tag.code << " at " << field->GetOffset();
        align = std::max(align, alignof(T));
      });
    }
    EXPECT_EQ(group.GetInlineSize() % align, 0u);
    EXPECT_EQ(group.GetHeapSize() % align, 0u);
    EXPECT_EQ(group.GetHeapSize() > 0, loaded == 150);
  }
}

// Objects start from the group's image of each block: it must give every field the value that
// building it alone gives, whatever the storage held before, also after the layout changed.
TEST_F(TypeGroupTest, BlockStartGivesEachFieldItsStartValue) {
  const int32_t types[] = {ftBool, ftInt, ftString, ftPath, ftFloat, ftRectList, ftSpriteList,
                           ftPointList, ftStringList, ftIntList, ftPathList, ftFloatList, ftPoint,
                           ftRect, ftSprite, ftLink, ftLinkList, ftRecordList, ftBoolList, 5, 19};
  for (int32_t loaded : {150, 200}) {
    group.BeginFields(loaded, 200);
    int32_t id = 100;
    for (int32_t type : types) {
      group.AddField(TDataField(id++, ftBool, 140, -1));
      group.AddField(TDataField(id++, type, 140, -1));
      group.AddField(TDataField(id++, type, 140, 160));  // heap when 150 is loaded
    }
    for (const bool heap : {false, true}) {
      const size_t size = static_cast<size_t>(heap ? group.GetHeapSize() : group.GetInlineSize());
      alignas(16) unsigned char built[4096], single[4096];
      ASSERT_LE(size, sizeof(built));
      std::fill(built, built + size, 0xAB);
      heap ? group.InitHeapBlock(built) : group.InitInlineBlock(built);
      for (const auto& field : group.GetFields()) {
        // Types without a value compare as different by definition.
        if (field->IsInHeap() != heap || !DispatchFieldType(field->GetType(), [](auto) {})) continue;
        InitFieldValue(field->GetType(), single + field->GetOffset());
        EXPECT_EQ(CompareFieldValues(field->GetType(), built + field->GetOffset(), single + field->GetOffset()), 0)
            << "type " << field->GetType() << " heap " << heap << " loaded " << loaded;
        DestroyFieldValue(field->GetType(), single + field->GetOffset(), TObjectKey(), nullptr);
        DestroyFieldValue(field->GetType(), built + field->GetOffset(), TObjectKey(), nullptr);
      }
    }
  }
}

TEST_F(TypeGroupTest, OlderLoadedVersionPutsRetiredFieldsInTheHeap) {
  group.BeginFields(150, 200);
  group.AddField(TDataField(100, ftInt, 140, 160));   // only older versions: heap
  group.AddField(TDataField(101, ftBool, 180, -1));   // newer than the loaded data: inline
  group.AddField(TDataField(102, ftInt, 100, 120));   // neither version: not added
  group.AddField(TDataField(103, ftBool, 100, 199));  // heap, packed after the int
  group.AddField(TDataField(104, ftFloat, 1, -1));    // both versions
  group.AddField(TDataField(105, ftInt, -1, 151));    // heap: from the first version on

  ASSERT_EQ(group.GetFields().size(), 5u);
  const TDataField* retired = group.FindField(100);
  ASSERT_NE(retired, nullptr);
  EXPECT_TRUE(retired->IsInHeap());
  EXPECT_TRUE(retired->IsActive());
  EXPECT_EQ(retired->GetOffset(), 0);

  const TDataField* newer = group.FindField(101);
  ASSERT_NE(newer, nullptr);
  EXPECT_FALSE(newer->IsInHeap());
  EXPECT_FALSE(newer->IsActive());
  EXPECT_EQ(newer->GetOffset(), 0);

  EXPECT_EQ(group.FindField(102), nullptr);
  EXPECT_EQ(group.FindSlot(102), nullptr);

  EXPECT_EQ(group.FindField(103)->GetOffset(), 4);
  EXPECT_TRUE(group.FindField(103)->IsInHeap());
  EXPECT_EQ(group.FindField(104)->GetOffset(), 4);
  EXPECT_TRUE(group.FindField(104)->IsActive());
  EXPECT_EQ(group.FindField(105)->GetOffset(), 8);  // the heap block aligns as the inline one
  EXPECT_EQ(group.GetInlineSize(), 8);
  EXPECT_EQ(group.GetHeapSize(), 12);
  // Slots mirror the descriptors; positions follow the field list, skipped fields leaving no gap.
  const TFieldSlot* slot = group.FindSlot(103);
  ASSERT_NE(slot, nullptr);
  EXPECT_EQ(slot->position, 2);
  EXPECT_EQ(slot->Type(), ftBool);
  EXPECT_EQ(slot->offset, 4);
  EXPECT_TRUE(slot->IsInHeap());
  EXPECT_EQ(group.FindSlot(104)->offset, 4);
  EXPECT_FALSE(group.FindSlot(104)->IsInHeap());
  // The fast path finds inline fields of their own type only.
  EXPECT_EQ(group.InlineOffset(104, ftFloat), 4);
  EXPECT_EQ(group.InlineOffset(104, ftInt), -1);
  EXPECT_EQ(group.InlineOffset(103, ftBool), -1);
  EXPECT_EQ(group.InlineOffset(102, ftInt), -1);
  EXPECT_EQ(group.InlineOffset(-1, ftInt), -1);
}

TEST_F(TypeGroupTest, StorageKindChoosesTheVersionRange) {
  const struct {
    TDataField field;
    std::vector<std::pair<int32_t, bool>> presentAt;
  } cases[] = {
      {TDataField(100, ftInt, skBoth, 142, 160, 144, 160, -2),
       {{143, false}, {144, true}, {159, true}, {160, false}}},
      {TDataField(100, ftInt, skBoth, 99, -1, 169, -1, -2), {{168, false}, {169, true}, {5000, true}}},
      {TDataField(100, ftInt, skBoth, 1, -1, -1, -1, -2), {{0, true}, {1, true}, {5000, true}}},
      {TDataField(100, ftInt, skBoth, 150, 160, 100, 170, -2), {{149, false}, {150, true}, {169, true}, {170, false}}},
      {TDataField(100, ftInt, skSavegame, 1, 2, 150, -1, -2), {{1, false}, {149, false}, {150, true}}},
      {TDataField(100, ftInt, skProject, 1, 2, 150, -1, -2), {{1, true}, {2, false}, {150, false}}},
  };
  for (const auto& c : cases) {
    for (const auto& [version, present] : c.presentAt) {
      group.BeginFields(version, version);
      group.AddField(c.field);
      EXPECT_EQ(group.FindField(100) != nullptr, present) << "version " << version;
    }
  }
}

TEST_F(TypeGroupTest, SelectionFollowsSideActivityLinksAndHeap) {
  group.BeginFields(150, 200);
  group.AddField(TDataField(100, ftInt, skProject, -1, -1, -1, -1, -2));
  group.AddField(TDataField(101, ftLink, skSavegame, -1, -1, -1, -1, 5));
  group.AddField(TDataField(102, ftLinkList, skBoth, -1, -1, -1, -1, 5));
  group.AddField(TDataField(103, ftInt, skBoth, 140, 160, 140, 160, -2));   // heap
  group.AddField(TDataField(104, ftBool, skBoth, 180, -1, 180, -1, -2));  // inactive

  group.SelectFields(false, false, false);
  EXPECT_EQ(SelectedIds(), (std::vector<int32_t>{100, 102, 103}));
  group.SelectFields(true, false, false);
  EXPECT_EQ(SelectedIds(), (std::vector<int32_t>{101, 102, 103}));
  group.SelectFields(true, true, false);
  EXPECT_EQ(SelectedIds(), (std::vector<int32_t>{101, 102}));
  group.SelectFields(false, false, true);
  EXPECT_EQ(SelectedIds(), (std::vector<int32_t>{100, 102}));

  TTypeGroup projectOnly(41, 4, skProject, -1, -1, -1, -1);
  projectOnly.BeginFields(200, 200);
  projectOnly.AddField(TDataField(110, ftInt, skBoth, -1, -1, -1, -1, -2));
  projectOnly.SelectFields(true, false, false);
  EXPECT_TRUE(projectOnly.GetSelectedFields().empty());
  projectOnly.SelectFields(false, false, false);
  EXPECT_EQ(projectOnly.GetSelectedFields().size(), 1u);
}

TEST_F(TypeGroupTest, ForeignAndUnknownIdsAreAbsent) {
  Build({ftInt, ftLink});
  TTypeGroup other(43, kTable + 1, -1, -1);
  other.BeginFields(200, 200);
  other.AddField(TDataField(200, ftFloat, -1, -1));

  testsupport::TLogCapture log;
  EXPECT_EQ(group.FindField(200), nullptr);
  for (int32_t id : {-1, 99, 102, 916, 1 << 30}) EXPECT_EQ(group.FindField(id), nullptr) << id;
  EXPECT_EQ(group.GetFieldType(200, false), -1);
  EXPECT_EQ(log.Bytes(), "");

  const TDataField& placeholder = group.GetField(200);
  EXPECT_EQ(placeholder.GetId(), -1);
  EXPECT_EQ(placeholder.GetType(), -1);
  EXPECT_EQ(placeholder.GetLinkTable(), -2);
  EXPECT_EQ(placeholder.GetOffset(), -1);
  EXPECT_FALSE(placeholder.IsInHeap());
  EXPECT_FALSE(placeholder.IsActive());
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_NE(log.Lines()[0].find("Tried to access invalid field. Field  (id: 200) does not exist "
                                "in table Structure (id: 41)."),
            std::string::npos)
      << log.Bytes();

  EXPECT_EQ(group.GetFieldType(5000, true), -1);
  EXPECT_EQ(log.Lines().size(), 2u);
  EXPECT_EQ(group.GetFieldType(101, true), ftLink);
  EXPECT_EQ(&group.GetField(100), group.FindField(100));
  EXPECT_EQ(log.Lines().size(), 2u);
}

TEST_F(TypeGroupTest, LinkTableOfAFieldOrMinusTwo) {
  group.BeginFields(200, 200);
  group.AddField(TDataField(100, ftLink, 7, -1, -1));
  group.AddField(TDataField(101, ftLinkList, -1, -1));
  EXPECT_EQ(group.GetLinkTable(100), 7);
  EXPECT_EQ(group.GetLinkTable(101), -2);
  EXPECT_EQ(group.GetLinkTable(102), -2);
}

TEST_F(TypeGroupTest, FieldIdsMustFitSixteenBits) {
  group.BeginFields(200, 200);
  testsupport::TLogCapture log;
  group.AddField(TDataField(-1, ftInt, -1, -1));
  group.AddField(TDataField(32768, ftInt, -1, -1));
  group.AddField(TDataField(32767, ftInt, -1, -1));
  EXPECT_EQ(group.GetFields().size(), 1u);
  EXPECT_EQ(group.GetInlineSize(), 4);
  EXPECT_NE(group.FindField(32767), nullptr);
  EXPECT_EQ(group.FindField(32768), nullptr);
  EXPECT_EQ(log.Lines().size(), 2u);
}

TEST_F(TypeGroupTest, BeginFieldsStartsAFreshLayout) {
  Build({ftInt, ftString});
  group.SelectFields(false, false, false);
  group.BeginFields(150, 200);
  EXPECT_TRUE(group.GetFields().empty());
  EXPECT_TRUE(group.GetSelectedFields().empty());
  EXPECT_EQ(group.GetInlineSize(), 0);
  EXPECT_EQ(group.FindField(101), nullptr);
  group.AddField(TDataField(100, ftInt, 140, 160));
  EXPECT_EQ(group.GetHeapSize(), 4);
}

int gCreateCalls = 0;

TEST_F(TypeGroupTest, CallbacksRunOnlyWhenSet) {
  group.RunCreateCallback(nullptr);
  group.RunSecondCallback(nullptr);
  TString name = L"kept";
  EXPECT_FALSE(group.GetDisplayName(nullptr, name));
  EXPECT_EQ(name, L"kept");

  group.SetCreateCallback([](TQuenvalineObject*) { ++gCreateCalls; });
  group.SetNameCallback([](TQuenvalineObject*) { return TString(L"Shown"); });
  group.RunCreateCallback(nullptr);
  group.RunSecondCallback(nullptr);
  EXPECT_EQ(gCreateCalls, 1);
  EXPECT_TRUE(group.GetDisplayName(nullptr, name));
  EXPECT_EQ(name, L"Shown");
}

}  // namespace
