#pragma once

// Registers the plan item factory of every entity type that has a picture in the plan.
// Called once at start by the program and the test programs; calling it again changes
// nothing.
void registerPlanItems();
