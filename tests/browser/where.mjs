// The page of the wasm32-wasi build and the default build's programs, or those that PAGE and
// PROGRAM_DIR name.
import { existsSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';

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
