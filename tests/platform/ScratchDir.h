#pragma once
// Moved to support/ScratchDir.h; kept for the tests that still include it here.
#include "support/ScratchDir.h"
