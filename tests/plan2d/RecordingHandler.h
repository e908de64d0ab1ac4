/*
 * Wraps any handler class so that a test can see which calls reached it, and in what order.
 * Recorders given the same log interleave their entries in it, which shows the order across
 * handlers. The event overrides run the base first and then pass its answer to note(), which logs
 * the call and settles the result.
 */
#pragma once

#include "plan2d/ChildViewEventHandler.h"
#include "plan2d/IView2D.h"
#include "plan2d/WithButtonViewHandler.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <string>
#include <vector>

// Writes "<name>.<operation>" into a shared log for every call and consumes the operations
// it is told to.
template <class Base>
class Recording : public Base {
public:
    template <class... Args>
    Recording(std::vector<std::string>& log, std::string name, Args... args)
        : Base(args...), m_log(log), m_name(std::move(name))
    {
    }

    // Operation names the handler consumes: "press", "release", "move", "wheel", "keyPress",
    // "keyRelease".
    std::vector<std::string> consumes;
    // Written by key presses and key releases alike; 0 until the first of them.
    int lastKey = 0;
    Qt::KeyboardModifiers lastModifiers;

    bool mousePressed(QMouseEvent* e, IView2D* v) override { return note("press", Base::mousePressed(e, v)); }
    bool mouseReleased(QMouseEvent* e, IView2D* v) override { return note("release", Base::mouseReleased(e, v)); }
    bool mouseMoved(QMouseEvent* e, IView2D* v) override { return note("move", Base::mouseMoved(e, v)); }
    bool wheelTurned(QWheelEvent* e, IView2D* v) override
    {
        lastModifiers = e->modifiers();
        return note("wheel", Base::wheelTurned(e, v));
    }
    bool keyPressed(QKeyEvent* e, IView2D* v) override
    {
        lastKey = e->key();
        return note("keyPress", Base::keyPressed(e, v));
    }
    bool keyReleased(QKeyEvent* e, IView2D* v) override
    {
        lastKey = e->key();
        return note("keyRelease", Base::keyReleased(e, v));
    }
    void activate() override
    {
        m_log.push_back(m_name + ".activate");
        Base::activate();
    }
    void deactivate() override
    {
        m_log.push_back(m_name + ".deactivate");
        Base::deactivate();
    }

private:
    // The base's answer is already computed when this runs, so consuming never keeps an event from
    // the base. A listed name can only turn false into true.
    bool note(const std::string& operation, bool baseResult)
    {
        m_log.push_back(m_name + "." + operation);
        for (const std::string& c : consumes) {
            if (c == operation)
                return true;
        }
        return baseResult;
    }

    // Held by reference: the log must outlive the handler.
    std::vector<std::string>& m_log;
    std::string m_name;
};

using RecordingHandler = Recording<IView2DEventHandler>;
using RecordingTool = Recording<WithButtonViewHandler>;
