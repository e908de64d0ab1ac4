#include "document/home/WallJointTally.h"

#include "document/home/ElementFields.h"
#include "document/walls/HomeWall.h"
#include "document/walls/WallLink.h"

#include <algorithm>
#include <numeric>
#include <unordered_map>

namespace {

bool isComponent(int value)
{
    return value >= HomeWall::Start && value <= HomeWall::Body;
}

// Joints as sets of wall components, component c of the wall at place w being 3w + c.
class Joints {
public:
    explicit Joints(std::size_t walls)
        : m_parent(3 * walls)
    {
        std::iota(m_parent.begin(), m_parent.end(), std::size_t(0));
    }
    std::size_t find(std::size_t node)
    {
        while (m_parent[node] != node)
            node = m_parent[node] = m_parent[m_parent[node]];
        return node;
    }
    void join(std::size_t a, std::size_t b) { m_parent[find(a)] = find(b); }

private:
    std::vector<std::size_t> m_parent;
};

} // namespace

void WallJointTally::add(const rapidxml::xml_node<>& wall)
{
    using elementFields::fieldAsRead;
    const std::size_t owner = m_saveIds.size();
    m_saveIds.push_back(fieldAsRead(wall, HomeWall::staticClassDefinition(), "saveId", -1));
    const ClassDefinitionBase& link = WallLink::staticClassDefinition();
    for (const rapidxml::xml_node<>* child = wall.first_node(WallLink::staticClassName()); child;
         child = child->next_sibling(WallLink::staticClassName())) {
        const Record record{owner, fieldAsRead(*child, link, "selfComponent", 0),
                            fieldAsRead(*child, link, "targetComponent", 0), fieldAsRead(*child, link, "targetId", -1)};
        if (isComponent(record.selfComponent) && isComponent(record.targetComponent))
            m_records.push_back(record);
    }
}

std::size_t WallJointTally::mostWallsAtJoint() const
{
    // A save id names the last wall that has it, as the loader's map of ids does.
    std::unordered_map<int, std::size_t> byId;
    for (std::size_t place = 0; place < m_saveIds.size(); ++place)
        byId[m_saveIds[place]] = place;
    Joints joints(m_saveIds.size());
    for (const Record& record : m_records) {
        const auto target = byId.find(record.targetId);
        if (target == byId.end() || target->second == record.owner)
            continue;
        joints.join(3 * record.owner + record.selfComponent, 3 * target->second + record.targetComponent);
    }
    // A wall counts once in a joint that holds more than one of its components: the places
    // are visited in order, each wall's components one after the other.
    std::vector<std::size_t> walls(3 * m_saveIds.size(), 0);
    std::vector<std::size_t> lastWall(3 * m_saveIds.size(), m_saveIds.size());
    std::size_t most = m_saveIds.empty() ? 0 : 1;
    for (std::size_t node = 0; node < walls.size(); ++node) {
        const std::size_t joint = joints.find(node);
        if (lastWall[joint] == node / 3)
            continue;
        lastWall[joint] = node / 3;
        most = std::max(most, ++walls[joint]);
    }
    return most;
}
