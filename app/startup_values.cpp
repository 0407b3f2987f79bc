// The one set of start-up values.
#include "app/startup_values.h"

TStartupValues gStartup;
