/*
 * Holds both signals as function-local statics, each constructed on its first call.
 */
#include "document/environment/EnvCubeSignals.h"

Signal<void(QString)>& envCubeUpdated()
{
    static Signal<void(QString)> signal;
    return signal;
}

Signal<void(QString)>& envCubeChanged()
{
    static Signal<void(QString)> signal;
    return signal;
}
