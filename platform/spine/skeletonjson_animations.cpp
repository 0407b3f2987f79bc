// The skeleton file's "animations": per animation its bone, slot, deform and draw-order
// timelines, each an array of keys {"time", values..., "curve"}.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/spine/animation.h"
#include "platform/spine/jsonread.h"

namespace spine {

namespace {

// "stepped", [cx1, cy1, cx2, cy2], or (3.8) cx1 with "c2", "c3", "c4"; linear when absent.
Curve ReadCurve(const JsonValue& key) {
  const JsonValue* value = FindMember(key, "curve");
  if (!value) return Curve();
  if (value->IsString()) {
    if (std::strcmp(value->GetString(), "stepped") == 0) return Curve::stepped();
    if (std::strcmp(value->GetString(), "linear") == 0) return Curve();
    throw ReadError(std::string("Unknown curve: ") + value->GetString());
  }
  if (value->IsNumber())
    return Curve::bezier(ReadFloat(key, "curve", 0), ReadFloat(key, "c2", 0), ReadFloat(key, "c3", 1), ReadFloat(key, "c4", 1));
  const std::vector<float> handles = ReadFloats(key, "curve", 1);
  if (handles.size() != 4) throw ReadError("Curve needs 4 values, has " + std::to_string(handles.size()));
  return Curve::bezier(handles[0], handles[1], handles[2], handles[3]);
}

// Calls read(key) for each key of an array of keys, after adding its time (and its curve).
template <typename Read>
void ReadKeys(const JsonValue& keys, Timeline& timeline, std::vector<Curve>* curves, Read read) {
  if (!keys.IsArray()) throw ReadError("Not an array: timeline");
  for (rapidjson::SizeType i = 0; i < keys.Size(); ++i) {
    const JsonValue& key = ObjectAt(keys, i, "timeline");
    const float time = ReadFloat(key, "time", 0);
    if (!(time >= 0) || (!timeline.times.empty() && time < timeline.times.back()))
      throw ReadError("Keyframe times must rise from 0");
    timeline.times.push_back(time);
    if (curves) curves->push_back(ReadCurve(key));
    read(key);
  }
}

class AnimationReader {
public:
  AnimationReader(SkeletonData& data, float scale) : data_(data), scale_(scale) {}

  std::unique_ptr<Animation> read(const std::string& name, const JsonValue& json) {
    timelines_.clear();
    if (const JsonValue* bones = ReadObject(json, "bones"))
      for (const auto& bone : bones->GetObject()) readBone(bone.name.GetString(), bone.value);
    if (const JsonValue* slots = ReadObject(json, "slots"))
      for (const auto& slot : slots->GetObject()) readSlot(slot.name.GetString(), slot.value);
    if (const JsonValue* deform = ReadObject(json, "deform")) readDeform(*deform);
    if (const JsonValue* ik = ReadObject(json, "ik"))
      for (const auto& entry : ik->GetObject()) readIk(entry.name.GetString(), entry.value);
    if (const JsonValue* transform = ReadObject(json, "transform"))
      for (const auto& entry : transform->GetObject()) readTransform(entry.name.GetString(), entry.value);
    if (const JsonValue* path = ReadObject(json, "path"))
      for (const auto& entry : path->GetObject()) readPath(entry.name.GetString(), entry.value);
    if (const JsonValue* drawOrder = ReadArray(json, "drawOrder")) readDrawOrder(*drawOrder);
    if (const JsonValue* events = ReadArray(json, "events")) readEvents(*events);
    return std::make_unique<Animation>(name, std::move(timelines_));
  }

private:
  void add(std::unique_ptr<Timeline> timeline) {
    if (!timeline->times.empty()) timelines_.push_back(std::move(timeline));
  }

  void readBone(const std::string& name, const JsonValue& json) {
    const BoneData* bone = data_.findBone(name);
    if (!bone) throw ReadError("Bone not found: " + name);
    if (!json.IsObject()) throw ReadError("Not an object: bone timelines");
    for (const auto& entry : json.GetObject()) {
      const std::string type = entry.name.GetString();
      ValueTimeline::Target target;
      if (type == "rotate") target = ValueTimeline::Rotate;
      else if (type == "translate") target = ValueTimeline::Translate;
      else if (type == "scale") target = ValueTimeline::Scale;
      else if (type == "shear") target = ValueTimeline::Shear;
      else throw ReadError("Invalid timeline type for a bone: " + type);
      auto timeline = std::make_unique<ValueTimeline>(target, bone->index);
      const float fallback = target == ValueTimeline::Scale ? 1 : 0;
      const float scale = target == ValueTimeline::Translate ? scale_ : 1;
      ReadKeys(entry.value, *timeline, &timeline->curves, [&](const JsonValue& key) {
        if (target == ValueTimeline::Rotate) {
          timeline->values.push_back(ReadFloat(key, "angle", 0));
        } else {
          timeline->values.push_back(ReadFloat(key, "x", fallback) * scale);
          timeline->values.push_back(ReadFloat(key, "y", fallback) * scale);
        }
      });
      add(std::move(timeline));
    }
  }

  void readSlot(const std::string& name, const JsonValue& json) {
    const SlotData* slot = data_.findSlot(name);
    if (!slot) throw ReadError("Slot not found: " + name);
    if (!json.IsObject()) throw ReadError("Not an object: slot timelines");
    for (const auto& entry : json.GetObject()) {
      const std::string type = entry.name.GetString();
      if (type == "attachment") {
        auto timeline = std::make_unique<AttachmentTimeline>(slot->index);
        ReadKeys(entry.value, *timeline, nullptr,
                 [&](const JsonValue& key) { timeline->names.push_back(ReadString(key, "name", "")); });
        add(std::move(timeline));
      } else if (type == "color") {
        auto timeline = std::make_unique<ValueTimeline>(ValueTimeline::Color, slot->index);
        ReadKeys(entry.value, *timeline, &timeline->curves, [&](const JsonValue& key) {
          const Color color = ReadColor(key, "color", Color());
          timeline->values.insert(timeline->values.end(), {color.r, color.g, color.b, color.a});
        });
        add(std::move(timeline));
      } else {
        throw ReadError("Invalid timeline type for a slot: " + type);
      }
    }
  }

  template <typename Data>
  static int IndexOf(const std::vector<std::unique_ptr<Data>>& list, const Data* item) {
    return int(std::find_if(list.begin(), list.end(), [item](const auto& entry) { return entry.get() == item; }) -
               list.begin());
  }

  void readIk(const std::string& name, const JsonValue& keys) {
    const IkConstraintData* ik = data_.findIkConstraint(name);
    if (!ik) throw ReadError("IK constraint not found: " + name);
    auto timeline = std::make_unique<ValueTimeline>(ValueTimeline::IkMix, IndexOf(data_.getIkConstraints(), ik));
    ReadKeys(keys, *timeline, &timeline->curves,
             [&](const JsonValue& key) {
               timeline->values.insert(timeline->values.end(),
                                       {ReadFloat(key, "mix", 1), ReadBool(key, "bendPositive", true) ? 1.0f : -1.0f,
                                        ReadBool(key, "compress", false) ? 1.0f : 0.0f,
                                        ReadBool(key, "stretch", false) ? 1.0f : 0.0f});
             });
    add(std::move(timeline));
  }

  void readTransform(const std::string& name, const JsonValue& keys) {
    const TransformConstraintData* transform = data_.findTransformConstraint(name);
    if (!transform) throw ReadError("Transform constraint not found: " + name);
    auto timeline = std::make_unique<ValueTimeline>(ValueTimeline::TransformMix,
                                                    IndexOf(data_.getTransformConstraints(), transform));
    ReadKeys(keys, *timeline, &timeline->curves, [&](const JsonValue& key) {
      for (const char* mix : {"rotateMix", "translateMix", "scaleMix", "shearMix"})
        timeline->values.push_back(ReadFloat(key, mix, 1));
    });
    add(std::move(timeline));
  }

  // {"position": keys, "spacing": keys, "mix": keys}.
  void readPath(const std::string& name, const JsonValue& json) {
    const PathConstraintData* path = data_.findPathConstraint(name);
    if (!path) throw ReadError("Path constraint not found: " + name);
    if (!json.IsObject()) throw ReadError("Not an object: path timelines");
    const int index = IndexOf(data_.getPathConstraints(), path);
    for (const auto& entry : json.GetObject()) {
      const std::string type = entry.name.GetString();
      using Data = PathConstraintData;
      ValueTimeline::Target target;
      float scale = 1;
      if (type == "position") {
        target = ValueTimeline::PathPosition;
        if (path->positionMode == Data::PositionMode::Fixed) scale = scale_;
      } else if (type == "spacing") {
        target = ValueTimeline::PathSpacing;
        if (path->spacingMode != Data::SpacingMode::Percent) scale = scale_;
      } else if (type == "mix") {
        target = ValueTimeline::PathMix;
      } else {
        throw ReadError("Invalid timeline type for a path constraint: " + type);
      }
      auto timeline = std::make_unique<ValueTimeline>(target, index);
      ReadKeys(entry.value, *timeline, &timeline->curves, [&](const JsonValue& key) {
        if (target == ValueTimeline::PathMix) {
          timeline->values.push_back(ReadFloat(key, "rotateMix", 1));
          timeline->values.push_back(ReadFloat(key, "translateMix", 1));
        } else {
          timeline->values.push_back(ReadFloat(key, type.c_str(), 0) * scale);
        }
      });
      add(std::move(timeline));
    }
  }

  // Keys {"time", "name", and the values that differ from the event's own}.
  void readEvents(const JsonValue& keys) {
    auto timeline = std::make_unique<EventTimeline>();
    ReadKeys(keys, *timeline, nullptr, [&](const JsonValue& key) {
      const std::string name = ReadString(key, "name", "");
      const EventData* data = data_.findEvent(name);
      if (!data) throw ReadError("Event not found: " + name);
      Event event;
      event.data = data;
      const JsonValue* intValue = FindMember(key, "int");
      event.intValue = intValue ? ReadIndex(*intValue, INT32_MIN, INT32_MAX, "Event int") : data->intValue;
      event.floatValue = ReadFloat(key, "float", data->floatValue);
      event.stringValue = ReadString(key, "string", data->stringValue);
      event.volume = ReadFloat(key, "volume", data->volume);
      event.balance = ReadFloat(key, "balance", data->balance);
      timeline->events.push_back(std::move(event));
    });
    add(std::move(timeline));
  }

  // {skin: {slot: {mesh: keys}}}; each key's "vertices" start at its "offset", the rest is 0.
  void readDeform(const JsonValue& json) {
    for (const auto& skinEntry : json.GetObject()) {
      const Skin* skin = data_.findSkin(skinEntry.name.GetString());
      if (!skin) throw ReadError(std::string("Skin not found: ") + skinEntry.name.GetString());
      if (!skinEntry.value.IsObject()) throw ReadError("Not an object: deform skin");
      for (const auto& slotEntry : skinEntry.value.GetObject()) {
        const SlotData* slot = data_.findSlot(slotEntry.name.GetString());
        if (!slot) throw ReadError(std::string("Slot not found: ") + slotEntry.name.GetString());
        if (!slotEntry.value.IsObject()) throw ReadError("Not an object: deform slot");
        for (const auto& meshEntry : slotEntry.value.GetObject()) {
          const auto* mesh = dynamic_cast<const MeshAttachment*>(skin->getAttachment(slot->index, meshEntry.name.GetString()));
          if (!mesh) throw ReadError(std::string("Deform attachment not found: ") + meshEntry.name.GetString());
          auto timeline = std::make_unique<DeformTimeline>(slot->index, *mesh);
          const size_t length = mesh->getDeformLength();
          ReadKeys(meshEntry.value, *timeline, &timeline->curves, [&](const JsonValue& key) {
            std::vector<float> offsets(length, 0.0f);
            const std::vector<float> vertices = ReadFloats(key, "vertices", scale_);
            const JsonValue* offsetValue = FindMember(key, "offset");
            const int offset = offsetValue ? ReadIndex(*offsetValue, 0, int(length), "Deform offset") : 0;
            if (vertices.size() > length - size_t(offset)) throw ReadError("Deform vertices run past the mesh");
            std::copy(vertices.begin(), vertices.end(), offsets.begin() + offset);
            timeline->offsets.push_back(std::move(offsets));
          });
          add(std::move(timeline));
        }
      }
    }
  }

  // Keys of {"offsets": [{"slot", "offset"}]} moving the named slots, in slot order, from
  // the setup order; the other slots keep their relative order in the remaining places.
  void readDrawOrder(const JsonValue& keys) {
    auto timeline = std::make_unique<DrawOrderTimeline>();
    const int slotCount = int(data_.getSlots().size());
    ReadKeys(keys, *timeline, nullptr, [&](const JsonValue& key) {
      const JsonValue* offsets = ReadArray(key, "offsets");
      std::vector<int> order;
      if (offsets) {
        order.assign(size_t(slotCount), -1);
        std::vector<int> unchanged;
        int original = 0;
        for (rapidjson::SizeType i = 0; i < offsets->Size(); ++i) {
          const JsonValue& entry = ObjectAt(*offsets, i, "drawOrder");
          const std::string name = ReadString(entry, "slot", "");
          const SlotData* slot = data_.findSlot(name);
          if (!slot) throw ReadError("Slot not found: " + name);
          if (slot->index < original) throw ReadError("Draw order offsets out of slot order");
          while (original < slot->index) unchanged.push_back(original++);
          const JsonValue* offsetValue = FindMember(entry, "offset");
          const int target = original + (offsetValue ? ReadIndex(*offsetValue, -slotCount, slotCount, "Draw order offset") : 0);
          if (target < 0 || target >= slotCount || order[size_t(target)] != -1)
            throw ReadError("Draw order offset out of range: " + name);
          order[size_t(target)] = original++;
        }
        while (original < slotCount) unchanged.push_back(original++);
        for (int i = slotCount - 1; i >= 0; --i)
          if (order[size_t(i)] == -1) {
            order[size_t(i)] = unchanged.back();
            unchanged.pop_back();
          }
      }
      timeline->orders.push_back(std::move(order));
    });
    add(std::move(timeline));
  }

  SkeletonData& data_;
  float scale_;
  std::vector<std::unique_ptr<Timeline>> timelines_;
};

}  // namespace

void ReadAnimations(const JsonValue& root, SkeletonData& data, float scale) {
  const JsonValue* animations = ReadObject(root, "animations");
  if (!animations) return;
  AnimationReader reader(data, scale);
  for (const auto& entry : animations->GetObject()) {
    if (!entry.value.IsObject()) throw ReadError("Not an object: animation");
    data.getAnimations().push_back(reader.read(entry.name.GetString(), entry.value));
  }
}

}  // namespace spine
