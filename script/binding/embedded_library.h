// The embedded script library: its stored texts decoded into library classes at registration.
#pragma once

/// Enters the library's classes into the library classes and checks them; a text that can't
/// be decoded is logged ("decompressing code failed") and adds nothing.
void DecodeEmbeddedLibrary();
/// Drops the decoded classes (tests; with the registration forgotten).
void ReleaseEmbeddedLibrary();
