#pragma once

// Registers every class, plan item and panel the program makes by name: without the classes a
// design file opens empty and saves nothing. Called once at start-up, by the program and by
// the shell's test program alike, so that what the tests run is what the program registers.
void registerProgramClasses();
