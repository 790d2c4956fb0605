/*
 * Lets code that evaluates IFC conditions run without a host application. A test creates the mock,
 * gives its address to the environment and passes the environment to the code under test, which
 * fetches the callback from it and calls the mock. Expectations set on the mock then decide what
 * the host appears to answer. The environment holds only a plain pointer, so the mock must outlive
 * each use of it. All other requests to the environment end in one shared function that throws.
 */
#pragma once
// Test doubles for the IFC tests: a mock of the host's IFC layer and an editor environment
// that offers only that callback (IFC attributes ask the environment for nothing else).
#include <gmock/gmock.h>

#include "CriteriaSetEditorEnvironment.hpp"
#include "ICriteriaIFCCallbackInterface.hpp"
#include "base/Exceptions.hpp"

namespace IFCTest {

// The `override` in each declaration makes the compiler reject a mock method whose signature no
// longer matches the interface. A call without an expectation does not fail by itself: gMock gives
// back a default value, for example false for bool, so a test that depends on an answer has to set
// it.
class MockIFCCallback : public ICriteriaIFCCallbackInterface {
public:
    MOCK_METHOD (bool, IsDummyInterface, (), (const, override));
    // The type comes back through the second parameter, and the return value carries only the
    // error code. An action that sets just the return value leaves the caller's variable as it
    // was; SetArgReferee<1> fills it.
    MOCK_METHOD (Tavi::GSErrCode, GetIFCType, (const EDB::GeneralElem&, IFCType&), (const, override));
    MOCK_METHOD (bool, IsIFCTypeSubtypeOf, (IFCType, IFCType), (const, override));
    MOCK_METHOD (Tavi::Array<IFCType>, GetUsedIFCTypes, (), (const, override));
    MOCK_METHOD (Tavi::Array<IFCType>, GetAllIFCTypes, (), (const, override));
    MOCK_METHOD (bool, GetChangeState, (), (const, override));
    // Two results come back by reference, at positions 1 and 2, next to the error code. An action
    // for a successful call should fill both.
    MOCK_METHOD (Tavi::GSErrCode, GetIFCTypeProductTypeAndName, (const EDB::GeneralElem&, IFCType&, Tavi::UniString&),
                 (const, override));
    MOCK_METHOD (bool, IsIFCTypeProductCriteriaValidForElement, (const EDB::GeneralElem&, const IFCTypeProductForIES&),
                 (const, override));
    MOCK_METHOD (IFCTypeProductForIES, GetIFCTypeProductFromDialog, (), (const, override));
    MOCK_METHOD (bool, IsIFCAssignmentCriteriaValidForElement, (const EDB::GeneralElem&, const IFCAssignmentForIES&),
                 (const, override));
    MOCK_METHOD (IFCAssignmentForIES, GetIFCAssignmentFromDialog, (), (const, override));
    MOCK_METHOD (bool, ElementHasIFCClassification,
                 (const EDB::GeneralElem&, const ClassificationReferenceForIES&, PropertyAttributeForIES::OperatorType),
                 (const, override));
    MOCK_METHOD (Tavi::Optional<ClassificationReferenceForIES>, GetIFCClassificationOf,
                 (const EDB::GeneralElem&, const Tavi::UniString&), (const, override));
    MOCK_METHOD (ClassificationReferenceForIES, GetIFCClassificationFromDialog, (const ClassificationReferenceForIES&),
                 (const, override));
    // Three texts of the same type stand side by side, so the compiler cannot notice matchers
    // given in the wrong order. Distinct values in a test make such a mix-up show. The attribute
    // variant below takes one text fewer.
    MOCK_METHOD (bool, ElementHasIFCPropertyWithValue,
                 (const EDB::GeneralElem&, const Tavi::UniString&, const Tavi::UniString&, const Tavi::UniString&, IFCType,
                  PropertyAttributeForIES::OperatorType),
                 (const, override));
    MOCK_METHOD (bool, ElementHasIFCAttributeWithValue,
                 (const EDB::GeneralElem&, const Tavi::UniString&, const Tavi::UniString&, IFCType,
                  PropertyAttributeForIES::OperatorType),
                 (const, override));
    // The value is the fifth parameter, so an action fills it with SetArgReferee<4>. In
    // GetIFCAttributeValue, which has one text fewer, the result is at index 3 and is a plain
    // string.
    MOCK_METHOD (Tavi::GSErrCode, GetIFCPropertyValue,
                 (const EDB::GeneralElem&, const Tavi::UniString&, const Tavi::UniString&, IFCType, IFCPropertyValue&),
                 (const, override));
    MOCK_METHOD (Tavi::GSErrCode, GetIFCAttributeValue,
                 (const EDB::GeneralElem&, const Tavi::UniString&, IFCType, Tavi::UniString&), (const, override));
    // Both arrays are results and stand at positions 0 and 1. Without an action that fills them,
    // they stay as the caller passed them.
    MOCK_METHOD (Tavi::GSErrCode, GetIFCPropertiesAndClassificationsFromDialog,
                 (Tavi::Array<PropertyAttributeForIES>&, Tavi::Array<ClassificationReferenceForIES>&), (const, override));
};

// Every operation but GetIFCCallbackInterface is outside what IFC attributes may ask, so
// reaching one fails the test loudly.
class IFCOnlyEnvironment : public CriteriaSetEditor::ICriteriaSetEditorEnvironment {
public:
    // The pointer is stored as given, without a check or a copy. Null is accepted and later
    // returned as null, which lets a test set up an environment that offers no callback.
    explicit IFCOnlyEnvironment (ICriteriaIFCCallbackInterface* callback) : callback (callback) {}

    // Replaces the callback for code that already holds this environment; the next
    // GetIFCCallbackInterface call returns the new one. The earlier object is not deleted.
    void SetIFCCallback (ICriteriaIFCCallbackInterface* newCallback) { callback = newCallback; }
    FindAndSelect::ICriteriaIFCCallbackInterface* GetIFCCallbackInterface () const override { return callback; }

    // Because of [[noreturn]], overrides with a return type can consist of this call alone,
    // without a made-up return value. Throwing also works where a reference is due and no object
    // exists to refer to. A test that does not catch the exception is reported as failed by
    // GoogleTest.
    [[noreturn]] static void NotHere () { throw Tavi::Exception ("not part of the IFC tests' environment"); }

    Tavi::Owner<PRJ::HotlinkTextContext> CreateHotlinkTextContext () const override { NotHere (); }
    const MirelElem::IToolRegistry& GetToolRegistry () const override { NotHere (); }
    bool IsPlexaMode () const override { NotHere (); }
    bool IsOwnershipTracked () const override { NotHere (); }
    Tavi::Id& GetCurrentUserId (Tavi::Id&) const override { NotHere (); }
    bool CanReindexCriteriaSet (Tavi::Ref<FindAndSelect::NamedExpression>) const override { NotHere (); }
    const EDB::Selection& GetSelection () const override { NotHere (); }
    Tavi::UInt32 GetSelectionDataIndex () const override { NotHere (); }
    Tavi::ConstRef<PRJ::Project>& GetProject (Tavi::ConstRef<PRJ::Project>&) const override { NotHere (); }
    Tavi::Ref<PRJ::Project>& GetProjectForModification (Tavi::Ref<PRJ::Project>&) const override { NotHere (); }
    // The array that the caller passes in for the result is left untouched, since the exception
    // leaves before anything is written. The same holds for the other overrides that fill a
    // parameter.
    Tavi::Array<CriteriaSetEditor::ElementTypePopupListItem>& GetElementTypePopupLayout (
        Tavi::Array<CriteriaSetEditor::ElementTypePopupListItem>&, MirelEF::CriteriaEnvironmentState,
        const Tavi::Guid&) const override
    {
        NotHere ();
    }
    Tavi::HashSet<MirelElem::ElemType>& GetStandardElemTypes (Tavi::HashSet<MirelElem::ElemType>&) const override { NotHere (); }
    void CreateEvaluationSettings (Tavi::Owner<MirelEF::IEvaluationSettings>&, Tavi::Ref<EDB::GeneralElem>,
                                   MirelEF::CriteriaEnvironmentType) const override
    {
        NotHere ();
    }
    Tavi::UniString& GetFontSizeUnitText (Tavi::UniString&) const override { NotHere (); }
    bool GetToolInfo (const MirelElem::Tool&, MirelElem::ToolInfo&) const override { NotHere (); }
    bool IsLibraryPartUsable (const PRJ::LibraryPart&) const override { NotHere (); }
    bool HasGeneralLayerText () const override { NotHere (); }
    Tavi::ConstRef<PRJ::Project>& GetModelProject (Tavi::ConstRef<PRJ::Project>&) const override { NotHere (); }
    const ADB::AttributeAccess* GetAttributeAccess () const override { NotHere (); }
    Tavi::UniString& GetGeneralLayerText (Tavi::UniString&) const override { NotHere (); }
    const Property::ViewSetting& GetViewSetting () const override { NotHere (); }
    Tavi::GSErrCode InvokeNameDialog (char*, Tavi::USize, const Tavi::Array<MirelElem::Tool>&, bool, bool) const override
    {
        NotHere ();
    }
    void RequestQuickRefreshFromEventLoop (CriteriaSetEditor::CriteriaList&) const override { NotHere (); }
    // Operations without a result throw as well. Doing nothing here would let a criteria list
    // register itself unnoticed in a test that is meant to work without one.
    void RegisterCriteriaList (CriteriaSetEditor::CriteriaList&) const override { NotHere (); }
    EDB::ElemPartRef& GetLastSelectedNeig (EDB::ElemPartRef&) const override { NotHere (); }
    void HandOverExpression (Tavi::Owner<MirelEF::CriterionExpression>) const override { NotHere (); }
    Tavi::Int32 GetPublicContainerState (bool) const override { NotHere (); }
    bool IsSharedContainerAvailable (bool) const override { NotHere (); }
    Tavi::Owner<CriteriaSetEditor::CriteriaSetTabPagePartPlexaHandler>& CreatePlexaHandler (
        Tavi::Owner<CriteriaSetEditor::CriteriaSetTabPagePartPlexaHandler>&) const override
    {
        NotHere ();
    }
    Tavi::Owner<CriteriaSetEditor::CriteriaSetTabPagePartCommandExecutor>& CreateCommandExecutor (
        Tavi::Owner<CriteriaSetEditor::CriteriaSetTabPagePartCommandExecutor>&) const override
    {
        NotHere ();
    }
    Tavi::Owner<CriteriaSetEditor::CriteriaSetTabPagePartFindAndSelectPaletteRefresher>& CreatePaletteRefresher (
        Tavi::Owner<CriteriaSetEditor::CriteriaSetTabPagePartFindAndSelectPaletteRefresher>&) const override
    {
        NotHere ();
    }
    bool GetStoryName (const PRJ::Project&, Tavi::Int16, Tavi::UniString&) const override { NotHere (); }
    void GetToolsOfState (Tavi::Array<MirelElem::Tool>&, MirelEF::CriteriaEnvironmentState, const Tavi::Guid&) const override
    {
        NotHere ();
    }
    Tavi::UniString GetHostResourceString (Tavi::Int32, Tavi::Int32) const override { NotHere (); }
    const PRJ::PlexaUserAttributes& GetPlexaUserAttributes () const override { NotHere (); }
    void OnCriteriaRegistryInit () const override { NotHere (); }
    Tavi::Owner<Property::UIDataQuery>& GetUIDataQuery (Tavi::Owner<Property::UIDataQuery>&) const override { NotHere (); }

private:
    // Not owned: the class has no destructor that releases it, and the test keeps the object
    // alive.
    ICriteriaIFCCallbackInterface* callback;
};

}  // namespace IFCTest
