#pragma once

#include <QString>

#include <functional>

// The plan of the current document written to a file the user chooses: a PNG picture of the
// plan scene or a DXF drawing. The two export buttons of the 2D tool panel run these.
namespace PlanExport {

// Starts writing the picture of the plan view's scene (PlanPicture) as PNG and returns: the
// user's input is held behind the busy cursor while the picture is made a slice per tick and
// written on a worker thread, through a temporary file that replaces the file only once the
// whole picture is in it. Then the input is let go and the user told in a box when the file
// could not be written (the old one kept), when the picture's memory could not be had, or when
// the plan was drawn smaller than 70 pixels a metre to keep within the picture's bounds, and
// at what scale. An empty plan writes nothing and says nothing; an export under way is not
// started again. A design closed meanwhile has what comes of it logged, not shown, and the
// program's end waits for the picture being written. `ended`, when given, is told once the
// export is over, after its box.
void saveImage(const QString& path, std::function<void()> ended = {});
// Has the export service write the plan as DXF; a failure is reported in a box, and so are
// walls, pillars or objects that lie too far out to be written.
void saveDxf(const QString& path);

// Ask for the file in a save dialog that remembers its folder, then save as above.
void exportImage();
void exportDxf();

} // namespace PlanExport
