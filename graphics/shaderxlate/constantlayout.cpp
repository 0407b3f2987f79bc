/*
 * Measures a type's alignment and size for the target, then advances a running end by them to give
 * each constant its offset. Place, PlaceElement and the structure calls all move the same end_, so
 * they must be called in declaration order, with StartStructure before a structure's members and
 * EndStructure after them. A type without a form in the measuring functions has size 0 and
 * alignment 0, so placing it takes no room.
 */
#include "graphics/shaderxlate/constantlayout.h"

#include <glslang/Include/Types.h>

#include <algorithm>

using glslang::TType;

namespace {

// The test on step also covers an alignment of 0, which would otherwise divide by zero. With step
// 4, 5 becomes 8 and 8 stays 8.
int RoundUp(int value, int step) { return step > 1 ? (value + step - 1) / step * step : value; }

bool IsFloat(const TType& type) {
  return type.getBasicType() == glslang::EbtFloat || type.getBasicType() == glslang::EbtDouble;
}

bool IsInteger(const TType& type) {
  return type.getBasicType() == glslang::EbtInt || type.getBasicType() == glslang::EbtUint;
}

/// The columns of a square float matrix, or 0.
int SquareColumns(const TType& type) {
  return IsFloat(type) && type.isMatrix() && type.getMatrixCols() == type.getMatrixRows() ? type.getMatrixCols() : 0;
}

struct TMeasure {
  int alignment = 0;
  int size = 0;
};

TMeasure HlslMeasure(const TType& type) {
  if (type.isStruct()) {
    int size = 0;
    for (const glslang::TTypeLoc& member : *type.getStruct()) size += HlslMeasure(*member.type).size;
    return {4, size};
  }
  if (type.getBasicType() == glslang::EbtBool) return {1, 1};
  if (type.isMatrix()) {
    int columns = SquareColumns(type);
    if (columns == 4) return {4, 16};
    if (columns == 3) return {4, 9};
    return {};
  }
  if (IsFloat(type) || IsInteger(type)) {
    int size = type.getVectorSize();
    // Only a four-part vector asks for a register start here; shorter ones keep alignment 1, and
    // Place moves them when they would straddle.
    return {size == 4 ? 4 : 1, size};
  }
  return {};
}

/// std140 (vec3 aligned like vec4 but 3 long) and Metal (float3 16 bytes) differ only here.
TMeasure AlignedMeasure(const TType& type, bool metal) {
  if (type.isStruct()) {
    // Members are placed from offset 0 in a layout of their own, then the end is padded to the
    // widest alignment. A vec3 followed by a float takes 3 + 1 = 4 units in std140, but 4 + 1 = 5,
    // padded to 8, in Metal.
    TConstantLayout inner(metal ? TargetMetal : TargetSpirv);
    int alignment = metal ? 1 : 4;
    for (const glslang::TTypeLoc& member : *type.getStruct()) {
      alignment = std::max(alignment, AlignedMeasure(*member.type, metal).alignment);
      inner.Place(*member.type);
    }
    return {alignment, RoundUp(inner.End(), alignment)};
  }
  if (type.isMatrix()) {
    int columns = SquareColumns(type);
    // Metal packs the two columns tightly as 2 + 2; std140 pads each column to 4.
    if (columns == 2) return metal ? TMeasure{2, 4} : TMeasure{4, 8};
    if (columns == 3) return {4, 12};
    if (columns == 4) return {4, 16};
    return {};
  }
  if (IsFloat(type) || IsInteger(type) || type.getBasicType() == glslang::EbtBool) {
    switch (type.getVectorSize()) {
      case 1: return {1, 1};
      case 2: return {2, 2};
      case 3: return {4, metal ? 4 : 3};
      case 4: return {4, 4};
    }
  }
  return {};
}

TMeasure Measure(const TType& type, TShaderTarget target) {
  if (target == TargetMetal || target == TargetSpirv) return AlignedMeasure(type, target == TargetMetal);
  return HlslMeasure(type);
}

}  // namespace

int TConstantLayout::Alignment(const TType& type, TShaderTarget target) { return Measure(type, target).alignment; }

int TConstantLayout::Size(const TType& type, TShaderTarget target) { return Measure(type, target).size; }

// A scalar or vector takes one whole register and a 3x3 or 4x4 matrix one per column; 0 means the
// type has no float or integer register form here.
int TConstantLayout::RegisterCount(const TType& type) {
  if (type.isStruct()) return (HlslMeasure(type).size + 3) / 4;
  if (type.getBasicType() == glslang::EbtBool) return 0;
  if (type.isMatrix()) return SquareColumns(type) >= 3 ? SquareColumns(type) : 0;
  return IsFloat(type) || IsInteger(type) ? 1 : 0;
}

int TConstantLayout::Place(const TType& type) {
  TMeasure measure = Measure(type, target_);
  int offset = end_;
  if (target_ == TargetHlsl30) {
    offset = RoundUp(end_, 4);
  } else if (IsHlsl()) {
    int pad = RoundUp(end_, 4) - end_;
    bool wide = measure.alignment == 4 || measure.size >= 4;
    // With end_ at 3, one unit is left, so a float2 moves to 4; with end_ at 2 it fits and stays
    // at 2.
    if (pad != 0 && (wide || measure.size > pad)) offset = RoundUp(end_, 4);
  } else {
    offset = RoundUp(end_, measure.alignment);
  }
  end_ = offset + measure.size;
  return offset;
}

// Three floats land at 0, 4 and 8 in HLSL and std140, with the end at 9 and 12 respectively; in
// Metal they land at 0, 1 and 2.
int TConstantLayout::PlaceElement(const TType& element) {
  TMeasure measure = Measure(element, target_);
  // Array elements start on a register in HLSL and std140; Metal keeps the type's stride.
  int step = target_ == TargetMetal ? measure.alignment : 4;
  int offset = RoundUp(end_, step);
  // HLSL's last element ends at its own size; the others pad it to the stride.
  end_ = offset + (IsHlsl() ? measure.size : RoundUp(measure.size, step));
  return offset;
}

void TConstantLayout::StartStructure(const TType& structure) {
  end_ = RoundUp(end_, target_ == TargetMetal ? Alignment(structure, target_) : 4);
}

// The same rounding pads the tail, so with 4-unit steps a structure ending at 5 lets the next
// constant start at 8.
void TConstantLayout::EndStructure(const TType& structure) { StartStructure(structure); }
