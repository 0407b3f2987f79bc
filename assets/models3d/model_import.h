// The import of a model file held in memory, with the properties and steps every model gets.
#pragma once

#include <cstddef>
#include <string>

struct aiPropertyStore;
struct aiScene;

/// The fifteen post-processing steps every model gets.
extern const unsigned kModelImportSteps;

/// The four import properties; released with aiReleasePropertyStore.
aiPropertyStore* CreateModelImportProperties();
/// Null, with the reason in `error`, when the bytes are no model; released with aiReleaseImport.
const aiScene* ImportModelFromMemory(const void* data, size_t size, const aiPropertyStore* properties,
                                     std::string& error);
