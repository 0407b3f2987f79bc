// The shader kind of components: the owner's own shader from a compiled shader container,
// with its uniform values from the description.
#pragma once

#include "ecs/entity_id.h"

#include <memory>

class TComponentDescription;
class TEntityRegistry;
class TQelObjList;
class TShader;

/// Only the owner's first shader entry counts: with an own shader already, or without a linked
/// shader ("sh"), nothing happens. A container without the "hlsl4" pixel and vertex entries
/// keeps the shader as the owner's own but gives the entity no TShader*.
void AddComponentShader(TEntityRegistry& registry, EntityId entity, const TComponentDescription& description,
                        const TQelObjList& links, std::unique_ptr<TShader>& ownShader);
