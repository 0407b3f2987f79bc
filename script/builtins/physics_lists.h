// The member lists of the physics types, beside their natives; the type records name them.
#pragma once

#include "script/builtins/native_descriptors.h"

// The extern matters: a const array at namespace scope is otherwise private to its source file,
// and the type records couldn't link to it. No sizes are given here, so a reader has to stop at a
// list's empty last record.
extern const NativeMethodRecord kB2TransformMethods[];
extern const NativeMethodRecord kB2FixtureDefMethods[];
extern const NativeMethodRecord kB2BodyDefMethods[];
extern const NativeMethodRecord kB2FilterMethods[];
extern const NativeMethodRecord kUserdataMethods[];
extern const NativeMethodRecord kB2AABBMethods[];
extern const NativeMethodRecord kB2JointDefMethods[];
extern const NativeMethodRecord kB2MouseJointDefMethods[];
// This list and the two after it are defined in physics_bodies.cpp.
extern const NativeMethodRecord kB2BodyMethods[];
extern const NativePropertyRecord kB2BodyProperties[];
// Joint edges have properties only.
extern const NativePropertyRecord kB2JointEdgeProperties[];
extern const NativeMethodRecord kB2WorldMethods[];
extern const NativePropertyRecord kB2WorldProperties[];
extern const NativeMethodRecord kB2FixtureMethods[];
extern const NativePropertyRecord kB2FixtureProperties[];
extern const NativeMethodRecord kB2ContactMethods[];
extern const NativePropertyRecord kB2ContactProperties[];
extern const NativeMethodRecord kB2JointMethods[];
extern const NativePropertyRecord kB2JointProperties[];
extern const NativePropertyRecord kB2MouseJointProperties[];
