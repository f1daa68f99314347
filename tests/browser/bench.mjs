// node bench.mjs: the page's figures in headless Chromium, for bench/run: its size; the time
// from asking Chromium to open it until the first prompt is on the page; and, for a typed
// dialogue of each program, the time from each Enter until the first frame after the answer
// was written. Medians and worst of RUNS (by default 10) openings.
import { statSync } from 'node:fs';
import { pathToFileURL } from 'node:url';
import { launch, pageFile } from './support.mjs';

const runs = Number(process.env.RUNS || 10);
const dialogues = { parity: ['4', '-7', '10'], segment: ['1', '4', '2', '6'], area: ['T', '5', '3'], modtext: ['Hello, World 42'] };
const median = (list) => [...list].sort((a, b) => a - b)[Math.floor(list.length / 2)];
const ms = (value) => `${value.toFixed(1)} ms`;

const { browser, close } = await launch();
try {
  const url = pathToFileURL(pageFile).href;
  const opened = [];
  const answered = Object.fromEntries(Object.keys(dialogues).map((name) => [name, []]));
  for (let run = 0; run < runs; run++) {
    const tab = await browser.newPage();
    const started = performance.now();
    await tab.goto(url, { waitUntil: 'domcontentloaded' });
    await tab.waitForFunction(() => document.getElementById('output').textContent !== '', { polling: 'mutation' });
    opened.push(performance.now() - started);
    // Each Enter's time, and the first frame after the output next changes.
    await tab.evaluate(() => {
      let pressed = null;
      document.getElementById('answer').addEventListener('keydown', (event) => {
        if (event.key === 'Enter')
          pressed = performance.now();
      }, { capture: true });
      new MutationObserver(() => {
        if (pressed === null)
          return;
        const at = pressed;
        pressed = null;
        requestAnimationFrame(() => window.times.push(performance.now() - at));
      }).observe(document.getElementById('output'), { childList: true, subtree: true, characterData: true });
    });
    for (const [name, answers] of Object.entries(dialogues)) {
      await tab.select('#program', name);
      await tab.evaluate(() => { window.times = []; });
      for (const answer of answers) {
        await tab.type('#answer', answer);
        await tab.keyboard.press('Enter');
      }
      await tab.waitForFunction((count) => window.times.length === count, {}, answers.length);
      answered[name].push(...(await tab.evaluate(() => window.times)));
    }
    await tab.close();
  }
  console.log(`  size of ${pageFile.split('/').pop()}: ${statSync(pageFile).size} bytes (the goal: at most 250,000)`);
  console.log(`  open to first prompt, ${runs} openings: median ${ms(median(opened))}, worst ${ms(Math.max(...opened))} (the goal: at most 300 ms)`);
  for (const [name, times] of Object.entries(answered))
    console.log(`  ${name.padEnd(8)} Enter to the answer's frame, ${times.length} answers: median ${ms(median(times))}, worst ${ms(Math.max(...times))} (the goal: at most 50 ms)`);
} finally {
  await close();
}
