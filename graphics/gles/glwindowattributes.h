// The OpenGL ES attributes of the player's window, set before the window is made.
#pragma once

void SetGLWindowAttributes();
