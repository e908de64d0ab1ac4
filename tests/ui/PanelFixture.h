#pragma once

#include "plan2d/PlanFixture.h"
#include "plan2d/SelectToolFixture.h"

#include "plan2d/IObjectEditor.h"

#include <QAbstractItemView>
#include <QContextMenuEvent>
#include <QDir>
#include <QImage>
#include <QTest>
#include <memory>

// The plan's services with the 2D selection, as the side panels find them in the program.
class PanelFixture : public PlanFixture {
protected:
    void SetUp() override
    {
        PlanFixture::SetUp();
        ServiceRegistry::instance()->registerService(&properties, IPropertyWidgetRefresher::serviceId);
        editor = std::make_unique<IObjectEditor>();
        ServiceRegistry::instance()->registerService(editor.get(), IObjectEditor::kServiceId);
    }

    void TearDown() override
    {
        editor.reset();
        PlanFixture::TearDown();
    }

    FakePropertyManager properties;
    std::unique_ptr<IObjectEditor> editor;
};

// Right-click inside an item view's viewport, as the mouse delivers it.
inline void rightClickAt(QAbstractItemView* view, const QPoint& pos)
{
    QContextMenuEvent event(QContextMenuEvent::Mouse, pos, view->viewport()->mapToGlobal(pos));
    QApplication::sendEvent(view->viewport(), &event);
}

// Whether a picture shows anything but the colour it was filled with.
inline bool hasPixelsOtherThan(const QImage& image, const QColor& background)
{
    const QImage rgb = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < rgb.height(); ++y)
        for (int x = 0; x < rgb.width(); ++x)
            if (rgb.pixelColor(x, y) != background)
                return true;
    return false;
}

// Keeps a screenshot among the build's test pictures.
inline bool keepArtefact(const QImage& image, const QString& name)
{
    const QString folder = QStringLiteral(HOMEDESIGN_TEST_ARTIFACTS);
    QDir().mkpath(folder);
    return image.save(folder + QLatin1Char('/') + name);
}
