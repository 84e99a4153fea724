#pragma once
// When the display goes (the X server ends or its connection breaks), Qt
// ends the program with exit() from within the message loop. The procedure
// given here is registered with atexit at that moment, so that it runs
// before every exit handler and static destructor registered earlier:
// while the statics the program's windows rest on are still there.

using TDisplayLostProc = void (*)();

// nullptr forgets the procedure. Takes effect for the next loss of the display.
void SetDisplayLostProc(TDisplayLostProc proc);
