// The palette page: draws the snapshot the server sends and turns what the user does into
// the server's actions. Every control is a native element or has a role and a name.
"use strict";

const palette = document.getElementById("palette");
const modal = document.getElementById("modal");
const statusLine = document.getElementById("status");

// Actions go one after the other, so that each answer is drawn in the order it was asked.
let chain = Promise.resolve();
function send(action) {
  chain = chain.then(() => perform(action)).catch((error) => {
    statusLine.textContent = String(error);
  });
  return chain;
}

async function perform(action) {
  const response = await fetch("/api/action", {
    method: "POST",
    headers: { "Content-Type": "application/json" },
    body: JSON.stringify(action),
  });
  const answer = await response.json();
  if (!response.ok) {
    statusLine.textContent = answer.error || "The action was refused.";
    return;
  }
  statusLine.textContent = "";
  show(answer);
}

async function load() {
  const response = await fetch("/api/state");
  show(await response.json());
}

function prop(node, key) {
  return node.properties ? node.properties[key] : undefined;
}

function usable(node) {
  return prop(node, "enabled") !== "false";
}

function label(node) {
  return prop(node, "text") || prop(node, "title") || node.type + " " + node.id;
}

// Entries of a pop-up table: [entry, flags, text, ...].
function entries(node) {
  return (node.table || []).slice(1).map((row) => ({
    entry: Number(row[0]),
    flags: row[1] || "",
    text: (row[2] || "").trim(),
  }));
}

// The name of a control shown on a list cell: the title of the column under it.
let listGeometry = null;
function cellControlName(node) {
  if (!listGeometry) return null;
  const rect = (prop(node, "rect") || "").split(",").map(Number);
  if (rect.length !== 4 || rect[1] < listGeometry.top || rect[1] > listGeometry.bottom) return null;
  const x = rect[0] - listGeometry.left;
  const field = listGeometry.fields.find((f) => x >= f.from && x < f.to);
  if (!field) return null;
  return listGeometry.titles[field.index - 1] || (field.index === 2 ? "Operator" : "Choices");
}

function measureList(node) {
  const rect = (prop(node, "rect") || "0,0,0,0").split(",").map(Number);
  const fields = (prop(node, "tabFields") || "").split(" ").filter(Boolean).map((f) => {
    const m = f.match(/^(\d+):(-?\d+)-(-?\d+)/);
    return m ? { index: Number(m[1]), from: Number(m[2]), to: Number(m[3]) } : null;
  }).filter(Boolean);
  const titles = (prop(node, "header") || "").split("|").map((t) => t.replace(/\[.*\]/, "").trim());
  listGeometry = { left: rect[0], top: rect[1], bottom: rect[3], fields, titles };
}

function renderItem(node, panelId, extra) {
  const base = { panel: panelId, item: node.id, ...extra };
  let element;
  switch (node.type) {
    case "LeftText": case "RightText": case "CenterText": case "StaticText":
      element = document.createElement("span");
      element.textContent = prop(node, "text") || "";
      break;
    case "Button": case "IconButton": {
      element = document.createElement("button");
      element.textContent = label(node);
      element.disabled = !usable(node);
      element.addEventListener("click", () => send({ action: "press", ...base }));
      break;
    }
    case "CheckBox": case "PushCheck": case "IconPushCheck": {
      element = document.createElement("button");
      element.setAttribute("aria-pressed", prop(node, "checked") === "true" ? "true" : "false");
      element.textContent = label(node);
      element.disabled = !usable(node);
      element.addEventListener("click", () => send({ action: "press", ...base }));
      break;
    }
    case "TextEdit": case "IntEdit": case "PosIntEdit": case "RealEdit": case "LengthEdit": case "AreaEdit":
    case "VolumeEdit": case "PolarAngleEdit": case "MultiLineEdit": {
      element = document.createElement("input");
      element.value = prop(node, "text") ?? prop(node, "value") ?? "";
      element.setAttribute("aria-label", prop(node, "label") || cellControlName(node) || node.type + " " + node.id);
      element.disabled = !usable(node);
      element.addEventListener("change", () => send({ action: "type", ...base, text: element.value }));
      break;
    }
    case "PopUp": case "TextPopup": case "PopupMenu": case "IconTextPopup": case "SplitButton": {
      element = document.createElement("select");
      element.setAttribute("aria-label", prop(node, "text") || (node.type === "PopUp" ? "Criteria set"
        : node.id === 3 && node.type === "PopupMenu" ? "Criteria set commands" : cellControlName(node) || node.type + " " + node.id));
      element.disabled = !usable(node);
      const placeholder = document.createElement("option");
      placeholder.value = "";
      placeholder.textContent = node.type === "PopUp" ? "" : prop(node, "text") || element.getAttribute("aria-label");
      if (node.type !== "PopUp") element.appendChild(placeholder);
      for (const e of entries(node)) {
        const option = document.createElement("option");
        option.value = String(e.entry);
        option.textContent = e.flags.includes("separator") ? "────" : e.text;
        option.disabled = e.flags.includes("disabled") || e.flags.includes("separator") || e.flags.includes("style=16");
        if (e.flags.includes("selected")) option.selected = true;
        element.appendChild(option);
      }
      element.addEventListener("change", () => {
        if (element.value) send({ action: "choose", ...base, entry: Number(element.value) });
      });
      break;
    }
    case "ListBox": case "SingleSelListBox": case "MultiSelListBox":
      element = renderList(node, base);
      break;
    default:
      return null;
  }
  element.classList.add("item");
  element.dataset.type = node.type;
  if (prop(node, "visible") === "false") element.hidden = true;
  return element;
}

// The row to focus again after the page is drawn anew.
let focusAfter = null;

function renderList(node, base) {
  const table = document.createElement("table");
  table.className = "list";
  table.setAttribute("role", "grid");
  table.setAttribute("aria-label", "Criteria");
  const rows = (node.table || []).map((row, index) => index === 0 ? row.map((c, i) => i < 2 ? c : (listGeometry.titles[i - 2] || "")) : row);
  rows.forEach((row, index) => {
    const tr = document.createElement("tr");
    tr.setAttribute("role", "row");
    row.forEach((cell, column) => {
      const td = document.createElement(index === 0 ? "th" : "td");
      td.setAttribute("role", index === 0 ? "columnheader" : "gridcell");
      td.textContent = cell;
      if (index > 0 && column >= 2) {
        td.addEventListener("click", (event) => {
          if (event.detail < 2) send({ action: "click", ...base, line: index, column: column - 1 });
        });
        td.addEventListener("dblclick", () => send({ action: "double-click", ...base, line: index, column: column - 1 }));
      }
      tr.appendChild(td);
    });
    if (index > 0) {
      tr.tabIndex = 0;
      tr.setAttribute("aria-selected", rows[index][1].includes("selected") ? "true" : "false");
      tr.addEventListener("keydown", (event) => {
        // Arrows move the selection in the list, as in the host.
        const to = event.key === "ArrowDown" ? index + 1 : event.key === "ArrowUp" ? index - 1 : 0;
        if (to >= 1 && to < rows.length) {
          event.preventDefault();
          event.stopPropagation();
          focusAfter = { panel: base.panel, item: base.item, line: to };
          send({ action: "select", ...base, line: to });
        }
      });
      tr.dataset.line = String(index);
    }
    table.appendChild(tr);
  });
  return table;
}

function renderPanel(node) {
  const section = document.createElement("div");
  section.className = "panel";
  section.setAttribute("role", "group");
  section.setAttribute("aria-label", prop(node, "title") || node.type);
  for (const child of node.children || [])
    if (/ListBox/.test(child.type) && prop(child, "visible") !== "false" && prop(child, "header")) measureList(child);
  for (const child of node.children || []) {
    if (child.children && child.children.length && /Page|Dialog|Panel/.test(child.type)) {
      section.appendChild(renderPanel(child));
      continue;
    }
    const element = renderItem(child, node.id);
    if (element) section.appendChild(element);
  }
  section.dataset.panel = node.id;
  return section;
}

function renderModal(state) {
  const m = state.modal;
  modal.replaceChildren();
  if (!m) {
    if (modal.open) modal.close();
    return;
  }
  const heading = document.createElement("h2");
  heading.id = "modal-title";
  modal.setAttribute("aria-labelledby", "modal-title");
  modal.appendChild(heading);
  const buttons = document.createElement("div");
  const addButton = (text, action) => {
    const b = document.createElement("button");
    b.textContent = text;
    b.addEventListener("click", () => send(action));
    buttons.appendChild(b);
  };
  if (m.kind === "dialog") {
    heading.textContent = prop(m.panel, "title") || "Dialog";
    modal.appendChild(renderPanel(m.panel));
    // A dialog without buttons of its own is answered with these.
    if (!(m.panel.children || []).some((c) => c.type === "Button")) {
      addButton("OK", { action: "answer-dialog", accept: true });
      addButton("Cancel", { action: "answer-dialog", accept: false });
    }
  } else if (m.kind === "alert") {
    heading.textContent = m.title || "Alert";
    const p = document.createElement("p");
    p.textContent = m.message;
    modal.appendChild(p);
    m.buttons.forEach((text, i) => addButton(text, { action: "answer-alert", button: i + 1 }));
  } else if (m.kind === "file") {
    heading.textContent = m.title || (m.save ? "Save" : "Open");
    const input = document.createElement("input");
    input.setAttribute("aria-label", "File name");
    input.value = m.proposed || "";
    modal.appendChild(input);
    const ok = document.createElement("button");
    ok.textContent = m.save ? "Save" : "Open";
    ok.addEventListener("click", () => send({ action: "answer-file", name: input.value }));
    buttons.appendChild(ok);
    addButton("Cancel", { action: "answer-file", cancel: true });
  } else if (m.kind === "popup") {
    heading.textContent = "Choose";
    const list = document.createElement("div");
    list.setAttribute("role", "menu");
    m.entries.forEach((e, i) => {
      if (e.separator) return;
      const b = document.createElement("button");
      b.setAttribute("role", "menuitem");
      b.textContent = e.text;
      b.disabled = !e.enabled;
      b.addEventListener("click", () => send({ action: "answer-popup", entry: i + 1 }));
      list.appendChild(b);
    });
    modal.appendChild(list);
    addButton("Cancel", { action: "answer-popup", cancel: true });
  }
  modal.appendChild(buttons);
  modal.dataset.kind = m.kind;
  if (!modal.open) modal.showModal();
}

function showCounts(counts) {
  const line = document.getElementById("counts");
  if (!counts) {
    line.textContent = "";
    return;
  }
  const total = counts.total === null ? "no expression" : counts.total + " of " + counts.elements + " elements match";
  const composites = counts.composites.map((c, i) => "composite " + (i + 1) + ": " + (c === null ? "–" : c)).join(", ");
  line.textContent = total + (counts.composites.length > 1 ? " (" + composites + ")" : "");
  line.dataset.total = counts.total === null ? "" : String(counts.total);
}

function show(state) {
  listGeometry = null;
  palette.replaceChildren(renderPanel(state.page));
  showCounts(state.counts);
  if (focusAfter) {
    const row = document.querySelector(`[data-panel="${focusAfter.panel}"] table tr[data-line="${focusAfter.line}"]`);
    if (row) row.focus();
    focusAfter = null;
  }
  renderModal(state);
  if (window.planChanged) window.planChanged();
}

// Hot keys of the palette: the server's panel decides what they do.
document.addEventListener("keydown", (event) => {
  if (event.target instanceof HTMLInputElement || event.target instanceof HTMLSelectElement) return;
  const keys = ["Delete", "Enter", "ArrowUp", "ArrowDown", "ArrowLeft", "ArrowRight"];
  const ctrl = event.ctrlKey || event.metaKey;
  if (modal.open && event.key === "Escape") {
    event.preventDefault();
    const cancel = { dialog: { action: "answer-dialog", accept: false }, file: { action: "answer-file", cancel: true },
      popup: { action: "answer-popup", cancel: true } }[modal.dataset.kind];
    if (cancel) send(cancel);
    return;
  }
  if (keys.includes(event.key) || (ctrl && /^[zyZY]$/.test(event.key))) {
    event.preventDefault();
    send({ action: "key", key: event.key.length === 1 ? event.key.toUpperCase() : event.key, ctrl, shift: event.shiftKey });
  }
});

load();
