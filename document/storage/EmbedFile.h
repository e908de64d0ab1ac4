#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QtGlobal>
#include <cstddef>
#include <memory>
#include <vector>

struct ZipEntry;

class EmbedFileRef;
class ZipArchive;

// One file carried inside the design: a texture image or a custom model's part list or mesh.
// Its name is the lower-case hex MD5 of its bytes, a dot and an extension.
class EmbedFile {
public:
    EmbedFile(const QString& name, const QByteArray& data);
    EmbedFile(const EmbedFile&) = delete;
    EmbedFile& operator=(const EmbedFile&) = delete;
    ~EmbedFile();

    // A new shared reference; the file counts as in use (and is saved with the design)
    // while any reference to it lives.
    std::shared_ptr<EmbedFileRef> createRef();
    bool isReferenced() const { return m_refCount != 0; }
    // The references now alive.
    std::size_t refCount() const { return m_refCount; }

    QString name;
    QByteArray data;

private:
    friend class EmbedFileRef;
    // The references now alive, linked to each other: each unlinks itself when released, in
    // constant time however many materials of a design name the file.
    EmbedFileRef* m_firstRef = nullptr;
    std::size_t m_refCount = 0;
};

// A holder's claim on one embedded file. Lives only inside a std::shared_ptr made by
// EmbedFile::createRef. `file` turns null when the manager is cleared while the reference
// is still held, so a late release never touches a freed file.
class EmbedFileRef {
public:
    EmbedFile* file = nullptr;

private:
    friend class EmbedFile;
    explicit EmbedFileRef(EmbedFile* f);
    ~EmbedFileRef();

    EmbedFileRef* m_previous = nullptr;
    EmbedFileRef* m_next = nullptr;
};

// The design's embedded files, one set per run, in the order they were added or read.
class EmbedFileManager {
public:
    // The archive folder of the embedded files.
    static constexpr const char* kEntryPrefix = "embed/";
    // What the files one design embeds may hold in all. They are photo textures (a 4096 x
    // 4096 picture, the largest the engine takes, is a few megabytes as JPEG and at most 64 MiB
    // as PNG) and imported models (meshes of at most 65,535 vertices, a few megabytes each);
    // a furnished home with dozens of each stays far below. While the design is open each is
    // held twice, here and in the engine's memory archive. A design file holding more is
    // refused, and so is a file that would take the files in use beyond it.
    static constexpr qint64 kMaxTotalBytes = qint64(256) * 1024 * 1024;

    static EmbedFileManager& instance();

    // Embeds bytes under "<md5 hex>.<extension>" (the extension as given, without the dot)
    // and returns that name; bytes already embedded under the same name are not added again.
    // An extension that is not 1 to 16 ASCII letters and digits, other bytes already
    // embedded under that name, or bytes for which there is no room embed nothing and give an
    // empty name.
    QString addFile(const QByteArray& bytes, const QString& extension);
    // Whether files of that many bytes, not yet in use, fit beside the files in use within
    // kMaxTotalBytes.
    bool hasRoomFor(qint64 bytes) const;
    // The file named exactly `name`, or null.
    EmbedFile* findFile(const QString& name) const { return m_byName.value(name); }
    // Adds an "embed/<name>" entry for every file in use, in manager order.
    void saveToZip(ZipArchive& archive) const;
    // The name of the embedded file a design's archive entry is, the file a load takes from
    // it; empty for an entry outside "embed/", and, with a log line, for one whose name is not
    // of the form this manager gives or not the digest of its bytes. `digest`, when not empty,
    // is the MD5 digest of its bytes, worked out already. Any thread.
    static QString fileOfEntry(const ZipEntry& entry, const QByteArray& digest = {});
    // Registers and mirrors the "embed/" entries of a design being read (fileOfEntry).
    void loadFromZip(const ZipArchive& archive);
    // Makes room for that many files more, here and in the mirror, so that adding them never
    // moves or rehashes those held: a design's files come one at a time, each a unit of its
    // open, and a unit does not grow with the files before it.
    void reserve(std::size_t more);
    // Registers one file of a design being read, under the name fileOfEntry gave it, and
    // mirrors it.
    void loadFile(const QString& name, const QByteArray& data);
    // Forgets the file added last, and its mirror's copy: a design's files are let go one
    // at a time as a unit of its teardown. False when there is none.
    bool removeLast();
    // Forgets every file; references still held are detached first.
    void clear();

    const std::vector<EmbedFile*>& files() const { return m_files; }

private:
    EmbedFileManager() = default;
    void append(const QString& name, const QByteArray& data);

    std::vector<EmbedFile*> m_files;
    // The same files by name: every material and model of a design finds its file as it is
    // read.
    QHash<QString, EmbedFile*> m_byName;
};

// The name under which bytes with this extension are embedded.
QString embedFileName(const QByteArray& bytes, const QString& extension);
// The same name from the MD5 digest of the bytes.
QString embedFileNameOfDigest(const QByteArray& digest, const QString& extension);
