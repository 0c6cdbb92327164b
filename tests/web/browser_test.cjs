#!/usr/bin/env node
// The web build in a real browser (Debian's headless Chromium, on software WebGL), against the native
// build: serves build-web/ on 127.0.0.1, plays the skilled bot through the page's query string and
// compares the page's run report with the native headless report of the same run, replays a recording
// the native build made, reloads the page and finds the stored progress, checks the page when the
// browser allows no storage, and checks how the files are served. Takes screenshots of the menu, a level
// and the victory page into --shots.
//
//   node tests/web/browser_test.cjs --web DIR --native PROGRAM --shots DIR
// Exits 77 (skipped) when the web build or the browser driver is missing.
"use strict";
const assert = require("assert/strict");
const childProcess = require("child_process");
const fs = require("fs");
const http = require("http");
const os = require("os");
const path = require("path");

const repo = path.join(__dirname, "..", "..");
const args = {web: path.join(repo, "build-web"), native: path.join(repo, "build", "sleighride"),
              shots: path.join(os.tmpdir(), "sleighride-web-shots")};
for (let i = 2; i + 1 < process.argv.length; i += 2)
  args[process.argv[i].replace(/^--/, "")] = path.resolve(process.argv[i + 1]);

function skip(why) {
  console.log(`skipped: ${why}`);
  process.exit(77);
}

function webCache() {
  if (process.env.SLEIGH_WEB_CACHE) return process.env.SLEIGH_WEB_CACHE;
  if (fs.existsSync("/var/cache/sleighride-web/wasm")) return "/var/cache/sleighride-web";
  return path.join(process.env.XDG_CACHE_HOME || path.join(os.homedir(), ".cache"), "sleighride-web");
}

function findChromium() {
  if (process.env.SLEIGH_CHROMIUM) return process.env.SLEIGH_CHROMIUM;
  for (const dir of (process.env.PATH || "").split(path.delimiter)) {
    for (const name of ["chromium", "chromium-browser"]) {
      const candidate = path.join(dir, name);
      if (fs.existsSync(candidate)) return candidate;
    }
  }
  return null;
}

for (const file of ["sleighride.wasm", "sleighride-node.js"])
  if (!fs.existsSync(path.join(args.web, file))) skip(`no web build in ${args.web}`);
const driverVersion = require(path.join(repo, "tools", "web", "package.json")).dependencies["playwright-core"];
const driverDir = path.join(webCache(), `node-${driverVersion}`, "node_modules", "playwright-core");
if (!fs.existsSync(driverDir)) skip(`no browser driver in ${driverDir} (tools/web/setup installs it)`);
const chromiumPath = findChromium();
if (!chromiumPath) skip("no chromium on PATH");
const {chromium} = require(driverDir);

const work = fs.mkdtempSync(path.join(os.tmpdir(), "sleighride-web-test-"));
fs.mkdirSync(args.shots, {recursive: true});

// The native build's headless run: its report (and, with `record`, its recording), and its data folder.
function nativeRun(options, record) {
  const dataDir = fs.mkdtempSync(path.join(work, "native-"));
  const report = path.join(dataDir, "report.json");
  const command = ["--headless", ...options, "--data-dir", dataDir, "--report", report];
  if (record) command.push("--record", record);
  childProcess.execFileSync(args.native, command, {stdio: ["ignore", "ignore", "inherit"]});
  return {report: JSON.parse(fs.readFileSync(report, "utf8")),
          prefs: JSON.parse(fs.readFileSync(path.join(dataDir, "prefs.json"), "utf8"))};
}

// What must be the same in both builds' reports, level by level.
function levelFigures(report) {
  return report.levels.map((level) => ({
    level: level.level, result: level.result, coins: level.coins, landings: level.landings,
    herd: level.herd, herdMax: level.herdMax, gatesPassed: level.gatesPassed, falls: level.falls,
    frames: level.frames, poseHash: level.poseHash,
  }));
}

// The page's folder: the built files and the recording to replay, served by tools/web/serve.
const site = path.join(work, "site");
fs.mkdirSync(site);
for (const name of fs.readdirSync(args.web)) {
  if (/^(index\.html|sw\.js|icon\.svg|sleighride\.(js|wasm|data|webmanifest|sizes\.json))$/.test(name))
    fs.symlinkSync(path.join(args.web, name), path.join(site, name));
}

function serve() {
  return new Promise((resolve, reject) => {
    const server = childProcess.spawn(process.execPath, [path.join(repo, "tools", "web", "serve"), "--host",
                                                          "127.0.0.1", "--port", "0", "--dir", site],
                                      {stdio: ["ignore", "pipe", "inherit"]});
    server.stdout.once("data", (line) => {
      const match = /http:\/\/[\d.]+:\d+\//.exec(String(line));
      if (match) resolve({server, url: match[0]});
      else reject(new Error(`serve said: ${line}`));
    });
    server.once("exit", (code) => reject(new Error(`serve exited with ${code}`)));
  });
}

function get(url, headers) {
  return new Promise((resolve, reject) => {
    http.get(url, {headers}, (response) => {
      response.resume();
      response.on("end", () => resolve(response));
    }).on("error", reject);
  });
}

const browserArgs = [
  "--use-gl=angle", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
  "--disable-background-networking", "--disable-component-update", "--disable-sync", "--no-first-run",
  "--disable-quic",
  // Frames as fast as software drawing goes, not at the display's 60 a second: the bot's runs step a
  // fixed 1/60 s per frame whatever the pace, so this only shortens the test.
  "--disable-frame-rate-limit", "--disable-gpu-vsync",
];

// A fresh browser profile; the same one again keeps the page's storage (a reload after a restart).
async function openBrowser(profile) {
  const root = process.getuid && process.getuid() === 0;
  return chromium.launchPersistentContext(profile, {
    executablePath: chromiumPath, headless: true, chromiumSandbox: !root,
    args: ["--headless=new", ...browserArgs], viewport: {width: 270, height: 480}, deviceScaleFactor: 1,
    hasTouch: true,
  });
}

async function openPage(context, url) {
  const page = context.pages()[0] || await context.newPage();
  const problems = [];
  page.on("pageerror", (error) => problems.push(error.message));
  page.on("console", (message) => { if (message.type() === "error") problems.push(message.text()); });
  const started = Date.now();
  await page.goto(url);
  await page.waitForFunction(() => window.sleighride.state !== "loading", null, {timeout: 120000});
  const state = await page.evaluate(() => window.sleighride.state);
  assert.equal(state, "ready", `the page did not get ready: ${await page.textContent("body")}`);
  return {page, problems, readyMs: Date.now() - started};
}

async function tapToPlay(page) {
  await page.tap("#play");
  await page.waitForFunction(() => window.sleighride.frames > 0, null, {timeout: 60000});
}

async function untilEnded(page, timeout) {
  await page.waitForFunction(() => window.sleighride.state === "ended", null, {timeout, polling: 250});
  return page.evaluate(() => ({report: window.sleighride.report, exitCode: window.sleighride.exitCode,
                                frames: window.sleighride.frames, log: window.sleighride.log}));
}

async function waitFrames(page, count) {
  const at = await page.evaluate(() => window.sleighride.frames);
  await page.waitForFunction((until) => window.sleighride.frames >= until, at + count, {timeout: 120000});
}

const checks = [];
async function check(name, body) {
  const started = Date.now();
  await body();
  checks.push(name);
  console.log(`ok: ${name} (${((Date.now() - started) / 1000).toFixed(1)} s)`);
}

(async () => {
  const {server, url} = await serve();
  let context;
  try {
    await check("files are served with their types, compressed", async () => {
      const wasm = await get(url + "sleighride.wasm", {"Accept-Encoding": "gzip"});
      assert.equal(wasm.headers["content-type"], "application/wasm");
      assert.equal(wasm.headers["content-encoding"], "gzip");
      const manifest = await get(url + "sleighride.webmanifest", {});
      assert.equal(manifest.headers["content-type"], "application/manifest+json");
      assert.equal(manifest.headers["content-encoding"], undefined);
      assert.equal((await get(url + "../../etc/passwd", {})).statusCode, 404);
    });

    const profile = fs.mkdtempSync(path.join(work, "profile-"));
    context = await openBrowser(profile);

    await check("the skilled bot's run in the page is the native headless run", async () => {
      const native = nativeRun(["--bot", "skilled", "--seed", "1", "--levels", "2"]);
      const {page, problems, readyMs} = await openPage(context, url + "?bot=skilled&seed=1&levels=2&verbose=1");
      await tapToPlay(page);
      const firstFrameMs = await page.evaluate(() => window.sleighride.firstFrameMs - window.sleighride.tappedMs);
      // The victory page of the first level, half a second after the log says the level was won: the game's
      // loop stands still for the picture (the run steps fixed frames, so this changes nothing in it).
      await page.waitForFunction(() => {
        const s = window.sleighride;
        if (s.victoryAt === undefined && s.log.some((l) => l.startsWith("level 1 victory"))) s.victoryAt = s.frames;
        if (s.victoryAt === undefined || s.frames < s.victoryAt + 30) return false;
        Browser.mainLoop.pause();
        return true;
      }, null, {timeout: 300000, polling: "raf"});
      await page.screenshot({path: path.join(args.shots, "victory.png")});
      await page.evaluate(() => Browser.mainLoop.resume());
      const started = Date.now();
      const startFrames = await page.evaluate(() => window.sleighride.frames);
      const ended = await untilEnded(page, 300000);
      const fps = (ended.frames - startFrames) / ((Date.now() - started) / 1000);
      assert.equal(ended.exitCode, 0);
      assert.ok(ended.report, "the page has no run report");
      assert.deepEqual(levelFigures(ended.report), levelFigures(native.report));
      assert.equal(ended.report.won, native.report.won);
      assert.deepEqual(problems, []);
      // Every write of the progress reached the browser's storage.
      await page.waitForFunction(() => window.sleighride.saves > 0 && !window.sleighride.syncing, null,
                                 {timeout: 10000});
      console.log(`figures: ready ${readyMs} ms, tap to first frame ${firstFrameMs.toFixed(0)} ms, ` +
                  `${fps.toFixed(1)} frames per second`);
      await check("a reload keeps the level and the coins", async () => {
        const again = await openPage(context, url);
        const stored = await again.page.evaluate(() => JSON.parse(FS.readFile("/save/prefs.json", {encoding: "utf8"})));
        assert.equal(stored.Level, native.prefs.Level);
        assert.equal(stored.COINS, native.prefs.COINS);
        assert.ok(stored.Level >= 2, `the stored level is ${stored.Level}`);
        // The best runs' ghost files reached the browser's storage with the preferences.
        const ghosts = await again.page.evaluate(() => FS.readdir("/save").filter((f) => f.startsWith("ghost-")));
        assert.ok(ghosts.length >= 2, `ghost files kept: ${ghosts}`);
        // The menu of the stored level, then a level played by touch.
        await tapToPlay(again.page);
        await waitFrames(again.page, 60);
        await again.page.screenshot({path: path.join(args.shots, "menu.png")});
        const box = await again.page.locator("#canvas").boundingBox();
        const cdp = await context.newCDPSession(again.page);
        const point = {x: box.width / 2, y: box.height * 0.7};
        await cdp.send("Input.dispatchTouchEvent", {type: "touchStart", touchPoints: [point]});
        await cdp.send("Input.dispatchTouchEvent", {type: "touchEnd", touchPoints: []});
        await waitFrames(again.page, 150);
        await cdp.send("Input.dispatchTouchEvent", {type: "touchStart", touchPoints: [point]});
        await waitFrames(again.page, 40);
        await cdp.send("Input.dispatchTouchEvent", {type: "touchEnd", touchPoints: []});
        await waitFrames(again.page, 20);
        await again.page.screenshot({path: path.join(args.shots, "level.png")});
        // Two touches on the canvas, each taken once: none came again as the browser's emulated mouse click.
        assert.deepEqual(await again.page.evaluate(() => Module.presses), {mouse: 0, touch: 2});
        assert.deepEqual(again.problems, []);
      });
    });

    // A recording made by the native build. Its pose checks differ in the page in their last bits (the two
    // C libraries round float trigonometry differently), so the page plays it to its end and says so; the
    // run itself is the same, figure for figure.
    await check("a recording made by the native build replays in the page as it played natively", async () => {
      const recording = path.join(site, "recording.json");
      const native = nativeRun(["--bot", "random", "--seed", "2", "--levels", "2"], recording);
      const {page, problems} = await openPage(context, url + "?replay=recording.json");
      await tapToPlay(page);
      const ended = await untilEnded(page, 300000);
      assert.equal(ended.exitCode, 0, ended.log.join("\n"));
      const withoutPose = (report) => levelFigures(report).map(({poseHash, ...figures}) => figures);
      assert.deepEqual(withoutPose(ended.report), withoutPose(native.report));
      assert.ok(ended.report.levels.length >= 2, "the replay played fewer levels than recorded");
      assert.deepEqual(problems, []);
    });

    await check("without storage the page says so and play goes on", async () => {
      const page = await context.newPage();
      await page.addInitScript(() => {
        Object.defineProperty(window, "indexedDB", {get() { throw new DOMException("denied", "SecurityError"); }});
      });
      await page.goto(url + "?bot=skilled&seed=3&levels=1");
      await page.waitForFunction(() => window.sleighride.state === "ready", null, {timeout: 120000});
      assert.equal(await page.evaluate(() => window.sleighride.storage), "unavailable");
      assert.match(await page.textContent("#notice"), /progress/);
      await page.tap("#play");
      await page.waitForFunction(() => window.sleighride.frames > 120, null, {timeout: 60000});
      await page.close();
    });
  } finally {
    if (context) await context.close();
    server.kill();
    fs.rmSync(work, {recursive: true, force: true});
  }
  console.log(`${checks.length} checks passed; screenshots in ${args.shots}`);
})().catch((error) => {
  console.error(error);
  process.exit(1);
});
