// The "descriptors" subcommand of oxtree: the built-in descriptor table, and what registering
// it made.
#pragma once

#include <string>

/// The kind names, the enums with their items, per type its member names with their form
/// counts, and the type codes; then the refusals of the registration.
std::string DescriptorSummary();
/// Every member of every type with its signature and routine word.
std::string DescriptorListing();
