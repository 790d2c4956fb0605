// What the browser tests share: their arguments (MIREL SCREENSHOTS), the skip when the npm
// packages or the browser are missing (exit 77), the sample host's server on a free loopback
// port, and the system's Chromium with a fresh profile and no network of its own.
import { spawn } from "node:child_process";
import { existsSync, mkdirSync } from "node:fs";
import { basename } from "node:path";

export const [mirel, screenshots] = process.argv.slice(2);
if (!mirel || !screenshots) {
  console.error(`usage: node ${basename(process.argv[1])} MIREL SCREENSHOTS`);
  process.exit(2);
}
mkdirSync(screenshots, { recursive: true });

// Without the npm packages (scripts/install-deps installs them) or the browser the test is skipped.
export let chromium;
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
export function startServer(files, context = 1) {
  const server = spawn(mirel, ["serve", "--port", "0", "--files", files, "--context", String(context)], { stdio: ["ignore", "pipe", "inherit"] });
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

export function stopServer(server) {
  return new Promise((resolve) => {
    if (server.exitCode !== null) return resolve(server.exitCode);
    server.on("exit", (code) => resolve(code));
    server.kill("SIGTERM");
  });
}

// `options` adds to the launch options (a viewport, for instance).
export function launch(userDataDir, options = {}) {
  const root = typeof process.getuid === "function" && process.getuid() === 0;
  return chromium.launchPersistentContext(userDataDir, {
    executablePath: chromiumPath,
    headless: true,
    chromiumSandbox: !root,
    args: ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
           "--disable-component-update", "--disable-sync"],
    ...options,
  });
}
