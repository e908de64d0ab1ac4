#pragma once

// The whole run of the program: start-up, the event loop and the end. Returns the exit code.
int runDomivo(int argc, char** argv);
