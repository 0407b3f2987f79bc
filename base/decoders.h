// Small decoders: a big-endian 32-bit read, a screen resolution, a hexadecimal colour, numbers.
#pragma once

#include "base/tstring.h"

#include <cstdint>

struct TColorRGBA;

uint32_t ReadUInt32BE(const unsigned char* bytes);
/// Exactly digits, a lower-case 'x' and digits ("1280x720"): width and height into output;
/// otherwise false and output untouched.
bool ParseResolution(const TString& text, int output[2]);
/// Exactly six hexadecimal digits, no '#': red, green, blue and alpha 0; otherwise false and
/// the colour untouched.
bool ParseHexColour(const TString& text, TColorRGBA& colour);
/// strtol in base 10 of the UTF-8 form: 0 for text that doesn't begin with a number.
long TextToLong(const TString& text);
int TextToInt(const TString& text);
/// strtod of the UTF-8 form, narrowed to float.
float TextToFloat(const TString& text);
