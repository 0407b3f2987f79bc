// The object map component: an entity's objects by receiver class.
#pragma once

#include "ecs/dictionary.h"

#include <memory>

class EComponent;

using EObjectMap = Dictionary<int, EComponent*, DefaultEqualityComparer<int>, DefaultMemoryAllocator>;
/// The component as stored; removing it deletes the map.
using EObjectMapComponent = std::unique_ptr<EObjectMap>;
