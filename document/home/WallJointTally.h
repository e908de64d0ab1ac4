#pragma once

#include <cstddef>
#include <vector>

#include <rapidxml.hpp>

// The walls each joint of a design file joins, counted from the walls' elements as the loader
// joins them (HomeWall::loadLinks, HomeWall::resolveReferences): a record to the last wall
// of its target's save id, none to the wall itself, components 0 to 2. A joint is every wall
// its records reach either way, so that a joint written on one side only counts as the
// joint the editor's restores make of it (HomeWall::relinkToNeighbours).
class WallJointTally {
public:
    // A wall's element, in file order.
    void add(const rapidxml::xml_node<>& wall);
    // The most walls one joint of the walls added joins (1 for a wall joined to none).
    std::size_t mostWallsAtJoint() const;

private:
    struct Record {
        std::size_t owner; // the wall's place in file order
        int selfComponent;
        int targetComponent;
        int targetId;
    };
    std::vector<int> m_saveIds; // by place in file order
    std::vector<Record> m_records;
};
