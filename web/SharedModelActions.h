#pragma once

#include <QByteArray>
#include <QString>

class HomeObject;
class QWidget;

// What the furniture panel does with a custom model over the web, as steps on the object
// that the panel's buttons call. Each request goes through webGet or webPost: a cancelled
// one changes nothing and shows nothing.

// Uploads the object's custom model as a shared model under the title, with the two
// thumbnail files, and shows the service's answer with parent as the boxes' parent. A model
// that cannot be packed whole, or a missing thumbnail, is refused with a box and nothing is
// sent. Returns whether the upload was sent and answered.
bool shareCustomModel(QWidget* parent, HomeObject* object, const QString& title, const QString& thumbPath0,
                      const QString& thumbPath1);

// Downloads the shared package at zipUrl (below the service root), applies it through
// onModelZipReply, then reports the download with the model's id. An object destroyed during
// the wait gets nothing.
void downloadSharedModel(const QWidget* panel, HomeObject* object, const QString& zipUrl, const QString& modelId);

// The reply of the package download: a failed transfer or a package that does not check
// shows a box and changes nothing.
void onModelZipReply(HomeObject* object, const QByteArray& bytes, bool isError);

// Removes the work files of shares and downloads that an earlier run left in the state
// folder; the program calls it as it starts.
void removeLeftoverShareFiles();

// Writes the object's materials as "materials.xml" beside its symbol's model, as the
// symbol's default materials. Returns whether the file was written.
bool saveMaterialsAsDefault(const HomeObject* object);
