#pragma once

#include <vector>

class QObject;

// Blocks the Qt signals of up to nine objects for its lifetime, so that editors being filled
// from an entity do not write the values back. Null objects are skipped. On the way out it
// unblocks every object, whatever its state was before.
class SignalBlocker {
public:
    explicit SignalBlocker(QObject* o1, QObject* o2 = nullptr, QObject* o3 = nullptr, QObject* o4 = nullptr,
                           QObject* o5 = nullptr, QObject* o6 = nullptr, QObject* o7 = nullptr,
                           QObject* o8 = nullptr, QObject* o9 = nullptr);
    ~SignalBlocker();
    SignalBlocker(const SignalBlocker&) = delete;
    SignalBlocker& operator=(const SignalBlocker&) = delete;

private:
    std::vector<QObject*> m_objects;
};
