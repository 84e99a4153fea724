#pragma once
// Who hears the system's sound for an error or notice (MessageBeep): a
// listener, when one is set, takes the place of the sound; tests count the
// beeps through it.

#include "Messages.h"

#include <functional>

using TMessageBeepListener = std::function<void(UINT type)>;
// Null: the sound again.
void SetMessageBeepListener(TMessageBeepListener listener);
// True when a listener heard the beep.
bool HearMessageBeep(UINT type);
