// What the browser tests and the browser benchmark share: a static server for build/web, Debian's
// chromium found on PATH (headless, software WebGL), and the page's hooks read through playwright.
"use strict";
const { execFileSync } = require("node:child_process");
const fs = require("node:fs");
const http = require("node:http");
const path = require("node:path");
const { chromium } = require("playwright-core");

const root = path.resolve(__dirname, "../..");
const webDir = path.join(root, "build/web");

const types = { ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm", ".json": "application/json",
                ".png": "image/png", ".data": "application/octet-stream" };

// Serves build/web on a free localhost port; resolves to { url, close }.
function serve() {
  const server = http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, "http://x").pathname);
    const file = path.join(webDir, name === "/" ? "index.html" : name);
    if (!file.startsWith(webDir + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      res.writeHead(404);
      res.end();
      return;
    }
    const body = fs.readFileSync(file);
    res.writeHead(200, { "content-type": types[path.extname(file)] || "application/octet-stream", "content-length": body.length });
    res.end(body);
  });
  return new Promise((resolve) => {
    server.listen(0, "127.0.0.1", () => {
      resolve({ url: `http://127.0.0.1:${server.address().port}/`, close: () => server.close() });
    });
  });
}

function findChromium() {
  for (const name of ["chromium", "chromium-browser"]) {
    try {
      return execFileSync("sh", ["-c", `command -v ${name}`]).toString().trim();
    } catch (e) { /* next */ }
  }
  throw new Error("no chromium on PATH (./scripts/setup installs Debian's)");
}

function launch() {
  const args = ["--enable-unsafe-swiftshader", "--use-angle=swiftshader", "--ignore-gpu-blocklist", "--mute-audio"];
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");  // root has no sandbox to enter
  return chromium.launch({ executablePath: findChromium(), headless: true, args });
}

// A page of the game at 1024 x 768, collecting what its console says.
async function openGame(context, url) {
  const page = await context.newPage();
  page.problems = [];
  page.on("console", (m) => { if (m.type() === "error") page.problems.push("console error: " + m.text()); });
  page.on("pageerror", (e) => page.problems.push("page error: " + e.message));
  page.on("requestfailed", (r) => page.problems.push("request failed: " + r.url()));
  page.on("response", (r) => { if (r.status() >= 400) page.problems.push(`HTTP ${r.status()}: ${r.url()}`); });
  await page.goto(url);
  await page.waitForFunction(() => window.pennyfield && window.pennyfield.timing.firstFrameMs > 0, null, { timeout: 120000 });
  return page;
}

async function dump(page) { return JSON.parse(await page.evaluate(() => window.pennyfield.dump())); }
async function trace(page) {
  const text = await page.evaluate(() => window.pennyfield.trace());
  return text.split("\n").filter(Boolean).map((l) => JSON.parse(l));
}
function screenClass(d) {
  const top = d.scene && d.scene.children && d.scene.children[0];
  return top ? top.class : "";
}
// Waits until the game's clock has reached `t` seconds.
async function untilGameTime(page, t) {
  await page.waitForFunction((t) => JSON.parse(window.pennyfield.dump()).t >= t, t, { timeout: 120000, polling: 100 });
}
async function untilScreen(page, cls) {
  await page.waitForFunction((cls) => {
    const d = JSON.parse(window.pennyfield.dump());
    return d.scene && d.scene.children && d.scene.children[0] && d.scene.children[0].class === cls;
  }, cls, { timeout: 120000, polling: 100 });
}
// A design point (1024 x 768, origin bottom left) as a page point: the canvas fills a 4:3 page.
function designToPage(x, y) { return { x, y: 768 - y }; }

module.exports = { root, webDir, serve, launch, openGame, dump, trace, screenClass, untilGameTime, untilScreen, designToPage };
