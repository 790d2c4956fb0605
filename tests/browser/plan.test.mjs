// The plan of the palette as a person uses it: the sample host's server, the system's
// Chromium driven by Playwright, the plan's elements found by role and name.
// Usage: node plan.test.mjs MIREL SCREENSHOTS
import assert from "node:assert/strict";
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";

import { mirel, screenshots, startServer, stopServer, launch } from "./harness.mjs";

const steps = [];
function step(name, body) {
  steps.push({ name, body });
}

// ---- what the plan shows ------------------------------------------------------------------

const plan = (page) => page.getByRole("region", { name: "Plan" });
const drawing = (page, story) => plan(page).getByRole("group", { name: "Plan of " + story });
const why = (page) => page.getByRole("region", { name: "Why the element matches or not" });
const shot = (page, name) => page.screenshot({ path: join(screenshots, "plan-" + name + ".png"), fullPage: true });

// The count line's figures and the drawn elements, each with its name and whether it matches.
async function shown(page) {
  return page.evaluate(() => {
    const count = document.getElementById("plan-count");
    const items = [...document.querySelectorAll("#plan-drawing [role=button]")].map((e) => ({
      name: e.getAttribute("aria-label"),
      matches: e.dataset.matches === "true",
      highlighted: e.classList.contains("matches"),
    }));
    return { text: count.textContent, matching: Number(count.dataset.matching), elements: Number(count.dataset.elements), items };
  });
}

// Waits until the plan's count line shows the figure, and returns what the plan shows.
async function planWithMatching(page, test) {
  await page.waitForFunction(
    (source) => {
      const count = document.getElementById("plan-count");
      return count && count.dataset.matching !== undefined && count.dataset.matching !== "" && new Function("n", "return " + source)(Number(count.dataset.matching));
    },
    test,
  );
  return shown(page);
}

function checkHighlight(view, shouldMatch) {
  assert.equal(view.items.length, view.elements, "every element counted is drawn");
  const matching = view.items.filter((i) => i.matches);
  assert.equal(matching.length, view.matching, view.text);
  assert.match(view.text, new RegExp("^" + view.matching + " of " + view.elements + " elements on this story match"));
  for (const item of view.items) {
    assert.equal(item.highlighted, item.matches, item.name + " is highlighted exactly when it matches");
    assert.equal(item.matches, shouldMatch(item.name), item.name);
  }
}

let walls = 0;
step("opens the palette and sees the plan of the ground floor with its count", async (page) => {
  await drawing(page, "Ground Floor").waitFor();
  const view = await planWithMatching(page, "n > 0");
  assert.equal(await plan(page).getByRole("combobox", { name: "Story" }).locator("option:checked").textContent(), "Ground Floor");
  assert.deepEqual(await plan(page).getByRole("combobox", { name: "Story" }).locator("option").allTextContents(),
    ["Basement", "Ground Floor", "First Floor", "Second Floor"]);
  assert.ok(view.elements > 40, view.text);
  checkHighlight(view, () => true);   // all types: everything matches
  await shot(page, "01-opened");
});

step("chooses walls in the element type pop-up and the count and the highlighted walls change", async (page) => {
  await page.getByRole("gridcell", { name: "All Types" }).click();
  await page.getByRole("combobox", { name: "Choices" }).selectOption({ label: "Wall" });
  await page.getByRole("gridcell", { name: "Wall", exact: true }).waitFor();
  const view = await planWithMatching(page, "n < " + (await shown(page)).elements);
  checkHighlight(view, (name) => name.startsWith("Wall "));
  walls = view.matching;
  assert.equal(walls, 10, "four exterior and six interior walls on the ground floor");
  const total = Number(await page.locator("#counts").getAttribute("data-total"));
  assert.ok(total > walls, `the whole project has more walls (${total}) than the ground floor`);
  await shot(page, "02-walls");
});

step("sets a value (the exterior walls' layer) and sees them change again", async (page) => {
  await page.getByRole("combobox", { name: "Add" }).selectOption({ label: "Parameters and Properties…" });
  const dialog = page.getByRole("dialog");
  await dialog.waitFor();
  const groups = dialog.getByRole("grid").first();
  await groups.getByRole("gridcell", { name: "+ ID and Categories" }).dblclick();
  await groups.getByRole("gridcell", { name: "- ID and Categories" }).waitFor();
  await groups.getByRole("gridcell", { name: "Layer", exact: true }).click();
  await dialog.getByRole("button", { name: "Add" }).click();
  await dialog.getByRole("button", { name: "OK" }).click();
  await dialog.waitFor({ state: "hidden" });
  await page.getByRole("grid", { name: "Criteria" }).getByRole("gridcell", { name: "Layer", exact: true }).waitFor();
  // No layer chosen yet: no wall is on it.
  checkHighlight(await planWithMatching(page, "n === 0"), () => false);
  // The layer row's value button opens the layer list.
  await page.locator("#palette button[data-type=PushCheck]:visible").click();
  await dialog.getByRole("gridcell", { name: "Walls - Exterior" }).waitFor();
  await dialog.getByRole("gridcell", { name: "Walls - Exterior" }).click();
  await dialog.getByRole("button", { name: "OK" }).click();
  await dialog.waitFor({ state: "hidden" });
  const view = await planWithMatching(page, "n === 4");
  checkHighlight(view, (name) => name.startsWith("Wall WE-"));
  await shot(page, "03-exterior-walls");
});

step("switches to the first floor", async (page) => {
  await plan(page).getByRole("combobox", { name: "Story" }).selectOption({ label: "First Floor" });
  await drawing(page, "First Floor").waitFor();
  const view = await shown(page);
  checkHighlight(view, (name) => name.startsWith("Wall WE-"));
  assert.ok(view.items.some((i) => i.name.startsWith("Wall MW-")), "the bathroom core's walls are on the first floor");
  await shot(page, "04-first-floor");
});

step("clicks an element and reads why it does not match", async (page) => {
  await drawing(page, "First Floor").getByRole("button", { name: /^Wall WI-/ }).first().click();
  await why(page).getByText("does not match").waitFor();
  const text = await why(page).textContent();
  assert.match(text, /^Wall WI-\d+ does not match/);
  assert.match(text, /Layer is Walls - Exterior|Layer/, "the layer row is named");
  assert.match(text, /change this row/);
  await shot(page, "05-why-not");
});

step("chooses a matching element by keyboard and reads that it matches", async (page) => {
  const wall = drawing(page, "First Floor").getByRole("button", { name: /^Wall WE-/ }).first();
  const name = await wall.getAttribute("aria-label");
  await wall.focus();
  await page.keyboard.press("Enter");
  await why(page).getByText(name + " matches the criteria.").waitFor();
  await shot(page, "06-matches");
});

step("the answer follows the list: back to all types, the core's wall matches", async (page) => {
  const core = drawing(page, "First Floor").getByRole("button", { name: /^Wall MW-/ }).nth(1);
  const name = await core.getAttribute("aria-label");
  await core.click();
  await why(page).getByText("does not match").waitFor();
  await page.getByRole("combobox", { name: "Criteria set", exact: true }).selectOption({ label: "All Elements" });
  await why(page).getByText(name + " matches the criteria.").waitFor();
  checkHighlight(await planWithMatching(page, "n > 4"), () => true);
});

step("bad plan requests are refused with a message", async (page) => {
  const answers = await page.evaluate(async () => {
    const out = [];
    for (const url of ["/api/plan?story=first", "/api/plan?story=42", "/api/plan/why?element=WE-009", "/api/plan/why"]) {
      const r = await fetch(url);
      out.push([r.status, (await r.json()).error]);
    }
    return out;
  });
  assert.deepEqual(answers.map(([status]) => status), [400, 404, 400, 400]);
  for (const [, message] of answers) assert.ok(message && message.length > 0);
});

let failures = 0;
const files = mkdtempSync(join(tmpdir(), "mirel-plan-files-"));
const userDataDir = mkdtempSync(join(tmpdir(), "mirel-plan-chromium-"));
const { server, url } = await startServer(files);
let context;
try {
  context = await launch(userDataDir, { viewport: { width: 1200, height: 1300 } });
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
      await page.screenshot({ path: join(screenshots, "failed-plan-" + name.replace(/\W+/g, "-") + ".png"), fullPage: true }).catch(() => {});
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
