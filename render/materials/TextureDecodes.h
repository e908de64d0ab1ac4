#pragma once

#include "foundation/Signal.h"
#include "foundation/WorkerResults.h"

#include <OgreDataStream.h>
#include <OgreImage.h>
#include <QString>
#include <QThreadPool>

#include <memory>
#include <string>
#include <unordered_set>

// The pictures of the design's embedded textures, decoded on worker threads: a design of many
// large pictures would otherwise hold the GUI thread for seconds each. Each picture is decoded
// once, however many materials name it, at the size of the texture made from it
// (textureSizeOf); its engine texture is then made on the GUI thread, in the resource group of
// the embedded files, and `arrived` tells whoever shows an untextured surface meanwhile.
// A picture the design no longer holds when its decode ends makes no texture, so a design
// closed meanwhile gets none of its pictures back; embedded names are the digests of their
// bytes, so a picture that arrives is never another one of the same name.
//
// While one lives it is the installed one, which loadEngineTexture starts decodes on (the
// engine keeps one from its start to its end). Ending it drops the decodes not yet begun and
// waits for those running. GUI thread only, but for the decodes themselves.
class TextureDecodes {
public:
    TextureDecodes();
    ~TextureDecodes();
    TextureDecodes(const TextureDecodes&) = delete;
    TextureDecodes& operator=(const TextureDecodes&) = delete;

    static TextureDecodes* installed();

    // Decodes the picture of the engine texture `name` of `group` from its bytes, which passed
    // texturePictureFault for its file type `type`.
    void start(const std::string& group, const std::string& name, const Ogre::MemoryDataStreamPtr& bytes,
               const std::string& type);
    // Its decode is under way, or it was refused (damaged): loadEngineTexture gives null for it
    // without starting another.
    bool isDecoding(const std::string& name) const { return m_underWay.count(name) > 0; }
    bool isRefused(const std::string& name) const { return m_refused.count(name) > 0; }
    bool anyUnderWay() const { return !m_underWay.empty(); }
    // The decodes that have ended and were delivered, refused ones too.
    std::size_t decodesDelivered() const { return m_delivered; }

    // Makes the texture of the first decode that has ended, if any, and tells of it; runs by
    // itself on the GUI thread's event loop, once for each decode that ends. False when none
    // had ended.
    bool deliver();
    // Waits for every decode under way and delivers it: what a capture draws must show every
    // picture.
    void finish();
    // Forgets the pictures refused so far (the design's files were cleared).
    void forgetRefused() { m_refused.clear(); }

    // The texture name ("embed:<name>") whose texture has just been made. It outlives every
    // engine, as do the 3D objects that wait on it.
    static Signal<void(const QString&)>& arrived();

private:
    struct Decoded {
        std::string group;
        std::string name;
        std::unique_ptr<Ogre::Image> image; // null: refused
        std::string fault;
    };
    void decode(const std::string& group, const std::string& name, const Ogre::MemoryDataStreamPtr& bytes,
                const std::string& type);

    std::unordered_set<std::string> m_underWay;
    std::unordered_set<std::string> m_refused;
    std::size_t m_delivered = 0;
    WorkerResults<Decoded> m_ended{"texture picture decoded", [this] { deliver(); }};
    // Last, so that it ends first: its running decodes still hand over what they made.
    QThreadPool m_workers;
};
