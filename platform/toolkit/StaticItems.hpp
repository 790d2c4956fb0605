/*
 * Declares display items that differ mainly in the type name they report, which is how a snapshot
 * tells a left text from a centred one. The text classes share StaticText as their base and
 * inherit its constructors. IconItem alone keeps a value of its own here, the icon.
 */
#pragma once
// Items that only show something: texts, separators, icons, group boxes.
#include "toolkit/Item.hpp"
#include "toolkit/Resources.hpp"

namespace DG {

class StaticText : public Item {
public:
    using Item::Item;
    const char* GetTypeName () const override { return "StaticText"; }
};

class LeftText : public StaticText {
public:
    using StaticText::StaticText;
    const char* GetTypeName () const override { return "LeftText"; }
};

class CenterText : public StaticText {
public:
    using StaticText::StaticText;
    const char* GetTypeName () const override { return "CenterText"; }
};

class RightText : public StaticText {
public:
    using StaticText::StaticText;
    const char* GetTypeName () const override { return "RightText"; }
};

class Separator : public Item {
public:
    using Item::Item;
    const char* GetTypeName () const override { return "Separator"; }
};

class GroupBox : public Item {
public:
    using Item::Item;
    const char* GetTypeName () const override { return "GroupBox"; }
};

class IconItem : public Item {
public:
    // From the layout, a numeric text is the icon's id in the panel's resource module.
    IconItem (Panel& panel, Int16 itemId);
    // No layout text supplies an icon id here, so the icon stays empty until SetIcon is called.
    IconItem (Panel& panel, const Rect& rect) : Item (panel, rect) {}
    const char* GetTypeName () const override { return "IconItem"; }
    // StateChanged is called on every call, even when the new icon equals the old one.
    void SetIcon (const Icon& newIcon) { icon = newIcon; StateChanged (); }
    const Icon& GetIcon () const { return icon; }
    void Describe (SnapshotNode& node) const override;

private:
    Icon icon;
};

}  // namespace DG
