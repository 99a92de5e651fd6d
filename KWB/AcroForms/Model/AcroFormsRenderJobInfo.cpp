#include "KWB/AcroForms/Model/AcroFormsRenderJobInfo.h"
