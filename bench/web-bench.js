// The browser benchmark (./scripts/web --bench): in Debian's headless chromium with software
// WebGL, from a static server on localhost, the bytes fetched before the first frame, the time to
// the first frame, and the frame times on the main menu and on the farm map. Writes JSON to the
// file named by its argument (default build/web-bench.json) and prints it. Records, asserts nothing.
"use strict";
const fs = require("node:fs");
const path = require("node:path");
const web = require("../tests/web/support");

function summary(ms) {
  const s = ms.slice().sort((a, b) => a - b);
  const at = (q) => s[Math.min(s.length - 1, Math.floor(q * s.length))];
  const mean = s.reduce((a, b) => a + b, 0) / Math.max(1, s.length);
  return { frames: s.length, mean: +mean.toFixed(2), median: +at(0.5).toFixed(2), p99: +at(0.99).toFixed(2), max: +s[s.length - 1].toFixed(2) };
}

(async () => {
  const out = process.argv[2] || path.join(web.root, "build/web-bench.json");
  const server = await web.serve();
  const browser = await web.launch();
  const context = await browser.newContext({ viewport: { width: 1024, height: 768 }, deviceScaleFactor: 1 });
  const page = await context.newPage();
  const t0 = Date.now();
  await page.goto(server.url);
  await page.waitForFunction(() => window.pennyfield && window.pennyfield.timing.firstFrameMs > 0, null, { timeout: 120000 });
  const firstFrameWallMs = Date.now() - t0;
  const timing = await page.evaluate(() => window.pennyfield.timing);
  await web.untilScreen(page, "HelloWorld");
  await web.untilGameTime(page, 5);
  const frameTimes = async (seconds) => {
    const from = await page.evaluate(() => window.pennyfield.timing.frameMs.length);
    await page.waitForTimeout(seconds * 1000);
    return page.evaluate((from) => window.pennyfield.timing.frameMs.slice(from), from);
  };
  const menu = summary(await frameTimes(8));
  const play = web.designToPage(517, 250);
  await page.mouse.click(play.x, play.y);
  await web.untilScreen(page, "level_screen");
  await web.untilGameTime(page, (await web.dump(page)).t + 3);
  const map = summary(await frameTimes(8));
  const result = {
    bytes_before_first_frame: timing.bytesBeforeFirstFrame,
    data_bytes_before_first_frame: timing.dataBytesBeforeFirstFrame,
    first_frame_ms: +timing.firstFrameMs.toFixed(1),
    first_frame_wall_ms: firstFrameWallMs,
    frame_ms: { menu, map },
    browser: await browser.version(),
  };
  fs.writeFileSync(out, JSON.stringify(result, null, 1) + "\n");
  console.log(JSON.stringify(result, null, 1));
  await browser.close();
  server.close();
})().catch((e) => { console.error(e); process.exit(1); });
