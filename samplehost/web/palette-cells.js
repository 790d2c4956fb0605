// What the handlers drew in a list cell, drawn again as SVG from the server's drawing records:
// texts with their style and colour, icons as images (our own set, keyed by icon id, and a
// neutral labelled box for ids we have no image of), swatches as filled rectangles, and
// pattern, line and composite samples. The whole drawing is one image named by what it shows.

const svgNS = "http://www.w3.org/2000/svg";

// The icons of icons/ by id: the library's resource icons and the host's element type tools.
const iconFiles = new Set([
  2201, 2202, 2203, 2204, 2900, 2901, 2902, 2903, 2904, 2905, 2906, 2907, 2908, 2909, 2910, 2911,
  20174, 27572, 27573, 27574, 24007, 24008, 25921, 25922, 32012, 32014,
  10010, 10020, 10040, 10060, 10070, 10080, 10090, 10100, 10110, 10120, 10130, 10150, 10160, 10170,
  10180, 10240, 10280, 10400, 10410, 10430, 10470, 10480, 10490, 10500, 10510,
]);

export function iconUrl(id) {
  return iconFiles.has(id) ? "/icons/" + id + ".svg" : null;
}

function svg(tag, attributes) {
  const node = document.createElementNS(svgNS, tag);
  for (const [key, value] of Object.entries(attributes || {})) node.setAttribute(key, String(value));
  return node;
}

function box(rect) {
  const [l, t, r, b] = rect;
  return { x: l, y: t, width: Math.max(0, r - l), height: Math.max(0, b - t) };
}

// A sample's own text is its name, then what it is made of (a fill's 8×8 pattern in
// hexadecimal, a line type's dashes in brackets); the name is what a reader hears.
function sampleName(command) {
  return command.text.replace(/\s+[0-9A-F]{16}$/, "").replace(/\s+\[[^\]]*\]$/, "");
}

let patternCount = 0;

// An 8×8 bitmap given as 16 hexadecimal digits, one byte per row, the high bit leftmost.
function fillPattern(defs, hex, fore, back) {
  const id = "mirel-pattern-" + ++patternCount;
  const pattern = svg("pattern", { id, width: 8, height: 8, patternUnits: "userSpaceOnUse" });
  pattern.appendChild(svg("rect", { width: 8, height: 8, fill: back }));
  for (let row = 0; row < 8; ++row) {
    const bits = parseInt(hex.substr(row * 2, 2), 16);
    for (let column = 0; column < 8; ++column)
      if (bits & (0x80 >> column)) pattern.appendChild(svg("rect", { x: column, y: row, width: 1, height: 1, fill: fore }));
  }
  defs.appendChild(pattern);
  return "url(#" + id + ")";
}

function drawSample(group, defs, command) {
  const b = box(command.rect);
  const hex = (command.text.match(/([0-9A-F]{16})$/) || [])[1];
  switch (command.sample) {
    case "fill":
    case "buildingMaterial":
      group.appendChild(svg("rect", { ...b, fill: hex ? fillPattern(defs, hex, command.color, command.back) : command.color,
        stroke: "#555", "stroke-width": 0.5 }));
      break;
    case "lineType": {
      const dashes = ((command.text.match(/\[([^\]]*)\]$/) || [])[1] || "").split(" ").filter(Boolean)
        .map((d) => Math.max(1, Number(d) * 8));
      const y = b.y + b.height / 2;
      group.appendChild(svg("line", { x1: b.x + 1, y1: y, x2: b.x + b.width - 1, y2: y, stroke: command.color, "stroke-width": 1.5,
        ...(dashes.length ? { "stroke-dasharray": dashes.join(" ") } : {}) }));
      break;
    }
    case "composite": {
      // Skins of a composite structure: bands across the sample.
      group.appendChild(svg("rect", { ...b, fill: command.back, stroke: command.color, "stroke-width": 1 }));
      for (const f of [1 / 3, 2 / 3])
        group.appendChild(svg("line", { x1: b.x, y1: b.y + b.height * f, x2: b.x + b.width, y2: b.y + b.height * f, stroke: command.color }));
      break;
    }
    case "penColor":
    case "surface":
      group.appendChild(svg("rect", { ...b, fill: command.color, stroke: "#555", "stroke-width": 0.5 }));
      break;
    default:
      // What cannot be drawn (an attribute the project lacks): a crossed frame.
      group.appendChild(svg("rect", { ...b, fill: "none", stroke: command.color }));
      group.appendChild(svg("line", { x1: b.x, y1: b.y, x2: b.x + b.width, y2: b.y + b.height, stroke: command.color }));
  }
  if (command.disabled) group.lastChild.setAttribute("opacity", "0.4");
}

function drawIcon(group, command) {
  const b = box(command.rect);
  const url = iconUrl(command.icon);
  const look = command.disabled ? { opacity: 0.4, class: "disabled-look" } : {};
  if (url) {
    group.appendChild(svg("image", { ...b, href: url, preserveAspectRatio: "xMidYMid meet", ...look }));
    return;
  }
  // An icon we have no image of: a neutral box with its id, named by the resources.
  const fallback = svg("g", { ...look, class: "icon-fallback" + (command.disabled ? " disabled-look" : "") });
  fallback.appendChild(svg("rect", { ...b, rx: 2, fill: "#eee", stroke: "#888" }));
  const label = svg("text", { x: b.x + b.width / 2, y: b.y + b.height / 2 + 3, "text-anchor": "middle", "font-size": 7, fill: "#444" });
  label.textContent = String(command.icon);
  fallback.appendChild(label);
  group.appendChild(fallback);
}

// The image of a drawn cell: an <svg role="img"> named by its texts (else its icons and samples).
export function drawCell(drawing) {
  const image = svg("svg", { width: drawing.width, height: drawing.height, viewBox: `0 0 ${drawing.width} ${drawing.height}`,
    class: "cell-drawing", role: "img" });
  const defs = svg("defs");
  image.appendChild(defs);
  const texts = [];
  const others = [];
  for (const command of drawing.commands) {
    const b = box(command.rect);
    switch (command.kind) {
      case "text": {
        const text = svg("text", { x: b.x, y: b.y + b.height - 3, fill: command.color, "font-size": 11,
          "font-weight": command.bold ? "bold" : "normal", "font-style": command.italic ? "italic" : "normal",
          "text-decoration": command.underline ? "underline" : "none" });
        text.textContent = command.text;
        image.appendChild(text);
        if (command.text) texts.push(command.text);
        break;
      }
      case "icon":
        drawIcon(image, command);
        others.push(command.name || "icon " + command.icon);
        break;
      case "fill":
        image.appendChild(svg("rect", { ...b, fill: command.color }));
        break;
      case "frame":
        image.appendChild(svg("rect", { x: b.x + 0.5, y: b.y + 0.5, width: Math.max(0, b.width - 1), height: Math.max(0, b.height - 1),
          fill: "none", stroke: command.color }));
        break;
      case "line": {
        const [x1, y1, x2, y2] = command.rect;
        image.appendChild(svg("line", { x1, y1, x2, y2, stroke: command.color }));
        break;
      }
      case "sample":
        drawSample(image, defs, command);
        others.push(sampleName(command));
        break;
    }
  }
  const name = texts.length ? texts.join(" ") : others.filter(Boolean).join(", ") || drawing.description;
  image.setAttribute("aria-label", name || "drawing");
  if (drawing.description && drawing.description !== name) {
    const title = svg("title");
    title.textContent = drawing.description;
    image.appendChild(title);
  }
  return image;
}
