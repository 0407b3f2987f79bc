// An owner's own shader from its shader component.
#include "scene/component_shader.h"

#include "base/clock.h"
#include "data/game/game_fields.h"
#include "data/quenvalineobject.h"
#include "ecs/entity_registry.h"
#include "ecs/logic_components.h"
#include "graphics/compiledshader.h"
#include "graphics/graphicssubsystem.h"
#include "graphics/shader.h"
#include "graphics/shadercontainer.h"
#include "scene/component_description.h"
#include "scene/interface_entity.h"

#include <cstring>
#include <string>

namespace {

/// A constant's size in 4-byte units: up to the next constant of the stage, or to the total.
int32_t ConstantSize(const TShaderSourceEntry& entry, size_t index) {
  const int32_t end = index + 1 < entry.constants.size() ? entry.constants[index + 1].offset : entry.constantsTotal;
  return std::max(end - entry.constants[index].offset, 0);
}

void SetUniforms(TShader& shader, const TShaderSourceEntry& pixel, const rapidjson::Value* values) {
  for (size_t i = 0; i < pixel.constants.size(); ++i) {
    const TShaderConstant& constant = pixel.constants[i];
    const int32_t size = ConstantSize(pixel, i);
    if (size == 0) continue;
    if (constant.name == "time" && size == 1)
      shader.nativeCallback = [&shader] { shader.SetFloat("time", static_cast<float>(GetTicks()) * 0.001f); };
    // The renderer sets the colour of every draw.
    if (constant.name == "color" || size != 1 || !values) continue;
    const auto member = values->FindMember(constant.name.c_str());
    if (member != values->MemberEnd() && member->value.IsNumber())
      shader.SetFloat(constant.name.c_str(), JsonNumberToFloat(member->value));
  }
}

}  // namespace

void AddComponentShader(TEntityRegistry& registry, EntityId entity, const TComponentDescription& description,
                        const TQelObjList& links, std::unique_ptr<TShader>& ownShader) {
  TQuenvalineObject* source = GetComponentLink(links, description.GetInt("sh"));
  if (ownShader || !source || !gGraphicsSubSystem) return;
  ownShader.reset(gGraphicsSubSystem->CreateShader());
  if (!ownShader) return;
  const std::string name = source->GetName().CStr();
  const std::string container = DecodeCompiledShader(ToUTF8(source->GetString(fShaderCompiled)));
  // A shader that fails to load still stands as the owner's own; the renderer skips it.
  ownShader->LoadFromBinary(container, name.c_str());
  TShaderSourceEntry pixel, vertex;
  if (!ReadShaderEntry(container, name.c_str(), "hlsl4", "ps", pixel) ||
      !ReadShaderEntry(container, name.c_str(), "hlsl4", "vs", vertex))
    return;
  const rapidjson::Value* values = description.Find("U");
  SetUniforms(*ownShader, pixel, values && values->IsObject() ? values : nullptr);
  TShader* shader = ownShader.get();
  PutComponent(registry, entity, shader);
}
