/*
 * Takes a picture from the GUI thread to a worker and back. start marks the name as under way and
 * queues decode, which touches no member but the result queue. deliver takes one result, clears
 * the mark, then makes the texture and emits arrived, or records the name as refused.
 */
#include "render/materials/TextureDecodes.h"

#include "document/materials/TextureName.h"
#include "foundation/Log.h"
#include "render/materials/ImageCodecGuard.h"

#include <OgreException.h>
#include <OgreResourceGroupManager.h>
#include <OgreTextureManager.h>
#include <QRunnable>
#include <QThread>

#include <algorithm>

namespace {

TextureDecodes* s_installed = nullptr;

// Each decode under way holds its picture's bytes and what it is decoded into (16 MiB at
// 2048 x 2048): two at a time bring a design's pictures at twice the pace of one and leave
// the renderer's threads the rest of the processor.
int workerCount()
{
    // 8 threads give 2 workers, 2 give 1, and a single one gives 0, raised to 1.
    return std::max(1, std::min(2, QThread::idealThreadCount() - 1));
}

} // namespace

TextureDecodes::TextureDecodes()
{
    m_workers.setMaxThreadCount(workerCount());
    s_installed = this;
}

TextureDecodes::~TextureDecodes()
{
    if (s_installed == this)
        s_installed = nullptr;
    // Dropping the queued decodes first keeps the wait down to those already running.
    m_workers.clear();
    m_workers.waitForDone();
}

Signal<void(const QString&)>& TextureDecodes::arrived()
{
    static Signal<void(const QString&)> signal;
    return signal;
}

TextureDecodes* TextureDecodes::installed()
{
    return s_installed;
}

void TextureDecodes::start(const std::string& group, const std::string& name, const Ogre::MemoryDataStreamPtr& bytes,
                           const std::string& type)
{
    if (!m_underWay.insert(name).second)
        return;
    // The lambda copies the strings and the stream pointer, so they outlive the caller's; the
    // destructor's wait keeps this valid.
    m_workers.start(QRunnable::create([this, group, name, bytes, type] { decode(group, name, bytes, type); }));
}

void TextureDecodes::decode(const std::string& group, const std::string& name, const Ogre::MemoryDataStreamPtr& bytes,
                            const std::string& type)
{
    Decoded decoded{group, name, std::make_unique<Ogre::Image>(), {}};
    // An exception leaving a worker would end the program, so it travels back as text with a null
    // image.
    try {
        decodeTexturePicture(bytes, type, *decoded.image);
    } catch (const std::exception& e) {
        decoded.image.reset();
        decoded.fault = e.what();
    }
    m_ended.put(std::move(decoded));
}

bool TextureDecodes::deliver()
{
    std::optional<Decoded> ended = m_ended.take();
    if (!ended)
        return false;
    Decoded& decoded = *ended;
    // The mark goes before any return below, so no outcome leaves the name decoding.
    m_underWay.erase(decoded.name);
    ++m_delivered;
    if (!decoded.image) {
        writeLog("texture %s refused: %s", decoded.name.c_str(), decoded.fault.c_str());
        m_refused.insert(decoded.name);
        return true;
    }
    // The design closed meanwhile, or its pictures were cleared: nothing shows it.
    auto& groups = Ogre::ResourceGroupManager::getSingleton();
    auto& textures = Ogre::TextureManager::getSingleton();
    // A texture already made under that name is kept. The result still counts as taken, hence
    // true, which keeps finish going.
    if (!groups.resourceGroupExists(decoded.group) || !groups.resourceExists(decoded.group, decoded.name)
        || textures.resourceExists(decoded.name, decoded.group))
        return true;
    try {
        textures.loadImage(decoded.name, decoded.group, *decoded.image);
    } catch (const Ogre::Exception& e) {
        writeLog("texture %s not made: %s", decoded.name.c_str(), e.what());
        m_refused.insert(decoded.name);
        return true;
    }
    // The decoded pixels are freed before the listeners run.
    decoded.image.reset();
    arrived().emit(QString::fromLatin1(kEmbedTexturePrefix) + QString::fromStdString(decoded.name));
    return true;
}

void TextureDecodes::finish()
{
    // After the wait every result is queued, so delivering until false empties the queue.
    m_workers.waitForDone();
    while (deliver()) {
    }
}
