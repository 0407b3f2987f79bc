// What the developer console shows of the running animations, and the finds by name.
#pragma once

#include <cstdint>
#include <vector>

#include "base/geometry.h"
#include "base/tstring.h"
#include "data/qelobjref.h"

class TGAnimation;

// Each takes the running animations in start order.

/// preloadedOnly also leaves out cursor animations.
void ListRunningAnimations(const std::vector<TGAnimation*>& running, std::vector<TString>& lines, bool preloadedOnly);
void DescribeAnimation(TGAnimation& animation, std::vector<TString>& lines);
/// A 256 x 256 preview of the animation at that list position inside a 258 x 258 box of the
/// colour; the first frame when asked and the current one shows nothing.
void DrawAnimationPreview(const std::vector<TGAnimation*>& running, int32_t index, const TPoint& position, uint32_t colour,
                          std::vector<TString>& lines, bool firstFrame, float alpha);
/// Bytes of texture memory of every frame of every running animation.
int64_t GetAnimationsGraphicsMemory(const std::vector<TGAnimation*>& running);

/// The first animation of that name of the scene's object of that name; a null handle when none.
TQelObjRef FindObjectAnimationByName(const TQelObjRef& scene, const TString& objectName, const TString& animationName);
/// The same over every object of the scene.
TQelObjRef FindSceneObjectAnimationByName(const TQelObjRef& scene, const TString& animationName);
/// Through every outfit: random, standing, talk, then walk animations.
TQelObjRef FindCharacterAnimationByName(const TQelObjRef& character, const TString& animationName);
