// A panel of the snapshot as page elements: the strip, the buttons, the list as a grid with
// the on-tab controls in their cells and the handlers' drawings, the controls of a dialog.
// Every control is a native element or has a role, and each has a name a reader hears.
import { drawCell } from "./palette-cells.js";

export function prop(node, key) {
  return node.properties ? node.properties[key] : undefined;
}

function usable(node) {
  return prop(node, "enabled") !== "false";
}

function shown(node) {
  return prop(node, "visible") !== "false" && !(prop(node, "rect") || "").startsWith("0,-100");
}

// Entries of a pop-up table: [entry, flags, text, icon, data].
function entries(node) {
  return (node.table || []).slice(1).map((row) => ({
    entry: Number(row[0]),
    flags: row[1] || "",
    text: (row[2] || "").trim(),
    icon: row[3] ? Number(row[3]) : 0,
  }));
}

// The names of the columns of the criteria list, by tab field: the header has fewer items
// than the list has fields (the value title spans the value fields).
const columnNames = ["Criteria", "Operator", "Value", "Second value", "Choices", "Choices", "Information"];

// Names of list boxes the library gives no title, by dialog and item.
const listNames = {
  MultiItemSelectionDialog: { 1: "Available criteria", 2: "Chosen criteria" },
};

// Where a control of a dialog takes its name: its own text, else the static text left of it.
function labelFromNeighbour(node, siblings) {
  const rect = (prop(node, "rect") || "").split(",").map(Number);
  if (rect.length !== 4) return null;
  let best = null;
  for (const s of siblings) {
    if (!/Text$/.test(s.type) || !prop(s, "text") || !shown(s)) continue;
    const r = prop(s, "rect").split(",").map(Number);
    const sameRow = Math.abs((r[1] + r[3]) / 2 - (rect[1] + rect[3]) / 2) < 12 && r[2] <= rect[0] + 4;
    const above = r[3] <= rect[1] + 2 && r[3] > rect[1] - 24 && r[0] <= rect[0] + 20 && r[2] > rect[0];
    if ((sameRow || above) && (!best || r[2] > best.r[2])) best = { s, r };
  }
  return best ? prop(best.s, "text").replace(/:\s*$/, "") : null;
}

// Tab fields of a list box: "1:0-134 2:134-248 3:248-338* ..." (* marks an owner-drawn field).
function tabFields(node) {
  return (prop(node, "tabFields") || "").split(" ").filter(Boolean).map((f) => {
    const m = f.match(/^(\d+):(-?\d+)-(-?\d+)(\*?)/);
    return m ? { index: Number(m[1]), from: Number(m[2]), to: Number(m[3]), drawn: m[4] === "*" } : null;
  }).filter(Boolean);
}

// Header items: "Criteria [134 min 54 sizeable] |  [114 min 50 sizeable] | Value [...]".
function headerItems(node) {
  const header = prop(node, "header");
  if (!header) return null;
  return header.split("|").map((h) => {
    const m = h.match(/^\s*(.*?)\s*\[(\d+)/);
    return m ? { text: m[1], size: Number(m[2]) } : { text: h.trim(), size: 0 };
  });
}

function keyOf(panelId, itemId, extra) {
  return panelId + ":" + itemId + (extra ? ":" + extra : "");
}

export class PanelRenderer {
  // SEND takes an action; DRAWINGS are the server's drawn cells of this panel tree.
  constructor(send, drawings) {
    this.send = send;
    this.drawings = new Map();
    for (const d of drawings || []) this.drawings.set(keyOf(d.panel, d.item, d.line + "." + d.tab), d);
  }

  panel(node, owner) {
    const section = document.createElement("div");
    section.className = "panel";
    section.dataset.panel = node.id;
    const title = prop(node, "title");
    if (title && node.type !== "ModelessDialog") {
      section.setAttribute("role", "group");
      section.setAttribute("aria-label", title);
    }
    const children = node.children || [];
    // On-tab controls are drawn in the cells of their list; the rest in panel order.
    const onTab = new Map();
    for (const child of children)
      if (/ListBox/.test(child.type) && shown(child))
        for (const [key, value] of Object.entries(child.properties || {})) {
          const m = key.match(/^onTab(\d+)$/);
          const id = value.match(/#(\d+)$/);
          if (m && id) onTab.set(Number(id[1]), { list: child.id, tab: Number(m[1]) });
        }
    this.onTab = onTab;
    this.items = new Map(children.filter((c) => !c.children || !c.children.length || !/Page|Dialog|Panel|TabControl/.test(c.type))
      .map((c) => [c.id, c]));
    for (const child of children) {
      if (child.children && child.children.length && /Page|Dialog|Panel|TabControl/.test(child.type)) {
        const [savedOnTab, savedItems] = [this.onTab, this.items];
        section.appendChild(this.panel(child, owner || node));
        [this.onTab, this.items] = [savedOnTab, savedItems];
        continue;
      }
      if (onTab.has(child.id) || !shown(child) || child.type === "Cell") continue;
      const element = this.item(child, node, children, owner || node);
      if (element) section.appendChild(element);
    }
    return section;
  }

  item(node, panel, siblings, owner, cellName) {
    const base = { panel: panel.id, item: node.id };
    const name = () => cellName || prop(node, "text") || labelFromNeighbour(node, siblings) || node.type + " " + node.id;
    let element;
    switch (node.type) {
      case "LeftText": case "RightText": case "CenterText": case "StaticText":
        element = document.createElement("span");
        element.textContent = prop(node, "text") || "";
        break;
      case "Separator":
        element = document.createElement("hr");
        break;
      case "GroupBox":
        element = document.createElement("span");
        element.className = "group-title";
        element.textContent = prop(node, "text") || "";
        break;
      case "Button": case "IconButton":
        element = document.createElement("button");
        element.textContent = name();
        element.addEventListener("click", () => this.send({ action: "press", ...base }));
        break;
      case "CheckBox": case "PushCheck": case "IconPushCheck":
        element = document.createElement("button");
        element.setAttribute("aria-pressed", prop(node, "checked") === "true" ? "true" : "false");
        element.textContent = name();
        element.addEventListener("click", () => this.send({ action: "press", ...base }));
        break;
      case "RadioButton": {
        element = document.createElement("label");
        const radio = document.createElement("input");
        radio.type = "radio";
        radio.checked = prop(node, "selected") === "true";
        radio.name = "group-" + panel.id + "-" + (prop(node, "group") || "0");
        radio.addEventListener("change", () => this.send({ action: "press", ...base }));
        radio.disabled = !usable(node);
        radio.dataset.key = keyOf(panel.id, node.id);
        element.append(radio, " " + name());
        break;
      }
      case "TextEdit": case "IntEdit": case "PosIntEdit": case "RealEdit": case "LengthEdit": case "AreaEdit":
      case "VolumeEdit": case "PolarAngleEdit": case "SAMQuantityEdit": case "MMPointEdit": case "MultiLineEdit":
        element = this.edit(node, base, cellName || labelFromNeighbour(node, siblings) || node.type + " " + node.id);
        break;
      case "UC257": case "UC261": case "AttributeUserControl":
        element = this.edit(node, base, cellName || name(), "value");
        break;
      case "FontPopUp":
        element = this.edit(node, base, cellName || "Font", "font");
        break;
      case "PopUp": case "TextPopup": case "PopupMenu": case "PopupControl": case "IconTextPopup": case "SplitButton":
        element = this.popUp(node, base, panel, cellName || labelFromNeighbour(node, siblings));
        break;
      case "ListBox": case "SingleSelListBox": case "MultiSelListBox":
        element = this.list(node, base, owner);
        break;
      default:
        return null;
    }
    if ("disabled" in element && !usable(node)) element.disabled = true;
    element.classList.add("item");
    element.dataset.type = node.type;
    if (!element.dataset.key) element.dataset.key = keyOf(panel.id, node.id);
    return element;
  }

  // A text or number field: the value goes to the server when it is committed (Enter, or
  // leaving the field); Escape puts the value shown back.
  edit(node, base, label, kind) {
    const input = document.createElement("input");
    const value = kind === "font" ? prop(node, "family") : prop(node, "text") ?? prop(node, "value") ?? "";
    input.value = value;
    input.defaultValue = value;
    input.setAttribute("aria-label", label);
    if (kind === "value") {
      input.type = "number";
      input.step = "1";
    } else if (node.type !== "TextEdit" && node.type !== "MultiLineEdit" && kind !== "font") {
      input.inputMode = "decimal";
    }
    const action = kind === "value" ? () => ({ action: "value", ...base, value: Number(input.value) })
      : kind === "font" ? () => ({ action: "font", ...base, family: input.value })
      : () => ({ action: "type", ...base, text: input.value });
    input.addEventListener("change", () => {
      if (input.value !== input.defaultValue) this.send(action());
    });
    input.addEventListener("keydown", (event) => {
      if (event.key === "Escape" && input.value !== input.defaultValue) {
        input.value = input.defaultValue;
        event.preventDefault();
        event.stopPropagation();
      }
    });
    return input;
  }

  popUp(node, base, panel, neighbourName) {
    const select = document.createElement("select");
    const isStrip = node.type === "PopUp" && node.id === 2 && /TabPage/.test(panel.type || "");
    const label = isStrip ? "Criteria set"
      : node.type === "PopupMenu" && node.id === 3 && /TabPage/.test(panel.type || "") ? "Criteria set commands"
      : prop(node, "text") || neighbourName || node.type + " " + node.id;
    select.setAttribute("aria-label", label);
    // Menus and split buttons do what an entry says; the other pop-ups show their choice.
    const menu = node.type === "PopupMenu" || node.type === "SplitButton";
    if (menu) {
      // Menus and split buttons show their title; choosing an entry does what it says.
      const title = document.createElement("option");
      title.value = "";
      title.textContent = prop(node, "text") || label;
      select.appendChild(title);
    }
    for (const e of entries(node)) {
      const option = document.createElement("option");
      option.value = String(e.entry);
      option.textContent = e.flags.includes("separator") ? "────" : e.text;
      // Titles of groups (bold, style 16) and separators cannot be chosen.
      option.disabled = e.flags.includes("disabled") || e.flags.includes("separator") || e.flags.includes("style=16");
      if (!menu && e.flags.split(" ").includes("selected")) option.selected = true;
      if (menu && e.flags.split(" ").includes("checked")) option.textContent = "✓ " + e.text;
      select.appendChild(option);
    }
    select.addEventListener("change", () => {
      if (select.value && (menu || select.value !== String(node.properties.value))) this.send({ action: "choose", ...base, entry: Number(select.value) });
    });
    return select;
  }

  // The criteria list and the lists of dialogs: a grid of rows; the selected row holds the
  // on-tab controls in their cells. Arrows move the selection (the page's key handler).
  list(node, base, owner) {
    const table = document.createElement("table");
    table.className = "list";
    table.setAttribute("role", "grid");
    const header = headerItems(node);
    const name = header ? "Criteria" : (listNames[owner.type] || {})[node.id] || prop(owner, "title") || "List";
    table.setAttribute("aria-label", name);
    const fields = tabFields(node);
    const rows = (node.table || []).slice(1);
    if (header) {
      const thead = document.createElement("thead");
      const tr = document.createElement("tr");
      let field = 0;
      for (const item of header) {
        // A header item spans the fields within its width.
        const start = fields[field] ? fields[field].from : 0;
        let span = 0;
        while (field < fields.length && (span === 0 || fields[field].to <= start + item.size)) {
          ++span;
          ++field;
        }
        if (span === 0) continue;
        const th = document.createElement("th");
        th.setAttribute("role", "columnheader");
        th.textContent = item.text;
        if (span > 1) th.colSpan = span;
        tr.appendChild(th);
      }
      thead.appendChild(tr);
      table.appendChild(thead);
    }
    const tbody = document.createElement("tbody");
    rows.forEach((row, index) => {
      const line = index + 1;
      const selected = row[1].split(" ").includes("selected");
      const tr = document.createElement("tr");
      tr.setAttribute("role", "row");
      tr.tabIndex = selected || (line === 1 && !rows.some((r) => r[1].split(" ").includes("selected"))) ? 0 : -1;
      tr.setAttribute("aria-selected", selected ? "true" : "false");
      if (row[1].includes("disabled")) tr.setAttribute("aria-disabled", "true");
      // The line's own colour (rows the list greys out have one).
      const color = (row[1].match(/#[0-9a-f]{6}/i) || [])[0];
      if (color) tr.style.color = color;
      const style = (row[1].match(/style=(\d+)/) || [])[1];
      if (style && Number(style) & 4) tr.classList.add("bold");
      tr.dataset.line = String(line);
      tr.dataset.key = keyOf(base.panel, base.item, "row" + line);
      const count = Math.max(fields.length, row.length - 2);
      for (let tab = 1; tab <= count; ++tab) {
        const td = document.createElement("td");
        td.setAttribute("role", "gridcell");
        const control = selected ? this.controlInCell(node.id, tab, base.panel, owner, rows, line) : null;
        const drawing = this.drawings.get(keyOf(base.panel, base.item, line + "." + tab));
        if (control) td.appendChild(control);
        else if (drawing) td.appendChild(drawCell(drawing));
        else td.textContent = row[tab + 1] || "";
        td.addEventListener("click", (event) => {
          if (event.detail < 2 && !td.contains(document.activeElement)) this.send({ action: "click", ...base, line, column: tab });
        });
        td.addEventListener("dblclick", () => this.send({ action: "double-click", ...base, line, column: tab }));
        tr.appendChild(td);
      }
      tbody.appendChild(tr);
    });
    table.appendChild(tbody);
    table.dataset.key = keyOf(base.panel, base.item);
    return table;
  }

  controlInCell(listId, tab, panelId, owner, rows, line) {
    for (const [id, place] of this.onTab) {
      if (place.list !== listId || place.tab !== tab) continue;
      const node = this.items.get(id);
      if (!node) return null;
      const rowName = (rows[line - 1][2] || "").trim();
      const name = (columnNames[tab - 1] || "Value") + (rowName ? " of " + rowName : "");
      return this.item(node, { id: panelId, type: "cell" }, [], owner, name);
    }
    return null;
  }
}
