// The embedded script library: its stored texts decoded into library classes at registration.
#pragma once

#include <string>
#include <vector>

/// Enters the library's classes into the library classes and its extensions' members into the
/// classes they extend, and checks them; a text that can't be decoded is logged ("decompressing
/// code failed") and adds nothing. A second call replaces what the first entered.
void DecodeEmbeddedLibrary();
/// The errors the last decoding's check reported.
std::vector<std::string> EmbeddedLibraryErrors();
/// Takes the library's members out of the classes they extend and drops the decoded classes
/// (tests; with the registration forgotten).
void ReleaseEmbeddedLibrary();
