// The entity draw pass: what a scene, an interface or a held item shows, drawn in draw order.
#pragma once

#include "ecs/entity_id.h"

class TEntityRegistry;

/// Draws the root and its direct children (not grandchildren) that are renderable, in the
/// order SortDrawOrder left: the root first, then children by ascending z. A scene root also
/// gets its savegame pictures over its background and its savegame names after the children.
/// A movie that ended while drawn runs its end callbacks and loses its RMovie.
void DrawEntities(TEntityRegistry& registry, EntityId root);

/// The snoop animations of active scene objects, in the order of their pool.
void DrawSnoopAnimations(TEntityRegistry& registry);
