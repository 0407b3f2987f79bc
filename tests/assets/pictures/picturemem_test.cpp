// The pixel buffer: reservation, rows, texel reads, hit masks and copies.
#include <gtest/gtest.h>

#include "assets/pictures/picturemem.h"
