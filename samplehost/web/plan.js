// The plan of a story: the elements the server sends with their outlines, those the
// criteria admit highlighted, and why a chosen element does or does not match. The palette
// calls planChanged after every answer it draws, so the plan follows every change of the
// list. Each element is focusable and named for screen readers; Enter or Space asks why.

const SVG = "http://www.w3.org/2000/svg";

// Asks the server for the plan again; null on a page without a plan.
let update = null;

// The list changed, or the page was drawn for the first time.
export function planChanged() {
  if (update) update();
}

const planRoot = document.getElementById("plan");
if (planRoot) update = setUp(planRoot);

// Builds the plan's part of the page in root; gives the function that draws it anew.
function setUp(root) {
  const heading = document.createElement("h2");
  heading.id = "plan-heading";
  heading.textContent = "Plan";
  const chooserLabel = document.createElement("label");
  chooserLabel.textContent = "Story ";
  const chooser = document.createElement("select");
  chooser.id = "plan-story";
  chooserLabel.append(chooser);
  const count = document.createElement("p");
  count.id = "plan-count";
  count.setAttribute("role", "status");
  count.setAttribute("aria-label", "Elements of this story that match");
  const drawing = document.createElementNS(SVG, "svg");
  drawing.id = "plan-drawing";
  drawing.setAttribute("role", "group");
  const why = document.createElement("section");
  why.id = "plan-why";
  why.setAttribute("role", "region");
  why.setAttribute("aria-label", "Why the element matches or not");
  why.setAttribute("aria-live", "polite");
  const hint = document.createElement("p");
  hint.className = "hint";
  hint.textContent = "Choose an element on the plan to see why it matches or not.";
  why.append(hint);
  root.append(heading, chooserLabel, count, drawing, why);

  let story = null;       // the story shown; null until the server named one
  let chosen = null;      // the element whose answer is shown
  let asked = 0;          // answers to older requests are dropped

  function error(message) {
    const status = document.getElementById("status");
    if (status) status.textContent = message;
  }

  async function ask(url) {
    const response = await fetch(url);
    const answer = await response.json();
    if (!response.ok) {
      const failure = new Error(answer.error || "The plan could not be shown.");
      failure.status = response.status;
      throw failure;
    }
    return answer;
  }

  function showStories(plan) {
    const wanted = plan.stories.map((s) => String(s.index)).join(",");
    if (chooser.dataset.stories !== wanted) {
      chooser.replaceChildren(...plan.stories.map((s) => {
        const option = document.createElement("option");
        option.value = String(s.index);
        option.textContent = s.name || "Story " + s.index;
        return option;
      }));
      chooser.dataset.stories = wanted;
    }
    chooser.value = String(plan.story.index);
  }

  function countText(plan) {
    if (plan.elements === 0) return "No element of this story has a place on the plan.";
    if (!plan.ready) return "Counting the matching elements…";
    if (!plan.expression) return "The criteria make no expression yet: none of the " + plan.elements + " elements on this story match.";
    return plan.matching + " of " + plan.elements + " elements on this story match";
  }

  function points(outline) {
    return outline.map(([x, y]) => x + "," + -y).join(" ");
  }

  function draw(plan) {
    showStories(plan);
    count.textContent = countText(plan);
    count.dataset.matching = plan.matching === null ? "" : String(plan.matching);
    count.dataset.elements = String(plan.elements);
    drawing.setAttribute("aria-label", "Plan of " + (plan.story.name || "story " + plan.story.index));
    if (plan.bounds) {
      const margin = 1;
      const b = plan.bounds;
      drawing.setAttribute("viewBox", [b.minX - margin, -b.maxY - margin, b.maxX - b.minX + 2 * margin, b.maxY - b.minY + 2 * margin].join(" "));
    }
    const shapes = plan.items.map((item) => {
      const shape = document.createElementNS(SVG, "polygon");
      shape.setAttribute("points", points(item.outline));
      shape.setAttribute("tabindex", "0");
      shape.setAttribute("role", "button");
      shape.setAttribute("aria-label", item.label);
      const state = item.matches === null ? "not counted yet" : item.matches ? "matches" : "does not match";
      shape.setAttribute("aria-description", state);
      shape.classList.add("plan-item", "shape-" + item.shape, "class-" + item.class.replace(/[^A-Za-z0-9]+/g, ""));
      if (item.matches) shape.classList.add("matches");
      if (item.id === chosen) shape.classList.add("chosen");
      shape.dataset.id = item.id;
      shape.dataset.matches = String(item.matches);
      const title = document.createElementNS(SVG, "title");
      title.textContent = item.label + " (" + state + ")";
      shape.append(title);
      shape.addEventListener("click", () => choose(item.id));
      shape.addEventListener("keydown", (event) => {
        // The palette's own keys stay with the palette; these belong to the plan.
        if (event.key === "Enter" || event.key === " ") {
          event.preventDefault();
          event.stopPropagation();
          choose(item.id);
        } else if (event.key.startsWith("Arrow")) {
          event.stopPropagation();
        }
      });
      return shape;
    });
    drawing.replaceChildren(...shapes);
  }

  function showAnswer(answer) {
    const summary = document.createElement("p");
    summary.className = "summary " + (answer.matches ? "matches" : "nomatch");
    summary.textContent = answer.summary;
    const rows = document.createElement("ul");
    for (const row of answer.rows) {
      const line = document.createElement("li");
      line.className = row.matched ? "matches" : "nomatch";
      line.textContent = "Composite " + row.composite + ", " + row.row + ": " + row.answer;
      rows.append(line);
    }
    why.dataset.element = answer.id;
    why.dataset.matches = String(answer.matches);
    why.replaceChildren(summary, rows);
  }

  async function refreshAnswer(mine) {
    if (chosen === null) return;
    try {
      const answer = await ask("/api/plan/why?element=" + encodeURIComponent(chosen));
      if (mine === asked) showAnswer(answer);
    } catch (e) {
      if (mine === asked) error(String(e.message || e));
    }
  }

  async function refresh() {
    const mine = ++asked;
    try {
      const plan = await ask("/api/plan" + (story === null ? "" : "?story=" + encodeURIComponent(story)));
      if (mine !== asked) return;
      story = plan.story.index;
      root.hidden = false;
      draw(plan);
      // A large project may still be counted: look again shortly, unless something newer
      // was asked meanwhile.
      if (!plan.ready) {
        setTimeout(() => { if (mine === asked) refresh(); }, 300);
        return;
      }
      await refreshAnswer(mine);
    } catch (e) {
      if (mine !== asked) return;
      // A page without a criteria list (409) has nothing to show on a plan.
      if (e.status === 409) root.hidden = true;
      else error(String(e.message || e));
    }
  }

  function choose(id) {
    chosen = id;
    for (const shape of drawing.querySelectorAll(".plan-item"))
      shape.classList.toggle("chosen", shape.dataset.id === id);
    refreshAnswer(++asked);
  }

  chooser.addEventListener("change", () => {
    story = Number(chooser.value);
    chosen = null;
    why.replaceChildren(hint);
    delete why.dataset.element;
    delete why.dataset.matches;
    refresh();
  });
  // Keys on the chooser are the chooser's, not the palette's hot keys.
  chooser.addEventListener("keydown", (event) => event.stopPropagation());

  return refresh;
}
