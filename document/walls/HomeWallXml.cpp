/*
 * Writes a wall with its joints, attachments and materials to XML and reads them back. Joints
 * refer to other walls by save id, so loading takes two steps: loadXml creates the links without
 * targets, and resolveReferences, which needs the id map filled, turns the ids into walls and
 * starts watching them. Joints that cannot be used are logged and destroyed, and the rest of the
 * wall still loads.
 */
#include "document/walls/HomeWall.h"

#include "document/home/DesignPlaces.h"
#include "document/materials/RenderMaterial.h"
#include "document/walls/WallAttachment.h"
#include "document/walls/WallLink.h"
#include "foundation/Log.h"

#include <cstring>

namespace {

bool isComponent(int value)
{
    return value >= HomeWall::Start && value <= HomeWall::Body;
}

} // namespace

rapidxml::xml_node<>* HomeWall::saveXml(rapidxml::xml_document<>& document)
{
    rapidxml::xml_node<>* element = HomeEntityBase::saveXml(document);
    for (WallLink* link : m_links) {
        HomeWall* target = link->target();
        // Refreshed on each save from the live target; -1 stands for a link without one.
        link->setTargetId(target ? target->saveId() : -1);
        element->append_node(link->saveXml(document));
    }
    rapidxml::xml_node<>* attachments = document.allocate_node(rapidxml::node_element, "attachments");
    for (WallAttachment* attachment : m_attachments) {
        // Attachments that are only previewed or no longer alive stay out of the file.
        if (attachment->isAlive() && !attachment->isPreview())
            attachments->append_node(attachment->saveXml(document));
    }
    element->append_node(attachments);
    element->append_node(RenderMaterial::saveList({m_materials, m_materials + 4}, document));
    return element;
}

void HomeWall::loadXml(rapidxml::xml_node<>* element)
{
    HomeEntityBase::loadXml(element);
    loadLinks(element);
    loadAttachments(element->first_node("attachments"));
    // Without a materials element the wall keeps the materials it has.
    if (rapidxml::xml_node<>* materials = element->first_node("materials"))
        RenderMaterial::loadList({m_materials, m_materials + 4}, materials);
}

void HomeWall::loadLinks(rapidxml::xml_node<>* element)
{
    for (rapidxml::xml_node<>* child = element->first_node(WallLink::staticClassName()); child;
         child = child->next_sibling(WallLink::staticClassName())) {
        auto* link = new WallLink;
        link->loadXml(child);
        // A component picks an end or the body; joint queries index and step by it.
        if (!isComponent(link->selfComponent()) || !isComponent(link->targetComponent())) {
            writeLog("design file: wall %d drops a joint with components %d and %d", saveId(),
                     link->selfComponent(), link->targetComponent());
            link->destroy();
            continue;
        }
        m_links.push_back(link);
    }
}

void HomeWall::loadAttachments(rapidxml::xml_node<>* element)
{
    if (!element)
        return;
    // All are read before any is added, as the pick set and listeners expect whole openings.
    std::vector<WallAttachment*> loaded;
    for (rapidxml::xml_node<>* child = element->first_node(); child; child = child->next_sibling()) {
        // Text or comment nodes between the elements would not make an entity.
        if (child->type() != rapidxml::node_element)
            continue;
        if (auto* attachment = static_cast<WallAttachment*>(createEntityAt(DesignPlace::Attachments, child)))
            loaded.push_back(attachment);
    }
    for (WallAttachment* attachment : loaded) {
        addAttachment(attachment);
        // A load-bearing wall shows no openings in the plan, as after setHeavy.
        if (m_isHeavy)
            attachment->setVisible(false, false);
    }
}

void HomeWall::resolveReferences(const SaveIdMap& saveIds)
{
    // The joints kept close up in place.
    m_watched.reserve(m_watched.size() + m_links.size());
    auto kept = m_links.begin();
    for (WallLink* link : m_links) {
        HomeWall* target = dynamic_cast<HomeWall*>(saveIds.find(link->targetId()));
        // The cast gives null both for an unknown id and for an entity that is not a wall.
        if (!target || target == this) {
            writeLog("design file: wall %d drops a joint to %d, no other wall has that id", saveId(), link->targetId());
            link->destroy();
            continue;
        }
        link->setTarget(target);
        watch(target);
        *kept++ = link;
    }
    m_links.erase(kept, m_links.end());
}
