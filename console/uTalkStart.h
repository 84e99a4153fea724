#pragma once
// Start and shut-down of the KelTalk program around its message loop.

// What the units do before the first window: the shared database
// connection, whose making decides the database kind (a fatal detection
// error shows its box and ends the program with exit code 0), the numbered
// texts' tables beside the program (one that cannot be read is told in one
// box), the application start context and the sort dialog's procedure
// variables.
// Needs the application object to exist.
void KelTalkStartUp();

// The reverse: the configuration object, the start context, the text
// tables, the bridge library, the shared connection last.
void KelTalkShutDown();

// The program in an application that is already there: start-up, the main
// window and its message loop, shut-down. Returns the exit code.
int KelTalkRun();

