// The wasm32-wasi build's page in headless Chromium, typed at key by key. Each dialogue's output
// on the page must be the bytes that the native program writes for the same input, its exit
// status the same, and the screen, where a row gives it, the console's. No request may leave
// the page. Needs the page (cmake --build --preset wasm32-wasi), the default build's programs
// and Chromium (Debian: apt-get install chromium); CHROMIUM, PAGE and PROGRAM_DIR name others.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { createServer } from 'node:http';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { launch, pageFile, programDir } from './support.mjs';

const pageUrl = pathToFileURL(pageFile).href;
let chromium;
let browser;

before(async () => {
  chromium = await launch();
  browser = chromium.browser;
});

after(() => chromium?.close());

// A page that may ask for nothing but itself: every other request is refused and kept.
async function open(url = pageUrl, viewport = { width: 800, height: 700 }) {
  const tab = await browser.newPage();
  await tab.setViewport(viewport);
  tab.requested = [];
  await tab.setRequestInterception(true);
  tab.on('request', (request) => {
    if (request.url() === url)
      return request.continue();
    tab.requested.push(request.url());
    return request.abort();
  });
  await tab.goto(url);
  await tab.waitForSelector('#output span');
  return tab;
}

async function closed(tab) {
  assert.deepEqual(tab.requested, [], 'requests left the page');
  await tab.close();
}

const screen = (tab) => tab.$eval('#output', (e) => e.textContent);
const written = (tab) => tab.$$eval('#output .out', (spans) => spans.map((s) => s.textContent).join(''));
const status = (tab) => tab.$eval('#status', (e) => e.textContent);

// Steps as a person takes them: a line typed key by key and Enter; a paste; Ctrl-D; the
// button that ends the input.
async function take(tab, steps) {
  for (const step of steps) {
    if ('line' in step) {
      await tab.type('#answer', step.line);
      await tab.keyboard.press('Enter');
    } else if ('paste' in step) {
      await tab.$eval('#answer', (input, text) => {
        const data = new DataTransfer();
        data.setData('text/plain', text);
        input.dispatchEvent(new ClipboardEvent('paste', { clipboardData: data, bubbles: true, cancelable: true }));
      }, step.paste);
    } else if ('keys' in step) {
      await tab.type('#answer', step.keys); // typed, not sent
    } else if (step.ctrlD) {
      await tab.keyboard.down('Control');
      await tab.keyboard.press('d');
      await tab.keyboard.up('Control');
    } else if (step.endButton) {
      await tab.click('#end');
    }
  }
}

// The bytes the program reads after the steps, as a console hands them over; a pasted CR LF
// is one line end, as the page takes it.
function typedInput(steps) {
  let input = '';
  let field = '';
  for (const step of steps) {
    if ('line' in step)
      input += field + step.line + '\n', field = '';
    else if ('paste' in step) {
      const lines = (field + step.paste).split(/\r?\n|\r/);
      field = lines.pop();
      input += lines.map((line) => line + '\n').join('');
    } else if ('keys' in step)
      field += step.keys;
    else if (step.ctrlD || step.endButton)
      input += field, field = '';
  }
  return input;
}

const line = (text) => ({ line: text });
const dialogues = [
  // The manual pages' EXAMPLES.
  { program: 'parity', steps: ['4', '-7', '10'].map(line),
    screen: 'enter the first number  : 4\nenter the second number  : -7\nenter the third number  : 10\nYou have entered a mixture of odd and even numbers' },
  { program: 'parity', steps: ['0', '-2', '8'].map(line),
    screen: 'enter the first number  : 0\nenter the second number  : -2\nenter the third number  : 8\n You have entered three even numbers' },
  { program: 'segment', steps: ['1', '4', '2', '6'].map(line),
    screen: 'enter x1: 1\nenter x2: 4\nenter y1: 2\nenter y2: 6\nthe slope is 1.333333 \nthe mid-point of x is:2.500000 \nthe mid-point of y is: 4.000000\nthe distane of the line is :5.000000' },
  { program: 'segment', steps: [line('1,5')],
    screen: 'enter x1: 1,5\nenter x2: enter y1: enter y2: the slope is 0.000000 \nthe mid-point of x is:0.500000 \nthe mid-point of y is: 0.000000\nthe distane of the line is :1.000000' },
  { program: 'segment', steps: ['1e', '4', '2', '6'].map(line) },
  { program: 'area', steps: ['T', '5', '3'].map(line),
    screen: 'Enter an English alphabet\nT\nenter the base: 5\nenter the hight: 3\nthe area is 7.500000' },
  { program: 'area', steps: [line('r')], screen: 'Enter an English alphabet\nr\nerror' },
  { program: 'area', steps: ['T', '4', '2,5'].map(line) },
  { program: 'modtext', steps: [line('Hello, World 42')],
    screen: 'Enter text >Hello, World 42\n\nThe modified text is \nhELLO##wORLD#53\n' },
  { program: 'modtext', steps: [line('a1 B9!')] },
  // Several lines pasted at once are taken one after another, a line end in the field's text too.
  { program: 'area', steps: [{ paste: 'R\n3\n4\n' }],
    screen: 'Enter an English alphabet\nR\nenter the length  : 3\nenter the width  : 4\nthe area is 12.000000' },
  { program: 'segment', steps: [{ keys: '1' }, { paste: '.5\n2\r\n3\n' }, line('4')] },
  // The end of the input: midway, before the first answer, after text on the line.
  { program: 'parity', steps: [line('3'), { ctrlD: true }] },
  { program: 'segment', steps: [line('2'), line('7'), { endButton: true }] },
  { program: 'parity', steps: [{ ctrlD: true }] },
  { program: 'area', steps: [{ endButton: true }] },
  { program: 'modtext', steps: [{ ctrlD: true }] },
  { program: 'modtext', steps: [{ keys: 'abc' }, { ctrlD: true }, { ctrlD: true }],
    screen: 'Enter text >abc\nThe modified text is \nABC\n' },
  { program: 'area', steps: [{ keys: 'T' }, { endButton: true }] },
  // Long lines, non-ASCII and a tab, an infinite area, a wrong letter.
  { program: 'modtext', steps: [line('x'.repeat(49) + '9'.repeat(50))] },
  { program: 'modtext', steps: [line('Ab3 '.repeat(37) + 'zZ')] },
  { program: 'modtext', steps: [{ paste: 'é\tÉ z\n' }], screen: 'Enter text >é\tÉ z\n\nThe modified text is \n######Z\n' },
  { program: 'area', steps: ['R', '1e400', '2'].map(line) },
  { program: 'area', steps: ['T', '1e400', '-1e400'].map(line) },
  { program: 'area', steps: [line('Q')] },
];

for (const [index, dialogue] of dialogues.entries()) {
  const input = typedInput(dialogue.steps);
  test(`${dialogue.program} ${index}: ${JSON.stringify(input)}`, async () => {
    const native = spawnSync(join(programDir, dialogue.program), { input: Buffer.from(input) });
    assert.equal(native.error, undefined);
    const tab = await open();
    await tab.select('#program', dialogue.program);
    await take(tab, dialogue.steps);
    assert.equal(await written(tab), native.stdout.toString('utf8'));
    if (dialogue.screen !== undefined)
      assert.equal(await screen(tab), dialogue.screen);
    assert.equal(await status(tab), `${dialogue.program} ended with exit status ${native.status}.`);
    await closed(tab);
  });
}

test('a program run again starts afresh, from the button, with the keyboard alone', async () => {
  const tab = await open();
  await take(tab, ['1', '2', '3'].map(line));
  assert.equal(await tab.evaluate(() => document.activeElement.id), 'again');
  await tab.keyboard.press('Enter');
  assert.equal(await screen(tab), 'enter the first number  : ');
  assert.equal(await status(tab), '');
  assert.equal(await tab.evaluate(() => document.activeElement.id), 'answer');
  await take(tab, ['5', '7', '9'].map(line));
  assert.equal(await written(tab), spawnSync(join(programDir, 'parity'), { input: '5\n7\n9\n' }).stdout.toString());
  await closed(tab);
});

test('at 360 px wide nothing scrolls sideways, and the text is 16 px at least', async () => {
  const tab = await open(pageUrl, { width: 360, height: 640, isMobile: true, hasTouch: true });
  await tab.select('#program', 'modtext');
  await take(tab, [line('w'.repeat(150))]);
  const layout = await tab.evaluate(() => ({
    width: document.documentElement.scrollWidth,
    sizes: ['body', '#output', '#answer', '#program', '#end'].map((s) => parseFloat(getComputedStyle(document.querySelector(s)).fontSize)),
  }));
  assert.ok(layout.width <= 360, `the page is ${layout.width} px wide`);
  for (const size of layout.sizes)
    assert.ok(size >= 16, `text of ${size} px`);
  await closed(tab);
});

test("the page follows the system's light or dark setting", async () => {
  const tab = await open();
  const lightness = (selector, property) => tab.$eval(selector, (element, name) => {
    const [r, g, b] = getComputedStyle(element)[name].match(/\d+/g).map(Number);
    return (r + g + b) / 3;
  }, property);
  for (const scheme of ['light', 'dark']) {
    await tab.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: scheme }]);
    const dark = scheme === 'dark';
    assert.equal(await lightness('body', 'backgroundColor') < 128, dark, `${scheme}: the ground`);
    assert.equal(await lightness('#output', 'color') > 128, dark, `${scheme}: the output`);
    assert.equal(await lightness('#answer', 'color') > 128, dark, `${scheme}: the answer`);
  }
  await closed(tab);
});

test('the accessibility tree has the output as a live log and the answer labelled', async () => {
  const tab = await open();
  const tree = await tab.accessibility.snapshot({ interestingOnly: false });
  const nodes = [];
  const walk = (node) => { nodes.push(node); (node.children || []).forEach(walk); };
  walk(tree);
  const log = nodes.find((n) => n.role === 'log');
  assert.equal(log?.name, 'What the program wrote');
  assert.ok(nodes.some((n) => n.role === 'StaticText' && n.name === 'enter the first number  : '));
  assert.ok(nodes.some((n) => n.role === 'textbox' && n.name === 'Your answer (Enter sends it)' && n.focused));
  assert.equal(await tab.$eval('#output', (e) => e.getAttribute('aria-live')), 'polite');
  await closed(tab);
});

test('served by a plain static host it works, and asks for nothing more', async () => {
  const server = createServer((request, response) => {
    response.end(request.url === '/' ? readFileSync(pageFile) : '');
  });
  await new Promise((done) => server.listen(0, '127.0.0.1', done));
  const url = `http://127.0.0.1:${server.address().port}/`;
  try {
    const tab = await open(url);
    await take(tab, [line('2'), { paste: '4\n6\n' }]);
    assert.equal(await status(tab), 'parity ended with exit status 0.');
    // Its own host included: the page's policy lets nothing be fetched.
    assert.equal(await tab.evaluate(() => fetch('/more').then(() => 'fetched', () => 'refused')), 'refused');
    await closed(tab);
  } finally {
    server.close();
  }
});
