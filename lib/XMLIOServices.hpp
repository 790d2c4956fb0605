#pragma once
// What the filter engine needs while it reads and writes the criterion expressions of
// stored criteria sets: the project they belong to and the conversion of old property
// group GUIDs to the current ones.
#include "engine/IOServices.hpp"

namespace CriteriaSetEditor {
class ICriteriaSetEditorEnvironment;
}

namespace FindAndSelect {

class XMLIOServices : public MirelEF::IXMLIOServices {
public:
    // Takes the environment's model project.
    explicit XMLIOServices (const CriteriaSetEditor::ICriteriaSetEditorEnvironment& environment);
    explicit XMLIOServices (Tavi::ConstRef<PRJ::Project> project) : project (std::move (project)) {}
    XMLIOServices (const XMLIOServices&) = default;
    XMLIOServices (XMLIOServices&&) = default;
    XMLIOServices& operator= (const XMLIOServices&) = default;
    XMLIOServices& operator= (XMLIOServices&&) = default;
    ~XMLIOServices () override;

    Tavi::ConstRef<PRJ::Project> GetEDBProject () const override { return project; }
    // The fifteen old property groups and their current ones, built anew on every call.
    Tavi::Owner<Tavi::HashTable<Tavi::Guid, Tavi::Guid>> GetPropertyGroupGuidConversionTable () const override;

private:
    Tavi::ConstRef<PRJ::Project> project;
};

}  // namespace FindAndSelect
