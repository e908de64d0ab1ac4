#pragma once

#include "document/symbols/SymbolPictureWork.h"
#include "foundation/WeakRef.h"
#include "foundation/geometry/Vector2.h"

#include <QCache>
#include <QColor>
#include <QHash>
#include <QImage>
#include <QRectF>
#include <QTransform>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

class DfxDataClass;
class DxfSymbol;
class QGraphicsItem;
class QPainter;
class QWidget;

// The plan view draws a symbol from a picture of its drawing made at the view's scale
// (symbolPicture: its size and bounds): a drawing of many thousand strokes costs the painter
// all of them once, and then each repaint of each object that shows it at that size one
// picture. The picture is upright; an object turned its own way draws it turned, so that
// turns make no pictures. A picture is made again only when the view's scale or the object's
// size changes.
//
// The pictures are made on worker threads (SymbolPictureWork), from the drawing's geometry
// shared with them: one takes up to a second or two at the largest, and a design shows many.
// A paint never waits for one: until it comes the object draws its outline, and repaints when
// it comes. A new
// scale drops the pictures of the one before and the work asked for it, so that what the
// pictures hold is what one scale of the design shows, which its weight counts. The plan
// scene keeps them for its design and drops them all as the design goes (QHomeScene2D).
// GUI thread only, but for the making of the pictures.
class SymbolPictures {
public:
    // What an item keeps while it lives, to be repainted when a picture it drew the outline
    // for comes.
    struct Waiter {
        QGraphicsItem* item = nullptr;
        // The request it waits on; a repaint while it waits asks nothing more.
        std::uint64_t request = 0;
    };

    SymbolPictures();
    ~SymbolPictures();
    SymbolPictures(const SymbolPictures&) = delete;
    SymbolPictures& operator=(const SymbolPictures&) = delete;

    // The bytes of pictures kept at most, least recently drawn dropped first: as many as a
    // design within its limits shows at one scale, whose pictures weigh it by their pixels at
    // the view's closest (EntityHoldings::kSymbolPicturePixelsPerUnit).
    static std::size_t keptBytes();

    // Draws the symbol as DxfSymbol::paintScaled draws it through the painter's transform,
    // over its bounds filled with `background` (transparent: nothing), from one picture of
    // both at the painter's scale: an object's fill costs no pass of its own over its pixels.
    // Tiny there, or while its picture is being made, the filled bounds and their outline;
    // the waiter's item is repainted when the picture comes. `viewport` is the view's, whose
    // scale the pictures are made for. The painter's state is kept.
    void paint(QPainter* painter, QWidget* viewport, DxfSymbol& symbol, const Vector2& scale,
               const QColor& background, const std::shared_ptr<Waiter>& waiter);

    // The design the pictures serve goes (a close, New, Open): every picture and all work
    // asked for are dropped, and no picture is asked for until resume.
    void suspend();
    void resume();
    // Waits for the pictures being made and hands them over, their items repainted.
    void finish();

    // How many pictures have been made so far, each walking a whole drawing.
    std::size_t made() const { return m_work.made(); }
    // The bytes of the pictures kept now.
    std::size_t keptNow() const;
    // Pictures asked for and not yet handed over.
    std::size_t underWay() const { return m_requests.size(); }

    // What tells pictures apart: one serves every object drawn through the same linear map
    // from drawing units to the picture's pixels over the same background, with the same
    // smoothing on a device of the same pixel ratio; where it is drawn, and how it is turned
    // there, differ.
    struct Key {
        quintptr symbol;
        float m11, m12, m21, m22;
        float pixelRatio;
        bool antialiased;
        QRgb background;
        bool operator==(const Key& other) const;
    };

private:
    struct Picture {
        // A drawing freed and another made at its address must not find this picture.
        WeakRef<DxfSymbol> symbol;
        QImage image; // null: it could not be made
        // How much smaller than on the device the picture was made.
        double shrink;
    };
    // What a worker needs to make a picture; nothing of it is touched by another thread.
    struct Job {
        bool antialiased;
        std::shared_ptr<const DfxDataClass> geometry;
        QRectF drawing;
        QTransform upright;
        // The larger side of the drawing on the device, in device pixels.
        double side;
        qreal ratio;
        QColor background;
    };
    struct Request {
        Key key;
        WeakRef<DxfSymbol> symbol;
        std::vector<std::weak_ptr<Waiter>> waiters;
    };

    // The view's scale changed: what was asked and kept for the one before goes.
    void followScale(QWidget* viewport);
    void dropAll();
    void ask(const Key& key, const Job& job, DxfSymbol& symbol, const std::shared_ptr<Waiter>& waiter);
    // On a worker; none when `current` turns false meanwhile.
    static std::optional<SymbolPictureWork::Picture> make(const Job& job, const std::function<bool()>& current);
    // Keeps the picture and repaints the items waiting on it.
    void handOver(std::uint64_t request, SymbolPictureWork::Picture made);

    QCache<Key, Picture> m_pictures;
    // The request asked for each key, and what waits on each request.
    QHash<Key, std::uint64_t> m_asked;
    std::unordered_map<std::uint64_t, Request> m_requests;
    bool m_asking = true;
    // The linear part of the view's transform and the viewport's pixel ratio the pictures
    // are made for.
    QTransform m_viewScale;
    qreal m_viewRatio = 0;

    SymbolPictureWork m_work;
};

uint qHash(const SymbolPictures::Key& key, uint seed = 0);
