// What the browser tests and the benchmark share: the page of the wasm32-wasi build, the
// default build's programs (or those that PAGE and PROGRAM_DIR name), and Chromium started
// headless with a profile of its own, which close() removes.
import { accessSync, constants, existsSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { delimiter, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';

const root = fileURLToPath(new URL('../..', import.meta.url));
const wasmBuild = join(root, 'build-wasm32-wasi');

function found() {
  if (process.env.PAGE)
    return process.env.PAGE;
  const version = join(wasmBuild, 'version.txt');
  if (!existsSync(version))
    throw new Error(`no ${version}: build the page first: cmake --preset wasm32-wasi && cmake --build --preset wasm32-wasi`);
  return join(wasmBuild, `console-programs-${readFileSync(version, 'utf8').trim()}.html`);
}

export const pageFile = found();
export const programDir = process.env.PROGRAM_DIR || join(root, 'build');

// CHROMIUM, or chromium on PATH.
function chromium() {
  if (process.env.CHROMIUM)
    return process.env.CHROMIUM;
  for (const folder of (process.env.PATH || '').split(delimiter)) {
    try {
      accessSync(join(folder, 'chromium'), constants.X_OK);
      return join(folder, 'chromium');
    } catch {}
  }
  throw new Error('no chromium on PATH: install it (Debian: apt-get install chromium) or name it in CHROMIUM');
}

export async function launch() {
  const profile = mkdtempSync(join(tmpdir(), 'chromium-'));
  const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
                '--disable-component-update', '--disable-sync', `--user-data-dir=${profile}`];
  // Chromium's sandbox refuses root.
  if (process.getuid?.() === 0)
    args.push('--no-sandbox');
  const browser = await puppeteer.launch({ executablePath: chromium(), headless: true, args });
  return {
    browser,
    async close() {
      await browser.close();
      rmSync(profile, { recursive: true, force: true });
    },
  };
}
