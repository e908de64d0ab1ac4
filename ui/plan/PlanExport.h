#pragma once

#include "foundation/geometry/Box2d.h"

#include <QPixmap>
#include <QString>

class QGraphicsScene;

// The plan of the current document written to a file the user chooses: a PNG picture of the
// plan scene or a DXF drawing. The two export buttons of the 2D tool panel run these.
namespace PlanExport {

// The picture of the scene over the plan bounds: 70 pixels per metre plus 20, the plan
// stretched into the rectangle 20 pixels in from each edge, plan y upwards as the plan view
// shows it, every item of the scene drawn. The margin stays transparent. Null for an empty
// plan or a picture too large to make.
QPixmap planImage(QGraphicsScene* scene, const Box2d& bounds);

// Saves the picture of the plan view's scene as PNG, replacing the file only once the whole
// picture is written. An empty plan writes nothing; a picture that cannot be made or written
// is reported in a box, and an existing file is then left as it was.
void saveImage(const QString& path);
// Has the export service write the plan as DXF; a failure is reported in a box, and so are
// walls, pillars or objects that lie too far out to be written.
void saveDxf(const QString& path);

// Ask for the file in a save dialog that remembers its folder, then save as above.
void exportImage();
void exportDxf();

} // namespace PlanExport
