#include "KWB/AcroForms/AcroFormsRenderJobInfo.h"
