// Runs the GUI suite's test page (gui_web.html) once in headless Chromium and exits with
// the suite's own exit code: 0 only when every test passed.
//
//   node run_suite.mjs --page PAGE --modules NODE_MODULES --work FOLDER
//                      [--scale RATIO] [--lang LANGUAGE] [--env NAME=VALUE]... [--arg ARG]...
//
// The page is served from its folder on 127.0.0.1, in a viewport of 300 × 380 CSS pixels
// (the program's opening window at any ratio) on a screen of RATIO device pixels to the CSS
// pixel; the browser speaks LANGUAGE (en-US unless given). --env sets the suite's environment, --arg adds a
// GoogleTest argument. The browser's profile, home and temporary files are in FOLDER.
//
// The page asks the runner for the input a script cannot make (window.quillaneUserInput):
// a click, given as the mouse's real press and release, and a key, as the keyboard's. It
// ends by calling window.quillaneSuiteEnded with the suite's exit code. GoogleTest's
// output comes through the console. Message boxes (the browser's alerts) are closed with
// their OK, as a user closes them.
import fs from 'node:fs';
import http from 'node:http';
import { createRequire } from 'node:module';
import path from 'node:path';

const options = { scale: '1', lang: 'en-US', env: [], arg: [] };
const argv = process.argv.slice(2);
for (let i = 0; i < argv.length; i += 2) {
  const name = argv[i].replace(/^--/, ''), value = argv[i + 1];
  if (value === undefined || !['page', 'modules', 'work', 'scale', 'lang', 'env', 'arg'].includes(name)) {
    console.error(`run_suite: unknown or incomplete option ${argv[i]}`);
    process.exit(2);
  }
  if (Array.isArray(options[name])) options[name].push(value);
  else options[name] = value;
}
for (const needed of ['page', 'modules', 'work']) {
  if (!options[needed]) {
    console.error(`run_suite: --${needed} is missing`);
    process.exit(2);
  }
}
const page = path.resolve(options.page);
const scale = Number(options.scale);
if (!fs.existsSync(page) || !(scale > 0)) {
  console.error(`run_suite: no page ${page}, or no ratio ${options.scale}`);
  process.exit(2);
}
let puppeteer;
try {
  puppeteer = createRequire(path.join(path.resolve(options.modules), 'noop.js'))('puppeteer-core');
} catch (error) {
  console.error(`run_suite: no puppeteer-core in ${options.modules} (tests/gui/web/run.sh installs it)`);
  process.exit(2);
}
const chromium = process.env.CHROMIUM ?? '/usr/bin/chromium';
const limit = 540 * 1000;  // CTest's limit is 600 s: the runner says what it saw before then

// --- The page's folder, served on 127.0.0.1 ---------------------------------------------
const folder = path.dirname(page);
const types = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm' };
const server = http.createServer((request, response) => {
  const name = decodeURIComponent(new URL(request.url, 'http://localhost').pathname).slice(1);
  const file = path.join(folder, name);
  if (name.includes('/') || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
    response.writeHead(404).end();
    return;
  }
  response.writeHead(200, { 'Content-Type': types[path.extname(file)] ?? 'application/octet-stream' });
  fs.createReadStream(file).pipe(response);
});
await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
const origin = `http://127.0.0.1:${server.address().port}`;

// --- The browser --------------------------------------------------------------------------
const work = path.resolve(options.work);
fs.rmSync(work, { recursive: true, force: true });
fs.mkdirSync(work, { recursive: true });
const browser = await puppeteer.launch({
  executablePath: chromium,
  headless: true,
  userDataDir: path.join(work, 'profile'),
  env: { ...process.env, HOME: work, TMPDIR: work, LANGUAGE: options.lang, LANG: 'C.UTF-8' },
  args: ['--no-sandbox', '--disable-gpu', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--disable-quic',
    `--lang=${options.lang}`, `--accept-lang=${options.lang}`,
    // The ratio as a screen's own: under the DevTools protocol's emulated ratio this
    // Chromium measures a ResizeObserver's device-pixel-content-box in CSS pixels, so the
    // page would never see its device pixels.
    `--force-device-scale-factor=${scale}`],
});

let finish;
const ended = new Promise((resolve) => { finish = resolve; });
const timer = setTimeout(() => finish({ code: 1, why: `no end after ${limit / 1000} s` }), limit);
try {
  const tab = await browser.newPage();
  // Downloads go nowhere: the driver takes their bytes from the page.
  const session = await tab.createCDPSession();
  await session.send('Browser.setDownloadBehavior', { behavior: 'deny' });
  tab.on('console', (message) => {
    const text = message.text();
    if (message.type() === 'error') console.error(text);
    else console.log(text);
  });
  tab.on('pageerror', (error) => finish({ code: 1, why: `the page failed: ${error}` }));
  tab.on('dialog', async (dialog) => {
    console.log(`run_suite: message box closed with OK: ${JSON.stringify(dialog.message())}`);
    await dialog.accept();
  });
  await tab.exposeFunction('quillaneSuiteEnded', (code) => finish({ code }));
  await tab.exposeFunction('quillaneUserInput', async (input) => {
    if (input.click) {
      await tab.mouse.click(input.click[0], input.click[1]);
    } else if (input.shift) {
      await tab.keyboard.down('Shift');
      await tab.keyboard.press(input.key);
      await tab.keyboard.up('Shift');
    } else {
      await tab.keyboard.press(input.key);
    }
  });
  // A ratio of 0 leaves the screen's own (the flag's) in force.
  await tab.setViewport({ width: 300, height: 380, deviceScaleFactor: 0 });
  const ratio = await tab.evaluate(() => devicePixelRatio);
  if (ratio !== scale) throw new Error(`the page's device pixel ratio is ${ratio}, not ${scale}`);
  const query = new URLSearchParams();
  for (const value of options.env) query.append('env', value);
  for (const value of options.arg) query.append('arg', value);
  console.log(`run_suite: ${path.basename(page)} at a ratio of ${scale}, in ${options.lang}` +
    (query.size ? `: ${decodeURIComponent(query.toString())}` : ''));
  await tab.goto(`${origin}/${path.basename(page)}?${query}`, { waitUntil: 'load' });
} catch (error) {
  finish({ code: 1, why: `the page could not be run: ${error}` });
}
const { code, why } = await ended;
clearTimeout(timer);
if (why) console.error(`run_suite: ${why}`);
await browser.close().catch(() => {});
server.close();
console.log(`run_suite: the suite's exit code ${code}`);
process.exit(code === 0 ? 0 : 1);
