// The game in Debian's chromium, headless, with software WebGL: the page from a local static
// server shows the main menu as the desktop renderer draws it, Play reaches the farm map, sound
// starts at the first click, a language choice survives a reload, the back key closes the
// chooser, and the console shows no error. Run by ./scripts/test after ./scripts/web --build-only.
"use strict";
const test = require("node:test");
const assert = require("node:assert");
const { execFileSync } = require("node:child_process");
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const web = require("./support");

let server, browser;
test.before(async () => {
  assert.ok(fs.existsSync(path.join(web.webDir, "pennyfield.wasm")), "build/web is missing: ./scripts/web --build-only");
  server = await web.serve();
  browser = await web.launch();
});
test.after(async () => {
  if (browser) await browser.close();
  if (server) server.close();
});

// The desktop renderer's picture of the menu at the same game time.
function desktopMenu(seconds) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "pf-web-ref-"));
  fs.writeFileSync(path.join(dir, "menu.txt"), `wait ${seconds}\nscreenshot ${dir}/menu.png\n`);
  execFileSync(path.join(web.root, "build/pennyfield"),
               ["--headless", "--size", "1024x768", "--lang", "en", "--writable", dir, "--script", path.join(dir, "menu.txt")],
               { env: { ...process.env, SDL_VIDEODRIVER: "offscreen", SDL_AUDIODRIVER: "dummy" }, stdio: "ignore" });
  return fs.readFileSync(path.join(dir, "menu.png"));
}

// Per 32 x 32 block, the mean difference of the two pictures (0..255 over RGB).
async function blockDifferences(page, a, b) {
  return page.evaluate(async ({ a, b }) => {
    async function pixels(src) {
      const img = new Image();
      img.src = src;
      await img.decode();
      const c = document.createElement("canvas");
      c.width = 1024; c.height = 768;
      const ctx = c.getContext("2d");
      ctx.drawImage(img, 0, 0, 1024, 768);
      return ctx.getImageData(0, 0, 1024, 768).data;
    }
    const pa = await pixels(a), pb = await pixels(b), out = [];
    for (let by = 0; by < 768; by += 32)
      for (let bx = 0; bx < 1024; bx += 32) {
        let sum = 0;
        for (let y = by; y < by + 32; y++)
          for (let x = bx; x < bx + 32; x++) {
            const i = (y * 1024 + x) * 4;
            sum += Math.abs(pa[i] - pb[i]) + Math.abs(pa[i + 1] - pb[i + 1]) + Math.abs(pa[i + 2] - pb[i + 2]);
          }
        out.push(sum / (32 * 32 * 3));
      }
    return out;
  }, { a: "data:image/png;base64," + a.toString("base64"), b: "data:image/png;base64," + b.toString("base64") });
}

test("the main menu looks as on the desktop, Play reaches the farm map, sound starts at the first click", async (t) => {
  const context = await browser.newContext({ viewport: { width: 1024, height: 768 }, deviceScaleFactor: 1, locale: "en-US" });
  // The frame the desktop's driver draws at 7 s: the same seed, 1/60 s a frame, held there.
  const page = await web.openGame(context, server.url + "?seed=1&step=fixed&stopAt=7");
  await web.untilScreen(page, "HelloWorld");
  await web.untilGameTime(page, 7 - 1e-3);
  await page.waitForTimeout(200);  // the held frame is on screen
  const shot = await page.locator("#canvas").screenshot();
  const reference = desktopMenu(7);
  if (process.env.PF_WEB_KEEP) fs.writeFileSync(process.env.PF_WEB_KEEP + "/web.png", shot), fs.writeFileSync(process.env.PF_WEB_KEEP + "/desktop.png", reference);
  const diffs = await blockDifferences(page, shot, reference);
  const far = diffs.filter((d) => d > 24).length;
  const mean = diffs.reduce((s, d) => s + d, 0) / diffs.length;
  t.diagnostic(`menu against the desktop: mean block difference ${mean.toFixed(2)}, ${far} of ${diffs.length} blocks above 24`);
  assert.ok(mean < 1.5 && far <= 4, `menu differs from the desktop's: mean ${mean.toFixed(1)}, ${far} of ${diffs.length} blocks far off`);

  // What the menu needs came first: at most 15 MB before the first frame, page and program included.
  const bytes = await page.evaluate(() => window.pennyfield.timing.bytesBeforeFirstFrame);
  assert.ok(bytes > 1e6 && bytes <= 15e6, `${bytes} bytes before the first frame`);
  await page.evaluate(() => window.pennyfield.holdAt(-1));
  const before = (await web.trace(page)).length;
  assert.deepStrictEqual(await page.evaluate(() => window.pennyfield.audio()), { state: "none", sounding: 0 });
  const play = web.designToPage(517, 250);
  await page.mouse.click(play.x, play.y);
  await web.untilScreen(page, "level_screen");
  const after = (await web.trace(page)).slice(before);
  assert.ok(after.some((e) => e.ev === "sound" && e.op === "play" && e.path), "no sound played after the click");
  await page.waitForFunction(() => window.pennyfield.audio().sounding > 0, null, { timeout: 20000 });
  assert.strictEqual((await page.evaluate(() => window.pennyfield.audio())).state, "running");
  assert.deepStrictEqual(page.problems, []);
  await context.close();
});

test("a language chosen survives a reload; the back key closes the chooser", async () => {
  const context = await browser.newContext({ viewport: { width: 1024, height: 768 }, deviceScaleFactor: 1, locale: "en-US" });
  let page = await web.openGame(context, server.url);
  await web.untilScreen(page, "HelloWorld");
  await web.untilGameTime(page, 5);
  const globe = web.designToPage(60, 600);
  await page.mouse.click(globe.x, globe.y);
  await page.waitForFunction(() => JSON.parse(window.pennyfield.dump()).globals.isopen_multi_lang === 1, null, { timeout: 20000 });
  await page.keyboard.press("Escape");
  await page.waitForFunction(() => JSON.parse(window.pennyfield.dump()).globals.isopen_multi_lang === 0, null, { timeout: 20000 });

  await web.untilGameTime(page, (await web.dump(page)).t + 1);
  await page.mouse.click(globe.x, globe.y);
  await page.waitForFunction(() => JSON.parse(window.pennyfield.dump()).globals.isopen_multi_lang === 1, null, { timeout: 20000 });
  const german = web.designToPage(605, 594);
  await page.mouse.click(german.x, german.y);
  await page.waitForFunction(() => JSON.parse(window.pennyfield.dump()).globals.LanguageID === 10, null, { timeout: 20000 });
  // The choice is flushed, and the flush reaches IndexedDB before the page goes.
  assert.ok((await web.trace(page)).some((e) => e.ev === "flush"));
  await page.waitForFunction(() => window.pennyfield.storageIdle(), null, { timeout: 20000 });
  const problems = page.problems;
  await page.reload();
  page.problems = problems;
  await page.waitForFunction(() => window.pennyfield && window.pennyfield.timing.firstFrameMs > 0, null, { timeout: 120000 });
  await web.untilScreen(page, "HelloWorld");
  assert.strictEqual((await web.dump(page)).globals.LanguageID, 10);
  assert.deepStrictEqual(page.problems, []);
  await context.close();
});

test("without WebGL the page says so in one sentence", async () => {
  const context = await browser.newContext({ viewport: { width: 800, height: 600 } });
  await context.addInitScript(() => {
    const real = HTMLCanvasElement.prototype.getContext;
    HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
      return /webgl/.test(kind) ? null : real.call(this, kind, ...rest);
    };
  });
  const page = await context.newPage();
  const errors = [];
  page.on("console", (m) => { if (m.type() === "error") errors.push(m.text()); });
  await page.goto(server.url);
  await page.waitForSelector("#nowebgl", { state: "visible", timeout: 20000 });
  assert.match(await page.textContent("#nowebgl"), /^Pennyfield needs WebGL[^.]*\.$/);
  assert.deepStrictEqual(errors, []);
  await context.close();
});

test("the canvas is the largest 4:3 picture that fits: sharp at twice the density, between bars", async () => {
  const cases = [
    { viewport: { width: 1280, height: 720 }, scale: 2, css: [960, 720], buffer: [1920, 1440], left: 160, top: 0 },
    { viewport: { width: 768, height: 1024 }, scale: 1, css: [768, 576], buffer: [768, 576], left: 0, top: 224 },
  ];
  for (const c of cases) {
    const context = await browser.newContext({ viewport: c.viewport, deviceScaleFactor: c.scale });
    const page = await web.openGame(context, server.url);
    const got = await page.evaluate(() => {
      const cv = document.getElementById("canvas"), r = cv.getBoundingClientRect();
      return { css: [r.width, r.height], buffer: [cv.width, cv.height], left: r.left, top: r.top };
    });
    assert.deepStrictEqual(got, { css: c.css, buffer: c.buffer, left: c.left, top: c.top });
    await web.untilScreen(page, "HelloWorld");
    if (process.env.PF_WEB_KEEP) {
      await web.untilGameTime(page, 6);
      await page.screenshot({ path: `${process.env.PF_WEB_KEEP}/page-${c.viewport.width}x${c.viewport.height}.png` });
    }
    assert.deepStrictEqual(page.problems, []);
    await context.close();
  }
});

test("a sound or picture that cannot be decoded, data that cannot be fetched, storage refused: one line each, play goes on", async () => {
  const context = await browser.newContext({ viewport: { width: 1024, height: 768 }, deviceScaleFactor: 1 });
  await context.addInitScript(() => Object.defineProperty(window, "indexedDB", { value: undefined }));
  // The first bundle with the music and the menu's background spoiled; a voice pack that never comes.
  const manifest = JSON.parse(fs.readFileSync(path.join(web.webDir, "manifest.json")));
  const first = manifest.bundles[0];
  const spoiled = ["Music 34_BGM.mp3", "mainscreen_bg.png"];
  await context.route("**/data/first.data", (route) => {
    const bytes = fs.readFileSync(path.join(web.webDir, first.url));
    for (const f of first.files) if (spoiled.includes(f.path)) bytes.fill(0x55, f.offset, f.offset + f.size);
    route.fulfill({ status: 200, body: bytes, contentType: "application/octet-stream" });
  });
  await context.route("**/data/voices-de.data", (route) => route.abort());
  const page = await context.newPage();
  const warnings = [];
  page.on("console", (m) => { if (m.type() === "warning") warnings.push(m.text()); });
  await page.goto(server.url);
  await web.untilScreen(page, "HelloWorld");
  await web.untilGameTime(page, 4);
  await page.mouse.click(500, 700);  // the first touch starts the sound, and with it the music
  const logs = async () => (await web.trace(page)).filter((e) => e.ev === "log").map((e) => e.text);
  const lines = async (word) => (await logs()).filter((t) => t.includes(word));
  await page.waitForFunction(() => window.pennyfield.trace().includes("Music 34_BGM.mp3'"), null, { timeout: 30000 });
  await page.waitForFunction(() => window.pennyfield.trace().includes("voices-de.data"), null, { timeout: 60000 });
  assert.strictEqual((await lines("cannot decode")).length, 1, (await logs()).join("\n"));
  assert.strictEqual((await lines("mainscreen_bg.png")).length, 1, (await logs()).join("\n"));
  assert.strictEqual((await lines("cannot fetch")).length, 1, (await logs()).join("\n"));
  assert.strictEqual(warnings.filter((w) => w.includes("storage")).length, 1, warnings.join("\n"));
  // Still playable, and the settings live for the visit.
  const play = web.designToPage(517, 250);
  await page.mouse.click(play.x, play.y);
  await web.untilScreen(page, "level_screen");
  await context.close();
});

test("text is drawn by the page's canvas in the game's fonts, every script the game speaks, wrapped at the box", async () => {
  const context = await browser.newContext({ viewport: { width: 1024, height: 768 }, deviceScaleFactor: 1 });
  const page = await web.openGame(context, server.url);
  await web.untilScreen(page, "HelloWorld");
  // The Chinese and Korean fonts come in the background, and the browser takes them.
  await page.waitForFunction(() => ["pf-DroidSansFallbackFull", "pf-NanumGothic"].every((family) =>
    Array.from(document.fonts).some((f) => f.family.replace(/"/g, "") === family && f.status === "loaded")), null, { timeout: 60000 });
  const strings = ["Awesome", "رائع جدا", "शानदार", "멋져요", "太棒了", "すごい"];
  for (const s of strings) {
    const r = await page.evaluate((s) => window.pennyfield.text(s, "arial", 50, 0), s);
    let ink = 0;
    for (let i = 0; i < r.alpha.length; i += 2) ink += parseInt(r.alpha.substr(i, 2), 16) > 128 ? 1 : 0;
    assert.ok(r.w > 40 && r.h >= 50 && r.h < 80 && r.premultiplied, `${s}: ${r.w}x${r.h}`);
    assert.ok(ink > r.w * r.h * 0.05, `${s}: hardly any ink (${ink} pixels)`);
  }
  const one = await page.evaluate(() => window.pennyfield.text("a long line that wraps here", "arial", 50, 0));
  const wrapped = await page.evaluate(() => window.pennyfield.text("a long line that wraps here", "arial", 50, 300));
  assert.ok(wrapped.w <= 300 && wrapped.h === one.h * 3, `${wrapped.w}x${wrapped.h} against ${one.w}x${one.h}`);
  const before = (await web.trace(page)).filter((e) => e.ev === "log").length;
  for (let i = 0; i < 2; i++) {
    const none = await page.evaluate(() => window.pennyfield.text("x", "NoSuchFont", 20, 0));
    assert.strictEqual(none.w, 0);
  }
  const logged = (await web.trace(page)).filter((e) => e.ev === "log").slice(before).map((e) => e.text);
  assert.deepStrictEqual(logged, ["fonts: no font file for 'NoSuchFont'"]);
  assert.ok(!(await web.trace(page)).some((e) => e.ev === "log" && e.text.includes("cannot read")), "a font was refused");
  await context.close();
});

test("a host page sets the language, locks the grown-ups' buttons and turns the sound off", async () => {
  // The desktop's language id for --lang fr.
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "pf-web-lang-"));
  fs.writeFileSync(path.join(dir, "lang.txt"), `wait 1\ndump ${dir}/lang.json\n`);
  execFileSync(path.join(web.root, "build/pennyfield"), ["--headless", "--no-render", "--lang", "fr", "--writable", dir, "--script", path.join(dir, "lang.txt")], { stdio: "ignore" });
  const french = JSON.parse(fs.readFileSync(path.join(dir, "lang.json"))).globals.LanguageID;

  const context = await browser.newContext({ viewport: { width: 1024, height: 768 }, deviceScaleFactor: 1 });
  await context.addInitScript(() => { window.pennyfieldConfig = { access: "locked", sound: "on" }; });
  const page = await web.openGame(context, server.url + "?lang=fr&sound=off");  // the address wins
  await web.untilScreen(page, "HelloWorld");
  await web.untilGameTime(page, 5);
  const globe = web.designToPage(60, 600);
  await page.mouse.click(globe.x, globe.y);
  await web.untilGameTime(page, (await web.dump(page)).t + 1);
  const d = await web.dump(page);
  assert.strictEqual(d.globals.LanguageID, french);
  assert.strictEqual(d.globals.isopen_multi_lang, 0, "the chooser opened although locked");
  const volumes = (await web.trace(page)).filter((e) => e.ev === "volume");
  assert.ok(volumes.length >= 2 && volumes.every((e) => e.value === 0), JSON.stringify(volumes));
  assert.deepStrictEqual(page.problems, []);
  await context.close();
});

test("share offers the picture as a downloaded PNG; a hidden page pauses the game and its sound", async () => {
  const context = await browser.newContext({ viewport: { width: 1024, height: 768 }, deviceScaleFactor: 1, acceptDownloads: true });
  const page = await web.openGame(context, server.url);
  await web.untilScreen(page, "HelloWorld");
  await web.untilGameTime(page, 5);
  const gear = web.designToPage(60, 700);
  await page.mouse.click(gear.x, gear.y);
  await web.untilGameTime(page, (await web.dump(page)).t + 1.5);
  const share = web.designToPage(405, 700);  // the share button, slid out of the gear panel
  const [download] = await Promise.all([page.waitForEvent("download", { timeout: 20000 }), page.mouse.click(share.x, share.y)]);
  assert.strictEqual(download.suggestedFilename(), "pennyfield.png");
  const png = fs.readFileSync(await download.path());
  assert.strictEqual(png.subarray(1, 4).toString(), "PNG");
  assert.deepStrictEqual([png.readUInt32BE(16), png.readUInt32BE(20)], [1024, 768]);

  // Hidden: the game goes to the background (the music pauses, the audio stops); shown: back again.
  const setHidden = (hidden) => page.evaluate((hidden) => {
    Object.defineProperty(document, "hidden", { value: hidden, configurable: true });
    document.dispatchEvent(new Event("visibilitychange"));
  }, hidden);
  const before = (await web.trace(page)).length;
  await setHidden(true);
  await page.waitForFunction(() => window.pennyfield.audio().state === "suspended", null, { timeout: 10000 });
  assert.strictEqual((await page.evaluate(() => window.pennyfield.audio())).sounding, 0, "something still sounds in the background");
  const t = (await web.dump(page)).t;
  await setHidden(false);
  await page.waitForFunction(() => window.pennyfield.audio().state === "running", null, { timeout: 10000 });
  // The music goes on from where it stopped.
  await page.waitForFunction(() => window.pennyfield.audio().sounding > 0, null, { timeout: 10000 });
  const music = (await web.trace(page)).slice(before).filter((e) => e.ev === "music").map((e) => e.op);
  assert.deepStrictEqual(music, ["pause", "resume"]);
  assert.ok((await web.dump(page)).t >= t);
  assert.deepStrictEqual(page.problems, []);
  await context.close();
});

test("the language's voice pack is fetched first after the first frame, with a ring while it is on its way", async () => {
  const context = await browser.newContext({ viewport: { width: 1024, height: 768 }, deviceScaleFactor: 1 });
  let release;
  const held = new Promise((resolve) => { release = resolve; });
  await context.route("**/data/voices-fr.data", async (route) => { await held; await route.continue(); });
  const page = await context.newPage();
  const fetched = [];
  page.on("request", (r) => { const m = /data\/([a-z-]+)\.data$/.exec(r.url()); if (m) fetched.push(m[1]); });
  await page.goto(server.url + "?lang=fr");
  await page.waitForFunction(() => window.pennyfield && window.pennyfield.timing.firstFrameMs > 0, null, { timeout: 120000 });
  await page.waitForSelector("#ring", { state: "visible", timeout: 10000 });
  assert.deepStrictEqual(fetched.slice(0, 2), ["first", "voices-fr"]);
  release();
  await page.waitForSelector("#ring", { state: "hidden", timeout: 20000 });
  await context.close();
});
