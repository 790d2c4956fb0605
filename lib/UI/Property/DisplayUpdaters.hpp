#pragma once
// The updater kinds the display handlers build: a text drawn into the cell (with or without
// a reserve on the right), and pictures without a text.
#include "UI/Property/ListItemHandler.hpp"
#include "toolkit/DrawContext.hpp"

namespace CriteriaSetEditor {

class TextBasedUpdater : public DisplayHandler::DisplayUpdater {
public:
    explicit TextBasedUpdater (Tavi::UniString text);
    Tavi::Optional<Tavi::UniString> GetText () const override;

protected:
    const Tavi::UniString& GetTextValue () const { return text; }

private:
    Tavi::UniString text;
};

class TextDrawerUpdater : public TextBasedUpdater {
public:
    using TextBasedUpdater::TextBasedUpdater;
    void UpdateTabItem (const DG::ListBoxTabItemUpdateEvent& ev) override;
};

class TruncatedTextDrawerUpdater : public TextBasedUpdater {
public:
    TruncatedTextDrawerUpdater (Tavi::UniString text, Tavi::UInt16 rightReserve) : TextBasedUpdater (std::move (text)), rightReserve (rightReserve) {}
    void UpdateTabItem (const DG::ListBoxTabItemUpdateEvent& ev) override;

private:
    Tavi::UInt16 rightReserve;
};

class NonTextBasedUpdater : public DisplayHandler::DisplayUpdater {
public:
    Tavi::Optional<Tavi::UniString> GetText () const override;
};

// Draws the text into (2, 2, width - reserve - 2, height - 2) with the line's preview style.
void DrawTextInCell (const DG::ListBoxTabItemUpdateEvent& ev, const Tavi::UniString& text, Tavi::UInt16 rightReserve);

}  // namespace CriteriaSetEditor
