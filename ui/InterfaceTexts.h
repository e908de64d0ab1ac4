#pragma once

#include "plan2d/tools/ToolTexts.h"

#include <QString>

// The program's fixed Chinese interface texts, each returned as a new string. The wall
// tool's tip (textWallThicknessTip) comes with the plan's tool texts.
QString textMenu();
QString textFile();
QString textNew();
QString textOpen();
QString textSave();
QString textSaveAs();
QString textEdit();
QString textUndo();
QString textRedo();
QString textDelete();
QString textExit();
QString textDocumentModified();
QString textAskSaveDocument();
QString textAutoShowProperties();
QString textFree();
QString textHorizontal();
QString textVertical();
QString textSampleText();
QString textDefaultFontName();
