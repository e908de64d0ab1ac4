#pragma once

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>
#include <cstddef>
#include <functional>
#include <string_view>
#include <vector>

#include <rapidxml.hpp>

class ZipArchive;

// What one entity of a design holds weighs on the design beside its kind (DesignFile), in the
// same units of what a pillar costs opened and shown in 3D: a large area, power line, moulding
// profile or text, or a furniture object of many model parts, costs as much as thousands of
// pillars while its file stays small. Weighed from the entity's checked text and the part
// lists the archive holds, before anything is made.
class EntityHoldings {
public:
    // What an entity's items, counted as its loader reads them, weigh: `units` for every
    // `items` of them, and one more unit for every `perSquareUnit` of their count squared
    // (0: none), where the work they make grows with the square of their count.
    struct Items {
        const char* owner;       // the entity's class
        const char* const* path; // the elements down to the list, null-ended
        const char* item;        // the class of the items in the list
        std::size_t units;
        std::size_t items;
        std::size_t perSquareUnit;

        std::size_t unitsOf(std::size_t count) const
        {
            return count * units / items + (perSquareUnit ? count * count / perSquareUnit : 0);
        }
    };
    // The items of that class an owner keeps in a list, or null when it keeps none.
    static const Items* itemsOf(std::string_view owner, std::string_view item);
    // Bytes of a text's string that weigh a unit, and the most a text may hold: the plan lays
    // the whole string out, at the load and again whenever it draws the text.
    static constexpr std::size_t kTextBytesPerUnit = 96;
    static constexpr std::size_t kMaxTextBytes = 64 * 1024;
    // Bytes of the other strings of an entity (every attribute's value) that weigh a unit.
    static constexpr std::size_t kStringBytesPerUnit = 8192;
    // What a furniture object's custom model weighs: each part is an engine entity and a node,
    // and each sub-mesh of its mesh a sub-entity with a material of its own; a part of one
    // sub-mesh takes 0.8 of a pillar's memory but twice its time of the GUI thread to build,
    // which weighs more here, as a model's parts are all built at once.
    static std::size_t modelUnits(std::size_t parts, std::size_t subMeshes) { return (4 * parts + 6 * subMeshes) / 5; }

    // The bytes of the design's embedded file of that name (a part list, a mesh, a picture),
    // empty when it has none.
    using EmbeddedFiles = std::function<QByteArray(const QString& name)>;

    // What is made once however many entities use it (a picture decoded, a mesh read): its
    // units count once per design, with the first entity that uses it.
    struct Shared {
        QString key; // the same key for the same work
        std::size_t units = 0;
    };
    // What one entity weighs: its own units, and the shared work it uses.
    struct Weight {
        std::size_t own = 0;
        std::vector<Shared> shared;
    };

    // The archive holds the part lists and meshes the objects' custom models name.
    explicit EntityHoldings(const ZipArchive& archive);
    explicit EntityHoldings(EmbeddedFiles embedded);
    EntityHoldings(const EntityHoldings&) = delete;
    EntityHoldings& operator=(const EntityHoldings&) = delete;

    // What the entity of this element holds. The element's names and values may run on past
    // their sizes (they are not cut off by a NUL).
    Weight weigh(const rapidxml::xml_node<>& entity);
    // The units the entity adds to the design's entities weighed before it through this
    // object: its own, and the shared work none of them used.
    std::size_t unitsOf(const rapidxml::xml_node<>& entity);
    // The same for an entity weighed already.
    std::size_t unitsOf(const Weight& weight);

private:
    struct Model {
        std::size_t parts = 0;
        std::size_t subMeshes = 0;
    };
    // The parts a custom model of that name makes and their meshes' sub-meshes (at least one
    // for each part).
    Model model(const QString& name);
    std::size_t subMeshes(const QString& mesh);

    EmbeddedFiles m_embedded;
    // The shared work counted so far by unitsOf.
    QSet<QString> m_counted;
    // By embedded file name: what is counted once serves every object that names it.
    QHash<QString, Model> m_models;
    QHash<QString, std::size_t> m_subMeshes;
};
