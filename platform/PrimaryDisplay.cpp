#include "platform/PrimaryDisplay.h"

#include <QGuiApplication>
#include <QScreen>

QRect primaryDisplayRect()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return QRect(0, 0, 0, 0);
    return screen->geometry();
}
