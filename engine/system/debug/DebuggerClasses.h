#pragma once
// The debugger's class-level state, set up and put back with the engine's
// other classes (engine/EngineClasses.cpp): the shared log styles, the tool
// tips' list and container, the count of windows made, the completion rows'
// shared backgrounds and the console's parser and interpreter. The program runs only this set-up; nothing in it
// opens the debugger.

void initDebuggerClasses();
void shutdownDebuggerClasses();
