// The user's preferred language as the operating system reports it.
#pragma once

#include <string>

/// The first preferred language as language[_REGION][@variant], such as "en_US" or
/// "sr_RS@latin"; empty when the system names none (or only the C locale).
std::string PlatformPreferredLanguage();
