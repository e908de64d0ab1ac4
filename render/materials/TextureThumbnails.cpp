/*
 * A question passes through start(), which opens the picture and files a ticket, make(), which
 * decodes it on a worker, and deliver(), which hands the thumbnail to the asker. m_asked and
 * m_lastTicket stay on the GUI thread and take no lock; m_wanted is shared with the workers under
 * m_mutex. The ticket is checked before the decode and again at delivery.
 */
#include "render/materials/TextureThumbnails.h"

#include "render/materials/TextureImage.h"

#include <QRunnable>

namespace {

TextureThumbnails* s_installed = nullptr;

} // namespace

TextureThumbnails::TextureThumbnails()
{
    // A material shows two pictures (its colour and its normal map).
    m_workers.setMaxThreadCount(2);
    s_installed = this;
}

TextureThumbnails::~TextureThumbnails()
{
    if (s_installed == this)
        s_installed = nullptr;
    m_workers.clear();
    m_workers.waitForDone();
}

TextureThumbnails* TextureThumbnails::installed()
{
    return s_installed;
}

bool TextureThumbnails::start(const void* asker, const QString& reference, const QSize& size, Done done)
{
    forget(asker);
    const Ogre::DataStreamPtr picture = openTexturePicture(reference);
    if (!picture)
        return false;
    const std::uint64_t ticket = ++m_lastTicket;
    m_asked[asker] = {ticket, std::move(done)};
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Must precede the worker's start, or make() could find no ticket and return without
        // decoding.
        m_wanted.insert(ticket);
    }
    m_workers.start(QRunnable::create([=] { make(asker, ticket, reference, picture, size); }));
    return true;
}

void TextureThumbnails::forget(const void* asker)
{
    const auto asked = m_asked.find(asker);
    if (asked == m_asked.end())
        return;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_wanted.erase(asked->second.ticket);
    }
    m_asked.erase(asked);
}

void TextureThumbnails::make(const void* asker, std::uint64_t ticket, const QString& reference,
                             const Ogre::DataStreamPtr& picture, const QSize& size)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_wanted.count(ticket) == 0)
            return;
    }
    m_made.put({asker, ticket, decodeTextureImage(reference, picture, size)});
}

void TextureThumbnails::deliver()
{
    std::optional<Made> made = m_made.take();
    if (!made)
        return;
    const auto asked = m_asked.find(made->asker);
    // A decode already running when its question is dropped still arrives here: ticket 5 ending
    // after the asker asked again as 6 is discarded.
    if (asked == m_asked.end() || asked->second.ticket != made->ticket)
        return;
    // Moved out before forget() erases the entry.
    const Done done = std::move(asked->second.done);
    forget(made->asker);
    done(made->thumbnail);
}
