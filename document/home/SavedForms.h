#pragma once

#include <QtGlobal>

#include <cstddef>
#include <memory>
#include <string_view>
#include <unordered_map>

#include <rapidxml.hpp>

// What a save writes of "main.xml", worked out from the text a design was read from, so that
// the limits of the text are kept by what a save writes whatever wrote the file: a save writes
// every field of every object, numbers in their fixed forms, and the parts a new object has
// (a pillar's material, a wall's faces) where the file leaves them out, so that a file of
// another writer may grow by several times as it is saved. The reader and the editor weigh the
// same way (DesignWeight weighs the elements a save writes with it), and a save's own check of
// its file finds what they counted.
struct SavedSize {
    qint64 bytes = 0;
    std::size_t elements = 0;
    std::size_t attributes = 0;
    // The units of the strings of each element, together as a save writes them
    // (EntityHoldings::kStringBytesPerUnit).
    std::size_t stringUnits = 0;

    SavedSize& operator+=(const SavedSize& other);
};

class SavedForms {
public:
    // Depths in "main.xml": the root, its sections, the entities.
    static constexpr int kEntityDepth = 2;
    // A save numbers every entity and its parts anew and writes the numbers of the entities a
    // field refers to: such a field is counted as wide as the largest number of a design within
    // its limits (a million elements), whatever it holds between saves.
    static constexpr std::size_t kWidestSaveNumber = 7;

    // Made once, on the GUI thread: it makes a new object of each class a design holds to see
    // what a save writes of it (ofProgram). Read from any thread after.
    static std::shared_ptr<const SavedForms> ofProgram();
    SavedForms(const SavedForms&) = delete;
    SavedForms& operator=(const SavedForms&) = delete;
    ~SavedForms();

    // What a save writes of the entity read from the element, one of the entities of
    // "main.xml": nothing for an element the open skips. The attribute `besides` of the entity's
    // own element counts no string units (it weighs apart).
    SavedSize entity(const rapidxml::xml_node<>& element, std::string_view besides = {}) const;
    // The bytes of a string's value a save writes, as its loader holds it: cut at a NUL, with
    // bytes that are no UTF-8 replaced (three bytes each).
    static std::size_t stringBytes(const char* value, std::size_t size);
    // What a save writes of the rest of "main.xml" for a design read from the text whose root
    // is given (its entities section without its entities): the root and its sections, the
    // embedded symbols, the environment and the layers, and the entities section's tags, with
    // entities in it or empty.
    SavedSize outline(const rapidxml::xml_node<>& root, bool withEntities) const;

    struct Form;

private:
    SavedForms();
    void add(const rapidxml::xml_node<>* element, const char* className, bool topLevel);

    SavedSize element(const rapidxml::xml_node<>& read, const Form& form, int depth,
                      std::string_view besides = {}) const;
    SavedSize container(const rapidxml::xml_node<>& read, const rapidxml::xml_node<>* saved, int depth,
                        std::string_view owner) const;
    SavedSize children(const rapidxml::xml_node<>& read, const rapidxml::xml_node<>* saved, int depth,
                       std::string_view owner) const;
    SavedSize list(const rapidxml::xml_node<>& read, const rapidxml::xml_node<>* saved, int depth) const;
    SavedSize drawing(const rapidxml::xml_node<>& read, int depth) const;
    SavedSize layers(const rapidxml::xml_node<>* read, int depth) const;
    const Form* formOf(std::string_view name) const;
    // The form of a part of what a new object writes, with that part's values.
    const Form* partForm(const rapidxml::xml_node<>& part) const;

    struct Documents;
    std::unique_ptr<Documents> m_documents;
    std::unordered_map<std::string_view, std::unique_ptr<Form>> m_forms;
    std::unordered_map<const rapidxml::xml_node<>*, std::unique_ptr<Form>> m_partForms;
};
