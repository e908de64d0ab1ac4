#pragma once

#include <QString>
#include <mutex>
#include <string>
#include <vector>

// The shared-model library of the stand-in, kept in its data folder: "models.json" lists the
// models, "shared/<id>/" holds each one's "model.zip", "model_thumb0.png" and
// "model_thumb1.png". A model's filePath is "/shared/<id>/model", so the program finds its
// files at the service URLs of that path plus "_thumb0.png", "_thumb1.png" and ".zip".
class SharedModels {
public:
    struct Model {
        int id = 0;
        QString title;
        QString symbolUrl;
        QString usingId;
        QString filePath() const;
    };

    // Reads the list of an earlier run; false when the folder cannot be used.
    bool open(const QString& dataFolder);
    // Stores a model's files (an empty one is not stored, and then not served) and lists it;
    // returns its id, or 0 when its files could not be written.
    int add(const Model& model, const std::string& zip, const std::string& thumb0, const std::string& thumb1);
    // The reply of the list endpoint: one element per model shared for symbolUrl.
    std::string listXml(const QString& symbolUrl);
    // The bytes of one model file (suffix "_thumb0.png", "_thumb1.png" or ".zip").
    bool file(int id, const std::string& suffix, std::string& bytes);

private:
    bool save();

    std::mutex mutex;
    QString folder;
    std::vector<Model> models;
};
