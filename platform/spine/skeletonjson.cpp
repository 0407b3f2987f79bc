// The skeleton file's setup part: bones, slots, skins and their attachments.
#include "platform/spine/skeletonjson.h"

#include <rapidjson/error/en.h>

#include <cstdint>
#include <initializer_list>

#include "platform/spine/atlas.h"
#include "platform/spine/jsonread.h"

namespace spine {

namespace {

// Attachments cut from the regions of an atlas, found by their path.
class AtlasAttachmentLoader : public AttachmentLoader {
public:
  // Keeps a reference only: the atlas must outlive the loader, and also the attachments, whose
  // renderer objects point at its regions.
  explicit AtlasAttachmentLoader(Atlas& atlas) : atlas_(atlas) {}

  // Unlike a loader that may return null to leave an attachment out, this one throws ReadError
  // when the atlas lacks the region, which ends the whole load.
  std::unique_ptr<RegionAttachment> newRegionAttachment(Skin&, const std::string& name,
                                                        const std::string& path) override {
    const AtlasRegion& region = find(name, path, "region");
    auto attachment = std::make_unique<RegionAttachment>(name);
    attachment->setRendererObject(const_cast<AtlasRegion*>(&region));
    attachment->setUVs(region.u, region.v, region.u2, region.v2, region.rotate);
    // Passing on the region's original size keeps readRegion from replacing this placement: it
    // does so only when both original sizes are 0.
    attachment->region = regionOf(region);
    return attachment;
  }

  // Only notes where the region lies in the atlas. The mesh's own uvs are not read yet at this
  // point; readMesh fills them in and then calls updateUVs to combine the two.
  std::unique_ptr<MeshAttachment> newMeshAttachment(Skin&, const std::string& name,
                                                    const std::string& path) override {
    const AtlasRegion& region = find(name, path, "mesh");
    auto attachment = std::make_unique<MeshAttachment>(name);
    attachment->setRendererObject(const_cast<AtlasRegion*>(&region));
    attachment->regionU = region.u;
    attachment->regionV = region.v;
    attachment->regionU2 = region.u2;
    attachment->regionV2 = region.v2;
    attachment->regionRotate = region.rotate;
    attachment->region = regionOf(region);
    return attachment;
  }

private:
  // Returns a reference, so callers need no null check. The kind and name serve only the error
  // text.
  const AtlasRegion& find(const std::string& name, const std::string& path, const char* kind) const {
    const AtlasRegion* region = atlas_.findRegion(path);
    if (!region) throw ReadError("Region not found in atlas: " + path + " (" + kind + " attachment: " + name + ")");
    return *region;
  }

  // The values must stay in this order, offset, packed size, original size, since the aggregate is
  // filled by position.
  static AttachmentRegion regionOf(const AtlasRegion& region) {
    return {float(region.offsetX), float(region.offsetY), float(region.width), float(region.height),
            float(region.originalWidth), float(region.originalHeight)};
  }

  Atlas& atlas_;
};

// A bone without the member gets the normal mode. An unknown word fails the load instead of
// falling back to it, as the bone would otherwise be posed wrongly without notice.
TransformMode ReadTransformMode(const JsonValue& bone) {
  const std::string mode = ReadString(bone, "transform", "normal");
  static const std::pair<const char*, TransformMode> kModes[] = {
      {"normal", TransformMode::Normal},
      {"onlyTranslation", TransformMode::OnlyTranslation},
      {"noRotationOrReflection", TransformMode::NoRotationOrReflection},
      {"noScale", TransformMode::NoScale},
      {"noScaleOrReflection", TransformMode::NoScaleOrReflection},
  };
  for (const auto& [name, value] : kModes)
    if (mode == name) return value;
  throw ReadError("Unknown transform mode: " + mode);
}

// Later entries refer to bones and slots by name, so an empty name is refused here rather than
// stored as something nothing can refer to.
std::string RequiredName(const JsonValue& object, const char* what) {
  std::string name = ReadString(object, "name", "");
  if (name.empty()) throw ReadError(std::string(what) + " without a name");
  return name;
}

// Fills the skeleton data in one pass over the parsed document. Each entry is built apart and
// added once it is complete, and problems are thrown as ReadError. A throw leaves the data partly
// filled, so the caller has to discard it.
class SetupReader {
public:
  SetupReader(SkeletonData& data, AttachmentLoader& loader, float scale)
      : data_(data), loader_(loader), scale_(scale) {}

  // The order of the sections matters, as names are resolved to pointers at once. Bones come
  // first, because slots, constraints and mesh weights refer to them; slots come before path
  // constraints, which target a slot, and before skins, which are keyed by slot.
  void read(const JsonValue& root) {
    // Spine 4 keys rotations and curves in other members: refused rather than misread.
    if (const JsonValue* skeleton = ReadObject(root, "skeleton")) {
      const std::string version = ReadString(*skeleton, "spine", "");
      // Looks at the first character only: "3.8.99" passes, "4.0.12" is refused. A file that
      // states no version is accepted.
      if (!version.empty() && version[0] >= '4' && version[0] <= '9') throw ReadError("Unsupported skeleton version: " + version);
    }
    if (const JsonValue* bones = ReadArray(root, "bones"))
      for (rapidjson::SizeType i = 0; i < bones->Size(); ++i) readBone(ObjectAt(*bones, i, "bones"));
    if (const JsonValue* slots = ReadArray(root, "slots"))
      for (rapidjson::SizeType i = 0; i < slots->Size(); ++i) readSlot(ObjectAt(*slots, i, "slots"));
    if (const JsonValue* ik = ReadArray(root, "ik"))
      for (rapidjson::SizeType i = 0; i < ik->Size(); ++i) readIk(ObjectAt(*ik, i, "ik"));
    if (const JsonValue* transform = ReadArray(root, "transform"))
      for (rapidjson::SizeType i = 0; i < transform->Size(); ++i) readTransform(ObjectAt(*transform, i, "transform"));
    if (const JsonValue* path = ReadArray(root, "path"))
      for (rapidjson::SizeType i = 0; i < path->Size(); ++i) readPath(ObjectAt(*path, i, "path"));
    // Fetched without asking for a type, because readSkins takes both an array and an object.
    if (const JsonValue* skins = FindMember(root, "skins")) readSkins(*skins);
    if (const JsonValue* events = ReadObject(root, "events"))
      for (const auto& event : events->GetObject()) readEvent(event.name.GetString(), event.value);
  }

private:
  void readBone(const JsonValue& json) {
    auto bone = std::make_unique<BoneData>();
    // Taken before the bone is added, so the index equals its place in the list. Mesh weights give
    // bones by this index.
    bone->index = int(data_.getBones().size());
    bone->name = RequiredName(json, "Bone");
    const std::string parent = ReadString(json, "parent", "");
    // Only bones read so far can be found, so a parent must stand before its children in the file,
    // and a bone cannot be its own parent. This keeps parents ahead of children in the list. A
    // bone that names no parent keeps a null one.
    if (!parent.empty() && !(bone->parent = data_.findBone(parent)))
      throw ReadError("Parent bone not found: " + parent);
    // Lengths and positions take the scale; angles, factors and shear do not. At scale 0.5 an x of
    // 100 becomes 50, while a rotation of 90 stays 90.
    bone->length = ReadFloat(json, "length", 0) * scale_;
    bone->x = ReadFloat(json, "x", 0) * scale_;
    bone->y = ReadFloat(json, "y", 0) * scale_;
    bone->rotation = ReadFloat(json, "rotation", 0);
    bone->scaleX = ReadFloat(json, "scaleX", 1);
    bone->scaleY = ReadFloat(json, "scaleY", 1);
    bone->shearX = ReadFloat(json, "shearX", 0);
    bone->shearY = ReadFloat(json, "shearY", 0);
    bone->transformMode = ReadTransformMode(json);
    // The pointers to bones held by children, slots and constraints survive the growth of this
    // list, because each BoneData has its own heap allocation.
    data_.getBones().push_back(std::move(bone));
  }

  // For references that must resolve: a missing bone ends the load, so constraints never hold a
  // null bone. The second argument names the kind of constraint in the message.
  const BoneData& findBone(const std::string& name, const char* what) const {
    const BoneData* bone = data_.findBone(name);
    if (!bone) throw ReadError(std::string(what) + " bone not found: " + name);
    return *bone;
  }

  // The name, order and constrained bones of a constraint.
  template <typename Constraint>
  void readConstrained(Constraint& constraint, const JsonValue& json, const char* what) {
    // A template, since the three constraint types share these members but no base class.
    constraint.name = RequiredName(json, what);
    const JsonValue* order = FindMember(json, "order");
    // Constraints without an order get 0. Equal orders are allowed; the skeleton then runs IK
    // before transform before path.
    constraint.order = order ? ReadIndex(*order, 0, INT32_MAX, "Constraint order") : 0;
    if (const JsonValue* bones = ReadArray(json, "bones"))
      for (const auto& bone : bones->GetArray()) {
        if (!bone.IsString()) throw ReadError(std::string("Not a string: ") + what + " bone");
        // Keeps the file's order, which readIk relies on when it takes the first bone as the
        // parent of the second.
        constraint.bones.push_back(&findBone(bone.GetString(), what));
      }
  }

  void readIk(const JsonValue& json) {
    auto ik = std::make_unique<IkConstraintData>();
    readConstrained(*ik, json, "IK constraint");
    ik->target = &findBone(ReadString(json, "target", ""), "IK constraint");
    // The count is checked before the next test looks at the second bone.
    if (ik->bones.empty() || ik->bones.size() > 2) throw ReadError("IK constraint needs one or two bones: " + ik->name);
    // Only a direct child is accepted; a grandchild is refused even though it lies below the first
    // bone.
    if (ik->bones.size() == 2 && ik->bones[1]->parent != ik->bones[0])
      throw ReadError("IK constraint's second bone is not the first one's child: " + ik->name);
    ik->mix = ReadFloat(json, "mix", 1);
    // The file's flag becomes a sign: true or absent gives 1, false gives -1.
    ik->bendDirection = ReadBool(json, "bendPositive", true) ? 1 : -1;
    ik->compress = ReadBool(json, "compress", false);
    ik->stretch = ReadBool(json, "stretch", false);
    ik->uniform = ReadBool(json, "uniform", false);
    // Appended in file order, whatever the constraint's order value, because animations find
    // constraints by their index in this list.
    data_.getIkConstraints().push_back(std::move(ik));
  }

  void readTransform(const JsonValue& json) {
    auto transform = std::make_unique<TransformConstraintData>();
    readConstrained(*transform, json, "Transform constraint");
    transform->target = &findBone(ReadString(json, "target", ""), "Transform constraint");
    transform->offsetRotation = ReadFloat(json, "rotation", 0);
    // Of the offsets only the translation is a length and takes the scale. The scale offsets
    // default to 0, not 1, as they are offsets rather than factors.
    transform->offsetX = ReadFloat(json, "x", 0) * scale_;
    transform->offsetY = ReadFloat(json, "y", 0) * scale_;
    transform->offsetScaleX = ReadFloat(json, "scaleX", 0);
    transform->offsetScaleY = ReadFloat(json, "scaleY", 0);
    transform->offsetShearY = ReadFloat(json, "shearY", 0);
    transform->rotateMix = ReadFloat(json, "rotateMix", 1);
    transform->translateMix = ReadFloat(json, "translateMix", 1);
    transform->scaleMix = ReadFloat(json, "scaleMix", 1);
    transform->shearMix = ReadFloat(json, "shearMix", 1);
    transform->local = ReadBool(json, "local", false);
    transform->relative = ReadBool(json, "relative", false);
    data_.getTransformConstraints().push_back(std::move(transform));
  }

  // Looks the member's text up among the given pairs. The first pair is also the default when the
  // member is absent, so the list must not be empty and its order matters. Callers spell out Mode,
  // which cannot be deduced from a nested braced list.
  template <typename Mode>
  static Mode ReadMode(const JsonValue& json, const char* member, std::initializer_list<std::pair<const char*, Mode>> modes) {
    const std::string name = ReadString(json, member, modes.begin()->first);
    for (const auto& [text, mode] : modes)
      if (name == text) return mode;
    throw ReadError(std::string("Unknown ") + member + ": " + name);
  }

  void readPath(const JsonValue& json) {
    using Data = PathConstraintData;
    auto path = std::make_unique<Data>();
    readConstrained(*path, json, "Path constraint");
    const std::string slot = ReadString(json, "target", "");
    // Unlike the other constraints, the target is a slot, since the path is the attachment that
    // slot shows.
    if (!(path->target = data_.findSlot(slot))) throw ReadError("Path constraint slot not found: " + slot);
    path->positionMode = ReadMode<Data::PositionMode>(json, "positionMode",
                                                      {{"percent", Data::PositionMode::Percent}, {"fixed", Data::PositionMode::Fixed}});
    path->spacingMode = ReadMode<Data::SpacingMode>(
        json, "spacingMode",
        {{"length", Data::SpacingMode::Length}, {"fixed", Data::SpacingMode::Fixed}, {"percent", Data::SpacingMode::Percent}});
    path->rotateMode = ReadMode<Data::RotateMode>(
        json, "rotateMode",
        {{"tangent", Data::RotateMode::Tangent}, {"chain", Data::RotateMode::Chain}, {"chainScale", Data::RotateMode::ChainScale}});
    path->offsetRotation = ReadFloat(json, "rotation", 0);
    path->position = ReadFloat(json, "position", 0);
    // A fixed position is a distance and takes the scale; a percentage is a fraction of the path
    // and must not. At scale 0.5 a fixed 200 becomes 100, while a percent position of 0.25 stays
    // 0.25. The mode therefore has to be read first.
    if (path->positionMode == Data::PositionMode::Fixed) path->position *= scale_;
    path->spacing = ReadFloat(json, "spacing", 0);
    // Both length and fixed spacing are distances; only percent is left unscaled.
    if (path->spacingMode != Data::SpacingMode::Percent) path->spacing *= scale_;
    path->rotateMix = ReadFloat(json, "rotateMix", 1);
    path->translateMix = ReadFloat(json, "translateMix", 1);
    data_.getPathConstraints().push_back(std::move(path));
  }

  // The name comes from the member's key in the events object, not from a member inside the event.
  void readEvent(const std::string& name, const JsonValue& json) {
    if (!json.IsObject()) throw ReadError("Not an object: event " + name);
    auto event = std::make_unique<EventData>();
    event->name = name;
    const JsonValue* intValue = FindMember(json, "int");
    // Uses the integer reader with the full int range, so negative values are allowed, and a large
    // value does not lose digits by way of a float.
    event->intValue = intValue ? ReadIndex(*intValue, INT32_MIN, INT32_MAX, "Event int") : 0;
    event->floatValue = ReadFloat(json, "float", 0);
    event->stringValue = ReadString(json, "string", "");
    event->audioPath = ReadString(json, "audio", "");
    event->volume = ReadFloat(json, "volume", 1);
    event->balance = ReadFloat(json, "balance", 0);
    data_.getEvents().push_back(std::move(event));
  }

  void readSlot(const JsonValue& json) {
    auto slot = std::make_unique<SlotData>();
    // The place in the list, as for bones. Skins store their attachments under this index.
    slot->index = int(data_.getSlots().size());
    slot->name = RequiredName(json, "Slot");
    const std::string bone = ReadString(json, "bone", "");
    if (!(slot->bone = data_.findBone(bone))) throw ReadError("Slot bone not found: " + bone);
    slot->color = ReadColor(json, "color", Color());
    // Kept as a name, because the skins are read later and the attachment it stands for depends on
    // the skin in use.
    slot->attachmentName = ReadString(json, "attachment", "");
    data_.getSlots().push_back(std::move(slot));
  }

  // An array of {"name", "attachments"} or, in files before 3.8, an object by skin name.
  void readSkins(const JsonValue& skins) {
    // Both layouts end in readSkin. In the array form a skin without attachments passes null and
    // is still added, empty, so it can be found by name.
    if (skins.IsArray()) {
      for (rapidjson::SizeType i = 0; i < skins.Size(); ++i) {
        const JsonValue& skin = ObjectAt(skins, i, "skins");
        const JsonValue* attachments = ReadObject(skin, "attachments");
        readSkin(RequiredName(skin, "Skin"), attachments);
      }
    } else if (skins.IsObject()) {
      for (const auto& skin : skins.GetObject()) {
        if (!skin.value.IsObject()) throw ReadError("Not an object: skin");
        readSkin(skin.name.GetString(), &skin.value);
      }
    } else {
      throw ReadError("Not an array: skins");
    }
  }

  // The slots are an object keyed by slot name, each holding an object keyed by attachment name.
  // Null means the skin has no attachments. Callers must make sure that anything else is an
  // object, as GetObject requires it.
  void readSkin(const std::string& name, const JsonValue* slots) {
    auto skin = std::make_unique<Skin>(name);
    if (slots) {
      for (const auto& slot : slots->GetObject()) {
        // The file names the slot, but the skin stores its index, so the name is resolved once
        // here.
        const SlotData* slotData = data_.findSlot(slot.name.GetString());
        if (!slotData) throw ReadError(std::string("Skin slot not found: ") + slot.name.GetString());
        if (!slot.value.IsObject()) throw ReadError("Not an object: skin slot");
        for (const auto& entry : slot.value.GetObject()) {
          if (!entry.value.IsObject()) throw ReadError("Not an object: attachment");
          const std::string key = entry.name.GetString();
          // Null means an attachment that is left out, not an error. The entry is stored under the
          // file's key, which slots and animations use, even when the attachment carries another
          // name of its own.
          if (auto attachment = readAttachment(*skin, key, entry.value))
            skin->setAttachment(slotData->index, key, std::move(attachment));
        }
      }
    }
    // Added only once it is filled, so an error above drops the whole skin.
    data_.addSkin(std::move(skin));
  }

  // The defaults build on each other: the name falls back to the key and the path to the name.
  // With key "head", name "heads/a" and no path, the atlas is searched for "heads/a"; with the key
  // alone, for "head".
  std::unique_ptr<Attachment> readAttachment(Skin& skin, const std::string& key, const JsonValue& json) {
    const std::string name = ReadString(json, "name", key);
    const std::string path = ReadString(json, "path", name);
    const std::string type = ReadString(json, "type", "region");
    if (type == "region") return readRegion(skin, name, path, json);
    if (type == "mesh") return readMesh(skin, name, path, json);
    if (type == "path") return readPathAttachment(name, json);
    // These types are recognised but not kept, so files that use them still load. An unlisted type
    // fails the load instead.
    if (type == "boundingbox" || type == "point" || type == "clipping") return nullptr;
    throw ReadError("Unsupported attachment type: " + type);
  }

  std::unique_ptr<Attachment> readRegion(Skin& skin, const std::string& name, const std::string& path,
                                         const JsonValue& json) {
    auto region = loader_.newRegionAttachment(skin, name, path);
    // A loader may decline an attachment by returning null; the skin then has no entry for it.
    if (!region) return nullptr;
    region->setPath(path);
    region->x = ReadFloat(json, "x", 0) * scale_;
    region->y = ReadFloat(json, "y", 0) * scale_;
    region->rotation = ReadFloat(json, "rotation", 0);
    region->scaleX = ReadFloat(json, "scaleX", 1);
    region->scaleY = ReadFloat(json, "scaleY", 1);
    // An absent size counts as 32 file units and is scaled like a given one, so scale 0.5 gives
    // 16.
    region->width = ReadFloat(json, "width", 32) * scale_;
    region->height = ReadFloat(json, "height", 32) * scale_;
    // Until the host places the picture, it fills the attachment.
    if (region->region.originalWidth == 0 && region->region.originalHeight == 0)
      region->region = {0, 0, region->width, region->height, region->width, region->height};
    // Called last, when position, size, rotation and placement are all set. Changing one of them
    // later needs another call.
    region->updateOffset();
    return region;
  }

  std::unique_ptr<Attachment> readMesh(Skin& skin, const std::string& name, const std::string& path,
                                       const JsonValue& json) {
    auto mesh = loader_.newMeshAttachment(skin, name, path);
    if (!mesh) return nullptr;
    mesh->setPath(path);
    // Factor 1: uvs are fractions of the picture, so the scale must not touch them.
    mesh->regionUVs = ReadFloats(json, "uvs", 1);
    const size_t vertexCount = mesh->regionUVs.size() / 2;
    // Uvs come in pairs, one per vertex. The limit of 65536 vertices keeps the highest index at
    // 65535, the largest that uint16_t triangles can hold.
    if (mesh->regionUVs.size() % 2 || vertexCount > 65536) throw ReadError("Bad mesh uvs: " + name);
    const std::vector<float> vertices = ReadFloats(json, "vertices", 1);
    // The count of numbers tells the two layouts apart. A plain mesh has x and y per vertex, as
    // many as its uvs: 4 vertices give 8 and 8. With one bone per vertex the weighted layout takes
    // 5 numbers each, here 20.
    if (vertices.size() == mesh->regionUVs.size()) {
      // The bone list stays empty for a plain mesh, as the positions are not bound to weighted
      // bones.
      for (float value : vertices) mesh->vertices.push_back(value * scale_);
    } else {
      readWeights(*mesh, vertices, vertexCount);
    }
    for (float index : ReadFloats(json, "triangles", 1)) {
      // Written as a negated range so that NaN fails too. The range is tested first, since
      // converting an out-of-range float to int is undefined; the second test refuses fractions
      // such as 1.5.
      if (!(index >= 0 && index < float(vertexCount)) || index != float(int(index)))
        throw ReadError("Mesh triangle index out of range: " + name);
      mesh->triangles.push_back(uint16_t(index));
    }
    if (mesh->triangles.size() % 3) throw ReadError("Mesh triangles not in threes: " + name);
    // Needs both the mesh's uvs and the region corners set by the loader, so it runs after both
    // are in place.
    mesh->updateUVs();
    return mesh;
  }

  // Made here without the loader, as a path has no picture.
  std::unique_ptr<Attachment> readPathAttachment(const std::string& name, const JsonValue& json) {
    auto path = std::make_unique<PathAttachment>(name);
    path->closed = ReadBool(json, "closed", false);
    path->constantSpeed = ReadBool(json, "constantSpeed", true);
    const JsonValue* count = FindMember(json, "vertexCount");
    // A path has no uvs to count, so the file states its vertices. The number decides below
    // whether the vertices are plain or weighted.
    path->vertexCount = size_t(count ? ReadIndex(*count, 0, 65536, "Path vertex count") : 0);
    const std::vector<float> vertices = ReadFloats(json, "vertices", 1);
    if (vertices.size() == path->vertexCount * 2) {
      for (float value : vertices) path->vertices.push_back(value * scale_);
    } else {
      readWeights(*path, vertices, path->vertexCount);
    }
    // Curve lengths are distances and take the same scale as the vertices; otherwise positions
    // along the path would not fit its shape.
    path->lengths = ReadFloats(json, "lengths", scale_);
    // One curve between each two points, and one back to the start when closed.
    const size_t points = path->vertexCount / 3;
    // Each point takes three vertices. With 9 vertices there are 3 points, so an open path needs 2
    // lengths and a closed one 3. Fewer than two points make no curve, so a missing vertex count
    // is refused here as well.
    if (path->vertexCount % 3 || points < 2 || path->lengths.size() != (path->closed ? points : points - 1))
      throw ReadError("Path vertices and lengths do not match: " + name);
    return path;
  }

  // Per vertex: a bone count, then per bone its index, x, y and weight.
  void readWeights(VertexAttachment& mesh, const std::vector<float>& vertices, size_t vertexCount) {
    // Splits the mixed list in two: bones receives each vertex's bone count followed by the bone
    // indices, and vertices receives x, y and weight per bone. Readers must walk both lists
    // together. All bones have been read by now, so their number bounds the indices.
    const int boneCount = int(data_.getBones().size());
    size_t at = 0;
    for (size_t vertex = 0; vertex < vertexCount; ++vertex) {
      // When the numbers run out, -1 stands in for the count and fails the next test.
      const float count = at < vertices.size() ? vertices[at++] : -1;
      // Checks that all of the vertex's bones fit in what is left, four numbers each, so the loop
      // below needs no bounds checks. With 9 numbers left a count of 2 needs 8 and passes; 3 needs
      // 12 and fails. A count of 0 is allowed.
      if (!(count >= 0 && count * 4 <= float(vertices.size() - at)) || count != float(int(count)))
        throw ReadError("Mesh weights run past their vertices: " + mesh.getName());
      mesh.bones.push_back(int(count));
      for (int n = int(count); n > 0; --n, at += 4) {
        const float bone = vertices[at];
        // The same guard as for triangles: NaN, out-of-range and fractional indices are refused
        // before the conversion.
        if (!(bone >= 0 && bone < float(boneCount)) || bone != float(int(bone)))
          throw ReadError("Mesh bone index out of range: " + mesh.getName());
        mesh.bones.push_back(int(bone));
        // Only x and y take the scale. At scale 0.5 the numbers 2, 0, 10, 4, 0.75, 1, -6, 4, 0.25
        // add 2, 0, 1 to the bones and 5, 2, 0.75, -3, 2, 0.25 to the vertices.
        mesh.vertices.insert(mesh.vertices.end(), {vertices[at + 1] * scale_, vertices[at + 2] * scale_, vertices[at + 3]});
      }
    }
    // Numbers left over mean that the vertex count and the list disagree, so the mesh is refused
    // rather than cut short.
    if (at != vertices.size()) throw ReadError("Mesh vertices do not match its uvs: " + mesh.getName());
  }

  SkeletonData& data_;
  AttachmentLoader& loader_;
  float scale_;
};

}  // namespace

// Makes and owns a loader for the atlas, which must not be null and must outlive this reader. The
// second initialiser reads ownLoader_, so that member has to be declared before loader_.
SkeletonJson::SkeletonJson(Atlas* atlas)
    : ownLoader_(std::make_unique<AtlasAttachmentLoader>(*atlas)), loader_(ownLoader_.get()) {}

// Borrows the caller's loader without owning it; it must stay alive for as long as skeletons are
// read.
SkeletonJson::SkeletonJson(AttachmentLoader* loader) : loader_(loader) {}

SkeletonJson::~SkeletonJson() = default;

// Returns null on failure, with the reason in error_, which is cleared at the start of each call.
// A null text is parsed as empty input and so reported as invalid JSON.
std::unique_ptr<SkeletonData> SkeletonJson::readSkeletonData(const char* json, size_t length) {
  error_.clear();
  rapidjson::Document document;
  // Iterative: deeply nested input must not exhaust the stack.
  document.Parse<rapidjson::kParseIterativeFlag>(json ? json : "", json ? length : 0);
  if (document.HasParseError()) {
    error_ = std::string("Invalid JSON: ") + rapidjson::GetParseError_En(document.GetParseError()) +
             " at offset " + std::to_string(document.GetErrorOffset());
    return nullptr;
  }
  // Checked before reading, because the member look-ups in SetupReader work on an object.
  if (!document.IsObject()) {
    error_ = "Skeleton file is not a JSON object";
    return nullptr;
  }
  auto data = std::make_unique<SkeletonData>();
  try {
    // The setup goes first, so that the animations are read against complete bones, slots, skins
    // and constraints.
    SetupReader(*data, *loader_, scale_).read(document);
    ReadAnimations(document, *data, scale_);
  } catch (const ReadError& error) {
    // Returning here destroys the partly filled data, so callers never see half a skeleton. Only
    // ReadError is turned into a message; other exceptions, such as a failed allocation, pass
    // through.
    error_ = error.what();
    return nullptr;
  }
  return data;
}

}  // namespace spine
