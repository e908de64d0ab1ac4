#pragma once

// Builds the class definitions of the document's reflected classes, so that creation by
// class name (design files, material lists) finds them before any object exists. Called
// once at start by the program and by the test programs.
void registerDocumentClasses();
