#include "KWB/Model/IReadOnlyDoc.h"
