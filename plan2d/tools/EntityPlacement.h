#pragma once

class HomeEntityBase;

// A preview entity becomes a real one where it stands: its preview flag is cleared and its
// creation is recorded as one undo step.
void placePreviewEntity(HomeEntityBase* entity);
