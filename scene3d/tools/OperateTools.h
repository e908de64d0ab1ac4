#pragma once

#include <functional>
#include <memory>
#include <vector>

class HomeEntityBase;
class IView3DEventHandler;
class IView3DService;
class ObjectBase3d;

// What a gizmo tool is bound to: the selected 3D object, its entity, and the entity's answer
// to the interface its row asks for.
struct OperateTarget {
    ObjectBase3d* object;
    HomeEntityBase* entity;
    void* answer;

    template <class Interface>
    Interface* as() const
    {
        return static_cast<Interface*>(answer);
    }
};

// One row of a table of operate modes: the mode, the object name of the button that switches
// it on, and the gizmo tool the mode offers while the selected entity answers the row's
// interface (an EntityInterfaceId). A row without a tool stands for a mode that only selects.
struct OperateTool {
    int mode;
    const char* button;
    int answers = -1;
    std::function<std::unique_ptr<IView3DEventHandler>()> make;
    std::function<void(IView3DEventHandler&, const OperateTarget&)> bind;
    // Runs before the tool leaves slot 1 for a selection that does not answer; may be empty.
    std::function<void(IView3DEventHandler&)> release;
};

// The row of a tool of class Tool, made with its default constructor.
template <class Tool>
OperateTool operateTool(int mode, const char* button, int answers,
                        std::function<void(Tool&, const OperateTarget&)> bind,
                        std::function<void(Tool&)> release = {})
{
    OperateTool row{mode, button, answers, [] { return std::make_unique<Tool>(); },
                    [bind](IView3DEventHandler& tool, const OperateTarget& target) {
                        bind(static_cast<Tool&>(tool), target);
                    },
                    {}};
    if (release)
        row.release = [release](IView3DEventHandler& tool) { release(static_cast<Tool&>(tool)); };
    return row;
}

// The tools of a table, each made once, and the routing of the view's handler slot 1 to them.
class OperateTools {
public:
    explicit OperateTools(std::vector<OperateTool> table);
    ~OperateTools();
    OperateTools(const OperateTools&) = delete;
    OperateTools& operator=(const OperateTools&) = delete;

    const std::vector<OperateTool>& table() const { return m_table; }

    // The rows of the mode in the table's order: a tool takes slot 1, bound to the selected
    // object, when its entity answers the row's interface, and leaves the slot otherwise. A
    // later row that applies so takes the slot from an earlier one.
    void route(IView3DService& service, int mode, ObjectBase3d* selected);
    // Takes every tool of the table out of slot 1.
    void leave(IView3DService& service);

    // The tools made, in the table's order.
    std::vector<IView3DEventHandler*> handlers() const;
    // The first tool of class Tool, or null.
    template <class Tool>
    Tool* tool() const
    {
        for (const std::unique_ptr<IView3DEventHandler>& made : m_tools)
            if (auto* found = dynamic_cast<Tool*>(made.get()))
                return found;
        return nullptr;
    }

private:
    std::vector<OperateTool> m_table;
    // One per row; null for a row without a tool.
    std::vector<std::unique_ptr<IView3DEventHandler>> m_tools;
};
