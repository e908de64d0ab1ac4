#pragma once

class HomeEntityBase;
class ICommand;

// Records a finished edit as one undo step; without a command manager it is dropped.
void pushUndoStep(ICommand* command);

// A preview entity becomes a real one where it stands: its preview flag is cleared and its
// creation is recorded as one undo step.
void placePreviewEntity(HomeEntityBase* entity);
