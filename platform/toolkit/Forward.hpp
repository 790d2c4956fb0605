/*
 * Names the toolkit's classes ahead of their definitions, so that headers can hold pointers and
 * references to them without including one another.
 */
#pragma once
// Forward declarations of the toolkit core.

namespace DG {
class Item;
class Panel;
class TabControl;
class TabPage;
class Dialog;
class ModalDialog;
class ModelessDialog;
class ListBox;
class SingleSelListBox;
class DrawContext;
class PopUp;
class UserControl;
class PopupControl;
class TextPopup;
class PopupMenu;
class IconTextPopup;
class SplitButton;
class ButtonItem;
class Button;
class IconButton;
class PushCheck;
class IconPushCheck;
class RadioButton;
class CheckBox;
class StaticText;
class Separator;
class IconItem;
class TextEdit;
class IntEdit;
class PosIntEdit;
class RealEdit;
class LengthEdit;
class AreaEdit;
class VolumeEdit;
class PolarAngleEdit;
class MMPointEdit;
class SAMQuantityEdit;
class FontPopUp;
class FileDialog;
class EventLoop;
class IModalResponder;
struct SnapshotNode;
namespace Testing {
// FontPopUp befriends this class by its qualified name, which compiles only when the name is
// already declared.
class Driver;
}
}  // namespace DG
