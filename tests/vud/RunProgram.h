#pragma once
// Moved to support/RunProgram.h; kept for the tests that still include it here.
#include "support/RunProgram.h"
