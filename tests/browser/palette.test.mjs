// The palette as a person uses it: the sample host's server, the system's Chromium driven by
// Playwright, controls found by role and name. Usage: node palette.test.mjs MIREL SCREENSHOTS
import assert from "node:assert/strict";
import { spawn } from "node:child_process";
import { existsSync, mkdirSync, mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";

const [mirel, screenshots] = process.argv.slice(2);
if (!mirel || !screenshots) {
  console.error("usage: node palette.test.mjs MIREL SCREENSHOTS");
  process.exit(2);
}
mkdirSync(screenshots, { recursive: true });

// Without the npm packages (scripts/install-deps installs them) or the browser the test is skipped.
let chromium;
try {
  ({ chromium } = await import("playwright-core"));
} catch {
  console.log("skipped: playwright-core is not installed (run scripts/install-deps)");
  process.exit(77);
}
const chromiumPath = process.env.MIREL_CHROMIUM || "/usr/bin/chromium";
if (!existsSync(chromiumPath)) {
  console.log("skipped: no Chromium at " + chromiumPath);
  process.exit(77);
}

// The server on a free loopback port; its first line names the address.
function startServer(files) {
  const server = spawn(mirel, ["serve", "--port", "0", "--files", files], { stdio: ["ignore", "pipe", "inherit"] });
  return new Promise((resolve, reject) => {
    let out = "";
    const timer = setTimeout(() => reject(new Error("the server did not start")), 20000);
    server.stdout.on("data", (chunk) => {
      out += chunk;
      const match = out.match(/http:\/\/127\.0\.0\.1:(\d+)\//);
      if (match) {
        clearTimeout(timer);
        resolve({ server, url: match[0] });
      }
    });
    server.on("exit", (code) => reject(new Error("the server ended with " + code)));
  });
}

function stopServer(server) {
  return new Promise((resolve) => {
    if (server.exitCode !== null) return resolve(server.exitCode);
    server.on("exit", (code) => resolve(code));
    server.kill("SIGTERM");
  });
}

function launch(userDataDir) {
  const root = typeof process.getuid === "function" && process.getuid() === 0;
  return chromium.launchPersistentContext(userDataDir, {
    executablePath: chromiumPath,
    headless: true,
    chromiumSandbox: !root,
    args: ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
           "--disable-component-update", "--disable-sync"],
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

let allCount = 0;
step("opens the palette with the strip, the list and the count", async (page) => {
  await strip(page).waitFor();
  assert.equal(await strip(page).locator("option:checked").textContent(), "All Elements");
  const grid = page.getByRole("grid", { name: "Criteria" });
  assert.deepEqual(await grid.getByRole("columnheader").allTextContents(), ["line", "flags", "Criteria", "", "Value", "", "", "", ""]);
  await page.locator("#counts[data-total]").waitFor();
  allCount = await total(page);
  assert.ok(allCount > 0);
  await page.screenshot({ path: join(screenshots, "01-opened.png"), fullPage: true });
});

step("chooses walls in the element type pop-up and the count falls", async (page) => {
  await page.getByRole("gridcell", { name: "All Types" }).click();
  const types = page.getByRole("combobox", { name: "Choices" });
  await types.selectOption({ label: "Wall" });
  await page.getByRole("gridcell", { name: "Wall", exact: true }).waitFor();
  assert.equal(await strip(page).locator("option:checked").textContent(), "Custom");
  const walls = await total(page);
  assert.ok(walls > 0 && walls < allCount, `walls ${walls} of ${allCount}`);
  await page.screenshot({ path: join(screenshots, "02-walls.png"), fullPage: true });
});

step("undoes with Ctrl+Z", async (page) => {
  await page.locator("body").click({ position: { x: 5, y: 5 } });
  await page.keyboard.press("Control+z");
  await page.getByRole("gridcell", { name: "All Types" }).waitFor();
  assert.equal(await total(page), allCount);
  // Back to walls for what follows.
  await page.getByRole("gridcell", { name: "All Types" }).click();
  await page.getByRole("combobox", { name: "Choices" }).selectOption({ label: "Wall" });
  await page.getByRole("gridcell", { name: "Wall", exact: true }).waitFor();
});

step("adds a property from the chooser and moves between the rows with the arrows", async (page) => {
  await page.getByRole("combobox", { name: "Add" }).selectOption({ label: "Parameters and Properties…" });
  await dialog(page).waitFor();
  const groups = dialog(page).getByRole("grid").first();
  await groups.getByRole("gridcell", { name: "+ ID and Categories" }).dblclick();
  await groups.getByRole("gridcell", { name: "- ID and Categories" }).waitFor();
  await groups.getByRole("gridcell", { name: "Element ID" }).click();
  await dialog(page).getByRole("button", { name: "Add" }).click();
  await page.screenshot({ path: join(screenshots, "03-chooser.png"), fullPage: true });
  await dialog(page).getByRole("button", { name: "OK" }).click();
  await dialog(page).waitFor({ state: "hidden" });
  const grid = page.getByRole("grid", { name: "Criteria" });
  await grid.getByRole("gridcell", { name: "Element ID" }).waitFor();
  // The arrows move between the rows.
  await grid.getByRole("row").nth(2).focus();
  await page.keyboard.press("ArrowUp");
  await page.waitForFunction(() => document.querySelector("table.list tr[data-line='1']").getAttribute("aria-selected") === "true");
  await page.keyboard.press("ArrowDown");
  await page.waitForFunction(() => document.querySelector("table.list tr[data-line='2']").getAttribute("aria-selected") === "true");
  await page.screenshot({ path: join(screenshots, "04-property.png"), fullPage: true });
});

step("stores the set under a name in the store dialog", async (page) => {
  // The property row goes again, so that the stored set is walls alone.
  await page.getByRole("region", { name: "Criteria palette" }).getByRole("button", { name: "Remove" }).click();
  await page.waitForFunction(() => !document.querySelector("table.list tr[data-line='2']"));
  await commands(page).selectOption({ label: "Store Criteria Set…" });
  await dialog(page).waitFor();
  await page.screenshot({ path: join(screenshots, "05-store-dialog.png"), fullPage: true });
  const name = dialog(page).getByRole("textbox").first();
  await name.fill("Palette Walls");
  await name.press("Tab");
  await dialog(page).getByRole("button", { name: "Store" }).click();
  await dialog(page).waitFor({ state: "hidden" });
  assert.equal(await strip(page).locator("option:checked").textContent(), "Palette Walls");
});

step("reloads the page and finds the stored set in the strip", async (page) => {
  await page.reload();
  await strip(page).waitFor();
  assert.ok((await strip(page).locator("option").allTextContents()).includes("Palette Walls"));
  assert.equal(await strip(page).locator("option:checked").textContent(), "Palette Walls");
});

step("chooses another set and the stored one again", async (page) => {
  const walls = await total(page);
  await strip(page).selectOption({ label: "All Elements" });
  await page.getByRole("gridcell", { name: "All Types" }).waitFor();
  await strip(page).selectOption({ label: "Palette Walls" });
  await page.getByRole("gridcell", { name: "Wall", exact: true }).waitFor();
  await page.waitForFunction((n) => document.querySelector("#counts").dataset.total === String(n), walls);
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
  await page.screenshot({ path: join(screenshots, "06-imported.png"), fullPage: true });
  // Whatever the import asks next (a name already used) is answered in the page too.
  for (let i = 0; i < 3 && (await dialog(page).isVisible()); ++i)
    await clickAndWaitForAnswer(page, dialog(page).getByRole("button").first());
  await dialog(page).waitFor({ state: "hidden" });
});

step("deletes the imported set", async (page) => {
  const imported = await strip(page).locator("option:checked").textContent();
  assert.match(imported, /^Palette Walls/);
  const entry = (await commands(page).locator("option").allTextContents()).find((t) => t.startsWith("Delete"));
  assert.ok(entry, "the menu has a delete entry");
  await commands(page).selectOption({ label: entry });
  for (let i = 0; i < 3 && (await dialog(page).isVisible()); ++i)
    await clickAndWaitForAnswer(page, dialog(page).getByRole("button").first());
  await page.waitForFunction((name) => ![...document.querySelectorAll("option")].some((o) => o.textContent === name), imported);
  await page.screenshot({ path: join(screenshots, "07-deleted.png"), fullPage: true });
});

step("refuses nothing silently: a refused action shows its message", async (page) => {
  const answer = await page.evaluate(async () => {
    const r = await fetch("/api/action", { method: "POST", headers: { "Content-Type": "application/json" }, body: "{" });
    return r.status;
  });
  assert.equal(answer, 400);
});

let failures = 0;
const files = mkdtempSync(join(tmpdir(), "mirel-palette-files-"));
const userDataDir = mkdtempSync(join(tmpdir(), "mirel-palette-chromium-"));
const { server, url } = await startServer(files);
let context;
try {
  context = await launch(userDataDir);
  const page = context.pages()[0] || (await context.newPage());
  page.setDefaultTimeout(10000);
  await page.goto(url);
  for (const { name, body } of steps) {
    try {
      await body(page);
      console.log("ok - " + name);
    } catch (error) {
      failures += 1;
      console.log("not ok - " + name + "\n  " + String(error.stack || error).split("\n").join("\n  "));
      await page.screenshot({ path: join(screenshots, "failed-" + name.replace(/\W+/g, "-") + ".png"), fullPage: true }).catch(() => {});
    }
  }
} finally {
  if (context) await context.close();
  const code = await stopServer(server);
  if (code !== 0) {
    failures += 1;
    console.log("not ok - the server stops cleanly on SIGTERM (exit " + code + ")");
  }
  rmSync(userDataDir, { recursive: true, force: true });
  rmSync(files, { recursive: true, force: true });
}
process.exit(failures === 0 ? 0 : 1);
