/*
 * Defines the process-wide slot that each TProfileSectionScope searches once, at construction.
 */
#include "base/profile_sections.h"

TServiceSlot<TProfileSections> gProfileSections(L"the profiler's thread sections");
