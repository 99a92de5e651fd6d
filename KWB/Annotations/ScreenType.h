#pragma once
// The medium of a screen annotation's tool and dialog.

#include <QtGlobal>

namespace Corvanta {
namespace KWB {

enum ScreenType : qint32 {
    SCREEN_SOUND = 0,
    SCREEN_MOVIE = 1,
};

} // namespace KWB
} // namespace Corvanta
