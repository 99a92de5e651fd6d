#pragma once
// Moved to support/Caught.h; kept for the tests that still include it here.
#include "support/Caught.h"
