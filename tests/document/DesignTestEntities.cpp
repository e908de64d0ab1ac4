/*
 * Small design entities for tests: boxes, walls that hold doors, and items that refer to a target
 * and a texture. Each class adds its fields to those its base declares, while a wall also passes
 * save ids and XML on to its doors. An item saves only its texture's name and looks up the
 * embedded file again whenever that name is loaded or set.
 */
#include "DesignTestEntities.h"

#include "document/home/DesignPlaces.h"
#include "document/storage/EmbedFile.h"

void TestBoxEntity::declareFields(ClassDefinitionBase& definition)
{
    HomeEntityBase::declareFields(definition);
    definition.addVector2Field("min", &TestBoxEntity::m_min);
    definition.addVector2Field("max", &TestBoxEntity::m_max);
}

OrientedRect2d TestBoxEntity::bounds() const
{
    return OrientedRect2d(Box2d(m_min, m_max), Vector2(1, 0), Vector2(0, 0));
}

// Stores the corners as given, without sorting them, so the caller must pass the lower one first.
void TestBoxEntity::setCorners(const Vector2& min, const Vector2& max)
{
    m_min = min;
    m_max = max;
}

// The wall owns its doors, and ends them through destroy() rather than delete.
TestWall::~TestWall()
{
    for (TestDoor* door : m_doors)
        door->destroy();
}

void TestWall::declareFields(ClassDefinitionBase& definition)
{
    TestBoxEntity::declareFields(definition);
}

// The count returned by one entity is the start for the next: the wall first, then its doors in
// list order. The final value goes back so the caller can carry on from it.
int TestWall::assignSaveId(int n)
{
    n = HomeEntityBase::assignSaveId(n);
    for (TestDoor* door : m_doors)
        n = door->assignSaveId(n);
    return n;
}

void TestWall::registerSaveId(SaveIdMap& saveIds)
{
    HomeEntityBase::registerSaveId(saveIds);
    for (TestDoor* door : m_doors)
        door->registerSaveId(saveIds);
}

rapidxml::xml_node<>* TestWall::saveXml(rapidxml::xml_document<>& document)
{
    rapidxml::xml_node<>* element = HomeEntityBase::saveXml(document);
    // rapidxml stores the name's pointer without copying it; a literal outlives the document. The
    // element is written even when there are no doors.
    rapidxml::xml_node<>* attachments = document.allocate_node(rapidxml::node_element, "attachments");
    for (TestDoor* door : m_doors)
        attachments->append_node(door->saveXml(document));
    element->append_node(attachments);
    return element;
}

void TestWall::loadXml(rapidxml::xml_node<>* element)
{
    HomeEntityBase::loadXml(element);
    rapidxml::xml_node<>* attachments = element->first_node("attachments");
    // Without an "attachments" element the loop does not run, and the wall gains no doors.
    for (rapidxml::xml_node<>* child = attachments ? attachments->first_node() : nullptr; child;
         child = child->next_sibling()) {
        if (child->type() != rapidxml::node_element)
            continue;
        // A child for which no entity is created is skipped. The cast is unchecked, so this place
        // must yield only doors.
        if (HomeEntityBase* entity = createEntityAt(DesignPlace::Attachments, child))
            m_doors.push_back(static_cast<TestDoor*>(entity));
    }
}

// The returned door stays the wall's; callers must not end it themselves.
TestDoor* TestWall::addDoor(float width)
{
    auto* door = new TestDoor;
    door->setWidth(width);
    m_doors.push_back(door);
    return door;
}

void TestDoor::declareFields(ClassDefinitionBase& definition)
{
    HomeEntityBase::declareFields(definition);
    definition.addFloatField("width", &TestDoor::m_width);
}

void TestItem::declareFields(ClassDefinitionBase& definition)
{
    TestBoxEntity::declareFields(definition);
    definition.addEntityRefField("target", &TestItem::target);
    definition.addStringField("texture", &TestItem::m_texture);
}

// The base load comes first because the lookup reads m_texture.
void TestItem::loadXml(rapidxml::xml_node<>* element)
{
    TestBoxEntity::loadXml(element);
    renewTextureRef();
}

void TestItem::setTexture(const QString& embedName)
{
    m_texture = embedName;
    renewTextureRef();
}

bool TestItem::holdsTexture() const
{
    return m_textureRef && m_textureRef->file;
}

// An unknown name leaves the ref null, dropping any earlier one. The lookup happens only here, so
// a file added later is not picked up until the name is set or loaded again.
void TestItem::renewTextureRef()
{
    EmbedFile* file = EmbedFileManager::instance().findFile(m_texture);
    m_textureRef = file ? file->createRef() : nullptr;
}

void registerDesignTestEntities()
{
    ClassDefinition<TestWall>::instance();
    ClassDefinition<TestDoor>::instance();
    ClassDefinition<TestItem>::instance();
    ClassDefinition<TestPointless>::instance();
}
