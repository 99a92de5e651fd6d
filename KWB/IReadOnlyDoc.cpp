#include "KWB/IReadOnlyDoc.h"
