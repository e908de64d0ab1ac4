#pragma once

#include "foundation/WorkerResults.h"

#include <OgreDataStream.h>
#include <QImage>
#include <QSize>
#include <QString>
#include <QThreadPool>

#include <cstdint>
#include <functional>
#include <mutex>
#include <unordered_map>
#include <unordered_set>

// Thumbnails of texture references (loadTextureImage) made on worker threads: a picture of
// 4096 x 4096 pixels takes seconds to decode, which the property editor's texture row held the
// GUI thread for each time it showed a material. The picture is opened on the GUI thread, where
// the engine's resources are, and decoded on a worker; its thumbnail comes back through the
// event loop. Each asker waits for one thumbnail at a time: asking again drops the thumbnail
// asked before (not made, if not yet begun), and an asker that forgets its question gets none.
//
// The engine keeps one from its start to its end (installed()); ending it drops what is not
// yet begun and waits for the thumbnails being made. GUI thread only, but for the decodes.
class TextureThumbnails {
public:
    using Done = std::function<void(const QImage&)>;

    TextureThumbnails();
    ~TextureThumbnails();
    TextureThumbnails(const TextureThumbnails&) = delete;
    TextureThumbnails& operator=(const TextureThumbnails&) = delete;

    static TextureThumbnails* installed();

    // Starts the thumbnail of `size` of the reference's picture for `asker`; `done` gets it on
    // the GUI thread (null when the picture cannot be decoded), never within this call. False,
    // and nothing started, when the reference names no picture to open.
    bool start(const void* asker, const QString& reference, const QSize& size, Done done);
    // The asker's thumbnail, if one is under way, will not be given to it.
    void forget(const void* asker);

private:
    struct Made {
        const void* asker;
        std::uint64_t ticket;
        QImage thumbnail;
    };
    struct Asked {
        std::uint64_t ticket;
        Done done;
    };
    void make(const void* asker, std::uint64_t ticket, const QString& reference, const Ogre::DataStreamPtr& picture,
              const QSize& size);
    void deliver();

    std::unordered_map<const void*, Asked> m_asked;
    std::uint64_t m_lastTicket = 0;
    // The tickets still asked for, which the workers read before they begin.
    std::mutex m_mutex;
    std::unordered_set<std::uint64_t> m_wanted;
    WorkerResults<Made> m_made{"texture thumbnail made", [this] { deliver(); }};
    // Last, so that it ends first: its running decodes still hand over what they made.
    QThreadPool m_workers;
};
