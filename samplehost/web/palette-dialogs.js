// The modal the program waits on, as a <dialog> shown modally: the browser keeps the focus
// inside it while it is open; Escape cancels it; when it closes the focus goes back to the
// control that opened it.
import { PanelRenderer, prop } from "./palette-panel.js";

const modal = document.getElementById("modal");
let opener = null;   // data-key of the control focused when the modal opened

export function modalKind() {
  return modal.open ? modal.dataset.kind : null;
}

// The action that cancels the open modal, null when it cannot be cancelled (an alert).
export function cancelAction() {
  return { dialog: { action: "answer-dialog", accept: false }, file: { action: "answer-file", cancel: true },
    popup: { action: "answer-popup", cancel: true } }[modalKind()] || null;
}

// Tab and Shift+Tab go round the dialog's controls: the focus never leaves an open modal.
modal.addEventListener("keydown", (event) => {
  if (event.key !== "Tab") return;
  const controls = [...modal.querySelectorAll("input, select, button, [tabindex='0']")]
    .filter((e) => !e.disabled && e.checkVisibility());
  if (!controls.length) return;
  const first = controls[0];
  const last = controls[controls.length - 1];
  if (!event.shiftKey && document.activeElement === last) {
    event.preventDefault();
    first.focus();
  } else if (event.shiftKey && document.activeElement === first) {
    event.preventDefault();
    last.focus();
  }
});

// Draws the modal of STATE; FOCUSED is the data-key of the control that had the focus before
// the page was drawn anew. Answers the data-key to focus after the modal closed, else null.
export function renderModal(state, send, focused) {
  const m = state.modal;
  if (!m) {
    modal.replaceChildren();
    if (!modal.open) return null;
    modal.close();
    const back = opener;
    opener = null;
    return back;
  }
  if (!modal.open) opener = focused;
  modal.replaceChildren();
  const heading = document.createElement("h2");
  heading.id = "modal-title";
  modal.setAttribute("aria-labelledby", "modal-title");
  modal.appendChild(heading);
  const buttons = document.createElement("div");
  buttons.className = "buttons";
  const addButton = (text, action, key) => {
    const b = document.createElement("button");
    b.textContent = text;
    b.dataset.key = "modal:" + key;
    if (action) b.addEventListener("click", () => send(action));
    buttons.appendChild(b);
    return b;
  };
  if (m.kind === "dialog") {
    heading.textContent = prop(m.panel, "title") || "Dialog";
    modal.appendChild(new PanelRenderer(send, m.drawings).panel(m.panel));
    // A dialog without buttons of its own is answered with these.
    if (!(m.panel.children || []).some((c) => c.type === "Button" && prop(c, "visible") !== "false")) {
      addButton("OK", { action: "answer-dialog", accept: true }, "ok");
      addButton("Cancel", { action: "answer-dialog", accept: false }, "cancel");
    }
  } else if (m.kind === "alert") {
    heading.textContent = m.title || "Alert";
    const p = document.createElement("p");
    p.id = "modal-message";
    p.textContent = m.message;
    modal.setAttribute("aria-describedby", "modal-message");
    modal.appendChild(p);
    m.buttons.forEach((text, i) => addButton(text, { action: "answer-alert", button: i + 1 }, "alert" + (i + 1)));
  } else if (m.kind === "file") {
    heading.textContent = m.title || (m.save ? "Save" : "Open");
    const label = document.createElement("label");
    const input = document.createElement("input");
    input.dataset.key = "modal:file";
    input.value = m.proposed || "";
    label.append("File name ", input);
    modal.appendChild(label);
    const accept = () => send({ action: "answer-file", name: input.value });
    input.addEventListener("keydown", (event) => {
      if (event.key === "Enter") {
        event.preventDefault();
        accept();
      }
    });
    addButton(m.save ? "Save" : "Open", null, "accept").addEventListener("click", accept);
    addButton("Cancel", { action: "answer-file", cancel: true }, "cancel");
  } else if (m.kind === "popup") {
    heading.textContent = "Choose";
    const list = document.createElement("div");
    list.setAttribute("role", "menu");
    list.setAttribute("aria-labelledby", "modal-title");
    m.entries.forEach((e, i) => {
      if (e.separator) return;
      const b = document.createElement("button");
      b.setAttribute("role", "menuitem");
      b.textContent = e.text;
      b.disabled = !e.enabled;
      b.dataset.key = "modal:entry" + (i + 1);
      b.addEventListener("click", () => send({ action: "answer-popup", entry: i + 1 }));
      list.appendChild(b);
    });
    // Arrows move between the entries, as in a menu.
    list.addEventListener("keydown", (event) => {
      if (event.key !== "ArrowDown" && event.key !== "ArrowUp") return;
      const items = [...list.querySelectorAll("button:not(:disabled)")];
      const at = items.indexOf(document.activeElement);
      const to = items[(at + (event.key === "ArrowDown" ? 1 : items.length - 1)) % items.length];
      if (to) to.focus();
      event.preventDefault();
      event.stopPropagation();
    });
    modal.appendChild(list);
    addButton("Cancel", { action: "answer-popup", cancel: true }, "cancel");
  }
  modal.appendChild(buttons);
  modal.dataset.kind = m.kind;
  if (!modal.open) {
    modal.showModal();
    // The first control takes the focus, as in the host's dialogs.
    const first = modal.querySelector("input, select, button:not(:disabled), [tabindex='0']");
    if (first) first.focus();
  }
  return null;
}
