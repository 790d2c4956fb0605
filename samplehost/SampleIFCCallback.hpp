#pragma once
// The sample host's IFC layer: it answers the editor's IFC questions from the IFC data the
// project keeps with its elements, and shows its pick dialogs through the toolkit.
//
// IFC types. Elements of the classes the host exports to IFC have an entity type: the one
// stored with the element, else the default of its class (walls IfcWall, ...). Other
// elements (zones, texts, dimensions, ...) have none, and the query fails for them.
//
// Assignments. Element records carry the kind of the assignment (1 group, 2 system, 3 zone,
// 4 spatial zone, 5 building system, 6 distribution system, 7 structural analysis model,
// 8 circuit) and its name. A criterion of assignment type 0 asks for any assignment, 1 to 6
// for any of kinds 1 to 6, 7 to 12 for the named one of kinds 1 to 6, 13 and 14 for any of
// kinds 7 and 8, 15 and 16 for the named one of kinds 7 and 8.
//
// Type products. Element records carry the entity of the type product (IfcWallType, ...) and
// its name. A criterion of type 0 asks for any type product, 1 for one of the specific type
// (or a subtype), 2 for the one with the specific type and the name.
#include "ICriteriaIFCCallbackInterface.hpp"
#include "project/Project.hpp"
#include "toolkit/Buttons.hpp"
#include "toolkit/ListBox.hpp"
#include "toolkit/Panel.hpp"

namespace SampleHost {

// The host's IFC pick dialog: a list of choices with OK and Cancel. In a dialog that takes
// several choices, Add (or a double click) marks and unmarks the selected line, and OK takes
// the marked lines, or the selected one when none is marked.
class IFCChoiceDialog : public DG::ModalDialog, private DG::ButtonObserver, private DG::ListBoxObserver {
public:
    IFCChoiceDialog (const Tavi::UniString& title, const Tavi::Array<Tavi::UniString>& choices, bool multipleChoice,
                     Tavi::Int16 selectedLine = 0);
    ~IFCChoiceDialog () override;

    DG::ListBox& GetList () { return list; }
    DG::Button&  GetOKButton () { return okButton; }
    DG::Button&  GetCancelButton () { return cancelButton; }
    DG::Button&  GetAddButton () { return addButton; }   // hidden in single-choice dialogs

    bool IsMarked (Tavi::Int16 line) const;
    // The lines taken by OK (1-based, in list order).
    Tavi::Array<Tavi::Int16> GetChosenLines () const;

    static constexpr Tavi::Int16 MarkTab = 1;
    static constexpr Tavi::Int16 TextTab = 2;

private:
    void ButtonClicked (const DG::ButtonClickEvent& event) override;
    void ListBoxDoubleClicked (const DG::ListBoxDoubleClickEvent& event) override;
    void ToggleMark (Tavi::Int16 line);

    bool multipleChoice;
    DG::ListBox list;
    DG::Button okButton;
    DG::Button cancelButton;
    DG::Button addButton;
    Tavi::Array<Tavi::UInt8> marked;   // 1 for a marked line
};

class SampleIFCCallback : public ICriteriaIFCCallbackInterface {
public:
    explicit SampleIFCCallback (const PRJ::Project& project);
    ~SampleIFCCallback () override;

    void SetProject (const PRJ::Project& newProject);
    // The host changed IFC data; the next GetChangeState reports it.
    void NotifyIFCDataChanged () { changed = true; }

    bool IsDummyInterface () const override { return false; }

    Tavi::GSErrCode GetIFCType (const EDB::GeneralElem& elem, IFCType& ifcType) const override;
    bool IsIFCTypeSubtypeOf (IFCType elemType, IFCType criterionType) const override;
    // In the order of their texts.
    Tavi::Array<IFCType> GetUsedIFCTypes () const override;
    // Every product entity (concrete or not), in the order of their texts.
    Tavi::Array<IFCType> GetAllIFCTypes () const override;
    bool GetChangeState () const override;

    Tavi::GSErrCode GetIFCTypeProductTypeAndName (const EDB::GeneralElem& elem, IFCType& ifcType,
                                                  Tavi::UniString& name) const override;
    bool IsIFCTypeProductCriteriaValidForElement (const EDB::GeneralElem& elem,
                                                  const IFCTypeProductForIES& typeProduct) const override;
    IFCTypeProductForIES GetIFCTypeProductFromDialog () const override;

    bool IsIFCAssignmentCriteriaValidForElement (const EDB::GeneralElem& elem,
                                                 const IFCAssignmentForIES& assignment) const override;
    IFCAssignmentForIES GetIFCAssignmentFromDialog () const override;

    bool ElementHasIFCClassification (const EDB::GeneralElem& elem, const ClassificationReferenceForIES& reference,
                                      PropertyAttributeForIES::OperatorType operatorType) const override;
    Tavi::Optional<ClassificationReferenceForIES> GetIFCClassificationOf (const EDB::GeneralElem& elem,
                                                                          const Tavi::UniString& classificationName) const override;
    // Cancel keeps the current reference.
    ClassificationReferenceForIES GetIFCClassificationFromDialog (const ClassificationReferenceForIES& current) const override;

    bool ElementHasIFCPropertyWithValue (const EDB::GeneralElem& elem, const Tavi::UniString& value,
                                         const Tavi::UniString& propertyName, const Tavi::UniString& propertySetName,
                                         IFCType ifcType, PropertyAttributeForIES::OperatorType operatorType) const override;
    bool ElementHasIFCAttributeWithValue (const EDB::GeneralElem& elem, const Tavi::UniString& value,
                                          const Tavi::UniString& attributeName, IFCType ifcType,
                                          PropertyAttributeForIES::OperatorType operatorType) const override;
    Tavi::GSErrCode GetIFCPropertyValue (const EDB::GeneralElem& elem, const Tavi::UniString& propertySetName,
                                         const Tavi::UniString& propertyName, IFCType ifcType,
                                         IFCPropertyValue& value) const override;
    Tavi::GSErrCode GetIFCAttributeValue (const EDB::GeneralElem& elem, const Tavi::UniString& attributeName,
                                          IFCType ifcType, Tavi::UniString& value) const override;
    // Cancel gives Tavi::Error and leaves both arrays as they are.
    Tavi::GSErrCode GetIFCPropertiesAndClassificationsFromDialog (
        Tavi::Array<PropertyAttributeForIES>& properties,
        Tavi::Array<ClassificationReferenceForIES>& classifications) const override;

    // What the pick dialogs offer, in their order.
    Tavi::Array<IFCTypeProductForIES> GetTypeProductChoices () const;
    Tavi::Array<IFCAssignmentForIES> GetAssignmentChoices () const;
    Tavi::Array<ClassificationReferenceForIES> GetClassificationChoices () const;
    Tavi::Array<PropertyAttributeForIES> GetPropertyChoices () const;
    // The texts the dialogs show for them.
    static Tavi::UniString GetTypeProductText (const IFCTypeProductForIES& typeProduct);
    static Tavi::UniString GetAssignmentText (const IFCAssignmentForIES& assignment);
    static Tavi::UniString GetClassificationText (const ClassificationReferenceForIES& reference);
    static Tavi::UniString GetPropertyText (const PropertyAttributeForIES& property);

    // The entity type the host gives elements of the class when none is stored;
    // IFCUndefinedType for classes it does not export.
    static IFCType GetDefaultIFCType (const MirelElem::ElemType& elemType);

private:
    const PRJ::ElemIFCData* FindData (const EDB::GeneralElem& elem) const;
    // Whether the element is of the entity (IFCUndefinedType: of any).
    bool IsOfEntity (const EDB::GeneralElem& elem, IFCType entity) const;

    const PRJ::Project* project;
    mutable bool changed = false;
};

}  // namespace SampleHost
