// node wasi-run.mjs CLOSED PROGRAM.wasm [ARGUMENT...]: what web/wasi-run starts. The program
// has this process's standard streams, but those numbered in CLOSED ("0,1", or ""), the whole
// file system from its root, no environment, and gives its exit status as this process's.
import { closeSync, openSync, readFileSync } from 'node:fs';
import { WASI } from 'node:wasi';

const [closed, file, ...args] = process.argv.slice(2);
const module = await WebAssembly.compile(readFileSync(file));
const streams = {};
const shut = [];
for (const [fd, name] of ['stdin', 'stdout', 'stderr'].entries()) {
  if (closed.split(',').includes(String(fd))) {
    // A descriptor of its own, closed once the WASI holds it: the program's calls on it fail
    // with EBADF, as on a closed stream.
    streams[name] = openSync('/dev/null', 'r+');
    shut.push(streams[name]);
  }
}
const wasi = new WASI({ version: 'preview1', args: [file, ...args], env: {}, preopens: { '/': '/' }, returnOnExit: true, ...streams });
shut.forEach((fd) => closeSync(fd));
const instance = await WebAssembly.instantiate(module, wasi.getImportObject());
process.exitCode = wasi.start(instance);
