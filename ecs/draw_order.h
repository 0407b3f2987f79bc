// The order in which the draw pass, the transform pass and the hit tests walk the entities.
#pragma once

class TEntityRegistry;

/// Sorts the EParent pool into descending (depth, parent, z), so a walk from its last element
/// visits parents before children and, among siblings, a larger z later (on top); then the
/// pools of ERenderable, EInteractionArea, RTransform and EActive follow that order. Entities
/// with equal keys come in no defined order. Once a frame, before the transforms are updated.
void SortDrawOrder(TEntityRegistry& registry);
