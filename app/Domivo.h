#pragma once

#include "foundation/Signal.h"

#include <QWidget>

// The main window. For now a plain window titled "Domivo" that the run reaches after the
// login; it tells when it closes so that the application tick stops.
class Domivo : public QWidget {
    Q_OBJECT
public:
    explicit Domivo(QWidget* parent = nullptr, Qt::WindowFlags flags = {});

    // Emitted by the close event, before the window goes.
    Signal<void()> closing;

protected:
    void closeEvent(QCloseEvent* event) override;
};
