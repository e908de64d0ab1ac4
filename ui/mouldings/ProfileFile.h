#pragma once

#include <QByteArray>
#include <QString>

class BezierCurveLine2d;

// The profile file: one curve element as the XML printer lays it out (tabs, one element a
// line, no declaration). Written values are exactly what reading gives back, so a file
// read and written again keeps its bytes.
QByteArray profileText(BezierCurveLine2d& curve);

// A new curve read from the file, owned by the caller; null, logged, when the file is
// missing, empty or malformed, or its root is anything but a curve with its point list.
BezierCurveLine2d* readProfileFile(const QString& path);
// Returns whether the whole text landed; a failure is logged and leaves the old file.
bool writeProfileFile(BezierCurveLine2d& curve, const QString& path);
