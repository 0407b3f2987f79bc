// The GLSL sources that a new game shader starts with.
#pragma once

/// Samples `texel` at `uvVarying` and tints it by `color`.
extern const char kDefaultFragmentShader[];
/// Transforms `position` by `mvp_mat` and hands `uv` on.
extern const char kDefaultVertexShader[];
