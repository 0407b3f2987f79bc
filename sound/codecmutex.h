// The one lock around FFmpeg's stream probing and decoder opening and closing, shared by
// movies and sounds.
#pragma once

class TMutex;

TMutex& GetCodecMutex();
