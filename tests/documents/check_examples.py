#!/usr/bin/env python3
r"""Runs the documents' examples as they are written and compares their output.

  check_examples.py linux BUILD_DIR FILE...    manual pages (man/*.1) and README.md
  check_examples.py windows FOLDER FILE...     an unzipped folder's .txt files, under Wine's cmd
  check_examples.py downloads RELEASE FILE...  DOWNLOADS.md, against the release folder RELEASE

An example is a command line, its output and the next prompt. Linux: "$ COMMAND", then "$"
ending the output's last line, or on a line of its own after a line end. Windows:
"C:\...>COMMAND", then the next "C:\...>" line; Command Prompt ends the output's last line
before its prompt, so a line, an empty one if need be, comes before the next prompt.

A program's bare name is a console session: each answer typed is found by running the
program with the answers found so far and then end of input, and taking the rest of the line
where its output and the example part; each must change what the program does. Any other
command has a standard input of its own, a line that no example reads: a command that reads
any of it fails. "type FILE" or "cat FILE" makes FILE of the lines shown (UTF-8; CR LF on
Windows, as Notepad writes it) for the examples after it. On Windows an output line too long
for the text's 79 columns is compared folded after its last space that fits.

"PS C:\...> " lines, PowerShell's, are not run: each must be whole on its line (not ending in
"|" or "`"), use no "<", which PowerShell lacks, and name only files that the page shows with
"type", that an example writes (">", ">>", Out-File, Set-Content), a program's .exe, the zip
(the folder's name and .zip) or SHA256SUMS.

DOWNLOADS.md runs as a user types it in one shell, in a folder holding SHA256SUMS and the
files of RELEASE that it names: each example after the "cd" and "export" examples before it.
A "*" in its names stands for the version, which the shell expands in a command. Its
"man -l FILE" lines run with the pager cat, and must print the page.

A rendered Linux page has lost the blanks ending its lines: its output is compared without
them; the Windows pages (whose build keeps them), README.md and README.txt byte for byte.
"""
import fnmatch
import os
import re
import shutil
import subprocess
import sys
import tarfile
import tempfile

# The standard input of every example that is not a console session: no example may read it.
# A number first, so that each program that reads it consumes some of it, and its offset moves
# even where the C library gives back at exit what it read ahead.
OUTER_INPUT = "7 outer input that no example reads"
# What a Windows text must not say: manual sections and a manual page's headings, the C
# library's names, the shell's prompt.
LINUX_ONLY = re.compile(r"\b\w+\([1-8]\)|glibc|User Commands|-nan|\bscanf|strtod|stdio|Ctrl-D|^\s*\$ |"
                        r"\bprintf '|%d|%lf|\bdouble\b(?!-)|C runtime|^(?:NAME|SYNOPSIS|DESCRIPTION|SEE ALSO)\s*$")
CMD_PROMPT = "C:\\...>"
PS_PROMPT = "PS C:\\...> "
# What the build fills in of a text, and what each line of a text must not hold: (pattern,
# message given the match and the line's length).
PLACEHOLDER = (re.compile(r"@(?:VERSION|DATE|FOLDER|UNAME)@"), "{0} was not filled in by the build")
WINDOWS_LINE = [(LINUX_ONLY, '"{0}" means nothing on Windows'), PLACEHOLDER,
                (re.compile(r"<\?>"), "a character that the page's rendering could not show"),
                (re.compile(r"^.{80}"), "{1} characters, more than a Notepad window shows")]
# A version in a download's name, which the downloads text writes "*".
VERSION_IN_NAME = re.compile(r"(?<=console-programs[-_])[0-9]+(?:\.[0-9]+)+(?=[-_.])")


def render_page(path, groff=False):
    """A manual page as `man` shows it in a terminal, without overstrikes: by mandoc, or by
    groff, as man-db renders it, unhyphenated and unjustified."""
    command = ["groff", "-man", "-Tascii", "-rHY=0", "-dAD=l", "-P-c"] if groff else ["mandoc", "-T", "ascii"]
    text = subprocess.run(command + [path], check=True, capture_output=True).stdout
    return subprocess.run(["col", "-bx"], input=text, check=True, capture_output=True).stdout.decode()


def examples(text, system):
    """(command, expected output, line number, indent) for every example of the text; the
    output None for a Windows example with no line before the next prompt, which cannot be."""
    lines = text.split("\n")
    windows = system == "windows"
    prompt = re.compile(r"^(\s*)%s(.*)$" % re.escape(CMD_PROMPT if windows else "$ "))
    found = []
    number = 0
    while number < len(lines):
        match = prompt.match(lines[number])
        number += 1
        if not match:
            continue
        indent, command = match.groups()
        start, body = number, []
        while True:
            if number == len(lines):
                raise SystemExit(f"line {start}: the example `{command}` has no prompt after its output")
            line = lines[number]
            line = line[len(indent):] if line.startswith(indent) else line.lstrip()
            if windows and line.startswith(CMD_PROMPT):
                number += line == CMD_PROMPT
                break
            if not windows and (line.endswith("$") or line.startswith("$ ")):
                # "$ next" opens the next example: what came before ended with a line end.
                body.append(line[:-1] if line.endswith("$") else "")
                number += not line.startswith("$ ")
                break
            body.append(line)
            number += 1
        found.append((command, None if windows and not body else "\n".join(body), start, len(indent)))
    return found


def without_trailing_blanks(text):
    return re.sub(r" +(?=\n|$)", "", text)


def session(checker, command, expected, normal):
    """The answers typed in a console session, found from the program itself; None if the
    session does not give the output shown."""
    typed = []
    shown = expected
    last = -1
    while True:
        raw = checker.run(command, typed)
        out = normal(raw)
        if out == shown:
            return typed
        at = len(os.path.commonprefix([out, shown]))
        end = shown.find("\n", at)
        # Where the last answer changed nothing that the example shows, no answer will.
        if at <= last or end < 0 or len(typed) >= 20:
            return None
        # The typed answer runs from where the program stopped to the end of its line, and the
        # console's echo of the Enter that ended it is not output. The blanks ending a prompt,
        # which a page's rendering drops where they end the output, are not typed.
        start = at
        blanks = len(raw) - len(raw.rstrip(" "))
        if at == len(out) and shown[at:at + blanks] == " " * blanks:
            start = at + blanks
        typed.append(shown[start:end])
        shown = shown[:start] + shown[end + 1:]
        last = at


def fold(text, width):
    """Each line longer than width broken after its last space within it."""
    lines = []
    for line in text.split("\n"):
        while len(line) > width and line.rfind(" ", 0, width) > 0:
            cut = line.rfind(" ", 0, width) + 1
            lines.append(line[:cut])
            line = line[cut:]
        lines.append(line)
    return "\n".join(lines)


def shown_file(command):
    """The file that a "type FILE" or "cat FILE" example shows, or None."""
    match = re.match(r"^(?:type|cat) (\S+)$", command)
    return match.group(1) if match else None


def show(text):
    return text.replace("\n", "\\n")


def file_names(command):
    """(read, written): the file names in a command outside its quotes, the second those it
    writes (after ">" or ">>", or given to Out-File or Set-Content)."""
    words = re.findall(r"[^\s|;()]+", re.sub(r"\"[^\"]*\"|'[^']*'", " ", command))
    read, written = [], []
    writes = False
    for word in words:
        if word in (">", ">>") or word.lower() in ("out-file", "set-content"):
            writes = True
            continue
        redirected = re.match(r"^\d?>>?", word)
        name = word[redirected.end():] if redirected else re.sub(r"^\.\\", "", word)
        if re.match(r"^[\w-]*[A-Za-z][\w-]*\.[\w.-]*$", name):
            (written if writes or redirected else read).append(name)
            writes = False  # until then, the cmdlet's options and their values
    return read, written


def power_shell_faults(form, shown):
    """What keeps a PowerShell form from being copied and run as it stands."""
    faults = []
    bare = re.sub(r"\"[^\"]*\"|'[^']*'", "", form)
    if form.rstrip().endswith(("|", "`")) or bare.count('"') or bare.count("'"):
        faults.append("it goes on to the next line")
    if "<" in bare:
        faults.append('PowerShell has no "<"')
    faults += [f"{name} is no file that the page shows" for name in file_names(form)[0] if name not in shown]
    return faults


class Checker:
    """Runs the examples of one system's texts in a folder of its own, and counts what fails."""
    def __init__(self, system, where, files=()):
        self.system, self.where = system, where
        self.failures = self.checked = 0
        self.folder = tempfile.mkdtemp(prefix="examples-")
        # The downloads text's "cd" and "export" examples, in the order run.
        self.state = []
        if system == "linux":
            self.programs = open(os.path.join(where, "programs.txt")).read().split()
        elif system == "windows":
            self.programs = sorted(name[:-4] for name in os.listdir(where) if name.endswith(".exe"))
            # The first program that Wine starts starts its background processes too, which keep
            # the files they were given open: /dev/null here, not the pipes of an example.
            subprocess.run(["wine", "cmd", "/c", "exit"], stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL, check=True, timeout=300)
            for program in self.programs:
                shutil.copy(os.path.join(where, program + ".exe"), self.folder)
        else:  # the programs in bin/ of the release's Linux archives
            names = set()
            for archive in (name for name in os.listdir(where) if name.endswith("-linux-musl.tar.gz")):
                with tarfile.open(os.path.join(where, archive)) as tar:
                    names.update(member.name.split("/")[-1] for member in tar.getmembers()
                                 if member.isfile() and member.name.split("/")[-2:-1] == ["bin"])
            self.programs = sorted(names)
            # SHA256SUMS, and the release's files that the examples name, or match with a "*".
            commands = " ".join(command for path in files for command, _, _, _ in examples(open(path).read(), system))
            patterns = [word for word in re.findall(r"[^\s'\"|;()<>]+", commands) if "*" in word]
            for name in os.listdir(where):
                if name == "SHA256SUMS" or name in commands or any(fnmatch.fnmatchcase(name, p) for p in patterns):
                    shutil.copy(os.path.join(where, name), self.folder)

    def run(self, command, typed=None):
        """The command's output. With typed, its standard input is those lines; without, the
        outer input, of which self.outer_read tells how many bytes the command read."""
        end = "\r\n" if self.system == "windows" else "\n"
        environment = dict(os.environ, LC_ALL="C")
        launch, limit = ["sh", "-c", command], 60
        if self.system == "linux":
            environment["PATH"] = os.path.abspath(self.where) + os.pathsep + os.environ["PATH"]
        elif self.system == "downloads":
            environment.update(MANPAGER="cat", MANWIDTH="80")
            launch[2] = "".join(line + " >/dev/null\n" for line in self.state) + command
        else:
            environment = None
            launch, limit = ["wine", "cmd", "/c", command], 120
        # A file, so that its offset, shared with every process started on it, shows any read.
        with tempfile.TemporaryFile() as source:
            source.write("".join(line + end for line in ([OUTER_INPUT] if typed is None else typed)).encode("latin-1"))
            source.seek(0)
            result = subprocess.run(launch, stdin=source, cwd=self.folder, env=environment, capture_output=True,
                                    timeout=limit)
            self.outer_read = os.lseek(source.fileno(), 0, os.SEEK_CUR) if typed is None else 0
        out = result.stdout
        if self.system == "windows":
            if b"\n" in out.replace(b"\r\n", b""):
                raise SystemExit(f"`{command}` wrote a newline that is not CR LF")
            out = out.replace(b"\r\n", b"\n")
        if result.returncode != 0 or result.stderr:
            raise SystemExit(f"`{command}` exited with {result.returncode}: {result.stderr.decode(errors='replace')}")
        return out.decode("latin-1")

    def verdict(self, where, fault, fine=None):
        """FAIL with the fault, if any; else ok, if there is something to say."""
        if fault:
            print(f"FAIL {where}: {fault}")
            self.failures += 1
        elif fine:
            print(f"ok   {where}: {fine}")

    def linux_page(self, path, name):
        """The page as the build filled it in, which must name the build's version, rendered."""
        built = os.path.join(self.where, "man", name)
        page = built if os.path.exists(built) else path
        text = render_page(page)
        # groff, which man-db uses, must read the page as mandoc does, word for word: a string
        # or macro of the page can shadow one of groff's own.
        if shutil.which("groff"):
            words, mandoc = render_page(page, groff=True).split(), text.split()
            at = len(os.path.commonprefix([words, mandoc]))
            self.verdict(name, words != mandoc and f"groff renders it otherwise than mandoc, from "
                         f"\"{' '.join(words[at:at + 8])}\" where mandoc has \"{' '.join(mandoc[at:at + 8])}\"")
        else:
            print(f"skip {name}: groff not found, its rendering not compared with mandoc's")
        version = open(os.path.join(self.where, "version.txt")).read().strip()
        footer = text.rstrip("\n").rsplit("\n", 1)[-1]
        self.verdict(name, f"console-programs {version} " not in footer and
                     f"the page {built} does not name version {version}: {footer.strip()}")
        return text

    def text(self, path, name):
        """The text whose examples are run, after the checks of its lines."""
        rules = [PLACEHOLDER]
        if self.system == "linux" and not path.endswith(".1"):
            # README.md's section on the programs; empty lines keep the line numbers the file's.
            text = open(path, encoding="utf-8").read()
            start = text.index("\n## The programs\n")
            return "\n" * text.count("\n", 0, start) + text[start:text.index("\n## ", start + 1)]
        if self.system == "linux":
            text = self.linux_page(path, name)
        elif self.system == "downloads":
            text = open(path, encoding="utf-8").read()
        else:
            raw = open(path, "rb").read()
            self.verdict(name, b"\n" in raw.replace(b"\r\n", b"") and "a line does not end in CR LF")
            text = raw.replace(b"\r\n", b"\n").decode("utf-8")
            rules = WINDOWS_LINE
        for number, line in enumerate(text.split("\n"), 1):
            for pattern, message in rules:
                match = pattern.search(line)
                self.verdict(f"{name}:{number}", match and message.format(match.group(0), len(line)))
        return text

    def power_shell(self, name, text, found):
        # The files a user of the page has: the programs, the zip and its checksums, and those
        # the page shows or makes.
        forms = [(number, line.split(PS_PROMPT, 1)[1]) for number, line in enumerate(text.split("\n"), 1)
                 if line.lstrip().startswith(PS_PROMPT)]
        shown = {program + ".exe" for program in self.programs}
        shown |= {os.path.basename(os.path.abspath(self.where)) + ".zip", "SHA256SUMS"}
        for command, _, _, _ in found:
            made = shown_file(command)
            shown |= {made} if made else set(file_names(command)[1])
        for _, form in forms:
            shown |= set(file_names(form)[1])
        for number, form in forms:
            faults = power_shell_faults(form, shown)
            self.verdict(f"{name}:{number}", faults and f"PowerShell `{form}`: {'; '.join(faults)}",
                         f"PowerShell `{form}`, not run")

    def example(self, where, command, expected, indent, normal):
        self.checked += 1
        if expected is None:
            self.verdict(where, f"`{command}` shows no line before the next prompt, where Command Prompt leaves an "
                         f"empty one")
            expected = ""
        made = shown_file(command)
        if made and not os.path.exists(os.path.join(self.folder, made)):
            with open(os.path.join(self.folder, made), "wb") as file:
                file.write((expected.replace("\n", "\r\n") if self.system == "windows" else expected).encode("utf-8"))
        if re.match(r"^(?:\.\\|\S*/)?(%s)(?:\.exe)?$" % "|".join(self.programs), command):
            typed = session(self, command, expected, normal)
            self.verdict(where, typed is None and f"`{command}` typed at the console does not give\n  {show(expected)}"
                         f"\n  (with no answer at all it gives\n  {show(self.run(command, []))})",
                         f"`{command}`, typing {typed}")
            return
        out = normal(self.run(command))
        if self.system == "windows":
            out = fold(out, 79 - indent)
        if self.system == "downloads" and out != expected:
            out = VERSION_IN_NAME.sub("*", out)
        if self.outer_read:
            self.verdict(where, f"`{command}` read {self.outer_read} bytes of the standard input it was started "
                         f"with, which the example does not give it; it gives\n  {show(out)}")
        else:
            self.verdict(where, out != expected and f"`{command}` gives\n  {show(out)}\n  where the example shows\n"
                         f"  {show(expected)}", f"`{command}`")
        if self.system == "downloads" and re.match(r"^(?:cd|export) ", command):
            self.state.append(command)

    def manual_pages(self, name, text):
        """The downloads text's "man -l FILE" lines."""
        for number, line in enumerate(text.split("\n"), 1):
            page = re.match(r"^\s+(man -l (\S+))$", line)
            if page:
                self.checked += 1
                title = os.path.basename(page.group(2)).split(".")[0].upper() + "(1)"
                out = self.run(page.group(1))
                self.verdict(f"{name}:{number}", not out.startswith(title) and
                             f"`{page.group(1)}` does not show the page {title}: {show(out[:80])}",
                             f"`{page.group(1)}`, {out.count(chr(10))} lines")

    def check(self, path):
        name = os.path.basename(path)
        text = self.text(path, name)
        normal = without_trailing_blanks if path.endswith(".1") else (lambda text: text)
        found = examples(text, self.system)
        if self.system == "windows":
            self.power_shell(name, text, found)
        self.verdict(name, not found and "no example found")
        for command, expected, line, indent in found:
            self.example(f"{name}:{line}", command, expected, indent, normal)
        if self.system == "downloads":
            self.manual_pages(name, text)


def main():
    if len(sys.argv) < 4 or sys.argv[1] not in ("linux", "windows", "downloads"):
        raise SystemExit(__doc__)
    system, where, files = sys.argv[1], sys.argv[2], sys.argv[3:]
    checker = Checker(system, where, files)
    try:
        for path in files:
            checker.check(path)
    finally:
        shutil.rmtree(checker.folder, ignore_errors=True)
    print(f"{checker.checked} examples, {checker.failures} failed")
    sys.exit(1 if checker.failures else 0)


if __name__ == "__main__":
    main()
