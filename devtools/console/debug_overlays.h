// The switches of the debug overlays that the text console draws over the scene; the console
// window's check boxes set them.
#pragma once

/// Outlines of the active interaction areas and the name of the one under the cursor.
extern bool gShowInteractionAreaOverlay;
/// The walkable areas with their triangles, and the characters' positions, paths and goals.
extern bool gShowWaySystemOverlay;
/// The physics world's shapes and joints, drawn by the frame after the scene.
extern bool gShowPhysicsDebug;
