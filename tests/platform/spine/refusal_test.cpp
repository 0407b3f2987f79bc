// Broken skeleton files and atlases are refused with a message and read nothing out of bounds.
#include <gtest/gtest.h>

#include <string>

#include "platform/spine/atlas.h"
#include "tests/platform/spine/spine_fixture.h"

namespace {

// Feeds broken skeleton JSON and atlas text to the readers and checks that they refuse it with the
// expected message. Skeleton wraps a fragment in an object that already has two good bones;
// MeshSkin and Animation build on it and add the slots, skin or animation their fragment has to
// sit in. The reader thus gets as far as the part a case is about. Both tables are run by a loop
// that compares the beginning of the message, so an expected text may stop before a detail such as
// an offset.
constexpr const char* kBones = R"("bones": [{"name": "root"}, {"name": "arm", "parent": "root"}])";

// The fragment follows a comma, so it must hold at least one key with its value; an empty one
// would leave a trailing comma and fail as malformed JSON instead.
std::string Skeleton(const std::string& rest) { return std::string("{") + kBones + ", " + rest + "}"; }

// The fragment is one whole attachment object, stored under the key "m" of slot "s". That key is
// the name at the end of messages such as "Bad mesh uvs: m". Attachments of other types, such as
// the path and the unknown one, go through here too.
std::string MeshSkin(const std::string& mesh) {
  return Skeleton(R"("slots": [{"name": "s", "bone": "arm"}], "skins": [{"name": "default", "attachments": {"s": {"m": )" +
                  mesh + "}}}]");
}

// Slot "s" has index 0 and "t" index 1. Being last, "t" cannot move by 1, as only positions 0 and
// 1 exist; and listing "t" before "s" breaks slot order. There are no skins here, so the deform
// case already fails at its skin.
std::string Animation(const std::string& timelines) {
  return Skeleton(R"("slots": [{"name": "s", "bone": "arm"}, {"name": "t", "bone": "root"}],
    "animations": {"a": )" + timelines + "}");
}

TEST(SpineRefusal, BrokenSkeletonsGiveTheirMessage) {
  struct Case {
    const char* what;
    // A std::string rather than a literal, since the helpers build most of these texts at run
    // time.
    std::string json;
    // The whole message or just its beginning.
    const char* error;
  };
  // 1 << 20 is 1,048,576 opening brackets with none closed. A parser that recursed once per
  // bracket without a limit would exhaust the call stack here.
  const std::string nested(1 << 20, '[');
  // The first offset counts from 0: the opening bracket of the array is at 10, the root bone fills
  // 11 to 26, the comma is at 27 and the unexpected closing bracket at 28. In a weighted mesh each
  // vertex is a bone count followed by bone, x, y and weight for each bone. So [3, 0, 1, 1, 1]
  // promises twelve numbers and has four, and [1, 1, 1, 1, 1, 9] has one left after its only
  // vertex.
  const Case cases[] = {
      {"malformed JSON", R"({"bones": [{"name": "root"},]})", "Invalid JSON: Invalid value. at offset 28"},
      {"no object", "[1, 2]", "Skeleton file is not a JSON object"},
      {"Spine 4", R"({"skeleton": {"spine": "4.1.24"}, "bones": []})", "Unsupported skeleton version: 4.1.24"},
      {"1 MB of nested arrays", nested, "Invalid JSON: "},
      {"nested arrays as a bone", R"({"bones": [[[[[[]]]]]]})", "Not an object in bones"},
      {"missing parent", R"({"bones": [{"name": "root"}, {"name": "arm", "parent": "torso"}]})",
       "Parent bone not found: torso"},
      {"parent after its child", R"({"bones": [{"name": "arm", "parent": "root"}, {"name": "root"}]})",
       "Parent bone not found: root"},
      {"unnamed bone", R"({"bones": [{"x": 1}]})", "Bone without a name"},
      {"bad transform", R"({"bones": [{"name": "b", "transform": "sideways"}]})", "Unknown transform mode: sideways"},
      {"number as text", R"({"bones": [{"name": "b", "x": "1"}]})", "Not a number: x"},
      {"number beyond floats", R"({"bones": [{"name": "b", "y": 1e300}]})", "Number out of range: y"},
      {"slot on a missing bone", Skeleton(R"("slots": [{"name": "s", "bone": "leg"}])"), "Slot bone not found: leg"},
      {"bad colour", Skeleton(R"("slots": [{"name": "s", "bone": "arm", "color": "ff00zz00"}])"), "Bad colour: ff00zz00"},
      {"skin of a missing slot", Skeleton(R"("skins": {"default": {"nope": {}}})"), "Skin slot not found: nope"},
      {"triangle past the vertices",
       MeshSkin(R"({"type": "mesh", "uvs": [0, 0, 1, 0, 1, 1], "vertices": [0, 0, 1, 0, 1, 1], "triangles": [0, 1, 3]})"),
       "Mesh triangle index out of range: m"},
      {"negative triangle",
       MeshSkin(R"({"type": "mesh", "uvs": [0, 0, 1, 0, 1, 1], "vertices": [0, 0, 1, 0, 1, 1], "triangles": [0, -1, 2]})"),
       "Mesh triangle index out of range: m"},
      {"odd uvs", MeshSkin(R"({"type": "mesh", "uvs": [0, 0, 1], "vertices": [0, 0, 1]})"), "Bad mesh uvs: m"},
      {"weights past the vertices",
       MeshSkin(R"({"type": "mesh", "uvs": [0, 0], "vertices": [3, 0, 1, 1, 1], "triangles": []})"),
       "Mesh weights run past their vertices: m"},
      {"weight on a missing bone",
       MeshSkin(R"({"type": "mesh", "uvs": [0, 0], "vertices": [1, 7, 1, 1, 1], "triangles": []})"),
       "Mesh bone index out of range: m"},
      {"weights left over",
       MeshSkin(R"({"type": "mesh", "uvs": [0, 0], "vertices": [1, 1, 1, 1, 1, 9], "triangles": []})"),
       "Mesh vertices do not match its uvs: m"},
      {"unknown attachment", MeshSkin(R"({"type": "hologram"})"), "Unsupported attachment type: hologram"},
      {"curve with too few values",
       Animation(R"({"bones": {"arm": {"rotate": [{"time": 0, "curve": [0.2, 0.3, 0.4]}, {"time": 1}]}}})"),
       "Curve needs 4 values, has 3"},
      {"unknown curve", Animation(R"({"bones": {"arm": {"rotate": [{"curve": "wobbly"}]}}})"), "Unknown curve: wobbly"},
      {"falling key times", Animation(R"({"bones": {"arm": {"rotate": [{"time": 1}, {"time": 0.5}]}}})"),
       "Keyframe times must rise from 0"},
      {"timeline of a missing bone", Animation(R"({"bones": {"leg": {"rotate": []}}})"), "Bone not found: leg"},
      {"unknown bone timeline", Animation(R"({"bones": {"arm": {"wiggle": []}}})"),
       "Invalid timeline type for a bone: wiggle"},
      {"timeline of a missing slot", Animation(R"({"slots": {"u": {"color": []}}})"), "Slot not found: u"},
      {"deform of a missing mesh", Animation(R"({"deform": {"default": {"s": {"m": []}}}})"), "Skin not found: default"},
      {"draw order moving a slot off the end",
       Animation(R"({"drawOrder": [{"time": 0, "offsets": [{"slot": "t", "offset": 1}]}]})"),
       "Draw order offset out of range: t"},
      {"IK of a missing target", Skeleton(R"("ik": [{"name": "k", "bones": ["arm"], "target": "hand"}])"),
       "IK constraint bone not found: hand"},
      {"IK of three bones", Skeleton(R"("ik": [{"name": "k", "bones": ["root", "arm", "arm"], "target": "root"}])"),
       "IK constraint needs one or two bones: k"},
      {"IK of two unrelated bones", Skeleton(R"("ik": [{"name": "k", "bones": ["arm", "root"], "target": "root"}])"),
       "IK constraint's second bone is not the first one's child: k"},
      {"IK bend as a number", Skeleton(R"("ik": [{"name": "k", "bones": ["arm"], "target": "root", "bendPositive": 1}])"),
       "Not a boolean: bendPositive"},
      {"transform of a missing bone", Skeleton(R"("transform": [{"name": "t", "bones": ["leg"], "target": "root"}])"),
       "Transform constraint bone not found: leg"},
      {"path on a missing slot", Skeleton(R"("path": [{"name": "p", "bones": ["arm"], "target": "track"}])"),
       "Path constraint slot not found: track"},
      {"unknown path rotate mode",
       Skeleton(R"("slots": [{"name": "s", "bone": "arm"}], "path": [{"name": "p", "target": "s", "rotateMode": "spin"}])"),
       "Unknown rotateMode: spin"},
      {"path lengths that miss a curve",
       MeshSkin(R"({"type": "path", "vertexCount": 6, "vertices": [0, 0, 0, 0, 1, 0, 2, 0, 3, 0, 4, 0], "lengths": []})"),
       "Path vertices and lengths do not match: m"},
      {"timeline of a missing IK", Animation(R"({"ik": {"k": [{"mix": 0}]}})"), "IK constraint not found: k"},
      {"timeline of a missing transform", Animation(R"({"transform": {"t": [{}]}})"), "Transform constraint not found: t"},
      {"key of a missing event", Animation(R"({"events": [{"time": 1, "name": "step"}]})"), "Event not found: step"},
      {"draw order out of slot order",
       Animation(R"({"drawOrder": [{"offsets": [{"slot": "t", "offset": -1}, {"slot": "s", "offset": 1}]}]})"),
       "Draw order offsets out of slot order"},
  };
  // The checks are EXPECTs, so one failing case does not hide the ones after it.
  for (const Case& c : cases) {
    std::string error;
    EXPECT_EQ(spinetest::ReadSkeleton(c.json, &error), nullptr) << c.what;
    // rfind with position 0 can match only at the very start, so this is a "starts with" test that
    // does not search the whole text.
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.what << ": " << error;
  }
}

// Needs a skin and an animation in one file, so it calls Skeleton directly. Three unweighted
// vertices make 6 numbers; three values from offset 4 would fill 4, 5 and 6, one past the last
// index.
TEST(SpineRefusal, DeformPastTheMeshIsRefused) {
  const std::string json = Skeleton(R"("slots": [{"name": "s", "bone": "arm"}],
    "skins": [{"name": "default", "attachments": {"s": {"m": {"type": "mesh", "uvs": [0, 0, 1, 0, 1, 1],
      "vertices": [0, 0, 1, 0, 1, 1], "triangles": [0, 1, 2]}}}}],
    "animations": {"a": {"deform": {"default": {"s": {"m": [{"offset": 4, "vertices": [1, 2, 3]}]}}}}})");
  std::string error;
  EXPECT_EQ(spinetest::ReadSkeleton(json, &error), nullptr);
  // The whole message is compared here, not just its beginning.
  EXPECT_EQ(error, "Deform vertices run past the mesh");
}

TEST(SpineRefusal, BrokenAtlasesGiveTheirMessage) {
  const struct {
    const char* what;
    std::string text;
    const char* error;
  } cases[] = {
      {"line without a page", "size: 64,64\nfigure.png\n", "Atlas line without a page: size: 64,64 (atlas line 1)"},
      {"region before the page size", "\nfigure.png\narm\n  xy: 1, 1\n", "Atlas page without a size: figure.png (atlas line 3)"},
      {"bad number", "figure.png\nsize: 64,sixty\n", "Bad atlas value: size: 64,sixty (atlas line 2)"},
      {"too many numbers", "figure.png\nsize: 64,64\narm\nxy: 1,2,3\n", "Bad atlas value: xy: 1,2,3 (atlas line 4)"},
      {"odd rotation", "figure.png\nsize: 64,64\narm\nrotate: 45\n", "Unsupported region rotation: 45 (atlas line 4)"},
      {"negative size", "figure.png\nsize: 64,64\narm\nsize: -3, 4\n", "Negative region size: arm"},
      {"1 MB line without a page", "xy: " + std::string(1 << 20, '['), "Atlas line without a page: xy: [[["},
  };
  for (const auto& c : cases) {
    // The constructor does not signal a refusal by throwing; the object exists either way and
    // getError tells.
    const spine::Atlas atlas(c.text.data(), c.text.size(), "");
    EXPECT_EQ(atlas.getError().rfind(c.error, 0), 0u) << c.what << ": " << atlas.getError();
    EXPECT_TRUE(atlas.getPages().empty()) << c.what;
    EXPECT_TRUE(atlas.getRegions().empty()) << c.what;
  }
}

}  // namespace
