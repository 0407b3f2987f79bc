// The constructor arguments of a behaviour component: one 64-bit word per constructor
// parameter, each filled by the parameter's kind from the component text's member of the
// same name, and what the words point to, kept until the call is over.
#pragma once

#include "data/qelobjref.h"
#include "ecs/entity_id.h"

#include <rapidjson/fwd.h>

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

class bpParam;
class QelObj;
struct TPoint;

class TComponentArguments {
public:
  /// The owner's handle takes the first word and the entity, unless it is kNoEntity, the
  /// second; the parameters after them read the members of data (a JSON object), class
  /// objects by their index into links.
  TComponentArguments(const std::vector<const bpParam*>& parameters, const TQelObjRef& owner, EntityId entity,
                      const rapidjson::Value& data, const TQelObjList& links);
  /// Releases the handles, texts, points and paths, the owner's handle with them.
  ~TComponentArguments();
  TComponentArguments(const TComponentArguments&) = delete;
  TComponentArguments& operator=(const TComponentArguments&) = delete;

  std::span<const uint64_t> Words() const { return words_; }

private:
  uint64_t Read(const bpParam& parameter, const rapidjson::Value& value, const TQelObjList& links);

  std::vector<uint64_t> words_;
  std::vector<QelObj*> handles_;
  std::vector<std::unique_ptr<uint8_t[]>> texts_, paths_;
  std::vector<std::unique_ptr<TPoint>> points_;
};
