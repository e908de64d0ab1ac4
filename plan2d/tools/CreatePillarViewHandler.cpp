/*
 * Holds one preview pillar and leaves it in the document on a left click. activate replaces the
 * preview with a fresh one, so mousePressed calls it again after each placement. mouseMoved shows
 * the pillar and sets m_previewMoved, which a click requires.
 */
#include "plan2d/tools/CreatePillarViewHandler.h"

#include "document/home/HomeDocument.h"
#include "document/contents/HomePillar.h"
#include "document/materials/MaterialListFile.h"
#include "plan2d/IView2D.h"
#include "plan2d/tools/EntityPlacement.h"
#include "plan2d/tools/PreviewEntity.h"

#include <QMouseEvent>

CreatePillarViewHandler::~CreatePillarViewHandler()
{
    destroyPreview();
}

void CreatePillarViewHandler::destroyPreview()
{
    discardPreview(m_previewPillar);
}

void CreatePillarViewHandler::activate()
{
    destroyPreview();
    HomeDocument* document = HomeDocument::current();
    // Without a document there is no preview, and moves and left clicks then do nothing.
    if (!document)
        return;
    auto* pillar = new HomePillar;
    pillar->setPreview(true);
    loadMaterialFile(*pillar->getMaterial(), kPillarMaterialFile);
    document->addEntity(pillar);
    pillar->setVisible(false, false);
    m_previewPillar = pillar;
    m_previewMoved = false;
}

void CreatePillarViewHandler::deactivate()
{
    WithButtonViewHandler::deactivate();
    destroyPreview();
}

bool CreatePillarViewHandler::mouseMoved(QMouseEvent* event, IView2D* view)
{
    HomePillar* pillar = m_previewPillar.get();
    if (!pillar)
        return true;
    pillar->setVisible(true, false);
    pillar->setPosition(view->mapToWorld(event));
    m_previewMoved = true;
    return true;
}

bool CreatePillarViewHandler::mousePressed(QMouseEvent* event, IView2D*)
{
    if (event->button() != Qt::LeftButton)
        return false;
    HomePillar* pillar = m_previewPillar.get();
    if (!pillar || !m_previewMoved)
        return true;
    placePreviewEntity(pillar);
    // Forgotten before activate runs, since activate starts by discarding the pillar held here and
    // would take the placed one away.
    m_previewPillar = nullptr;
    activate();
    return true;
}
