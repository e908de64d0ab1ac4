#pragma once

// Builds and registers the class definitions of the reflected classes of the foundation, so
// they can be created by name. Called once at start by main and the test programs, before
// the first object is loaded; calling it again changes nothing.
void registerFoundationClasses();
