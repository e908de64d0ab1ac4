/*
 * Makes the tools of a table up front and gives handler slot 1 to those of the current mode whose
 * interface the selected entity answers.
 */
#include "scene3d/tools/OperateTools.h"

#include "foundation/HomeEntityBase.h"
#include "render/engine/IView3DService.h"
#include "scene3d/scene/ObjectBase3d.h"

OperateTools::OperateTools(std::vector<OperateTool> table) : m_table(std::move(table))
{
    // Rows without a maker still push a null, which keeps both vectors on the same index for
    // route.
    for (const OperateTool& row : m_table)
        m_tools.push_back(row.make ? row.make() : nullptr);
}

OperateTools::~OperateTools() = default;

void OperateTools::route(IView3DService& service, int mode, ObjectBase3d* selected)
{
    HomeEntityBase* entity = selected ? selected->entity() : nullptr;
    for (size_t index = 0; index < m_table.size(); ++index) {
        const OperateTool& row = m_table[index];
        IView3DEventHandler* tool = m_tools[index].get();
        if (row.mode != mode || !tool)
            continue;
        // No selection counts as no answer, so the tool is released and leaves the slot.
        void* answer = entity ? entity->queryInterface(row.answers) : nullptr;
        if (!answer) {
            if (row.release)
                row.release(*tool);
            service.removeHandler(tool, 1);
            continue;
        }
        // The slot is taken before binding: an in-plane gizmo cannot be laid out until activate
        // has made its root.
        service.setHandler(tool, 1);
        row.bind(*tool, {selected, entity, answer});
    }
}

void OperateTools::leave(IView3DService& service)
{
    for (IView3DEventHandler* tool : handlers())
        service.removeHandler(tool, 1);
}

std::vector<IView3DEventHandler*> OperateTools::handlers() const
{
    std::vector<IView3DEventHandler*> made;
    for (const std::unique_ptr<IView3DEventHandler>& tool : m_tools)
        if (tool)
            made.push_back(tool.get());
    return made;
}
