#include "KWB/Wrappers/EmbedFile.h"
