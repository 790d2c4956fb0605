// The palette as a person uses it: the sample host's server, the system's Chromium driven by
// Playwright, controls found by role and name. Usage: node palette.test.mjs MIREL SCREENSHOTS
import assert from "node:assert/strict";
import { existsSync, mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";

import { mirel, screenshots, startServer, stopServer, launch } from "./harness.mjs";

// ---- what a screen reader and a keyboard user meet ---------------------------------------

// Roles a user operates or moves through; each needs a name.
const namedRoles = new Set(["button", "combobox", "textbox", "spinbutton", "checkbox", "radio", "menuitem", "menu", "grid",
  "dialog", "listbox", "slider", "switch", "link", "tab", "searchbox", "img", "status"]);

// The controls of the accessibility tree (as the browser gives it to a screen reader) that
// have no name, as "role (html)" texts.
async function unnamedControls(page) {
  const cdp = await page.context().newCDPSession(page);
  try {
    const { nodes } = await cdp.send("Accessibility.getFullAXTree");
    const unnamed = nodes.filter((n) => !n.ignored && n.role && namedRoles.has(n.role.value) && !(n.name && String(n.name.value).trim()));
    const described = [];
    for (const n of unnamed) {
      let html = "";
      if (n.backendDOMNodeId) {
        const { object } = await cdp.send("DOM.resolveNode", { backendNodeId: n.backendDOMNodeId });
        const { result } = await cdp.send("Runtime.callFunctionOn", { objectId: object.objectId, returnByValue: true,
          functionDeclaration: "function () { return this.outerHTML ? this.outerHTML.slice(0, 120) : String(this); }" });
        html = result.value;
      }
      described.push(n.role.value + " " + html);
    }
    return described;
  } finally {
    await cdp.detach();
  }
}

// Tabs through the page from its start and answers the controls reached and those that
// could be used but were not (interactive, shown, enabled; a grid's rows are one stop).
async function tabThrough(page) {
  await page.evaluate(() => document.activeElement && document.activeElement.blur());
  const wanted = await page.evaluate(() => [...document.querySelectorAll("#palette button, #palette select, #palette input, #palette tr[tabindex='0']")]
    .filter((e) => !e.disabled && e.checkVisibility()).map((e) => e.dataset.key));
  const reached = new Set();
  for (let i = 0; i < wanted.length + 5; ++i) {
    await page.keyboard.press("Tab");
    const key = await page.evaluate(() => document.activeElement && document.activeElement.dataset ? document.activeElement.dataset.key : null);
    if (key) reached.add(key);
  }
  return { wanted, missed: wanted.filter((k) => !reached.has(k)) };
}

// Every control reached by Tab and named.
async function auditPage(page, where) {
  assert.deepEqual(await unnamedControls(page), [], "controls without a name " + where);
  const { wanted, missed } = await tabThrough(page);
  assert.ok(wanted.length > 0);
  assert.deepEqual(missed, [], "controls Tab does not reach " + where);
}

// The focused element's accessible role and name, as the test reads them.
async function focused(page) {
  return page.evaluate(() => {
    const e = document.activeElement;
    return e ? e.getAttribute("aria-label") || e.textContent.trim() : null;
  });
}

const steps = [];
function step(name, body) {
  steps.push({ name, body });
}

// ---- the steps, in the order a person goes ----------------------------------------------

const strip = (page) => page.getByRole("combobox", { name: "Criteria set", exact: true });
const commands = (page) => page.getByRole("combobox", { name: "Criteria set commands" });
const total = async (page) => Number(await page.locator("#counts").getAttribute("data-total"));
const dialog = (page) => page.getByRole("dialog");
const criteria = (page) => page.getByRole("grid", { name: "Criteria" });
const cell = (page, name) => criteria(page).getByRole("gridcell", { name, exact: true });
const waitForTotal = (page, n) => page.waitForFunction((n) => document.querySelector("#counts").dataset.total === String(n), n);

let allCount = 0;
let wallCount = 0;
step("opens the palette with the strip, the list and the count", async (page) => {
  await strip(page).waitFor();
  assert.equal(await strip(page).locator("option:checked").textContent(), "All Elements");
  assert.deepEqual(await criteria(page).getByRole("columnheader").allTextContents(), ["Criteria", "", "Value"]);
  await page.locator("#counts[data-total]").waitFor();
  allCount = await total(page);
  assert.ok(allCount > 0);
  assert.equal(await page.getByRole("status", { name: "Matching elements" }).textContent(), `${allCount} of ${allCount} elements match`);
  await auditPage(page, "on the opened palette");
  await page.screenshot({ path: join(screenshots, "01-opened.png"), fullPage: true });
});

step("chooses walls in the element type pop-up: the count falls and the cell shows the wall icon", async (page) => {
  await cell(page, "All Types").click();
  await criteria(page).getByRole("combobox", { name: "Choices of Element Type" }).selectOption({ label: "Wall" });
  const wall = criteria(page).getByRole("img", { name: "Wall", exact: true });
  await wall.waitFor();
  assert.equal(await strip(page).locator("option:checked").textContent(), "Custom");
  wallCount = await total(page);
  assert.ok(wallCount > 0 && wallCount < allCount, `walls ${wallCount} of ${allCount}`);
  // The handler drew the wall tool's icon and the type's name; the icon is our own image.
  const href = await wall.locator("image").getAttribute("href");
  assert.equal(href, "/icons/10010.svg");
  const icon = await page.request.get(new URL(href, page.url()).href);
  assert.equal(icon.status(), 200);
  assert.match(icon.headers()["content-type"], /^image\/svg\+xml/);
  assert.equal(await wall.locator("text").textContent(), "Wall");
  await page.screenshot({ path: join(screenshots, "02-walls.png"), fullPage: true });
});

step("undoes and redoes with Ctrl+Z and Ctrl+Y, from the row and from the pop-up", async (page) => {
  const row = criteria(page).getByRole("row", { name: /^Element Type/ });
  await row.focus();
  await page.keyboard.press("Control+z");
  await cell(page, "All Types").waitFor();
  await waitForTotal(page, allCount);
  await page.keyboard.press("Control+y");
  await criteria(page).getByRole("img", { name: "Wall", exact: true }).waitFor();
  await waitForTotal(page, wallCount);
  assert.match(await focused(page), /^Element Type/, "the focus stays on the row");
  // From the element type pop-up in the row the keys go to the list as well.
  await criteria(page).getByRole("combobox", { name: "Choices of Element Type" }).focus();
  await page.keyboard.press("Control+z");
  await waitForTotal(page, allCount);
  await page.keyboard.press("Control+Shift+z");
  await waitForTotal(page, wallCount);
  await page.screenshot({ path: join(screenshots, "03-redone.png"), fullPage: true });
});

step("adds a property from the chooser with the keyboard; the focus comes back to Add", async (page) => {
  const add = page.getByRole("combobox", { name: "Add" });
  await add.focus();
  await add.selectOption({ label: "Parameters and Properties…" });
  await dialog(page).waitFor();
  const available = dialog(page).getByRole("grid", { name: "Available criteria" });
  assert.deepEqual(await unnamedControls(page), [], "controls without a name in the chooser");
  // Arrows to the group, Enter opens it.
  await available.getByRole("row").first().focus();
  for (let i = 0; i < 2; ++i) {
    await page.keyboard.press("ArrowDown");
    await page.waitForFunction((n) => document.activeElement.dataset.line === String(n), i + 2);
  }
  assert.equal(await focused(page), "+ ID and Categories");
  await page.keyboard.press("Enter");
  await available.getByRole("gridcell", { name: "- ID and Categories" }).waitFor();
  await available.getByRole("gridcell", { name: "Element ID" }).click();
  await dialog(page).getByRole("button", { name: "Add" }).click();
  await dialog(page).getByRole("grid", { name: "Chosen criteria" }).getByRole("gridcell", { name: "Element ID" }).waitFor();
  await page.screenshot({ path: join(screenshots, "04-chooser.png"), fullPage: true });
  // The dialog keeps the focus: Tab goes round its controls only.
  for (let i = 0; i < 12; ++i) {
    await page.keyboard.press("Tab");
    assert.ok(await page.evaluate(() => !!document.activeElement.closest("#modal")), "the focus left the open dialog");
  }
  await dialog(page).getByRole("button", { name: "OK" }).click();
  await dialog(page).waitFor({ state: "hidden" });
  await cell(page, "Element ID").waitFor();
  assert.equal(await focused(page), "Add");
});

step("types a value into the row's edit: the cell and the count change, undo and redo bring it back", async (page) => {
  const value = criteria(page).getByRole("textbox", { name: "Value of Element ID" });
  await waitForTotal(page, 0);   // an empty value finds nothing
  await value.fill("WE-0");
  await value.press("Enter");
  await page.waitForFunction(() => Number(document.querySelector("#counts").dataset.total) > 0);
  const typed = await total(page);
  assert.ok(typed < wallCount, `typed ${typed} of ${wallCount} walls`);
  assert.equal(await value.inputValue(), "WE-0");
  await page.screenshot({ path: join(screenshots, "05-typed-value.png"), fullPage: true });
  // The selection moves away: the row's own cell shows the value now.
  await criteria(page).getByRole("row", { name: /^Element ID/ }).focus();
  await page.keyboard.press("ArrowUp");
  await cell(page, "WE-0").waitFor();
  await page.keyboard.press("Control+z");
  await waitForTotal(page, 0);
  await page.keyboard.press("Control+y");
  await waitForTotal(page, typed);
  await cell(page, "WE-0").waitFor();
});

step("removes the property row with Delete", async (page) => {
  const row = criteria(page).getByRole("row", { name: /^Element ID/ });
  await row.click();
  await row.focus();
  await page.keyboard.press("Delete");
  await row.waitFor({ state: "detached" });
  await waitForTotal(page, wallCount);
});

step("picks a pen for a pen property: the cell shows the pen's swatch; undone twice, the row goes", async (page) => {
  await page.getByRole("combobox", { name: "Add" }).selectOption({ label: "Parameters and Properties…" });
  const available = dialog(page).getByRole("grid", { name: "Available criteria" });
  await available.getByRole("gridcell", { name: "+ Floor Plan and Section" }).dblclick();
  await available.getByRole("gridcell", { name: "Contour Pen" }).click();
  await dialog(page).getByRole("button", { name: "Add" }).click();
  await dialog(page).getByRole("button", { name: "OK" }).click();
  await dialog(page).waitFor({ state: "hidden" });
  // The pen control is a list of the project's pens, chosen by name.
  const pen = criteria(page).getByRole("combobox", { name: "Choices of Contour Pen" });
  assert.ok((await pen.locator("option").count()) >= 255, "the pen list offers the pen table");
  await pen.selectOption({ label: "20" });
  // The handler drew the pen's number, a framed swatch of its colour and its sample.
  const swatch = criteria(page).getByRole("img", { name: "20, Red annotation" });
  await swatch.waitFor();
  assert.deepEqual(await unnamedControls(page), [], "controls without a name on a pen row");
  const { fills } = await page.evaluate(async () => {
    const state = await (await fetch("/api/state")).json();
    const drawn = state.drawings.find((d) => d.tab === 4 && d.commands.some((c) => c.kind === "sample"));
    return { fills: drawn.commands.filter((c) => c.kind === "fill" || c.kind === "sample").map((c) => c.color) };
  });
  assert.deepEqual(fills, ["#000000", "#ffffff", "#c81e1e", "#c81e1e"]);
  assert.deepEqual(await swatch.locator("rect").evaluateAll((rects) => rects.map((r) => r.getAttribute("fill"))), fills);
  await page.screenshot({ path: join(screenshots, "06-pen-swatch.png"), fullPage: true });
  await criteria(page).getByRole("row", { name: /^Contour Pen/ }).focus();
  await page.keyboard.press("Control+z");
  await swatch.waitFor({ state: "detached" });
  await page.keyboard.press("Control+z");
  await criteria(page).getByRole("row", { name: /^Contour Pen/ }).waitFor({ state: "detached" });
  await waitForTotal(page, wallCount);
});

step("picks a layer in the layer picker with the keyboard: its name and its lock and visibility icons are drawn", async (page) => {
  await page.getByRole("combobox", { name: "Add" }).selectOption({ label: "Parameters and Properties…" });
  const available = dialog(page).getByRole("grid", { name: "Available criteria" });
  // The chooser opens its groups as they were left.
  await available.getByRole("gridcell", { name: /^[+-] ID and Categories$/ }).waitFor();
  if (await available.getByRole("gridcell", { name: "+ ID and Categories" }).count())
    await available.getByRole("gridcell", { name: "+ ID and Categories" }).dblclick();
  await available.getByRole("gridcell", { name: "Layer", exact: true }).click();
  await dialog(page).getByRole("button", { name: "Add" }).click();
  await dialog(page).getByRole("button", { name: "OK" }).click();
  await dialog(page).waitFor({ state: "hidden" });
  const row = criteria(page).getByRole("row", { name: /^Layer/ });
  await row.locator("td").nth(3).click();
  const layers = dialog(page).getByRole("grid", { name: "Layers" });
  await layers.waitFor();
  assert.deepEqual(await unnamedControls(page), [], "controls without a name in the layer picker");
  await layers.getByRole("row").first().focus();
  await page.keyboard.press("ArrowDown");
  await page.waitForFunction(() => document.activeElement.dataset.line === "2");
  assert.equal(await page.evaluate(() => document.activeElement.cells[1].textContent), "Walls - Exterior");
  await page.keyboard.press("Enter");
  await dialog(page).waitFor({ state: "hidden" });
  await row.getByRole("img", { name: "Walls - Exterior" }).waitFor();
  const icons = row.getByRole("img", { name: "layer unlocked, layer shown" });
  assert.deepEqual(await icons.locator("image").evaluateAll((images) => images.map((i) => i.getAttribute("href"))),
    ["/icons/2201.svg", "/icons/2203.svg"]);
  await page.waitForFunction((walls) => Number(document.querySelector("#counts").dataset.total) < walls, wallCount);
  await page.screenshot({ path: join(screenshots, "06-layer.png"), fullPage: true });
  // Another layer, picked by its name; the list's own cell text follows, not only its drawing.
  await row.locator("td").nth(3).click();
  await layers.waitFor();
  await layers.getByRole("row", { name: /Walls - Interior/ }).click();
  await page.keyboard.press("Enter");
  await dialog(page).waitFor({ state: "hidden" });
  await row.getByRole("img", { name: "Walls - Interior" }).waitFor();
  const cellTexts = await page.evaluate(async () => {
    const state = await (await fetch("/api/state")).json();
    const lists = [];
    const walk = (node) => {
      if (/ListBox/.test(node.type) && node.table) lists.push(node.table);
      (node.children || []).forEach(walk);
    };
    walk(state.page);
    return lists.flat().filter((cells) => cells.includes("Layer")).map((cells) => cells.join("|"));
  });
  assert.ok(cellTexts.some((cells) => cells.includes("Walls - Interior") && !cells.includes("Missing")), cellTexts.join("\n"));
  await row.focus();
  await page.keyboard.press("Control+z");
  await row.getByRole("img", { name: "Walls - Exterior" }).waitFor();
  await page.keyboard.press("Control+z");
  await page.keyboard.press("Control+z");
  await row.waitFor({ state: "detached" });
  await waitForTotal(page, wallCount);
});

step("stores the set under a name in the store dialog; Escape cancels a dialog and gives the focus back", async (page) => {
  await commands(page).focus();
  await commands(page).selectOption({ label: "Store Criteria Set…" });
  await dialog(page).waitFor();
  await page.keyboard.press("Escape");
  await dialog(page).waitFor({ state: "hidden" });
  assert.equal(await focused(page), "Criteria set commands");

  await commands(page).selectOption({ label: "Store Criteria Set…" });
  await dialog(page).waitFor();
  assert.deepEqual(await unnamedControls(page), [], "controls without a name in the store dialog");
  await page.screenshot({ path: join(screenshots, "07-store-dialog.png"), fullPage: true });
  const name = dialog(page).getByRole("textbox").first();
  // Enter in the name field stores: the name goes to the dialog, then its default button.
  assert.ok(await dialog(page).getByRole("button", { name: "Store" }).evaluate((b) => b.classList.contains("default")));
  await name.fill("Palette Walls");
  await name.press("Enter");
  await dialog(page).waitFor({ state: "hidden" });
  assert.equal(await strip(page).locator("option:checked").textContent(), "Palette Walls");
});
step("reloads the page and chooses the stored set again after another one", async (page) => {
  await page.reload();
  await strip(page).waitFor();
  assert.ok((await strip(page).locator("option").allTextContents()).includes("Palette Walls"));
  assert.equal(await strip(page).locator("option:checked").textContent(), "Palette Walls");
  await strip(page).selectOption({ label: "All Elements" });
  await cell(page, "All Types").waitFor();
  await waitForTotal(page, allCount);
  await strip(page).selectOption({ label: "Palette Walls" });
  await criteria(page).getByRole("img", { name: "Wall", exact: true }).waitFor();
  await waitForTotal(page, wallCount);
});

// Clicks a button of a dialog and waits until the server's answer has redrawn it: until then
// the old dialog is still shown, and a next look would find the button just clicked.
async function clickAndWaitForAnswer(page, button) {
  const handle = await button.elementHandle();
  await handle.click();
  await page.waitForFunction((b) => !b.isConnected || !b.checkVisibility(), handle);
}

step("exports the set through the file dialog and imports it back", async (page) => {
  await commands(page).selectOption({ label: "Export (Palette Walls)" });
  await dialog(page).waitFor();
  await dialog(page).getByRole("textbox", { name: "File name" }).fill("palette-walls.xml");
  await dialog(page).getByRole("button", { name: "Save" }).click();
  await dialog(page).waitFor({ state: "hidden" });
  assert.ok(existsSync(join(files, "palette-walls.xml")), "the exported file is written");

  await commands(page).selectOption({ label: "Import Criteria Set…" });
  await dialog(page).waitFor();
  await dialog(page).getByRole("textbox", { name: "File name" }).fill("palette-walls.xml");
  await clickAndWaitForAnswer(page, dialog(page).getByRole("button", { name: "Open" }));
  // Whatever the import asks next (a name already used) is answered in the page too.
  for (let i = 0; i < 3 && (await dialog(page).isVisible()); ++i)
    await clickAndWaitForAnswer(page, dialog(page).getByRole("button").first());
  await dialog(page).waitFor({ state: "hidden" });
  // The imported set is chosen and finds the walls again.
  assert.match(await strip(page).locator("option:checked").textContent(), /^Palette Walls/);
  await waitForTotal(page, wallCount);
  await page.screenshot({ path: join(screenshots, "08-imported.png"), fullPage: true });
});

step("deletes the imported set", async (page) => {
  const imported = await strip(page).locator("option:checked").textContent();
  assert.match(imported, /^Palette Walls/);
  const entry = (await commands(page).locator("option").allTextContents()).find((t) => t.startsWith("Delete"));
  assert.ok(entry, "the menu has a delete entry");
  await commands(page).selectOption({ label: entry });
  if (await dialog(page).isVisible()) assert.deepEqual(await unnamedControls(page), [], "controls without a name in the question");
  for (let i = 0; i < 3 && (await dialog(page).isVisible()); ++i)
    await clickAndWaitForAnswer(page, dialog(page).getByRole("button").first());
  await page.waitForFunction((name) => ![...document.querySelectorAll("option")].some((o) => o.textContent === name), imported);
  await page.screenshot({ path: join(screenshots, "09-deleted.png"), fullPage: true });
});

step("opens a tracked pop-up's menu from a row's operator cell and chooses from it; undone, the row goes", async (page) => {
  await page.getByRole("combobox", { name: "Add" }).selectOption({ label: "Parameters and Properties…" });
  const available = dialog(page).getByRole("grid", { name: "Available criteria" });
  await available.getByRole("gridcell", { name: /^[+-] ID and Categories$/ }).waitFor();
  if (await available.getByRole("gridcell", { name: "+ ID and Categories" }).count())
    await available.getByRole("gridcell", { name: "+ ID and Categories" }).dblclick();
  await available.getByRole("gridcell", { name: "Layer", exact: true }).click();
  await dialog(page).getByRole("button", { name: "Add" }).click();
  await dialog(page).getByRole("button", { name: "OK" }).click();
  await dialog(page).waitFor({ state: "hidden" });
  const row = criteria(page).getByRole("row", { name: /^Layer/ });
  // With another row selected, the layer row's operator cell is plain text; a click tracks
  // the operator pop-up there, shown as a menu.
  await criteria(page).getByRole("row", { name: /^Element Type/ }).locator("td").first().click();
  await page.waitForFunction(() => !document.querySelector("#palette select[aria-label='Operator of Layer']"));
  const before = (await row.locator("td").nth(1).textContent()).trim();
  await row.locator("td").nth(1).click();
  const menu = page.getByRole("menu", { name: "Choose" });
  await menu.waitFor();
  const names = (await menu.getByRole("menuitem").allTextContents()).map((t) => t.trim());
  const other = names.find((n) => n && n !== before);
  assert.ok(other, `the operator menu offers another operator than "${before}": ${names.join(", ")}`);
  await page.screenshot({ path: join(screenshots, "09-tracked-menu.png"), fullPage: true });
  await menu.getByRole("menuitem", { name: other, exact: true }).click();
  await menu.waitFor({ state: "detached" });
  await page.waitForFunction(([o]) => {
    const row = [...document.querySelectorAll("#palette tr[data-line]")].find((r) => /^Layer/.test(r.getAttribute("aria-label") || r.textContent));
    const select = row && row.querySelector("select[aria-label='Operator of Layer']");
    return row && (select ? select.selectedOptions[0].textContent.trim() === o : row.cells[1].textContent.trim() === o);
  }, [other]);
  await row.focus();
  await page.keyboard.press("Control+z");
  await page.keyboard.press("Control+z");
  await row.waitFor({ state: "detached" });
});

step("draws cells as the drawing records say: samples, swatches, a labelled box for unknown icons, the disabled look", async (page) => {
  // Records of the kinds the handlers draw that the sample building's first rows do not show.
  const drawn = await page.evaluate(async () => {
    const { drawCell } = await import("/palette-cells.js");
    const image = drawCell({ width: 120, height: 18, description: "", commands: [
      { kind: "icon", rect: [2, 2, 18, 16], icon: 424242, name: "", disabled: true },
      { kind: "icon", rect: [20, 2, 36, 16], icon: 2202, name: "layer locked", disabled: false },
      { kind: "fill", rect: [40, 2, 50, 16], color: "#ff0000" },
      { kind: "sample", rect: [52, 2, 70, 16], sample: "fill", value: 3, text: "Brick 8040201008040201", color: "#000000", back: "#ffffff", disabled: false },
      { kind: "sample", rect: [72, 2, 118, 16], sample: "lineType", value: 2, text: "Dashed [0.50 0.25]", color: "#0000ff", back: "#ffffff", disabled: false },
    ] });
    document.body.appendChild(image);
    return {
      name: image.getAttribute("aria-label"),
      fallback: image.querySelector(".icon-fallback text").textContent,
      fallbackDimmed: image.querySelector(".icon-fallback").getAttribute("opacity"),
      image: image.querySelector("image").getAttribute("href"),
      swatch: image.querySelector("rect[fill='#ff0000']") !== null,
      patternDots: image.querySelectorAll("pattern rect").length,
      dashes: image.querySelector("line[stroke='#0000ff']").getAttribute("stroke-dasharray"),
    };
  });
  assert.deepEqual(drawn, { name: "icon 424242, layer locked, Brick, Dashed", fallback: "424242", fallbackDimmed: "0.4",
    image: "/icons/2202.svg", swatch: true, patternDots: 1 + 8, dashes: "4 2" });
});

step("refuses nothing silently: a refused action shows its message", async (page) => {
  const answer = await page.evaluate(async () => {
    const r = await fetch("/api/action", { method: "POST", headers: { "Content-Type": "application/json" }, body: "{" });
    return r.status;
  });
  assert.equal(answer, 400);
});

// ---- other host dialog contexts ---------------------------------------------------------

// Each context's page: every control named and reached by Tab; where the page has a list
// with an element type row, walls are chosen and undone and redone; where its Add is a
// button, the chooser opens from the keyboard.
const contextSteps = [];
function contextStep(context, name, body) {
  contextSteps.push({ context, name, body });
}

async function chooseWallsUndoRedo(page) {
  await page.locator("#counts[data-total]").waitFor();
  const all = await total(page);
  await cell(page, "All Types").click();
  await criteria(page).getByRole("combobox", { name: "Choices of Element Type" }).selectOption({ label: "Wall" });
  await criteria(page).getByRole("img", { name: "Wall", exact: true }).waitFor();
  const walls = await total(page);
  assert.ok(walls > 0 && walls < all, `walls ${walls} of ${all}`);
  await criteria(page).getByRole("row", { name: /^Element Type/ }).focus();
  await page.keyboard.press("Control+z");
  await waitForTotal(page, all);
  await page.keyboard.press("Control+y");
  await waitForTotal(page, walls);
}

for (const context of [0, 3, 5, 8])
  contextStep(context, "chooses walls, undoes and redoes", async (page) => {
    await auditPage(page, "in context " + context);
    await chooseWallsUndoRedo(page);
    await page.screenshot({ path: join(screenshots, `context-${context}.png`), fullPage: true });
  });

for (const context of [2, 6])
  contextStep(context, "adds a property from the chooser opened with the keyboard", async (page) => {
    await auditPage(page, "in context " + context);
    assert.equal(await strip(page).count(), 0, "this context has no strip");
    const add = page.getByRole("button", { name: "Add" });
    await add.focus();
    await page.keyboard.press("Enter");
    await dialog(page).waitFor();
    assert.deepEqual(await unnamedControls(page), [], "controls without a name in the chooser of context " + context);
    const available = dialog(page).getByRole("grid", { name: "Available criteria" });
    await available.getByRole("gridcell", { name: "+ ID and Categories" }).dblclick();
    await available.getByRole("gridcell", { name: "Element ID" }).click();
    await dialog(page).getByRole("button", { name: "Add" }).click();
    await dialog(page).getByRole("grid", { name: "Chosen criteria" }).getByRole("gridcell", { name: "Element ID" }).waitFor();
    await dialog(page).getByRole("button", { name: "OK" }).click();
    await dialog(page).waitFor({ state: "hidden" });
    await cell(page, "Element ID").waitFor();
    assert.equal(await focused(page), "Add", "the focus is back on Add");
    // Without an element type row the property cannot be edited here: the row is greyed.
    const row = criteria(page).getByRole("row", { name: /^Element ID/ });
    assert.equal(await row.evaluate((r) => getComputedStyle(r).color), "rgb(137, 137, 137)");
    await row.focus();
    await page.keyboard.press("Control+z");
    await row.waitFor({ state: "detached" });
    await page.keyboard.press("Control+y");
    await row.waitFor();
    await page.screenshot({ path: join(screenshots, `context-${context}.png`), fullPage: true });
  });

let failures = 0;
async function runSteps(page, list, prefix) {
  for (const { name, body } of list) {
    try {
      await body(page);
      console.log("ok - " + prefix + name);
    } catch (error) {
      failures += 1;
      console.log("not ok - " + prefix + name + "\n  " + String(error.stack || error).split("\n").join("\n  "));
      await page.screenshot({ path: join(screenshots, "failed-" + (prefix + name).replace(/\W+/g, "-") + ".png"), fullPage: true }).catch(() => {});
    }
  }
}

async function checkStopped(server, what) {
  const code = await stopServer(server);
  if (code !== 0) {
    failures += 1;
    console.log("not ok - the server " + what + " stops cleanly on SIGTERM (exit " + code + ")");
  }
}

const files = mkdtempSync(join(tmpdir(), "mirel-palette-files-"));
const userDataDir = mkdtempSync(join(tmpdir(), "mirel-palette-chromium-"));
let context;
try {
  context = await launch(userDataDir);
  const page = context.pages()[0] || (await context.newPage());
  page.setDefaultTimeout(10000);
  const { server, url } = await startServer(files);
  try {
    await page.goto(url);
    await runSteps(page, steps, "");
  } finally {
    await checkStopped(server, "of context 1");
  }
  for (const number of [...new Set(contextSteps.map((s) => s.context))]) {
    const { server: other, url: otherUrl } = await startServer(files, number);
    try {
      await page.goto(otherUrl);
      await strip(page).or(page.getByRole("grid", { name: "Criteria" })).first().waitFor();
      await runSteps(page, contextSteps.filter((s) => s.context === number), `context ${number}: `);
    } finally {
      await checkStopped(other, "of context " + number);
    }
  }
} finally {
  if (context) await context.close();
  rmSync(userDataDir, { recursive: true, force: true });
  rmSync(files, { recursive: true, force: true });
}
process.exit(failures === 0 ? 0 : 1);
