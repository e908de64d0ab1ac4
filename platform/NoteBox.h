#pragma once

class QString;

// A box with a title, a text and one "确定" button, for the programs beside the main one:
// they carry no catalogue of Qt's Chinese texts, without which Qt names the button "OK".
// Returns once the box is closed; the application object must exist.
void showNoteBox(const QString& title, const QString& text);
