// The palette page: draws the snapshot the server sends and turns what the user does into
// the server's actions. The page is in modules: the panel and its list (palette-panel.js),
// the drawn cells and icons (palette-cells.js), the modal dialogs (palette-dialogs.js).
import { PanelRenderer } from "./palette-panel.js";
import { cancelAction, modalKind, renderModal } from "./palette-dialogs.js";
import { planChanged } from "./plan.js";

const palette = document.getElementById("palette");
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

function showCounts(counts) {
  const line = document.getElementById("counts");
  if (!counts) {
    line.textContent = "";
    delete line.dataset.total;
    return;
  }
  const total = counts.total === null ? "no expression" : counts.total + " of " + counts.elements + " elements match";
  const composites = counts.composites.map((c, i) => "composite " + (i + 1) + ": " + (c === null ? "–" : c)).join(", ");
  line.textContent = total + (counts.composites.length > 1 ? " (" + composites + ")" : "");
  line.dataset.total = counts.total === null ? "" : String(counts.total);
}

// The control to focus after the page is drawn anew: the page is redrawn after every answer,
// and the focus stays where the user was (or moves where an arrow sent it).
let focusAfter = null;

function focusKey(key) {
  if (!key) return false;
  const element = document.querySelector(`[data-key="${key}"]`);
  if (!element) return false;
  element.focus();
  return document.activeElement === element;
}

function show(state) {
  const active = document.activeElement;
  const inModal = active && active.closest && active.closest("#modal");
  const activeKey = active && active.dataset ? active.dataset.key || null : null;
  const keep = focusAfter || activeKey;
  focusAfter = null;
  palette.replaceChildren(new PanelRenderer(send, state.drawings).panel(state.page));
  showCounts(state.counts);
  const back = renderModal(state, send, activeKey);
  if (state.modal) {
    if (inModal) focusKey(keep);
  } else if (!focusKey(back || keep) && back) {
    // The control that opened the modal went (a removed row): the list takes the focus.
    const row = palette.querySelector("table.list tr[tabindex='0']");
    if (row) row.focus();
  }
  planChanged();
}

// Keys: arrows move the selection in a list, Enter goes into the controls of the selected
// row and Escape back to the row, Delete and Ctrl+Z / Ctrl+Y (Ctrl+Shift+Z) are the palette's
// hot keys, which the server's panel carries out. Escape cancels a modal dialog.
document.addEventListener("keydown", (event) => {
  const target = event.target;
  const ctrl = event.ctrlKey || event.metaKey;
  const row = target instanceof HTMLElement ? target.closest("tr[data-line]") : null;
  if (event.key === "Escape") {
    if (row && target !== row) {
      // Out of a control in a cell, back to its row.
      event.preventDefault();
      row.focus();
      return;
    }
    if (modalKind()) {
      // The dialog element would close itself; the program answers instead.
      event.preventDefault();
      const cancel = cancelAction();
      if (cancel) send(cancel);
    }
    return;
  }
  if (row && target === row) {
    if (event.key === "ArrowDown" || event.key === "ArrowUp") {
      const table = row.closest("table");
      const line = Number(row.dataset.line) + (event.key === "ArrowDown" ? 1 : -1);
      const next = table.querySelector(`tr[data-line="${line}"]`);
      event.preventDefault();
      if (!next) return;
      const [panel, item] = row.dataset.key.split(":").map(Number);
      focusAfter = next.dataset.key;
      send({ action: "select", panel, item, line });
      return;
    }
    if (event.key === "Enter") {
      event.preventDefault();
      const control = row.querySelector("input, select, button");
      if (control) {
        control.focus();
      } else {
        // A row without controls: Enter does what a double-click does (opens a group).
        const [panel, item] = row.dataset.key.split(":").map(Number);
        focusAfter = row.dataset.key;
        send({ action: "double-click", panel, item, line: Number(row.dataset.line), column: 1 });
      }
      return;
    }
  }
  const history = ctrl && /^[zyZY]$/.test(event.key);
  if (!history && !(event.key === "Delete" && (row === target || target === document.body))) return;
  // In a field with something typed and not yet committed, undo is the field's own.
  if (target instanceof HTMLInputElement && target.value !== target.defaultValue) return;
  if (modalKind()) return;
  event.preventDefault();
  send({ action: "key", key: event.key.length === 1 ? event.key.toUpperCase() : event.key, ctrl, shift: event.shiftKey });
});

load();
